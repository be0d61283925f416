// BuilderBuiltins.cpp - small builders of GUI-description XML and of combo-box item lists.
//
// The markup builders insert their texts as they are: the callers pass ids, styles and texts
// that are already GUI text. Only the item texts of buildcbitems are escaped, since they come
// from a database or the store.
#include "script/builtins/BuilderBuiltins.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/IRecSet.h"
#include "foundation/web/GuiText.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

// The integer of the row text's leading digits (after white space and a sign), 0 when it
// starts with none; clamped to the int range.
int LeadingInteger(const CLunexString& text) {
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// buildid(table id, column, row, suffix): "<table>_<column>_<row number><suffix>".
void BuilderId(QNBExecContext& context, TreeNode& call) {
  const CLunexString table = ArgText(context, call, 1);
  const CLunexString column = ArgText(context, call, 2);
  const int row = LeadingInteger(ArgText(context, call, 3));
  const CLunexString suffix = ArgText(context, call, 4);
  call.SetValue(OBVal(table + "_" + column + "_" + CLunexString(std::to_string(row)) + suffix));
}

void BuilderHeader(QNBExecContext& context, TreeNode& call) {
  const CLunexString id = ArgText(context, call, 1);
  const CLunexString text = ArgText(context, call, 2);
  const CLunexString style = ArgText(context, call, 3);
  const bool filterable = ArgTruth(context, call, 4);
  const bool sortable = ArgTruth(context, call, 5);
  call.SetValue(OBVal("\t\t\t<TD id=\"" + id + "\" text=\"" + text + "\" style=\"" + style + "\" " +
                      (filterable ? "filtrable=\"true\"" : "") + " " + (sortable ? "sortable=\"true\"" : "") +
                      "/>\r\n"));
}

void BuilderTd(QNBExecContext& context, TreeNode& call) {
  const CLunexString id = ArgText(context, call, 1);
  const CLunexString style = ArgText(context, call, 2);
  const CLunexString text = ArgText(context, call, 3);
  const CLunexString attributes = ArgText(context, call, 4);
  call.SetValue(
      OBVal("\t\t\t<TD id=\"" + id + "\" style=\"" + style + "\" text=\"" + text + "\" " + attributes + ">"));
}

void BuilderTr(QNBExecContext& context, TreeNode& call) {
  const CLunexString table = ArgText(context, call, 1);
  const CLunexString row = ArgText(context, call, 2);
  const CLunexString attributes = ArgText(context, call, 3);
  call.SetValue(OBVal("\t\t<TR id=\"" + table + "_" + row + "\" " + attributes + " >\r\n"));
}

// Appends one "value=text" item, the text escaped as GUI text.
void AppendComboItem(CLunexString& items, const CLunexString& value, CLunexString text) {
  EscapeGuiText(kGuiTextEscapeXml, text);
  if (!items.empty()) items += "|";
  items += value + "=" + text;
}

// The items of a stored statement: field 0 the value, field 1 the text id, translated.
CLunexString ComboItemsOfStatement(QNBExecContext& context, const CLunexString& statementId) {
  IQNBuiltinHost* host = GetBuiltinHost();
  CDBServer* server = host != nullptr ? host->GetDatabaseServer() : nullptr;
  if (server == nullptr) return {};
  CDBRecSet rows;
  if (server->SelectStatement(statementId, rows, context.GetSessionPath(), context.GetDialogVariables(),
                              false) <= 0) {
    return {};
  }
  CLunexString items;
  for (rows.GoTop(); !rows.IsEof(); rows.MoveNext()) {
    CLunexString value;
    CLunexString text;
    (void)rows.GetVal(0, value);
    (void)rows.GetVal(1, text);
    AppendComboItem(items, value, TranslateTextId(text));
  }
  return items;
}

// The indices of the node's index elements, ascending; named children are left out.
std::vector<int> ElementIndices(const CLunexString& path) {
  std::vector<int> indices;
  const int childCount = CQNSStore::GetCount(path);
  for (int child = 0; child < childCount; ++child) {
    CLunexString name;
    if (!CQNSStore::GetKeyAt(path, child, name) || name.empty()) continue;
    if (name.find_first_not_of("0123456789") != CLunexString::npos) continue;
    indices.push_back(LeadingInteger(name));
  }
  std::sort(indices.begin(), indices.end());
  return indices;
}

// The items of the array node at an absolute store path, its elements in index order. A node
// with children that are no index elements ends after its largest index.
CLunexString ComboItemsOfArray(const CLunexString& path) {
  if (!CQNSStore::Exists(path)) return {};
  const auto element = [&path](int index) { return path + "[" + CLunexString(std::to_string(index)) + "]"; };
  const auto fieldName = [&element](const char* lower, const char* upper) {
    return CQNSStore::Exists(JoinStorePath(element(0), lower)) ? lower : upper;
  };
  const char* idField = fieldName("id", "ID");
  const char* textField = fieldName("text", "TEXT");
  CLunexString items;
  for (const int index : ElementIndices(path)) {
    const CLunexString elementPath = element(index);
    bool hidden = false;
    if (CQNSStore::GetBool(JoinStorePath(elementPath, "QNK_STATE"), hidden) && hidden) continue;
    CLunexString value;
    CLunexString text;
    (void)CQNSStore::GetString(JoinStorePath(elementPath, idField), value);
    (void)CQNSStore::GetString(JoinStorePath(elementPath, textField), text);
    AppendComboItem(items, value, text);
  }
  return items;
}

// buildcbitems(from statement, source): the source is a stored-statement id when the flag is
// true, else the absolute store path of an array node.
void BuilderComboItems(QNBExecContext& context, TreeNode& call) {
  const bool fromStatement = ArgTruth(context, call, 1);
  const CLunexString source = ArgText(context, call, 2);
  call.SetValue(OBVal(fromStatement ? ComboItemsOfStatement(context, source) : ComboItemsOfArray(source)));
}

constexpr SBuiltinRow kBuilderBuiltins[] = {
    {"buildid", true, 4, true, BuilderId},
    {"buildheader", true, 5, true, BuilderHeader},
    {"buildtd", true, 4, true, BuilderTd},
    {"buildtr", true, 3, true, BuilderTr},
    {"buildcbitems", true, 2, true, BuilderComboItems},
};

const CBuiltinTable g_builderBuiltins(kBuilderBuiltins);

}  // namespace

[[gnu::section(".text.startup")]] int LinkBuilderBuiltins() {
  return static_cast<int>(g_builderBuiltins.Size());
}

}  // namespace QNB
