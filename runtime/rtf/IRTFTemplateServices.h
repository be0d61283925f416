// IRTFTemplateServices.h - what the RTF template engine asks of the application.
//
// The engine needs the application's translations, its locale text, the catalogue database and
// the temporary-file registry, but sits below the application: whoever creates templates hands
// one of these in (or none). Without services a text is its own translation, there is no
// locale, no variable table and no temporary folder.
#pragma once

#include "foundation/text/CLunexString.h"

class CDBServer;
class CTmpFiles;

class IRTFTemplateServices {
public:
  virtual ~IRTFTemplateServices() = default;
  // The text of the id in the language (empty: the current language); an unknown id gives the id.
  virtual CLunexString Translate(const CLunexString& textId, const CLunexString& languageId) = 0;
  // The application's locale name for number texts; empty when it has none.
  virtual CLunexString GetLocaleText() = 0;
  // The database server of the running catalogue; null when none is open.
  virtual CDBServer* GetDatabaseServer() = 0;
  // The application's temporary-file registry; null when there is none.
  virtual CTmpFiles* GetTempFiles() = 0;
};
