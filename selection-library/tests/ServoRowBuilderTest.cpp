// ServoRowBuilderTest.cpp - the servo list of the asynchronous motors, checked against the worked
// combination of the asynchronous sweeps.
//
// The combination: motor ASM132B (iq 20 A, i_mag 8 A, K_M 1.5 Nm/A, 55 A at most, two pole
// pairs), controller DQC018 at 4 kHz (18 A continuous, 54 A peak, 30 A short-time; 27 A in the
// acceleration class "400", 24 A in the class "1,5"; 16 A at standstill, 2 Hz) and the table
// supply TVS540 at 400 V, 0 %.
//
// Class "1,5": the controller's peak current 54 A at the motor's 21.54 A, held to 2.45 x 20 =
// 49 A, gives OL_1 = sqrt(49² - 8²) / 20 x 100 = 241.71 %; the continuous current gives
// OL_2 = sqrt(18² - 8²) / 20 x 100 = 80.62 %. Standstill: I_q0red = 240/17 A, k_fl = 16/17, so
// Md0 = Mkb0 = 5760/289 Nm; n_0 = 2 x 60 / 2 = 60 min-1.
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/builders/internal/AsyncSweep.h"
#include "selection-library/builders/internal/ServoRowBuilder.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"
#include "selection-library/tests/AuswahllisteTestAccess.h"
#include "selection-library/tests/ResultRowTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Relative 1e-9, the precision of the figures worked out by hand.
void ExpectAsyncServoFigure(double expected, double actual) {
  // The small absolute part keeps the tolerance above zero when the expected figure is 0. For an
  // expected 60 the relative part, 6e-8, decides.
  EXPECT_NEAR(expected, actual, std::abs(expected) * 1e-9 + 1e-12);
}

// Md0 and Mkb0 of one motor in Nm: the torque constant times the reduced standstill current times
// the field factor, 1.5 x 240/17 x 16/17 = 5760/289, about 19.93.
constexpr double kAsyncServoStandstillTorque = 5760.0 / 289.0;

// The 25 keys of a row in the order the tests demand, so a column that is added, dropped or moved
// in the builder must be followed here.
const std::vector<std::u16string> kAsyncServoRowKeys = {
    u"M0",         u"stern", u"Mmax", u"nMmax",      u"Mnmax", u"nmax_servo", u"Mkb",   u"ED",    u"tacc",
    u"J",          u"PDC",   u"PRS",  u"n0",         u"Md0",   u"Mkb0",       u"tMmax", u"Motor", u"Kühlung",
    u"Regelgerät", u"PWM",   u"SB",   u"Versorgung", u"Netz",  u"Zusatz",     u"Status"};

// The keys that follow "Status" once put_Mekasto is set. "P_DC_U_act" comes after them and is
// appended by the tests themselves.
const std::vector<std::u16string> kAsyncServoSizingKeys = {
    u"KühlartMotor", u"t_M_max",    u"Delta_T", u"Auswahllistentyp", u"Faktora", u"Faktorb",
    u"M060",         u"Begrenzung", u"UNetz",   u"nmaxtyp",          u"dTvirt"};

class ServoRowBuilderTest : public ::testing::Test {
protected:
  // Builds the selection the tests start from. The checks are EXPECT_ and not ASSERT_, because a
  // fatal assertion needs a function returning void and this one returns the selection. A refused
  // property is therefore reported and the set-up goes on.
  CInterfacePtr<CAuswahlliste> Combination(const CTechDatabaseCopy& database,
                                           std::u16string_view acceleration,
                                           std::u16string_view motor = u"ASM132B-3000-0") {
    CInterfacePtr<CAuswahlliste> selection = database.OpenSelection();
    // The defaults come first, so that the properties set below replace them and not the other way
    // round.
    selection->SetzeStandardwerte(alServo);
    EXPECT_EQ(S_OK, selection->put_PWMFrequenz(4));
    EXPECT_EQ(S_OK, selection->put_Spannung(400.0));
    EXPECT_EQ(S_OK, selection->put_SpannungsToleranz(0.0));
    // This percentage is shown again in the row, as "(f_amb:100%)" beside the motor.
    EXPECT_EQ(S_OK, selection->put_fUmgeb(100.0));
    // An empty class leaves the property as a new selection has it.
    if (!acceleration.empty()) {
      EXPECT_EQ(S_OK,
                PutCodeProperty(&CAuswahlliste::put_Beschleunigungszeit, *selection.Get(), acceleration));
    }
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_motor, *selection.Get(), motor));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Regler, *selection.Get(), u"DQC018-1-NN"));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Versorgung, *selection.Get(), u"TVS540-1"));
    return selection;
  }

  // The expected texts, such as "0.04500", are written with a decimal point. Members are
  // constructed in the order they are declared, so the separator is in place before the database
  // copy is made and is released after it.
  CDecimalSeparatorScope m_separator{'.'};
  CTechDatabaseCopy m_database;
};

