// CDriveTest.cpp - the drive record: number texts, missing values, markers, follow-up parameters,
// equality, the store layout of the project files and the XML description.
#include "selection-client/data/CDrive.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "catalogue/objects/CQNTechvalue.h"
#include "mechanics/framework/PageUtilities.h"
#include "selection-client/tests/SelectionClientTestSupport.h"

namespace {

using CDriveTest = CSelectionClientTest;

// Save and Load work on this node; the tests reach below it by hand, at ".BASE_DATA" for the
// values and ".__VERSION__" for the layout version, to build old or incomplete records.
constexpr const char* kDrivePath = "TMP.CLIENT_TEST.DRIVE";

// A drive as a combination list delivers it.
std::unique_ptr<CDrive> MakeListDrive() {
  // Several tests depend on what is left out here: "Versorgung" and "Mn" are never set, so they
  // must read as missing. "ZeilenNummer" goes in as a number while the other values end up as
  // texts, and list type 5 differs from a new drive's 2, so a lost list type shows.
  auto drive = std::make_unique<CDrive>();
  drive->SetString("Motor", "MX-4.5");
  drive->SetString("Regelgeraet", "RG 10");
  drive->SetString("Zusatz", "ZK-12");
  drive->SetVariant("ZeilenNummer", 3);
  drive->SetDouble("Mmax", 12.5);
  drive->SetString("tMMax", "250");
  drive->SetListType(5);
  return drive;
}

}  // namespace

// The attribute's name picks the format. "J" gets fixed decimals: eight for 0.0000005 and also for
// -2.0, five for 0.5. Other names get a short form with at most eight significant digits, so
// 1234567891.0 becomes "1.2345679e+09". "JM" proves that the whole name has to match, since it
// gets "5e-07" and not the fixed form.
TEST_F(CDriveTest, SetDoubleKeepsTheNumberAsText) {
  struct {
    const char* name;
    double value;
    const char* text;
  } const cases[] = {
      {"J", 0.0000005, "0.00000050"},
      {"J", 0.5, "0.50000"},
      {"J", -2.0, "-2.00000000"},
      {"Mmax", 12.5, "12.5"},
      {"Mmax", 1234567891.0, "1.2345679e+09"},
      {"JM", 0.0000005, "5e-07"},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(std::string(testCase.name) + " " + testCase.text);
    CDrive drive;
    drive.SetDouble(testCase.name, testCase.value);
    const CVariant value = drive.GetAttribute(testCase.name);
    EXPECT_EQ(value.GetType(), CVariant::kTypeString);
    EXPECT_EQ(value.ToString(-1), testCase.text);
  }
}

// The text for a missing value depends on the attribute: "Versorgung" and "Zusatz" read "without",
// the torques "-". Callers therefore cannot tell from the text alone whether a value was set;
// HasAttribute answers that.
TEST_F(CDriveTest, MissingValuesReadAsWithoutOrDash) {
  const std::unique_ptr<CDrive> drive = MakeListDrive();
  EXPECT_EQ(drive->GetAttribute("Versorgung").ToString(-1), "without");
  EXPECT_EQ(drive->GetSupply(), "without");
  EXPECT_EQ(drive->GetAttribute("Mn").ToString(-1), "-");
  EXPECT_EQ(drive->GetAttribute("Mmax").ToString(-1), "12.5");
  // Names are case-sensitive: "Mmax" is set, "mmax" is a different, absent attribute.
  EXPECT_FALSE(drive->HasAttribute("mmax"));
  CDrive empty;
  EXPECT_EQ(empty.GetAttribute("Zusatz").ToString(-1), "without");
  EXPECT_EQ(empty.GetAttribute("Mmax").ToString(-1), "-");
  EXPECT_EQ(empty.GetMotorOrUIMotor(), "without");
  // The UI motor steps in only because no "Motor" is set; with neither of them the answer was
  // "without".
  empty.SetUIMotor("MX-4.5-1");
  EXPECT_EQ(empty.GetMotorOrUIMotor(), "MX-4.5-1");
}

