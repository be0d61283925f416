// CQNStringTable.cpp - look-up, marker translation and loading of string tables.
#include "catalogue/texts/CQNStringTable.h"

#include <vector>

#include "catalogue/CatalogueLimits.h"
#include "catalogue/objects/IQNObject.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/CSQLBuilder.h"
#include "foundation/data/IRecSet.h"
#include "foundation/log/QNLogTrace.h"

namespace {

constexpr const char* kStringTableCodeField = "QNCR_CODE";

// The languages the current-language translation tries, in this order, when a text is found in
// neither the current nor the second language.
constexpr const char* kStringTableFallbackLanguages[] = {"EN", "DE"};

// Step 3 of every translation: one left-to-right pass per rule, in this order.
void StringTableNormaliseLineEnds(CLunexString& text) {
  text.Trim('\n');
  // The counts of replacements are not needed.
  (void)text.Replace("\n\n", "\n");
  (void)text.Replace("\n", "\r\n");
  (void)text.Replace("/n", "\r\n");
}

const CLunexString* StringTableRowText(const std::vector<CLunexString>& row, int index) {
  if (index < 0 || static_cast<size_t>(index) >= row.size()) return nullptr;
  return &row[static_cast<size_t>(index)];
}

// A stretch of a text being translated: text as it was given, which may still hold markers, or a
// translation put in, which is text and never read for markers again.
struct CStringTablePiece {
  CLunexString text;
  bool translated = false;
};

// Appends the piece to the pieces, a stretch as it was given cut at every occurrence of the
// marker (left to right, not overlapping), each occurrence becoming the translation.
void StringTableSplitAtMarker(CStringTablePiece&& piece, const CLunexString& marker,
                              const CLunexString& translation, std::vector<CStringTablePiece>& pieces) {
  if (piece.translated) {
    pieces.push_back(std::move(piece));
    return;
  }
  size_t from = 0;
  for (size_t at = piece.text.find(marker); at != CLunexString::npos; at = piece.text.find(marker, from)) {
    if (at > from) pieces.push_back({piece.text.substr(from, at - from), false});
    pieces.push_back({translation, true});
    from = at + marker.size();
  }
  if (from < piece.text.size()) pieces.push_back({piece.text.substr(from), false});
}

}  // namespace

// --- CQNStringTable ---

CQNStringTable::CQNStringTable(CDBServer* dbServer, CDBConnection* connection)
    : m_dbServer(dbServer), m_connection(connection) {}

CQNStringTable::~CQNStringTable() = default;

bool CQNStringTable::SetTable(const CLunexString& tableName) {
  m_tableName = tableName;
  m_singleKeyQuery = "SELECT * FROM " + tableName + " WHERE " + kStringTableCodeField + " = ";
  return true;
}

bool CQNStringTable::SetLanguage(const CLunexString& language) {
  m_language = language;
  return true;
}

void CQNStringTable::Clear() {
  m_rows.clear();
  m_languages.clear();
}

int CQNStringTable::Load(const CLunexString& columnList) {
  Clear();
  if (m_tableName.IsEmpty() || m_dbServer == nullptr) return 0;
  const CLunexString columns =
      columnList.IsEmpty() ? CLunexString("*") : CLunexString(kStringTableCodeField) + "," + columnList;
  const CLunexString query = "SELECT " + columns + " FROM " + m_tableName;
  CDBRecSet handle;
  const int32_t count = m_dbServer->Select(Connection(), query, handle, true, false);
  if (count <= 0) return count;

  const int fieldCount = handle.GetNumFields();
  const int codeField = handle.GetFieldNr(kStringTableCodeField);
  QNLogTrace::GetInstance().Printf("Load StringTable: %s\n", m_tableName.c_str());

  // The language columns are the short-named fields after the code field. Each row keeps their
  // texts in this order, so a longer-named field anywhere among them cannot shift a language
  // onto another column's text.
  std::vector<int> languageFields;
  for (int field = codeField + 1; field < fieldCount; ++field) {
    const CLunexString name = handle.GetFieldName(field).Str();
    if (name.GetLength() > kMaxLanguageNameLength) continue;
    m_languages[name] = static_cast<int>(languageFields.size());
    languageFields.push_back(field);
  }
  m_secondLanguage =
      languageFields.empty() ? CLunexString() : CLunexString(handle.GetFieldName(languageFields[0]).Str());

  for (handle.GoTop(); !handle.IsEof(); handle.Next()) {
    CLunexString code;
    // A field a row does not have gives the empty text.
    (void)handle.GetVal(codeField, code);
    CStringTableRow row(languageFields.size());
    for (size_t entry = 0; entry < languageFields.size(); ++entry) {
      (void)handle.GetVal(languageFields[entry], row[entry]);
    }
    m_rows[code] = std::move(row);
  }
  m_loaded = true;
  return count;
}