// Gives the row as the result and the curve through the parameter, because the builder hands over
// both. The row may be null while the curve is filled, as in working point mode, so callers check
// it before use. Errors pass through to the caller.
CInterfacePtr<_Zeile> AsyncServoRowOf(CAuswahlliste& selection, double rowNumber, CSafeArrayPtr& curve) {
  CInterfacePtr<_Zeile> row;
  CAuswahllisteTestAccess(selection).ErzeugeZeileServo(curve, row, rowNumber);
  return row;
}

// The error the builder raises, with the row and curve it handed over.
CBasicError AsyncServoFailureOf(CAuswahlliste& selection, double rowNumber, CSafeArrayPtr& curve,
                                CInterfacePtr<_Zeile>& row) {
  // Row and curve belong to the caller, so whatever the builder stored in them before it threw can
  // still be examined after the catch.
  try {
    CAuswahllisteTestAccess(selection).ErzeugeZeileServo(curve, row, rowNumber);
  } catch (const CBasicError& error) {
    return error;
  }
  // Reached when the builder did not throw. The failure is not fatal, because the function still
  // has to return an error object to its caller.
  ADD_FAILURE() << "no error";
  return CBasicError(0, "", "");
}

// Gives the SQL that overwrites one item of the controller in a database copy. The tests use item
// 7 for the continuous current and item 9 for the current of the class "1,5". The key is compared
// with "=", so its underscores are plain characters and not wildcards.
std::string AsyncServoControllerItem(int lfdnr, const char* value) {
  return std::string("UPDATE TECHNISCHEDATEN SET WERT = '") + value +
         "' WHERE TYPENSCHLUESSEL = 'DQC018-_-__' AND TDID = 44 AND LFDNR = " + std::to_string(lfdnr);
}

// Runs the two calculation steps without building a row, the chains before the standstill values,
// and so pins the intermediate figures that the row does not show.
TEST_F(ServoRowBuilderTest, OverloadAndStandstillOfTheWorkedCombination) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"1,5");
  CServoRowBuilder builder(*selection.Get(), 1.0);
  ASSERT_TRUE(builder.ComputeChains());
  builder.ComputeStandstill();
  // A reference into the builder, so the figures are those after both steps and the builder has to
  // outlive it.
  const SServoValues& v = builder.Values();
  // k_KB is the short-time torque against the rated 30 Nm: 1.0872 x 30 = 32.617 Nm, the "Mkb" of
  // the first row.
  for (const auto& [name, expected, actual] : {std::tuple{"I_adm", 49.0, v.I_adm},
                                               {"OL_1", 241.7126393054, v.OL_1},
                                               {"OL_2", 80.62257748299, v.OL_2},
                                               {"k_KB", 1.087224682278, v.k_KB},
                                               {"I_0_r", 16.0, v.I_0_r},
                                               {"I_q0red", 240.0 / 17.0, v.I_q0red},
                                               {"k_fl", 16.0 / 17.0, v.k_fl},
                                               {"Md0", kAsyncServoStandstillTorque, v.Md0},
                                               {"Mkb0", kAsyncServoStandstillTorque, v.Mkb0},
                                               {"n_0", 60.0, v.n_0}}) {
    SCOPED_TRACE(name);
    ExpectAsyncServoFigure(expected, actual);
  }
  // The class "400" takes its own current and caps nothing: the peak current 54 A. A class never
  // set caps nothing either, but takes the other class's current.
  for (const auto& [acceleration, current] : {std::pair{u"400", 27.0}, std::pair{u"", 24.0}}) {
    SCOPED_TRACE(Utf16ToUtf8(acceleration));
    CInterfacePtr<CAuswahlliste> uncapped = Combination(m_database, acceleration);
    CServoRowBuilder full(*uncapped.Get(), 1.0);
    ASSERT_TRUE(full.ComputeChains());
    // Without the limit of 2.45 x 20 = 49 A the controller's 54 A stands, as it is still under the
    // motor's 55 A.
    ExpectAsyncServoFigure(54.0, full.Values().I_adm);
    ExpectAsyncServoFigure(current, full.Values().I_c1_r);
  }
}

