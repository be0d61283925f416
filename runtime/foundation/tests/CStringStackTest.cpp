// CStringStackTest.cpp - the two stacks and their archive form as the framework's lists.
#include "foundation/text/CStringStack.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/app/CAdresse.h"

namespace {

TEST(CStringStackTest, LastInFirstOutAndListArchive) {
  CStringStack stack;
  // Lists are written top first, so this entry ends up last in the bytes below: a 16-bit count,
  // then a length byte and the characters of each string.
  stack.Push("unten");
  stack.Push("oben");
  CArchive store;
  stack.Serialize(store);
  // A list is written from its head, the top of the stack.
  const std::vector<uint8_t> expected = {2, 0, 4, 'o', 'b', 'e', 'n', 5, 'u', 'n', 't', 'e', 'n'};
  ASSERT_EQ(store.GetStoredBytes(), expected);

  CStringStack back;
  // Loading replaces what the stack held: after the two loaded strings the third Pop fails, so
  // "old" is gone.
  back.Push("old");
  CArchive load(expected.data(), expected.size());
  back.Serialize(load);
  ASSERT_FALSE(load.Failed());
  CString text;
  ASSERT_TRUE(back.Pop(text));
  EXPECT_EQ(text, "oben");
  ASSERT_TRUE(back.Pop(text));
  EXPECT_EQ(text, "unten");
  // A failed Pop also clears the text, so "unten" from the call before cannot be taken for a
  // result.
  EXPECT_FALSE(back.Pop(text));
  EXPECT_TRUE(text.IsEmpty());

  // Without the last byte, "unten" still announces five characters but only four follow. The
  // complete "oben" before it is not kept either.
  CArchive cut(expected.data(), expected.size() - 1);
  back.Serialize(cut);
  EXPECT_EQ(cut.GetError(), EArchiveError::EndOfData);
  EXPECT_TRUE(back.IsEmpty());
}

TEST(CStringStackTest, ObjectStackOwnsWhatItLoads) {
  CObStack stack;
  auto address = std::make_unique<CAdresse>();
  address->m_name = "X";
  stack.Push(std::move(address));
  // A null is a valid entry. Pushed last, it is the top and comes first in the archive.
  stack.Push(nullptr);
  CArchive store;
  stack.Serialize(store);
  const std::vector<uint8_t>& bytes = store.GetStoredBytes();
  // Count 2, none, then the new class "CAdresse" (schema 1) and the address's eight strings.
  const std::vector<uint8_t> expected = {2,   0,   0,   0,   0xFF, 0xFF, 1, 0, 8, 0, 'C', 'A', 'd', 'r',
                                         'e', 's', 's', 'e', 1,    'X',  0, 0, 0, 0, 0,   0,   0};
  ASSERT_EQ(bytes, expected);

  CObStack back;
  // No class has been allowed on this archive, so the tag of CAdresse ends the load.
  CArchive refused(bytes.data(), bytes.size());
  back.Serialize(refused);
  EXPECT_EQ(refused.GetError(), EArchiveError::BadClass);
  EXPECT_TRUE(back.IsEmpty());

  CArchive load(bytes.data(), bytes.size());
  load.AllowClass(CAdresse::kRuntimeClass);
  back.Serialize(load);
  ASSERT_FALSE(load.Failed());
  ASSERT_EQ(back.GetCount(), 2);
  EXPECT_EQ(back.Pop(), nullptr);
  std::unique_ptr<CObject> top = back.Pop();
  auto* loaded = dynamic_cast<CAdresse*>(top.get());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->m_name, "X");
  EXPECT_TRUE(back.IsEmpty());
}

}  // namespace
