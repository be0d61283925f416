// ShellLanguage.cpp - the running application's language and translation.
#include "shell/internal/ShellLanguage.h"

#include "host/app/CQuindleUIApp.h"

// Forwards to the running application, which is looked up on each call and tested for null, so
// nothing is cached and callers work without an application.
CLunexString GetApplicationLanguage() {
  CQuindleUIApp* app = CQuindleUIApp::GetRunningApp();
  return app != nullptr ? app->GetLanguage() : CLunexString();
}

CLunexString TranslateApplicationText(const CLunexString& text, const CLunexString& language) {
  CQuindleUIApp* app = CQuindleUIApp::GetRunningApp();
  return app != nullptr ? app->TranslateForLanguage(text, language) : text;
}