// One selection gives both rows, and the row number alone decides the overload: 1 takes OL_1 from
// the peak current, 2 takes OL_2 from the continuous current.
TEST_F(ServoRowBuilderTest, TheTwoRowsOfACombination) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"1,5");
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> first = AsyncServoRowOf(*selection.Get(), 1.0, curve);
  ASSERT_TRUE(first);
  ExpectKeysInOrder(*first.Get(), kAsyncServoRowKeys);
  // Several figures can be checked by hand. Mmax is 1.5 x sqrt(49² - 8²) = 72.51. M0 is 1.5 x
  // sqrt(18² - 8²) = 24.187, rounded to 24.2. ED uses the rounded M0: (24.2 / 32.617)² x 100 =
  // 55.05 %. PRS is 72.51 x 3128.15 / 9550 = 23.75 kW.
  ExpectColumns(*first.Get(),
                std::vector<SNumberColumn>{
                    {u"M0", "Servo-Auswahldaten", "M0", "Nm", 24.2, 1},
                    {u"Mmax", "Servo-Auswahldaten", "Mmax", "Nm", 72.51379179163, 1},
                    {u"nMmax", "Servo-Auswahldaten", "nMmax", "min-1", 3128.151047848, 0},
                    {u"Mnmax", "Servo-Auswahldaten", "Mnmax", "Nm", 45.71294846156, 1},
                    {u"nmax_servo", "Servo-Auswahldaten", "nmax", "min-1", 4962.140955908, 0},
                    {u"Mkb", "Servo-Auswahldaten", "MKB", "Nm", 32.61674046835, 1},
                    {u"ED", "Servo-Auswahldaten", "ED", "%", 55.04902305861, 0},
                    {u"tacc", "Servo-Auswahldaten", "tacc", "ms", 423.8798155421, 0},
                    {u"PDC", "Servo-Auswahldaten", "PDC", "kW", 4.236881249377, 1},
                    {u"PRS", "Servo-Auswahldaten", "PRS", "kW", 23.75226112842, 1},
                    {u"n0", "Servo-Auswahldaten", "n0", "min-1", 60.0, 0},
                    {u"Md0", "Servo-Auswahldaten", "Md0", "Nm", kAsyncServoStandstillTorque, 1},
                    {u"Mkb0", "Servo-Auswahldaten", "Mkb0", "Nm", kAsyncServoStandstillTorque, 1},
                    {u"SB", "Servo-Auswahldaten", "SB", "%", 241.7126393054, 0},
                },
                1e-9);
  // These values are held as texts, so they are compared character by character. The marker
  // "stern" is a single blank when it is not set, not an empty text, and the inertia keeps its
  // trailing zeros.
  ExpectColumns(*first.Get(),
                std::vector<STextColumn>{
                    {u"stern", "Servo-Auswahldaten", "Begrenzung", "", " ", 0},
                    {u"J", "Servo-Auswahldaten", "J", "kgm2", "0.04500", 7},
                    {u"tMmax", "", "tMmax", "", "3000", 0},
                    {u"Motor", "Servo-Auswahldaten", "Motor", "(f_amb:100%)", "ASM132B-3000-0", 0},
                    {u"Kühlung", "Servo-Auswahldaten", "Kuehlart", "", "0", 0},
                    {u"Regelgerät", "Servo-Auswahldaten", "Regelgeraet", "", "DQC018-1-NN", 0},
                    {u"Versorgung", "Servo-Auswahldaten", "Versorgung", "", "TVS540-1", 0},
                    {u"Netz", "Servo-Auswahldaten", "Netz", "V", "3xAC400V (0%)", 0},
                    {u"Zusatz", "Zusatz", "Zusatz", "", "", 0},
                    {u"Status", "Status", "Status", "", "OK", 0},
                });
  ExpectIntegerColumns(*first.Get(), {{u"PWM", 4}});
  ASSERT_TRUE(curve);
  // Both bounds are the highest index and not a count: the first dimension runs over the points of
  // the curve, the second over its quantities.
  EXPECT_EQ(kServoLastPoint, TableBound(curve.Get(), 1));
  EXPECT_EQ(kServoCurveRows - 1, TableBound(curve.Get(), 2));

  // The second row at the continuous current: its M0 rounds up past MKB.
  CInterfacePtr<_Zeile> second = AsyncServoRowOf(*selection.Get(), 2.0, curve);
  ASSERT_TRUE(second);
  ExpectKeysInOrder(*second.Get(), kAsyncServoRowKeys);
  EXPECT_EQ("*)", TextOf(*second.Get(), u"stern"));
  // With no overload beyond the continuous current, Mmax and Mkb are the same 1.5 x sqrt(18² - 8²)
  // = 24.187 Nm. ED passes 100 % because it uses the rounded M0: (24.2 / 24.187)² x 100 = 100.11.
  for (const auto& [key, expected] : {std::pair{u"Mmax", 24.1867732449},
                                      {u"Mkb", 24.1867732449},
                                      {u"nmax_servo", 2701.463264475},
                                      {u"ED", 100.1094017094},
                                      {u"SB", 80.62257748299}}) {
    SCOPED_TRACE(Utf16ToUtf8(key));
    ExpectAsyncServoFigure(expected, NumberOf(*second.Get(), key));
  }

  // The class "400" caps nothing.
  CInterfacePtr<CAuswahlliste> uncapped = Combination(m_database, u"400");
  // Needed for the integer "t_M_max" checked below, which a row without this flag does not have.
  ASSERT_EQ(S_OK, uncapped->put_Mekasto(VARIANT_TRUE));
  CInterfacePtr<_Zeile> full = AsyncServoRowOf(*uncapped.Get(), 1.0, curve);
  ASSERT_TRUE(full);
  // The full 54 A give 1.5 x sqrt(54² - 8²) = 80.11 Nm, and sqrt(54² - 8²) / 20 x 100 = 267.02 %
  // as the overload.
  ExpectAsyncServoFigure(80.10617953691, NumberOf(*full.Get(), u"Mmax"));
  ExpectAsyncServoFigure(267.0205984564, NumberOf(*full.Get(), u"SB"));
  EXPECT_EQ("400", TextOf(*full.Get(), u"tMmax"));
  ExpectIntegerColumns(*full.Get(), {{u"t_M_max", 400}});
}

