// ABaseFilterTest.cpp - the common filter's checks, parameter block and store records, the drive's
// option digit and the catalogue codes, on the invented catalogue.
#include "selection-client/filters/ABaseFilter.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/store/CQNSStore.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/filters/ABaseDirectFilter.h"
#include "selection-client/filters/CDirectServoLinearFilter.h"
#include "selection-client/tests/FilterTestSupport.h"

namespace {

// The tests cover what the filter does with submitted values, mostly without filling any combos:
// checking them, turning them into the library's parameter block, and saving and loading them as
// store records. Submit plays the page: it writes the defaults to m_fields, overrides some of them
// and lets the filter read everything back. Validate also depends on tolerance bounds that only
// the label update sets, so the order of these calls matters. The last tests follow the catalogue
// codes into the drive's displayed motor code and the brake tables.
class ABaseFilterTest : public CFilterTest {
protected:
  // The filter's fields as a page would submit them: the defaults with the given values set.
  void Submit(ABaseFilter& filter, std::initializer_list<std::pair<const char*, const char*>> values) {
    // The defaults are restored on every call, so that a filter used for several cases carries no
    // field over from the case before. All fields are then written before the overrides, because
    // ReadFields reads the complete set back.
    ASSERT_TRUE(filter.SetDefaults());
    ASSERT_TRUE(filter.WriteFields(m_fields, false));
    for (const auto& [key, value] : values) SetPage(m_fields, key, value);
    ASSERT_TRUE(filter.ReadFields(m_fields, false));
  }

