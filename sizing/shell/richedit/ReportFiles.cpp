// ReportFiles.cpp - search and rich-text report files and the saved working folder.
#include "shell/richedit/ReportFiles.h"

#include <cstring>
#include <string>

#include "foundation/files/Utf8Conv.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/files/FileSystem.h"
#include "shell/richedit/COwnRichEditCtrl.h"

namespace {

// The hidden control a report is rendered in: read-only text in Arial 10 pt.
COwnRichEditCtrl MakeReportControl() {
  COwnRichEditCtrl control;
  RichEditFont font;
  font.faceName = "Arial";
  font.heightPixels = -10 * COwnRichEditCtrl::kScreenPixelsPerInch / 72;
  control.SetDefaultFont(font);
  return control;
}

}  // namespace

bool WriteSearchReport(const ISearchReportReasons& report, const CLunexString& path) {
  COwnRichEditCtrl control = MakeReportControl();
  if (!report.AppendTo(control)) {
    QNLogTrace::GetInstance().GetStream()
        << "WriteSearchReport(): the report is not to be shown, " << path << " not written\n";
    return false;
  }
  CLunexString text = control.GetText();
  if (text.IsEmpty()) {
    QNLogTrace::GetInstance().GetStream()
        << "WriteSearchReport(): the report is empty, " << path << " not written\n";
    return false;
  }
  // Whether the text was repaired does not matter; it is valid now.
  (void)MakeValidUtf8(text);
  CFileReplaceFailure failure;
  if (path.IsEmpty() || !ReplaceFileContents(std::string(path), std::string(text), failure)) {
    QNLogTrace::GetInstance().GetStream() << "WriteSearchReport(): cannot write " << path << " ("
                                          << DescribeFileReplaceFailure(path, failure) << ")\n";
    return false;
  }
  return true;
}

bool WriteRichTextReport(const CBaseController* controller, const CLunexString& path) {
  COwnRichEditCtrl control = MakeReportControl();
  control.AppendJerkReport(controller);
  return control.StreamOutRtf(path);
}

CurrentDirectoryGuard::CurrentDirectoryGuard() {
  std::string folder;
  if (GetCurrentFolder(folder)) m_savedDirectory = folder;
}

CLunexString CurrentDirectoryGuard::ResolvePath(const CLunexString& path) const {
  const std::string systemPath = ToSystemPath(std::string(path));
  if (!systemPath.empty() && systemPath.front() == '/') return CLunexString(systemPath);
  if (m_savedDirectory.IsEmpty()) return CLunexString();
  return CLunexString(std::string(m_savedDirectory) + "/" + systemPath);
}
