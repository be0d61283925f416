// PantraBuiltins.cpp - pantraxmlparser, replacealiases, numbershape, selectoptions,
// copytablecolumns and copyitems.
#include "host/page/PantraBuiltins.h"

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/QNSKeyList.h"
#include "foundation/log/QNLogTrace.h"
#include "host/page/PageNumbers.h"
#include "host/page/QNPantraTransform.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/objects/OrbiskCallback.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

// The page's names are members of `this`; a script that calls the built-in at its top level,
// where there is no `this` object, keeps them as its own variables.
OBVal PantraScriptValue(QNBExecContext& context, const OrbiskCallback& callback, const char* name) {
  if (!callback.IsEmpty()) return callback.GetMember(InternKey(name));
  Symt* scope = context.GetScopeTable();
  const OBVal* value =
      scope != nullptr ? scope->Lookup(InternKey(name), Symt::kNoThisCreation, &context) : nullptr;
  return value != nullptr ? *value : OBVal();
}

void PantraSetScriptValue(QNBExecContext& context, OrbiskCallback& callback, const char* name,
                          const OBVal& value) {
  if (!callback.IsEmpty()) {
    callback.SetMember(InternKey(name), value);
    return;
  }
  Symt* scope = context.GetScopeTable();
  if (scope == nullptr) return;
  if (OBVal* variable = scope->Lookup(InternKey(name), Symt::kNoThisCreation, &context)) {
    *variable = value;
    return;
  }
  OBVal copy(value);
  (void)scope->Insert(InternKey(name), &copy, 0);  // null only for a key that cannot be stored
}

// pantraxmlparser(): the page named by m_pathInFile into m_pathOutFile for the dialog
// m_DialogId; the name actually written goes back into m_pathOutFile and is the result. With
// m_keepPageText true the page is not written: its text goes into m_pageText, for the script
// that changes it further to write the file once.
void PantraXmlParser(QNBExecContext& context, TreeNode& call) {
  OrbiskCallback callback(context);
  CLunexString inFile = PantraScriptValue(context, callback, "m_pathInFile").GetString();
  CLunexString outFile = PantraScriptValue(context, callback, "m_pathOutFile").GetString();
  const CLunexString dialogId = PantraScriptValue(context, callback, "m_DialogId").GetString();
  const bool keepText = PantraScriptValue(context, callback, "m_keepPageText").ToBool();
  QNLogTrace::GetInstance().GetStream()
      << "QNB_PantraXMLParser::Run() strInFile=" << inFile << " \tstrOutFile=" << outFile
      << " \tstrDialogId=" << dialogId << " \tSessionPath()=" << context.GetSessionPath() << "\n";
  irr::io::QNPantraTransform transform;
  CLunexString pageText;
  // A failed run is logged by the transform; the script gets the name that was written.
  (void)transform.Transform(inFile, outFile, dialogId, context.GetSessionPath(), context.GetDialogVariables(),
                            callback.IsEmpty() ? nullptr : &callback, context.GetRequestVariableNames(),
                            keepText ? &pageText : nullptr);
  if (keepText) PantraSetScriptValue(context, callback, "m_pageText", OBVal(pageText));
  PantraSetScriptValue(context, callback, "m_pathOutFile", OBVal(outFile));
  call.SetValue(OBVal(outFile));
}

// replacealiases(text, fileTable): the text with its alias paths rewritten.
void PantraReplaceAliases(QNBExecContext& context, TreeNode& call) {
  CLunexString text = ArgText(context, call, 1);
  const bool fileTable = ArgTruth(context, call, 2);
  irr::io::QNPantraTransform transform;
  call.SetValue(OBVal(transform.ReplaceAliases(text, fileTable)));
}

