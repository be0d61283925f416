// DetailsTestSupport.h - what the details and workbook tests of the rotary families share: the
// filter fixture with the page's texts and the units' names, a rotary servo drive of the
// library's SMP080C kind, and the lines, rows and points as plain values.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "selection-client/data/CDrive.h"
#include "selection-client/filters/ABaseFilter.h"
#include "selection-client/motor-selection/CDetailsAssistent.h"
#include "selection-client/motor-selection/DetailsLine.h"
#include "selection-client/tests/FilterTestSupport.h"

// The cooling name takes two steps, from "COOLING_1" to "COOLING_1_NAME" and from there to the
// text. The number matches the cooling setting of FillServoDrive. Speeds and times are written
// with up to six significant digits, so 0.2 appears as "0.2" without trailing zeros.
inline constexpr const char* kDetailsTranslations = R"(
INSERT INTO QNTR_DICTIONARY VALUES ('Selected Drive', 'Selected drive');
INSERT INTO QNTR_DICTIONARY VALUES ('CHARACTERISTIC_ROTATIVE', 'rotary');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_FREQUENCY', 'kHz');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_NMAX', '1/min');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MDN', 'Nm');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MMAX', 'Nm');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MKB', 'Nm');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_MEFF', 'Nm');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_T_MMAX', 's');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_JMOTOR', 'kgm2');
INSERT INTO QNTR_DICTIONARY VALUES ('UNIT_SB', 'A');
INSERT INTO QNTR_DICTIONARY VALUES ('COOLING_1', 'COOLING_1_NAME');
INSERT INTO QNTR_DICTIONARY VALUES ('COOLING_1_NAME', 'natural air');
INSERT INTO QNTR_DICTIONARY VALUES ('Ratio JLoad / JMotor', 'Ratio of inertias');
INSERT INTO QNTR_DICTIONARY VALUES ('Ratio JLoad / JMotorJBrake', 'Ratio with brake');
INSERT INTO QNTR_DICTIONARY VALUES ('No Detailed Values', 'no details');
INSERT INTO QNTR_DICTIONARY VALUES ('AF_MCONT', 'Use Mcont');
INSERT INTO QNTR_DICTIONARY VALUES ('Limitation of Jerk', 'Jerk limit');
INSERT INTO QNTR_DICTIONARY VALUES ('active', 'on');
INSERT INTO QNTR_DICTIONARY VALUES ('not active', 'off');
INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('64', '1/min');
INSERT INTO QNTR_UNIT_TRANSLATIONS VALUES ('16', 's');
INSERT INTO UNIT_FORMATTING VALUES ('64', '%.6lg');
INSERT INTO UNIT_FORMATTING VALUES ('16', '%.6lg');
)";

class CDetailsTest : public CFilterTest {
protected:
  void SetUp() override {
    CFilterTest::SetUp();
    // A fatal failure in the base set-up does not stop this function by itself, and the steps
    // below need the open database.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_server.Exec(m_connection, kDetailsTranslations));
    // The table is dropped and read again because the rows above were inserted after the base
    // set-up. The language is chosen once the new rows are loaded.
    m_translations->FreeTranslationTable();
    m_translations->LoadTranslateTable();
    m_translations->SetLanguage("EN");
    ASSERT_GT(m_labels->Load(""), 0);
    ASSERT_TRUE(m_labels->SetLanguage("EN"));
    std::vector<CUnitFormatRow> formats;
    ASSERT_TRUE(ReadUnitFormatsFromDatabase(formats));
    GetUnitFormatTable().Fill(formats);
  }

  // The library's SMP080C on controller RG1, cooled by natural air, its cache under "J-KEY".
  static void FillServoDrive(CDrive& drive) {
    // The attributes are stored as texts, the way a result row holds them; just the inertia below
    // is set as a number.
    const std::pair<const char*, const char*> values[] = {
        {"Motor", "SMP080C"}, {"Regelgeraet", "RG1"}, {"Zusatz", "ZK"}, {"Netz", "400"},
        {"PWM", "4"},         {"Nmax", "6000"},       {"M0", "3"},      {"Mmax", "9"},
        {"MKB", "7"},         {"ED", "100"},          {"tMmax", "0.2"}, {"SB", "12"},
        {"n0", "3000"},       {"Mkb0", "5"},          {"Md0", "2"}};
    for (const auto& [name, text] : values) drive.SetString(name, text);
    drive.SetDouble("J", 0.002);
    // A test that wants details from a cache has to add that cache under this key.
    drive.SetCacheDataId("J-KEY");
    drive.GetSettings().cooling = 1;
  }
  // The invented combination with drive family DF1.
  static void ReadServoFilter(ABaseFilter& filter) {
    // The family must be in the store before the filter reads its fields. If storing fails, the
    // assertion leaves just this helper, so the caller goes on with an unread filter although the
    // test is marked as failed.
    ASSERT_TRUE(CQNSStore::SetString(CLunexString(kBase) + ".FILTER_FIELDS.ANTRIEBSFAMILIE", "DF1"));
    ReadInventedCombination(filter, "SMP080C", "RG1");
  }

  static std::vector<DetailsLine> LinesOf(const DetailsLineList& list) {
    DetailsLineVector vector;
    list.ToVector(vector);
    std::vector<DetailsLine> lines;
    // The key of each entry is dropped and the order of the list kept, so that tests can address
    // lines by position.
    for (const auto& entry : vector) lines.push_back(entry.second);
    return lines;
  }
  // ID, TEXT, VALUE and UNIT.
  static std::vector<std::string> Row(const DetailsLine& line) {
    // Plain strings and pairs let googletest compare whole rows and print both sides when they
    // differ, so the helpers convert the program's own types before any comparison.
    return {line.id.c_str(), line.text.c_str(), line.value.c_str(), line.unit.c_str()};
  }
  static std::vector<std::string> Cells(const std::vector<CLunexString>& row) {
    std::vector<std::string> cells;
    for (const CLunexString& cell : row) cells.push_back(cell.c_str());
    return cells;
  }
  static std::vector<std::pair<double, double>> Points(const CDetailsAssistent::CurvePointList& points) {
    std::vector<std::pair<double, double>> pairs;
    for (const auto& point : points) pairs.emplace_back(point.x, point.y);
    return pairs;
  }
};
