// TextDatabaseSource.cpp - a text database (".dtx") made from a plain text source.
#include "foundation/data/TextDatabaseSource.h"

#include <string>
#include <vector>

#include "foundation/data/CTextDB.h"

namespace {

// Collects the source's tables in memory and hands them to the database only after the whole text
// has passed its checks. Each header opens a table, the next line that is neither blank nor a
// comment becomes its column list, and later ones become its rows. The first error ends the
// reading, so the database cleared at the start stays empty.
struct CSourceTable {
  std::string name;
  std::string columns;
  bool hasColumns = false;
  std::vector<CString> rows;
};

// Counts separators plus one, so empty fields count too: "1;;3" and "1;2;" both have 3.
size_t SourceFieldCount(const std::string& line) {
  size_t count = 1;
  for (char ch : line) count += ch == ';' ? 1 : 0;
  return count;
}

bool SourceFail(CLunexString& error, size_t lineNumber, const char* reason) {
  error = "line " + std::to_string(lineNumber) + ": " + reason;
  return false;
}

}  // namespace

bool BuildTextDatabaseFromSource(const CLunexString& source, CTextDB& database, CLunexString& error) {
  database.Clear();
  error.clear();
  std::vector<CSourceTable> tables;
  size_t lineNumber = 0;
  size_t start = 0;
  bool ok = true;
  while (ok && start < source.size()) {
    size_t end = source.find('\n', start);
    if (end == std::string::npos) end = source.size();
    std::string line = source.substr(start, end - start);
    // Without a final line feed, end is the source's size, so start passes it and the loop ends.
    start = end + 1;
    // Skipped lines count too, so an error names the line's real position in the source.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      // The shortest header is "[A]", 3 characters; "[]" has no name and is refused.
      if (line.size() < 3 || line.back() != ']') {
        ok = SourceFail(error, lineNumber, "a table header is \"[NAME]\" with a name");
        break;
      }
      if (!tables.empty() && !tables.back().hasColumns) {
        ok = SourceFail(error, lineNumber, "the table before has no column list");
        break;
      }
      tables.push_back({line.substr(1, line.size() - 2), {}, false, {}});
      continue;
    }
    if (tables.empty()) {
      ok = SourceFail(error, lineNumber, "a row before the first table header");
      break;
    }
    CSourceTable& table = tables.back();
    if (!table.hasColumns) {
      table.columns = line;
      table.hasColumns = true;
    } else if (SourceFieldCount(line) != SourceFieldCount(table.columns)) {
      ok = SourceFail(error, lineNumber, "the row has another number of fields than the table's columns");
    } else {
      table.rows.emplace_back(line.c_str());
    }
  }
  // The check in the loop runs only when another header follows, so the last table needs its own.
  if (ok && !tables.empty() && !tables.back().hasColumns)
    ok = SourceFail(error, lineNumber, "the last table has no column list");
  if (!ok) return false;
  for (const CSourceTable& table : tables)
    (void)database.AddTable(CString(table.name.c_str()), CString(table.columns.c_str()), table.rows);
  return true;
}
