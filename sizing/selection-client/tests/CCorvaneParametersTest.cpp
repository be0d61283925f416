// CCorvaneParametersTest.cpp - the parameter block's store layout, old files and range rules.
#include "selection-client/corvane/CCorvaneParameters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"

namespace {

// Lies below TMP.CLIENT_TEST, the node the fixture removes, so whatever a test stores under this
// path goes with it.
constexpr const char* kBlockPath = "TMP.CLIENT_TEST.SETTINGS";

// Clears the test's node before and after each test. The store outlives a single test, and Load
// reads any key it finds, so a leftover key would change the next result.
class CCorvaneParametersTest : public testing::Test {
protected:
  void SetUp() override { (void)CQNSStore::Remove("TMP.CLIENT_TEST"); }
  void TearDown() override { (void)CQNSStore::Remove("TMP.CLIENT_TEST"); }

  static std::string Key(const char* key) { return std::string(kBlockPath) + "." + key; }
};

// A block in which every field differs from its default.
CCorvaneParameters MakeFilledBlock() {
  // A field left at its default would let a Save or Load that forgets it pass unnoticed. The
  // fractions 87.5 and 480.25 are exact in binary, so they can be compared with plain equality
  // after the round trip.
  CCorvaneParameters block;
  block.pwmFrequency = 8;
  block.ambientFactor = 87.5;
  block.operatingSpeed = 3000;
  block.voltage = 480.25;
  block.voltageTolerance = 10.0;
  block.SetAdditionalComponent("ZK-12");
  block.withAdditionalComponent = true;
  block.cooling = CCorvaneParameters::kCoolingLiquid;
  block.SetAccelerationTime("250");
  block.linearArrangement = true;
  block.encapsulation = true;
  block.overTemperature = 1;
  block.SetBrakingUnit("QRT 2");
  block.rowNumber = 17;
  block.SetLanguage("2");
  block.SetMotor("MX-4.5");
  block.SetController("RG 10");
  block.SetSupply("VS 4");
  block.SetMotorType("MX");
  block.SetMotorSize("4");
  block.SetControllerType("RG");
  block.SetSupplyType("VS");
  block.SetMounting("C");
  block.listKind = 5;
  block.directSelection = true;
  return block;
}

// Uses EXPECT throughout, so one run names every field that differs. A new field of the block
// needs a line here, a non-default value in MakeFilledBlock and a row in the key table of the save
// test.
void ExpectSameFields(const CCorvaneParameters& a, const CCorvaneParameters& b) {
  EXPECT_EQ(a.pwmFrequency, b.pwmFrequency);
  EXPECT_EQ(a.ambientFactor, b.ambientFactor);
  EXPECT_EQ(a.operatingSpeed, b.operatingSpeed);
  EXPECT_EQ(a.voltage, b.voltage);
  EXPECT_EQ(a.voltageTolerance, b.voltageTolerance);
  EXPECT_EQ(a.GetAdditionalComponent(), b.GetAdditionalComponent());
  EXPECT_EQ(a.withAdditionalComponent, b.withAdditionalComponent);
  EXPECT_EQ(a.cooling, b.cooling);
  EXPECT_EQ(a.GetAccelerationTime(), b.GetAccelerationTime());
  EXPECT_EQ(a.linearArrangement, b.linearArrangement);
  EXPECT_EQ(a.encapsulation, b.encapsulation);
  EXPECT_EQ(a.overTemperature, b.overTemperature);
  EXPECT_EQ(a.GetBrakingUnit(), b.GetBrakingUnit());
  EXPECT_EQ(a.rowNumber, b.rowNumber);
  EXPECT_EQ(a.GetLanguage(), b.GetLanguage());
  EXPECT_EQ(a.GetMotor(), b.GetMotor());
  EXPECT_EQ(a.GetController(), b.GetController());
  EXPECT_EQ(a.GetSupply(), b.GetSupply());
  EXPECT_EQ(a.GetMotorType(), b.GetMotorType());
  EXPECT_EQ(a.GetMotorSize(), b.GetMotorSize());
  EXPECT_EQ(a.GetControllerType(), b.GetControllerType());
  EXPECT_EQ(a.GetSupplyType(), b.GetSupplyType());
  EXPECT_EQ(a.GetMounting(), b.GetMounting());
  EXPECT_EQ(a.listKind, b.listKind);
  EXPECT_EQ(a.directSelection, b.directSelection);
}

// Pins the stored key names and kinds. The round trip alone could not notice a key renamed in both
// Save and Load, though files already stored would no longer be read.
TEST_F(CCorvaneParametersTest, SaveWritesTheVersionAndEveryKeyWithItsKind) {
  ASSERT_TRUE(MakeFilledBlock().Save(kBlockPath));
  // A null text marks the doubles, for which the loop checks only the kind. Flags are stored as
  // the text "true", and whole numbers are read back as their digits, so pwmFrequency 8 is
  // expected as "8".
  struct {
    const char* key;
    int kind;
    const char* text;
  } const expected[] = {
      {"__VERSION__", kNodeDouble, nullptr},
      {"PWMFrequenz", kNodeInt, "8"},
      {"fUmgeb", kNodeDouble, nullptr},
      {"Betriebsdrehzahl", kNodeInt, "3000"},
      {"Spannung", kNodeDouble, nullptr},
      {"SpannungsToleranz", kNodeDouble, nullptr},
      {"Zusatzkomponente", kNodeText, "ZK-12"},
      {"MitZusatz", kNodeText, "true"},
      {"CoolingType", kNodeInt, "2"},
      {"Beschleunigungszeit", kNodeText, "250"},
      {"RVJAnordnung", kNodeText, "true"},
      {"Kapselung", kNodeText, "true"},
      {"Uebertemperatur", kNodeInt, "1"},
      {"QRT_Auswahl", kNodeText, "QRT 2"},
      {"Zeilennummer", kNodeInt, "17"},
      {"Sprache", kNodeText, "2"},
      {"Motor", kNodeText, "MX-4.5"},
      {"Regelgeraet", kNodeText, "RG 10"},
      {"Spannungsversorgung", kNodeText, "VS 4"},
      {"Motortyp", kNodeText, "MX"},
      {"Motorgroesse", kNodeText, "4"},
      {"Reglertyp", kNodeText, "RG"},
      {"Versorgungstyp", kNodeText, "VS"},
      {"Listenart", kNodeInt, "5"},
      {"DirekteAntriebsauswahl", kNodeText, "true"},
      {"Motormontage", kNodeText, "C"},
  };
  // Nothing else is written.
  ASSERT_EQ(CQNSStore::GetCount(kBlockPath), 26);
  for (const auto& entry : expected) {
    SCOPED_TRACE(entry.key);
    EXPECT_EQ(CQNSStore::GetKind(Key(entry.key)), entry.kind);
    if (entry.text != nullptr) {
      CLunexString text;
      ASSERT_TRUE(CQNSStore::GetString(Key(entry.key), text));
      EXPECT_EQ(text, entry.text);
    }
  }
  // Ambient factor and voltage are not compared here; their values are covered by the save and
  // load test.
  double number = 0.0;
  ASSERT_TRUE(CQNSStore::GetDouble(Key("__VERSION__"), number));
  EXPECT_EQ(number, 2.0);
  ASSERT_TRUE(CQNSStore::GetDouble(Key("SpannungsToleranz"), number));
  EXPECT_EQ(number, 10.0);
}

// Loads into a freshly constructed block, so a field that Load skips keeps its default and differs
// from the filled one.
TEST_F(CCorvaneParametersTest, SaveAndLoadReproduceEveryField) {
  const CCorvaneParameters saved = MakeFilledBlock();
  ASSERT_TRUE(saved.Save(kBlockPath));
  CCorvaneParameters loaded;
  ASSERT_TRUE(loaded.Load(kBlockPath));
  ExpectSameFields(loaded, saved);
}

TEST_F(CCorvaneParametersTest, LoadKeepsOldFilesAndRangeRules) {
  using Writer = std::function<void()>;
  // The returned writer runs later, in the case loop, so it must capture key and value by copy. A
  // failing ASSERT inside it leaves only the writer, not the test.
  const auto text = [](const char* key, const char* value) {
    return [=] { ASSERT_TRUE(CQNSStore::SetString(Key(key), value)); };
  };
  const auto integer = [](const char* key, int value) {
    return [=] { ASSERT_TRUE(CQNSStore::SetInt(Key(key), value)); };
  };
  // Without this key Load treats the block as an old file: it ignores Uebertemperatur and derives
  // the class from T100K, "true" giving 2 and anything else here 0. With version 2.0 the stored
  // number counts and T100K is ignored.
  const Writer version2 = [] { ASSERT_TRUE(CQNSStore::SetDouble(Key("__VERSION__"), 2.0)); };
  // Load takes an over-temperature class as stored, even 3, but replaces a cooling type outside 0
  // to 2 by 0 and an unknown mounting by "A". Letters are case-sensitive: "a" becomes "A" by that
  // fallback, as "E" does.
  struct {
    const char* name;
    std::vector<Writer> writes;
    int32_t overTemperature;
    int32_t cooling;
    const char* mounting;
  } const cases[] = {
      {"nothing stored", {}, 0, 0, "A"},
      {"old file with T100K", {text("T100K", "true"), integer("Uebertemperatur", 1)}, 2, 0, "A"},
      {"old file with T100K false", {text("T100K", "false"), integer("Uebertemperatur", 1)}, 0, 0, "A"},
      {"old file without T100K", {integer("Uebertemperatur", 1)}, 0, 0, "A"},
      {"class outside 0-2", {version2, integer("Uebertemperatur", 3), text("T100K", "true")}, 3, 0, "A"},
      {"cooling -1", {integer("CoolingType", -1)}, 0, 0, "A"},
      {"cooling 3", {integer("CoolingType", 3)}, 0, 0, "A"},
      {"cooling 2", {integer("CoolingType", 2)}, 0, 2, "A"},
      {"mounting E", {text("Motormontage", "E")}, 0, 0, "A"},
      {"mounting a", {text("Motormontage", "a")}, 0, 0, "A"},
      {"mounting D", {text("Motormontage", "D")}, 0, 0, "D"},
  };
  // The block is removed for each case, since a T100K left by an earlier one would decide the
  // class of a later one.
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    (void)CQNSStore::Remove(kBlockPath);
    for (const Writer& write : testCase.writes) write();
    // Starts from class 1, cooling 2 and mounting "C", so the expected 0, 0 and "A" of the first
    // case can come only from Load overwriting them.
    CCorvaneParameters block = MakeFilledBlock();
    ASSERT_TRUE(block.Load(kBlockPath));
    EXPECT_EQ(block.overTemperature, testCase.overTemperature);
    EXPECT_EQ(block.cooling, testCase.cooling);
    EXPECT_EQ(block.GetMounting(), testCase.mounting);
  }
  // Every absent key reads as its neutral value, not as the constructor's default.
  (void)CQNSStore::Remove(kBlockPath);
  // Load succeeds even though nothing is stored under the path.
  CCorvaneParameters block;
  ASSERT_TRUE(block.Load(kBlockPath));
  EXPECT_EQ(block.pwmFrequency, 0);
  EXPECT_EQ(block.voltage, 0.0);
  EXPECT_EQ(block.rowNumber, 0);
  EXPECT_EQ(block.GetAdditionalComponent(), "");
  EXPECT_EQ(block.GetLanguage(), "");
}

TEST_F(CCorvaneParametersTest, SetOverTemperatureRefusesUnknownClasses) {
  CCorvaneParameters block;
  // The values next to the valid range 0 to 2 on either side. Setting 1 first gives a known value
  // that a refused call must leave in place; unlike Load, the setter does not let 3 through.
  for (const int32_t refused : {-1, 3}) {
    block.SetOverTemperature(1);
    block.SetOverTemperature(refused);
    EXPECT_EQ(block.overTemperature, 1) << refused;
  }
  // The upper end of the range is still accepted.
  block.SetOverTemperature(2);
  EXPECT_EQ(block.overTemperature, 2);
}

}  // namespace
