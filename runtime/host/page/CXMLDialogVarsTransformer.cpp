// CXMLDialogVarsTransformer.cpp - the dialog-template expander.
#include "host/page/CXMLDialogVarsTransformer.h"

#include <cstdlib>
#include <utility>

#include "catalogue/search/CQNSProfileXMLBuilder.h"
#include "catalogue/store/CQNSStore.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/IRecSet.h"
#include "foundation/text/NumberText.h"
#include "foundation/web/GuiText.h"
#include "host/HostLimits.h"
#include "host/internal/CatalogSettings.h"
#include "host/internal/DialogSupport.h"
#include "host/page/QNSimpleTextTransformer.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/values/ValueRuntime.h"

namespace {

// The registry of named builder extensions (owned from registration to DeleteBuilderExtensions).
std::map<CLunexString, IXMLBuilderExtension*>& DialogBuilderExtensions() {
  // A static inside the function is built at the first call, so registration does not depend on
  // the order in which other static objects are initialised.
  static std::map<CLunexString, IXMLBuilderExtension*> extensions;
  return extensions;
}

// Dialog name -> its search-profile builders.
std::map<CLunexString, CXMLDialogVarsTransformer::CSearchProfileBuilders>& DialogSearchProfileCache() {
  // The builders outlive the transformer that made them. Each use must therefore hand them the
  // current session path and variables again, as AddDialogOnload and SubmitSearchProfileBuilders
  // do.
  static std::map<CLunexString, CXMLDialogVarsTransformer::CSearchProfileBuilders> cache;
  return cache;
}

// Relational operator id -> its SQL text.
CStatementVariableMap& DialogRelationalOperators() {
  static CStatementVariableMap operators;
  return operators;
}

// Loaded once per process, when a database server is there; a catalogue without operators keeps
// the map empty rather than asking again.
void LoadDialogRelationalOperators() {
  static bool loaded = false;
  if (loaded) return;
  CDBServer* server = DialogDatabaseServer();
  if (server == nullptr) return;
  loaded = true;
  // A catalogue without operators leaves the map empty; every id then stands for itself.
  (void)server->SelectPairs(server->GetStandardDB(), "SELECT ID,SQL_REPR FROM OPERATOREN WHERE TYPE='REL'",
                            DialogRelationalOperators());
}

// Searching backwards from position 0 can only match at the start, so the rest of a long text is
// not scanned.
bool DialogStartsWith(const CLunexString& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// The order of the steps counts: the language and the dialog name go into the variables first,
// because the extensions are initialised with these variables and LoadInputRows passes them to its
// statement as input values.
CXMLDialogVarsTransformer::CXMLDialogVarsTransformer(const CLunexString& sessionPath, QNB::TextMap& variables,
                                                     const CLunexString& dialogName, bool markUnresolvedKeys)
    : QNTextReplacer("$", "$"),
      m_sessionPath(sessionPath),
      m_variables(variables),
      m_dialogName(dialogName),
      m_markUnresolvedKeys(markUnresolvedKeys) {
  // A key is the text between two markers; a lone marker is text.
  SetUnterminatedAsText(true);
  // Variables that are the running script's dialog variables bring the script's request names.
  QNBExecContext* running = QNB::GetCurrentContext();
  // The addresses are compared, not the contents. A copy of the script's variables brings no
  // request names, and its owner has to call SetRequestVariableNames before expanding.
  if (running != nullptr && &running->GetDialogVariables() == &m_variables) {
    m_requestNames = running->GetRequestVariableNames();
  }
  CLunexString language;
  if (CQNSStore::GetString(JoinStorePath(m_sessionPath, "", "QNCURRENTLANGUAGE"), language)) {
    m_variables["QNCURRENTLANGUAGE"] = language;
  }
  m_guiLanguage = CatalogText(JoinStorePath(m_sessionPath, "", "QNCURRENTGUILANGUAGE"));
  m_variables["AKTUELLE_MASKE"] = m_dialogName;
  for (auto& [name, extension] : DialogBuilderExtensions())
    extension->Init(m_sessionPath, m_dialogName, m_variables);
  LoadInputRows();
}

CXMLDialogVarsTransformer::~CXMLDialogVarsTransformer() = default;

void CXMLDialogVarsTransformer::LoadInputRows() {
  CDBServer* server = DialogDatabaseServer();
  if (server == nullptr) return;
  CDBRecSet records;
  if (server->SelectStatement("DLG_IN_VARS", records, m_variables) <= 0) return;
  LoadDialogRelationalOperators();
  for (records.GoTop(); !records.IsEof(); records.MoveNext()) {
    CDlgInVarRow row;
    // The column table pairs a column name with a member pointer of the row, so a new entry there
    // is loaded without a change to this loop.
    for (const CDlgInVarColumn& column : kDlgInVarColumns)
      row.*column.member = DialogField(records, column.name);
    CLunexString id = row.valueControlId;
    m_inputRows[id] = std::move(row);
  }
}

const CDlgInVarRow* CXMLDialogVarsTransformer::FindInputRow(const CLunexString& key) const {
  const auto found = m_inputRows.find(key);
  return found != m_inputRows.end() ? &found->second : nullptr;
}

// Base "S1", middle "CTX" and key "VAR" give "S1.CTX.VAR". With an empty base the leading dot is
// cut off, so ".QNCURRENTLANGUAGE" becomes "QNCURRENTLANGUAGE".
CLunexString CXMLDialogVarsTransformer::JoinStorePath(const CLunexString& base, const CLunexString& middle,
                                                      const CLunexString& key) {
  CLunexString path;
  (void)CQNSStore::BuildPath(base, middle, key, path);  // always true
  // Without a base the path starts at the store's root.
  if (base.empty() && !path.empty() && path[0] == '.') path.erase(0, 1);
  return path;
}

// ---- Expansion passes ----

int CXMLDialogVarsTransformer::ReplaceInString(CLunexString& text, void* context) {
  // There is one mark for each byte of the text. The sizes are compared first because that is
  // cheap. Any edit between two passes, even of one character, resets all marks, so callers must
  // hand the text on untouched to keep them.
  if (m_marks.size() != text.size() || m_markedText != text) m_marks.assign(text.size(), kOriginTemplate);
  const int count = ReplaceMarked(text, m_marks, context);
  m_markedText = text;
  return count;
}

bool CXMLDialogVarsTransformer::GetMarkedReplacement(const CLunexString& name, bool placeholderIsData,
                                                     CLunexString& value, bool& valueIsData, void* context) {
  // ReplaceText has no parameter for the origin, so it travels in these two members. They are set
  // anew for each key; otherwise the mark of one placeholder would stick to the next.
  m_placeholderIsData = placeholderIsData;
  m_outputIsData = false;
  const bool replaced = ReplaceText(name, value, context);
  // What a placeholder standing in data produces is data too.
  valueIsData = placeholderIsData || m_outputIsData;
  m_placeholderIsData = false;
  return replaced;
}

// A key that arrives this way has no marks and counts as template text, so an expression form is
// evaluated. The origin of the result is not reported to the caller.
bool CXMLDialogVarsTransformer::GetReplacement(const CLunexString& key, CLunexString& value, void* context) {
  bool valueIsData = false;
  return GetMarkedReplacement(key, false, value, valueIsData, context);
}

// The passes work on the text in place: a new text starts as the template's, and each pass
// carries the marks of the one before.
int CXMLDialogVarsTransformer::ExpandDollarPasses(CLunexString& text) {
  (void)SetMarkers("$", "$");  // both non-empty
  m_marks.assign(text.size(), kOriginTemplate);
  int passes = 0;
  while (passes < kMaxDollarPasses) {
    ++passes;
    // The pass that replaces nothing is counted too: if the first pass resolves everything and its
    // output holds no new placeholder, the second finds nothing and the result is 2. Placeholders
    // left when the limit is reached stay in the text.
    if (ReplaceMarked(text, m_marks, nullptr) == 0) break;
  }
  m_markedText = text;
  return passes;
}

int CXMLDialogVarsTransformer::ExpandTildePass(CLunexString& text) {
  (void)SetMarkers("~", "~");  // both non-empty
  // With marking on, an unknown key would be written back as "~KEY~" instead of being translated.
  // It is not switched on again afterwards, so a further "$" pass of this object translates
  // unknown keys at once.
  m_markUnresolvedKeys = false;
  // ExpandDollarPasses remembered its final text, so an unchanged text keeps its marks here, and
  // an expression that came from data stays unevaluated in this pass as well.
  const int count = ReplaceInString(text, nullptr);
  // Plain single-character markers are always taken.
  (void)SetMarkers("$", "$");
  return count;
}

// The onload script is added last, so "$" and "~" characters inside it are not taken for markers.
void CXMLDialogVarsTransformer::ExpandTemplate(CLunexString& text) {
  // The numbers of replacements are not needed.
  (void)ExpandDollarPasses(text);
  (void)ExpandTildePass(text);
  // A text without a dialog element to take the script stays as it is.
  (void)AddDialogOnload(text);
}

// ---- The dispatcher ----

bool CXMLDialogVarsTransformer::ReplaceText(const CLunexString& key, CLunexString& output, void* context) {
  bool replaced = false;
  // The order decides between equal names: a prefix form wins over an input row, and an input row
  // wins over a variable of the same name.
  if (ReplacePrefixForm(key, output, replaced)) return replaced;
  const CDlgInVarRow* row = FindInputRow(key);
  if (row == nullptr) return ReplaceVariableOrTextKey(key, output);
  return ReplaceInputRow(*row, key, output, context);
}

bool CXMLDialogVarsTransformer::ReplacePrefixForm(const CLunexString& key, CLunexString& output,
                                                  bool& replaced) {
  // Three characters are the shortest useful form, such as "*.A" or "{A}". An empty pair of braces
  // is therefore an ordinary key.
  if (key.size() < 3) return false;
  const bool script = key.front() == '{' && key.back() == '}';
  const bool expression =
      DialogStartsWith(key, "**.") || (key.size() >= 4 && DialogStartsWith(key, "***.")) || script;
  if (!expression && !DialogStartsWith(key, "*.")) return false;
  if (expression && m_placeholderIsData) {
    // Text that came from data never runs (safety invariant 1).
    replaced = false;
    // True means only that the key has been dealt with. It keeps ReplaceText from looking the key
    // up as a row or variable, while the false in replaced leaves the placeholder standing.
    return true;
  }
  replaced = true;
  // The tests cannot overlap, since the second character of "**." and "***." is a star and not a
  // dot. For "*.A.B" the value is read at A.B below the session path.
  if (DialogStartsWith(key, "*.")) {
    output = DialogEscaped(CatalogText(JoinStorePath(m_sessionPath, "", key.substr(2))));
    MarkOutputAsData();
  } else if (DialogStartsWith(key, "**.")) {
    output = DialogEscaped(EvaluateExpression(key));
  } else if (DialogStartsWith(key, "***.")) {
    // Dropping one star hands the evaluator the same "**." form as the branch above. The
    // difference is that this result is not escaped, so it may bring markup and placeholders for
    // the next pass.
    output = EvaluateExpression(key.substr(1));
  } else if (QNB::GetCurrentContext() != nullptr) {
    // The braces become the body of a function that is called at once: "{return 1;}" turns into
    // "function(){return 1;}().toString()".
    output = EvaluateExpression("function()" + key + "().toString()");
  } else {
    output = EvaluateExpression(key);
  }
  return true;
}

CLunexString CXMLDialogVarsTransformer::EvaluateExpression(const CLunexString& source) {
  return QNSimpleTextTransformer::EvaluateInScriptContext(QNBExecuter::GetInstance(), source, m_sessionPath,
                                                          &m_variables, "");
}

bool CXMLDialogVarsTransformer::ReplaceVariableOrTextKey(const CLunexString& key, CLunexString& output) {
  const auto found = m_variables.find(key);
  // Being present is enough: a variable with an empty value yields empty text and is neither
  // marked for the last pass nor translated.
  if (found != m_variables.end()) {
    InsertVariable(key, found->second, output);
  } else if (m_markUnresolvedKeys) {
    output = "~" + key + "~";
  } else {
    InsertTranslation(key, output);
  }
  return true;
}

void CXMLDialogVarsTransformer::InsertVariable(const CLunexString& name, const CLunexString& value,
                                               CLunexString& output) {
  const bool fromRequest = m_requestNames != nullptr && m_requestNames->count(name) != 0;
  output = fromRequest ? DialogEscaped(value) : value;
  // Script values are marked as well. A "$NAME$" inside one is still resolved by the next pass,
  // but a "$**.NAME$" inside it stays text.
  MarkOutputAsData();
}

void CXMLDialogVarsTransformer::InsertTranslation(const CLunexString& key, CLunexString& output) const {
  output = m_guiLanguage.empty() ? QNB::TranslateTextId(key) : QNB::TranslateTextIdFor(key, m_guiLanguage);
  EscapeGuiText(kGuiTextEscapeXml, output);
}

bool CXMLDialogVarsTransformer::ReplaceInputRow(const CDlgInVarRow& row, const CLunexString& key,
                                                CLunexString& output, void* context) {
  if (CatalogEqualsNoCase(row.context, "MASKE")) {
    // The index operator adds an empty variable when there is none of that name, so the
    // placeholder becomes empty, and a later plain key of the same name finds that variable
    // instead of a translation.
    InsertVariable(row.variable, m_variables[row.variable], output);
    return true;
  }
  const CLunexString& usage = row.usage;
  const auto is = [&usage](const char* kind) { return CatalogEqualsNoCase(usage, kind); };
  if (is("dbtable") || is("table") || is("ztable") || is("attrtable")) return BuildTable(row, key, output);
  if (is("RPNTABLE")) return BuildPageNavigation(row, key, output);
  if (is("DSVALUE")) return GetObjectValue(row, key, output);
  if (is("dbtable_transposed")) return BuildTransposedTable(row, key, output);
  if (is("tree")) return BuildTree(row, key, output);
  if (is("menu")) return BuildMenu(row, key, output);
  if (is("dbcombobox") || is("combobox")) return BuildComboBox(row, key, output);
  if (is("checkbox")) return GetCheckBoxValue(row, key, output);
  if (is("image") || is("raw")) {
    output = CatalogText(JoinStorePath(m_sessionPath, row.context, row.variable));
    // An image without a stored name still needs a file to show, whereas "raw" content may be
    // empty.
    if (output.empty() && is("image")) output = "space.gif";
    MarkOutputAsData();
    return true;
  }
  if (is("sprofile_table")) return BuildSearchProfileTable(row, key, output);
  // Extensions are asked only after the kinds above, so one registered as "tree" is not reached
  // from here. One registered exactly as "TECHVAL_OUTPUT" takes precedence over the built-in kind
  // below.
  if (IXMLBuilderExtension* extension = FindBuilderExtension(usage)) {
    MarkOutputAsData();
    return extension->Build(row, key, output, context);
  }
  if (is("TECHVAL_OUTPUT")) return BuildTechValueUnits(row, key, output);
  return ReplaceStoredValue(row, usage, output);
}

bool CXMLDialogVarsTransformer::ReplaceStoredValue(const CDlgInVarRow& row, const CLunexString& usage,
                                                   CLunexString& output) {
  const CLunexString path = GetValuePath(row);
  // Only a missing path gets the default; a value that exists but is empty is kept. The default is
  // stored first so that the reads below find it.
  if (!CQNSStore::Exists(path)) StoreDefaultDataValue(row);
  MarkOutputAsData();
  if (CatalogEqualsNoCase(usage, "table_select") || CatalogEqualsNoCase(usage, "tree_select")) {
    const CLunexString selected = CatalogText(path);
    // With control id "LIST" and stored value "7" the result is "LIST_7". Without a selection it
    // is empty, not "LIST_", which would look like an item id.
    output = selected.empty() ? CLunexString() : row.valueControlId + "_" + selected;
    return true;
  }
  if (CatalogEqualsNoCase(usage, "textarea")) {
    output = CatalogText(path);
    // Each line break becomes the four characters backslash, r, backslash, n, so the value stays
    // on one line of the description. A lone line feed is not changed.
    output.Replace("\r\n", "\\r\\n");
    EscapeGuiText(kGuiTextEscapeXml, output);
    return true;
  }
  if (CatalogEqualsNoCase(usage, "techval_edit")) return BuildTechValueEdit(row, row.valueControlId, output);

  // The format column may hold two parts: "int|-" gives the format "%d" and the zero text "-".
  // Without a bar the whole column is the format and the zero text is empty.
  const size_t bar = row.format.find('|');
  CLunexString format = row.format.substr(0, bar);
  const CLunexString zeroText =
      bar == std::string::npos ? CLunexString() : CLunexString(row.format.substr(bar + 1));
  if (CatalogEqualsNoCase(format, "integer") || CatalogEqualsNoCase(format, "int")) {
    format = "%d";
  } else if (CatalogEqualsNoCase(format, "double")) {
    format = "%g";
  }
  if (format.empty() && zeroText.empty()) {
    output = CatalogText(path);
  } else if (!CQNSStore::GetFormatted(path, output, format.c_str(), zeroText.c_str())) {
    // Not a number, text, truth or technical value: its text; nothing stored: empty.
    output = CatalogText(path);
  }
  // A row described as "xml" delivers markup, which escaping would turn into visible text. Its
  // value still carries the data mark set above.
  if (!CatalogEqualsNoCase(row.descriptionId, "xml")) EscapeGuiText(kGuiTextEscapeXml, output);
  return true;
}

// A "STOCK" path leaves out the session path, so sessions share that value, while other contexts
// are kept apart by session.
CLunexString CXMLDialogVarsTransformer::GetValuePath(const CDlgInVarRow& row) const {
  return row.context == "STOCK" ? JoinStorePath(row.context, "", row.variable)
                                : JoinStorePath(m_sessionPath, row.context, row.variable);
}

void CXMLDialogVarsTransformer::StoreDefaultDataValue(const CDlgInVarRow& row) {
  CDBServer* server = DialogDatabaseServer();
  if (server == nullptr) return;
  const CStatementVariableMap inputs = {{"PATH", row.context}, {"VARIABLE", row.variable}};
  CDBRecSet defaults;
  if (server->SelectStatement("DEFAULT_DATA_VALUE", defaults, inputs) <= 0 || defaults.IsEof()) return;
  const CLunexString type = DialogField(defaults, "data_type");
  const CLunexString value = DialogField(defaults, "data_value");
  const CLunexString target =
      JoinStorePath(m_sessionPath, DialogField(defaults, "prog_context"), DialogField(defaults, "prog_var"));
  // Without a type there is nothing to store, so the method leaves before the flag in TEMP is
  // raised. Past this point no branch returns early, so the flag is set back to 0 at the end.
  if (type.empty()) return;

  // TEMP is a scratch node below the root, where a setter always stores.
  (void)CQNSStore::SetInt("TEMP.DEFAULT_SQL_VALUE", 1);
  // A write the store refuses leaves the value absent, which later reads take as empty.
  if (type == "STRING") {
    (void)CQNSStore::SetString(target, value);
  } else if (type == "DOUBLE") {
    (void)CQNSStore::SetDouble(target, StrToDouble(value.c_str()));
  } else if (type == "INTEGER") {
    (void)CQNSStore::SetInt(target, std::atoi(value.c_str()));
  } else if (type == "SQLSTRING" || type == "SQLDOUBLE" || type == "SQLINT") {
    CDBRecSet records;
    CLunexString first;
    // For the SQL types the default's value is itself passed as the statement to run, with the
    // same inputs. Only the first column of the first record counts; without a record the path
    // stays absent.
    if (server->SelectStatement(value, records, inputs) > 0 && !records.IsEof() && records.GetVal(0, first)) {
      if (type == "SQLSTRING") {
        (void)CQNSStore::SetString(target, first);
      } else if (type == "SQLDOUBLE") {
        (void)CQNSStore::SetDouble(target, StrToDouble(first.c_str()));
      } else {
        (void)CQNSStore::SetInt(target, std::atoi(first.c_str()));
      }
    }
  } else {
    // Any other type names the unit profile of a technical value.
    (void)CQNSStore::SetTechVal(target, StrToDouble(value.c_str()), DialogField(defaults, "data_unit"), type);
  }
  // TEMP is a scratch node below the root, where a setter always stores.
  (void)CQNSStore::SetInt("TEMP.DEFAULT_SQL_VALUE", 0);
}

// ---- Content kinds built elsewhere ----

// ---- The onload hook ----

bool CXMLDialogVarsTransformer::AddDialogOnload(CLunexString& text) {
  CLunexString script;
  if (CatalogBool("CATALOG.EDITDATASRC"))
    script = "addEvent(document, 'contextmenu', HandleCtrlRClick, false);";
  const auto dialog = DialogSearchProfileCache().find(m_dialogName);
  if (dialog != DialogSearchProfileCache().end()) {
    for (auto& [profile, builder] : dialog->second) {
      // The cached builder may last have served another session or page, so path and variables
      // must be set before the key is made and the script is fetched.
      builder->SetStorePath(m_sessionPath);
      (void)builder->SetSubmittedValues(&m_variables);  // always true
      CLunexString key;
      (void)builder->MakeStoreKey("JSONLOAD", key, "", true);  // always true
      // A write the store refuses leaves the script out.
      (void)CQNSStore::SetString(key, builder->GetInitScript());
      script += CatalogText(key);
    }
  }
  // With nothing to add, a text without a dialog element also counts as success.
  if (script.empty()) return true;

  const size_t dialogStart = text.find("<dialog");
  if (dialogStart == std::string::npos) return false;
  const size_t tagEnd = text.find('>', dialogStart);
  if (tagEnd == std::string::npos) return false;
  const size_t onload = text.find("onload", dialogStart);
  // An "onload" beyond the end of the tag belongs to a later element. For a script S, <dialog
  // id="a"> then becomes <dialog id="a" onload="S">.
  if (onload == std::string::npos || onload > tagEnd) {
    text.insert(tagEnd, " onload=\"" + script + "\"");
    return true;
  }
  // The attribute's value ends at the second quote after the name.
  const size_t open = text.find('"', onload);
  const size_t close = open == std::string::npos ? std::string::npos : text.find('"', open + 1);
  if (close == std::string::npos || close > tagEnd) return false;
  // Inserting before the closing quote keeps the existing handler first: onload="a()" becomes
  // onload="a();S".
  text.insert(close, ";" + script);
  return true;
}

// ---- The search-profile builder cache ----

CQNSProfileXMLBuilder* CXMLDialogVarsTransformer::FindSearchProfileBuilder(const CLunexString& dialog,
                                                                           const CLunexString& profile) {
  // Looking up with find, not the index operator, keeps a mere question from adding empty dialogs
  // to the cache.
  const auto builders = DialogSearchProfileCache().find(dialog);
  if (builders == DialogSearchProfileCache().end()) return nullptr;
  const auto found = builders->second.find(profile);
  return found != builders->second.end() ? found->second.get() : nullptr;
}

CQNSProfileXMLBuilder* CXMLDialogVarsTransformer::GetSearchProfileBuilder(const CLunexString& dialog,
                                                                          const CLunexString& profile) {
  // The cache keeps ownership of the builder returned here. The pointer is good until a builder of
  // the same ids is added or the cache is emptied, so callers must not delete it.
  if (CQNSProfileXMLBuilder* found = FindSearchProfileBuilder(dialog, profile)) return found;
  CQNSProfileXMLBuilder* created = CreateSearchProfileBuilder(dialog, profile);
  // Refused only for a null builder, which is then answered as null.
  (void)AddSearchProfileBuilder(dialog, profile, created);
  return created;
}

CQNSProfileXMLBuilder* CXMLDialogVarsTransformer::CreateSearchProfileBuilder(const CLunexString& dialog,
                                                                             const CLunexString& profile) {
  return new CQNSProfileXMLBuilder(DialogDataServer(), dialog, profile);
}

bool CXMLDialogVarsTransformer::AddSearchProfileBuilder(const CLunexString& dialog,
                                                        const CLunexString& profile,
                                                        CQNSProfileXMLBuilder* builder) {
  if (builder == nullptr) return false;
  // The earlier builder of these ids is deleted here, which ends pointers to it handed out before.
  // The builder passed in must not be the one already cached under them, since it would be deleted
  // itself.
  DialogSearchProfileCache()[dialog][profile].reset(builder);
  return true;
}

bool CXMLDialogVarsTransformer::SubmitSearchProfileBuilders() {
  const auto dialog = DialogSearchProfileCache().find(m_dialogName);
  if (dialog == DialogSearchProfileCache().end() || dialog->second.empty()) return false;
  for (auto& [profile, builder] : dialog->second) {
    builder->SetStorePath(m_sessionPath);
    (void)builder->SetSubmittedValues(&m_variables);  // always true
    // A profile whose values the page did not submit keeps its stored ones.
    (void)builder->StoreSubmittedValues();
  }
  return true;
}

void CXMLDialogVarsTransformer::DeleteSearchProfileBuilders() { DialogSearchProfileCache().clear(); }

// ---- The builder-extension registry ----

bool CXMLDialogVarsTransformer::RegisterBuilderExtension(const CLunexString& name,
                                                         IXMLBuilderExtension* extension) {
  if (extension == nullptr) {
    DialogBuilderExtensions().erase(name);
  } else {
    // Register an extension under one name only: DeleteBuilderExtensions deletes once per entry,
    // so a second name would delete the same object twice.
    DialogBuilderExtensions()[name] = extension;
  }
  return true;
}

IXMLBuilderExtension* CXMLDialogVarsTransformer::FindBuilderExtension(const CLunexString& name) {
  // The index operator would leave a null entry for an unknown name, and the constructor calls
  // Init on each entry without a null check.
  const auto found = DialogBuilderExtensions().find(name);
  return found != DialogBuilderExtensions().end() ? found->second : nullptr;
}

bool CXMLDialogVarsTransformer::SubmitToBuilderExtension(const CLunexString& name, const CDlgInVarRow& row) {
  IXMLBuilderExtension* extension = FindBuilderExtension(name);
  return extension != nullptr && extension->Submit(row);
}

void CXMLDialogVarsTransformer::DeleteBuilderExtensions() {
  // Until the clear that follows, the map still holds pointers to deleted objects, so an
  // extension's destructor must not come back to this registry.
  for (auto& [name, extension] : DialogBuilderExtensions()) delete extension;
  DialogBuilderExtensions().clear();
}

CLunexString CXMLDialogVarsTransformer::GetRelationalOperatorSql(const CLunexString& operatorId) {
  LoadDialogRelationalOperators();
  const auto found = DialogRelationalOperators().find(operatorId);
  // An id missing from the table is returned unchanged, so an operator given directly as SQL text,
  // such as "=", passes through when no row has that id.
  return found != DialogRelationalOperators().end() ? found->second : operatorId;
}
