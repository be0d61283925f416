// ShippedFamiliesRequestsTest.cpp - the list runs of the motor families beside the servo range
// over the database the program ships: in every list kind its builders serve, every size of
// the family finds a drive among the controllers of its ladder.
//
// The families grow from the fixture's worked motors by a size factor, and each ladder of
// controllers from the worked controller by the class, so a size whose currents the ladder
// does not suit, or whose figures no longer fit each other (a peak torque no current gives, a
// corner speed above the bus), lists no row. The motors and controllers are read from the
// database's list of type codes; the supplies are the fixture's (FVS540, and TVS540 with the same
// DC-bus powers for the asynchronous motors), at 400 V and 4 kHz.
#include "selection-library/interface/Auswahlliste.h"

#include "platform/automation/ErrorInfo.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/tests/AuswahllisteTestAccess.h"
#include "selection-library/tests/ResultRowTestAccess.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct SFamilyRequest {
  const char* name;
  Listenarten kind;
  // A GLOB pattern of the listed codes of the family's motors; its controllers.
  const char* motors;
  const char16_t* controllers;
  const char16_t* supply;
  // The speed an S1 list asks for, within every size's maximum speed.
  int32_t operatingSpeed;
};

// The ladders of controllers, each with its worked controller.
constexpr const char16_t* kAsyncLadder =
    u"DQC006-1-NN:DQC009-1-NN:DQC013-1-NN:DQC018-1-NN:DQC027-1-NN:DQC036-1-NN:DQC054-1-NN:DQC072-1-NN";
constexpr const char16_t* kSpindleLadder =
    u"DQC015-1-NN:DQC021-1-NN:DQC033-1-NN:DQC042-1-NN:DQC060-1-NN:DQC084-1-NN:DQC120-1-NN";
constexpr const char16_t* kTorqueLadder =
    u"DQC008-1-NN:DQC014-1-NN:DQC020-1-NN:DQC028-1-NN:DQC040-1-NN:DQC056-1-NN:DQC080-1-NN";
constexpr const char16_t* kLinearLadder = u"DQC005-1-NN:DQC012-1-NN:DQC024-1-NN:DQC048-1-NN";
constexpr const char16_t* kHighSpeedLadder = u"GVZ01-015-NN:GVZ01-030-NN:GVZ01-060-NN:GVZ01-090-NN";

const SFamilyRequest kFamilyRequests[] = {
    {"asynchronous main spindle", alHSP, "ASM[0-9]*", kAsyncLadder, u"TVS540-1", 0},
    {"asynchronous S1", alS1, "ASM[0-9]*", kAsyncLadder, u"TVS540-1", 2000},
    {"asynchronous servo", alServo, "ASM[0-9]*", kAsyncLadder, u"TVS540-1", 0},
    {"synchronous main spindle", alHSPSyn, "SPQ[0-9]*", kSpindleLadder, u"FVS540-1", 0},
    {"synchronous S1", alS1Syn, "SPQ[0-9]*", kSpindleLadder, u"FVS540-1", 1500},
    {"torque motor main", alHSPQRV, "QRV[0-9]*", kTorqueLadder, u"FVS540-1", 0},
    {"torque motor S1", alS1QRV, "QRV[0-9]*", kTorqueLadder, u"FVS540-1", 300},
    {"torque motor servo", alServoQRV, "QRV[0-9]*", kTorqueLadder, u"FVS540-1", 0},
    {"linear servo", alServoRVJ, "RVJ[0-9]*", kLinearLadder, u"FVS540-1", 0},
    {"high-speed spindle main", alHSPQXZHS, "HSM[0-9]*", kHighSpeedLadder, u"FVS540-1", 0},
    {"high-speed spindle S1", alS1QXZHS, "HSM[0-9]*", kHighSpeedLadder, u"FVS540-1", 12000},
    {"high-speed spindle servo", alServoQXZHS, "HSM[0-9]*", kHighSpeedLadder, u"FVS540-1", 0},
};

std::vector<std::u16string> ListedCodes(const std::string& path, const char* pattern) {
  std::vector<std::u16string> codes;
  sqlite3* database = nullptr;
  if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database,
                           "SELECT TYPENSCHLUESSEL FROM TYPENSCHLUESSEL WHERE TYPENSCHLUESSEL GLOB ?", -1,
                           &statement, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(statement, 1, pattern, -1, SQLITE_STATIC);
      while (sqlite3_step(statement) == SQLITE_ROW)
        codes.push_back(Utf8ToUtf16(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(database);
  return codes;
}

bool IsServoKind(Listenarten kind) {
  return kind == alServo || kind == alServosyn || kind == alServoQRV || kind == alServoRVJ ||
         kind == alServoQXZHS;
}

class ShippedFamiliesRequestsTest : public ::testing::TestWithParam<SFamilyRequest> {
protected:
  CInterfacePtr<CAuswahlliste> Selection(const SFamilyRequest& request) const {
    CInterfacePtr<CAuswahlliste> selection = m_database.OpenSelection();
    selection->SetzeStandardwerte(request.kind);
    EXPECT_EQ(S_OK, selection->put_PWMFrequenz(4));
    EXPECT_EQ(S_OK, selection->put_SpannungsToleranz(0.0));
    EXPECT_EQ(S_OK, selection->put_fUmgeb(100.0));
    if (request.operatingSpeed > 0) EXPECT_EQ(S_OK, selection->put_Betriebsdrehzahl(request.operatingSpeed));
    if (IsServoKind(request.kind))
      EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Beschleunigungszeit, *selection.Get(), u"1,5"));
    if (request.kind == alServoRVJ) {
      CBstr mounting(u"A");
      EXPECT_EQ(S_OK, selection->put_Anbauart(mounting.Get()));
    }
    return selection;
  }

  CDecimalSeparatorScope m_separator{'.'};
  CTechDatabaseCopy m_database{nullptr, CORVANE_SHIPPED_TECHDB_PATH};
};

