// SelectionClientTestSupport.h - the sizing tests' unit tables with the units of the drive records,
// the runtime host's translation table over invented texts of the result table, and helpers that
// build the selection library's result arrays.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <memory>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/data/CDBServer.h"
#include "host/languages/CQNTranslationTable.h"
#include "mechanics/tests/MechanicsTestSupport.h"
#include "platform/automation/SafeArray.h"
#include "platform/automation/Variant.h"
#include "platform/tests/support/TempFolder.h"

// Torque (Nm), power (W, kW) and energy (Ws) beside the mechanics tests' units.
inline constexpr const char* kClientTestUnits =
    "INSERT INTO QNTR_DIMENSIONS VALUES ('POWER', '49', 0, 1, 1, 1, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('POWER', '50', 0, 1, 0, 1000, 0);"
    "INSERT INTO QNTR_DIMENSIONS VALUES ('ENERGY', '118', 0, 1, 1, 1, 0);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('POWER', '49', 1, 0, 1, '', 1);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('POWER', '50', 0, 0, 0, '', 2);"
    "INSERT INTO QNTR_UNITPROFILES VALUES ('ENERGY', '118', 1, 0, 1, '', 1);"
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('37', 'Nm');"
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('49', 'W');"
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('50', 'kW');"
    "INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('118', 'Ws');"
    "INSERT INTO UNIT_FORMATTING VALUES ('49', '%.1lf');"
    "INSERT INTO UNIT_FORMATTING VALUES ('118', '%.0lf');";

// The texts of the result table; "HEADER_Mmax" is left out, so that column shows its bare name.
inline constexpr const char* kClientTestTranslations =
    "CREATE TABLE SPRACHEN (id TEXT, ersatz_sprache TEXT);"
    "INSERT INTO SPRACHEN VALUES ('EN', '');"
    "CREATE TABLE QNTR_DICTIONARY (QNCR_CODE TEXT, EN TEXT);"
    "INSERT INTO QNTR_DICTIONARY VALUES ('DRIVE_WITHOUT', 'without');"
    "INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Kuehlart', 'Cooling');"
    "INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Motor', 'Motor type');"
    "INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_Fmax', 'Peak force');"
    "INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_UTILIZATION_FACTOR_MCONT', 'Torque use S1');"
    "INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_UTILIZATION_FACTOR_MMAX', 'Torque use peak');"
    "INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_UTILIZATION_FACTOR_FCONT', 'Force use S1');"
    "INSERT INTO QNTR_DICTIONARY VALUES ('HEADER_UTILIZATION_FACTOR_FMAX', 'Force use peak');"
    "INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_UTILIZATION_FACTOR_MCONT', 'Continuous torque in %');"
    "INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_UTILIZATION_FACTOR_MMAX', 'Peak torque in %');"
    "INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_UTILIZATION_FACTOR_FCONT', 'Continuous force in %');"
    "INSERT INTO QNTR_DICTIONARY VALUES ('TOOLTIP_UTILIZATION_FACTOR_FMAX', 'Peak force in %');"
    "INSERT INTO QNTR_DICTIONARY VALUES ('CLICK_TO_SORT', 'Click to sort');";

inline CQNTranslationTable* g_clientTestTranslations = nullptr;

inline CLunexString ClientTestTranslate(const CLunexString& key) {
  return g_clientTestTranslations->TranslateText(key);
}

// The mechanics tests' unit tables with the rows above, the host's translation table in English
// installed as the application's translator, and the tests' store node "TMP.CLIENT_TEST" removed
// before and after.
class CSelectionClientTest : public CMechanicsUnitTablesTest {
protected:
  static constexpr const char* kTestRoot = "TMP.CLIENT_TEST";

  void SetUp() override {
    CMechanicsUnitTablesTest::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    (void)CQNSStore::Remove(kTestRoot);
    ASSERT_TRUE(m_server.Exec(m_connection, kClientTestUnits));
    ASSERT_TRUE(m_server.Exec(m_connection, kClientTestTranslations));
    CQNSUnitServer::Instance().Reset();
    CQNSUnitProfileServer::Instance().Reset();
    ASSERT_GT(m_labels->Load(""), 0);
    ASSERT_TRUE(m_labels->SetLanguage("EN"));
    // The reset took the unit translator away.
    CQNSUnitProfileServer::Instance().SetUnitTranslator(&m_unitTranslator);
    std::vector<CUnitFormatRow> formats;
    ASSERT_TRUE(ReadUnitFormatsFromDatabase(formats));
    GetUnitFormatTable().Fill(formats);
    m_translations = std::make_unique<CQNTranslationTable>(m_server, nullptr);
    m_translations->LoadTranslateTable();
    m_translations->SetLanguage("EN");
    g_clientTestTranslations = m_translations.get();
    CRuntimeContext::Instance().SetTranslator(&ClientTestTranslate);
  }
  void TearDown() override {
    CRuntimeContext::Instance().SetTranslator(nullptr);
    g_clientTestTranslations = nullptr;
    m_translations.reset();
    (void)CQNSStore::Remove(kTestRoot);
    CMechanicsUnitTablesTest::TearDown();
  }

  std::unique_ptr<CQNTranslationTable> m_translations;
};

// A new SQLite file in the folder opened under the alias on the server, with the statements run.
inline void OpenClientTestDatabase(CDBServer& server, const CTempFolder& folder, const char* file,
                                   const char* alias, const char* statements) {
  const std::string path = folder.PathOf(file);
  { std::ofstream created(path); }
  CDBConnection* connection = server.InitDB("SQLITE;" + path, alias);
  ASSERT_NE(nullptr, connection);
  ASSERT_TRUE(server.Exec(connection, statements));
}

// The store's text at the key, "" when absent.
inline CLunexString ClientStoreText(const CLunexString& key) {
  CLunexString text;
  (void)CQNSStore::GetString(key, text);
  return text;
}

// A cell of a result array.
inline CVariantValue Cell(const char* text) { return CVariantValue::FromUtf8(text); }
inline CVariantValue Cell(double value) { return CVariantValue(value); }
inline CVariantValue Cell(float value) { return CVariantValue(value); }
inline CVariantValue Cell(int32_t value) { return CVariantValue(value); }
inline CVariantValue Cell(int16_t value) { return CVariantValue(value); }

// A two-dimensional array of VARIANTs, rows first, with the rows given and the lower bounds.
inline CSafeArrayPtr MakeResultArray(const std::vector<std::vector<CVariantValue>>& rows,
                                     int32_t rowLower = 0, int32_t columnLower = 0) {
  const uint32_t columns = rows.empty() ? 0 : static_cast<uint32_t>(rows[0].size());
  SAFEARRAYBOUND bounds[2];
  bounds[0].cElements = static_cast<uint32_t>(rows.size());
  bounds[0].lLbound = rowLower;
  bounds[1].cElements = columns;
  bounds[1].lLbound = columnLower;
  CSafeArrayPtr array(SafeArrayCreate(VT_VARIANT, 2, bounds));
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      const int32_t indices[2] = {rowLower + static_cast<int32_t>(r), columnLower + static_cast<int32_t>(c)};
      EXPECT_EQ(SafeArrayPutElement(array.Get(), indices, &rows[r][c].Get()), S_OK);
    }
  }
  return array;
}
