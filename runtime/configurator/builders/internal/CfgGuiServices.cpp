// CfgGuiServices.cpp - the application's services as the configurator's grids use them.
#include "configurator/builders/internal/CfgGuiServices.h"

#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/files/CAliasServer.h"
#include "foundation/files/FileUtil.h"
#include "platform/files/FileSystem.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/OBVal.h"

namespace {

// True when the real path lies inside the folder's real path, at a separator.
bool CfgGuiIsInsideFolder(const std::string& realPath, const CLunexString& folder) {
  std::string realFolder;
  if (folder.empty() || !ResolveRealPath(folder, realFolder)) return false;
  if (realPath == realFolder) return false;
  if (!realFolder.empty() && realFolder.back() != '/') realFolder += '/';
  return realPath.compare(0, realFolder.size(), realFolder) == 0;
}

// The catalogue's document root as the web server resolved it, else the program folder.
CLunexString CfgGuiDocumentRoot() {
  CLunexString root = CfgGuiStoreText("CATALOG.SOCKETSERVER.DOCUMENT_ROOT");
  const CLunexString programFolder = CRuntimeContext::Instance().GetDirectory(false);
  (void)root.Replace("$PROGDIR$", programFolder.c_str());
  return root.empty() ? programFolder : root;
}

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
  CLunexString path = name;
  (void)CfgGuiAliasToPath(path);
  (void)path.Replace('\\', '/');
  std::string realPath;
  if (path.empty() || !ResolveRealPath(path, realPath)) return false;
  bool permitted = CfgGuiIsInsideFolder(realPath, CfgGuiDocumentRoot());
  IQNBuiltinHost* host = QNB::GetBuiltinHost();
  if (CAliasServer* aliases = host != nullptr ? host->GetAliasServer() : nullptr; !permitted && aliases) {
    for (const CLunexString& folder : aliases->GetFolders())
      if ((permitted = CfgGuiIsInsideFolder(realPath, folder))) break;
  }
  return permitted && ReadTextFile(realPath, content);
}

CLunexString CfgGuiRunScript(const CLunexString& name, std::map<CLunexString, CLunexString>* variables,
                             const CLunexString& sessionPath) {
  QNBExecuter* executer = QNBExecuter::GetInstance();
  if (executer == nullptr) return {};
  QNB::OBVal result;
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
  (void)arguments.Set(QNB::InternKey("Ctrl"), &control, 0);
  (void)arguments.Set(QNB::InternKey("Attribute"), &name, 0);
  QNB::OBVal result;
  (void)executer->ExecScript(result, variables, sessionPath.c_str(), "ConfigCtrlEx", &arguments, false);
  return CfgGuiScriptText(*executer, result);
}
