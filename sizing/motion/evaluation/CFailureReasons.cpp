// CFailureReasons.cpp - the flag groups per candidate and their counts.
#include "motion/evaluation/CFailureReasons.h"

bool CFailureReasons::AddFlags(CReasonFlags& entry, int category, uint32_t flags) {
  switch (category) {
    case kFilterCauses:
      entry.filterCauses |= static_cast<uint16_t>(flags);
      return true;
    case kInvalidInputData:
      entry.invalidInputData |= flags;
      return true;
    case kCalculationErrors:
      entry.calculationErrors |= static_cast<uint16_t>(flags);
      return true;
    case kTechnicalCauses:
      entry.technicalCauses |= flags;
      return true;
    default:
      return false;
  }
}

uint32_t CFailureReasons::GetFlags(const CReasonFlags& entry, int category) {
  switch (category) {
    case kFilterCauses:
      return entry.filterCauses;
    case kInvalidInputData:
      return entry.invalidInputData;
    case kCalculationErrors:
      return entry.calculationErrors;
    case kTechnicalCauses:
      return entry.technicalCauses;
    default:
      return 0;
  }
}

bool CFailureReasons::AddReasonToNewDrive(int32_t index, int category, uint32_t flags) {
  CReasonFlags entry;
  // A category outside the groups leaves the entry all zero, which is what a new entry stores then.
  (void)AddFlags(entry, category, flags);
  m_reasons[index] = entry;
  return true;
}

bool CFailureReasons::AddReasonToDrive(int32_t index, int category, uint32_t flags) {
  auto found = m_reasons.find(index);
  if (found == m_reasons.end()) return false;
  // A category outside the groups adds nothing; the drive keeps its reasons.
  (void)AddFlags(found->second, category, flags);
  return true;
}

int CFailureReasons::CountDrivesWithReason(int category, uint32_t mask) const {
  int count = 0;
  for (const auto& [index, entry] : m_reasons) {
    if ((GetFlags(entry, category) & mask) != 0) ++count;
  }
  return count;
}

void CFailureReasons::Clear() {
  m_reasons.clear();
  m_driveCount = -1;
  m_listName.Empty();
  m_directSelection = false;
}
