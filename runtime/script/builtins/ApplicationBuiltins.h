// ApplicationBuiltins.h - the built-ins on the program and the desktop: ending the program, the
// instance test, prices, message boxes and file dialogs, starting and ending processes.
#pragma once

namespace QNB {

// Registers the application built-ins (once, in the order of their table); the number registered.
int LinkApplicationBuiltins();

}  // namespace QNB
