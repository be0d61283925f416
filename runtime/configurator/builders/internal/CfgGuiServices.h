// CfgGuiServices.h - what the configurator's grids ask of the running application.
//
// Private to the configurator. The grids sit below the runtime host; they reach the application
// through the built-ins' host (IQNBuiltinHost) that the host installs at start-up. Without one,
// texts are their own translations, there is no session, no language and no alias.
#pragma once

#include <cstddef>
#include <map>

#include "foundation/text/CLunexString.h"

// The application's current language id.
CLunexString CfgGuiCurrentLanguage();
// Switches the application's language (nothing without a host).
void CfgGuiSetLanguage(const CLunexString& languageId);
// The key's text in the language; in the current language when the language is empty.
CLunexString CfgGuiTranslateKey(const CLunexString& key, const CLunexString& languageId);
// The application's name translation: the translation operator's text, else the key's.
CLunexString CfgGuiTranslateName(const CLunexString& text);
// The store path of the session whose request runs; empty outside one.
CLunexString CfgGuiCurrentSessionPath();
// The store text at the path; empty when absent.
CLunexString CfgGuiStoreText(const CLunexString& path);
// A leading alias of the path replaced by its folder; true when one applied.
[[nodiscard]] bool CfgGuiAliasToPath(CLunexString& path);

// Reads a catalogue file for a page through the host, which reads it only inside the catalogue's
// document root or its alias folders (IQNBuiltinHost::ReadCatalogueFile). False, content empty,
// for any other name, an unreadable file or without a host.
[[nodiscard]] bool CfgGuiReadCatalogueFile(const CLunexString& name, CLunexString& content);

// Runs the catalogue script in the session with the request's variables (null: none) and no
// arguments; the text of its value, empty when the script is missing or fails.
CLunexString CfgGuiRunScript(const CLunexString& name, std::map<CLunexString, CLunexString>* variables,
                             const CLunexString& sessionPath);
// Runs the catalogue script "ConfigCtrlEx" with an argument table of the members "Ctrl" and
// "Attribute"; the text of its value, empty when the script is missing or fails.
CLunexString CfgGuiRunControlScript(const CLunexString& keyword, const CLunexString& attribute,
                                    std::map<CLunexString, CLunexString>* variables,
                                    const CLunexString& sessionPath);
