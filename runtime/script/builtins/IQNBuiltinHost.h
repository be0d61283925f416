// IQNBuiltinHost.h - the services of the runtime host that built-ins use.
//
// The host runs scripts and the built-ins call back into the host (texts, temporary files,
// sessions, databases, the desktop). Both sides meet in this one interface, declared below the
// built-ins: the host implements it and installs it at start-up, so neither library needs the
// other. Without a host (the command-line runner, tests) every service gives its neutral answer:
// a text id is its own translation, and there is no temporary file, session, database server or
// desktop.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "foundation/text/CLunexString.h"

class CAliasServer;
class CDataServer;
class ISProfileXMLBuilder;
class CDBServer;
class CTmpFiles;

class IQNBuiltinHost {
public:
  virtual ~IQNBuiltinHost() = default;

  // The text of the id in the current language; an unknown id gives the id itself.
  virtual CLunexString Translate(const CLunexString& textId) = 0;
  // The text of the id in the named language; an unknown id or language as the host's table says.
  virtual CLunexString TranslateForLanguage(const CLunexString& textId, const CLunexString& languageId) = 0;
  // A new, unpredictable file name with the extension in the per-user temporary folder,
  // registered for removal; empty when there is none.
  virtual CLunexString CreateTempFileName(const CLunexString& extension) = 0;
  // The store path of the browser session of the request being handled; empty outside one.
  virtual CLunexString GetCurrentSessionPath() = 0;
  // The database server of the running catalogue; null when none is open.
  virtual CDBServer* GetDatabaseServer() = 0;
  // Shows a message box (headless: logs it) and answers the button chosen.
  virtual int ShowMessageBox(const CLunexString& text, const CLunexString& caption, unsigned type) = 0;

  // The services below have neutral answers of their own, so a host (or a test double) overrides
  // only those it has.

  // Asks the application to end; the calling script runs on and the program ends afterwards.
  virtual void ExitApplication() {}
  // The exit status the program returns when it ends; the last value set wins.
  virtual void SetExitCode(int /*exitCode*/) {}
  // The catalogue's name, the caption of script message boxes.
  virtual CLunexString GetCatalogName() { return "Script Message"; }
  // Closes the application's instance mutex and creates it again under the same name; true when
  // no other process holds that name.
  virtual bool ReopenInstanceMutex() { return false; }
  // The application's locale name, which number texts of RTF documents are formatted in; by
  // default the runtime context's number locale, which the application keeps at the current
  // language's (empty: none).
  virtual CLunexString GetLocaleText();
  // The full path of the program's user INI file; empty when there is none.
  virtual CLunexString GetIniFilePath() { return {}; }
  // The program's temporary-file registry; null when there is none.
  virtual CTmpFiles* GetTempFiles() { return nullptr; }
  // The application's alias server; null when there is none.
  virtual CAliasServer* GetAliasServer() { return nullptr; }
  // The web server's document root; empty when there is no web server.
  virtual CLunexString GetDocumentRoot() { return {}; }
  // The URL path under which the web server serves the local file; false, out untouched, when it
  // serves none (and always without a web server).
  [[nodiscard]] virtual bool GetWebPath(const CLunexString& /*path*/, CLunexString& /*urlPath*/) {
    return false;
  }
  // Reads a catalogue file for a page: a leading alias of the name is replaced by its folder, and
  // the file is read only when its real path (links resolved) lies inside the catalogue's
  // document root or one of the alias folders. False, content empty, for any other name, an
  // unreadable file, or without a host that serves files.
  [[nodiscard]] virtual bool ReadCatalogueFile(const CLunexString& /*name*/, CLunexString& content) {
    content.clear();
    return false;
  }
  // The search-form builder that the session's page expander keeps for the mask (dialog) and the
  // profile, made first when create is set; null when there is none. The builder stays the
  // expander's: the caller only uses it.
  virtual ISProfileXMLBuilder* GetSearchProfileBuilder(const CLunexString& /*sessionPath*/,
                                                       std::map<CLunexString, CLunexString>& /*variables*/,
                                                       const CLunexString& /*profile*/,
                                                       const CLunexString& /*mask*/, bool /*create*/) {
    return nullptr;
  }

