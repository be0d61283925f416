// THex2binTest.cpp - reading IBF files and IBC containers, the module walk, send blocks, the
// stored CRC and the read-back file.
//
// The fixture modules carry the image 01 02 03 04 where a checksum is needed: its CRC-32 is
// 0xB63CFBCD, stored little endian as CD FB 3C B6 and in the header as "CDFB3CB6"; its additive
// checksum is 0x47F3 (stored F3 47), big endian 0x49F1.
#include "firmware-tool/THex2bin.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "MarloTestImages.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// Stores the shown texts so that a test can compare the complete list, including how often a
// message came.
class CRecordedEvents : public IMarloImageEvents {
public:
  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
  std::vector<std::string> messages;
};

// Together these make a 10-byte data region, which is why the matching headers below give the
// length as 0000000A.
const std::string kTestImage("\x01\x02\x03\x04", 4);
const std::string kTestTrailerLittle("\xCD\xFB\x3C\xB6\xF3\x47", 6);

// A ZIP archive of the (name, bytes) entries, written with libarchive directly.
std::string MakeTestZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string zip;
  archive* writer = archive_write_new();
  archive_write_set_format_zip(writer);
  // libarchive hands &zip back to the callback as its target, so the archive grows directly in the
  // string. The lambda captures nothing, as it must convert to a plain function pointer.
  archive_write_open2(
      writer, &zip, nullptr,
      [](archive*, void* target, const void* bytes, size_t count) -> la_ssize_t {
        static_cast<std::string*>(target)->append(static_cast<const char*>(bytes), count);
        // Reporting the full count tells libarchive that everything was taken; a smaller value
        // would mean a partial write.
        return static_cast<la_ssize_t>(count);
      },
      nullptr, nullptr);
  for (const auto& [name, bytes] : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, name.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    // The size must be known before the header is written, since the entry's data is limited to
    // it.
    archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
    archive_write_header(writer, entry);
    archive_write_data(writer, bytes.data(), bytes.size());
    archive_entry_free(entry);
  }
  // Closing writes the ZIP directory through the callback, so it has to happen before zip is
  // returned.
  archive_write_close(writer);
  archive_write_free(writer);
  return zip;
}

// Older headers are shorter, and loading spreads them over the current 485-byte layout. Each row
// checks fields that move, fields that are filled in and fields that stay.
TEST(THex2binHeader, VersionsAreExpandedWhenRead) {
  struct SCase {
    const char* name;
    std::string header;
    size_t lengthRead;
    std::vector<std::pair<size_t, std::string>> fields;  // expected field texts after reading
  };
  const std::string data("\x11\x22\x33\x44", 4);
  // The last field of an old header moves to offset 475: from 339 in the 349-byte form and from
  // 373 in the 383-byte form. Its former place is then "0" or empty. The version text at 18 keeps
  // what was read, so "15" stays "15" although the layout has changed.
  const SCase cases[] = {
      {"1x",
       MakeTestHeader(349,
                      {{0, "TOLVENAR"}, {18, "15"}, {150, "00001000"}, {180, "00000004"}, {339, "12345678"}}),
       349,
       {{475, "12345678"}, {339, "0"}, {349, ""}, {361, ""}, {150, "00001000"}, {18, "15"}}},
      {"21",
       MakeTestHeader(383,
                      {{0, "TOLVENAR"}, {18, "21"}, {150, "00001000"}, {180, "00000004"}, {373, "ABCDEF01"}}),
       383,
       {{475, "ABCDEF01"}, {455, "0"}, {465, "0"}, {373, ""}, {18, "21"}}},
      {"22",
       MakeTestHeader22("00001000", "00000004", "00000000"),
       485,
       {{475, "00000000"}, {22, "Test firmware"}}},
  };
  CTempFolder folder("marlo-versions");
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    WriteTestFile(folder.PathOf("m.IBF"), row.header + data);
    THex2bin model;
    model.ImageName = folder.PathOf("m.IBF");
    ASSERT_TRUE(model.LoadImage(0, 0));
    EXPECT_EQ(model.GetHeaderLengthRead(), row.lengthRead);
    for (const auto& [offset, text] : row.fields) {
      EXPECT_EQ(model.Header().GetField(offset), text) << "field " << offset;
    }
    // The data region starts right after the stored header.
    ASSERT_TRUE(model.LoadImage(1));
    EXPECT_EQ(model.GetBlock(), data);
    EXPECT_EQ(model.GetBlockAddress(), 0x1000u);
  }
  // Version 23 is refused although the header has the full length. Language 0 gives the German
  // text and 1 the English one.
  for (const int language : {0, 1}) {
    WriteTestFile(folder.PathOf("m.IBF"), MakeTestHeader(485, {{0, "TOLVENAR"}, {18, "23"}}) + data);
    THex2bin model(language);
    model.ImageName = folder.PathOf("m.IBF");
    EXPECT_FALSE(model.LoadImage(0, 0));
    EXPECT_EQ(model.GetLastMessage(), language == 0 ? "Falsches IBF-Format" : "Wrong IBF-Format");
  }
}

