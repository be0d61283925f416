// PantraBuiltins.cpp - pantraxmlparser, replacealiases, numbershape and selectoptions.
#include "host/page/PantraBuiltins.h"

#include <string_view>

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

constexpr SBuiltinRow kPantraBuiltins[] = {
    {"pantraxmlparser", true, 0, true, PantraXmlParser},
    {"replacealiases", true, 2, true, PantraReplaceAliases},
    {"numbershape", true, 2, true, PantraNumberShape},
    {"selectoptions", true, 4, true, PantraSelectOptions},
};

const CBuiltinTable g_pantraBuiltins(kPantraBuiltins);

}  // namespace

int LinkHostBuiltins() { return static_cast<int>(g_pantraBuiltins.Size()); }

}  // namespace QNB