TEST_F(ServoRowBuilderTest, AControllerWithoutRoomAboveTheMagnetisingCurrentRefusesTheFirstRow) {
  // 1.1 x 8 A = 8.8 A: the acceleration class's 8.5 A refuses the first row, 9 A carries it.
  for (const auto& [current, refused] : {std::pair{"8.5", true}, std::pair{"9", false}}) {
    SCOPED_TRACE(current);
    // A copy of its own for each current, so the changed item reaches neither the other case nor
    // the fixture's database.
    CTechDatabaseCopy database(AsyncServoControllerItem(9, current).c_str());
    CInterfacePtr<CAuswahlliste> selection = Combination(database, u"1,5");
    CSafeArrayPtr curve;
    if (refused) {
      CInterfacePtr<_Zeile> row;
      // The error output is captured to show that a refused row is silent: nothing is logged and
      // the description is empty.
      testing::internal::CaptureStderr();
      const CBasicError error = AsyncServoFailureOf(*selection.Get(), 1.0, curve, row);
      EXPECT_EQ("", testing::internal::GetCapturedStderr());
      // A refusal has its own error number, apart from kErrorRowBuilder of the real failures. It
      // also leaves the curve null, where those failures hand over a table.
      EXPECT_EQ(kErrorRowNotServed, error.Number());
      EXPECT_EQ("", error.Description());
      EXPECT_FALSE(row);
      EXPECT_FALSE(curve);
    } else {
      EXPECT_TRUE(AsyncServoRowOf(*selection.Get(), 1.0, curve));
    }
    // The test runs for the first row only.
    EXPECT_TRUE(AsyncServoRowOf(*selection.Get(), 2.0, curve));
    EXPECT_TRUE(curve);
  }
}