// Unlike plain loading, which leaves the version text alone, the upgrade also sets it to "22". A
// header that already has this version gives false, as there is nothing to upgrade.
TEST(THex2binHeader, UpgradeWritesVersion22) {
  CMarloModuleHeader upgraded;
  ASSERT_TRUE(
      THex2bin::UpgradeHeader(MakeTestHeader(383, {{18, "21"}, {22, "Name"}, {373, "000001F0"}}), upgraded));
  EXPECT_EQ(upgraded.GetField(18), "22");
  EXPECT_EQ(upgraded.GetField(22), "Name");
  EXPECT_EQ(upgraded.GetField(475), "000001F0");
  EXPECT_EQ(upgraded.GetField(455), "0");
  EXPECT_FALSE(THex2bin::UpgradeHeader(MakeTestHeader(485, {{18, "22"}}), upgraded));
}

TEST(THex2binBlocks, ModuleIsCutInto230ByteBlocks) {
  // L = 461 (hex 1CD): 230 + 230 + 1 bytes. The middle block is all 0xFF.
  std::string data(461, '\x5A');
  // Fills exactly the second block, bytes 230 to 459, so skipping can drop one whole block while
  // its neighbours remain.
  std::fill(data.begin() + 230, data.begin() + 460, '\xFF');
  CTempFolder folder("marlo-blocks");
  WriteTestFile(folder.PathOf("b.IBF"), MakeTestHeader22("00020000", "000001CD") + data);
  struct SCase {
    bool skipErased;
    std::vector<std::pair<size_t, uint32_t>> blocks;  // length, address
  };
  // Skipping must not shift addresses: the one-byte block stays at 0x20000 + 460 even when the
  // erased block before it is left out.
  const SCase cases[] = {
      {false, {{230, 0x20000}, {230, 0x20000 + 230}, {1, 0x20000 + 460}}},
      {true, {{230, 0x20000}, {1, 0x20000 + 460}}},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.skipErased ? "skip erased" : "all blocks");
    // A model remembers its position in the module, so each row needs a new one to start again at
    // the first block.
    THex2bin model;
    model.ImageName = folder.PathOf("b.IBF");
    ASSERT_TRUE(model.LoadImage(0, 0));
    // Counts whole blocks only: 461 / 230 = 2, and the remaining byte is not included.
    EXPECT_EQ(model.GetFullBlockCount(), 2u);
    std::vector<std::pair<size_t, uint32_t>> blocks;
    // Each call moves on to the next block and returns false once the module is used up, which
    // ends the loop. With skipErased a call passes over the erased block by itself rather than
    // returning it empty.
    while (model.LoadImage(1, 0, false, row.skipErased))
      blocks.emplace_back(model.GetBlock().size(), model.GetBlockAddress());
    EXPECT_EQ(blocks, row.blocks);
    // The end address is exclusive, one past the last byte. After the call that returned false,
    // the block address is back at the start of the module.
    EXPECT_EQ(model.GetEndAddress(), 0x20000u + 461);
    EXPECT_EQ(model.GetBlockAddress(), 0x20000u);
  }
}

