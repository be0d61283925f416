// CMarloHeaderEditorTest.cpp - the module header editor: the checks of "OK" in their order, the
// header it builds, a drive record and a stored header shown, the card-type lists.
#include "firmware-tool/CMarloHeaderEditor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "firmware-tool/MarloLimits.h"
#include "firmware-tool/tests/MarloEngineFixture.h"

namespace {

// An editor as a new module starts: the template's marker and version, a user typed.
CMarloHeaderEditor FreshEditor(const std::string& settings = "/nonexistent/MARLO.INI") {
  // The default settings path names no file, so a test that needs card types passes a path of its
  // own. With 0 as the second argument the messages come out in German, as the table of the first
  // test expects them.
  CMarloHeaderEditor editor(settings, 0);
  CMarloModuleHeader templ;
  templ.SetField(kHeaderIdentification, "TOLVENAR");
  templ.SetField(kHeaderVersion, "22");
  CMarloModuleHeader out;
  // The filled header is not looked at here; the call is made for what it puts into the editor,
  // such as the ticked "Firmware" kind that the tests rely on.
  editor.InitTemplate(templ, out);
  // User and designation both have to be set, because "OK" refuses either one when empty and each
  // case must start from an editor that is accepted.
  editor.User = "tester";
  editor.Designation = "Firmware 1";
  return editor;
}

// Each row changes an acceptable editor and names the one message "OK" must give. The rows that
// break two rules at once fix the order of the checks.
TEST(CMarloHeaderEditorTest, OkChecksInTheirOrder) {
  const struct {
    const char* what;
    std::function<void(CMarloHeaderEditor&)> change;
    std::string message;  // empty: accepted
  } cases[] = {
      {"the template as it starts", [](CMarloHeaderEditor&) {}, ""},
      {"odd length", [](CMarloHeaderEditor& e) { e.Length = "FFFF"; },
       "Nur geradzahlige Längenangaben erlaubt"},
      {"even length above 16 bits", [](CMarloHeaderEditor& e) { e.Length = "1FFFE"; }, ""},
      {"length 10000000", [](CMarloHeaderEditor& e) { e.Length = "10000000"; },
       "Eingabe ungültig. Erlaubt: (00..FFFFFFFF)"},
      {"length 0", [](CMarloHeaderEditor& e) { e.Length = "0"; },
       "Eingabe ungültig. Erlaubt: (00..FFFFFFFF)"},
      {"length no hex", [](CMarloHeaderEditor& e) { e.Length = "12G4"; },
       "Eingabe ungültig. Erlaubt: (00..FFFFFFFF)"},
      {"version number 0", [](CMarloHeaderEditor& e) { e.VersionNumber = "0"; },
       "Eingabe ungültig. Erlaubt: (1..FFFF)"},
      {"version number 10000", [](CMarloHeaderEditor& e) { e.VersionNumber = "10000"; },
       "Eingabe ungültig. Erlaubt: (1..FFFF)"},
      {"version number FFFF", [](CMarloHeaderEditor& e) { e.VersionNumber = "FFFF"; }, ""},
      {"empty user", [](CMarloHeaderEditor& e) { e.User.clear(); }, "Name darf nicht leer sein"},
      {"empty designation typed", [](CMarloHeaderEditor& e) { e.Designation.clear(); },
       "Softwarebezeichnung darf nicht leer sein"},
      {"empty designation from the data",
       [](CMarloHeaderEditor& e) {
         // The same empty designation was refused in the row before; it passes here because the
         // designation is no longer the typed one but is taken from the data.
         e.Designation.clear();
         e.ChooseTypedDesignation(false);
       },
       ""},
      {"no kind", [](CMarloHeaderEditor& e) { e.Firmware = false; }, "Inhalt darf nicht leer sein"},
      {"a card type skips kind and length",
       [](CMarloHeaderEditor& e) {
         // A missing kind and the odd length FFFF are each refused in rows of their own above;
         // with a card type chosen neither check is made, so the editor is accepted.
         e.Firmware = false;
         e.Length = "FFFF";
         e.CardType = "KTM01.1";
       },
       ""},
      {"card header without a type", [](CMarloHeaderEditor& e) { e.CardHeader = true; },
       "PC-Card Typ darf nicht leer sein"},
      {"card header without an area",
       [](CMarloHeaderEditor& e) {
         // The type is given so that its check passes and the next missing entry, the area, is the
         // one reported.
         e.CardHeader = true;
         e.CardType = "KTM01.1";
       },
       "PC-Card Bereich darf nicht leer sein"},
      {"the first check wins: empty designation and odd length",
       [](CMarloHeaderEditor& e) {
         // Both the empty designation and the odd length 3 would be refused. The message is the
         // designation's, so that check runs before the one for the length.
         e.Designation.clear();
         e.Length = "3";
       },
       "Softwarebezeichnung darf nicht leer sein"},
      {"user of 21 characters", [](CMarloHeaderEditor& e) { e.User = std::string(21, 'u'); },
       "Benutzer: höchstens 20 Zeichen erlaubt"},
      {"user of 20 characters", [](CMarloHeaderEditor& e) { e.User = std::string(20, 'u'); }, ""},
      {"additional information of 81", [](CMarloHeaderEditor& e) { e.Additional = std::string(81, 'a'); },
       "Add. Info: höchstens 80 Zeichen erlaubt"},
      {"hex field of 9 digits", [](CMarloHeaderEditor& e) { e.StartAddress = "000000000"; },
       "Startadresse (HEX): höchstens 8 Zeichen erlaubt"},
      {"card area of 11", [](CMarloHeaderEditor& e) { e.CardArea = "ABCDEFGHIJK"; },
       "PC-Card: höchstens 10 Zeichen erlaubt"},
  };
  // A fresh editor for each row keeps one row's change from reaching the next.
  for (const auto& c : cases) {
    CMarloHeaderEditor editor = FreshEditor();
    c.change(editor);
    // Padding the length to eight digits belongs to DialogToHeader. Accept must leave the text as
    // typed, for instance "1FFFE", also when it refuses it.
    const std::string before = editor.Length;
    EXPECT_EQ(editor.Accept(), c.message) << c.what;
    EXPECT_EQ(editor.Length, before) << c.what << ": a check changes nothing";
  }
}

// Goes the whole way round: fields to header with DialogToHeader, then the same header back into a
// second editor with HeaderToDialog.
TEST(CMarloHeaderEditorTest, TheHeaderItBuilds) {
  CMarloHeaderEditor editor = FreshEditor();
  editor.Loader = true;  // with "Firmware" from the template
  // 1FFFE has five digits and exceeds 16 bits, so it shows both that the header field gets eight
  // digits and that nothing is cut off.
  editor.Length = "1FFFE";
  editor.StartAddress = "4000";
  editor.Additional = "note";
  // An unticked box is not left empty in the header: its field is filled with 20 blanks, as
  // checked below.
  editor.PowerFail = false;
  CMarloModuleHeader templ;
  templ.SetField(kHeaderCreated, "created");
  // A link in the template must not survive. The built header stands alone, so its next-module
  // field is expected as eight zeros.
  templ.SetField(kHeaderNextModule, "000001F0");
  CMarloModuleHeader header;
  editor.DialogToHeader(templ, header);
  // 01E5 is 485, the size of the header in bytes, which is also where the data starts in the
  // images of CMarloMainTest.
  EXPECT_EQ(header.GetField(kHeaderLength), "01E5");
  EXPECT_EQ(header.GetField(kHeaderNextModule), "00000000");
  // Each ticked kind adds its word and a blank, hence the blank at the end.
  EXPECT_EQ(header.GetField(kHeaderKind), "Firmware Loader ");
  EXPECT_EQ(header.GetField(kHeaderDataLength), "0001FFFE");
  EXPECT_EQ(editor.Length, "0001FFFE") << "the padded text is put back";
  EXPECT_EQ(header.GetField(kHeaderStartAddress), "00004000");
  EXPECT_EQ(header.GetField(kHeaderAddressOffset), "00000000");
  EXPECT_EQ(header.GetField(kHeaderDesignation), "Firmware 1");
  EXPECT_EQ(header.GetField(kHeaderDesignationCopy), "Firmware 1");
  EXPECT_EQ(header.GetField(kHeaderIdentification), "TOLVENAR");
  EXPECT_EQ(header.GetField(kHeaderContents), "PROGRAM");
  EXPECT_EQ(header.GetField(kHeaderDeviceType), "MEM_FLASH");
  EXPECT_EQ(header.GetField(kHeaderByteOrder), "Little Endian");
  EXPECT_EQ(header.GetField(kHeaderPowerFail), std::string(20, ' '));
  EXPECT_EQ(header.GetField(kHeaderUser), "tester");
  EXPECT_EQ(header.GetField(kHeaderAdditional), "note");
  EXPECT_EQ(header.GetField(kHeaderCreated), "created") << "what the editor has no field for stays";

  // Shown again, the header gives the same fields, read-only.
  CMarloHeaderEditor shown = FreshEditor();
  // FreshEditor had no loader ticked and could be edited, so the ticks, the length and the
  // read-only state seen below come from this call.
  shown.HeaderToDialog(header);
  EXPECT_TRUE(shown.Firmware);
  EXPECT_TRUE(shown.Loader);
  EXPECT_FALSE(shown.BootKernel);
  EXPECT_EQ(shown.Length, "0001FFFE");
  EXPECT_FALSE(shown.Editable());
  EXPECT_TRUE(shown.ChecksumPanelsShown());
}

// The record is laid out by hand with plain offsets, so the test also holds the drive's layout
// fixed: start at 16, length at 20, name at 36, kind at 116, checksums from 200.
TEST(CMarloHeaderEditorTest, ADriveRecordShown) {
  uint8_t record[kDriveModuleRecordBytes] = {};
  std::memcpy(record, "TOLVENAR", 8);
  std::memcpy(record + 36, "Drive firmware", 14);
  const uint8_t start[] = {0x00, 0x40, 0x02, 0x00};   // 0x00024000, lowest byte first
  const uint8_t length[] = {0xFE, 0xFF, 0x01, 0x00};  // 0x0001FFFE
  std::memcpy(record + 16, start, 4);
  std::memcpy(record + 20, length, 4);
  const uint8_t crc[] = {0x11, 0x22, 0x33, 0x44};
  // The four bytes differ, so that a reversed order shows in the text.
  std::memcpy(record + 200, crc, 4);
  record[204] = 0xCD;  // additive 0xABCD, lowest byte first
  record[205] = 0xAB;
  record[116] = 0x04;  // firmware
  CMarloHeaderEditor editor = FreshEditor();
  CMarloModuleHeader templ;
  CMarloModuleHeader out;
  // Fills two things from the record: the editor's fields and the header in the last argument,
  // which the end of the test uses as the template for a new header.
  editor.DriveRecordToDialog(record, templ, out);
  EXPECT_EQ(editor.StartAddress, "00024000");
  EXPECT_EQ(editor.Length, "0001FFFE");
  EXPECT_TRUE(editor.Firmware);
  EXPECT_FALSE(editor.Loader);
  EXPECT_FALSE(editor.BootKernel);
  EXPECT_FALSE(editor.BigEndian);
  EXPECT_EQ(editor.Designation, "Drive firmware");
  EXPECT_EQ(out.GetField(kHeaderDesignation), "Drive firmware");
  EXPECT_EQ(editor.Crc32Text(), "11223344") << "little endian: memory order";
  EXPECT_EQ(editor.AdditiveText(), "ABCD");
  // Switching the byte order changes how the stored bytes are shown, not the bytes: 11 22 33 44
  // reads 44332211 and the additive ABCD reads CDAB.
  editor.BigEndian = true;
  EXPECT_EQ(editor.Crc32Text(), "44332211");
  EXPECT_EQ(editor.AdditiveText(), "CDAB");

  // 3 is the boot kernel's bit 1 plus the loader's bit 2. The firmware bit 4 is gone, so the tick
  // set by the first record has to be taken away again.
  record[116] = 0x03;  // boot kernel and loader
  record[120] = 0x01;  // checksums high byte first
  editor.DriveRecordToDialog(record, templ, out);
  EXPECT_TRUE(editor.BootKernel);
  EXPECT_TRUE(editor.Loader);
  EXPECT_FALSE(editor.Firmware);
  EXPECT_TRUE(editor.BigEndian);

  // The header built keeps the checksums in the stored form whatever the byte order shown.
  editor.User = "tester";
  CMarloModuleHeader built;
  editor.DialogToHeader(out, built);
  // The editor stands on big endian at this point, where Crc32Text would give the reversed text;
  // the header still receives the bytes in stored order.
  EXPECT_EQ(built.GetField(kHeaderCrc), "11223344");
  EXPECT_EQ(built.GetField(kHeaderAdditive), "ABCD");

  uint8_t empty[kDriveModuleRecordBytes] = {};
  // Were this record read, the start address would become 00000077. The old address staying in the
  // field proves that the marker is checked first.
  empty[16] = 0x77;
  editor.DriveRecordToDialog(empty, templ, out);
  EXPECT_EQ(editor.StartAddress, "00024000") << "a record without the marker changes nothing";
}

TEST_F(CMarloEngineTest, CardTypesAndTheirAreasComeFromTheSettings) {
  std::ofstream(IniPath())
      << "[PCCARD]\nCARD1=KTM01.1\nCARD2=\nCARD3=XYZ\n[KTM01.1]\nAREA=PFLASH,DFLASH,EEPROM\n";
  CMarloHeaderEditor editor = FreshEditor(IniPath());
  // CARD2 is empty in the settings. It is left out of the list, and reading goes on to CARD3.
  editor.LoadCardTypes();
  EXPECT_EQ(editor.CardTypes(), (std::vector<std::string>{"KTM01.1", "XYZ"}));
  // The areas come from the AREA line of the section named like the type. XYZ has no such section
  // and therefore gets an empty list further down.
  editor.ChooseCardType("KTM01.1");
  EXPECT_TRUE(editor.VersionNumberEnabled());
  EXPECT_EQ(editor.CardAreas(), (std::vector<std::string>{"PFLASH", "DFLASH", "EEPROM"}));
  editor.ChooseCardArea("DFLASH");
  EXPECT_EQ(editor.Length, "80000");
  editor.ChooseCardArea("PFLASH");
  EXPECT_EQ(editor.Length, "10000");
  editor.ChooseCardType("XYZ");
  EXPECT_FALSE(editor.VersionNumberEnabled());
  EXPECT_TRUE(editor.CardAreas().empty());
  // A length that no area sets, so that a change by the next call would be noticed.
  editor.Length = "4";
  editor.ChooseCardArea("DFLASH");
  EXPECT_EQ(editor.Length, "4") << "only KTM01.1 areas set a length";
}

}  // namespace