// numbershape(text, limit): where the number that the text's first limit characters hold has its
// decimal sign (PageNumberShape). The transform script asks this for the values of a page, so it
// runs here rather than character by character in the script.
void PantraNumberShape(QNBExecContext& context, TreeNode& call) {
  call.SetValue(OBVal(irr::io::PageNumberShape(ArgText(context, call, 1), ArgInt(context, call, 2))));
}

// selectoptions(items, selected, units, sign): the options of a combo box for its list of
// "value=text" entries joined by "|". The chosen value is selected; an entry without a text shows
// its value, or for a unit box ("units" true) a dash, as does a unit whose text is its value; any
// other text shows its leading number in the decimal sign. A page's unit and type lists hold
// hundreds of entries, so they are built here rather than entry by entry in the script, and the
// list is read in place: a "|" at its end ends it, as an empty rest does.
void PantraSelectOptions(QNBExecContext& context, TreeNode& call) {
  const CLunexString items = ArgText(context, call, 1);
  const CLunexString selected = ArgText(context, call, 2);
  const bool units = ArgTruth(context, call, 3);
  const CLunexString sign = ArgText(context, call, 4);
  CLunexString options, key, text;
  size_t at = 0;
  while (at < items.size()) {
    size_t end = items.find('|', at);
    if (end == CLunexString::npos) end = items.size();
    const std::string_view entry(items.data() + at, end - at);
    const size_t equals = entry.find('=');
    key.assign(entry.substr(0, equals));
    if (equals == std::string_view::npos) {
      text.clear();
    } else {
      text.assign(entry.substr(equals + 1));
    }
    if (units && text == key) text.clear();
    if (text.empty()) text = units ? CLunexString("\xe2\x80\x93") : key;
    if (!units) text = irr::io::PageNumberInSign(text, sign);
    options += "<option value=\"";
    options += key;
    options += key == selected ? "\" selected>" : "\">";
    options += text;
    options += "</option>";
    at = end + 1;
  }
  call.SetValue(OBVal(options));
}

// The key list of the path with more keys after it, as the longer path's text would give them
// (the path parsed once, not once for each of its children).
QNSKeyList PantraKeysUnder(const QNSKeyList& path, const QNSKeyList& more) {
  QNSKeyList keys(path);
  keys.Append(more);
  return keys;
}

QNSKeyList PantraIndexKey(int index) {
  std::string text = "[";
  text += std::to_string(index);
  text += ']';
  return QNSKeyList(CQNSTextArg(text));
}

// The value's text as getstring reads it: the empty text when there is none.
CLunexString PantraStoredText(const QNSKeyList& keys) {
  CLunexString value;
  if (!CQNSStore::Root().GetValueText(keys, value, "")) value.clear();
  return value;
}