TEST_F(ServoRowBuilderTest, TheStandstillTorqueAndTheMarkerRoundToTenthsHalvesToEven) {
  struct SCase {
    double continuous, peak, shown;
  };
  // 45.25 and 45.75 are exact in binary, so they are true halves: 452.5 tenths go down to the even
  // 452, and 457.5 go up to the even 458. Other decimals would not test the rule, as their nearest
  // binary value lies a little to one side.
  for (const SCase& testCase : {SCase{30.0, 45.26, 30.0}, SCase{45.26, 50.0, 45.3}, SCase{45.25, 50.0, 45.2},
                                SCase{45.75, 50.0, 45.8}}) {
    SCOPED_TRACE(testCase.continuous);
    EXPECT_DOUBLE_EQ(testCase.shown,
                     CServoRowBuilder::ShownStandstillTorque(testCase.continuous, testCase.peak));
  }
  // 19.96 and 20.04 are both 20.0 in tenths: no marker.
  EXPECT_FALSE(CServoRowBuilder::ShortTimeBelowRated(19.96, 20.04));
  // Here the tenths differ, 19.9 against 20.0, and the marker is set.
  EXPECT_TRUE(CServoRowBuilder::ShortTimeBelowRated(19.9, 20.04));

  // The second row's short-time torque at standstill is the controller's continuous current's
  // 1.5 x sqrt(I_c2² - 8²) against the rated 30 Nm: the marker compares tenths, the sizing
  // program's flag the unrounded torques.
  struct SRowCase {
    const char* continuousCurrent;
    double shortTimeTorque;
    const char* marker;
  };
  // 18 A give 24.19 Nm, below 30 in tenths too. 21.52 A give 1.5 x sqrt(21.52² - 8²) = 29.967 Nm,
  // which is 30.0 in tenths: the marker stays blank while the flag "Begrenzung" is still "ja".
  for (const SRowCase& testCase :
       {SRowCase{"18", 24.1867732449, "*)"}, SRowCase{"21.52", 29.9666214312, " "}}) {
    SCOPED_TRACE(testCase.continuousCurrent);
    // The item is read to two decimals.
    const std::string statements = AsyncServoControllerItem(7, testCase.continuousCurrent) +
                                   ";UPDATE TECHDATDETAILDATEN SET NKS = '2' WHERE TDID = 44 AND LFDNR = 7";
    // Both statements go in as one text, separated by a semicolon. If the current were read as
    // 21.5, the torque would be 29.93 Nm, 29.9 in tenths, and the second case would get the
    // marker.
    CTechDatabaseCopy database(statements.c_str());
    CInterfacePtr<CAuswahlliste> selection = Combination(database, u"1,5");
    // "Begrenzung" is one of the sizing values, so the flag has to be set before the row is built.
    ASSERT_EQ(S_OK, selection->put_Mekasto(VARIANT_TRUE));
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row = AsyncServoRowOf(*selection.Get(), 2.0, curve);
    ASSERT_TRUE(row);
    ExpectAsyncServoFigure(testCase.shortTimeTorque, NumberOf(*row.Get(), u"Mkb"));
    EXPECT_EQ(testCase.marker, TextOf(*row.Get(), u"stern"));
    EXPECT_EQ("ja", TextOf(*row.Get(), u"Begrenzung"));
  }
}

TEST_F(ServoRowBuilderTest, ValuesForTheSizingProgram) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"1,5");
  CSafeArrayPtr curve;
  // Without the flag the row ends at the status.
  CInterfacePtr<_Zeile> plain = AsyncServoRowOf(*selection.Get(), 1.0, curve);
  ASSERT_TRUE(plain);
  ExpectKeysInOrder(*plain.Get(), kAsyncServoRowKeys);

  // The flag is set on the selection that has just given the plain row, so the added keys can come
  // from nothing else.
  ASSERT_EQ(S_OK, selection->put_Mekasto(VARIANT_TRUE));
  CInterfacePtr<_Zeile> row = AsyncServoRowOf(*selection.Get(), 1.0, curve);
  ASSERT_TRUE(row);
  std::vector<std::u16string> keys = kAsyncServoRowKeys;
  keys.insert(keys.end(), kAsyncServoSizingKeys.begin(), kAsyncServoSizingKeys.end());
  keys.push_back(u"P_DC_U_act");
  ExpectKeysInOrder(*row.Get(), keys);
  ExpectIntegerColumns(*row.Get(), {{u"t_M_max", 3000}});
  // Numbers such as "60" and "6000" are texts here, unlike the integer "t_M_max". "Begrenzung" is
  // "nein" because the first row's 32.62 Nm lie above the rated 30 Nm.
  ExpectColumns(*row.Get(), std::vector<STextColumn>{
                                {u"Faktora", "Mekasto", "Faktor a", "", "0", 5},
                                {u"Delta_T", "Mekasto", "Delta_T", "", "60", 0},
                                {u"Auswahllistentyp", "Mekasto", "Auswahllistentyp", "", "Servo", 0},
                                {u"Begrenzung", "Mekasto", "Begrenzung", "", "nein", 0},
                                {u"UNetz", "Mekasto", "U_Netz", "", "3 x 400", 0},
                                {u"nmaxtyp", "Mekasto", "Nmaxtyp", "", "6000", 0},
                                {u"dTvirt", "Mekasto", "dT_virt", "", "10", 0},
                            });
  // M060 is the rated torque, 1.5 Nm/A x 20 A = 30 Nm.
  ExpectColumns(*row.Get(),
                std::vector<SNumberColumn>{{u"M060", "Mekasto", "M060", "Nm", 30.0, 2},
                                           {u"P_DC_U_act", "Mekasto", "P_DC_U_act", "", 122.8407272727, 2}},
                1e-9);

  // The newer generation adds the torque points at four speeds.
  CInterfacePtr<CAuswahlliste> newer = Combination(m_database, u"1,5", u"ASP132B-3000-0");
  ASSERT_EQ(S_OK, newer->put_Mekasto(VARIANT_TRUE));
  CInterfacePtr<_Zeile> newerRow = AsyncServoRowOf(*newer.Get(), 1.0, curve);
  ASSERT_TRUE(newerRow);
  CInterfacePtr<_Werte> werte;
  ASSERT_EQ(S_OK, newerRow->get_Werte(werte.Receive()));
  int32_t count = 0;
  ASSERT_EQ(S_OK, werte->get_Count(&count));
  // 25 + 34 = 59 values. The count covers the added torque points as a whole, and the loop below
  // samples a few of them.
  EXPECT_EQ(static_cast<int32_t>(kAsyncServoRowKeys.size()) + 34, count);
  // The first points still lie in the constant-torque range: Md_n1_d is the continuous 24.187 Nm
  // and Mpk_n1_pk the peak torque of the first row.
  for (const auto& [key, expected] : {std::pair{u"n1_d", 3540.0},
                                      {u"Md_n1_d", 24.1867732449},
                                      {u"n2_kb", 3376.736372061},
                                      {u"Mpk_n1_pk", 72.51379179163}}) {
    SCOPED_TRACE(Utf16ToUtf8(key));
    ExpectAsyncServoFigure(expected, NumberOf(*newerRow.Get(), key));
  }
  // The fourth points carry the maximum speed as the data hold it.
  for (const char16_t* key : {u"n4_d", u"n4_kb", u"n3_pk"}) EXPECT_EQ("6000", TextOf(*newerRow.Get(), key));
}