TEST(THex2binCrc, StoredCrcIsVerified) {
  struct SCase {
    const char* name;
    std::string module;
    bool expected;
  };
  // The length 0x0A is 4 data bytes plus the 6-byte trailer. No byte order is given here, and the
  // module is then checked as little endian.
  const std::string littleHeader =
      MakeTestHeader(485, {{0, "TOLVENAR"}, {18, "22"}, {180, "0000000A"}, {264, "CDFB3CB6"}});
  const std::string bigHeader =
      MakeTestHeader(485, {{18, "22"}, {180, "0000000A"}, {264, "CDFB3CB6"}, {280, "Big Endian"}});
  // The length 0x0C has 2 extra bytes for the version word, which must be taken off before the
  // trailer is located and the CRC is computed.
  const std::string cardHeader = MakeTestHeader(
      485, {{18, "22"}, {180, "0000000C"}, {264, "CDFB3CB6"}, {349, "KTM01.1"}, {361, "DFLASH"}});
  // Both byte orders use the same header text, CDFB3CB6; only the trailer bytes change. With a
  // length of 4 there is no room for a 6-byte trailer, so the check cannot succeed.
  const SCase cases[] = {
      {"little endian", littleHeader + kTestImage + kTestTrailerLittle, true},
      {"a data byte changed", littleHeader + std::string("\x01\x02\x07\x04", 4) + kTestTrailerLittle, false},
      {"big endian", bigHeader + kTestImage + std::string("\xB6\x3C\xFB\xCD\x49\xF1", 6), true},
      {"card area: 2 bytes shorter, version word after",
       cardHeader + kTestImage + kTestTrailerLittle + std::string("\x12\x34", 2), true},
      {"empty CRC field: true without reading",
       MakeTestHeader(485, {{18, "22"}, {180, "0000000A"}}) + std::string(10, '\0'), true},
      {"length below 6: false",
       MakeTestHeader(485, {{18, "22"}, {180, "00000004"}, {264, "CDFB3CB6"}}) + kTestImage, false},
      {"module cut short", littleHeader + kTestImage, false},
  };
  CTempFolder folder("marlo-crc");
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    WriteTestFile(folder.PathOf("c.IBF"), row.module);
    THex2bin model;
    model.ImageName = folder.PathOf("c.IBF");
    // Loading the header succeeds in every row, even for the module that is cut short. Only the
    // CRC check reads the data and notices the damage.
    ASSERT_TRUE(model.LoadImage(0, 0));
    EXPECT_EQ(model.LoadImage(2), row.expected);
  }
  // A million zero bytes (CRC 0x1279CB9E): checked in pieces of 1000, progress after 500 of them.
  {
    class CProgress : public IMarloImageEvents {
    public:
      void ReportProgress(int percent) override { reported.push_back(percent); }
      std::vector<int> reported;
    } progress;
    // 0xF4246 is 1000006: a million data bytes and the trailer. The explicit length of 6 keeps the
    // two closing zero bytes, which stand in the place of the additive checksum; the check still
    // passes, as it goes by the CRC.
    WriteTestFile(folder.PathOf("c.IBF"),
                  MakeTestHeader(485, {{18, "22"}, {180, "000F4246"}, {264, "9ECB7912"}}) +
                      std::string(1000000, '\0') + std::string("\x9E\xCB\x79\x12\0\0", 6));
    THex2bin model;
    model.SetEvents(&progress);
    model.ImageName = folder.PathOf("c.IBF");
    ASSERT_TRUE(model.LoadImage(0, 0));
    EXPECT_TRUE(model.LoadImage(2));
    // A million bytes make 1000 pieces, so there is a report after piece 500 and another after
    // piece 1000.
    EXPECT_EQ(progress.reported, (std::vector<int>{50, 100}));
  }
  // The stored checksums as the module and the file end hold them.
  WriteTestFile(folder.PathOf("c.IBF"), littleHeader + kTestImage + kTestTrailerLittle);
  THex2bin model;
  model.ImageName = folder.PathOf("c.IBF");
  ASSERT_TRUE(model.LoadImage(0, 0));
  // Mode 3 and mode 5 give the same bytes here because the file has a single module, whose trailer
  // is also the end of the file.
  ASSERT_TRUE(model.LoadImage(3));
  EXPECT_EQ(model.GetBlock(), kTestTrailerLittle);
  ASSERT_TRUE(model.LoadImage(5, 0));
  EXPECT_EQ(model.GetBlock(), kTestTrailerLittle);
}

// n modules of 6 data bytes each, chained one after the other, the last one's next field as given.
std::string MakeTestChain(size_t count, const std::string& lastNext = "00000000") {
  std::string file;
  // Every module takes 485 + 6 = 491 bytes, so module i + 1 starts at (i + 1) * 491. The next
  // field holds this as an absolute file position, 000001EB for the second module.
  for (size_t i = 0; i < count; ++i) {
    char next[9];
    // Eight hex digits and the terminating zero fill the nine characters exactly.
    std::snprintf(next, sizeof(next), "%08zX", (i + 1) * (485 + 6));
    file += MakeTestHeader22("00000000", "00000006", i + 1 == count ? lastNext : next) + std::string(6, '\0');
  }
  return file;
}

