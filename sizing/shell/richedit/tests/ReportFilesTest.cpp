// ReportFilesTest.cpp - the report files: the search report in UTF-8, reports that write nothing
// fail, and the guard of the saved folder.
#include "shell/richedit/ReportFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "foundation/tests/support/LogCapture.h"
#include "platform/files/FileSystem.h"
#include "platform/tests/support/TempFolder.h"
#include "shell/richedit/COwnRichEditCtrl.h"

namespace {

class CLinesReport : public ISearchReportReasons {
public:
  explicit CLinesReport(std::initializer_list<const char*> lines, bool shown = true)
      : m_lines(lines), m_shown(shown) {}
  bool AppendTo(COwnRichEditCtrl& control) const override {
    for (const char* line : m_lines) control.AppendLine(line);
    return m_shown;
  }

private:
  std::vector<const char*> m_lines;
  bool m_shown;
};

std::string ReadReportFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

TEST(ReportFilesTest, SearchReportIsWrittenAsUtf8) {
  CTempFolder folder("reports");
  const std::string path = folder.PathOf("r\xC3\xA4port.txt");
  ASSERT_TRUE(WriteSearchReport(CLinesReport{"Gr\xFC\xDF"
                                             "e",
                                             "ok \xC3\xA4"},
                                path));
  EXPECT_EQ(ReadReportFile(path),
            "Gr\xC3\xBC\xC3\x9F"
            "e\nok \xC3\xA4\n");
}

TEST(ReportFilesTest, ReportsThatWriteNothingFail) {
  CTempFolder folder("reports");
  CLogCapture log;
  EXPECT_FALSE(WriteSearchReport(CLinesReport{}, folder.PathOf("empty.txt")));
  EXPECT_FALSE(WriteSearchReport(CLinesReport({"title"}, false), folder.PathOf("hidden.txt")));
  EXPECT_FALSE(PathEntryExists(folder.PathOf("hidden.txt")));
  EXPECT_FALSE(WriteSearchReport(CLinesReport{"x"}, folder.PathOf("missing/r.txt")));
  EXPECT_FALSE(WriteRichTextReport(nullptr, folder.PathOf("missing/r.rtf")));
  const std::string text = log.Text();
  EXPECT_NE(text.find("the report is empty"), std::string::npos) << text;
  EXPECT_NE(text.find("not to be shown, " + folder.PathOf("hidden.txt")), std::string::npos) << text;
  EXPECT_NE(text.find("cannot write " + folder.PathOf("missing/r.txt")), std::string::npos) << text;
  EXPECT_NE(text.find("cannot write " + folder.PathOf("missing/r.rtf")), std::string::npos) << text;
  EXPECT_TRUE(WriteRichTextReport(nullptr, folder.PathOf("r.rtf")));
  EXPECT_EQ(ReadReportFile(folder.PathOf("r.rtf")).rfind("{\\rtf1", 0), 0u);
}

TEST(ReportFilesTest, GuardResolvesAgainstTheSavedFolder) {
  const CurrentDirectoryGuard guard;
  ASSERT_FALSE(guard.GetSavedDirectory().IsEmpty());
  EXPECT_EQ(std::string(guard.ResolvePath("/abs/file")), "/abs/file");
  EXPECT_EQ(std::string(guard.ResolvePath("sub\\file")),
            std::string(guard.GetSavedDirectory()) + "/sub/file");
}