  // ---- Browser sessions; without a catalogue system there are none ----

  // Creates a browser session, writes its session information and makes it the current one;
  // its store path, empty when no session could be made.
  virtual CLunexString CreateSession() { return {}; }
  // The store path of the session with the id, which is marked as not busy and made the current
  // one; empty for an unknown id.
  virtual CLunexString GetSessionPathOfId(const CLunexString& /*sessionId*/) { return {}; }
  // The store paths of every session from number 1 on, in number order.
  virtual std::vector<CLunexString> GetAllSessionPaths() { return {}; }
  // The dialog the session recorded for the state id (an unknown state id gets an empty entry);
  // empty for an unknown session.
  virtual CLunexString GetSessionDialogId(const CLunexString& /*sessionId*/,
                                          const CLunexString& /*stateId*/) {
    return {};
  }
  // Records the dialog for the state id in the session; nothing for an unknown session.
  virtual void SetSessionDialogId(const CLunexString& /*sessionId*/, const CLunexString& /*stateId*/,
                                  const CLunexString& /*dialogId*/) {}
  // Writes the session default values ("DEFAULT_SESSION_VALUES") under the path.
  virtual void LoadDefaultSessionValues(const CLunexString& /*path*/) {}

  // ---- Languages; without a host there is no language ----

  // The current language id.
  virtual CLunexString GetLanguage() { return {}; }
  // Switches the current language.
  virtual void SetLanguage(const CLunexString& /*languageId*/) {}
  // Discards the translation table and loads it again.
  virtual void ReloadTranslationTable() {}
  // The text id translated with the flag (the standard translator's flag); the id itself.
  virtual CLunexString TranslateFlagged(const CLunexString& textId, bool /*flag*/) { return textId; }
  // The text translated by the attribute translator, else as TranslateFlagged; the text itself.
  virtual CLunexString TranslateOperator(const CLunexString& text, bool /*flag*/) { return text; }

  // ---- Units, objects and timers ----

  // The application's measurement-system flag: metric (SI) or US units.
  virtual void SetMetricUnitSystem(bool /*metric*/) {}
  // The data server of the running catalogue; null when there is none.
  virtual CDataServer* GetDataServer() { return nullptr; }
  // The lock that the HTTP server holds for a whole request; null without a server. A timer's
  // script takes it before the script lock, so it never runs while a request uses the store.
  // The lock must outlive every timer (StopScriptTimers, TimerBuiltins.h).
  virtual std::mutex* GetServerLock() { return nullptr; }

  // ---- The desktop; headless by default ----

  // Closes and deletes the splash window.
  virtual void CloseSplash() {}
  // The main window's handle as an integer; 0 when there is none.
  virtual int64_t GetMainWindowHandle() { return 0; }
  // The folder browser with the title, the start folder selected; the folder chosen, or empty
  // when cancelled (headless: always).
  virtual CLunexString BrowseForFolder(const CLunexString& /*title*/, const CLunexString& /*startFolder*/) {
    return {};
  }

  // ---- The configurator's GUI services ----

  // The text with the configurator's GUI meta variables replaced; without a configurator the
  // text as it is.
  virtual CLunexString ReplaceGuiMetaVars(const CLunexString& text) { return text; }
  // The process-wide focus-marker switch of the configurator's grid cells.
  virtual void EnableFocusMarker(bool /*on*/) {}
};

namespace QNB {

// Installs the host (null: none); the host must outlive every script run that follows.
void SetBuiltinHost(IQNBuiltinHost* host) noexcept;
// The installed host, or null.
IQNBuiltinHost* GetBuiltinHost() noexcept;

// Translate and TranslateForLanguage of the host; without one the text id itself.
CLunexString TranslateTextId(const CLunexString& textId);
CLunexString TranslateTextIdFor(const CLunexString& textId, const CLunexString& languageId);

}  // namespace QNB
