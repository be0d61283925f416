// MechanicsTableBuilder.h - the table builder of the mechanics pages.
//
// The builder expands a mechanics dialog like the runtime's dialog-template expander and lays
// out its data tables itself: a header row from the column descriptions and one row per element
// of the store array the page's controller wrote, by the kind of line (title, empty line,
// string edit, derived value, moved parts, choice of quantity, or cells by column). The
// application's table-builder factory calls CreateMechanicsTableBuilder first and falls back to
// its own expander when it answers null.
#pragma once

#include <map>

#include "foundation/text/CLunexString.h"

class CXMLDialogVarsTransformer;

// A new mechanics table builder (owned by the caller) with the expander's arguments for the
// dialogs "IDD_MECHANICS", "IDD_MECHANICS_ROTARY_KNIFE" and "IDD_MECHANICS_ROLLER_FEED"; null
// for any other dialog.
[[nodiscard]] CXMLDialogVarsTransformer* CreateMechanicsTableBuilder(
    const CLunexString& sessionPath, std::map<CLunexString, CLunexString>& variables,
    const CLunexString& dialogName, bool markUnresolvedKeys);