// A missing sizing value must not cost the row, in contrast to the items the calculation itself
// needs, whose absence ends in an error.
TEST_F(ServoRowBuilderTest, AValueThatCannotBeWorkedOutIsAddedEmptyAndLogged) {
  // Without "nmaxtyp" the value is still there, empty, and the values after it follow.
  CTechDatabaseCopy database(
      "DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'ASM132B-____-_' AND TDID = 43 "
      "AND LFDNR = 142");
  CInterfacePtr<CAuswahlliste> selection = Combination(database, u"1,5");
  ASSERT_EQ(S_OK, selection->put_Mekasto(VARIANT_TRUE));
  CSafeArrayPtr curve;
  testing::internal::CaptureStderr();
  CInterfacePtr<_Zeile> row = AsyncServoRowOf(*selection.Get(), 1.0, curve);
  // The capture ends before the first ASSERT_. A fatal assertion leaves the test at once, and a
  // capture still open would break the next test that starts one.
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(row);
  std::vector<std::u16string> keys = kAsyncServoRowKeys;
  keys.insert(keys.end(), kAsyncServoSizingKeys.begin(), kAsyncServoSizingKeys.end());
  keys.push_back(u"P_DC_U_act");
  ExpectKeysInOrder(*row.Get(), keys);
  // The value is an empty variant and not an empty text, so a reader can tell "not worked out"
  // from a blank entry.
  EXPECT_EQ(VT_EMPTY, ValueOf(*row.Get(), u"nmaxtyp").Type());
  // The whole output is compared, so a second message or a changed wording fails as well.
  EXPECT_EQ("Corvane: ErzeugeZeileServo: value \"nmaxtyp\" left empty: Parameter 'nmaxtyp' nicht gefunden!\n",
            log);
}

TEST_F(ServoRowBuilderTest, TheLastAxisOfAMultiAxisUnitIsListedAlone) {
  // The unit's second and last axis at 8 kHz; no item names a third axis.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"1,5");
  // Replaces the 4 kHz set by Combination, and the two calls below likewise replace its controller
  // and supply.
  ASSERT_EQ(S_OK, selection->put_PWMFrequenz(8));
  // The unit is named twice, here as the controller with the axis in its suffix and below as its
  // own supply.
  ASSERT_EQ(S_OK,
            PutCodeProperty(&CAuswahlliste::put_Regler, *selection.Get(), u"WJR0200000000000000-NAX02"));
  ASSERT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Versorgung, *selection.Get(),
                                  u"WJR0200000000000000-N-00-00-00-00-00-00"));
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> row = AsyncServoRowOf(*selection.Get(), 2.0, curve);
  ASSERT_TRUE(row);
  // The text names the unit, the axis and its current in place of the type key, and no further
  // axis follows.
  EXPECT_EQ("WJR0200000000000000 (AX02, 20A)", TextOf(*row.Get(), u"Regelgerät"));
  EXPECT_EQ("Servo-Auswahldaten", ElementNameOf(*row.Get(), u"Regelgerät"));
}

