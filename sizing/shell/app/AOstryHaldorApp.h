// AOstryHaldorApp.h - the sizing application's layer over the catalogue runtime's application.
//
// Start-up: the runtime's start-up (scripts, databases, translations, web server, run script),
// then the controller registries, then the drive-selection worker; the caller then lets the
// runtime choose the mode (batch ends, server-only serves, otherwise the main window). Shut-down
// stops the worker, when it was started, before the runtime goes down.
//
// Also the application's message boxes (an icon by default and the program's caption), its
// text post-processing and the table builder chosen by dialog id.
#pragma once

#include "host/app/CQuindleUIApp.h"

// The page-table builder a dialog id gets, compared exactly.
enum class ETableBuilderKind { Mechanics, ProjectList, Details, Search, Runtime };
ETableBuilderKind GetTableBuilderKind(const CLunexString& dialogId);

// The first "\r", the first "\n" and the first "\t" (each written as two characters) replaced by
// carriage return, line feed and tab; later ones stay.
CLunexString ReplaceFirstEscapes(CLunexString text);

// The style with the default icon when it has none: exclamation for OK and OK/Cancel, question
// for the other button sets.
unsigned AddDefaultMessageBoxIcon(unsigned style);

class AOstryHaldorApp : public CQuindleUIApp {
public:
  using CQuindleUIApp::CQuindleUIApp;

  bool InitInstance() override;
  int ExitInstance() override;
  // Starts the drive-selection worker; false, after a message box with its last error, when it
  // does not start.
  virtual bool StartSelectionWorker();

  CLunexString LookupTranslation(const CLunexString& key, int languageIndex) override;
  CQNCatalogSystem* CreateCatalogSystem() override;
  CXMLDialogVarsTransformer* CreateTableBuilder(const CLunexString& sessionPath,
                                                std::map<CLunexString, CLunexString>& variables,
                                                const CLunexString& dialogName,
                                                bool markUnresolvedKeys) override;
  // Caption: the translation of "IDC_PROGRAM_LABEL", a blank and the program version.
  int ShowMessageBox(const CLunexString& text, const CLunexString& caption, unsigned type) override;

private:
  // Set once the worker's start was asked for; the exit then stops it.
  bool m_workerStarted = false;
};

// The product: the application object of the program "mekasto".
class CMekastoApp : public AOstryHaldorApp {
public:
  using AOstryHaldorApp::AOstryHaldorApp;
};
