// IXMLBuilderExtension.h - a named builder of dialog content, and the input-variable row it builds.
//
// The dialog-template expander hands a placeholder whose input-variable row names a registered
// extension (by its PROG_VAR_USAGE) to that extension, and the page submit hands the extension
// the row of its table again. The registry owns each extension from its registration until the
// application deletes them all at exit. The interface sits below the runtime host so that the
// libraries the host links (the configurator's grid) can implement it.
#pragma once

#include <map>

#include "foundation/text/CLunexString.h"

// One row of the stored statement "DLG_IN_VARS": a generated control or value of a dialog.
struct CDlgInVarRow {
  CLunexString dialogId;        // DLG_ID
  CLunexString valueControlId;  // VALUE_CTRL_ID: the placeholder key and control id
  CLunexString unitControlId;   // UNIT_CTRL_ID
  CLunexString usage;           // PROG_VAR_USAGE: the content kind
  CLunexString variable;        // PROG_VAR
  CLunexString context;         // PROG_CONTEXT: middle part of the store path
  CLunexString format;          // FORMAT
  CLunexString storeValue;      // STORE_VALUE
  CLunexString descriptionId;   // DESCRIPTION_ID
};

class IXMLBuilderExtension {
public:
  virtual ~IXMLBuilderExtension() = default;
  // Writes the content of the placeholder key into output; false when it produced none (the
  // placeholder then stays). context is the expander's, null in the page builds.
  [[nodiscard]] virtual bool Build(const CDlgInVarRow& row, const CLunexString& key, CLunexString& output,
                                   void* context) = 0;
  // Applies the submitted values of the extension's table, whose row is given (the values are
  // those of the variables Init handed over).
  [[nodiscard]] virtual bool Submit(const CDlgInVarRow& row) = 0;
  // Called when an expansion of a dialog begins.
  virtual void Init(const CLunexString& sessionPath, const CLunexString& dialogName,
                    std::map<CLunexString, CLunexString>& variables) = 0;
};
