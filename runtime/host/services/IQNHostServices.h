// IQNHostServices.h - the application's services that the catalogue system, the pages and the
// plug-in objects of the host call back.
//
// The application builds the catalogue system, the page builders and the store submit's host, and
// they in turn need a few of its services: the script manager, temporary files, the program
// folder, translations and languages, the unit system and the factory of dialog-template
// expanders. Both sides meet in this interface, declared below all of them: the application
// implements it, hands itself to what it constructs (the catalogue system, the store submit's
// host, a request's page object) and installs itself for the rest (SetHostServices) while its
// services are installed. Without an installed application each caller gives its own neutral
// answer.
#pragma once

#include <map>

#include "foundation/text/CLunexString.h"

class CAliasServer;
class CDataServer;
class CDBServer;
class CQNCatalogSystem;
class CTmpFiles;
class CXMLDialogVarsTransformer;
class QNBExecuter;

class IQNHostServices {
public:
  virtual ~IQNHostServices() = default;

  // ---- Runtime services; null when the application has none ----
  virtual QNBExecuter* GetScriptExecuter() = 0;
  virtual CQNCatalogSystem* GetCatalogSystem() = 0;
  virtual CTmpFiles* GetTempFiles() = 0;
  virtual CDBServer* GetDBServer() = 0;
  virtual CDataServer* GetDataServer() = 0;
  virtual CAliasServer* GetAliasServer() = 0;
  // A new dialog-template expander (the caller owns it); derived applications create their own.
  virtual CXMLDialogVarsTransformer* CreateTableBuilder(const CLunexString& sessionPath,
                                                        std::map<CLunexString, CLunexString>& variables,
                                                        const CLunexString& dialogName,
                                                        bool markUnresolvedKeys) = 0;

  // ---- Folders and start-up switches ----
  // The program folder, with a trailing "/" when asked.
  virtual CLunexString GetDirectory(bool trailingSeparator) const = 0;
  // Every "$PROGDIR$" of the text replaced by the program folder and every "$TEMP$" by the
  // system's temporary folder (exact case).
  virtual CLunexString ReplaceProgramAndTempFolders(CLunexString text) const = 0;
  // "CATALOG.NOLEADINGDELIMINALIAS": aliases are published as "name/" instead of "/name/".
  virtual bool IsNoLeadingDelimiterInAlias() const = 0;
  // Unless "CATALOG.KEEPPREVXML" is "true": a session's previous CD-mode page file is removed.
  virtual bool IsDiscardPreviousXml() const = 0;
  // Closes and deletes the splash window, when one is shown.
  virtual void CloseSplash() = 0;

  // ---- Translations and languages ----
  // The text of the id in the current language; an unknown id gives the id itself.
  virtual CLunexString Translate(const CLunexString& textId) = 0;
  // The text id translated with the standard translator's flag.
  virtual CLunexString Translate(const CLunexString& key, bool flag) = 0;
  // The unit or attribute text translated with the flag.
  virtual CLunexString TranslateUnitText(const CLunexString& key, bool flag) = 0;
  // The translation table's dynamic-translation switch (the dictionary read one id at a time).
  virtual bool IsDynamicTranslation() const = 0;
  // The current language id; empty without a translation table.
  virtual CLunexString GetLanguage() = 0;
  // Switches the current language; nothing without a translation table.
  virtual void SetLanguage(const CLunexString& languageId) = 0;
  // The translation table's current language and its switch; only while the table exists.
  virtual const CLunexString& GetCurrentLanguage() const = 0;
  virtual void SetCurrentLanguage(const CLunexString& languageId) = 0;

  // ---- Units ----
  // The measurement-system flag: metric (SI) or US units.
  virtual bool IsMetricUnitSystem() const = 0;
  virtual void SetMetricUnitSystem(bool metric) = 0;
};

// Installs the application's services (null removes them); set while the application's services
// are installed, from start-up until it goes.
void SetHostServices(IQNHostServices* services) noexcept;
// The installed services, or null.
IQNHostServices* GetHostServices() noexcept;
