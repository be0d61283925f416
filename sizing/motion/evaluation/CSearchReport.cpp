// CSearchReport.cpp - reasons per candidate, the report state and the log file.
#include "motion/evaluation/CSearchReport.h"

#include <cstring>
#include <string>

#include "foundation/app/CRuntimeContext.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/files/FileSystem.h"

// Collects what a search has to say about its candidates and condenses it into one state, one
// message list and one log file. SetReason first tries to merge into an existing entry and creates
// one only when that fails, because creating replaces: flags 1 and then 4 in one category leave 5.
// Drive messages and the two explaining texts are held apart, and GetState and GetMessages rank
// them when asked.
void CSearchReport::SetReason(int32_t candidate, int category, uint32_t flags) {
  if (!m_reasons.AddReasonToDrive(candidate, category, flags)) {
    // Always true: a new entry always takes its place.
    (void)m_reasons.AddReasonToNewDrive(candidate, category, flags);
  }
}

void CSearchReport::AddMessage(const CLunexString& drive, const CLunexString& message) {
  // A plain substring search: the drive's name may stand anywhere in the message.
  if (message.Find(drive.c_str()) >= 0) {
    // Adding to a list always succeeds.
    (void)m_messages.Add(message);
    return;
  }
  // Adding to a list always succeeds.
  (void)m_messages.Add(drive + ": " + message);
}

int CSearchReport::GetState() const {
  if (m_messages.GetSize() > 0) return 0;
  if (!m_preselectionText.IsEmpty()) return 1;
  if (!m_errorText.IsEmpty()) return 2;
  return -1;
}

CLunexStringList CSearchReport::GetMessages() const {
  if (m_preselectionText.IsEmpty() && m_errorText.IsEmpty()) return m_messages;
  CLunexStringList single;
  // Adding to a list always succeeds.
  (void)single.Add(m_preselectionText.IsEmpty() ? m_errorText : m_preselectionText);
  return single;
}

void CSearchReport::Clear() {
  m_lines.Clear();
  m_reasons.Clear();
  // SetReasonForCurrentDrive files its flags under this index, so a candidate must be set before
  // it is used again.
  m_currentDrive = -1;
  m_messages.Clear();
  m_preselectionText.Empty();
  m_errorText.Empty();
  m_rejectedInertiaRatio = CRejectedInertiaRatio();
}

void CSearchReport::NoteRejectedInertiaRatio(double ratio, double lowest, double highest) {
  // The first ratio is taken whatever its size, since smallest starts at 0 and no positive ratio
  // would be below it. Ratios 12, 8 and 10 leave 8.
  if (!m_rejectedInertiaRatio.noted || ratio < m_rejectedInertiaRatio.smallest)
    m_rejectedInertiaRatio.smallest = ratio;
  m_rejectedInertiaRatio.noted = true;
  m_rejectedInertiaRatio.lowest = lowest;
  m_rejectedInertiaRatio.highest = highest;
}

bool CSearchReport::WriteLogFile(const CLunexString& path) const {
  if (!IsInternetServerInCDMode()) return true;
  std::string content;
  for (const CLunexString& line : m_lines) {
    content += std::string(line);
    content += '\n';
  }
  CFileReplaceFailure failure;
  if (path.IsEmpty() || !ReplaceFileContents(std::string(path), content, failure)) {
    QNLogTrace::GetInstance().GetStream() << "CSearchReport::WriteLogFile(): cannot write " << path << " ("
                                          << DescribeFileReplaceFailure(path, failure) << ")\n";
    return false;
  }
  return true;
}