bool CQNStringTable::QueryKey(const CLunexString& key, CDBRecSet& handle) {
  if (m_dbServer == nullptr || m_singleKeyQuery.IsEmpty()) return false;
  const CLunexString query = m_singleKeyQuery + CSQLBuilder::QuoteText(key);
  return m_dbServer->Select(Connection(), query, handle, true, false) > 0 && !handle.IsEof();
}

CDBConnection* CQNStringTable::Connection() const {
  if (m_connection != nullptr || m_dbServer == nullptr) return m_connection;
  return m_dbServer->GetStandardDB();
}

bool CQNStringTable::FindTextInDatabase(const CLunexString& key, const CLunexString& language,
                                        CLunexString& result) {
  result = key;
  CDBRecSet handle;
  if (!QueryKey(key, handle)) return false;
  CLunexString text;
  if (!language.IsEmpty() && handle.GetVal(language, text) && !text.IsEmpty()) {
    result = text;
    return true;
  }
  if (!m_secondLanguage.IsEmpty() && handle.GetVal(m_secondLanguage, text) && !text.IsEmpty()) {
    result = text;
    return true;
  }
  return false;
}

bool CQNStringTable::FindText(const CLunexString& key, const CLunexString& language, CLunexString& result) {
  if (m_loaded) {
    const auto row = m_rows.find(key);
    if (row == m_rows.end()) {
      result = key;
      return false;
    }
    const auto column = m_languages.find(language);
    if (column != m_languages.end()) {
      const CLunexString* text = StringTableRowText(row->second, column->second);
      if (text == nullptr || text->IsEmpty()) text = StringTableRowText(row->second, m_secondLanguageIndex);
      result = text != nullptr && !text->IsEmpty() ? *text : key;
      return true;
    }
  }
  return FindTextInDatabase(key, language, result);
}

CLunexString CQNStringTable::GetText(const CLunexString& key, const CLunexString& language) {
  CLunexString result;
  // A key without text gives the empty text.
  (void)FindText(key, language, result);
  return result;
}

CLunexString CQNStringTable::GetText(const CLunexString& key) { return GetText(key, m_language); }

bool CQNStringTable::Lookup(const CLunexString& key, const CLunexString& language, CLunexString& result) {
  return FindText(key, language, result);
}

bool CQNStringTable::Lookup(const CLunexString& key, CLunexString& result) {
  return Lookup(key, m_language, result);
}

bool CQNStringTable::LookupInPlace(const CLunexString& language, CLunexString& text) {
  bool found = false;
  return LookupInPlace(language, text, found);
}

bool CQNStringTable::LookupInPlace(const CLunexString& language, CLunexString& text, bool& found) {
  found = false;
  if (!m_loaded) {
    CLunexString result;
    found = FindTextInDatabase(text, language, result);
    if (found) text = result;
    return found;
  }
  const auto row = m_rows.find(text);
  const auto column = m_languages.find(language);
  if (row == m_rows.end() || column == m_languages.end()) return false;
  const CLunexString* translation = StringTableRowText(row->second, column->second);
  if (translation == nullptr || translation->IsEmpty())
    translation = StringTableRowText(row->second, m_secondLanguageIndex);
  if (translation != nullptr && !translation->IsEmpty()) {
    text = *translation;
    found = true;
  }
  return true;
}

int CQNStringTable::ReplaceMarkers(CLunexString& text, const CQNStringOverrideMap& overrides,
                                   const CLunexString& language) {
  // The text is kept as pieces so that no translation is ever read for markers: a translation
  // that holds bars, even its own marker twice, is text. Each round turns at least one marker of
  // the given text into a translation, so the rounds end.
  std::vector<CStringTablePiece> pieces;
  pieces.push_back({text, false});
  int count = 0;
  for (size_t index = 0; index < pieces.size(); ++index) {
    if (pieces[index].translated) continue;
    const size_t start = pieces[index].text.find('|');
    if (start == CLunexString::npos) continue;
    const size_t end = pieces[index].text.find('|', start + 1);
    // A bar without a second one in its stretch is text; the stretches after the next
    // translation are read on their own.
    if (end == CLunexString::npos) continue;
    const CLunexString key = pieces[index].text.substr(start + 1, end - start - 1);
    const auto given = overrides.find(key);
    CLunexString translation = given != overrides.end() ? given->second : GetText(key, language);
    if (translation.IsEmpty()) translation = key;
    // Every occurrence of the marker from here on becomes the translation; the stretch before
    // the first one holds no bar and stays as it is.
    const CLunexString marker = "|" + key + "|";
    std::vector<CStringTablePiece> split;
    split.reserve(pieces.size() + 2);
    for (size_t kept = 0; kept < index; ++kept) split.push_back(std::move(pieces[kept]));
    for (size_t later = index; later < pieces.size(); ++later)
      StringTableSplitAtMarker(std::move(pieces[later]), marker, translation, split);
    pieces = std::move(split);
    ++count;
  }
  if (count == 0) return 0;
  text.clear();
  for (const CStringTablePiece& piece : pieces) text += piece.text;
  return count;
}