// A walk that trusted the next field could run in circles or leave the file. Such chains must be
// refused as a whole.
TEST(THex2binWalk, DamagedChainsAreRefused) {
  struct SCase {
    const char* name;
    std::string file;
    size_t modules;  // 0: damaged
  };
  // 21 modules is the longest chain accepted. In the loops, 000001EB is 491, the start of the
  // second module. Position 0x10 lies within the first 485 header bytes, and 0x10000 is far beyond
  // a file of 491 bytes.
  const SCase cases[] = {
      {"one module", MakeTestChain(1), 1},
      {"two modules", MakeTestChain(2), 2},
      {"21 modules", MakeTestChain(21), 21},
      {"22 modules", MakeTestChain(22), 0},
      {"second points back into the first module", MakeTestChain(2, "00000001"), 0},
      {"second points to itself", MakeTestChain(2, "000001EB"), 0},
      {"third points back to the second", MakeTestChain(3, "000001EB"), 0},
      {"next inside its own header", MakeTestChain(1, "00000010"), 0},
      {"next beyond the file", MakeTestChain(1, "00010000"), 0},
  };
  CTempFolder folder("marlo-walk");
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    WriteTestFile(folder.PathOf("w.IBF"), row.file);
    THex2bin model;
    model.ImageName = folder.PathOf("w.IBF");
    std::vector<SMarloModuleEntry> modules;
    if (row.modules == 0) {
      EXPECT_FALSE(model.WalkModules(modules));
      EXPECT_EQ(model.GetLastMessage(), "Datei defekt. Übertragung abgebrochen !");
      // The list stays empty even when the first modules were readable, so a caller never gets
      // part of a damaged chain.
      EXPECT_TRUE(modules.empty());
    } else {
      ASSERT_TRUE(model.WalkModules(modules));
      ASSERT_EQ(modules.size(), row.modules);
      EXPECT_EQ(modules.back().start, (row.modules - 1) * 491);
    }
  }
}

TEST(THex2binContainer, ContainersAreReadInMemory) {
  CTempFolder folder("marlo-ibc");
  const std::string ibf = MakeTestHeader22("00001000", "0000000A") + kTestImage + kTestTrailerLittle;
  struct SCase {
    const char* name;
    std::string file;
    bool opens;
    bool ibc;
  };
  // Whether a file is a container is decided by its content, not by the extension: a plain image
  // named .IBC opens with IsIbcOpen() false. The refused entry is 64 MiB plus the 495 bytes of the
  // image.
  const SCase cases[] = {
      {"one entry", MakeTestZip({{"X.IBF", ibf}}), true, true},
      {"a plain image named .IBC", ibf, true, false},
      {"entries above the limit", MakeTestZip({{"X.IBF", ibf + std::string(64 * 1024 * 1024, '\0')}}), false,
       false},
  };
  for (const SCase& row : cases) {
    SCOPED_TRACE(row.name);
    WriteTestFile(folder.PathOf("X.IBC"), row.file);
    THex2bin model;
    model.ImageName = folder.PathOf("X.IBC");
    if (!row.opens) {
      EXPECT_FALSE(model.LoadImage(0, 0));
      EXPECT_EQ(model.GetLastMessage(), "Datei defekt. Übertragung abgebrochen !");
      continue;
    }
    ASSERT_TRUE(model.LoadImage(0, 0));
    EXPECT_EQ(model.IsIbcOpen(), row.ibc);
    ASSERT_TRUE(model.LoadImage(1));
    EXPECT_EQ(model.GetBlock(), kTestImage + kTestTrailerLittle);
    EXPECT_TRUE(model.LoadImage(2));
  }
  // A missing file: text 708 with the name, shown and kept.
  THex2bin model;
  CRecordedEvents events;
  model.SetEvents(&events);
  model.ImageName = folder.PathOf("none.IBF");
  EXPECT_FALSE(model.LoadImage(0, 0));
  EXPECT_EQ(events.messages,
            std::vector<std::string>{"Datei existiert nicht : " + folder.PathOf("none.IBF")});
}

