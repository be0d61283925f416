// BoundClasses.h - what the object runtime asks of the binding layer (script/bindings).
//
// The binding layer lies above the object runtime: it defines these functions and calls the
// runtime back only through QNBObjRT's public operations, so the two never include each other
// in a circle. All of them run on the script thread under the global script lock.
#pragma once

#include <cstdint>

class QNBExecContext;
class QNBObjRT;
class Symt;
class TreeNode;

namespace QNB {

class OBVal;

// Creates the class registry and registers the built-in classes, once.
void EnsureClassRegistry();
// Whether a bound class is registered under the key.
bool IsBoundClassKey(int32_t classKey);
// Defines every registered class (ascending key order) in the global value of a new context,
// below its namespace; a class whose name is taken there already is left out.
// The classes are noted as pending names of the global table (Symt::kFlagPendingNames) and
// each is made where the table first reads or writes its name, or reads its members whole
// (PublishPendingClasses); one under a namespace is made at once.
void PublishBoundClasses(QNBObjRT& runtime, OBVal& global);
// The hook SymtHooks::publishPending: makes the table's pending class of the key (allKeys
// false) or all of them, or with forget drops them unmade. After each class the runtime links
// it (QNBObjRT::LinkPublishedClass).
void PublishPendingClasses(Symt& table, int32_t key, bool allKeys, bool forget);
// Whether the class of the key is still pending in the table.
bool IsPendingBoundClass(const Symt& table, int32_t key);

// The outcome of binding a member table to a new program object.
enum class EBindOutcome {
  kRefused,  // no bound object: unknown class, a refused restricted class, a factory that failed
  kDropped,  // the class filled the table and added no method; nothing stays registered
  kKept,     // the bound object is registered for the table and knows the script value
};
// Flags object's table as bound and asks the class of classKey for a bound object made from
// the argument list (whose children are the unevaluated constructor arguments).
EBindOutcome BindObjectTable(QNBExecContext& context, int32_t classKey, TreeNode* argumentList,
                             OBVal& object);
// Binds object's table (flagged as bound) to an existing program object: the class's bound
// object, made without constructor arguments, takes it over through AttachNative. False when
// the class is not registered, refuses the object, or has nothing to bind for it.
[[nodiscard]] bool BindNativeObject(QNBExecContext& context, int32_t classKey, void* native, OBVal& object);
// The table is going: its bound object (when it has one) is released and deleted.
void DestroyTableBinding(Symt& table);

}  // namespace QNB