// copytablecolumns(rows, target, order): the rows of a stored table ("rows[0]", "rows[1]", ...
// while a row's "ATTRIBUTE[0]" is not empty) copied to "target[0]", "target[1]", ... with their
// cells in the order given: "|" after each entry, an entry the number of the cell to take or "N"
// for the row's number. Each copy gets the row's "userdata" and "style" first, then its cells as
// "ATTRIBUTE[0]", "ATTRIBUTE[1]", ...; both paths are store paths as getstring and setstring
// take them. Answers the number of rows copied. A page's result table has thousands of cells, so
// they are copied here rather than cell by cell in the script.
void PantraCopyTableColumns(QNBExecContext& context, TreeNode& call) {
  const QNSKeyList rows(KeySectionPath(context, CLunexString(), ArgText(context, call, 1)));
  const QNSKeyList target(KeySectionPath(context, CLunexString(), ArgText(context, call, 2)));
  const CLunexString order = ArgText(context, call, 3);
  // Each shown cell: the key of the row's cell it shows (none for the row number), and its own.
  struct CShownCell {
    bool rowNumber = false;
    QNSKeyList source;
    QNSKeyList shown;
  };
  std::vector<CShownCell> cells;
  for (size_t at = 0; at < order.size();) {
    size_t end = order.find('|', at);
    if (end == CLunexString::npos) end = order.size();
    const CLunexString column = order.substr(at, end - at);
    CShownCell cell;
    cell.rowNumber = column == "N";
    if (!cell.rowNumber) cell.source = QNSKeyList(CQNSTextArg("ATTRIBUTE[" + column + "]"));
    cell.shown = QNSKeyList(CQNSTextArg("ATTRIBUTE[" + std::to_string(cells.size()) + "]"));
    cells.push_back(std::move(cell));
    at = end + 1;
  }
  const QNSKeyList firstCell("ATTRIBUTE[0]");
  const QNSKeyList userdata("userdata");
  const QNSKeyList style("style");
  QNSStorageMap& store = CQNSStore::Root();
  // A refused write (a path through a leaf) leaves that value out, as setstring does.
  const auto write = [&store](const QNSKeyList& keys, const CLunexString& value) {
    (void)store.SetValueText(keys, value);
  };
  int row = 0;
  for (;; ++row) {
    const QNSKeyList index = PantraIndexKey(row);
    const QNSKeyList source = PantraKeysUnder(rows, index);
    if (PantraStoredText(PantraKeysUnder(source, firstCell)).empty()) break;
    const QNSKeyList copy = PantraKeysUnder(target, index);
    write(PantraKeysUnder(copy, userdata), PantraStoredText(PantraKeysUnder(source, userdata)));
    write(PantraKeysUnder(copy, style), PantraStoredText(PantraKeysUnder(source, style)));
    for (const CShownCell& cell : cells) {
      const CLunexString value = cell.rowNumber ? CLunexString(std::to_string(row))
                                                : PantraStoredText(PantraKeysUnder(source, cell.source));
      write(PantraKeysUnder(copy, cell.shown), value);
    }
  }
  call.SetValue(OBVal(row));
}

// copyitems(list, key, section): the entries "list[0]", "list[1]", ... while an entry has an
// "id", as "id=text" entries joined by "|" (the form a combo box's items take), written to the
// key and section as setstring writes them; answers the number of entries. A page's type lists
// hold hundreds of entries, so they are joined here rather than entry by entry in the script.
void PantraCopyItems(QNBExecContext& context, TreeNode& call) {
  const QNSKeyList list(KeySectionPath(context, CLunexString(), ArgText(context, call, 1)));
  const CLunexString key = ArgText(context, call, 2);
  const CLunexString section = ArgText(context, call, 3);
  const QNSKeyList id("id");
  const QNSKeyList text("text");
  CLunexString items;
  int count = 0;
  for (;; ++count) {
    const QNSKeyList entry = PantraKeysUnder(list, PantraIndexKey(count));
    const QNSKeyList entryId = PantraKeysUnder(entry, id);
    if (!CQNSStore::Root().Exists(entryId)) break;
    if (count > 0) items += '|';
    items += PantraStoredText(entryId);
    items += '=';
    items += PantraStoredText(PantraKeysUnder(entry, text));
  }
  // A refused write (a path through a leaf) stores nothing, as setstring does.
  (void)CQNSStore::SetValueText(KeySectionPath(context, key, section), items);
  call.SetValue(OBVal(count));
}

constexpr SBuiltinRow kPantraBuiltins[] = {
    {"pantraxmlparser", true, 0, true, PantraXmlParser},
    {"replacealiases", true, 2, true, PantraReplaceAliases},
    {"numbershape", true, 2, true, PantraNumberShape},
    {"selectoptions", true, 4, true, PantraSelectOptions},
    {"copytablecolumns", true, 3, true, PantraCopyTableColumns},
    {"copyitems", true, 3, true, PantraCopyItems},
};

const CBuiltinTable g_pantraBuiltins(kPantraBuiltins);

}  // namespace

int LinkHostBuiltins() { return static_cast<int>(g_pantraBuiltins.Size()); }

}  // namespace QNB