TEST_F(CDriveTest, ParallelMotorsAndValidityFollowTheirMarkers) {
  struct {
    const char* motor;
    bool parallel;
  } const motors[] = {
      {"2xMX-4", true}, {"L2xMX-4", true},    {"LX2xMX-4", false}, {"2 xMX-4", true},
      {"L2 xMX", true}, {"2 x MX-2x", false}, {"MX-4", false},     {"", true},
  };
  // The marker counts only at the start of the text: "2x" or "2 x", with at most an "L" before it.
  // "LX2xMX-4" fails on the extra letter, and in "2 x MX-2x" neither the spaced start nor the "2x"
  // at the end is enough.
  for (const auto& testCase : motors) {
    SCOPED_TRACE(testCase.motor);
    CDrive drive;
    drive.SetString("Motor", testCase.motor);
    // An empty motor text leaves the answer to the arrangement flag.
    drive.GetSettings().linearArrangement = true;
    // The flag is on for each row, so "MX-4" giving false also shows that a motor text without the
    // marker overrules the flag.
    EXPECT_EQ(drive.HasParallelMotors(), testCase.parallel);
  }
  struct {
    const char* invalid;
    bool valid;
  } const flags[] = {{"TRUE", false}, {"true", false}, {"yes", true}, {nullptr, true}};
  // Only the word "true", in either case, makes a drive invalid; another text such as "yes", or no
  // entry, leaves it valid.
  for (const auto& testCase : flags) {
    CDrive drive;
    if (testCase.invalid != nullptr) drive.SetString("DRIVE_INVALID", testCase.invalid);
    EXPECT_EQ(drive.IsValid(), testCase.valid) << (testCase.invalid ? testCase.invalid : "missing");
  }
}

TEST_F(CDriveTest, ApplyToParametersPutsTheRowIntoTheBlock) {
  struct {
    const char* rowNumber;
    int32_t expected;
  } const rowNumbers[] = {{"12a", 12}, {"", 1}, {nullptr, 1}, {"7", 7}};
  // The row number is read from the leading digits, so "12a" gives 12. An empty or missing text
  // falls back to row 1.
  for (const auto& testCase : rowNumbers) {
    SCOPED_TRACE(testCase.rowNumber != nullptr ? testCase.rowNumber : "missing");
    CDrive drive;
    if (testCase.rowNumber != nullptr) drive.SetString("ZeilenNummer", testCase.rowNumber);
    CCorvaneParameters block;
    drive.ApplyToParameters(block);
    EXPECT_EQ(block.rowNumber, testCase.expected);
  }

  const std::unique_ptr<CDrive> drive = MakeListDrive();
  CCorvaneParameters block;
  // The numeric "ZeilenNummer" 3 must arrive just as the texts above did, and "tMMax" becomes the
  // block's acceleration time.
  drive->ApplyToParameters(block);
  EXPECT_EQ(block.rowNumber, 3);
  EXPECT_EQ(block.listKind, 5);
  EXPECT_TRUE(block.withAdditionalComponent);
  EXPECT_EQ(block.GetAdditionalComponent(), "ZK-12");
  EXPECT_EQ(block.GetAccelerationTime(), "250");

  // A direct selection keeps its own component and time.
  CCorvaneParameters direct;
  direct.directSelection = true;
  drive->ApplyToParameters(direct);
  // The list type is still handed over to a direct selection; only the component, its flag and the
  // time are held back. "---" and "400" are what the new block held before the call.
  EXPECT_EQ(direct.listKind, 5);
  EXPECT_FALSE(direct.withAdditionalComponent);
  EXPECT_EQ(direct.GetAdditionalComponent(), "---");
  EXPECT_EQ(direct.GetAccelerationTime(), "400");

  // Without a component the flag goes off and the block's component stays.
  CDrive bare;
  // An empty text counts as no component, the same as a missing entry would.
  bare.SetString("Zusatz", "");
  CCorvaneParameters withComponent;
  // Switched on beforehand so that the check sees the call clear it, not a default that was off
  // anyway.
  withComponent.withAdditionalComponent = true;
  bare.ApplyToParameters(withComponent);
  EXPECT_FALSE(withComponent.withAdditionalComponent);
  EXPECT_EQ(withComponent.GetAdditionalComponent(), "---");
}

