// CFormatServerTest.cpp - the registry of shared formatters and the file-extension server.
#include "catalogue/format/CFormatServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/format/CFileExtServer.h"
#include "catalogue/format/IFormat.h"
#include "catalogue/objects/CVariant.h"

namespace {

// Counts how many of its kind were deleted.
class CCountingFormat : public IFormat {
public:
  // The counter is held by reference, so it must be declared before the server that owns the
  // formatter and still exist when that server is destroyed.
  explicit CCountingFormat(int& deleted) : m_deleted(deleted) {}
  ~CCountingFormat() override { ++m_deleted; }
  CLunexString& FormatValue(CLunexString& out, const CVariant&) override { return out; }
  CLunexString& FormatObject(CLunexString& out, IQNObject*) override { return out; }

private:
  int& m_deleted;
};

}  // namespace

TEST(CFormatServerTest, GetSharesOneFormatterPerText) {
  CFormatServer server;
  IFormat* first = server.Get(">%.2f");
  ASSERT_NE(first, nullptr);
  // Asking again returns the same pointer, and GetFormat and Find reach the same entry, so a
  // caller must not delete what it gets.
  EXPECT_EQ(server.Get(">%.2f"), first);
  EXPECT_EQ(server.GetFormat(">%.2f"), first);
  EXPECT_EQ(server.Find(">%.2f"), first);
  auto* formatString = dynamic_cast<CFormatString*>(first);
  ASSERT_NE(formatString, nullptr);
  EXPECT_EQ(formatString->GetFormatText(), ">%.2f");
  CLunexString out;
  // The leading > changes the rounding: plain %.2f would print 1.231 as 1.23, but the expected
  // text is the next step up, 1.24.
  EXPECT_EQ(first->FormatValue(out, CVariant(1.231)), "1.24");

  // The whole text is the key, so the same pattern without > is a separate entry.
  EXPECT_NE(server.Get("%.2f"), first);
  EXPECT_EQ(server.Get(""), nullptr);
  EXPECT_EQ(server.Find(""), nullptr);
  // Find only looks up: a text not given to Get or Register before yields null instead of a new
  // formatter.
  EXPECT_EQ(server.Find("%d"), nullptr);
}

TEST(CFormatServerTest, RegisterReplacesAndDeletesTheOldFormatter) {
  int deleted = 0;
  {
    CFormatServer server;
    auto* oldFormat = new CCountingFormat(deleted);
    auto* newFormat = new CCountingFormat(deleted);
    EXPECT_EQ(server.Register("F", oldFormat), oldFormat);
    EXPECT_EQ(server.Register("F", newFormat), newFormat);
    // Register deleted oldFormat when newFormat took over its key, so oldFormat dangles from here
    // on.
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(server.Find("F"), newFormat);
    // Registering the formatter already held keeps it.
    EXPECT_EQ(server.Register("F", newFormat), newFormat);
    EXPECT_EQ(deleted, 1);
    // Get finds a registered formatter by its name instead of making a new one.
    EXPECT_EQ(server.Get("F"), newFormat);

    // This one lives on the stack. A server that kept it after refusing the empty name would later
    // delete an object that was not allocated with new.
    CCountingFormat unregistered(deleted);
    EXPECT_EQ(server.Register("", &unregistered), nullptr);
    EXPECT_EQ(server.Register("G", nullptr), nullptr);
    EXPECT_EQ(server.Find("G"), nullptr);

    server.Register("H", new CCountingFormat(deleted));
    EXPECT_EQ(deleted, 1);
  }
  // The destructor deleted "F" and "H"; the caller's own formatter is deleted by the caller.
  EXPECT_EQ(deleted, 1 + 2 + 1);
}

TEST(CFormatServerTest, RemoveDeletesTheEntry) {
  int deleted = 0;
  CFormatServer server;
  server.Register("F", new CCountingFormat(deleted));
  EXPECT_TRUE(server.Remove("F"));
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(server.Find("F"), nullptr);
  EXPECT_FALSE(server.Remove("F"));
  EXPECT_FALSE(server.Remove(""));
  EXPECT_TRUE(server.Refresh());
}

TEST(CFileExtServerTest, SplitsOncePerText) {
  CFileExtServer server;
  EXPECT_EQ(server.GetExtensions(""), nullptr);
  struct Case {
    const char* text;
    std::vector<const char*> expected;
  };
  const Case cases[] = {
      {"jpg,,png", {"jpg", "", "png"}},
      {"jpg", {"jpg"}},
      {"pdf,", {"pdf", ""}},
      {",", {"", ""}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.text);
    const CLunexStringList* list = server.GetExtensions(row.text);
    ASSERT_NE(list, nullptr);
    // Empty pieces are kept, so n commas give n + 1 entries: "jpg,,png" has two commas and three
    // entries, and a lone comma has two empty ones.
    ASSERT_EQ(list->GetSize(), static_cast<int>(row.expected.size()));
    for (int i = 0; i < list->GetSize(); ++i) EXPECT_EQ((*list)[i], row.expected[static_cast<size_t>(i)]);
    EXPECT_EQ(server.GetExtensions(row.text), list);
  }
  // A later text leaves the lists handed out before it where they were.
  const CLunexStringList* images = server.GetExtensions("jpg,,png");
  // Fifty new keys, x0 to x49, make the server's storage grow; the address held in images must
  // still be the one returned for its text.
  for (int i = 0; i < 50; ++i) server.GetExtensions(CLunexString("x") + std::to_string(i).c_str());
  EXPECT_EQ(server.GetExtensions("jpg,,png"), images);
  EXPECT_EQ(images->GetSize(), 3);
}
