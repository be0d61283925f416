// ControllerFactories.cpp - the controller class lists and their stand-in run-time classes.
#include "shell/app/ControllerFactories.h"

#include <array>
#include <cstddef>
#include <memory>
#include <utility>

#include "mechanics/framework/CBaseController.h"

namespace {

constexpr std::array<const char*, 24> kMotorSelectionNames = {
    "CLinearLoadRotatingSpindleController",
    "CLinearLoadRotatingNutController",
    "CLinearLoadBeltAndPulleyController",
    "CLinearLoadRackAndPinionController",
    "CLinearLoadRollFeedController",
    "CLinearLoadLinearDriveController",
    "CRotatingLoadRotaryDriveController",
    "CWinderWinderMechanicsController",
    "CRollFeedIntermittedRollerFeedController",
    "CPOTRotatingSpindleController",
    "CPOTRotatingNutController",
    "CPOTBeltAndPulleyController",
    "CPOTRackAndPinionController",
    "CPOTRollFeedController",
    "CPOTLinearDriveController",
    "CPOTRotaryDriveController",
    "CFlyingCutOffRotatingSpindleController",
    "CFlyingCutOffRotatingNutController",
    "CFlyingCutOffBeltAndPulleyController",
    "CFlyingCutOffRackAndPinionController",
    "CFlyingCutOffRollFeedController",
    "CFlyingCutOffLinearDriveController",
    "CDirectSelectionController",
    "CMPRotaryKnifeRotaryKnifeController",
};

constexpr std::array<const char*, 10> kMechanicsNames = {
    "CBeltAndPulleyController", "CRackAndPinionController", "CRotatingSpindleController",
    "CRotatingNutController",   "CRollFeedController",      "CLinearDriveController",
    "CRotaryDriveController",   "CRotaryKnifeController",   "CWinderMechanicsController",
    "CRollerFeedController",
};

constexpr std::array<const char*, 7> kMotionProfileNames = {
    "CStandardLinearController",      "CRelativePowerOnTimeController",
    "CStandardRotativeController",    "CWinderController",
    "CFlyingCutOffController",        "CMPRotaryKnifeController",
    "CRollFeedIntermittedController",
};

// One stand-in run-time class per listed name: the whole list of names in one array, so a
// stand-in is addressed by its position and its create function needs no captured state.
constexpr std::size_t kStandInCount =
    kMotorSelectionNames.size() + kMechanicsNames.size() + kMotionProfileNames.size();

constexpr const char* StandInName(std::size_t index) {
  if (index < kMotorSelectionNames.size()) return kMotorSelectionNames[index];
  index -= kMotorSelectionNames.size();
  if (index < kMechanicsNames.size()) return kMechanicsNames[index];
  return kMotionProfileNames[index - kMechanicsNames.size()];
}

extern const std::array<CRuntimeClass, kStandInCount> kStandInClasses;

// A controller that only knows its class: it keeps named values like every controller, so a
// project naming it loads and saves; it handles no page event and writes no report section.
class CStandInController : public CBaseController {
public:
  explicit CStandInController(const CRuntimeClass& runtimeClass) : m_runtimeClass(runtimeClass) {}
  const CRuntimeClass* GetRuntimeClass() const override { return &m_runtimeClass; }
  CBaseController* Clone() const override { return new CStandInController(*this); }
  // The named values are all a stand-in has; a node without them leaves it empty.
  bool Load(const CLunexString& node) override {
    (void)ReadData(node);
    return true;
  }
  bool Save(const CLunexString& node) override { return WriteData(node); }
  bool WriteReportSection(CReportContext& /*context*/, const CLunexString& /*section*/) override {
    return false;
  }
  CLunexString GetApplicationKey() const override { return "COMMON"; }
  bool OnDialogEvent(bool& /*handled*/, const CLunexString& /*session*/, const CLunexString& /*event*/,
                     const CLunexString& /*dialog*/) override {
    return false;
  }

private:
  const CRuntimeClass& m_runtimeClass;
};

template <std::size_t Index>
std::unique_ptr<CObject> CreateStandInController() {
  return std::make_unique<CStandInController>(kStandInClasses[Index]);
}

template <std::size_t... Index>
constexpr std::array<CRuntimeClass, kStandInCount> MakeStandInClasses(std::index_sequence<Index...>) {
  return {CRuntimeClass{StandInName(Index), 1, &CreateStandInController<Index>}...};
}

const std::array<CRuntimeClass, kStandInCount> kStandInClasses =
    MakeStandInClasses(std::make_index_sequence<kStandInCount>());

}  // namespace

void RegisterStandInControllers(EControllerKind kind, ControllerRegistry& registry) {
  std::size_t first = 0;
  std::size_t count = kMotorSelectionNames.size();
  if (kind != EControllerKind::MotorSelection) {
    first = kMotorSelectionNames.size();
    count = kMechanicsNames.size();
  }
  if (kind == EControllerKind::MotionProfile) {
    first += kMechanicsNames.size();
    count = kMotionProfileNames.size();
  }
  for (std::size_t index = first; index < first + count; ++index) {
    RegisterControllerClass(registry, kStandInClasses[index]);
  }
}

std::span<const char* const> GetMotorSelectionControllerNames() { return kMotorSelectionNames; }
std::span<const char* const> GetMechanicsControllerNames() { return kMechanicsNames; }
std::span<const char* const> GetMotionProfileControllerNames() { return kMotionProfileNames; }
