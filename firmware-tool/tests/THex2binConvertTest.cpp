// THex2binConvertTest.cpp - converting hex-record, S-record and binary files into IBF images.
//
// Record checksums were worked out by hand: ":02001000ABCD76" sums 02+00+10+00+AB+CD = 0x18A,
// two's complement of 0x8A is 0x76; "S1050010ABCD72" sums 05+00+10+AB+CD = 0x18D, one's
// complement of 0x8D is 0x72. The image 01 02 03 04 has the CRC 0xB63CFBCD (header "CDFB3CB6")
// and the additive checksum 0x47F3 little endian, 0x49F1 big endian.
#include "firmware-tool/THex2bin.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "MarloTestImages.h"
#include "platform/files/CFileReplacement.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// Keeps the shown texts in order and with repeats, so comparing the whole vector proves both which
// messages appeared and that a "once" message was not shown twice.
class CConversionEvents : public IMarloImageEvents {
public:
  // The view is copied into an owned string because the tests read it long after the call that
  // passed it has returned.
  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
  std::vector<std::string> messages;
};

// The settings for one run. The length counts the trailer too, so a test that wants 0x40 data
// bytes passes 0x40 + 6: four bytes of CRC and two of additive checksum. The non-explicit
// constructor lets the tables write a setup as a braced list.
struct SConversion {
  SConversion(uint32_t startAddress, uint32_t dataLength, bool binaryInput = false, bool container = false,
              std::function<void(THex2bin&)> prepareModel = {})
      : start(startAddress),
        length(dataLength),
        binary(binaryInput),
        ibc(container),
        prepare(std::move(prepareModel)) {}
  uint32_t start = 0;
  uint32_t length = 0;  // the given data length, checksums included
  bool binary = false;
  bool ibc = false;
  // Optional last adjustment of the model. It runs after the defaults are set and before the first
  // pass, so it can override names and header fields alike.
  std::function<void(THex2bin&)> prepare;
};

// The file and messages are filled in after a failed run too, so refused inputs can be examined
// the same way as good ones.
struct SConversionResult {
  bool converted = false;
  std::string file;
  std::vector<std::string> messages;
  std::string lastMessage;
};

// Writes input, runs the passes the caller runs (0 for text only, 1, 2) and reads the output.
SConversionResult RunTestConversion(const CTempFolder& folder, const std::string& input,
                                    const SConversion& setup) {
  // Binary input goes into "in.hex" as well; InputIsBinary tells the model how to read it, not the
  // file name.
  WriteTestFile(folder.PathOf("in.hex"), input);
  THex2bin model;
  CConversionEvents events;
  model.SetEvents(&events);
  model.InputName = folder.PathOf("in.hex");
  model.ImageName = folder.PathOf(setup.ibc ? "out.IBC" : "out.IBF");
  model.InputIsBinary = setup.binary;
  model.IbcMode = setup.ibc;
  model.Header().SetHexField(kHeaderStartAddress, setup.start);
  model.Header().SetHexField(kHeaderDataLength, setup.length);
  model.Header().SetField(kHeaderByteOrder, "Little Endian");
  // Has to come after the defaults above, otherwise they would overwrite what a test case sets,
  // such as "Big Endian" over "Little Endian".
  if (setup.prepare) setup.prepare(model);
  SConversionResult result;
  // Binary input skips pass 0, which is for text records only. The && chain stops at the first
  // pass that fails, so GetLastMessage() below still holds the reason for that failure.
  result.converted =
      (setup.binary || model.ConvertToImage(0)) && model.ConvertToImage(1) && model.ConvertToImage(2);
  // Uses the model's own name, since prepare may have changed it. One refused case clears it, and
  // that case does not look at the file content.
  result.file = ReadTestFile(model.ImageName);
  result.messages = events.messages;
  result.lastMessage = model.GetLastMessage();
  return result;
}

// The expected texts are German because the model is built without a language argument. They must
// match byte for byte, umlauts included.
const char* const kBeyondLength = "Warnung : Es wird versucht über die angegebene Länge zu schreiben";
const char* const kBelowStart = "Fehler beim Positionieren! Startadresse zu groß";
const char* const kLengthTooSmall = "Angegebene Länge ist kleiner als berechnete Länge";