CLunexString CQNStringTable::Translate(const CLunexString& text, const CQNStringOverrideMap& overrides,
                                       const CLunexString& language) {
  if (language.IsEmpty()) return Translate(text, overrides);
  CLunexString translated = text;
  if (ReplaceMarkers(translated, overrides, language) == 0 && !translated.IsEmpty()) {
    translated = GetText(translated, language);
  }
  StringTableNormaliseLineEnds(translated);
  return translated;
}

CLunexString CQNStringTable::Translate(const CLunexString& text, const CQNStringOverrideMap& overrides) {
  CLunexString translated = text;
  if (ReplaceMarkers(translated, overrides, m_language) == 0) {
    CLunexString result;
    // An unknown key gives the empty text, which is the translation then.
    (void)Lookup(translated, m_language, result);
    translated = result;
  }
  StringTableNormaliseLineEnds(translated);
  return translated;
}

int CQNStringTable::TranslateInPlace(CLunexString& text, const CQNStringOverrideMap& overrides,
                                     const CLunexString& language) {
  if (language.IsEmpty()) return TranslateInPlace(text, overrides);
  int count = ReplaceMarkers(text, overrides, language);
  if (count == 0) count = LookupInPlace(language, text) ? 1 : 0;
  StringTableNormaliseLineEnds(text);
  return count;
}

int CQNStringTable::TranslateInPlace(CLunexString& text, const CQNStringOverrideMap& overrides) {
  int count = ReplaceMarkers(text, overrides, m_language);
  if (count == 0) {
    bool found = false;
    // Whether a text was found is what found reports.
    (void)LookupInPlace(m_language, text, found);
    // A fall-back is skipped only when a look-up above already asked it: the current language,
    // or the second language where look-ups use it (in memory only once SetSecondLanguage named
    // it, on the database path by its name).
    const bool secondLanguageUsed = m_loaded ? m_secondLanguageIndex >= 0 : !m_secondLanguage.IsEmpty();
    for (const char* fallback : kStringTableFallbackLanguages) {
      if (found) break;
      if (m_language == fallback || (secondLanguageUsed && m_secondLanguage == fallback)) continue;
      // Whether a text was found is what found reports.
      (void)LookupInPlace(fallback, text, found);
    }
    count = 1;
  }
  StringTableNormaliseLineEnds(text);
  return count;
}

bool CQNStringTable::ResolveLanguage(CLunexString& language) {
  if (m_languages.find(language) != m_languages.end()) return true;
  language = m_secondLanguage;
  return !language.IsEmpty();
}

bool CQNStringTable::SetSecondLanguage(const CLunexString& language) {
  const auto column = m_languages.find(language);
  if (column == m_languages.end()) {
    m_secondLanguage.Empty();
    m_secondLanguageIndex = -1;
  } else {
    m_secondLanguage = language;
    m_secondLanguageIndex = column->second;
  }
  return m_secondLanguageIndex >= 0;
}

// --- CQNStdTextReplacer ---

CQNStdTextReplacer::CQNStdTextReplacer(const CLunexString& startMarker, const CLunexString& endMarker)
    : QNTextReplacer(startMarker, endMarker) {}

int CQNStdTextReplacer::Replace(CLunexString& text, void* context) {
  if (auto* object = static_cast<IQNObject*>(context))
    m_configurationData = object->GetOwner(kObjTypeCFGData);
  return QNTextReplacer::Replace(text, context);
}

bool CQNStdTextReplacer::GetReplacement(const CLunexString& name, CLunexString& value, void* /*context*/) {
  if (m_configurationData == nullptr) return false;
  value = m_configurationData->GetValueText(name + ".VALUE", nullptr, nullptr);
  return true;
}
