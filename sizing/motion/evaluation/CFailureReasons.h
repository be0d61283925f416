// CFailureReasons.h - why the candidate drives of one search were rejected.
//
// Per candidate (by its index in the search's candidate list) four groups of flags, addressed by
// a category: 0 filter causes (16 bits), 1 invalid input data of the motor or the motion profile
// (32 bits), 2 calculation errors (16 bits), 3 technical causes, or for a direct selection the
// user's working points above a curve (32 bits). Besides the flags the record keeps how many
// candidates were examined (-1: the search had no motion-profile data), the list name of the
// search ("ROTATIVE", "LINEAR", "MAIN_SPINDLE", "S1") and whether it was a direct selection; the
// failure report reads them all. A flag wider than its group keeps only the group's bits.
#pragma once

#include <cstdint>
#include <map>

#include "foundation/text/CLunexString.h"

class CFailureReasons {
public:
  static constexpr int kFilterCauses = 0;
  static constexpr int kInvalidInputData = 1;
  static constexpr int kCalculationErrors = 2;
  static constexpr int kTechnicalCauses = 3;

  // A new entry for the index, replacing one it had, with the flags in the category's group; a
  // category outside 0 to 3 stores an all-zero entry. True.
  bool AddReasonToNewDrive(int32_t index, int category, uint32_t flags);
  // ORs the flags into the category's group of the index's entry (a category outside 0 to 3
  // changes nothing) and answers true; false, nothing changed, when the index has no entry.
  [[nodiscard]] bool AddReasonToDrive(int32_t index, int category, uint32_t flags);
  // The number of entries whose group of the category shares a bit with the mask.
  int CountDrivesWithReason(int category, uint32_t mask) const;
  // No entries, count -1, no list name, not a direct selection.
  void Clear();

  int32_t GetDriveCount() const { return m_driveCount; }
  void SetDriveCount(int32_t count) { m_driveCount = count; }
  void AddDriveCount(int32_t count) { m_driveCount += count; }
  const CLunexString& GetListName() const { return m_listName; }
  void SetListName(const CLunexString& listName) { m_listName = listName; }
  bool IsDirectSelection() const { return m_directSelection; }
  void SetDirectSelection(bool directSelection) { m_directSelection = directSelection; }

private:
  struct CReasonFlags {
    uint16_t filterCauses = 0;
    uint16_t calculationErrors = 0;
    uint32_t invalidInputData = 0;
    uint32_t technicalCauses = 0;
  };
  // ORs the flags into the category's group; false for a category outside 0 to 3.
  [[nodiscard]] static bool AddFlags(CReasonFlags& entry, int category, uint32_t flags);
  static uint32_t GetFlags(const CReasonFlags& entry, int category);

  std::map<int32_t, CReasonFlags> m_reasons;
  int32_t m_driveCount = -1;
  CLunexString m_listName;
  bool m_directSelection = false;
};
