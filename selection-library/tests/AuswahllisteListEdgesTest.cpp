// AuswahllisteListEdgesTest.cpp - every list kind through the list run at the edges of its
// inputs: the operating speed 0 and the motor's speed limit, a motor without inertia, and empty
// motor or controller arguments.
//
// Each kind runs on the worked combination of its builder's tests in the invented range; the
// speed limits are the motors' data: 6000 min-1 for SPQ160B ("N_MAX"), 1000 min-1 for QRV150B
// ("n_max") and the smaller of 18000 and 20000 min-1 for HSM160B. ASM132B belongs to neither of
// the asynchronous S1 list's speed-checked families.
#include "selection-library/interface/Auswahlliste.h"

#include "platform/automation/ErrorInfo.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/tests/AuswahllisteTestAccess.h"
#include "selection-library/tests/ResultRowTestAccess.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kEdgeNothingFound = "Keine passende Kombination gefunden";
constexpr const char* kEdgeTooFast = ": Die Betriebsdrehzahl liegt über der Höchstdrehzahl\r\n";

struct SEdgeCombination {
  Listenarten kind;
  const char16_t* motor;
  const char16_t* controller;
  const char16_t* supply;
  int16_t pwm;
  // The operating speed the combination is worked at, and the motor's limit of it in the S1
  // lists that check one (0: no check).
  int16_t speed;
  int16_t speedLimit;
};

constexpr SEdgeCombination kEdgeCombinations[] = {
    {alHSP, u"ASM132B-3000-0", u"DQC018-1-NN", u"TVS540-1", 4, 2000, 0},
    {alS1, u"ASM132B-3000-0", u"DQC018-1-NN", u"TVS540-1", 4, 2000, 0},
    {alServo, u"ASM132B-3000-0", u"DQC018-1-NN", u"TVS540-1", 4, 2000, 0},
    {alHSPSyn, u"SPQ160B-1500-0", u"DQC060-1-NN", u"FVS540-1", 4, 1500, 0},
    {alS1Syn, u"SPQ160B-1500-0", u"DQC060-1-NN", u"FVS540-1", 4, 1500, 6000},
    {alServosyn, u"SMP080C-3000-0", u"DQS010-1-NN", u"DQV120-1", 8, 1500, 0},
    {alHSPQRV, u"QRV150B-0500-0", u"DQC020-1-NN", u"FVS540-1", 4, 300, 0},
    {alS1QRV, u"QRV150B-0500-0", u"DQC020-1-NN", u"FVS540-1", 4, 300, 1000},
    {alServoQRV, u"QRV150B-0500-0", u"DQC020-1-NN", u"FVS540-1", 4, 300, 0},
    {alServoRVJ, u"LSQ200A-0100", u"DQC012-1-NN", u"FVS540-1", 4, 300, 0},
    {alHSPQXZHS, u"HSM160B-0300-0", u"GVZ01-030-NN", u"FVS540-1", 4, 2000, 0},
    {alS1QXZHS, u"HSM160B-0300-0", u"GVZ01-030-NN", u"FVS540-1", 4, 2000, 18000},
    {alServoQXZHS, u"HSM160B-0300-0", u"GVZ01-030-NN", u"FVS540-1", 4, 2000, 0},
};

bool IsS1List(Listenarten kind) {
  return kind == alS1 || kind == alS1Syn || kind == alS1QRV || kind == alS1QXZHS;
}

class AuswahllisteListEdgesTest : public ::testing::Test {
protected:
  // A run of the combination's kind at the operating speed; the arrangement stays unset.
  HRESULT Run(const CTechDatabaseCopy& database, const SEdgeCombination& combination, int16_t speed,
              std::u16string_view motor, std::u16string_view controller) {
    m_selection = database.OpenSelection();
    CAuswahlliste& selection = *m_selection.Get();
    EXPECT_EQ(S_OK, selection.put_PWMFrequenz(combination.pwm));
    EXPECT_EQ(S_OK, selection.put_SpannungsToleranz(0.0));
    EXPECT_EQ(S_OK, selection.put_fUmgeb(100.0));
    EXPECT_EQ(S_OK, selection.put_Ueberlastfaehigkeit(200.0));
    EXPECT_EQ(S_OK, selection.put_Faktor_KZ_10s(2.0));
    EXPECT_EQ(S_OK, selection.put_Faktor_KZ_60s(1.5));
    EXPECT_EQ(S_OK, selection.put_Betriebsdrehzahl(speed));
    CBstr mounting(u"A");
    EXPECT_EQ(S_OK, selection.put_Anbauart(mounting.Get()));
    EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Beschleunigungszeit, selection, u"1,5"));
    return RunListOf(selection, motor, controller, combination.supply, combination.kind, m_rows);
  }
  HRESULT Run(const CTechDatabaseCopy& database, const SEdgeCombination& combination, int16_t speed) {
    return Run(database, combination, speed, combination.motor, combination.controller);
  }

  int32_t Count() const { return m_rows ? RowCountOf(*m_rows.Get()) : -1; }
  CInterfacePtr<_Zeile> Row(int32_t position) const { return RowAt(*m_rows.Get(), position); }
  std::string Errors() const { return ErrorStringOf(*m_selection.Get()); }

  CDecimalSeparatorScope m_separator{'.'};
  CTechDatabaseCopy m_database;
  CInterfacePtr<CAuswahlliste> m_selection;
  CInterfacePtr<_Zeilen> m_rows;
};

