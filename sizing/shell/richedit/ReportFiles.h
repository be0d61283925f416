// ReportFiles.h - reports rendered in a hidden rich-edit control and written to a file, and the
// working folder kept for operations that name files relative to it.
#pragma once

#include "foundation/text/CLunexString.h"

class CBaseController;
class COwnRichEditCtrl;

// What a search report puts into a control: its reasons, as the drive-selection client writes
// them from the report's state and messages. False when the report is not to be shown.
class ISearchReportReasons {
public:
  virtual ~ISearchReportReasons() = default;
  [[nodiscard]] virtual bool AppendTo(COwnRichEditCtrl& control) const = 0;
};

// The report's reasons as a plain-text file (created or truncated), stray bytes repaired as
// UTF-8. False, with a log line, when the report is not to be shown or writes nothing, or when
// the file cannot be written.
[[nodiscard]] bool WriteSearchReport(const ISearchReportReasons& report, const CLunexString& path);

// The jerk report of the controller's motion profile as an RTF file; false as StreamOutRtf is.
[[nodiscard]] bool WriteRichTextReport(const CBaseController* controller, const CLunexString& path);

// The working folder at construction. The program never changes its working folder (server
// threads run beside every operation), so an operation that works relative to a folder resolves
// its paths against the saved one instead.
class CurrentDirectoryGuard {
public:
  CurrentDirectoryGuard();
  const CLunexString& GetSavedDirectory() const { return m_savedDirectory; }
  // An absolute path stays; a relative one is joined to the saved folder ("" when none was read).
  CLunexString ResolvePath(const CLunexString& path) const;

private:
  CLunexString m_savedDirectory;
};