TEST(THex2binConvert, IntelHexRecordsArePlaced) {
  struct SCase {
    const char* name;
    std::string input;
    uint32_t start;
    // The keys are absolute target addresses, not offsets in the image; the loop below subtracts
    // the start address. An empty map means the region must stay entirely erased.
    std::map<uint32_t, std::string> bytes;  // address: bytes expected there; 0xFF elsewhere
    std::vector<std::string> messages;
  };
  // Worked addresses: a linear record 0001 gives base 0x10000, a segment record 0100 adds 0x100 *
  // 16 = 0x1000, so offset 0x10 lands at 0x11010. With 0x40 data bytes from 0x10000, the record at
  // 0x1003F keeps EE and loses FF, which would fall on 0x10040. The bytes at 0xFFFE and 0xFFFF lie
  // just under the start, so nothing is placed.
  const SCase cases[] = {
      {"extended linear address",
       ":020000040001F9\n:02001000ABCD76\n:00000001FF\n",
       0x10000,
       {{0x10010, "\xAB\xCD"}},
       {}},
      {"linear and segment bases add up",
       ":020000040001F9\r\n:020000020100FB\r\n:02001000ABCD76\r\n",
       0x11000,
       {{0x11010, "\xAB\xCD"}},
       {}},
      {"wrong checksum skipped silently",
       ":020000040001F9\n:02001000ABCD77\n:020020001122AB\n",
       0x10000,
       {{0x10020, "\x11\x22"}},
       {}},
      {"line shorter than its count skipped silently",
       ":020000040001F9\n:04001000ABCD\n:020020001122AB\n",
       0x10000,
       {{0x10020, "\x11\x22"}},
       {}},
      {"unknown record type, once per line",
       ":020000030001FA\n:020000040001F9\n:02001000ABCD76\n",
       0x10000,
       {{0x10010, "\xAB\xCD"}},
       {"Unbekannter Inteltyp"}},
      {"beyond the length: what fits, text 90 once",
       ":020000040001F9\n:02003F00EEFFD2\n:02005000AABB49\n",
       0x10000,
       {{0x1003F, "\xEE"}},
       {kBeyondLength}},
      {"below the start: text 92 once, also just below",
       ":01FFFE0022E0\n:01FFFF0011F0\n",
       0x10000,
       {},
       {kBelowStart}},
      {"computed length above the given one: text 710, goes on",
       ":020000040001F9\n:02000000AABB99\n:02010000CCDD54\n",
       0x10000,
       {{0x10000, "\xAA\xBB"}},
       {kLengthTooSmall, kBeyondLength}},
  };
  CTempFolder folder("marlo-intel");
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    const SConversionResult result = RunTestConversion(folder, row.input, {row.start, 0x40 + 6});
    ASSERT_TRUE(result.converted) << result.lastMessage;
    EXPECT_EQ(result.messages, row.messages);
    // The size is fixed by the given length, not by the records: 485 header bytes plus 0x46, even
    // where data was cut or nothing was placed.
    ASSERT_EQ(result.file.size(), 485u + 0x46);
    // Starting from a fully erased region and comparing all of it also catches stray bytes written
    // to a wrong address. The six trailer bytes are left out here.
    std::string expected(0x40, '\xFF');
    for (const auto& [address, bytes] : row.bytes) expected.replace(address - row.start, bytes.size(), bytes);
    EXPECT_EQ(result.file.substr(485, 0x40), expected);
  }
}

// The files are compared from offset 485 and by their CRC field, not as a whole, because the
// header also carries a date and time that can differ between the two runs.
TEST(THex2binConvert, RecordOrderDoesNotMatter) {
  CTempFolder folder("marlo-order");
  const SConversion setup{0x10000, 0x40 + 6};
  const SConversionResult sorted = RunTestConversion(
      folder, ":020000040001F9\n:02000000AABB99\n:02001000ABCD76\n:020020001122AB\n", setup);
  // Only the data records change places. The linear address record stays first, since it sets the
  // base 0x10000 for the records that follow it.
  const SConversionResult shuffled = RunTestConversion(
      folder, ":020000040001F9\n:020020001122AB\n:02001000ABCD76\n:02000000AABB99\n", setup);
  ASSERT_TRUE(sorted.converted && shuffled.converted);
  EXPECT_EQ(sorted.file.substr(485), shuffled.file.substr(485));
  EXPECT_EQ(TestField(sorted.file, 264, 8), TestField(shuffled.file, 264, 8));
  // The range comes from the lowest and highest record, whatever their order: first address
  // 0x10000, end 0x10020 + 2 = 0x10022 (exclusive), length 0x22. The last field is the header
  // size, 485 = 0x1E5.
  EXPECT_EQ(TestField(sorted.file, 160, 8), "00010000");
  EXPECT_EQ(TestField(sorted.file, 170, 8), "00010022");
  EXPECT_EQ(TestField(sorted.file, 190, 8), "00000022");
  EXPECT_EQ(TestField(sorted.file, 12, 4), "01E5");
}