TEST_F(AuswahllisteListEdgesTest, OperatingSpeedZero) {
  // The two S1 lists whose rows divide by the operating speed refuse 0 as a speed never given;
  // the other S1 lists show their standstill rows; the lists that read no operating speed give
  // the rows of their worked speed.
  for (const SEdgeCombination& combination : kEdgeCombinations) {
    SCOPED_TRACE(combination.kind);
    ASSERT_EQ(S_OK, Run(m_database, combination, combination.speed));
    const int32_t worked = Count();
    ASSERT_LE(1, worked) << Errors();

    const HRESULT result = Run(m_database, combination, 0);
    if (combination.kind == alS1 || combination.kind == alS1QRV) {
      EXPECT_EQ(static_cast<HRESULT>(0x800403EAu), result);
      CErrorInformation info;
      ASSERT_TRUE(GetErrorInfo(info));
      EXPECT_EQ("ErzeugeListe", info.source);
      EXPECT_EQ("Die Betriebsdrehzahl fehlt", info.description);
      EXPECT_FALSE(m_rows);
      continue;
    }
    ASSERT_EQ(S_OK, result);
    EXPECT_EQ("", Errors());
    if (!IsS1List(combination.kind)) {
      EXPECT_EQ(worked, Count());
      continue;
    }
    ASSERT_LE(1, Count());
    for (int32_t position = 1; position <= Count(); ++position)
      EXPECT_EQ(0.0, ToDouble(ValueOf(*Row(position).Get(), u"n1").Get())) << position;
  }
}

TEST_F(AuswahllisteListEdgesTest, OperatingSpeedAtTheMotorsLimit) {
  // Equal to the limit passes the speed check (the motor may have no torque left there, which
  // is no message); one more is a line naming the motor and no row.
  for (const SEdgeCombination& combination : kEdgeCombinations) {
    if (combination.speedLimit == 0) continue;
    SCOPED_TRACE(combination.kind);
    ASSERT_EQ(S_OK, Run(m_database, combination, combination.speedLimit));
    EXPECT_EQ(std::string::npos, Errors().find(kEdgeTooFast)) << Errors();
    if (Count() == 0) {
      EXPECT_EQ(kEdgeNothingFound, Errors());
    }

    ASSERT_EQ(S_OK, Run(m_database, combination, static_cast<int16_t>(combination.speedLimit + 1)));
    EXPECT_EQ(0, Count());
    EXPECT_EQ(Utf16ToUtf8(combination.motor) + kEdgeTooFast + kEdgeNothingFound, Errors());
  }
}

TEST_F(AuswahllisteListEdgesTest, MotorWithoutInertia) {
  // The inertia is shown, never divided by: every motor's "J_rot" of 0 leaves each list's rows
  // as they are and shows 0 in its "J" column (the linear motors' rows have none).
  CTechDatabaseCopy withoutInertia(
      "UPDATE TECHNISCHEDATEN SET WERT = '0' WHERE (TDID, LFDNR) IN "
      "(SELECT TDID, LFDNR FROM TECHDATDETAILDATEN WHERE lower(NAME) = 'j_rot')");
  for (const SEdgeCombination& combination : kEdgeCombinations) {
    SCOPED_TRACE(combination.kind);
    ASSERT_EQ(S_OK, Run(m_database, combination, combination.speed));
    const int32_t worked = Count();
    ASSERT_EQ(S_OK, Run(withoutInertia, combination, combination.speed));
    EXPECT_EQ(worked, Count());
    EXPECT_EQ("", Errors());
    if (combination.kind == alServoRVJ) continue;
    for (int32_t position = 1; position <= Count(); ++position) {
      const CVariantValue inertia = ValueOf(*Row(position).Get(), u"J");
      ASSERT_NE(VT_EMPTY, inertia.Type()) << position;
      EXPECT_EQ(0.0, ToDouble(inertia.Get())) << position;
    }
  }
}

TEST_F(AuswahllisteListEdgesTest, EmptyArgumentsFindNothingAndSaySo) {
  // No motor or no controller to try is never a list: the run fails, or it returns no row and
  // ends its messages with the text that nothing was found.
  for (const SEdgeCombination& combination : kEdgeCombinations) {
    for (const bool emptyMotor : {true, false}) {
      SCOPED_TRACE(std::to_string(combination.kind) + (emptyMotor ? " no motor" : " no controller"));
      const HRESULT result =
          Run(m_database, combination, combination.speed, emptyMotor ? u"" : combination.motor,
              emptyMotor ? combination.controller : u"");
      if (FAILED(result)) {
        EXPECT_FALSE(m_rows);
        continue;
      }
      EXPECT_EQ(0, Count());
      const std::string errors = Errors();
      const std::string ending(kEdgeNothingFound);
      ASSERT_LE(ending.size(), errors.size());
      EXPECT_EQ(ending, errors.substr(errors.size() - ending.size()));
    }
  }
}

}  // namespace
