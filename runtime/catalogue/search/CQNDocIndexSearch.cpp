// CQNDocIndexSearch.cpp - keyword splitting, the SQL fragments and the run of the search.
#include "catalogue/search/CQNDocIndexSearch.h"

#include "platform/text/AsciiText.h"

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/dataserver/CRelation.h"
#include "catalogue/objects/IQNPDataServer.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/CSQLBuilder.h"
#include "foundation/data/IRecSet.h"
#include "foundation/log/QNLogTrace.h"

namespace {

// Turns the search values held as container entries into SQL fragments, lets the database server
// build a stored statement from them, runs it and puts the products found into the value store.
// BuildSql prepares the restrictions first and then takes the AND or the OR form; both end in
// BuildStatementInto, which passes this object as the source of the statement's variables.
// Fragments must therefore be set before that call. ExecuteSql uses the SQL entry and builds it
// when it is empty.
constexpr const char* kDocSearchIndexTable = "SUCHINDEX";
constexpr const char* kDocSearchDefaultLogop = "LOG_AND";
constexpr const char* kDocSearchDefaultRelation = "TR_LEAVES";
constexpr const char* kDocSearchDefaultResults = "RESULTS";
// The relation of the node covers every distance a catalogue hierarchy can have.
constexpr const char* kDocSearchMinDistance = "0";
constexpr const char* kDocSearchMaxDistance = "10000";

// The map is created on first use, so it can be filled at any point of start-up. Each search
// copies it in its constructor, and a later change does not reach searches that already exist.
CQNDocIndexSearch::CIndexTableMap& DocSearchIndexTables() {
  static CQNDocIndexSearch::CIndexTableMap tables;
  return tables;
}

// Leading and trailing blanks and apostrophes, removed until none is left at either end.
CLunexString TrimDocSearchWord(const CLunexString& word) { return std::string(TrimView(word, " \t'")); }

}  // namespace

CQNDocIndexSearch::CQNDocIndexSearch() : m_indexTables(DocSearchIndexTables()) {
  SetEntryText("ResultCol_ProdID", "PRODUCTID");
}

CQNDocIndexSearch::~CQNDocIndexSearch() = default;

IQNObject* CQNDocIndexSearch::Clone() const { return new CQNDocIndexSearch(*this); }

void CQNDocIndexSearch::SetExternalIndexTables(const CIndexTableMap& tables) {
  DocSearchIndexTables() = tables;
}

const CQNDocIndexSearch::CIndexTableMap& CQNDocIndexSearch::GetExternalIndexTables() {
  return DocSearchIndexTables();
}

bool CQNDocIndexSearch::Execute(const CLunexString& command, IQNContext* argument) {
  if (command == "BUILD_SQL") return BuildSql();
  if (command == "BUILD_SQL_DESCLIST") return BuildNodeRestriction();
  if (command == "EXECUTE_SQL") return ExecuteSql();
  return CQNContainer::Execute(command, argument);
}

bool CQNDocIndexSearch::GetStatementValue(const CLunexString& name, CLunexString& value) {
  const auto found = GetEntries().find(name);
  // An entry that holds an object is refused, so a statement variable gets plain values alone.
  if (found == GetEntries().end() || found->second.GetObject() != nullptr) return false;
  value = GetEntryText(name);
  return true;
}

bool CQNDocIndexSearch::GetStatementSql(const CLunexString& name, CLunexString& sql) {
  const auto found = m_builtSql.find(name);
  if (found == m_builtSql.end()) return false;
  sql = found->second;
  return true;
}

CLunexString CQNDocIndexSearch::GetEntryText(const CLunexString& name) {
  // The entry is looked up first, so a name the container answers from itself, such as "SIZE",
  // reads as empty unless an entry has that name. Callers cannot tell a missing entry from an
  // empty one.
  if (GetEntries().find(name) == GetEntries().end()) return CLunexString();
  return GetValueText(name, nullptr, nullptr);
}

void CQNDocIndexSearch::SetEntryText(const CLunexString& name, const CLunexString& text) {
  // A plain text always replaces an entry of the container.
  (void)SetValue(name, CVariant(text), nullptr);
}

void CQNDocIndexSearch::SetFragment(const CLunexString& name, const CLunexString& sql) {
  SetEntryText(name, sql);
  // GetStatementSql reads this map and not the entry, so a fragment written with SetEntryText
  // alone would not reach the statement as SQL.
  m_builtSql[name] = sql;
}

