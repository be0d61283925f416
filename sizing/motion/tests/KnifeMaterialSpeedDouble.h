// KnifeMaterialSpeedDouble.h - a rotary knife's motor selection for the tests of what asks it for
// material speeds: whether a drive is selected and valid, and the highest speed at which the drive
// manages a format length, given by the test.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "catalogue/objects/CQNTechvalue.h"
#include "mechanics/axis/IMotorSelection.h"
#include "mechanics/framework/CBaseController.h"
#include "motion/controller/IRotaryKnifeMaterialSpeed.h"
#include "motion/controller/StandInRotaryKnifeControllers.h"
#include "motion/laws/MotionLaws.h"
#include "motion/phase/AMotionPhase.h"
#include "motion/profile/CMotionProfile.h"
#include "motion/profile/MotionClassTable.h"

// The highest speed (unit "20") at which the drive manages the format length (metres) of the
// minimal (true) or maximal format.
using KnifeDriveLimit = std::function<double(bool minimalFormat, double formatLength)>;

class CKnifeMaterialSpeedDouble : public CBaseController,
                                  public IMotorSelection,
                                  public IRotaryKnifeMaterialSpeed {
public:
  static const CRuntimeClass kRuntimeClass;

  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  [[nodiscard]] CBaseController* Clone() const override { return new CKnifeMaterialSpeedDouble(*this); }
  [[nodiscard]] bool Load(const CLunexString& node) override { return ReadData(node); }
  [[nodiscard]] bool Save(const CLunexString& node) override { return WriteData(node); }
  [[nodiscard]] bool WriteReportSection(CReportContext&, const CLunexString&) override { return false; }
  CLunexString GetApplicationKey() const override { return "ROTARY_KNIFE"; }
  [[nodiscard]] bool OnDialogEvent(bool& handled, const CLunexString&, const CLunexString&,
                                   const CLunexString&) override {
    handled = false;
    return false;
  }
  void SetControllers(CBaseController*, CBaseController*) override {}
  bool IsDirectSelection() const override { return false; }
  bool HasSelectedDrive() override { return m_driveSelected; }
  CLunexString GetSearchListType() override { return "ROTATIVE"; }
  CLunexString GetSummaryText() override { return {}; }

  // Each try copies a one-phase profile of the format length at the speed into the profile
  // controller and passes when the speed is at most the drive's limit; 5 % less per try.
  [[nodiscard]] double FindMaximumMaterialSpeed(bool minimalFormat, double formatLength, double startSpeed,
                                                CRotaryKnifeProfileBase* profileController) override {
    if (profileController == nullptr || !m_driveSelected || !m_driveValid || !m_limit) return -1;
    double speed = startSpeed;
    while (true) {
      profileController->CopyMotionProfile(MakeFormatProfile(formatLength, speed), minimalFormat);
      if (speed <= m_limit(minimalFormat, formatLength)) return speed;
      speed *= 0.95;
      if (!(std::fabs(speed) >= 1e-4)) return 0;
    }
  }
  void SetDrive(bool selected, bool valid, KnifeDriveLimit limit) {
    m_driveSelected = selected;
    m_driveValid = valid;
    m_limit = std::move(limit);
  }

private:
  static CMotionProfile MakeFormatProfile(double formatLength, double speed) {
    std::unique_ptr<AMotionPhase> phase(CreateMotionPhaseOfKind(1));
    phase->SetPhaseType("CONSTANT");
    phase->SetMotionLaw(kLawLinear);
    phase->SetDirectionUp(true);
    const CQNTechvalue distance("3", formatLength);
    const CQNTechvalue endSpeed("20", speed);
    const CQNTechvalue time("16", speed > 0 ? formatLength / speed : 0);
    phase->SetDistance(&distance);
    phase->SetEndSpeed(&endSpeed);
    phase->SetTime(&time);
    CMotionProfile profile;
    profile.InsertPhase(std::move(phase), -1);
    return profile;
  }

  bool m_driveSelected = false;
  bool m_driveValid = false;
  KnifeDriveLimit m_limit;
};

inline const CRuntimeClass CKnifeMaterialSpeedDouble::kRuntimeClass = {
    "CKnifeMaterialSpeedDouble", 1, [] { return std::unique_ptr<CObject>(new CKnifeMaterialSpeedDouble()); }};
