// CBigStringArrayTest.cpp - locating, removing and archiving strings kept in chunks.
#include "foundation/text/CBigStringArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Chunks = std::vector<std::vector<CString>>;

// The archive form written field by field: count, chunk count, grow size, chunks.
std::vector<uint8_t> ArchiveOf(int32_t count, const Chunks& chunks, int32_t growSize = 4) {
  // The count is a parameter of its own and is not derived from the chunks, so tests can write
  // headers that contradict the data.
  CArchive store;
  store.WriteInt32(count);
  store.WriteInt32(static_cast<int32_t>(chunks.size()));
  store.WriteInt32(growSize);
  for (const auto& chunk : chunks) store.WriteStringArray(chunk);
  return store.GetStoredBytes();
}

bool Load(CBigStringArray& array, const std::vector<uint8_t>& bytes, EArchiveError* error = nullptr) {
  CArchive load(bytes.data(), bytes.size());
  array.Serialize(load);
  // The error is handed out on success too. The result is stricter than the archive's state: bytes
  // left unread also make it false.
  if (error != nullptr) *error = load.GetError();
  return !load.Failed() && load.GetRemaining() == 0;
}

std::vector<uint8_t> Store(CBigStringArray& array) {
  CArchive store;
  array.Serialize(store);
  return store.GetStoredBytes();
}

std::string Contents(const CBigStringArray& array) {
  std::string all;
  // The bar after each string keeps the boundaries visible, so "ab" cannot pass for "a" and "b",
  // and an empty string still leaves a trace.
  for (int32_t i = 0; i < array.GetCount(); ++i) all += array.GetAt(i).Str() + "|";
  return all;
}

// The chunks hold 2, 1 and 2 strings and so begin at index 0, 2 and 3. The uneven lengths make it
// impossible to find a chunk by a simple division.
const Chunks kThreeChunks = {{"a", "b"}, {"c"}, {"d", "e"}};

TEST(CBigStringArrayTest, NewArrayArchivesAsOneEmptyChunk) {
  CBigStringArray array;
  // Twelve header bytes, low byte first: count 0, one chunk, grow size 0. The last two bytes are
  // the empty chunk.
  const std::vector<uint8_t> expected = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Store(array), expected);

  CBigStringArray back;
  ASSERT_TRUE(Load(back, expected));
  EXPECT_EQ(back.GetCount(), 0);
  EXPECT_EQ(back.GetChunkCount(), 1);
  EXPECT_TRUE(back.GetAt(0).IsEmpty());
}

TEST(CBigStringArrayTest, LocatesAcrossChunksAndRoundTrips) {
  const std::vector<uint8_t> bytes = ArchiveOf(5, kThreeChunks);
  CBigStringArray array;
  ASSERT_TRUE(Load(array, bytes));
  EXPECT_EQ(array.GetChunkCount(), 3);
  EXPECT_EQ(array.GetGrowSize(), 4);
  // Backwards, so every step leaves the cached chunk.
  const char* expected[] = {"a", "b", "c", "d", "e"};
  for (int32_t i = 4; i >= 0; --i) EXPECT_EQ(array.GetAt(i), expected[i]) << i;
  // An index just past the end or below zero yields an empty string and no failure; SetAt reports
  // the same case with false.
  EXPECT_TRUE(array.GetAt(5).IsEmpty());
  EXPECT_TRUE(array.GetAt(-1).IsEmpty());
  EXPECT_EQ(Store(array), bytes);

  // Index 3 is the first string of the third chunk, and the new value must still be there after
  // FreeExtra.
  EXPECT_TRUE(array.SetAt(3, "D"));
  EXPECT_FALSE(array.SetAt(5, "F"));
  array.FreeExtra();
  EXPECT_EQ(Contents(array), "a|b|c|D|e|");
}

TEST(CBigStringArrayTest, EmptyChunksOfAFileCoverNoIndex) {
  CBigStringArray array;
  // With chunk lengths 1, 0 and 1, index 1 has to step over the empty chunk and find "b" in the
  // third.
  ASSERT_TRUE(Load(array, ArchiveOf(2, {{"a"}, {}, {"b"}})));
  EXPECT_EQ(array.GetAt(0), "a");
  EXPECT_EQ(array.GetAt(1), "b");
}