TEST_P(ShippedFamiliesRequestsTest, EverySizeFindsADriveOfItsLadder) {
  const SFamilyRequest& request = GetParam();
  const std::vector<std::u16string> motors = ListedCodes(CORVANE_SHIPPED_TECHDB_PATH, request.motors);
  ASSERT_GE(motors.size(), 6u);
  const std::u16string joined = request.controllers;
  int32_t rows = 0;
  std::vector<std::string> missing;
  for (const std::u16string& motor : motors) {
    CInterfacePtr<CAuswahlliste> selection = Selection(request);
    CInterfacePtr<_Zeilen> list;
    const HRESULT result = RunListOf(*selection.Get(), motor, joined, request.supply, request.kind, list);
    CErrorInformation info;
    ASSERT_EQ(S_OK, result) << Utf16ToUtf8(motor) << ": "
                            << (GetErrorInfo(info) ? info.source + ": " + info.description : std::string());
    const int32_t count = list ? RowCountOf(*list.Get()) : 0;
    if (count == 0)
      missing.push_back(Utf16ToUtf8(motor) + ": " + ErrorStringOf(*selection.Get()).substr(0, 300));
    rows += count;
  }
  for (const std::string& line : missing) ADD_FAILURE() << "no drive for " << line;
  std::cout << "[ shipped ] " << request.name << ": " << rows << " rows, " << motors.size() - missing.size()
            << " of " << motors.size() << " motors\n";
}

// The further synchronous family ZRK has row builders of its own that no list kind calls: each
// size gives its main, S1 and servo row with some controller of the torque motors' ladder.
TEST(ShippedFurtherFamilyTest, EverySizeGivesItsMainS1AndServoRows) {
  CDecimalSeparatorScope separator{'.'};
  CTechDatabaseCopy database{nullptr, CORVANE_SHIPPED_TECHDB_PATH};
  const std::vector<std::u16string> motors = ListedCodes(CORVANE_SHIPPED_TECHDB_PATH, "ZRK[0-9]*");
  ASSERT_GE(motors.size(), 6u);
  std::vector<std::u16string> controllers;
  for (std::u16string_view rest = kTorqueLadder; !rest.empty();) {
    const size_t colon = rest.find(u':');
    controllers.emplace_back(rest.substr(0, colon));
    rest = colon == std::u16string_view::npos ? std::u16string_view() : rest.substr(colon + 1);
  }
  using Builder = std::function<CInterfacePtr<_Zeile>(CAuswahllisteTestAccess&, CSafeArrayPtr&)>;
  const std::pair<const char*, Builder> builders[] = {
      {"main", [](CAuswahllisteTestAccess& access,
                  CSafeArrayPtr& curve) { return access.ErzeugeZeileHSPZRK(curve); }},
      {"S1", [](CAuswahllisteTestAccess& access,
                CSafeArrayPtr& curve) { return access.ErzeugeZeileS1ZRK(curve, 1); }},
      {"servo", [](CAuswahllisteTestAccess& access,
                   CSafeArrayPtr& curve) { return access.ErzeugeZeileServoZRK(curve, 1.0); }},
  };
  for (const auto& [name, builder] : builders) {
    int32_t rows = 0;
    for (const std::u16string& motor : motors) {
      std::string failures;
      bool found = false;
      for (const std::u16string& controller : controllers) {
        CInterfacePtr<CAuswahlliste> selection = database.OpenSelection();
        selection->SetzeStandardwerte(alHSPQRV);
        EXPECT_EQ(S_OK, selection->put_PWMFrequenz(4));
        EXPECT_EQ(S_OK, selection->put_SpannungsToleranz(0.0));
        EXPECT_EQ(S_OK, selection->put_fUmgeb(100.0));
        EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_motor, *selection.Get(), motor));
        EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Regler, *selection.Get(), controller));
        EXPECT_EQ(S_OK, PutCodeProperty(&CAuswahlliste::put_Versorgung, *selection.Get(), u"FVS540-1"));
        CAuswahllisteTestAccess access(*selection.Get());
        CSafeArrayPtr curve;
        try {
          if (builder(access, curve)) {
            found = true;
            ++rows;
          }
        } catch (const CBasicError& error) {
          failures += Utf16ToUtf8(controller) + ": " + error.Description() + "; ";
        }
      }
      EXPECT_TRUE(found) << name << " row of " << Utf16ToUtf8(motor) << ": " << failures;
    }
    std::cout << "[ shipped ] ZRK " << name << ": " << rows << " rows of " << motors.size() << " motors\n";
  }
}

INSTANTIATE_TEST_SUITE_P(EachListKind, ShippedFamiliesRequestsTest, ::testing::ValuesIn(kFamilyRequests),
                         [](const ::testing::TestParamInfo<SFamilyRequest>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c != '\0'; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

}  // namespace