// The comparison is one-sided: it walks the receiver's values and looks each up in the other
// drive. "Extra" exists only in the copy, so the original equals the copy but not the reverse.
// Utilisation and settings do not count. Code that needs true equality has to ask in both
// directions.
TEST_F(CDriveTest, IsEqualLooksOnlyAtThisDrivesValuesAndTheBrake) {
  const std::unique_ptr<CDrive> drive = MakeListDrive();
  std::unique_ptr<CDrive> other(dynamic_cast<CDrive*>(drive->Clone()));
  other->SetString("Extra", "only there");
  other->SetUtilizationFactors(50.0, 80.0);
  other->GetSettings().cooling = 2;
  EXPECT_TRUE(drive->IsEqual(other.get()));
  EXPECT_FALSE(other->IsEqual(drive.get()));
  EXPECT_FALSE(drive->IsEqual(nullptr));

  // Unlike the settings, the brake record takes part, and a different digit alone is enough to
  // make the drives unequal.
  other->GetBrakeValues().digit = '4';
  EXPECT_FALSE(drive->IsEqual(other.get()));
  other->GetBrakeValues().digit = '0';
  other->SetDouble("Mmax", 12.6);
  EXPECT_FALSE(drive->IsEqual(other.get()));
}

// A list's values are texts, compared in place; a text and a number compare by their texts.
TEST_F(CDriveTest, IsEqualComparesTextsAndNumbersByTheirTexts) {
  const std::unique_ptr<CDrive> drive = MakeListDrive();
  std::unique_ptr<CDrive> other(dynamic_cast<CDrive*>(drive->Clone()));
  // The text "5" and the number 5 are equal whichever side holds the number.
  drive->SetString("ZeilenNummer", "5");
  other->SetVariant("ZeilenNummer", 5);
  EXPECT_TRUE(drive->IsEqual(other.get()));
  EXPECT_TRUE(other->IsEqual(drive.get()));
  // Two texts are not read as numbers: "12.5" and "12.50" differ although their values agree.
  drive->SetString("Mkb", "12.5");
  other->SetString("Mkb", "12.50");
  EXPECT_FALSE(drive->IsEqual(other.get()));
  other->SetString("Mkb", "12.5");
  EXPECT_TRUE(drive->IsEqual(other.get()));
  // An empty text on the other side is a difference, not a value to be skipped.
  other->SetString("Mkb", "");
  EXPECT_FALSE(drive->IsEqual(other.get()));
}

TEST_F(CDriveTest, IsEqualComparesTechnicalValuesAsSuch) {
  // Project files may hold technical values among a drive's values.
  const auto loadWith = [](const CVariant& torque, IQNObject* techvalue) {
    // With a technical value given, it becomes the child "Mn" and the torque argument is ignored;
    // otherwise the plain variant is stored under that name.
    CQNContainer values;
    if (techvalue != nullptr) {
      EXPECT_TRUE(values.AddChild("Mn", techvalue));
    } else {
      values.GetValue("Mn") = torque;
    }
    // Each call overwrites the same node, so the drive has to be loaded before the next call. Only
    // the values are written here, and the load must succeed with just those.
    EXPECT_TRUE(SetStoreObject(std::string(kDrivePath) + ".BASE_DATA", &values));
    auto drive = std::make_unique<CDrive>();
    EXPECT_TRUE(drive->Load(kDrivePath));
    return drive;
  };
  // Two technical values compare with a tolerance: 2.0 and 2.00000001 are equal, 2.0 and 2.1 are
  // not. Against the plain text "2" the answer is unequal from both sides, so the rule that lets a
  // text match a number does not extend to them.
  const std::unique_ptr<CDrive> reference = loadWith(CVariant(), new CQNTechvalue("37", 2.0));
  const std::unique_ptr<CDrive> close = loadWith(CVariant(), new CQNTechvalue("37", 2.00000001));
  const std::unique_ptr<CDrive> far = loadWith(CVariant(), new CQNTechvalue("37", 2.1));
  const std::unique_ptr<CDrive> text = loadWith(CVariant("2"), nullptr);
  EXPECT_TRUE(reference->IsEqual(close.get()));
  EXPECT_FALSE(reference->IsEqual(far.get()));
  EXPECT_FALSE(reference->IsEqual(text.get()));
  EXPECT_FALSE(text->IsEqual(reference.get()));
}