  const CLunexString m_fields = Page("FIELDS");
  CDirectServoRotativeFilter m_filter;
};

// The tolerance is checked first: with both texts empty, only "No tolerance" is reported. Both
// ranges include their ends, so -15, 10, 70 and 100 pass while -15.5 and 100.1 fail. An empty text
// is reported as missing, whereas one that is no number, such as "many", is reported as out of
// range.
TEST_F(ABaseFilterTest, ValidateChecksTheToleranceBeforeTheLoadFactor) {
  struct SCase {
    const char* tolerance;
    const char* factor;
    const char* error;
  };
  // The supply "SUP1" has the bounds -15 and +10.
  const SCase cases[] = {
      {"-15", "100", ""},
      {"10", "70", ""},
      {"-15.5", "100", "Tolerance from -15 to 10"},
      {"11", "100", "Tolerance from -15 to 10"},
      {"", "", "No tolerance"},
      {"0", "", "No load factor"},
      {"0", "69.9", "Load factor from 70 to 100"},
      {"0", "100.1", "Load factor from 70 to 100"},
      {"0", "many", "Load factor from 70 to 100"},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(std::string(testCase.tolerance) + " / " + testCase.factor);
    Submit(m_filter, {{"VERSORGUNG", "SUP1"},
                      {"SPANNUNGSTOLERANZ_EDIT", testCase.tolerance},
                      {"AUSLASTUNGSFAKTOR_EDIT", testCase.factor}});
    // Besides writing the label, this call gives the filter the bounds of the selected supply;
    // Validate would otherwise judge against 0 to 0.
    m_filter.UpdateVoltageToleranceLabel(Page("PAGE"));
    CLunexString error;
    // An empty expected error stands for a valid input, so the result and the message are checked
    // against the same entry.
    EXPECT_EQ(testCase.error[0] == '\0', m_filter.Validate(error, ""));
    EXPECT_EQ(testCase.error, error);
  }
}

// The label update is left out here, so both bounds are still 0. The load factor comes from the
// defaults and is valid, which leaves the tolerance as the only reason to fail.
TEST_F(ABaseFilterTest, ToleranceBoundsOfControlsNeverFilledAdmitOnlyZero) {
  Submit(m_filter, {{"SPANNUNGSTOLERANZ_EDIT", "0"}});
  CLunexString error;
  EXPECT_TRUE(m_filter.Validate(error, ""));
  Submit(m_filter, {{"SPANNUNGSTOLERANZ_EDIT", "-5"}});
  EXPECT_FALSE(m_filter.Validate(error, ""));
  EXPECT_EQ("Tolerance from 0 to 0", error);
}

TEST_F(ABaseFilterTest, ATranslationWithOtherConversionsIsShownWithTheBoundsAppended) {
  // In a C format "%s" expects a string and "%n" writes through a pointer, so neither may be given
  // the numeric bounds. The text is shown as it is, with the bounds after it.
  SetTranslation("ERROR_VOLTAGE_TOLERANCE_RANGE", "Out of range %s%n");
  Submit(m_filter, {{"VERSORGUNG", "SUP1"}, {"SPANNUNGSTOLERANZ_EDIT", "-20"}});
  m_filter.UpdateVoltageToleranceLabel(Page("PAGE"));
  CLunexString error;
  EXPECT_FALSE(m_filter.Validate(error, ""));
  EXPECT_EQ("Out of range %s%n -15 10", error);
}

// Each case changes one field and expects the others at their defaults. A voltage range gives its
// upper end, "560..750" becoming 750, and a speed loses its decimals, 1500.9 becoming 1500.
// Cooling needs more than a search for "Luefter", since "ohne Luefter" has to give 0; an unknown
// word such as "Wasser" gives 0 too.
TEST_F(ABaseFilterTest, FillParametersTurnsThePageTextsIntoTheBlock) {
  struct SCase {
    const char* key;
    const char* text;
    double voltage;
    int32_t speed;
    int32_t overTemperature;
    int32_t cooling;
  };
  // Defaults: 400 V, 1000 rpm, over-temperature "60", cooling "ohne Luefter".
  const SCase cases[] = {
      {"VERSORGUNGSSPANNUNG", "560..750", 750.0, 1000, 0, 0},
      {"VERSORGUNGSSPANNUNG", "480 V", 480.0, 1000, 0, 0},
      {"DREHZAHL", "1500.9", 400.0, 1500, 0, 0},
      {"UEBERTEMPERATUR", "100", 400.0, 1000, 2, 0},
      {"UEBERTEMPERATUR", "60 mit Getriebe", 400.0, 1000, 1, 0},
      {"KUEHLUNG", "mit Luefter", 400.0, 1000, 0, 1},
      {"KUEHLUNG", "Luefter", 400.0, 1000, 0, 1},
      {"KUEHLUNG", "Fluessigkeit", 400.0, 1000, 0, 2},
      {"KUEHLUNG", "Wasser", 400.0, 1000, 0, 0},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(std::string(testCase.key) + " " + testCase.text);
    Submit(m_filter, {{testCase.key, testCase.text}});
    const CCorvaneParameters parameters = m_filter.FillParameters();
    EXPECT_DOUBLE_EQ(testCase.voltage, parameters.voltage);
    EXPECT_EQ(testCase.speed, parameters.operatingSpeed);
    EXPECT_EQ(testCase.overTemperature, parameters.overTemperature);
    EXPECT_EQ(testCase.cooling, parameters.cooling);
  }

  // The remaining fields are submitted together, as each goes to its own member: PARALLEL arrives
  // as linearArrangement and OPTION as the braking unit.
  Submit(m_filter, {{"TAKTFREQUENZ", "8"},
                    {"AUSLASTUNGSFAKTOR_EDIT", "85,5"},
                    {"SPANNUNGSTOLERANZ_EDIT", "-7"},
                    {"OPTION", "QRT"},
                    {"PARALLEL", "true"},
                    {"ZUSATZKOMPONENTE", "TRUE"},
                    {"ADDITIONAL_KOMPONENT", "ZK1"}});
  const CCorvaneParameters parameters = m_filter.FillParameters();
  EXPECT_EQ(8, parameters.pwmFrequency);
  EXPECT_DOUBLE_EQ(85.0, parameters.ambientFactor) << "the C rules stop at the comma";
  EXPECT_DOUBLE_EQ(-7.0, parameters.voltageTolerance);
  EXPECT_EQ("QRT", parameters.GetBrakingUnit());
  EXPECT_TRUE(parameters.linearArrangement);
  EXPECT_FALSE(parameters.withAdditionalComponent) << "only the exact text true sets a flag";
  EXPECT_EQ("ZK1", parameters.GetAdditionalComponent());
  EXPECT_EQ("QBR", parameters.GetMotorType()) << "the catalogue's default triple";
  EXPECT_EQ("RG1", parameters.GetControllerType());
  EXPECT_EQ("_ALL_", parameters.GetMotorSize());
  EXPECT_EQ(5, parameters.listKind);
  EXPECT_TRUE(parameters.directSelection);
}

TEST_F(ABaseFilterTest, RecordsBeforeVersionFiveLoadOnlyTheBrakeOption) {
  Submit(m_filter, {{"MOTORTYPE", "QBR040-NN1-X"}, {"PARALLEL", "true"}});
  // The list kind is put on the page directly, which needs another ReadFields. The value 9 differs
  // from the default 5, so a loaded value can be told from a default.
  ASSERT_TRUE(CQNSStore::SetInt(m_fields + ".LIST_TYPE", 9));
  ASSERT_TRUE(m_filter.ReadFields(m_fields, false));
  m_filter.GetHoldingBrakeOption().Set(CHoldingBrakeOption::kAtLeast, 4.0);
  const CLunexString record = Page("RECORD");
  ASSERT_TRUE(m_filter.Save(record));
  EXPECT_EQ("QBR040-NN1-X", ClientStoreText(record + ".MOTORTYPE"));
  EXPECT_EQ("BRAKE_AT_LEAST", ClientStoreText(record + ".HOLDINGBRAKE_TYPE"));
  EXPECT_FALSE(CQNSStore::Exists(record + ".HOLDINGBRAKE")) << "no page values in the record";

  // A new filter, so that whatever it holds must come from the record.
  CDirectServoRotativeFilter loaded;
  ASSERT_TRUE(loaded.Load(record));
  EXPECT_EQ("QBR040-NN1-X", loaded.GetMotorType());
  EXPECT_TRUE(loaded.IsParallel());
  EXPECT_EQ(9, loaded.GetListKind());
  EXPECT_DOUBLE_EQ(4.0, loaded.GetHoldingBrakeOption().GetValue());

  // Turns the same record into an older one. All its entries are still there, so defaults in the
  // result mean that the version decided, not absent values.
  ASSERT_TRUE(CQNSStore::SetDouble(record + ".__VERSION__", 4.0));
  // Changed from 4.0 to show that the brake option is really read from the old record.
  ASSERT_TRUE(CQNSStore::SetDouble(record + ".HOLDINGBRAKE_VALUE", 2.0));
  CDirectServoRotativeFilter older;
  ASSERT_TRUE(older.SetDefaults());
  ASSERT_TRUE(older.Load(record));
  EXPECT_EQ("", older.GetMotorType()) << "the defaults stay";
  EXPECT_FALSE(older.IsParallel());
  EXPECT_EQ(5, older.GetListKind());
  EXPECT_DOUBLE_EQ(2.0, older.GetHoldingBrakeOption().GetValue());
}

// Only the displayed code changes. The digit position counts from one: the tenth character of
// "QBR040-NN0-X" is the 0, which becomes 7, while "QBR040-NN" has nine characters and stays. The
// enclosure position counts from zero: index 14 of "YVN010-ABCDEFGSX" is the S. The same code
// without its last character keeps the S, although index 14 still exists.
TEST_F(ABaseFilterTest, OptionDigitOfTheDisplayedMotor) {
  struct SCase {
    const char* family;
    const char* motor;
    const char* shown;
  };
  // "QBR" carries the digit at position 10; "YVN" has none, but the linear filter's enclosure
  // "T" goes to position 14 of its long codes.
  const SCase cases[] = {
      {"QBR", "QBR040-NN0-X", "QBR040-NN7-X"},
      {"QBR", "QBR040-NN", "QBR040-NN"},
      {"YVN", "YVN010-ABCDEFGSX", "YVN010-ABCDEFGTX"},
      {"YVN", "YVN010-ABCDEFGS", "YVN010-ABCDEFGS"},
  };
  // Position 20 lies beyond the 16 characters of the longest "YVN" code used here, so no digit is
  // placed and just the enclosure can change the text.
  m_brakeData.positions["YVN"] = 20;
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.motor);
    CDirectServoLinearFilter filter;
    Submit(filter, {{"MOTORFAMILIE", testCase.family}});
    SetPage(m_fields, "KAPSELUNG", "T");
    ASSERT_TRUE(filter.Load(m_fields));
    CDrive drive;
    drive.SetString("Motor", testCase.motor);
    drive.SetMotorOptionDigit(filter, '7');
    EXPECT_EQ(testCase.shown, drive.GetUIMotor());
    // The stored motor code must stay as it was; the digit belongs to the display text.
    EXPECT_EQ(testCase.motor, drive.GetMotor());
  }
  // Comes last because the cases above need the application's brake table.
  SetSelectionApplicationData(nullptr);
  CDrive drive;
  drive.SetUIMotor("QBR040-NN0-X");
  drive.SetMotorOptionDigit(m_filter, '7');
  EXPECT_EQ("QBR040-NN0-X", drive.GetUIMotor()) << "no brake digits without the application's table";
}

