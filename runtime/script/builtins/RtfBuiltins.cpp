// RtfBuiltins.cpp - RTF documents that a script keeps under names for the length of its run.
//
// Each name holds one RTFTemplate in the run's add-on, made for the run's session path and
// reading the run's dialog variables; creating a document under a name that holds one replaces
// it. Every built-in that takes a name does nothing (or gives empty text) for a name that holds
// no document. Translations, the locale, the database and the temporary files reach the
// engine through the built-ins' host.
#include "script/builtins/RtfBuiltins.h"

#include <memory>
#include <stdexcept>

#include "rtf/IRTFTemplateServices.h"
#include "rtf/RTFTemplate.h"
#include "rtf/RTFText.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/builtins/QNBExecuterAddOn.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

// The engine's services, answered by whichever host is installed when a template asks.
class CBuiltinRtfServices final : public IRTFTemplateServices {
public:
  CLunexString Translate(const CLunexString& textId, const CLunexString& languageId) override {
    return languageId.empty() ? TranslateTextId(textId) : TranslateTextIdFor(textId, languageId);
  }
  CLunexString GetLocaleText() override {
    IQNBuiltinHost* host = GetBuiltinHost();
    return host != nullptr ? host->GetLocaleText() : CLunexString();
  }
  CDBServer* GetDatabaseServer() override {
    IQNBuiltinHost* host = GetBuiltinHost();
    return host != nullptr ? host->GetDatabaseServer() : nullptr;
  }
  CTmpFiles* GetTempFiles() override {
    IQNBuiltinHost* host = GetBuiltinHost();
    return host != nullptr ? host->GetTempFiles() : nullptr;
  }
};

CBuiltinRtfServices g_rtfServices;

class CRtfDocument final : public IQNBTextTemplate {
public:
  CRtfDocument(const CLunexString& sessionPath, const TextMap* dialogVariables)
      : m_template(&g_rtfServices, sessionPath, dialogVariables) {}
  RTFTemplate& Template() { return m_template; }

private:
  RTFTemplate m_template;
};

RTFTemplate* FindRtf(QNBExecContext& context, const CLunexString& name) {
  auto* document = dynamic_cast<CRtfDocument*>(context.GetAddOn().FindTextTemplate(name));
  return document != nullptr ? &document->Template() : nullptr;
}

// A new document under the name (the one there before destroyed first); it stays even when
// loading it fails.
RTFTemplate& CreateRtf(QNBExecContext& context, const CLunexString& name) {
  std::unique_ptr<IQNBTextTemplate>& slot = context.GetAddOn().TextTemplateSlot(name);
  slot.reset();
  auto document = std::make_unique<CRtfDocument>(context.GetSessionPath(), &context.GetDialogVariables());
  RTFTemplate& created = document->Template();
  slot = std::move(document);
  return created;
}

void RtfRead(QNBExecContext& context, TreeNode& call) {
  const CLunexString name = ArgText(context, call, 1);
  const CLunexString file = ArgText(context, call, 2);
  // A failed read is logged by the engine and leaves the document empty.
  (void)CreateRtf(context, name).Read(file);
}

// Without either marker the whole file stays; a marker without the brace of its group is the
// string class's range error, which ends the script.
void RtfReadTemplate(QNBExecContext& context, TreeNode& call) {
  const CLunexString name = ArgText(context, call, 1);
  const CLunexString file = ArgText(context, call, 2);
  ERTFTemplateCut cut = ERTFTemplateCut::Cut;
  if (CreateRtf(context, name).ReadTemplate(file, cut)) return;
  if (cut == ERTFTemplateCut::NoGroupEnd || cut == ERTFTemplateCut::NoGroupStart)
    throw std::out_of_range("rtfreadtemplate: no group around a template marker");
}

void RtfWrite(QNBExecContext& context, TreeNode& call) {
  const CLunexString name = ArgText(context, call, 1);
  const CLunexString file = ArgText(context, call, 2);
  // A failed write is logged by the engine.
  if (RTFTemplate* rtf = FindRtf(context, name)) (void)rtf->Write(file);
}

void RtfParseAndReplace(QNBExecContext& context, TreeNode& call) {
  const int count = ArgCount(call);
  if (count < 1) return;
  const CLunexString name = ArgText(context, call, 1);
  const CLunexString iterator = count >= 2 ? ArgText(context, call, 2) : CLunexString();
  if (RTFTemplate* rtf = FindRtf(context, name)) (void)rtf->ParseAndReplace(iterator);
}