TEST(CBigStringArrayTest, RemoveWorksChunkByChunk) {
  // Each row is index, count, strings really removed, contents afterwards and chunks left. For {1,
  // 2} the removal takes "b" from the first chunk and "c" from the second, which empties and
  // disappears, so two of three chunks remain. An index outside the array or a count of 0 removes
  // nothing.
  struct Case {
    int32_t index;
    int32_t count;
    int32_t removed;
    const char* contents;
    int32_t chunks;
  } cases[] = {
      {2, 1, 1, "a|b|d|e|", 2},  // the middle chunk empties and goes
      {1, 2, 2, "a|d|e|", 2},    // the rest of one chunk and all of the next
      {3, 9, 2, "a|b|c|", 2},    // more than there is: up to the end
      {0, 5, 5, "", 1},          // everything: the last chunk left stays
      {4, 1, 1, "a|b|c|d|", 3},   {5, 1, 0, "a|b|c|d|e|", 3}, {-1, 1, 0, "a|b|c|d|e|", 3},
      {0, 0, 0, "a|b|c|d|e|", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << "," << c.count);
    CBigStringArray array;
    ASSERT_TRUE(Load(array, ArchiveOf(5, kThreeChunks)));
    // Removing strings shifts the start of later chunks, so a cached position that was not renewed
    // would make the reads below return wrong strings.
    EXPECT_EQ(array.GetAt(4), "e");  // the cache on the last chunk
    EXPECT_EQ(array.RemoveAt(c.index, c.count), c.removed);
    EXPECT_EQ(array.GetCount(), 5 - c.removed);
    EXPECT_EQ(Contents(array), c.contents);
    EXPECT_EQ(array.GetChunkCount(), c.chunks);
    EXPECT_TRUE(array.GetAt(array.GetCount()).IsEmpty());
  }

  // The array is never without a chunk: emptying the only one keeps it in place, as in a new
  // array.
  CBigStringArray only;
  ASSERT_TRUE(Load(only, ArchiveOf(2, {{"x", "y"}})));
  EXPECT_EQ(only.RemoveAt(0, 2), 2);
  EXPECT_EQ(only.GetChunkCount(), 1);
  EXPECT_EQ(only.GetCount(), 0);
}

TEST(CBigStringArrayTest, BrokenArchivesLeaveAnEmptyArray) {
  std::vector<uint8_t> cut = ArchiveOf(5, kThreeChunks);
  // Dropping the final byte takes away the letter of "e", so everything up to the last string is
  // readable and the failure comes at the very end.
  cut.resize(cut.size() - 1);
  // A count that disagrees with the five strings present is a Generic error, while data that runs
  // out is EndOfData. The row with 0x7FFFFFFF chunks has no bytes after its header, so loading has
  // to fail for lack of data despite the huge number.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    EArchiveError expected;
  } cases[] = {
      {"count beyond the chunks", ArchiveOf(6, kThreeChunks), EArchiveError::Generic},
      {"count below the chunks", ArchiveOf(4, kThreeChunks), EArchiveError::Generic},
      {"negative count", ArchiveOf(-1, {}), EArchiveError::Generic},
      {"cut last string", cut, EArchiveError::EndOfData},
      {"chunks beyond the data", {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}, EArchiveError::EndOfData},
      {"cut header", {5, 0, 0}, EArchiveError::EndOfData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CBigStringArray array;
    // The array is filled first, so that an old string surviving the failed load would be noticed.
    ASSERT_TRUE(Load(array, ArchiveOf(1, {{"old"}})));
    EArchiveError error = EArchiveError::None;
    EXPECT_FALSE(Load(array, c.bytes, &error));
    EXPECT_EQ(error, c.expected);
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(array.GetChunkCount(), 1);
    EXPECT_TRUE(array.GetAt(0).IsEmpty());
  }
}

}  // namespace
