// CfgGuiServices.cpp - the application's services as the configurator's grids use them.
#include "configurator/builders/internal/CfgGuiServices.h"

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CAliasServer.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/OBVal.h"

namespace {

// The text of a script's value; empty when the script was missing or failed (in the native mode
// their undefined value reads as 0).
CLunexString CfgGuiScriptText(const QNBExecuter& executer, const QNB::OBVal& result) {
  if (executer.GetLastStatus() != QNBExecuter::kStatusRan || executer.LastRunFailed() || result.IsUndefined())
    return {};
  return result.GetString();
}

}  // namespace

CLunexString CfgGuiCurrentLanguage() {
  IQNBuiltinHost* host = QNB::GetBuiltinHost();
  return host != nullptr ? host->GetLanguage() : CLunexString();
}

void CfgGuiSetLanguage(const CLunexString& languageId) {
  if (IQNBuiltinHost* host = QNB::GetBuiltinHost()) host->SetLanguage(languageId);
}

CLunexString CfgGuiTranslateKey(const CLunexString& key, const CLunexString& languageId) {
  return languageId.empty() ? QNB::TranslateTextId(key) : QNB::TranslateTextIdFor(key, languageId);
}

CLunexString CfgGuiTranslateName(const CLunexString& text) {
  IQNBuiltinHost* host = QNB::GetBuiltinHost();
  return host != nullptr ? host->TranslateOperator(text, false) : text;
}

CLunexString CfgGuiCurrentSessionPath() {
  IQNBuiltinHost* host = QNB::GetBuiltinHost();
  return host != nullptr ? host->GetCurrentSessionPath() : CLunexString();
}

CLunexString CfgGuiStoreText(const CLunexString& path) {
  CLunexString text;
  if (!CQNSStore::GetString(path, text)) text.clear();
  return text;
}

bool CfgGuiAliasToPath(CLunexString& path) {
  IQNBuiltinHost* host = QNB::GetBuiltinHost();
  CAliasServer* aliases = host != nullptr ? host->GetAliasServer() : nullptr;
  return aliases != nullptr && aliases->AliasToPath(path);
}

bool CfgGuiReadCatalogueFile(const CLunexString& name, CLunexString& content) {
  content.clear();
  IQNBuiltinHost* host = QNB::GetBuiltinHost();
  return host != nullptr && host->ReadCatalogueFile(name, content);
}

CLunexString CfgGuiRunScript(const CLunexString& name, std::map<CLunexString, CLunexString>* variables,
                             const CLunexString& sessionPath) {
  QNBExecuter* executer = QNBExecuter::GetInstance();
  if (executer == nullptr) return {};
  QNB::OBVal result;
  // A failing script is reported by the engine.
  (void)executer->ExecScript(result, variables, sessionPath.c_str(), name, nullptr);
  return CfgGuiScriptText(*executer, result);
}

CLunexString CfgGuiRunControlScript(const CLunexString& keyword, const CLunexString& attribute,
                                    std::map<CLunexString, CLunexString>* variables,
                                    const CLunexString& sessionPath) {
  QNBExecuter* executer = QNBExecuter::GetInstance();
  if (executer == nullptr) return {};
  Symt arguments(false, 0);
  QNB::OBVal control(keyword);
  QNB::OBVal name(attribute);
  // The table is the script call's own; a symbol table always takes a value.
  (void)arguments.Set(QNB::InternKey("Ctrl"), &control, 0);
  (void)arguments.Set(QNB::InternKey("Attribute"), &name, 0);
  QNB::OBVal result;
  // A failing script is reported by the engine.
  (void)executer->ExecScript(result, variables, sessionPath.c_str(), "ConfigCtrlEx", &arguments, false);
  return CfgGuiScriptText(*executer, result);
}
