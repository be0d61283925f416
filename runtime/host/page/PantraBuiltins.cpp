// PantraBuiltins.cpp - pantraxmlparser, replacealiases, numbershape, selectoptions,
// copytablecolumns and copyitems.
#include "host/page/PantraBuiltins.h"

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/store/CQNSStore.h"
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
// m_DialogId; the name actually written goes back into m_pathOutFile and is the result.
void PantraXmlParser(QNBExecContext& context, TreeNode& call) {
  OrbiskCallback callback(context);
  CLunexString inFile = PantraScriptValue(context, callback, "m_pathInFile").GetString();
  CLunexString outFile = PantraScriptValue(context, callback, "m_pathOutFile").GetString();
  const CLunexString dialogId = PantraScriptValue(context, callback, "m_DialogId").GetString();
  QNLogTrace::GetInstance().GetStream()
      << "QNB_PantraXMLParser::Run() strInFile=" << inFile << " \tstrOutFile=" << outFile
      << " \tstrDialogId=" << dialogId << " \tSessionPath()=" << context.GetSessionPath() << "\n";
  irr::io::QNPantraTransform transform;
  // A failed run is logged by the transform; the script gets the name that was written.
  (void)transform.Transform(inFile, outFile, dialogId, context.GetSessionPath(), context.GetDialogVariables(),
                            callback.IsEmpty() ? nullptr : &callback, context.GetRequestVariableNames());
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

// copytablecolumns(rows, target, order): the rows of a stored table ("rows[0]", "rows[1]", ...
// while a row's "ATTRIBUTE[0]" is not empty) copied to "target[0]", "target[1]", ... with their
// cells in the order given: "|" after each entry, an entry the number of the cell to take or "N"
// for the row's number. Each copy gets the row's "userdata" and "style" first, then its cells as
// "ATTRIBUTE[0]", "ATTRIBUTE[1]", ...; both paths are store paths as getstring and setstring
// take them. Answers the number of rows copied. A page's result table has thousands of cells, so
// they are copied here rather than cell by cell in the script.
void PantraCopyTableColumns(QNBExecContext& context, TreeNode& call) {
  const CLunexString rows = KeySectionPath(context, CLunexString(), ArgText(context, call, 1));
  const CLunexString target = KeySectionPath(context, CLunexString(), ArgText(context, call, 2));
  const CLunexString order = ArgText(context, call, 3);
  std::vector<CLunexString> columns;
  for (size_t at = 0; at < order.size();) {
    size_t end = order.find('|', at);
    if (end == CLunexString::npos) end = order.size();
    columns.emplace_back(order.substr(at, end - at));
    at = end + 1;
  }
  const auto text = [](const CLunexString& path) {
    CLunexString value;
    (void)CQNSStore::GetString(path, value, "");  // an absent value reads as the empty text
    return value;
  };
  const auto write = [](const CLunexString& path, const CLunexString& value) {
    // A refused write (a path through a leaf) leaves that cell out, as setstring does.
    (void)CQNSStore::SetValueText(path, value);
  };
  int row = 0;
  for (;; ++row) {
    const CLunexString index = "[" + CLunexString(std::to_string(row)) + "]";
    const CLunexString source = rows + index;
    if (text(source + ".ATTRIBUTE[0]").empty()) break;
    const CLunexString copy = target + index;
    write(copy + ".userdata", text(source + ".userdata"));
    write(copy + ".style", text(source + ".style"));
    for (size_t position = 0; position < columns.size(); ++position) {
      const CLunexString& column = columns[position];
      const CLunexString cell =
          column == "N" ? CLunexString(std::to_string(row)) : text(source + ".ATTRIBUTE[" + column + "]");
      write(copy + ".ATTRIBUTE[" + CLunexString(std::to_string(position)) + "]", cell);
    }
  }
  call.SetValue(OBVal(row));
}

// copyitems(list, key, section): the entries "list[0]", "list[1]", ... while an entry has an
// "id", as "id=text" entries joined by "|" (the form a combo box's items take), written to the
// key and section as setstring writes them; answers the number of entries. A page's type lists
// hold hundreds of entries, so they are joined here rather than entry by entry in the script.
void PantraCopyItems(QNBExecContext& context, TreeNode& call) {
  const CLunexString list = KeySectionPath(context, CLunexString(), ArgText(context, call, 1));
  const CLunexString key = ArgText(context, call, 2);
  const CLunexString section = ArgText(context, call, 3);
  CLunexString items, value;
  int count = 0;
  for (;; ++count) {
    const CLunexString entry = list + "[" + CLunexString(std::to_string(count)) + "]";
    if (!CQNSStore::Exists(entry + ".id")) break;
    if (count > 0) items += '|';
    (void)CQNSStore::GetString(entry + ".id", value, "");  // an absent value reads as the empty text
    items += value;
    items += '=';
    (void)CQNSStore::GetString(entry + ".text", value, "");
    items += value;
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
