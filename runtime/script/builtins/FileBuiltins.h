// FileBuiltins.h - the built-ins on files, folders, INI files, the registry, the environment and
// a few facts about the system.
#pragma once

namespace QNB {

// Registers the file built-ins (once, in the order of their table); the number registered.
int LinkFileBuiltins();

}  // namespace QNB
