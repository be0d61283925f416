// PantraBuiltins.cpp - pantraxmlparser, replacealiases, numbershape and selectoptions.
#include "host/page/PantraBuiltins.h"

#include "foundation/log/QNLogTrace.h"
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

bool PantraIsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// numbershape(text, limit): where the number that the text's first limit characters hold has its
// decimal sign: its index, -1 for a number without one, -2 for no number. A number has an
// optional "+" or "-", digits with at most one decimal sign among them (either "." or ",": the
// selection library writes some of its codes with a comma) and optionally an exponent ("e" or
// "E" after a digit, with a sign of its own, not the last character). The transform asks this for
// every cell and value of a page, so it runs here rather than character by character in the
// script. A character outside ASCII is no number character, so byte and character positions
// agree wherever the answer depends on them.
int PantraShapeOf(const CLunexString& text, int wanted) {
  const int limit =
      wanted < 0 ? 0 : (wanted > static_cast<int>(text.size()) ? static_cast<int>(text.size()) : wanted);
  int at = 0;
  if (limit > 0 && (text[0] == '-' || text[0] == '+')) at = 1;
  int digits = 0;
  int separatorAt = -1;
  bool exponent = false;
  int shape = 0;
  for (; at < limit; ++at) {
    const char ch = text[static_cast<size_t>(at)];
    if (PantraIsDigit(ch)) {
      ++digits;
    } else if ((ch == '.' || ch == ',') && !exponent && separatorAt < 0) {
      separatorAt = at;
    } else if ((ch == 'e' || ch == 'E') && digits > 0 && !exponent && at + 1 < limit) {
      exponent = true;
      const char next = text[static_cast<size_t>(at + 1)];
      if (next == '-' || next == '+') ++at;
    } else {
      shape = -2;
      break;
    }
  }
  if (shape == 0) shape = digits == 0 ? -2 : separatorAt;
  return shape;
}

void PantraNumberShape(QNBExecContext& context, TreeNode& call) {
  call.SetValue(OBVal(PantraShapeOf(ArgText(context, call, 1), ArgInt(context, call, 2))));
}

// The text with its leading number (alone, or followed by a blank and more: "0.75 m/s") in the
// decimal sign; any other text stays as it is.
CLunexString PantraPageNumber(const CLunexString& text, const CLunexString& sign) {
  const size_t blank = text.find(' ');
  const int limit = static_cast<int>(blank == CLunexString::npos ? text.size() : blank);
  const int separatorAt = PantraShapeOf(text, limit);
  if (separatorAt < 0) return text;
  const size_t at = static_cast<size_t>(separatorAt);
  return CLunexString(text.substr(0, at)) + sign + CLunexString(text.substr(at + 1));
}

// The head of the text before the first separator and the rest after it; without the separator,
// the whole text and an empty rest.
void PantraSplit(const CLunexString& text, char separator, CLunexString& head, CLunexString& rest) {
  const size_t found = text.find(separator);
  head = found == CLunexString::npos ? text : CLunexString(text.substr(0, found));
  rest = found == CLunexString::npos ? CLunexString() : CLunexString(text.substr(found + 1));
}

// selectoptions(items, selected, units, sign): the options of a combo box for its list of
// "value=text" entries joined by "|". The chosen value is selected; an entry without a text shows
// its value, or for a unit box ("units" true) a dash, as does a unit whose text is its value; any
// other text shows its leading number in the decimal sign. A page's unit and type lists hold
// hundreds of entries, so they are built here rather than entry by entry in the script.
void PantraSelectOptions(QNBExecContext& context, TreeNode& call) {
  CLunexString items = ArgText(context, call, 1);
  const CLunexString selected = ArgText(context, call, 2);
  const bool units = ArgTruth(context, call, 3);
  const CLunexString sign = ArgText(context, call, 4);
  CLunexString options, entry, tail, key, text;
  while (!items.empty()) {
    PantraSplit(items, '|', entry, tail);
    PantraSplit(entry, '=', key, text);
    if (units && text == key) text.clear();
    if (text.empty()) text = units ? CLunexString("\xe2\x80\x93") : key;
    if (!units) text = PantraPageNumber(text, sign);
    options += "<option value=\"";
    options += key;
    options += key == selected ? "\" selected>" : "\">";
    options += text;
    options += "</option>";
    items = tail;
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
