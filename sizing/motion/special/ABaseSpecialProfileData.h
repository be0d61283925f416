// ABaseSpecialProfileData.h - the input block of a profile that builds its own phases (flying
// cut-off, roll feed, winder), and the flying cut-off's building blocks.
//
// The data asks the user for a few application values and turns them into phases. Every formula
// reads its inputs in fixed units (time "16", distance "3", speed "20", acceleration "81") and
// writes its results through the checked arithmetic, so an invalid operand gives an invalid
// (zero) result instead of an error.
#pragma once

#include <memory>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "motion/phase/AMotionPhase.h"

class CLunexStringList;
class CMotionProfile;
class CQNTechvalue;
class CVariant;

class ABaseSpecialProfileData {
public:
  using PhaseList = std::vector<std::unique_ptr<AMotionPhase>>;

  ABaseSpecialProfileData() = default;
  ABaseSpecialProfileData(const ABaseSpecialProfileData&) = delete;
  ABaseSpecialProfileData& operator=(const ABaseSpecialProfileData&) = delete;
  virtual ~ABaseSpecialProfileData() = default;

  // False with the message set when an input is out of range; the values stay as they are.
  [[nodiscard]] virtual bool Validate(CLunexString& message) = 0;
  // The values from node.DATA; an empty or missing ID_MOTION_LAW then becomes "LAW_LINEAR".
  // Answers the values' load result.
  [[nodiscard]] virtual bool Load(const CLunexString& node);
  [[nodiscard]] virtual bool Save(const CLunexString& node);
  virtual void ReadFromDialog(const CLunexString& root) = 0;
  virtual void WriteToDialog(const CLunexString& root) = 0;
  virtual void SetDefaults() = 0;
  [[nodiscard]] virtual bool CreateMotionProfile(CMotionProfile& profile, CLunexString& message) = 0;

  // Takes all named values of the other block.
  void Assign(const ABaseSpecialProfileData& other) { m_data.Assign(other.m_data); }
  // A copy of the value under the name; the empty value for a name not held.
  CVariant GetVariant(const CLunexString& name) const;
  const CMotionPhaseData& GetData() const { return m_data; }
  CMotionPhaseData& GetData() { return m_data; }

  // The combo list "<listName>_ITEMS" below path with the items, and path.listName := the
  // selected id (the first item when it is empty).
  static void FillItemList(const CLunexString& path, const CLunexStringList& items,
                           const CLunexString& listName, const CLunexString& selected);

protected:
  CMotionPhaseData m_data;
};

// The common part of the two flying cut-off variants: the motion law and the static building
// blocks from which both assemble their profile.
class ABaseFlyingCutoffData : public ABaseSpecialProfileData {
public:
  ABaseFlyingCutoffData();

  static CLunexString GetMotionLaw(const ABaseSpecialProfileData& data);
  // Accelerating from standstill to the master velocity under the data's law.
  static void CalculateAccelerationPhase(const CQNTechvalue& acceleration,
                                         const ABaseSpecialProfileData& data, CQNTechvalue& distance,
                                         CQNTechvalue& time, const CQNTechvalue& masterVelocity);
  // distance := master velocity × time, whatever the data's law.
  static void CalculateSynchronisationDistance(const CQNTechvalue& time, CQNTechvalue& distance,
                                               const CQNTechvalue& masterVelocity);
  static void CalculateProcessingDistance(const CQNTechvalue& time, CQNTechvalue& distance,
                                          const CQNTechvalue& masterVelocity);
  // Braking from the master velocity to standstill under the data's law.
  static void CalculateBrakePhase(const CQNTechvalue& acceleration, const ABaseSpecialProfileData& data,
                                  CQNTechvalue& distance, CQNTechvalue& time,
                                  const CQNTechvalue& masterVelocity);
  // Appends ACCELERATE, CONSTANT (synchronisation), CONSTANT (processing) and BRAKE; true when
  // the list then holds exactly these four, so it must be empty on entry.
  [[nodiscard]] static bool CreateForwardPhases(const ABaseSpecialProfileData& data, PhaseList& phases,
                                                const CQNTechvalue& masterVelocity,
                                                const CQNTechvalue& acceleration,
                                                const CQNTechvalue& synchronisationTime,
                                                const CQNTechvalue& processingTime);
  // The WAIT phase of the pause; null for a pause time of 0 or below.
  static std::unique_ptr<AMotionPhase> CreatePausePhase(const ABaseSpecialProfileData& data,
                                                        const CQNTechvalue& pauseTime);
  // False with the translated message when pause, processing and synchronisation time (check 1),
  // or these with the acceleration and brake time (check 2), fill the cycle time or cannot be
  // added up; the message is left untouched when both checks pass.
  [[nodiscard]] static bool CheckTimePlausibility(const CQNTechvalue& cycleTime, CLunexString& message,
                                                  const CQNTechvalue& accelerationTime,
                                                  const CQNTechvalue& synchronisationTime,
                                                  const CQNTechvalue& processingTime,
                                                  const CQNTechvalue& brakeTime,
                                                  const CQNTechvalue& pauseTime);
  // Forward phases, return phases, then the pause phase, all without assistant; the profile takes
  // them. True when the profile then holds a phase.
  [[nodiscard]] static bool AddPhasesToProfile(PhaseList& forwardPhases, CMotionProfile& profile,
                                               PhaseList& returnPhases,
                                               std::unique_ptr<AMotionPhase> pausePhase);
};

// The message key translated and formatted with the value's display text for both of its two
// text conversions; the translation alone when it does not have exactly those.
CLunexString FormatTranslatedWithValue(const char* key, const CQNTechvalue& value);
