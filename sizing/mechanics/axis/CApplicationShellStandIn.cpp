// CApplicationShellStandIn.cpp - default units, application-database queries and a recording
// drive handler.
#include "mechanics/axis/CApplicationShellStandIn.h"

#include <cstdlib>

#include <sqlite3.h>

#include <utility>

#include "catalogue/units/CUnitProfileServer.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CLunexStringList.h"

// Answers the axis's questions about default units and permitted application combinations. The
// constructor opens the database read-only and the connection is kept until destruction; if
// opening fails it stays null, and the queries then find nothing instead of failing. Every query
// goes through SelectTexts, which flattens the rows into one list of texts that the callers cut up
// again by column count. Default units come from the map passed in, then from the unit profile
// server, and closing an axis is merely recorded.
CApplicationShellStandIn::CApplicationShellStandIn(const CLunexString& databaseFile,
                                                   std::map<CLunexString, CLunexString> defaultUnits)
    : m_defaultUnits(std::move(defaultUnits)) {
  if (sqlite3_open_v2(databaseFile.c_str(), &m_database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    QNLogTrace::GetInstance().GetStream()
        << "CApplicationShellStandIn() cannot open the application database " << databaseFile << ": "
        << sqlite3_errmsg(m_database) << "\n";
    // SQLite can hand out a connection even when opening fails, and it must still be closed. The
    // error text belongs to that connection, so it is logged first.
    sqlite3_close(m_database);
    m_database = nullptr;
  }
}

// Closing a null connection does nothing, so a failed open needs no special case.
CApplicationShellStandIn::~CApplicationShellStandIn() { sqlite3_close(m_database); }

CLunexString CApplicationShellStandIn::GetDefaultUnit(const CLunexString& dimension) {
  if (dimension.IsEmpty()) return {};
  // An entry in the map wins even if its unit is empty; only a missing entry falls through to the
  // base unit of the dimension's profile.
  const auto found = m_defaultUnits.find(dimension);
  if (found != m_defaultUnits.end()) return found->second;
  CQNSUnitProfileServer& profiles = CQNSUnitProfileServer::Instance();
  return profiles.GetBaseUnit(profiles.GetDimensionProfile(dimension));
}

// Appends the cells row by row: two rows of three columns give six texts, with row 1, column 2 at
// index 5, counting from 0. The list is emptied first, and a query that cannot run looks to the
// caller like one without matches.
void CApplicationShellStandIn::SelectTexts(const char* query, const std::vector<CLunexString>& parameters,
                                           CLunexStringList& out) {
  out.Clear();
  if (m_database == nullptr) return;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(m_database, query, -1, &statement, nullptr) != SQLITE_OK) {
    QNLogTrace::GetInstance().GetStream()
        << "CApplicationShellStandIn() query failed: " << sqlite3_errmsg(m_database) << "\n";
    return;
  }
  for (size_t i = 0; i < parameters.size(); ++i) {
    // SQLite counts parameters from 1, so parameters[0] fills ?1. SQLITE_TRANSIENT makes SQLite
    // take its own copy of the text.
    sqlite3_bind_text(statement, static_cast<int>(i + 1), parameters[i].c_str(),
                      static_cast<int>(parameters[i].size()), SQLITE_TRANSIENT);
  }
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const int columns = sqlite3_column_count(statement);
    for (int column = 0; column < columns; ++column) {
      // A NULL cell must still add an entry, otherwise all later cells would shift and the callers
      // would read wrong columns.
      const unsigned char* text = sqlite3_column_text(statement, column);
      // Adding to a list always succeeds.
      (void)out.Add(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
  }
  // A statement left open would make sqlite3_close in the destructor refuse to close the
  // connection.
  sqlite3_finalize(statement);
}

bool CApplicationShellStandIn::GetMotorSelectionClass(const CLunexString& mechanics,
                                                      const CLunexString& motionProfile,
                                                      CLunexString& motorSelection) {
  CLunexStringList rows;
  SelectTexts(
      "SELECT MOTOR_SELECTION FROM APPLICATION_SELECTION WHERE MECHANICS = ?1 AND MOTION_PROFILE = ?2 "
      "LIMIT 1",
      {mechanics, motionProfile}, rows);
  // A row with an empty class counts as no row. The output is written only on success.
  if (rows.GetSize() == 0 || rows[0].IsEmpty()) return false;
  motorSelection = rows[0];
  return true;
}

// Table order decides the order in which the page's combination list names the kinds.
void CApplicationShellStandIn::GetApplicationKinds(bool motionProfiles, CLunexStringList& ids) {
  SelectTexts("SELECT ID FROM APPLICATION_DATA WHERE TYPE = ?1 ORDER BY rowid",
              {motionProfiles ? "MOTION_PROFILE" : "MECHANICS"}, ids);
}

// The flag tells which kind the id itself is; the partners come from the other column.
void CApplicationShellStandIn::GetApplicationPartners(const CLunexString& id, bool motionProfile,
                                                      CLunexStringList& partners) {
  SelectTexts(motionProfile
                  ? "SELECT MECHANICS FROM APPLICATION_SELECTION WHERE MOTION_PROFILE = ?1 ORDER BY rowid"
                  : "SELECT MOTION_PROFILE FROM APPLICATION_SELECTION WHERE MECHANICS = ?1 ORDER BY rowid",
              {id}, partners);
}

void CApplicationShellStandIn::CloseCurrentAxis(const CLunexString& session) {
  m_closedAxisSessions.push_back(session);
}

// Descending text order ranks the matching rows: for a mechanic 'CRANK' its own row comes before
// 'ALL', then the empty text, then NULL, which SQLite sorts lowest. The outputs stay untouched if
// no row matches.
bool CApplicationShellStandIn::GetElementPictureInfo(const CLunexString& id, const CLunexString& mechanic,
                                                     int& left, int& right, CLunexString& picture) {
  CLunexStringList cells;
  SelectTexts(
      "SELECT LEFT_POINT, RIGHT_POINT, PICTURE FROM CONNECTION_ELEMENTS_PICTURE_INFO WHERE ID = ?1 AND "
      "(MECHANIC = 'ALL' OR MECHANIC = '' OR MECHANIC IS NULL OR MECHANIC = ?2) ORDER BY MECHANIC DESC LIMIT "
      "1",
      {id, mechanic}, cells);
  if (cells.GetSize() < 3) return false;
  // A NULL point arrives as empty text and becomes 0.
  left = std::atoi(cells[0].c_str());
  right = std::atoi(cells[1].c_str());
  picture = cells[2];
  // The database writes each backslash of a path twice.
  picture.Replace("\\\\", "\\");
  return true;
}

bool CApplicationShellStandIn::ReadTypicalValues(const CLunexString& dimension,
                                                 std::vector<CTypicalValue>& rows) {
  rows.clear();
  CLunexStringList texts;
  SelectTexts("SELECT ID, WERT, UNIT FROM TYPICAL_VALUES WHERE DIMENSION = ?1 ORDER BY rowid", {dimension},
              texts);
  // Takes three cells per row and stops before an incomplete group: six texts give rows at i = 0
  // and i = 3.
  for (int i = 0; i + 2 < texts.GetSize(); i += 3) rows.push_back({texts[i], texts[i + 1], texts[i + 2]});
  return !rows.empty();
}

// M1 and W1 are not parameters: only rows with both set to 1 can match. The order of the arguments
// must follow ?1 to ?6.
bool CApplicationShellStandIn::IsRotaryKnifeCombinationPossible(bool m2, bool m3, bool m4, bool w2, bool wk1,
                                                                bool wk2) {
  CLunexStringList found;
  SelectTexts(
      "SELECT 1 FROM QM_COMBINATIONS WHERE M1 = 1 AND W1 = 1 AND M2 = ?1 AND M3 = ?2 AND M4 = ?3 AND W2 = ?4 "
      "AND WK1 = ?5 AND WK2 = ?6 LIMIT 1",
      {m2 ? "1" : "0", m3 ? "1" : "0", m4 ? "1" : "0", w2 ? "1" : "0", wk1 ? "1" : "0", wk2 ? "1" : "0"},
      found);
  return found.GetSize() > 0;
}

bool CApplicationShellStandIn::GetDefaultRotaryKnifeCombination(bool& m2, bool& m3, bool& m4, bool& w2,
                                                                bool& wk1, bool& wk2) {
  CLunexStringList cells;
  // The default rows first, then every other one, each in table order.
  SelectTexts(
      "SELECT M2, M3, M4, W2, WK1, WK2 FROM QM_COMBINATIONS ORDER BY CASE WHEN DEFLT = 1 THEN 0 ELSE 1 END, "
      "rowid LIMIT 1",
      {}, cells);
  // Fewer than six cells means no row was found; the flags then keep the caller's values.
  if (cells.GetSize() < 6) return false;
  // Same order as the columns of the SELECT; a change to one needs the same change to the other.
  bool* flags[] = {&m2, &m3, &m4, &w2, &wk1, &wk2};
  // Any number above 0 sets the flag, while NULL, read as empty text, clears it.
  for (int i = 0; i < 6; ++i) *flags[i] = std::atoi(cells[i].c_str()) > 0;
  return true;
}