TEST_F(ServoRowBuilderTest, FailuresHandOverTheTableAndTheRowSoFar) {
  // Removes one item of the motor. As the expected texts show, item 71 is I_max, 141 is n_nenn and
  // 69 is J_rot.
  auto withoutMotorItem = [](int lfdnr) {
    return "DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'ASM132B-____-_' AND TDID = 43 AND LFDNR = " +
           std::to_string(lfdnr);
  };
  struct SCase {
    std::string statements;
    double rowNumber;
    std::string description;
    // Whether the sweep ran, and whether a row was started.
    bool swept;
    bool started;
  };
  // The cases stop the builder at different stages: the first four before the sweep, the last one
  // after it with the row already begun.
  const SCase cases[] = {
      {withoutMotorItem(71), 1.0, "DQC018-1-NN: Parameter 'I_max' nicht gefunden!", false, false},
      // Read only, after the chains.
      {withoutMotorItem(141), 1.0, "DQC018-1-NN: Parameter 'n_nenn' nicht gefunden!", false, false},
      {withoutMotorItem(69), 1.0, "DQC018-1-NN: Parameter 'J_rot' nicht gefunden!", false, false},
      // Another row number has no overload: the peak torque 0 divides by zero.
      {"", 3.0, "DQC018-1-NN: Division by zero", false, false},
      // The standstill speed's pole pairs are read after the row was started.
      {"DELETE FROM TECHNISCHEDATEN WHERE TYPENSCHLUESSEL = 'DQC018-_-__' AND TDID = 44 AND LFDNR = 11", 1.0,
       "DQC018-1-NN: Parameter 'f_still' nicht gefunden!", true, true},
  };
  for (const SCase& testCase : cases) {
    SCOPED_TRACE(testCase.description);
    // The case with row number 3 changes no data and passes a null pointer instead of an empty
    // statement.
    CTechDatabaseCopy database(testCase.statements.empty() ? nullptr : testCase.statements.c_str());
    CInterfacePtr<CAuswahlliste> selection = Combination(database, u"1,5");
    CSafeArrayPtr curve;
    CInterfacePtr<_Zeile> row;
    const CBasicError error = AsyncServoFailureOf(*selection.Get(), testCase.rowNumber, curve, row);
    EXPECT_EQ(kErrorRowBuilder, error.Number());
    EXPECT_EQ("ActiveList", error.Source());
    // The builder puts the controller's type in front of the original message, so an entry in an
    // error list can be traced to its combination.
    EXPECT_EQ(testCase.description, error.Description());
    EXPECT_EQ(testCase.started, static_cast<bool>(row));
    // The builder's own table, zeros before the sweep.
    ASSERT_TRUE(curve);
    EXPECT_EQ(kServoLastPoint, TableBound(curve.Get(), 1));
    // The speed at the last point shows whether the sweep ran: the motor's maximum of 6000 min-1
    // afterwards, 0 in a table not yet filled.
    EXPECT_EQ(testCase.swept ? 6000.0 : 0.0, DoubleTableCell(curve.Get(), kServoLastPoint - 1, kServoSpeed));
  }
}

TEST_F(ServoRowBuilderTest, AWorkingPointGivesTheStandstillValuesAndNoRow) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"1,5");
  CAuswahllisteTestAccess access(*selection.Get());
  // Mode and speed are set through the test access before the builder runs.
  access.SetArbeitspunktmodus(true);
  access.SetArbeitspunktdrehzahl(2000.0);
  CSafeArrayPtr curve;
  EXPECT_FALSE(AsyncServoRowOf(*selection.Get(), 1.0, curve));
  // Mkb0, Md0 and n0 in one text, separated by semicolons. 5760/289 appears with 15 significant
  // digits.
  EXPECT_EQ(u"19.9307958477509;19.9307958477509;60", access.Arbeitspunktwerte());
  ASSERT_TRUE(curve);
  // The first point of the curve lies 0.01 min-1 above the requested 2000, so an exact comparison
  // with the request would fail.
  ExpectAsyncServoFigure(2000.01, DoubleTableCell(curve.Get(), 0, kServoSpeed));
}

