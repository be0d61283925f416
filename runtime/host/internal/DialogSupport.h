// DialogSupport.h - what the parts of the dialog-template expander share: the application's
// servers, GUI-text escaping and item lists.
//
// The expander's content kinds live in several sources (the dispatcher, the controls, the trees);
// they reach the catalogue through the installed built-in host, which is the running application.
#pragma once

#include "catalogue/dataserver/CDataServer.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/IRecSet.h"
#include "foundation/text/CLunexString.h"
#include "foundation/web/GuiText.h"
#include "foundation/web/IXMLBuilderExtension.h"
#include "host/services/IQNHostServices.h"
#include "script/builtins/IQNBuiltinHost.h"

// The database server of the running application; null without one.
inline CDBServer* DialogDatabaseServer() {
  IQNBuiltinHost* host = QNB::GetBuiltinHost();
  return host != nullptr ? host->GetDatabaseServer() : nullptr;
}

// The catalogue data server of the running application; null without one.
inline CDataServer* DialogDataServer() {
  IQNHostServices* app = GetHostServices();
  return app != nullptr ? app->GetDataServer() : nullptr;
}

// The text escaped for a GUI-description attribute (mode 0).
inline CLunexString DialogEscaped(CLunexString text) {
  EscapeGuiText(kGuiTextEscapeXml, text);
  return text;
}

// The columns of an input-variable row ("DLG_IN_VARS"; the output variables "DLG_OUT_VARS" have
// the same), by name.
struct CDlgInVarColumn {
  const char* name;
  CLunexString CDlgInVarRow::*member;
};
inline constexpr CDlgInVarColumn kDlgInVarColumns[] = {
    {"DLG_ID", &CDlgInVarRow::dialogId},
    {"VALUE_CTRL_ID", &CDlgInVarRow::valueControlId},
    {"UNIT_CTRL_ID", &CDlgInVarRow::unitControlId},
    {"PROG_VAR_USAGE", &CDlgInVarRow::usage},
    {"PROG_VAR", &CDlgInVarRow::variable},
    {"PROG_CONTEXT", &CDlgInVarRow::context},
    {"FORMAT", &CDlgInVarRow::format},
    {"STORE_VALUE", &CDlgInVarRow::storeValue},
    {"DESCRIPTION_ID", &CDlgInVarRow::descriptionId},
};

// The field of the current row, empty when the record set has no such column.
inline CLunexString DialogField(CDBRecSet& records, const char* name) {
  CLunexString value;
  // A missing field reads as the empty text.
  (void)records.GetVal(CLunexString(name), value);
  return value;
}

// Appends one entry "value=text" to an item list ("|" between entries). The text is escaped as
// GUI text and its "=" written "&amp;equal;", so that it cannot split the entry.
inline void AppendDialogItem(CLunexString& items, const CLunexString& value, const CLunexString& text) {
  CLunexString shown = DialogEscaped(text);
  EscapeEqualSign(shown);
  if (!items.empty()) items += "|";
  items += value + "=" + shown;
}
