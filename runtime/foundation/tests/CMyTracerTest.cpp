// CMyTracerTest.cpp - the trace file: entries, the closing rule and the move aside above 10 MiB.
#include "foundation/diagnostics/CMyTracer.h"
#include "platform/tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

class CMyTracerTest : public ::testing::Test {
protected:
  void SetUp() override { m_path = m_folder + "/LogConnection.txt"; }

  static std::string ReadBack(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  CTempFolder m_tempFolder{"tracer"};
  const std::string m_folder = m_tempFolder.Path();
  std::string m_path;
};

// Whether the text has the shape of the mask, where "9" stands for any digit.
bool HasShape(const std::string& text, const std::string& mask) {
  if (text.size() != mask.size()) return false;
  for (size_t i = 0; i < mask.size(); ++i) {
    bool digit = text[i] >= '0' && text[i] <= '9';
    if (mask[i] == '9' ? !digit : text[i] != mask[i]) return false;
  }
  return true;
}

TEST_F(CMyTracerTest, EntriesAndTheClosingRule) {
  {
    CMyTracer tracer(m_path.c_str());
    ASSERT_TRUE(tracer.IsActive());
    tracer.Write();
    tracer.Trace(" starting %s: %d\n", "get", 42);
    // Flushed at once: the text is in the file while the tracer lives.
    EXPECT_NE(ReadBack(m_path).find("starting get: 42"), std::string::npos);
  }
  const std::string rule(153, '-');
  const std::string entry = "\n99.99.9999 - 99:99:99  -> ";
  const std::string text = ReadBack(m_path);
  EXPECT_TRUE(HasShape(text, entry + " starting get: 42\n\n" + rule + "\n\n")) << text;

  // Appending: a second tracer adds to the file.
  { CMyTracer(m_path.c_str()).Trace("more"); }
  EXPECT_NE(ReadBack(m_path).find(rule + "\n\nmore\n" + rule), std::string::npos);
}

TEST_F(CMyTracerTest, MovesAsideOnlyAboveTheLimit) {
  struct Case {
    uintmax_t sizeBefore;  // the file's size before the first write of one byte
    bool movedAside;
  } cases[] = {
      {10'485'760, true},   // 10,485,761 bytes when the second write comes
      {10'485'759, false},  // exactly 10,485,760 bytes then
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sizeBefore);
    const std::string oldPath = m_path + "_";
    std::ofstream(oldPath) << "older generation";
    std::ofstream(m_path).close();
    std::filesystem::resize_file(m_path, c.sizeBefore);
    {
      CMyTracer tracer(m_path.c_str());
      tracer.Trace("a");
      tracer.Trace("b");
      if (c.movedAside) {
        EXPECT_EQ(std::filesystem::file_size(oldPath), c.sizeBefore + 1);
        EXPECT_EQ(ReadBack(m_path), "b");
      } else {
        EXPECT_EQ(ReadBack(oldPath), "older generation");
        EXPECT_EQ(std::filesystem::file_size(m_path), c.sizeBefore + 2);
      }
    }
    std::filesystem::remove(m_path);
    std::filesystem::remove(oldPath);
  }
}

TEST_F(CMyTracerTest, WithoutAFileNothingHappens) {
  CMyTracer inactive("");
  EXPECT_FALSE(inactive.IsActive());
  inactive.Write();
  inactive.Trace("x");

  const std::string unreachable = m_folder + "/missing/trace.txt";
  {
    CMyTracer tracer(unreachable.c_str());
    tracer.Trace("x");
  }
  EXPECT_FALSE(std::filesystem::exists(unreachable));
  EXPECT_TRUE(std::filesystem::is_empty(m_folder));
}

}  // namespace
