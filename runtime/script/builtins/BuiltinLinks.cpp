// BuiltinLinks.cpp - links every group of built-ins into each program that runs scripts.
//
// A static library keeps an object file only when something references it, and a built-in is
// nothing but a static registration object in its group's file. The evaluator calls
// LinkEngineBuiltins (declared in Callables.h) when the first context is made; defining it here,
// above the evaluator, lets the groups include the evaluator's headers while the evaluator needs
// none of theirs.
#include "script/builtins/ApplicationBuiltins.h"
#include "script/builtins/BuilderBuiltins.h"
#include "script/builtins/DataServiceBuiltins.h"
#include "script/builtins/DatabaseBuiltins.h"
#include "script/builtins/DateStateBuiltins.h"
#include "script/builtins/DialogVarBuiltins.h"
#include "script/builtins/FileBuiltins.h"
#include "script/builtins/LogBuiltins.h"
#include "script/builtins/MathBuiltins.h"
#include "script/builtins/PluginBuiltins.h"
#include "script/builtins/RtfBuiltins.h"
#include "script/builtins/RuntimeBuiltins.h"
#include "script/builtins/SessionBuiltins.h"
#include "script/builtins/SocketBuiltins.h"
#include "script/builtins/StoreBuiltins.h"
#include "script/builtins/StringBuiltins.h"
#include "script/builtins/XmlBuiltins.h"
#include "script/engine/eval/Callables.h"
#include "script/engine/methods/GlobalConversions.h"
#include "script/engine/methods/ValueMethods.h"
#include "script/engine/objects/ObjBuiltins.h"

namespace QNB {

namespace {

// Each group's Link function (and the engine's own) runs once per process and does nothing but
// read a size, yet sits in the group's file: placed with the static initialisers
// (".text.startup", where the compiler puts those), the calls run on code pages the start has
// already touched instead of faulting in one page of each group's code.
[[gnu::section(".text.startup")]] int LinkScriptBuiltins() {
  return LinkStoreBuiltins() + LinkStringBuiltins() + LinkDatabaseBuiltins() + LinkApplicationBuiltins() +
         LinkFileBuiltins() + LinkXmlBuiltins() + LinkDateStateBuiltins() + LinkSessionBuiltins() +
         LinkBuilderBuiltins() + LinkDialogVarBuiltins() + LinkDataServiceBuiltins() + LinkMathBuiltins() +
         LinkLogBuiltins() + LinkSocketBuiltins() + LinkRuntimeBuiltins() + LinkRtfBuiltins() +
         LinkPluginBuiltins();
}

}  // namespace

int LinkEngineBuiltins() {
  return LinkObjectBuiltins() + LinkValueMethods() + LinkGlobalConversions() + LinkScriptBuiltins();
}

}  // namespace QNB