TEST(THex2binConvert, SRecordsOfEveryAddressLengthArePlaced) {
  CTempFolder folder("marlo-srec");
  // S1, S2 and S3 carry 2, 3 and 4 address bytes, and the count covers address, data and checksum:
  // S2 with 06 is 3 + 2 + 1. Of the two short lines, the S1 one promises five bytes but brings
  // three, and the S2 one has a count of 2, too small for its own address.
  const std::string input =
      "S0030000FC\nS1050010ABCD72\nS2060100201122A5\nS30700010030334450\n"
      "S1050010AB\nS2020100\nS9030000FC\n";  // the short lines are skipped silently
  // The region starts at 0 and must reach past the S3 data at 0x10030, hence 0x10040 data bytes.
  const SConversionResult result = RunTestConversion(folder, input, {0, 0x10040 + 6});
  ASSERT_TRUE(result.converted) << result.lastMessage;
  EXPECT_TRUE(result.messages.empty());
  std::string expected(0x10040, '\xFF');
  expected.replace(0x10, 2, "\xAB\xCD");
  expected.replace(0x10020, 2, "\x11\x22");
  expected.replace(0x10030, 2, "\x33\x44");
  EXPECT_EQ(result.file.substr(485, 0x10040), expected);
}

// The expected sums can be checked by hand: the 16-bit words of data and stored CRC plus the
// additive checksum give 0 modulo 0x10000. Little endian: 0x0201 + 0x0403 + 0xFBCD + 0xB63C +
// 0x47F3 = 0x20000. Big endian reads the data as 0x0102 + 0x0304, so the sum differs and becomes
// 0x49F1.
TEST(THex2binConvert, ChecksumsCompleteTheImage) {
  struct SCase {
    const char* name;
    const char* byteOrder;
    // The whole region with its trailer: 4 data bytes + 6 checksum bytes = 10, and 2 more for the
    // version word in the card case = 12.
    uint32_t length;
    const char* cardType;
    std::string trailer;
    const char* additive;
  };
  const SCase cases[] = {
      {"little endian", "Little Endian", 10, "", std::string("\xCD\xFB\x3C\xB6\xF3\x47", 6), "47F3"},
      {"big endian", "Big Endian", 10, "", std::string("\xB6\x3C\xFB\xCD\x49\xF1", 6), "49F1"},
      {"card flash area with its version word", "Little Endian", 12, "KTM01.1",
       std::string("\xCD\xFB\x3C\xB6\xF3\x47\x12\x34", 8), "47F3"},
  };
  CTempFolder folder("marlo-sums");
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    SConversion setup{0x1000, row.length, true};
    // Card area and module version are set in every row, but only the row with a card type expects
    // 12 34 at the end. The first two rows thus show that the version word depends on the card
    // type. Capturing row by reference is fine because the run ends within the same loop turn.
    setup.prepare = [&row](THex2bin& model) {
      model.Header().SetField(kHeaderByteOrder, row.byteOrder);
      model.Header().SetField(kHeaderCardType, row.cardType);
      model.Header().SetField(kHeaderCardArea, "PFLASH");
      model.ModuleVersion = 0x1234;
    };
    const SConversionResult result = RunTestConversion(folder, std::string("\x01\x02\x03\x04", 4), setup);
    ASSERT_TRUE(result.converted) << result.lastMessage;
    ASSERT_EQ(result.file.size(), 485u + row.length);
    EXPECT_EQ(result.file.substr(485), std::string("\x01\x02\x03\x04", 4) + row.trailer);
    // The header text keeps the little endian byte order in every row, even where the trailer
    // stores the CRC as B6 3C FB CD.
    EXPECT_EQ(TestField(result.file, 264, 8), "CDFB3CB6");
    EXPECT_EQ(TestField(result.file, 274, 4), row.additive);
    for (const size_t offset : kTestLineBreakOffsets)
      EXPECT_EQ(result.file.substr(offset, 2), "\r\n") << offset;
    // The clock value changes from run to run, so only the length of the text is checked.
    EXPECT_EQ(TestField(result.file, 200, 40).size(), 19u);  // "DD.MM.YYYY HH:MM:SS"
    // The image reads back with a good CRC.
    THex2bin reader;
    // A separate model is used so that nothing left over from the conversion can make the check
    // succeed. The header has to be loaded before LoadImage(2) can verify the CRC.
    reader.ImageName = folder.PathOf("out.IBF");
    ASSERT_TRUE(reader.LoadImage(0, 0));
    EXPECT_TRUE(reader.LoadImage(2));
  }
}

