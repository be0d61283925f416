// DialogVarBuiltins.h - the built-ins over the dialog variables of a script run.
#pragma once

namespace QNB {

// Registers isdlgvar, getdlgvar, setdlgvar, initdlgvars, qnstoragesubmit, dlgvarstostorage and
// cleardlgvars (once, in that order); the number registered.
int LinkDialogVarBuiltins();

}  // namespace QNB