TEST(CBrakeValuesTest, TechnicalValuesCarryTheRecordsNumbersInTheirUnits) {
  // The initialiser's order is selected, torque, inertia, digit. Torque and inertia differ, so
  // mixing up the two getters or their unit codes would show.
  const CBrakeValues brake{true, 4.5, 0.002, '3'};
  const CQNTechvalue torque = brake.GetTorqueValue();
  const CQNTechvalue inertia = brake.GetInertiaValue();
  EXPECT_EQ(torque.GetUnit(), "37");
  EXPECT_DOUBLE_EQ(torque.GetValue("37"), 4.5);
  EXPECT_EQ(inertia.GetUnit(), "69");
  EXPECT_DOUBLE_EQ(inertia.GetValue("69"), 0.002);
}

// Each part of the record gets a value that differs from a new drive's, so that a part dropped by
// Save or Load fails a check below.
TEST_F(CDriveTest, SaveAndLoadReproduceTheRecord) {
  std::unique_ptr<CDrive> drive = MakeListDrive();
  drive->SetUtilizationFactors(61.25, 93.5);
  drive->SetUIMotor("MX-4.5-B");
  drive->SetCacheDataId("CACHE-7");
  drive->GetSettings().cooling = 1;
  drive->GetDCBusValues().pCont.SetValue(250.0);
  drive->GetBrakeValues() = CBrakeValues{true, 4.5, 0.002, '3'};
  // The first row holds the headings and the second the data, which is why the loaded table counts
  // one row.
  const CSafeArrayPtr points = MakeResultArray({{Cell("Drehzahl"), Cell("Md")}, {Cell("1000"), Cell(4.0)}});
  ASSERT_TRUE(drive->GetWorkingPoints().FromSafeArray(points.Get(), 5, false));
  ASSERT_TRUE(drive->Save(kDrivePath));

  CDrive loaded;
  ASSERT_TRUE(loaded.Load(kDrivePath));
  // Asked in both directions because the comparison is one-sided. It ignores the settings and the
  // utilisation, so these are checked one by one below.
  EXPECT_TRUE(loaded.IsEqual(drive.get()));
  EXPECT_TRUE(drive->IsEqual(&loaded));
  EXPECT_EQ(loaded.GetListType(), 5);
  EXPECT_EQ(loaded.GetUIMotor(), "MX-4.5-B");
  EXPECT_EQ(loaded.GetContinuousUtilization(), 61.25);
  EXPECT_EQ(loaded.GetMaximumUtilization(), 93.5);
  EXPECT_EQ(loaded.GetSettings().cooling, 1);
  // The acceleration time follows the loaded row.
  EXPECT_EQ(loaded.GetSettings().GetAccelerationTime(), "250");
  EXPECT_EQ(loaded.GetDCBusValues().pCont.GetValue("49"), 250.0);
  // This value was never set; -1.0 stands for "not set" and must survive the store as well.
  EXPECT_EQ(loaded.GetDCBusValues().pMax.GetValue("49"), -1.0);
  EXPECT_EQ(loaded.GetBrakeValues(), drive->GetBrakeValues());
  EXPECT_EQ(loaded.GetWorkingPoints().GetRowCount(), 1);
  // The cache id is kept among the drive's ordinary values, under this name, and is saved and
  // loaded with them.
  EXPECT_EQ(loaded.GetAttribute("DRIVE_CACHE_DATA_ID").ToString(-1), "CACHE-7");
  EXPECT_EQ(loaded.GetValues().GetEntries().size(), drive->GetValues().GetEntries().size());

  // A record of version 1.0 knows no flags, utilisation or brake.
  std::unique_ptr<CDrive> simulated(CDrive::CreateSimulatedDrive());
  simulated->SetString("Motor", "");
  simulated->SetUtilizationFactors(10.0, 20.0);
  ASSERT_TRUE(simulated->Save(kDrivePath));
  // Only the version number is changed; the newer parts are still in the store. The load must
  // therefore go by the version and not by what it finds.
  ASSERT_TRUE(CQNSStore::SetDouble(std::string(kDrivePath) + ".__VERSION__", 1.0));
  ASSERT_TRUE(loaded.Load(kDrivePath));
  EXPECT_FALSE(loaded.IsSimulated());
  // The drive had a selected brake from the load before. An old record clears that flag but leaves
  // the digit as it was.
  EXPECT_FALSE(loaded.GetBrakeValues().selected);
  EXPECT_EQ(loaded.GetBrakeValues().digit, '3');
  EXPECT_EQ(loaded.GetContinuousUtilization(), 61.25);  // not read
  // From version 1.1 the same stored data yields the flags and the utilisation, now 10.0 in place
  // of the old 61.25.
  ASSERT_TRUE(CQNSStore::SetDouble(std::string(kDrivePath) + ".__VERSION__", 1.1));
  ASSERT_TRUE(loaded.Load(kDrivePath));
  EXPECT_TRUE(loaded.IsSimulated());
  EXPECT_EQ(loaded.GetContinuousUtilization(), 10.0);

  // Without its values the record does not load, and the drive keeps what it held.
  ASSERT_TRUE(CQNSStore::Remove(std::string(kDrivePath) + ".BASE_DATA"));
  EXPECT_FALSE(loaded.Load(kDrivePath));
  // The values still match the simulated drive's, which were the last ones loaded successfully.
  EXPECT_EQ(loaded.GetValues().GetEntries().size(), simulated->GetValues().GetEntries().size());
  EXPECT_TRUE(loaded.IsSimulated());
}