TEST_F(ABaseFilterTest, CatalogueCodesReachTheirTables) {
  const CPreselectionTable::CLayout* layout = CPreselectionTable::GetInstance().FindLayout("QBR040");
  ASSERT_NE(nullptr, layout);
  EXPECT_EQ(6, layout->identifyingLength);
  EXPECT_EQ(10, layout->digitPosition);
  EXPECT_TRUE(CHoldingBrakeOption::IsSpecialMotor("QBS040-NN0", "SMALL01-X"));
  CLunexStringList codes;
  codes.Add("QBR040-NN0-X");
  codes.Add("QBR040-NN1-X");
  CLunexStringList withBrake;
  // The digit at position 10 decides: 0 means no brake, 1 means a brake, so asking for motors with
  // a brake keeps "QBR040-NN1-X" alone.
  FilterQueries::AppendByBrake(withBrake, codes, "QBR", true);
  EXPECT_EQ(std::vector<std::string>{"QBR040-NN1-X"},
            std::vector<std::string>(withBrake.begin(), withBrake.end()));
  const CSelectionCatalogueData& data = GetSelectionCatalogueData();
  EXPECT_EQ("LDF", data.linearDefaults.driveFamily);
  ASSERT_EQ(1u, data.sizeControllers.size());
  EXPECT_EQ("RG3", data.sizeControllers[0].controller);

  // Empties the table so that the next load fails; the codes loaded before must still be in use
  // afterwards.
  ASSERT_TRUE(m_server.Exec(FilterQueries::kMekastoDatabase, "DELETE FROM SELECTION_CATALOG_DATA"));
  EXPECT_FALSE(LoadSelectionCatalogueData());
  EXPECT_EQ("QSM", GetSelectionCatalogueData().smallServoFamily) << "a failed load keeps the codes";
}

}  // namespace
