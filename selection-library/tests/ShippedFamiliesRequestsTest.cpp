// ShippedFamiliesRequestsTest.cpp - the combination search over the database the program ships,
// for the motor families beside the servo range: each list kind the builders serve finds drives
// of its family, and every size of the family among them.
//
// The requests are those the program makes from a filter: the motor family, the controller
// family and the supply's short type, at 400 V and 4 kHz. The families grow from the fixture's
// worked motors by a size factor, and each ladder of controllers from the worked controller by
// its class, so a size whose currents no class suits, or whose figures no longer fit each other
// (a peak torque no current gives, a corner speed beyond the bus, a braking current no controller
// carries), is missing from the table. The sizes are read from the database's list of type codes.
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/tests/AuswahllisteTestAccess.h"
#include "selection-library/tests/ResultRowTestAccess.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

struct SFamilyRequest {
  const char* name;
  Listenarten kind;
  const char16_t* motor;
  const char16_t* controller;
  const char16_t* supply;
  // The speed an S1 list asks for, within every size's maximum speed (0: none).
  int32_t operatingSpeed;
};

const SFamilyRequest kFamilyRequests[] = {
    {"asynchronous main spindle", alHSP, u"ASM", u"DQC", u"TVS540", 0},
    {"asynchronous S1", alS1, u"ASM", u"DQC", u"TVS540", 2000},
    {"asynchronous servo", alServo, u"ASM", u"DQC", u"TVS540", 0},
    {"synchronous main spindle", alHSPSyn, u"SPQ", u"DQC", u"FVS540", 0},
    {"synchronous S1", alS1Syn, u"SPQ", u"DQC", u"FVS540", 1500},
    {"torque motor main", alHSPQRV, u"QRV", u"DQC", u"FVS540", 0},
    {"torque motor S1", alS1QRV, u"QRV", u"DQC", u"FVS540", 300},
    {"torque motor servo", alServoQRV, u"QRV", u"DQC", u"FVS540", 0},
    {"linear servo", alServoRVJ, u"RVJ", u"DQC", u"FVS540", 0},
    {"high-speed spindle main", alHSPQXZHS, u"HSM", u"GVZ", u"FVS540", 0},
    {"high-speed spindle S1", alS1QXZHS, u"HSM", u"GVZ", u"FVS540", 12000},
    {"high-speed spindle servo", alServoQXZHS, u"HSM", u"GVZ", u"FVS540", 0},
};

// The ladders of controllers, each with its worked controller.
constexpr const char16_t* kAsyncLadder =
    u"DQC006-1-NN:DQC009-1-NN:DQC013-1-NN:DQC018-1-NN:DQC027-1-NN:DQC036-1-NN:DQC054-1-NN:DQC072-1-NN";
constexpr const char16_t* kSpindleLadder =
    u"DQC015-1-NN:DQC021-1-NN:DQC033-1-NN:DQC042-1-NN:DQC060-1-NN:DQC084-1-NN:DQC120-1-NN";
constexpr const char16_t* kTorqueLadder =
    u"DQC008-1-NN:DQC014-1-NN:DQC020-1-NN:DQC028-1-NN:DQC044-1-NN:DQC056-1-NN:DQC080-1-NN";
constexpr const char16_t* kLinearLadder = u"DQC005-1-NN:DQC012-1-NN:DQC024-1-NN:DQC048-1-NN";
constexpr const char16_t* kHighSpeedLadder = u"GVZ01-015-NN:GVZ01-030-NN:GVZ01-060-NN:GVZ01-090-NN";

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

class ShippedFamiliesRequestsTest : public ::testing::TestWithParam<SFamilyRequest> {
protected:
  ~ShippedFamiliesRequestsTest() override { static_cast<void>(SafeArrayDestroy(m_table)); }

  std::string Text(int32_t row, int32_t column) const {
    return ToText(TableCell(m_table, row, column).Get());
  }

  int32_t Column(const char* symbol) const {
    for (int32_t j = 0; j < TableBound(m_table, 2); ++j) {
      if (Text(0, j) == symbol) return j;
    }
    ADD_FAILURE() << "no column " << symbol;
    return 0;
  }

  CDecimalSeparatorScope m_separator{'.'};
  CTechDatabaseCopy m_database{nullptr, CORVANE_SHIPPED_TECHDB_PATH};
  SAFEARRAY* m_table = nullptr;
};

TEST_P(ShippedFamiliesRequestsTest, FindsEverySizeOfTheFamily) {
  const SFamilyRequest& request = GetParam();
  // The family's sizes: the listed codes of its own frames (the fixture's worked motor aside).
  std::set<std::string> sizes;
  for (const std::u16string& code :
       ListedCodes(CORVANE_SHIPPED_TECHDB_PATH, (Utf16ToUtf8(request.motor) + "[0-9]*").c_str()))
    sizes.insert(Utf16ToUtf8(code).substr(0, 7));
  ASSERT_GE(sizes.size(), 6u);
  CInterfacePtr<CAuswahlliste> selection = m_database.OpenSelection();
  selection->SetzeStandardwerte(request.kind);
  ASSERT_EQ(S_OK, selection->put_PWMFrequenz(4));
  if (request.operatingSpeed > 0) {
    ASSERT_EQ(S_OK, selection->put_Betriebsdrehzahl(request.operatingSpeed));
  }
  CBstr motor(request.motor), controller(request.controller), supply(request.supply);
  VARIANT_BOOL found = VARIANT_FALSE;
  ASSERT_EQ(S_OK, selection->FindeKombinationen(&m_table, motor.Get(), controller.Get(), supply.Get(),
                                                request.kind, &found));
  ASSERT_NE(VARIANT_FALSE, found) << ErrorStringOf(*selection.Get());
  const int32_t rows = TableBound(m_table, 1);
  const int32_t motorColumn = Column("Motor"), controllerColumn = Column("Regelgeraet");
  std::set<std::string> listed, controllers;
  for (int32_t row = 1; row <= rows; ++row) {
    const std::string code = Text(row, motorColumn);
    EXPECT_EQ(0u, code.rfind(Utf16ToUtf8(request.motor), 0)) << row << ": " << code;
    EXPECT_EQ(0u, Text(row, controllerColumn).rfind(Utf16ToUtf8(request.controller), 0)) << row;
    listed.insert(code.substr(0, 7));
    controllers.insert(Text(row, controllerColumn));
  }
  for (const std::string& size : sizes) EXPECT_EQ(1u, listed.count(size)) << "no drive for " << size;
  std::cout << "[ shipped ] " << request.name << ": " << rows << " rows, " << listed.size() << " motors, "
            << controllers.size() << " controllers\n";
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