TEST_F(CDriveTest, AFailedLoadLeavesANewDrivesDefaults) {
  // A record whose other parts are all there but whose values are not: its list type, settings,
  // utilisation and brake must not reach the drive.
  std::unique_ptr<CDrive> saved = MakeListDrive();
  // These settings are meant to differ from the defaults, so that anything copied before the load
  // fails would be noticed. Load must find the values before it changes the drive.
  saved->GetSettings().cooling = CCorvaneParameters::kCoolingLiquid;
  saved->GetSettings().voltage = 230.0;
  saved->GetSettings().SetMounting("C");
  saved->SetUtilizationFactors(61.25, 93.5);
  saved->SetUIMotor("MX-4.5-B");
  saved->GetBrakeValues() = CBrakeValues{true, 4.5, 0.002, '3'};
  ASSERT_TRUE(saved->Save(kDrivePath));
  ASSERT_TRUE(CQNSStore::Remove(std::string(kDrivePath) + ".BASE_DATA"));

  CDrive drive;
  // A fresh block supplies the expected settings, so the checks hold even if a default is changed
  // later.
  const CCorvaneParameters defaults;
  EXPECT_FALSE(drive.Load(kDrivePath));
  // A new drive's list type is 2; the stored record says 5.
  EXPECT_EQ(drive.GetListType(), 2);
  EXPECT_EQ(drive.GetSettings().cooling, defaults.cooling);
  EXPECT_EQ(drive.GetSettings().voltage, defaults.voltage);
  EXPECT_EQ(drive.GetSettings().pwmFrequency, defaults.pwmFrequency);
  EXPECT_EQ(drive.GetSettings().GetMounting(), defaults.GetMounting());
  EXPECT_EQ(drive.GetSettings().GetAccelerationTime(), defaults.GetAccelerationTime());
  EXPECT_EQ(drive.GetSettings().GetAdditionalComponent(), defaults.GetAdditionalComponent());
  EXPECT_EQ(drive.GetUIMotor(), "");
  EXPECT_EQ(drive.GetContinuousUtilization(), 0.0);
  EXPECT_FALSE(drive.GetBrakeValues().selected);
  EXPECT_EQ(drive.GetDCBusValues().pCont.GetValue("49"), -1.0);
  EXPECT_TRUE(drive.GetValues().GetEntries().empty());
}

// The setting must be exactly "true": "TRUE" and an empty text both count as off, stricter than
// the marker for invalid drives.
TEST_F(CDriveTest, SimulatedDriveTakesThePreferredTypesSetting) {
  for (const char* setting : {"true", "TRUE", ""}) {
    ASSERT_TRUE(CQNSStore::SetString("PROJECT.SETTINGS.USE_PREFERRED_TYPES", setting));
    const std::unique_ptr<CDrive> drive(CDrive::CreateSimulatedDrive());
    EXPECT_TRUE(drive->IsSimulated());
    EXPECT_EQ(drive->IsCalculatedWithPreferredTypes(), std::string(setting) == "true") << setting;
  }
  (void)CQNSStore::Remove("PROJECT.SETTINGS.USE_PREFERRED_TYPES");
}

