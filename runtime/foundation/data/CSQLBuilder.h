// CSQLBuilder.h - stored statements: SQL texts whose placeholders are filled from outside values.
//
// A stored statement is a row of SQL_STATEMENTS; its placeholders are described by the rows of
// SQL_IN_VARS (placeholder text, variable name, format, context). Building one:
//   1. every tab is deleted and every comment from "--" to the next line feed (both included;
//      to the end when no line feed follows) is removed;
//   2. for each SQL_IN_VARS row in query order the variable's value is looked up;
//   3. all placeholders are replaced in ONE pass over the text: an inserted value is never
//      scanned again, so a value that holds another placeholder's text, a quote or "--" stays
//      data. Where two placeholders start at the same place, the longer one is taken ("@ID2"
//      is not "@ID" followed by "2"), also when the longer one has no value and stays; of two
//      rows with one placeholder the first counts.
// Values enter as SQL literals only: format "text" (any case) gives a string literal with every
// quote doubled (O'Neil gives 'O''Neil'); any other format takes the value when it is a plain
// decimal number (sign, digits with at most one point, exponent) and "0" otherwise.
// Format "sql" is SQL text that the program built itself (the document search's keyword joins,
// made only from quoted words): it is taken as it is, but only from a search object's
// GetStatementSql. A mask or store value never fills it: such a placeholder stays and is logged.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "foundation/text/CLunexString.h"

class CDBConnection;
class CDBServer;

// Variable name -> value text: a page's submitted values (the mask) or a caller's variables.
using CStatementVariableMap = std::map<CLunexString, CLunexString>;

// The variables of the document search, which lives above the foundation.
class IStatementValueSource {
public:
  virtual ~IStatementValueSource() = default;
  // The value of the variable; false when the source has none of that name.
  [[nodiscard]] virtual bool GetStatementValue(const CLunexString& name, CLunexString& value) = 0;
  // SQL text of the variable that the program built itself (format "sql"); false when the
  // source has none of that name.
  [[nodiscard]] virtual bool GetStatementSql(const CLunexString& /*name*/, CLunexString& /*sql*/) {
    return false;
  }
};

// One SQL_IN_VARS row: what stands in the text, the variable that supplies it, the format in
// lower case and the context ("MASKE" or a store sub-path).
struct CStatementInVar {
  CLunexString placeholder;
  CLunexString variable;
  CLunexString format;
  CLunexString context;
};

// A placeholder and the SQL text that replaces it.
struct CStatementFill {
  CLunexString placeholder;
  CLunexString text;
};

// What a value lookup found: a value, program-built SQL text (inserted as it is), nothing (the
// placeholder stays), or a reason to stop filling (the placeholders found so far are still
// filled).
enum class EStatementLookup { kFound, kFoundSql, kKeep, kStop };
using CStatementLookup = std::function<EStatementLookup(const CStatementInVar& inVar, CLunexString& value)>;

class CSQLBuilder {
public:
  // The context that names the mask instead of a store path.
  static constexpr const char* kMaskContext = "MASKE";
  // The format of program-built SQL text.
  static constexpr const char* kSqlFormat = "sql";

  // Fills the statement from the mask (context "MASKE") or the store at basePath.context.variable.
  // A variable missing from the mask leaves its placeholder and logs a warning; a store path that
  // does not exist gives '' for a text and otherwise logs an error and stops filling (the build
  // still succeeds). False when there is no connection, the statement is empty or SQL_IN_VARS
  // cannot be read.
  [[nodiscard]] static bool Build(CDBServer& server, CLunexString& statement, const CLunexString& id,
                                  CDBConnection* connection, const CLunexString& basePath,
                                  const CStatementVariableMap& mask);
  // The same with the search object in place of the mask; a missing store path stops filling
  // without a log line. False also for an empty id.
  [[nodiscard]] static bool BuildFromSearch(CDBServer& server, CLunexString& statement,
                                            const CLunexString& id, CDBConnection* connection,
                                            IStatementValueSource& search, const CLunexString& basePath);
  // The common steps with the caller's lookup: strip, read SQL_IN_VARS of the id on the
  // connection, look each row up, fill. False as for Build.
  [[nodiscard]] static bool BuildWithLookup(CDBServer& server, CLunexString& statement,
                                            const CLunexString& id, CDBConnection* connection,
                                            const CStatementLookup& lookup);

  // Step 1 above, in place.
  static void StripStatementText(CLunexString& text);
  // Every backslash followed by "n" becomes a line feed (how SQL_STATEMENTS writes them).
  static void DecodeLineFeeds(CLunexString& text);
  // The inside of an SQL string literal: every single quote doubled.
  static CLunexString DoubleQuotes(const CLunexString& value);
  // The value as an SQL string literal: in single quotes, every single quote doubled.
  static CLunexString QuoteText(const CLunexString& value);
  // Optional sign, digits with at most one decimal point (at least one digit), optional exponent
  // ("e" or "E", optional sign, digits); nothing else, no blanks.
  static bool IsNumberText(const CLunexString& text);
  // The literal a value becomes in the format (lower case): QuoteText for "text", else the
  // number or "0".
  static CLunexString FormatValue(const CLunexString& value, const CLunexString& format);
  // Step 3 above.
  static CLunexString FillPlaceholders(const CLunexString& text, const std::vector<CStatementFill>& fills);
  // The parts joined with "."; empty parts are left out.
  static CLunexString JoinStorePath(const CLunexString& basePath, const CLunexString& context,
                                    const CLunexString& variable);
};
