// PluginBuiltins.h - the built-in that publishes a configured plug-in as a script class.
#pragma once

namespace QNB {

// Registers usePlugin (once); the number registered.
int LinkPluginBuiltins();

}  // namespace QNB