// The order of steps matters: 0 begins the file, 1 adds data, 3 closes the current module and
// starts another, and 2 finishes and puts the file in place.
TEST(THex2binReadBack, WriteImageStepBuildsAChainedFile) {
  CTempFolder folder("marlo-readback");
  THex2bin model;
  model.Header().SetField(kHeaderDesignation, "Read back");
  model.Header().SetHexField(kHeaderDataLength, 4);
  model.ImageName = folder.PathOf("r.IBF");
  const uint8_t first[] = {1, 2, 3, 4};
  const uint8_t second[] = {5, 6};
  ASSERT_TRUE(model.WriteImageStep(0));
  // Step 0 takes over the name and clears it, so the later steps do not depend on ImageName.
  EXPECT_TRUE(model.ImageName.empty());
  ASSERT_TRUE(model.WriteImageStep(1, first, sizeof(first)));
  ASSERT_TRUE(model.WriteImageStep(3));
  ASSERT_TRUE(model.WriteImageStep(1, second, sizeof(second)));
  for (const std::string& name : ListTestFolder(folder.Path())) EXPECT_NE(name, "r.IBF");  // not yet in place
  ASSERT_TRUE(model.WriteImageStep(2));

  const std::string file = ReadTestFile(folder.PathOf("r.IBF"));
  // Two modules, each with its own header: 485 + 4 = 489 bytes, then 485 + 2.
  ASSERT_EQ(file.size(), 485u + 4 + 485 + 2);
  for (const size_t headerStart : {size_t{0}, size_t{489}}) {
    for (const size_t offset : kTestLineBreakOffsets) {
      EXPECT_EQ(file.substr(headerStart + offset, 2), "\r\n") << headerStart << "+" << offset;
    }
  }
  EXPECT_EQ(TestField(file, 475, 8), "000001E9");  // 489, the second header's position
  // The last module's next field stays empty. The walk below takes this as the end of the chain,
  // just like 00000000.
  EXPECT_EQ(TestField(file, 489 + 475, 8), "");
  EXPECT_EQ(file.substr(485, 4), std::string("\x01\x02\x03\x04", 4));
  EXPECT_EQ(ListTestFolder(folder.Path()), std::vector<std::string>{"r.IBF"});

  THex2bin reader;
  reader.ImageName = folder.PathOf("r.IBF");
  std::vector<SMarloModuleEntry> modules;
  ASSERT_TRUE(reader.WalkModules(modules));
  ASSERT_EQ(modules.size(), 2u);
  EXPECT_EQ(modules[1].start, 489u);
  // The designation was set once before step 0, so the second header repeats the first one's text.
  EXPECT_EQ(modules[1].header.GetField(kHeaderDesignation), "Read back");
}

// Here step 2 is never reached. The inner scopes destroy the model in mid-file, and its cleanup
// has to remove the unfinished file without touching one already present under that name.
TEST(THex2binReadBack, AbandonedOrUncreatableFilesLeaveNothing) {
  CTempFolder folder("marlo-abandon");
  const uint8_t data[] = {1, 2, 3, 4};
  {
    THex2bin model;
    model.ImageName = folder.PathOf("new.IBF");
    ASSERT_TRUE(model.WriteImageStep(0));
    ASSERT_TRUE(model.WriteImageStep(1, data, sizeof(data)));
  }
  EXPECT_TRUE(ListTestFolder(folder.Path()).empty());

  WriteTestFile(folder.PathOf("old.IBF"), "previous bytes");
  {
    THex2bin model;
    model.ImageName = folder.PathOf("old.IBF");
    ASSERT_TRUE(model.WriteImageStep(0));
    ASSERT_TRUE(model.WriteImageStep(1, data, sizeof(data)));
  }
  EXPECT_EQ(ReadTestFile(folder.PathOf("old.IBF")), "previous bytes");
  EXPECT_EQ(ListTestFolder(folder.Path()), std::vector<std::string>{"old.IBF"});

  THex2bin model;
  CRecordedEvents events;
  model.SetEvents(&events);
  // The subfolder does not exist, so step 0 itself fails and shows the message with the full path.
  model.ImageName = folder.PathOf("missing/x.IBF");
  EXPECT_FALSE(model.WriteImageStep(0));
  EXPECT_EQ(events.messages,
            std::vector<std::string>{"Datei kann nicht angelegt werden : " + folder.PathOf("missing/x.IBF")});
}

}  // namespace
