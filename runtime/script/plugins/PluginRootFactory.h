// PluginRootFactory.h - how the script classes of plug-ins get the host's root object.
//
// The root object (quin_interface) reaches application services that live above the script
// engine, so the host registers a factory for it at start-up and the plug-in script classes
// create the root through CreatePluginRoot.
#pragma once

class IPluginScriptObject;
class quin_interface;

// Makes a root object for the plug-in's script object (may be null: a root without one).
using PluginRootFactory = quin_interface* (*)(IPluginScriptObject* scriptObject);

// Installs the factory (null removes it).
void SetPluginRootFactory(PluginRootFactory factory);
// A new root object, owned by the caller's plug-in; null while no factory is installed.
quin_interface* CreatePluginRoot(IPluginScriptObject* scriptObject);
