// PantraBuiltins.cpp - pantraxmlparser and replacealiases.
#include "host/page/PantraBuiltins.h"

#include "foundation/log/QNLogTrace.h"
#include "host/page/QNPantraTransform.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/objects/OrbiskCallback.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

// pantraxmlparser(): the page named by this.m_pathInFile into this.m_pathOutFile for the dialog
// this.m_DialogId; the name actually written goes back into m_pathOutFile and is the result.
void PantraXmlParser(QNBExecContext& context, TreeNode& call) {
  OrbiskCallback callback(context);
  CLunexString inFile = callback.GetMember(InternKey("m_pathInFile")).GetString();
  CLunexString outFile = callback.GetMember(InternKey("m_pathOutFile")).GetString();
  const CLunexString dialogId = callback.GetMember(InternKey("m_DialogId")).GetString();
  QNLogTrace::GetInstance().GetStream()
      << "QNB_PantraXMLParser::Run() strInFile=" << inFile << " \tstrOutFile=" << outFile
      << " \tstrDialogId=" << dialogId << " \tSessionPath()=" << context.GetSessionPath() << "\n";
  irr::io::QNPantraTransform transform;
  // A failed run is logged by the transform; the script gets the name that was written.
  (void)transform.Transform(inFile, outFile, dialogId, context.GetSessionPath(), context.GetDialogVariables(),
                            callback.IsEmpty() ? nullptr : &callback, context.GetRequestVariableNames());
  callback.SetMember(InternKey("m_pathOutFile"), OBVal(outFile));
  call.SetValue(OBVal(outFile));
}

// replacealiases(text, fileTable): the text with its alias paths rewritten.
void PantraReplaceAliases(QNBExecContext& context, TreeNode& call) {
  CLunexString text = ArgText(context, call, 1);
  const bool fileTable = ArgTruth(context, call, 2);
  irr::io::QNPantraTransform transform;
  call.SetValue(OBVal(transform.ReplaceAliases(text, fileTable)));
}

constexpr SBuiltinRow kPantraBuiltins[] = {
    {"pantraxmlparser", true, 0, true, PantraXmlParser},
    {"replacealiases", true, 2, true, PantraReplaceAliases},
};

const CBuiltinTable g_pantraBuiltins(kPantraBuiltins);

}  // namespace

int LinkHostBuiltins() { return static_cast<int>(g_pantraBuiltins.Size()); }

}  // namespace QNB
