// CRotativeCAMImportAssistent.h - the assistant that turns an imported CAM table into phases of a
// rotary axis.
//
// The twin of the linear CAM import: besides its values it owns the table and a detailed profile
// of the move, one phase per table line, which it hands to the motor search in place of the
// coarser phases it gives the profile page. Its phases follow the law LAW_CAM_IMPORT, which the
// phase's completion leaves alone. Both members are stored below the assistant's node, under
// "CAM_DATA" and "BIG_PROFILE".
#pragma once

#include "motion/assistants/AMotionProfileAssistent.h"
#include "motion/cam/CAMTableData.h"
#include "motion/profile/CMotionProfile.h"

class CRotativeCAMImportAssistent : public ARotativeMotionProfileAssistent {
public:
  CRotativeCAMImportAssistent() = default;
  CRotativeCAMImportAssistent(const CRotativeCAMImportAssistent& other) = default;

  CLunexString GetId() const override { return "ROTATIVE_CAM_IMPORT"; }
  [[nodiscard]] AMotionProfileAssistent* Clone() const override {
    return new CRotativeCAMImportAssistent(*this);
  }
  // The block, then the detailed profile and the table; answers the table's result.
  [[nodiscard]] bool Load(const CLunexString& node) override;
  [[nodiscard]] bool Save(const CLunexString& node) override;
  // The "_CAM_IMPORT" keys of the rotative profile page below root; reading sets the law to
  // LAW_CAM_IMPORT, the time and angle given.
  void ReadFromDialog(const CLunexString& root) override;
  void WriteToDialog(const CLunexString& root) const override;
  // Imports the table from the file the rotative page's file field posted (the desktop's file
  // dialog without one), as the linear import does; false with the reader's error text as the
  // rotative page's error message when it fails.
  [[nodiscard]] bool Import() override;
  // Appends the table's phases over the assistant's time and angle and keeps the detailed
  // profile; startSpeed becomes the table's start speed ("63", 0 without one). False, nothing
  // appended and the detailed profile kept, when Validate fails or a build fails; a build's error
  // text becomes the page's error message whether or not messages were asked for.
  [[nodiscard]] bool CreatePhases(std::vector<std::unique_ptr<AMotionPhase>>& phases, double startTime,
                                  double& startSpeed, bool showMessages) override;
  // Empties the list and fills it with copies of the detailed profile's phases, so that the motor
  // search sizes the move at full resolution.
  void CreateFullPhases(std::vector<std::unique_ptr<AMotionPhase>>& phases) const override;
  // As the one-third trapeze: the torque not negative, the angle and the time above 0.
  [[nodiscard]] bool Validate(double startSpeed, bool showMessages) override;

  const CAMTableData& GetCAMData() const { return m_camData; }
  CAMTableData& GetCAMData() { return m_camData; }
  const CMotionProfile& GetDetailedProfile() const { return m_detailedProfile; }

private:
  CAMTableData m_camData;
  CMotionProfile m_detailedProfile;
};