TEST(THex2binConvert, BinaryInputAndModuleName) {
  CTempFolder folder("marlo-binary");
  // 600 bytes into a region of 256: cut, text 90 once.
  std::string longInput(600, '\x42');
  // The data part is 256 bytes, so 344 of the 600 input bytes are dropped. The run still succeeds
  // and reports the cut with a single message.
  SConversionResult result = RunTestConversion(folder, longInput, {0x1000, 256 + 6, true});
  ASSERT_TRUE(result.converted) << result.lastMessage;
  EXPECT_EQ(result.messages, std::vector<std::string>{kBeyondLength});
  EXPECT_EQ(result.file.substr(485, 256), std::string(256, '\x42'));

  struct SCase {
    std::string name;
    const char* expected;
  };
  // Both names are exactly 12 bytes. The explicit length keeps the zero byte inside the second
  // one, where the name must end: "ABC" is expected, not the bytes behind it.
  const SCase cases[] = {{"MODULNAME123", "MODULNAME123"}, {std::string("ABC\0DEFGHIJK", 12), "ABC"}};
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.expected);
    SConversion setup{0x1000, 0x40 + 6, true};
    setup.prepare = [](THex2bin& model) {
      // The name address is absolute: start 0x1000 plus the 0x10 zero bytes put in front gives
      // 0x1010. The length 0x0C stops before "XYZ", which would show up in the field if too much
      // were read.
      model.Header().SetField(kHeaderNameAddress, "00001010");
      model.Header().SetField(kHeaderNameLength, "0000000C");
    };
    result = RunTestConversion(folder, std::string(0x10, '\0') + row.name + "XYZ", setup);
    ASSERT_TRUE(result.converted) << result.lastMessage;
    EXPECT_EQ(TestField(result.file, 22, 40), row.expected);
    EXPECT_EQ(TestField(result.file, 64, 40), row.expected);
  }
}

// Covers refusals of the input itself, of a header value and of a missing output name. Each has to
// leave its own message and no output or temporary file.
TEST(THex2binConvert, RefusedInputsWriteNothing) {
  struct SCase {
    const char* name;
    std::string input;
    SConversion setup;
    const char* message;
  };
  const SCase cases[] = {
      {"neither S-records nor hex records", "hello\n:00000001FF\n", {0, 0x46}, "Dateiformat falsch"},
      {"an empty file", "", {0, 0x46}, "Dateiformat falsch"},
      {"a length the header editor refuses",
       "S1050010ABCD72\n",
       {0, 0x10000000},
       "Eingabe ungültig. Erlaubt: (00..FFFFFFFF)"},
      {"no output name",
       "S1050010ABCD72\n",
       {0, 0x46, false, false, [](THex2bin& model) { model.ImageName.clear(); }},
       "Ein- Ausgabedatei nicht angegeben"},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    // A new folder for each row, so the listing below shows only what this run left behind.
    CTempFolder folder("marlo-refused");
    const SConversionResult result = RunTestConversion(folder, row.input, row.setup);
    EXPECT_FALSE(result.converted);
    EXPECT_EQ(result.lastMessage, row.message);
    EXPECT_EQ(ListTestFolder(folder.Path()), std::vector<std::string>{"in.hex"});
  }
}

// The entries of a ZIP archive, read with libarchive directly.
std::map<std::string, std::string> ReadTestZip(const std::string& zip) {
  std::map<std::string, std::string> entries;
  archive* reader = archive_read_new();
  archive_read_support_format_zip(reader);
  // If the bytes are not a readable archive, the map stays empty and the caller's check on the
  // entry count fails.
  if (archive_read_open_memory(reader, zip.data(), zip.size()) == ARCHIVE_OK) {
    archive_entry* entry = nullptr;
    while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
      std::string& bytes = entries[archive_entry_pathname(entry)];
      char block[4096];
      // archive_read_data returns 0 at the end of an entry and a negative value on an error; both
      // end the loop, so the cast to size_t sees positive counts only.
      for (la_ssize_t got; (got = archive_read_data(reader, block, sizeof(block))) > 0;) {
        bytes.append(block, static_cast<size_t>(got));
      }
    }
  }
  archive_read_free(reader);
  return entries;
}

