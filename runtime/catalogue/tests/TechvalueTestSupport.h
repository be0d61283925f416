// TechvalueTestSupport.h - invented unit tables and the fixture that installs them for the tests of
// technical values, technical vectors, the unit format table and technical values in the store.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "catalogue/objects/COpTechvalue.h"
#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/units/CUnitProfileServer.h"
#include "catalogue/units/CUnitServer.h"
#include "foundation/data/CDBServer.h"
#include "platform/tests/support/TempFolder.h"

// Invented dimensions: LENGTH with the reference unit m; SPEED with the reference unit m/s.
inline constexpr const char* kTechvalueTestDimensions =
    "CREATE TABLE QNTR_DIMENSIONS (QNCR_ID TEXT, QNCR_UNITID TEXT, QNCR_US INTEGER, QNCR_SI INTEGER, "
    "QNCR_BASE INTEGER, QNCR_CONVERTFACTOR REAL, QNCR_CONVERTCONSTANT REAL);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('LENGTH', 'm', 0, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('LENGTH', 'km', 0, 1, 0, 1000, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('LENGTH', 'mm', 0, 1, 0, 0.001, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('LENGTH', 'in', 1, 0, 0, 0.0254, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('LENGTH', 'ft', 1, 0, 0, 0.3048, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('SPEED', 'm/s', 0, 1, 1, 1, 0);";

// DIST_P keeps its numbers in km (so a value in m is divided by 1000); PAIR_P lists two units out
// of order; "ft" is in no profile and falls to the dimension's pseudo-profile.
inline constexpr const char* kTechvalueTestProfiles =
    "CREATE TABLE QNTR_UNITPROFILES (QNCR_ID TEXT, QNCR_UNITID TEXT, QNCR_BASE INTEGER, QNCR_DEF_US INTEGER, "
    "QNCR_DEF_SI INTEGER, QNCR_FORMAT TEXT, QNCR_SORT INTEGER);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('DIST_P', 'km', 1, 0, 1, '%.3f', 1);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('DIST_P', 'm', 0, 0, 0, '%.1f', 2);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('DIST_P', 'mm', 0, 0, 0, '%.0f', 3);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('DIST_P', 'in', 0, 1, 0, '%.2f', 4);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('SPEED_P', 'm/s', 1, 1, 1, '%.2f', 1);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('PAIR_P', 'm', 1, 0, 1, '%.2f', 2);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('PAIR_P', 'mm', 0, 1, 0, '%.0f', 1);";

// The data description server's part: one shared unit operator per known profile, made on first
// ask.
inline std::map<CLunexString, std::unique_ptr<COpTechvalue>>* g_techvalueTestOperators = nullptr;

inline IQNObject* TechvalueTestOperatorLookup(const CLunexString& profile) {
  auto& operators = *g_techvalueTestOperators;
  auto found = operators.find(profile);
  if (found == operators.end()) {
    // Only profiles of the catalogue have an operator.
    if (CQNSUnitProfileServer::Instance().GetBaseUnit(profile).empty()) return nullptr;
    auto created = std::make_unique<COpTechvalue>();
    if (!created->SetValueText("ID", profile, nullptr)) return nullptr;
    found = operators.emplace(profile, std::move(created)).first;
  }
  return found->second.get();
}

// The unit tables above in a fresh catalogue database (the standard connection of the
// application's database server), the unit servers reading it, the operator lookup installed and
// the unit-operator preference off.
class CTechvalueUnitTablesTest : public testing::Test {
protected:
  void SetUp() override {
    const std::string file = m_folder + "/catalogue.db";
    { std::ofstream created(file); }
    m_connection = m_server.InitDB("SQLITE;" + file, CDBServer::kStandardName);
    ASSERT_NE(m_connection, nullptr);
    ASSERT_TRUE(m_server.Exec(m_connection, kTechvalueTestDimensions));
    ASSERT_TRUE(m_server.Exec(m_connection, kTechvalueTestProfiles));
    SetApplicationDBServer(&m_server);
    CQNSUnitServer::Instance().Reset();
    CQNSUnitProfileServer::Instance().Reset();
    g_techvalueTestOperators = &m_operators;
    CQNTechvalue::SetOperatorLookup(&TechvalueTestOperatorLookup);
    CQNTechvalue::SetUnitOpPreference(false);
  }
  void TearDown() override {
    CQNTechvalue::SetUnitOpPreference(false);
    CQNTechvalue::SetOperatorLookup(nullptr);
    g_techvalueTestOperators = nullptr;
    CQNSUnitServer::Instance().Reset();
    CQNSUnitProfileServer::Instance().Reset();
    SetApplicationDBServer(nullptr);
    EXPECT_TRUE(m_server.CloseAll());
  }

  CTempFolder m_tempFolder{"techvalue"};
  const std::string m_folder = m_tempFolder.Path();
  CDBServer m_server;
  CDBConnection* m_connection = nullptr;
  std::map<CLunexString, std::unique_ptr<COpTechvalue>> m_operators;
};