// The text de,'en',,o'x becomes 'de','en','','o''x'. Blanks stay inside the literals, and an empty
// text gives one empty literal, which is why callers test for empty input first.
CLunexString CQNDocIndexSearch::MakeQuotedList(const CLunexString& text) {
  CLunexString result;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const CLunexString piece(
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    size_t first = 0;
    size_t last = piece.size();
    while (first < last && piece[first] == '\'') ++first;
    while (last > first && piece[last - 1] == '\'') --last;
    // Only the first piece starts at 0, since later ones start at comma + 1. The separator is
    // therefore right even when the first piece is empty.
    if (start != 0) result += ',';
    result += '\'';
    result += CSQLBuilder::DoubleQuotes(CLunexString(piece.substr(first, last - first)));
    result += '\'';
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return result;
}

// The input Pump "Gear, Oil" x, 'Valve' gives the words pump / gear, oil / x / valve. The first
// pass cuts at quotes and commas, the second trims each piece and drops what is then empty.
std::vector<CLunexString> CQNDocIndexSearch::SplitKeywords(const CLunexString& keywords) {
  CLunexString lowered(keywords);
  lowered.MakeLower();
  std::vector<CLunexString> raw;
  CLunexString current;
  bool inWord = false;
  const auto endWord = [&]() {
    if (inWord) raw.push_back(current);
    current.clear();
    inWord = false;
  };
  for (size_t i = 0; i < lowered.size(); ++i) {
    const char ch = lowered[i];
    if (ch == '"') {
      // An opening quote also ends the word before it, so ab"cd" gives the two words ab and cd.
      endWord();
      const size_t close = lowered.find('"', i + 1);
      const size_t stop = close == std::string::npos ? lowered.size() : close;
      const CLunexString phrase(lowered.substr(i + 1, stop - i - 1));
      if (!phrase.empty()) raw.push_back(phrase);
      // The loop's increment then steps past the closing quote. Without one, stop is the text's
      // length: the phrase runs to the end and the loop finishes.
      i = stop;
    } else if (ch == ',') {
      endWord();
    } else {
      current += ch;
      inWord = true;
    }
  }
  endWord();
  std::vector<CLunexString> words;
  for (const CLunexString& word : raw) {
    CLunexString trimmed = TrimDocSearchWord(word);
    if (!trimmed.empty()) words.push_back(trimmed);
  }
  return words;
}

CLunexString CQNDocIndexSearch::IndexTableOfWord(const CLunexString& word) const {
  if (!word.empty()) {
    // BuildAndForm passes words that SplitKeywords has lower-cased, so a table registered under an
    // upper-case letter is not found for them. An empty table name counts as no entry.
    const auto found = m_indexTables.find(word[0]);
    if (found != m_indexTables.end() && !found->second.empty()) return found->second;
  }
  return kDocSearchIndexTable;
}

bool CQNDocIndexSearch::BuildNodeRestriction() {
  const CLunexString rootNode = GetEntryText("ROOTNODE");
  if (rootNode.empty()) {
    SetEntryText("bNodeDependant", "0");
    // An empty list keeps an older node restriction out of the statement.
    SetFragment("NodeList", "");
    return true;
  }
  SetEntryText("bNodeDependant", "1");
  CLunexString relationName = GetEntryText("TREL");
  if (relationName.empty()) {
    relationName = kDocSearchDefaultRelation;
    // The default is written back so that the entries show the relation really used.
    SetEntryText("TREL", relationName);
  }
  const CRelation relation(relationName, kDocSearchMinDistance, kDocSearchMaxDistance);
  // The ancestors relation answers the node id itself, which is user text: it becomes a literal.
  const CLunexString nodeList = relation.GetKind() == CRelation::TR_ANCESTORS
                                    ? CSQLBuilder::QuoteText(rootNode)
                                    : relation.GetSQL(rootNode);
  SetFragment("NodeList", nodeList);
  return true;
}

bool CQNDocIndexSearch::BuildSql() {
  if (GetEntryText("LOGOP").empty()) SetEntryText("LOGOP", kDocSearchDefaultLogop);
  const struct {
    const char* source;
    const char* flag;
    const char* list;
  } restrictions[] = {{"LANGUAGES", "bLanguageDependant", "LanguageList"},
                      {"DOCCLASSES", "bDocClassDependant", "DocClassList"}};
  // Flag and list are written together even when the source is empty, so a list from an earlier
  // build does not stay behind. LANGUAGES "de,en" gives bLanguageDependant "1" and LanguageList
  // 'de','en'.
  for (const auto& restriction : restrictions) {
    const CLunexString text = GetEntryText(restriction.source);
    SetEntryText(restriction.flag, text.empty() ? "0" : "1");
    SetFragment(restriction.list, text.empty() ? CLunexString() : MakeQuotedList(text));
  }
  // BuildNodeRestriction always succeeds.
  (void)BuildNodeRestriction();
  // Any LOGOP other than exactly "LOG_AND" selects the OR form.
  return GetEntryText("LOGOP") == kDocSearchDefaultLogop ? BuildAndForm() : BuildOrForm();
}

bool CQNDocIndexSearch::BuildAndForm() {
  const CLunexString keywords = GetEntryText("KEYWORDS");
  if (keywords.empty()) return false;
  const std::vector<CLunexString> words = SplitKeywords(keywords);
  if (words.empty()) {
    QNLogTrace::GetInstance().GetStream() << "[DOCSEARCH: no search word in the keywords]\n";
    return false;
  }
  CLunexString searchList = "lower(SUCHINDEX0.WORT) ='" + CSQLBuilder::DoubleQuotes(words[0]) + "'";
  CLunexString tableSource = IndexTableOfWord(words[0]) + " as SUCHINDEX0";
  CLunexString countSum;
  // Each further word joins its own alias of an index table to SUCHINDEX0 by ID, so a document
  // must hold all the words. For pump and oil this pass adds: AND lower(SUCHINDEX1.WORT) ='oil'
  // AND SUCHINDEX0.ID = SUCHINDEX1.ID.
  for (size_t i = 1; i < words.size(); ++i) {
    const CLunexString alias("SUCHINDEX" + std::to_string(i));
    tableSource += "," + IndexTableOfWord(words[i]) + " as " + alias;
    searchList += " AND lower(" + alias + ".WORT) ='" + CSQLBuilder::DoubleQuotes(words[i]) +
                  "' AND SUCHINDEX0.ID = " + alias + ".ID";
    // The sum starts with a plus sign and leaves out SUCHINDEX0; for a single word it is empty.
    countSum += "+" + alias + ".ANZAHL";
  }
  SetFragment("Suchliste", searchList);
  SetFragment("SuchindexExtTabSrc", tableSource);
  SetFragment("SumAnzahl", countSum);
  return BuildStatementInto("SEARCH_KEYWORDS_AND");
}

bool CQNDocIndexSearch::BuildOrForm() {
  CLunexString keywords = GetEntryText("KEYWORDS");
  if (keywords.empty()) return false;
  keywords.MakeLower();
  // The OR form does not use SplitKeywords: only commas separate words, double quotes stay part of
  // the text and blanks are kept.
  SetFragment("Suchliste", MakeQuotedList(keywords));
  return BuildStatementInto("SEARCH_KEYWORDS_OR");
}

CDBServer* CQNDocIndexSearch::FindDBServer() const {
  // The cast gives null both without a data server and for one of another class; the application's
  // server is then used.
  if (auto* dataServer = dynamic_cast<CDataServer*>(GetCurrentDataServer())) {
    if (CDBServer* server = dataServer->GetDBServer()) return server;
  }
  return GetApplicationDBServer();
}

bool CQNDocIndexSearch::BuildStatementInto(const char* statementId) {
  CDBServer* server = FindDBServer();
  if (server == nullptr) {
    QNLogTrace::GetInstance().GetStream() << "[DOCSEARCH: no database server for " << statementId << "]\n";
    return false;
  }
  CLunexString connectionName;
  const CLunexString sql =
      server->BuildSearchStatement(statementId, server->GetStandardDB(), *this, connectionName);
  if (sql.empty()) {
    QNLogTrace::GetInstance().GetStream()
        << "[DOCSEARCH: the statement " << statementId << " built no text]\n";
    return false;
  }
  SetEntryText("SQL", sql);
  // SetEntryText drops the result of SetValue, so reading the entry back is what shows that the
  // text was stored.
  return GetEntryText("SQL") == sql;
}

bool CQNDocIndexSearch::ExecuteSql() {
  // A filled SQL entry runs as it is. After a change to KEYWORDS or another search value,
  // "BUILD_SQL" has to run again before the change takes effect.
  if (GetEntryText("SQL").empty() && !BuildSql()) return false;
  CDBServer* server = FindDBServer();
  if (server == nullptr) return false;
  CDBRecSet handle;
  const int32_t rowCount = server->Select(server->GetStandardDB(), GetEntryText("SQL"), handle, true, true);

  CLunexString results = GetEntryText("RESULTS");
  if (results.empty()) {
    results = kDocSearchDefaultResults;
    SetEntryText("RESULTS", results);
  }
  const CLunexString sessionPath = GetEntryText("STO_SESSIONPATH");
  // Without a session path the entry sits at the store's top level; a path never starts with '.'.
  const CLunexString resultPath = sessionPath.empty() ? results : sessionPath + "." + results;
  // There may be no old results to remove.
  (void)CQNSStore::Remove(resultPath);

  // The removal above does not depend on the row count, so a search that finds nothing does not
  // leave the previous products under this path.
  if (rowCount > 0 && handle.GetRecSet() != nullptr) {
    if (auto* dataServer = dynamic_cast<CDataServer*>(GetCurrentDataServer())) {
      // The store holds the rows whose containers exist; the answer is the rows the query found.
      (void)dataServer->CopyRecordSetToStore(handle.GetRecSet(), &CQNSStore::Root(), resultPath,
                                             GetEntryText("ResultCol_ProdID"));
    } else {
      QNLogTrace::GetInstance().GetStream() << "[DOCSEARCH: no data server to load the products found]\n";
    }
  }
  return rowCount > 0;
}