// Puts an older file at the output path and breaks the conversion at different points. The old
// bytes must survive every failure, and only a complete run may replace them.
TEST(THex2binConvert, OutputIsReplacedOnlyComplete) {
  enum class EBreak { None, InputGoneBeforePass1, WriteFails, ContainerNotWritten };
  struct SCase {
    const char* name;
    bool ibc;
    EBreak failure;
  };
  const SCase cases[] = {
      {"pass 1 cannot read its input", false, EBreak::InputGoneBeforePass1},
      {"pass 2 cannot write", false, EBreak::WriteFails},
      {"container cannot be put in place", true, EBreak::ContainerNotWritten},
      {"good run", false, EBreak::None},
      {"good container run", true, EBreak::None},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    CTempFolder folder("marlo-replace");
    const std::string output = folder.PathOf(row.ibc ? "out.IBC" : "out.IBF");
    WriteTestFile(output, "the previous image");
    WriteTestFile(folder.PathOf("in.hex"), "S1050010ABCD72\n");
    THex2bin model;
    model.InputName = folder.PathOf("in.hex");
    model.ImageName = output;
    model.IbcMode = row.ibc;
    model.Header().SetHexField(kHeaderDataLength, 0x46);
    ASSERT_TRUE(model.ConvertToImage(0));
    // Pass 0 has already read the input, so removing it now makes pass 1 the one that fails. It
    // also explains why "in.hex" is absent from the expected listing for this row.
    if (row.failure == EBreak::InputGoneBeforePass1) {
      ASSERT_EQ(std::remove(model.InputName.c_str()), 0);
    }
    bool converted = model.ConvertToImage(1);
    // The fault is set after pass 1, so it can only hit pass 2, which puts the output in place.
    if (row.failure == EBreak::WriteFails)
      SetFileReplaceFaultForTesting({EFileReplaceStep::Write, EIO, 0, "out."});
    if (row.failure == EBreak::ContainerNotWritten) {
      SetFileReplaceFaultForTesting({EFileReplaceStep::Rename, EACCES, 0, "out."});
    }
    converted = converted && model.ConvertToImage(2);
    // The fault setting lives outside the model, so it is cleared before the checks: a failing
    // ASSERT returns from the test and would otherwise leave it active for later writes.
    SetFileReplaceFaultForTesting({});
    const std::string written = ReadTestFile(output);
    if (row.failure != EBreak::None) {
      EXPECT_FALSE(converted);
      EXPECT_EQ(written, "the previous image");
    } else {
      ASSERT_TRUE(converted) << model.GetLastMessage();
      std::string image = written;
      // The container holds a single entry, named like the output but with the extension .IBF. It
      // is unpacked here so that both kinds of run share the same content checks.
      if (row.ibc) {
        const auto entries = ReadTestZip(written);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries.begin()->first, "out.IBF");
        image = entries.begin()->second;
      }
      ASSERT_EQ(image.size(), 485u + 0x46);
      // No start address was set, so the region begins at 0 and the record's address 0x10 is also
      // its offset behind the header.
      EXPECT_EQ(image.substr(485 + 0x10, 2), "\xAB\xCD");
      THex2bin reader;
      reader.ImageName = output;
      ASSERT_TRUE(reader.LoadImage(0, 0));
      EXPECT_EQ(reader.IsIbcOpen(), row.ibc);
      EXPECT_TRUE(reader.LoadImage(2));
    }
    std::vector<std::string> names = ListTestFolder(folder.Path());
    // Sorting makes the comparison independent of the order in which the folder is listed; the
    // expected names are given in sorted order.
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected =
        row.failure == EBreak::InputGoneBeforePass1
            ? std::vector<std::string>{row.ibc ? "out.IBC" : "out.IBF"}
            : std::vector<std::string>{"in.hex", row.ibc ? "out.IBC" : "out.IBF"};
    EXPECT_EQ(names, expected);  // no temporary file left
  }
}

}  // namespace
