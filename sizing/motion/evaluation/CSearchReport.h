// CSearchReport.h - the report of one motor search or direct selection.
//
// The log of the search (trace lines of the search data, the testers and the controllers, in the
// order written), the failure reasons of every candidate, the candidate under test (-1 none),
// messages per drive and two texts that explain an empty result before any drive was tested: the
// preselection text (why the preselection left no motor) and the error text (an error that ended
// the search). A search starts with Clear; the owner writes the log file and the failure report
// from the reasons, GetState and GetMessages afterwards.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexStringList.h"
#include "motion/evaluation/CFailureReasons.h"

class CSearchReport {
public:
  // Adding to a list always succeeds.
  void AddLine(const CLunexString& line) { (void)m_lines.Add(line); }
  const CLunexStringList& GetLines() const { return m_lines; }

  CFailureReasons& GetReasons() { return m_reasons; }
  const CFailureReasons& GetReasons() const { return m_reasons; }
  // ORs the flags into the candidate's entry when it has one, else makes the entry.
  void SetReason(int32_t candidate, int category, uint32_t flags);
  // SetReason for the candidate under test.
  void SetReasonForCurrentDrive(int category, uint32_t flags) { SetReason(m_currentDrive, category, flags); }
  int32_t GetCurrentDrive() const { return m_currentDrive; }
  void SetCurrentDrive(int32_t candidate) { m_currentDrive = candidate; }

  // The message alone when it already names the drive, else "<drive>: <message>".
  void AddMessage(const CLunexString& drive, const CLunexString& message);
  const CLunexString& GetPreselectionText() const { return m_preselectionText; }
  void SetPreselectionText(const CLunexString& text) { m_preselectionText = text; }
  const CLunexString& GetErrorText() const { return m_errorText; }
  void SetErrorText(const CLunexString& text) { m_errorText = text; }
  // 0 with drive messages; else 1 with a preselection text, 2 with only an error text, -1 else.
  int GetState() const;
  // The drive messages when neither text is set; else the preselection text alone, or the error
  // text when the preselection text is empty.
  CLunexStringList GetMessages() const;

  // The ratio of load to motor inertia of the candidates rejected for it: the smallest ratio
  // found and the range the search allowed, which the failure report's page shows beside the
  // count. Not noted until a candidate is rejected for its ratio.
  struct CRejectedInertiaRatio {
    bool noted = false;
    double smallest = 0;
    double lowest = 0;
    double highest = 0;
  };
  // Keeps the smaller of the ratio and the one noted before, and the range in force.
  void NoteRejectedInertiaRatio(double ratio, double lowest, double highest);
  const CRejectedInertiaRatio& GetRejectedInertiaRatio() const { return m_rejectedInertiaRatio; }

  // Empties the log, the reasons, the messages, both texts and the rejected inertia ratio; no
  // candidate under test.
  void Clear();

  // The log lines, each ended by one line feed, as the file's whole content (created or
  // replaced). Only when the catalogue serves in CD mode; otherwise nothing is written and the
  // answer is true. False, with a log line, when the file cannot be written.
  [[nodiscard]] bool WriteLogFile(const CLunexString& path) const;

private:
  CLunexStringList m_lines;
  CFailureReasons m_reasons;
  int32_t m_currentDrive = -1;
  CLunexStringList m_messages;
  CLunexString m_preselectionText;
  CLunexString m_errorText;
  CRejectedInertiaRatio m_rejectedInertiaRatio;
};
