// DateStateBuiltins.h - the date built-ins and the saved states of store sub-trees.
#pragma once

namespace QNB {

// Registers getdate, getdatestring, savestate, rollback and killstate (once, in that order); the
// number registered.
int LinkDateStateBuiltins();

}  // namespace QNB