TEST_F(ServoRowBuilderTest, TwoMotorsInParallelShareTheController) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"1,5");
  CBstr parallel(u"true");
  // The property takes the address of a BSTR, hence the local variable. The text itself stays with
  // the CBstr.
  BSTR raw = parallel.Get();
  ASSERT_EQ(S_OK, selection->put_RVJAnordnung(&raw));
  // The builder is made after the arrangement is set, so that its figures are those of two motors.
  CServoRowBuilder builder(*selection.Get(), 1.0);
  ASSERT_TRUE(builder.ComputeChains());
  builder.ComputeStandstill();
  // The overload stays with the whole controller currents; the standstill current is halved.
  ExpectAsyncServoFigure(24.0, builder.Values().I_c1_r);
  // The 16 A at standstill are shared by two motors, which leaves 8 A for each.
  ExpectAsyncServoFigure(8.0, builder.Values().I_0_r);
  CSafeArrayPtr curve;
  CInterfacePtr<_Zeile> row = AsyncServoRowOf(*selection.Get(), 1.0, curve);
  ASSERT_TRUE(row);
  EXPECT_EQ("2x ASM132B-3000-0", TextOf(*row.Get(), u"Motor"));
  // The row shows the pair: twice 0.045 kgm2, and below twice the standstill torques that the
  // builder holds for one motor.
  ExpectAsyncServoFigure(0.09, NumberOf(*row.Get(), u"J"));
  ExpectAsyncServoFigure(2.0 * builder.Values().Md0, NumberOf(*row.Get(), u"Md0"));
  ExpectAsyncServoFigure(2.0 * builder.Values().Mkb0, NumberOf(*row.Get(), u"Mkb0"));
}

// Goes through the list run instead of calling the builder directly, and shows that both rows
// arrive in order and without an error text.
TEST_F(ServoRowBuilderTest, TheListRunGivesBothRows) {
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"1,5");
  // The list run reads the arrangement as a Boolean.
  CBstr single(u"false");
  BSTR raw = single.Get();
  ASSERT_EQ(S_OK, selection->put_RVJAnordnung(&raw));
  CInterfacePtr<_Zeilen> rows;
  ASSERT_EQ(S_OK, RunListOf(*selection.Get(), u"ASM132B-3000-0", u"DQC018-1-NN", u"TVS540-1", alServo, rows));
  ASSERT_TRUE(rows);
  ASSERT_EQ(2, RowCountOf(*rows.Get())) << ErrorStringOf(*selection.Get());
  const double overloads[2] = {241.7126393054, 80.62257748299};
  for (int32_t position = 1; position <= 2; ++position) {
    SCOPED_TRACE(position);
    // The collection is asked by the row number as a text, counted from 1, while the array of
    // expected figures counts from 0.
    CInterfacePtr<_Zeile> row = RowOf(*rows.Get(), Utf8ToUtf16(std::to_string(position)));
    ASSERT_TRUE(row);
    EXPECT_EQ(position, RowNumberOf(*row.Get()));
    ExpectAsyncServoFigure(overloads[position - 1], NumberOf(*row.Get(), u"SB"));
  }
  EXPECT_EQ("", ErrorStringOf(*selection.Get()));
}

TEST_F(ServoRowBuilderTest, WorkingPointsOfTheFirstRow) {
  // At 1000 min-1 every chain of the first row is still in its constant-torque range.
  CInterfacePtr<CAuswahlliste> selection = Combination(m_database, u"1,5");
  // The working points are worked out for one row of the list, and its number has to be set before
  // the call.
  ASSERT_EQ(S_OK, selection->put_ZeilenNummer(1.0));
  CBstr speeds(u"1000"), motor(u"ASM132B-3000-0"), controller(u"DQC018-1-NN"), supply(u"TVS540-1");
  CSafeArrayPtr table;
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(S_OK, selection->BerechneArbeitspunkte(speeds.Get(), table.Receive(), motor.Get(),
                                                   controller.Get(), supply.Get(), alServo, &ok));
  // S_OK alone does not mean that the points were worked out; the flag tells. It is compared with
  // VARIANT_FALSE because VARIANT_TRUE is -1 and not 1.
  ASSERT_TRUE(ok != VARIANT_FALSE) << ErrorStringOf(*selection.Get());
  // Drehzahl, Mmax, MKB, Md, Md_Motor, then the standstill texts Mkb0, Md0, n0.
  EXPECT_EQ("1000", ToText(TableCell(table.Get(), 1, 0).Get()));
  // The first three torques are those of the list: peak, short-time and continuous. The fourth is
  // the motor's own rated torque, 1.5 x 20 = 30 Nm, without the controller's 18 A limit.
  for (const auto& [column, expected] :
       {std::pair{1, 72.51379179163}, {2, 32.61674046835}, {3, 24.1867732449}, {4, 30.0}}) {
    SCOPED_TRACE(column);
    ExpectAsyncServoFigure(expected, ToDouble(TableCell(table.Get(), 1, column).Get()));
  }
  // The standstill columns are texts with 15 significant digits and do not depend on the speed
  // asked for. They match the values of the working point mode.
  EXPECT_EQ("19.9307958477509", ToText(TableCell(table.Get(), 1, 5).Get()));
  EXPECT_EQ("19.9307958477509", ToText(TableCell(table.Get(), 1, 6).Get()));
  EXPECT_EQ("60", ToText(TableCell(table.Get(), 1, 7).Get()));
}

}  // namespace