void RtfGetDoc(QNBExecContext& context, TreeNode& call) {
  const int count = ArgCount(call);
  if (count < 1) return;
  const CLunexString name = ArgText(context, call, 1);
  const bool expand = count >= 2 ? ArgTruth(context, call, 2) : true;
  RTFTemplate* rtf = FindRtf(context, name);
  call.SetValue(OBVal(rtf != nullptr ? rtf->GetDocument(expand) : CLunexString()));
}

void RtfSetDoc(QNBExecContext& context, TreeNode& call) {
  const CLunexString name = ArgText(context, call, 1);
  const CLunexString text = ArgText(context, call, 2);
  CreateRtf(context, name).SetDocument(text);
}

void RtfReplace(QNBExecContext& context, TreeNode& call) {
  const CLunexString name = ArgText(context, call, 1);
  const CLunexString search = ArgText(context, call, 2);
  const CLunexString replacement = ArgText(context, call, 3);
  if (RTFTemplate* rtf = FindRtf(context, name)) (void)rtf->Replace(search, replacement);
}

void RtfSetFormat(QNBExecContext& context, TreeNode& call) {
  const CLunexString name = ArgText(context, call, 1);
  const int mode = ArgInt(context, call, 2);
  if (RTFTemplate* rtf = FindRtf(context, name)) rtf->SetFormat(mode == 1);
}

void RtfKillTabRowIterators(QNBExecContext& context, TreeNode& call) {
  const CLunexString name = ArgText(context, call, 1);
  RTFTemplate* rtf = FindRtf(context, name);
  if (rtf != nullptr && rtf->IsRtfMode()) rtf->KillTabRowIterators();
}

void RtfAppend(QNBExecContext& context, TreeNode& call) {
  const CLunexString target = ArgText(context, call, 1);
  const CLunexString source = ArgText(context, call, 2);
  const int mode = ArgInt(context, call, 3);
  RTFTemplate* targetRtf = FindRtf(context, target);
  RTFTemplate* sourceRtf = FindRtf(context, source);
  if (targetRtf == nullptr || sourceRtf == nullptr) return;
  // A target without a closing brace takes nothing.
  (void)targetRtf->AppendDocument(*sourceRtf, mode == 1, mode == 2 ? "\\sect\\sectd" : "");
}

void RtfSetPriceReplace(QNBExecContext& context, TreeNode& call) {
  const CLunexString name = ArgText(context, call, 1);
  const CLunexString text = ArgText(context, call, 2);
  if (RTFTemplate* rtf = FindRtf(context, name)) rtf->SetPriceReplace(text);
}

void RtfCharCodeToUnicode(QNBExecContext& context, TreeNode& call) {
  const int count = ArgCount(call);
  if (count < 1) return;
  const CLunexString name = ArgText(context, call, 1);
  if (count >= 2) (void)EvalArg(context, call, 2);
  if (RTFTemplate* rtf = FindRtf(context, name)) rtf->CharCodesToUnicode();
}

void RtfUtf8ToRtf(QNBExecContext& context, TreeNode& call) {
  call.SetValue(OBVal(Utf8ToRtfEscapes(ArgText(context, call, 1))));
}

constexpr SBuiltinRow kRtfBuiltins[] = {
    {"rtfread", false, 2, true, RtfRead},
    {"rtfreadtemplate", false, 2, true, RtfReadTemplate},
    {"rtfwrite", false, 2, true, RtfWrite},
    {"rtfparseandreplace", false, -1, true, RtfParseAndReplace},
    {"rtfgetdoc", true, -1, true, RtfGetDoc},
    {"rtfsetdoc", false, 2, true, RtfSetDoc},
    {"rtfreplace", false, 3, true, RtfReplace},
    {"rtfsetformat", false, 2, true, RtfSetFormat},
    {"rtfkilltabrowiterators", false, 1, true, RtfKillTabRowIterators},
    {"rtfappend", false, 3, true, RtfAppend},
    {"rtfsetpricereplace", false, 2, true, RtfSetPriceReplace},
    {"rtfcharcodetounicode", false, -1, true, RtfCharCodeToUnicode},
    {"utf8tortf", true, 1, true, RtfUtf8ToRtf},
};

const CBuiltinTable g_rtfBuiltins(kRtfBuiltins);

}  // namespace

IRTFTemplateServices& GetScriptRtfServices() { return g_rtfServices; }

[[gnu::section(".text.startup")]] int LinkRtfBuiltins() { return static_cast<int>(g_rtfBuiltins.Size()); }

}  // namespace QNB
