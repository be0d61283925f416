// QNMemBufferTest.cpp - tests of the growable raw buffer: capacity rule, content keeping, failures.
#include "foundation/text/QNMemBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The rule is capacity = (length / 64 + 1) * 64, which leaves at least one element behind the
// length for the terminator. Length 63 gives one block of 64 with the zero at index 63; length 64
// gives two blocks, 128.
TEST(QNMemBufferTest, AllocCapacityIsNextMultipleOf64AboveLength) {
  struct Case {
    uint32_t length;
    uint32_t capacity;
  };
  const Case cases[] = {{1, 64}, {63, 64}, {64, 128}, {100, 128}, {128, 192}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    QNMemBuffer<char> buffer;
    char* data = buffer.Alloc(c.length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(buffer.GetCapacity(), c.capacity);
    EXPECT_EQ(buffer.GetLength(), c.length);
    // A zero at index 0 makes the new buffer read as an empty string although its length is
    // already c.length.
    EXPECT_EQ(data[0], '\0');
    EXPECT_EQ(data[c.length], '\0');
  }
}

TEST(QNMemBufferTest, AllocKeepsALargeEnoughBlockAndDiscardsContent) {
  QNMemBuffer<char> buffer(64);
  ASSERT_EQ(buffer.GetCapacity(), 128u);
  char* block = buffer.GetData();
  // The fill gives the zeros checked at index 0 and 10 their meaning: they can only come from the
  // next Alloc.
  std::memset(block, 'x', 64);

  EXPECT_EQ(buffer.Alloc(10), block);
  EXPECT_EQ(buffer.GetCapacity(), 128u);
  EXPECT_EQ(buffer.GetLength(), 10u);
  EXPECT_EQ(block[0], '\0');
  EXPECT_EQ(block[10], '\0');

  // Length 0 keeps the block too but answers null.
  EXPECT_EQ(buffer.Alloc(0), nullptr);
  EXPECT_EQ(buffer.GetData(), block);
  EXPECT_EQ(buffer.GetLength(), 0u);

  // A length equal to the capacity needs a new block: data[length] must fit.
  ASSERT_NE(buffer.Alloc(128), nullptr);
  EXPECT_EQ(buffer.GetCapacity(), 192u);
}

TEST(QNMemBufferTest, EmptyBufferHasNoBlock) {
  QNMemBuffer<char> buffer;
  EXPECT_EQ(buffer.GetData(), nullptr);
  EXPECT_EQ(buffer.GetCapacity(), 0u);
  EXPECT_EQ(buffer.Alloc(0), nullptr);
  EXPECT_EQ(buffer.GetAt(0), nullptr);
  EXPECT_EQ(buffer.SetLength(0), nullptr);
  // Without a block, length 0 must not allocate, although the capacity rule alone would give 64
  // for it.
  buffer.Reserve(0);
  EXPECT_EQ(buffer.GetData(), nullptr);
}

TEST(QNMemBufferTest, SetLengthKeepsContent) {
  QNMemBuffer<char> buffer;
  ASSERT_NE(buffer.Append("0123456789", 10), nullptr);
  ASSERT_EQ(buffer.GetCapacity(), 64u);

  // 200 / 64 + 1 is 4 blocks, so the capacity goes from 64 to 256 and the content has to survive
  // the growth. Nothing is checked for index 10 to 199, so do not count on values there.
  char* data = buffer.SetLength(200);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(buffer.GetLength(), 200u);
  EXPECT_EQ(buffer.GetCapacity(), 256u);
  EXPECT_EQ(std::string(data, 10), "0123456789");
  EXPECT_EQ(data[200], '\0');

  // Shrinking only moves the terminator.
  EXPECT_EQ(buffer.SetLength(4), data);
  // The terminator lands on index 4, where '4' stood; '5' behind it is untouched.
  EXPECT_STREQ(data, "0123");
  EXPECT_EQ(data[5], '5');
  EXPECT_EQ(buffer.GetCapacity(), 256u);
}

TEST(QNMemBufferTest, ReserveKeepsLengthAndContent) {
  QNMemBuffer<char> buffer;
  ASSERT_NE(buffer.Append("abc", 3), nullptr);
  buffer.Reserve(300);
  EXPECT_EQ(buffer.GetCapacity(), 320u);
  EXPECT_EQ(buffer.GetLength(), 3u);
  EXPECT_STREQ(buffer.GetData(), "abc");
  char* block = buffer.GetData();
  buffer.Reserve(100);  // already covered
  EXPECT_EQ(buffer.GetData(), block);
  EXPECT_EQ(buffer.GetCapacity(), 320u);
}

TEST(QNMemBufferTest, AppendConcatenatesAndIgnoresOwnData) {
  QNMemBuffer<char> buffer;
  ASSERT_NE(buffer.Append("abc", 3), nullptr);
  std::string longPart(100, 'z');
  ASSERT_NE(buffer.Append(longPart.data(), 100), nullptr);  // crosses a block boundary
  EXPECT_EQ(buffer.GetLength(), 103u);
  EXPECT_EQ(std::string(buffer.GetData()), "abc" + longPart);

  // None of these four calls may change the buffer: a source inside the own block, a count of 0
  // and a null source all leave the length at 103.
  buffer.Append(buffer.GetData(), 3);
  buffer.Append(buffer.GetData() + 1, 2);  // inside the own block: growing would free the source
  buffer.Append("q", 0);
  buffer.Append(nullptr, 5);
  EXPECT_EQ(buffer.GetLength(), 103u);
}

TEST(QNMemBufferTest, GetAtStopsAtTheLength) {
  QNMemBuffer<char> buffer;
  ASSERT_NE(buffer.Append("abc", 3), nullptr);
  ASSERT_NE(buffer.GetAt(2), nullptr);
  EXPECT_EQ(*buffer.GetAt(2), 'c');
  // Index 3 is inside the block and holds the terminator, but valid indexes end at length - 1.
  EXPECT_EQ(buffer.GetAt(3), nullptr);
  EXPECT_EQ(buffer.GetAt(1000), nullptr);
}

TEST(QNMemBufferTest, FreeBelowCapacityReleasesOtherwiseOnlyEmpties) {
  QNMemBuffer<char> buffer;
  ASSERT_NE(buffer.Append("abc", 3), nullptr);
  char* block = buffer.GetData();
  buffer.Free(64);  // not below the capacity of 64
  EXPECT_EQ(buffer.GetData(), block);
  EXPECT_EQ(buffer.GetLength(), 0u);
  EXPECT_EQ(block[0], '\0');
  buffer.Free(63);
  EXPECT_EQ(buffer.GetData(), nullptr);
  EXPECT_EQ(buffer.GetCapacity(), 0u);
}

TEST(QNMemBufferTest, OversizedLengthsFailWithoutCorruption) {
  // (length + 64) would wrap around 32 bits and give a block too small for data[length].
  QNMemBuffer<char> buffer;
  ASSERT_NE(buffer.Append("abc", 3), nullptr);
  // UINT32_MAX + 64 would wrap to 63. The failed Alloc also gives up the old block, so "abc" is
  // gone afterwards.
  EXPECT_EQ(buffer.Alloc(UINT32_MAX), nullptr);
  EXPECT_EQ(buffer.GetData(), nullptr);
  EXPECT_EQ(buffer.GetLength(), 0u);
  EXPECT_EQ(buffer.GetCapacity(), 0u);

  ASSERT_NE(buffer.Append("abc", 3), nullptr);
  // SetLength keeps content only when it succeeds; on failure it releases the block as Alloc does.
  EXPECT_EQ(buffer.SetLength(UINT32_MAX - 10), nullptr);
  EXPECT_EQ(buffer.GetData(), nullptr);
  EXPECT_EQ(buffer.GetLength(), 0u);

  ASSERT_NE(buffer.Append("abc", 3), nullptr);
  // The smallest count for which length + count no longer fits: the sum would wrap to 0.
  EXPECT_EQ(buffer.Append("x", UINT32_MAX - buffer.GetLength() + 1), nullptr);
  // Unlike the two calls above, a failed Append leaves the old content in place. The source holds
  // a single character, so the count has to be refused before anything is copied.
  EXPECT_STREQ(buffer.GetData(), "abc");
}

TEST(QNMemBufferTest, SixteenBitUnits) {
  const unsigned short units[] = {0x48, 0xE4, 0x20AC};
  QNMemBuffer<unsigned short> buffer(63);
  EXPECT_EQ(buffer.GetCapacity(), 64u);
  EXPECT_EQ(buffer.GetLength(), 63u);
  // The constructor set the length to 63. Emptying the buffer first makes Append start at index 0
  // instead of behind those 63 units.
  buffer.Alloc(0);
  ASSERT_NE(buffer.Append(units, 3), nullptr);
  EXPECT_EQ(buffer.GetLength(), 3u);
  EXPECT_EQ(buffer.GetData()[2], 0x20AC);
  EXPECT_EQ(buffer.GetData()[3], 0);
  // Capacity counts units, not bytes: 70 / 64 + 1 is 2 blocks, 128 units.
  ASSERT_NE(buffer.SetLength(70), nullptr);
  EXPECT_EQ(buffer.GetCapacity(), 128u);
  EXPECT_EQ(buffer.GetData()[1], 0xE4);
  EXPECT_EQ(buffer.GetData()[70], 0);
}

}  // namespace
