// CQNDocIndexSearch.h - the catalogue object that searches the keyword index of documents.
//
// A script fills the search's values (KEYWORDS, LOGOP, LANGUAGES, DOCCLASSES, ROOTNODE, TREL,
// RESULTS, STO_SESSIONPATH), then runs "BUILD_SQL" and "EXECUTE_SQL". The query itself is the
// stored statement "SEARCH_KEYWORDS_AND" or "SEARCH_KEYWORDS_OR" of the catalogue database; this
// object prepares the variables it uses and keeps the finished text as SQL. The products found
// are written into the value store as references to the data server's cached containers.
//
// Invariants:
// 1. Every user text enters the prepared SQL fragments only inside an SQL string literal with
//    every apostrophe doubled; catalogue names (external index tables) and the relation query of
//    the node enter as they are.
// 2. The stored statement receives program-built SQL (format "sql") only from the fragments the
//    last build made here, never from an entry a script set: overwriting "Suchliste" does not
//    put text into a query. The fragments are mirrored as container entries for reading.
// 3. A failed build leaves SQL as it was.
#pragma once

#include <map>

#include "catalogue/objects/CQNContainer.h"
#include "foundation/data/CSQLBuilder.h"

class CDBServer;

class CQNDocIndexSearch : public CQNContainer, public IStatementValueSource {
public:
  // A character -> the external index table that holds the words starting with it.
  using CIndexTableMap = std::map<char, CLunexString>;

  // ResultCol_ProdID := "PRODUCTID"; the external index tables are copied from the process-wide
  // map (SetExternalIndexTables).
  CQNDocIndexSearch();
  CQNDocIndexSearch(const CQNDocIndexSearch& other) = default;
  CQNDocIndexSearch& operator=(const CQNDocIndexSearch& other) = default;
  ~CQNDocIndexSearch() override;

  IQNObject* Clone() const override;
  int GetTypeId() const override { return kObjTypeDocIndexSearch; }
  // "BUILD_SQL", "BUILD_SQL_DESCLIST" and "EXECUTE_SQL" (see the header comment); any other
  // command goes to the container.
  [[nodiscard]] bool Execute(const CLunexString& command, IQNContext* argument) override;

  // --- IStatementValueSource ---
  // The text of the container entry of that name; false when there is no such plain entry.
  [[nodiscard]] bool GetStatementValue(const CLunexString& name, CLunexString& value) override;
  // The fragment of that name made by the last build (Suchliste, SuchindexExtTabSrc, SumAnzahl,
  // NodeList, LanguageList, DocClassList); false for any other name or before a build made it.
  [[nodiscard]] bool GetStatementSql(const CLunexString& name, CLunexString& sql) override;

  // The whole query into SQL; false (SQL unchanged) without keywords, when the keywords hold no
  // word, or when the stored statement builds to an empty text.
  [[nodiscard]] bool BuildSql();
  // Only the node restriction (bNodeDependant, TREL, NodeList); true.
  [[nodiscard]] bool BuildNodeRestriction();
  // Runs SQL (building it first when empty) on the standard connection and writes the products
  // under STO_SESSIONPATH.RESULTS; true when the query gave at least one row.
  [[nodiscard]] bool ExecuteSql();

  // The text as a comma list of SQL string literals: split at every comma (empty pieces kept),
  // each piece without leading and trailing apostrophes, quoted with inner apostrophes doubled.
  static CLunexString MakeQuotedList(const CLunexString& text);
  // The words of the AND form: lower-cased; a "..." phrase is one word, commas separate words,
  // blanks do not; each word trimmed of blanks and apostrophes. Words empty after trimming are
  // dropped.
  static std::vector<CLunexString> SplitKeywords(const CLunexString& keywords);

  // The application's map of external index tables; copied by every search made afterwards.
  static void SetExternalIndexTables(const CIndexTableMap& tables);
  static const CIndexTableMap& GetExternalIndexTables();

private:
  CLunexString GetEntryText(const CLunexString& name);
  void SetEntryText(const CLunexString& name, const CLunexString& text);
  // Stores a fragment both as entry and as the program-built SQL of that name.
  void SetFragment(const CLunexString& name, const CLunexString& sql);
  // The index table of a word: the external one of its first character, else SUCHINDEX.
  CLunexString IndexTableOfWord(const CLunexString& word) const;
  [[nodiscard]] bool BuildAndForm();
  [[nodiscard]] bool BuildOrForm();
  // Builds the stored statement with this object as the variable source and stores it as SQL.
  [[nodiscard]] bool BuildStatementInto(const char* statementId);
  CDBServer* FindDBServer() const;

  CIndexTableMap m_indexTables;
  std::map<CLunexString, CLunexString> m_builtSql;
};
