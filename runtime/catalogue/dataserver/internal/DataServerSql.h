// DataServerSql.h - how the data servers put values into their SQL texts.
//
// Private to the data servers. A prepared statement is a text with value places "@s"; FillSql
// fills them in order in one pass, so nothing inserted is read as a place again. A value between
// apostrophes in the statement goes in through SqlInside (apostrophes doubled); a list of ids
// through SqlIdList (comma-separated string literals).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/data/CSQLBuilder.h"
#include "foundation/text/CLunexString.h"

// The text with every apostrophe doubled, for the inside of an SQL string literal.
inline CLunexString SqlInside(const CLunexString& text) { return CSQLBuilder::DoubleQuotes(text); }

// The ids as a comma-separated list of SQL string literals.
inline CLunexString SqlIdList(const std::vector<CLunexString>& ids) {
  CLunexString list;
  for (const CLunexString& id : ids) {
    if (!list.empty()) list += ',';
    list += CSQLBuilder::QuoteText(id);
  }
  return list;
}

// The statement with its "@s" places replaced by the values, in order; places without a value
// become empty.
inline CLunexString FillSql(const CLunexString& statement, std::initializer_list<CLunexString> values) {
  CLunexString result;
  result.reserve(statement.size() + 64);
  auto value = values.begin();
  size_t at = 0;
  while (at < statement.size()) {
    const size_t place = statement.find("@s", at);
    if (place == std::string::npos) {
      result.append(statement, at, std::string::npos);
      break;
    }
    result.append(statement, at, place - at);
    if (value != values.end()) result += *value++;
    at = place + 2;
  }
  return result;
}
