// BigStringBuffersTest.cpp - tests of the growing string buffers' reservation rule and file reading.
#include "foundation/text/BigStringBuffers.h"
#include "platform/tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Growth is decided when GetString is called, from the length at that moment, and not while text
// is appended through the returned reference. The step that must stay free is 0x4000 bytes.
TEST(BigStringBuffersTest, LunexBufferGrowsOnlyWhenLessThanAStepIsFree) {
  CBigLunexStringBuffer buffer(0x40000);
  EXPECT_EQ(buffer.GetSize(), 0x40000u);
  EXPECT_GE(buffer.GetStringNoGrow().capacity(), 0x40000u);

  // 0x40000 - 0x3C000 leaves exactly 0x4000 bytes free, which is still enough, so the next call
  // must not grow.
  buffer.GetString().append(0x3C000, 'a');
  buffer.GetString();
  EXPECT_EQ(buffer.GetSize(), 0x40000u);

  // One more byte leaves 0x3FFF free. The size changes only at the next GetString; GetStringNoGrow
  // in between has to leave it alone.
  buffer.GetString() += 'b';  // 0x3C001 bytes
  buffer.GetStringNoGrow();
  EXPECT_EQ(buffer.GetSize(), 0x40000u);
  buffer.GetString();
  EXPECT_EQ(buffer.GetSize(), 0x6CCCCu);  // 0x40000 * 12 / 10 = 0x4CCCC, plus 0x20000
  EXPECT_GE(buffer.GetStringNoGrow().capacity(), 0x6CCCCu);
  EXPECT_EQ(buffer.GetStringNoGrow().size(), 0x3C001u);
}

TEST(BigStringBuffersTest, SmallReservationGrowsAtFirstUse) {
  // A reservation below one step has no room to spare whatever the length.
  CBigLunexStringBuffer buffer(0);
  // With nothing reserved the growth formula gives 0 * 12 / 10 + 0x20000, so the fixed part alone
  // makes up the new size.
  buffer.GetString();
  EXPECT_EQ(buffer.GetSize(), 0x20000u);
}

TEST(BigStringBuffersTest, FrameworkStringBufferFollowsTheSameRule) {
  CBigStringBuffer buffer;
  EXPECT_EQ(buffer.GetSize(), 0x40000u);
  EXPECT_GE(buffer.GetStringNoGrow().Str().capacity(), 0x40000u);
  buffer.GetString() += CString('x', 0x3C000);
  buffer.GetString();
  EXPECT_EQ(buffer.GetSize(), 0x40000u);
  // This call still sees 0x3C000 characters and keeps the size; the "y" is added afterwards, so it
  // takes the following call to grow.
  buffer.GetString() += "y";
  buffer.GetString();
  EXPECT_EQ(buffer.GetSize(), 0x6CCCCu);
  EXPECT_GE(buffer.GetStringNoGrow().Str().capacity(), 0x6CCCCu);
}

TEST(BigStringBuffersTest, ReserveSetsTheSize) {
  CBigLunexStringBuffer lunex;
  // Reserve takes the value as the new size directly, without the factor and surplus that
  // automatic growth adds.
  lunex.Reserve(0x100000);
  EXPECT_EQ(lunex.GetSize(), 0x100000u);
  EXPECT_GE(lunex.GetStringNoGrow().capacity(), 0x100000u);
  CBigStringBuffer framework;
  framework.Reserve(0x100000);
  EXPECT_EQ(framework.GetSize(), 0x100000u);
  EXPECT_GE(framework.GetStringNoGrow().Str().capacity(), 0x100000u);
}

TEST(BigStringBuffersTest, SwapExchangesContent) {
  CBigLunexStringBuffer lunex;
  lunex.GetString() += "mine";
  CLunexString other("theirs");
  lunex.Swap(other);
  EXPECT_EQ(lunex.GetStringNoGrow(), "theirs");
  EXPECT_EQ(other, "mine");
  // The string swapped in is short, so the buffer has to bring it up to its own reservation for
  // the capacity to hold after the exchange.
  EXPECT_GE(lunex.GetStringNoGrow().capacity(), 0x40000u);

  CBigStringBuffer framework;
  framework.GetString() += "mine";
  CLunexString second("theirs");
  framework.Swap(second);
  EXPECT_EQ(framework.GetStringNoGrow(), "theirs");
  EXPECT_EQ(second, "mine");
  EXPECT_GE(framework.GetStringNoGrow().Str().capacity(), 0x40000u);
}

class BigStringBuffersFileTest : public testing::Test {
protected:
  void SetUp() override {
    m_file = m_folder + "/page.xml";
    std::ofstream(m_file, std::ios::binary) << m_content;
  }

  // Members are initialised in declaration order, so the temporary folder has to stay above
  // m_folder, which asks it for its path.
  CTempFolder m_tempFolder{"bigbuffer"};
  const std::string m_folder = m_tempFolder.Path();
  std::string m_file;
  // The explicit length of 30 bytes keeps the embedded zero and what follows it; without it the
  // string would end at that zero. The two bytes above 0x7F check that reading leaves non-ASCII
  // data unchanged.
  const std::string m_content = std::string("<data>\n<item a=\"\xC3\xA4\"/>\0</data>\n", 30);
};

TEST_F(BigStringBuffersFileTest, ReadFileReservesLengthPlusStep) {
  CBigLunexStringBuffer lunex;
  ASSERT_TRUE(lunex.ReadFile(m_file));
  EXPECT_EQ(static_cast<const std::string&>(lunex.GetStringNoGrow()), m_content);
  // Here the size is 30 + 0x4000 = 0x401E, so reading replaces the default reservation of 0x40000
  // even by a smaller one.
  EXPECT_EQ(lunex.GetSize(), m_content.size() + 0x4000);

  CBigStringBuffer framework;
  ASSERT_TRUE(framework.ReadFile(m_file));
  EXPECT_EQ(framework.GetStringNoGrow().Str(), m_content);
  EXPECT_EQ(framework.GetSize(), m_content.size() + 0x4000);
}

// A failed read does not keep the old text: the string ends up empty, while the reservation stays
// at its default.
TEST_F(BigStringBuffersFileTest, ReadFileOfAMissingFileEmptiesTheString) {
  CLunexString missing(m_folder + "/missing.xml");
  CBigLunexStringBuffer lunex;
  lunex.GetString() += "old";
  EXPECT_FALSE(lunex.ReadFile(missing));
  EXPECT_TRUE(lunex.GetStringNoGrow().empty());
  EXPECT_EQ(lunex.GetSize(), 0x40000u);

  CBigStringBuffer framework;
  framework.GetString() += "old";
  EXPECT_FALSE(framework.ReadFile(missing));
  EXPECT_TRUE(framework.GetStringNoGrow().IsEmpty());
}

}  // namespace
