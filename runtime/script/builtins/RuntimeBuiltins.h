// RuntimeBuiltins.h - the timer, unit, language, object and system built-ins.
#pragma once

namespace QNB {

// Registers createobject ... replaceGuiMetaVars (once, in the order of the group's table); the
// number registered.
int LinkRuntimeBuiltins();

}  // namespace QNB
