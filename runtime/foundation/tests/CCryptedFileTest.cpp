// CCryptedFileTest.cpp - tests of the scrambled, compressed file of the text databases.
#include "foundation/crypt/CCryptedFile.h"

#include "support/LoggedFolderTest.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/log/QNLogTrace.h"
#include "platform/files/CFileReplacement.h"

namespace {

// Checks CCryptedFile and ReadScrambledFile against files that helpers build or take apart with
// zlib alone, so a mistake shared by the class's writer and reader would still show. A file is a
// gzip header, the word 1050, the raw deflate stream of the scrambled archive, and a trailer with
// CRC and length. The reading tests start from CryptedTestFile, which joins these parts. The
// damage tests cut or change bytes at fixed places, so they depend on a 10-byte header, a 2-byte
// word and an 8-byte trailer.
const std::string kCryptedTestGzipHeader("\x1F\x8B\x08\0\0\0\0\0\0\x03", 10);
const std::string kCryptedTestHeaderWord("\x1A\x04", 2);  // 1050, low byte first

// XOR with one fixed value undoes itself, so the same helper scrambles and unscrambles; the length
// stays the same.
std::string CryptedTestScramble(const std::string& bytes) {
  std::string out = bytes;
  for (char& c : out) c = static_cast<char>(c ^ CCryptedFile::kScrambleValue);
  return out;
}

std::string CryptedTestDeflateRaw(const std::string& bytes) {
  z_stream stream{};
  // Negative window bits make zlib write a bare deflate stream without its own header and
  // checksum, since the layout brings its own framing.
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound is an upper limit for the packed size, so a single deflate call with Z_FINISH can
  // end the stream.
  std::string out(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// The raw deflate stream inflated; at most maxLength bytes come out.
std::string CryptedTestInflateRaw(const std::string& bytes, size_t maxLength) {
  z_stream stream{};
  EXPECT_EQ(inflateInit2(&stream, -MAX_WBITS), Z_OK);
  std::string out(maxLength, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
  EXPECT_EQ(stream.avail_in, 0U);  // the stream ends exactly where the trailer begins
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return out;
}

// Puts the lowest byte first: 1050 (0x041A) gives 1A 04 00 00. The cast keeps the low eight bits
// of each shifted value.
std::string CryptedTestLittleEndian(uint32_t value) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
  return out;
}

// As in gzip, CRC and length describe the bytes before deflating. Those are the scrambled bytes,
// so a CRC over the plain archive would not match.
std::string CryptedTestTrailer(const std::string& scrambled) {
  const auto* data = reinterpret_cast<const Bytef*>(scrambled.data());
  return CryptedTestLittleEndian(static_cast<uint32_t>(crc32(0, data, static_cast<uInt>(scrambled.size())))) +
         CryptedTestLittleEndian(static_cast<uint32_t>(scrambled.size()));
}

// A file of the layout, built with zlib alone: gzip header (given), word, deflated scrambled
// archive, trailer.
std::string CryptedTestFile(const std::string& archive,
                            const std::string& gzipHeader = kCryptedTestGzipHeader) {
  const std::string scrambled = CryptedTestScramble(archive);
  return gzipHeader + kCryptedTestHeaderWord + CryptedTestDeflateRaw(scrambled) +
         CryptedTestTrailer(scrambled);
}

// Some kilobytes that compress, with every byte value in them.
std::string CryptedTestArchive() {
  std::string archive;
  // The factor 7 is odd, so the first 256 steps give each byte value once. The term i / 300 shifts
  // the pattern every 300 bytes: byte 300 is (2100 + 1) & 0xFF = 53.
  for (int i = 0; i < 70000; ++i) archive.push_back(static_cast<char>((i * 7 + i / 300) & 0xFF));
  return archive;
}

class CCryptedFileTest : public LoggedFolderTest {
protected:
  CCryptedFileTest() : LoggedFolderTest("cryptedfile") {}
};

TEST_F(CCryptedFileTest, WrittenFileHasTheLayout) {
  const std::string archive = CryptedTestArchive();
  const std::string path = PathOf("layout.dtx");
  CCryptedFile file;
  ASSERT_TRUE(file.Open(path, CCryptedFile::kModeWrite));
  // The header word is pending from Open until the first write, which takes it to 0.
  EXPECT_EQ(file.GetPendingHeaderWord(), 1050);
  // Written in pieces of uneven sizes, one larger than the file's internal chunk.
  ASSERT_TRUE(file.Write(archive.data(), 3));
  EXPECT_EQ(file.GetPendingHeaderWord(), 0);
  ASSERT_TRUE(file.Write(archive.data() + 3, 40000));
  ASSERT_TRUE(file.Write(archive.data() + 40003, archive.size() - 40003));
  ASSERT_TRUE(file.Close());

  const std::string bytes = ReadBytes(path);
  // The fixed parts take 10 + 2 + 8 = 20 bytes; with fewer, the size arithmetic below would wrap
  // around.
  ASSERT_GT(bytes.size(), 20U);
  EXPECT_EQ(bytes.substr(0, 10), kCryptedTestGzipHeader);
  EXPECT_EQ(bytes.substr(10, 2), kCryptedTestHeaderWord);
  // Drops 12 bytes in front and 8 at the end. The spare byte of output room lets a stream that is
  // one byte too long end normally and then fail the comparison.
  const std::string scrambled =
      CryptedTestInflateRaw(bytes.substr(12, bytes.size() - 20), archive.size() + 1);
  EXPECT_TRUE(scrambled == CryptedTestScramble(archive));
  EXPECT_EQ(bytes.substr(bytes.size() - 8), CryptedTestTrailer(scrambled));
}

// The new file goes in only at Close: while it is written, and when a write or the close fails
// (the disk full after the header, a sync that fails), the previous file stays and reads as before.
TEST_F(CCryptedFileTest, AFailedWriteKeepsThePreviousFile) {
  const std::string archive = CryptedTestArchive();
  const std::string path = PathOf("texts.dtx");
  const std::string previous = CryptedTestFile("the previous texts");
  const struct {
    const char* name;
    EFileReplaceStep step;
    int error;
    const char* reason;
  } faults[] = {
      {"disk full", EFileReplaceStep::Write, ENOSPC, "write the temporary file: No space left on device"},
      {"sync fails", EFileReplaceStep::SyncFile, EIO, "sync the temporary file: Input/output error"},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    WriteBytes(path, previous);
    StartLog();
    CFileReplaceFault injected;
    injected.step = fault.step;
    injected.error = fault.error;
    // 16 is more than the 12 bytes of gzip header and header word, which puts the full disk after
    // the header.
    injected.bytesBefore = 16;
    SetFileReplaceFaultForTesting(injected);
    CCryptedFile file;
    ASSERT_TRUE(file.Open(path, CCryptedFile::kModeWrite));
    const bool written = file.Write(archive.data(), archive.size());
    EXPECT_TRUE(ReadBytes(path) == previous);
    const bool closed = file.Close();
    // The fault is set outside the file object, so it is cleared before the reader below opens the
    // file.
    SetFileReplaceFaultForTesting(CFileReplaceFault{});
    const std::string log = StopLog();
    // The fault may surface in Write or not until Close; the test asks only that one of them
    // reports it.
    EXPECT_FALSE(written && closed);
    EXPECT_TRUE(ReadBytes(path) == previous);
    EXPECT_NE(log.find("'" + path + "' not saved: " + fault.reason), std::string::npos) << log;
    CCryptedFile reader(path);
    std::vector<uint8_t> read;
    ASSERT_TRUE(reader.ReadAll(read));
    EXPECT_EQ(std::string(read.begin(), read.end()), "the previous texts");
  }
  // Only the log and the old file may remain, so a failed write must also remove its temporary
  // file. Sorting is needed because directory order is unspecified.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(m_folder))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"log.txt", "texts.dtx"}));
}

TEST_F(CCryptedFileTest, ReadsBackInPieces) {
  const std::string archive = CryptedTestArchive();
  const std::string path = PathOf("pieces.dtx");
  WriteBytes(path, CryptedTestFile(archive));

  CCryptedFile file(path);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.GetPendingHeaderWord(), 1050);
  std::string read;
  char buffer[777];
  // Read gives 0 at the end and also after a failure, which is why Failed is asked below. 70000 is
  // 90 * 777 + 70, so the buffer size does not divide the archive evenly.
  for (size_t n; (n = file.Read(buffer, sizeof buffer)) > 0;) read.append(buffer, n);
  EXPECT_EQ(file.GetPendingHeaderWord(), 0);
  EXPECT_FALSE(file.Failed());
  EXPECT_TRUE(read == archive);
  EXPECT_TRUE(file.Close());
}

TEST_F(CCryptedFileTest, ReadsEveryFraming) {
  const std::string archive = "the archive bytes";
  const std::string scrambled = CryptedTestScramble(archive);
  // FHCRC, FEXTRA (3 bytes), FNAME and FCOMMENT, each in the order gzip puts them.
  const std::string fullHeader = std::string("\x1F\x8B\x08\x1E\0\0\0\0\0\x03", 10) +
                                 std::string("\x03\0xyz", 5) + std::string("name\0", 5) +
                                 std::string("comment\0", 8) + std::string("\x12\x34", 2);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The flag byte 1E sets bits 1 to 4, so four optional fields must be stepped over to reach the
  // header word. Without framing, the word is followed by the scrambled bytes alone, neither
  // deflated nor closed by a trailer.
  const Case cases[] = {
      {"gzip framing", CryptedTestFile(archive)},
      {"optional header fields", CryptedTestFile(archive, fullHeader)},
      {"no framing", kCryptedTestHeaderWord + scrambled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(PathOf("framing.dtx"), c.bytes);
    CCryptedFile file(PathOf("framing.dtx"));
    std::vector<uint8_t> read;
    ASSERT_TRUE(file.ReadAll(read));
    EXPECT_EQ(std::string(read.begin(), read.end()), archive);
  }
}

TEST_F(CCryptedFileTest, EmptyArchiveRoundTrips) {
  const std::string path = PathOf("empty.dtx");
  CCryptedFile writer;
  // Opening and closing without a write must still give a complete file, with the header word in
  // it.
  ASSERT_TRUE(writer.Open(path, CCryptedFile::kModeReadWrite));
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(ReadBytes(path).substr(10, 2), kCryptedTestHeaderWord);

  CCryptedFile reader(path);
  // The vector starts with old bytes to show that ReadAll replaces them. An empty archive counts
  // as success.
  std::vector<uint8_t> read{1, 2, 3};
  EXPECT_TRUE(reader.ReadAll(read));
  EXPECT_TRUE(read.empty());
  EXPECT_FALSE(reader.Failed());
}

// Any damage makes the first read fail as a whole: no byte of a broken file is handed out.
TEST_F(CCryptedFileTest, DamagedFilesGiveNoBytes) {
  const std::string archive = CryptedTestArchive();
  const std::string good = CryptedTestFile(archive);
  std::string badCrc = good;
  // The trailer holds the CRC at size - 8 to size - 5 and the length at size - 4 to size - 1, so
  // this flips a bit of the CRC alone.
  badCrc[good.size() - 6] = static_cast<char>(badCrc[good.size() - 6] ^ 0x01);
  std::string badLength = good;
  badLength[good.size() - 1] = static_cast<char>(badLength[good.size() - 1] ^ 0x01);
  std::string badData = good;
  badData[good.size() / 2] = static_cast<char>(badData[good.size() / 2] ^ 0x55);
  std::string badMethod = good;
  // Byte 2 of a gzip header is the method, 8 for deflate. Byte 3 holds the flags, whose upper
  // three bits are reserved.
  badMethod[2] = 0x07;
  std::string reservedFlag = good;
  reservedFlag[3] = static_cast<char>(0x20);
  std::string wrongWord = good;
  wrongWord[10] = 0x1B;
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The cuts follow the layout: 5 ends within the gzip header, 11 within the word, 12 right after
  // it and 14 two bytes into the deflate stream. The extra zero byte is built with a count because
  // a plain literal would add nothing. The last case sets the file name flag but has no closing
  // zero.
  const Case cases[] = {
      {"empty file", ""},
      {"one byte", "\x1A"},
      {"gzip header cut", good.substr(0, 5)},
      {"header word cut", good.substr(0, 11)},
      {"no deflate data", good.substr(0, 12)},
      {"deflate stream cut early", good.substr(0, 14)},
      {"deflate stream cut in the middle", good.substr(0, good.size() / 2)},
      {"trailer missing", good.substr(0, good.size() - 8)},
      {"trailer cut", good.substr(0, good.size() - 1)},
      {"bytes after the trailer", good + "junk"},
      {"one byte after the trailer", good + std::string(1, '\0')},
      {"wrong CRC", badCrc},
      {"wrong length", badLength},
      {"damaged data", badData},
      {"not deflate", badMethod},
      {"reserved flag", reservedFlag},
      {"wrong header word", wrongWord},
      {"wrong word without framing", "\x1B\x04" + CryptedTestScramble(archive)},
      {"file name never ends", std::string("\x1F\x8B\x08\x08\0\0\0\0\0\x03name", 14)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(PathOf("damaged.dtx"), c.bytes);
    CCryptedFile file(PathOf("damaged.dtx"));
    ASSERT_TRUE(file.IsOpen());
    char buffer[64];
    // 64 bytes are far fewer than the archive's 70000, yet damage in the trailer must already stop
    // this read. The check of the whole file therefore has to come before the first byte goes out.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0U);
    EXPECT_TRUE(file.Failed());
    // The failure sticks: later reads, ReadAll and Close report it too.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0U);
    std::vector<uint8_t> read;
    EXPECT_FALSE(file.ReadAll(read));
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(file.Close());
  }
}

TEST_F(CCryptedFileTest, FailuresAreLoggedWithTheFileName) {
  StartLog();
  const std::string wrongWord = PathOf("wrong.dtx");
  const std::string cut = PathOf("cut.dtx");
  const std::string good = CryptedTestFile("abc");
  WriteBytes(wrongWord, kCryptedTestGzipHeader + "\x19\x04" + good.substr(12));
  // Three of the eight trailer bytes are gone; a partial trailer is logged as a missing one.
  WriteBytes(cut, good.substr(0, good.size() - 3));
  char buffer[8];
  CCryptedFile missing(PathOf("missing.dtx"));
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.Read(buffer, sizeof buffer), 0U);
  CCryptedFile wrongFile(wrongWord);
  EXPECT_EQ(wrongFile.Read(buffer, sizeof buffer), 0U);
  CCryptedFile cutFile(cut);
  EXPECT_EQ(cutFile.Read(buffer, sizeof buffer), 0U);
  const std::string log = StopLog();
  EXPECT_NE(log.find("[CCryptedFile: cannot open (system error 2): " + PathOf("missing.dtx") + "]"),
            std::string::npos);
  EXPECT_NE(log.find("[CCryptedFile: wrong header word: " + wrongWord + "]"), std::string::npos);
  EXPECT_NE(log.find("[CCryptedFile: trailer missing: " + cut + "]"), std::string::npos);
}

TEST_F(CCryptedFileTest, WritingAndReadingNeedTheRightMode) {
  const std::string path = PathOf("mode.dtx");
  WriteBytes(path, CryptedTestFile("abc"));
  CCryptedFile reader(path);
  EXPECT_FALSE(reader.Write("x", 1));
  CCryptedFile writer;
  ASSERT_TRUE(writer.Open(PathOf("new.dtx"), CCryptedFile::kModeWrite));
  char buffer[4];
  // A refused read returns 0 but does not spoil the writer: Close still succeeds.
  EXPECT_EQ(writer.Read(buffer, sizeof buffer), 0U);
  EXPECT_TRUE(writer.Close());
  EXPECT_FALSE(writer.Open(PathOf("no/such/folder.dtx"), CCryptedFile::kModeWrite));
}

TEST_F(CCryptedFileTest, ScrambledFileReaderCutsAtTheLimit) {
  const std::string path = PathOf("reader.dtx");
  WriteBytes(path, CryptedTestFile("0123456789"));
  CLunexString out("stale");
  // The limit cuts without an error: 4 of the 10 bytes give 0123 and the result is still true.
  ASSERT_TRUE(ReadScrambledFile(path, 4, out));
  EXPECT_EQ(out, "0123");
  ASSERT_TRUE(ReadScrambledFile(path, 100, out));
  EXPECT_EQ(out, "0123456789");
  // A failure also empties the output, which still held the text of the call before.
  EXPECT_FALSE(ReadScrambledFile(PathOf("missing.dtx"), 100, out));
  EXPECT_TRUE(out.empty());
}

}  // namespace