TEST_F(CDriveTest, CurvesAreTakenOnlyByADriveWithoutThem) {
  CCharacteristicCurveTable first;
  first.AddPoint(CharacteristicPoint{{0.0, 5.0, 0.0, 0.0, 0.0, 0.0}});
  CCharacteristicCurveTable second;
  second.AddPoint(CharacteristicPoint{{0.0, 7.0, 0.0, 0.0, 0.0, 0.0}});
  second.AddPoint(CharacteristicPoint{{100.0, 0.0, 0.0, 0.0, 0.0, 0.0}});
  CDrive drive;
  // The first table has one point and the second two, so a size of 1 below proves that the second
  // call changed nothing.
  drive.SetCharacteristicCurvesIfEmpty(first);
  drive.SetCharacteristicCurvesIfEmpty(second);
  ASSERT_EQ(drive.GetCharacteristicCurves().GetPoints().size(), 1u);
  // A clone carries its own copy of everything.
  std::unique_ptr<ACOMData> clone(drive.Clone());
  // The clone comes back as its base type and the smart pointer owns it; this cast pointer only
  // borrows it.
  auto* cloned = dynamic_cast<CDrive*>(clone.get());
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->GetCharacteristicCurves().GetPoints()[0].values[1], 5.0);
}

TEST_F(CDriveTest, LongDescriptionListsTheValuesThenTheDCBusValues) {
  CDrive drive;
  drive.SetString("Motor", "MX-4.5");
  drive.SetString("Regelgeraet", "RG 10");
  // Only this DC bus value is set, and only it appears in the expected text. Values still at -1.0
  // get no line.
  drive.GetDCBusValues().pCont.SetValue(1250.0);
  std::ostringstream out;
  // The second argument is put before every line, and nested lines add one more tab to it.
  EXPECT_TRUE(drive.WriteLongDescription(out, "\t"));
  EXPECT_EQ(out.str(),
            "\t<LongDescription>\n"
            "\t\t<DataItem><Name>Motor</Name><Value>MX-4.5</Value></DataItem>\n"
            "\t\t<DataItem><Name>Regelgeraet</Name><Value>RG 10</Value></DataItem>\n"
            "\t</LongDescription>\n"
            "\t<ValuesOnDCBus>\n"
            "\t\t<DataItem><Name>PCont</Name><Value>1250.0</Value><Unit>W</Unit></DataItem>\n"
            "\t</ValuesOnDCBus>\n");
}

TEST_F(CDriveTest, LongDescriptionEscapesAndLeavesOutBookkeeping) {
  CDrive drive;
  drive.SetString("Zusatz", "<ohne> & Co");
  // Names need escaping as much as values do.
  drive.SetString("a<b", "x");
  // This and the next two entries are stored like other values but must not reach the description;
  // an invalid drive is still written.
  drive.SetCacheDataId("7");
  drive.SetString("DRIVE_INVALID", "true");
  drive.SetString("MOTOR_SUITABILITY", "1");
  // Only -1.0 means "not set", not every negative number: -0.5 is written, while the -1.0 below is
  // left out.
  drive.GetDCBusValues().pMax.SetValue(-0.5);
  drive.GetDCBusValues().wZwkMax.SetValue(-1.0);
  std::ostringstream out;
  EXPECT_TRUE(drive.WriteLongDescription(out, ""));
  EXPECT_EQ(out.str(),
            "<LongDescription>\n"
            "\t<DataItem><Name>Zusatz</Name><Value>&lt;ohne&gt; &amp; Co</Value></DataItem>\n"
            "\t<DataItem><Name>a&lt;b</Name><Value>x</Value></DataItem>\n"
            "</LongDescription>\n"
            "<ValuesOnDCBus>\n"
            "\t<DataItem><Name>PMax</Name><Value>-0.5</Value><Unit>W</Unit></DataItem>\n"
            "</ValuesOnDCBus>\n");
}
