// iquin_impl.cpp - the plug-in root object over the running application's services.
#include "host/plugins/iquin_impl.h"

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CTmpFiles.h"
#include "host/plugins/iqnstorage_impl.h"
#include "host/services/IQNHostServices.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/values/ValueRuntime.h"
#include "script/plugins/IPluginScriptObject.h"
#include "script/plugins/iorbisk_impl.h"

// Gives a plug-in its entry to the host: storage and script objects, method registration and
// application services. Every service call asks for the host services anew and handles their
// absence itself, so no pointer to them is kept between calls. The script object is held as a
// plain pointer that is not freed here; it is passed on to script objects and receives the
// registered methods.
iquin_impl::iquin_impl(IPluginScriptObject* scriptObject)
    : THostObject<quin_interface>("quin_interface", u"1.00"), m_scriptObject(scriptObject) {}

quin_interface* iquin_impl::Create(IPluginScriptObject* scriptObject) { return new iquin_impl(scriptObject); }

// The session is chosen once, at creation: the storage object keeps the path of the script running
// now, even if another session's script runs later. The default applies without a running context
// and when its path is missing or empty.
qnstorage_interface* iquin_impl::CreateStorage() {
  QNBExecContext* running = QNB::GetCurrentContext();
  const bool inSession =
      running != nullptr && running->HasSessionPath() && !running->GetSessionPath().IsEmpty();
  return new iqnstorage_impl(inSession ? running->GetSessionPath() : CLunexString(kDefaultSessionPath));
}

orbisk_interface* iquin_impl::CreateScript() { return new iorbisk_impl(m_scriptObject); }

bool iquin_impl::AddMethodByKey(int32_t key, int32_t argumentCount) {
  return m_scriptObject != nullptr && m_scriptObject->AddMethodByKey(key, argumentCount);
}

// Interns the name and then registers as AddMethodByKey does; a null name or script object gives
// false.
bool iquin_impl::AddMethod(const char* name, int32_t argumentCount) {
  if (m_scriptObject == nullptr || name == nullptr) return false;
  return m_scriptObject->AddMethodByKey(QNB::InternKey(name), argumentCount);
}

void iquin_impl::SetLanguage(const char* languageId) {
  IQNHostServices* app = GetHostServices();
  if (app != nullptr && languageId != nullptr) app->SetLanguage(languageId);
}

void iquin_impl::GetLanguage(char* buffer, int32_t size) {
  IQNHostServices* app = GetHostServices();
  // The copy happens inside the same full expression, so a text returned by value is still alive
  // while its characters are read.
  CopyToPluginBuffer(app != nullptr ? app->GetLanguage().c_str() : "", buffer, size);
}

void iquin_impl::Translate(const char* textId, char* buffer, int32_t size) {
  IQNHostServices* app = GetHostServices();
  // A null id becomes an empty text, which is then translated or copied like any other.
  const CLunexString id = textId != nullptr ? textId : "";
  CopyToPluginBuffer(app != nullptr ? app->Translate(id).c_str() : id.c_str(), buffer, size);
}

bool iquin_impl::IsMetric() {
  IQNHostServices* app = GetHostServices();
  // Without host services the answer is true, not false as a neutral answer might suggest.
  return app == nullptr || app->IsMetricUnitSystem();
}

void iquin_impl::SetMetric(bool metric) {
  if (IQNHostServices* app = GetHostServices()) app->SetMetricUnitSystem(metric);
}

void iquin_impl::GetFolder(char* buffer, int32_t size, bool second) {
  IQNHostServices* app = GetHostServices();
  CopyToPluginBuffer(app != nullptr ? app->GetDirectory(second).c_str() : "", buffer, size);
}

void iquin_impl::CreateTempFileName(char* buffer, int32_t size, const char* extension, const char* folder) {
  IQNHostServices* app = GetHostServices();
  CTmpFiles* tmpFiles = app != nullptr ? app->GetTempFiles() : nullptr;
  CLunexString name;
  if (tmpFiles != nullptr) {
    // The folder is the caller's, else the store value CATALOG.HTMLTEMP, else empty. It is set on
    // the application's registry, not just for this one name.
    CLunexString target = folder != nullptr ? folder : "";
    if (target.IsEmpty()) target = CQNSStore::GetStringOr("CATALOG.HTMLTEMP", "");
    // A folder that does not exist leaves the registry's folder as it was.
    (void)tmpFiles->SetTempDir(target);
    name = tmpFiles->CreateTempName(extension != nullptr ? extension : "");
  }
  // Without a registry the name is still empty, and the buffer is written all the same.
  CopyToPluginBuffer(name.c_str(), buffer, size);
}
