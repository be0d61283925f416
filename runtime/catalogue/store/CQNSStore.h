// CQNSStore.h - the global value store: typed values addressed by dotted paths.
//
// One tree holds the catalogue settings ("CATALOG."), the dialog variables ("DLGDATA.DLGVARS."),
// the project ("PROJECT."), plug-in settings ("PLUGINS."), sessions and scratch values ("TMP.").
// Paths follow the grammar of QNSKeyList.h: "ROOT.CATALOG.NAME", "CATALOG.NAME" and
// "X.ROOT.CATALOG.NAME" name one node, "A.*.B" equals "A.B", "[n]" is an array index. A node is
// an object node (1), array node (2), technical value (3), bool (4), int (5), double (6), text (7),
// object reference (20, the object answers the rest of the path) or alias (30).
//
// The path operations are static and work on the map given last, the process's root store when
// none is given; the plug-in storage interface passes the node map its handler opened, so its
// paths are relative to that node:
//     CQNSStore::SetInt("TMP.COUNT", 3);
//     CQNSStore::GetInt("TMP.COUNT", count, handlerMap);
//
// Design notes:
//  1. The store owns every value it holds, and an object reference its object (see StoreValues.h):
//     storing another object at the node, or removing the node, destroys it. Only a caller that
//     keeps its object says so with EStoreOwnership::Refer (the data server's containers, the
//     answers presented in the scratch map); such objects are never destroyed by the store.
//  2. Getters report failure by their result and put a neutral value in their output (empty
//     text, 0, 0.0, false, null); setters create missing object nodes and fail without side
//     effects when the path runs through a leaf.
//  3. No lock: the store is shared by the catalogue's worker threads, which serialise all store
//     work under one lock of their own (the key-name table locks itself).
//  4. A technical value (kind 3) is held as the store's own copy; callers read it back as number,
//     unit and profile or into a technical value of theirs, never as a pointer into the store.
#pragma once

#include <cstdint>

#include "catalogue/store/QNGeneralStorageMap.h"
#include "catalogue/store/QNSKeyList.h"
#include "foundation/text/CLunexString.h"

class CQNTechvalue;
class CString;
class CVariant;
class IQNContext;
class IQNObject;

class CQNSStore : public QNSStorageMap {
public:
  // Tells whether the application works in SI units (true) or US units; installed by the host.
  using MetricUnitSystemProbe = bool (*)();

  // The process's root store: created on first use, never destroyed (values may be read until
  // the process ends).
  static CQNSStore& Root();

  CQNSStore() = default;

  // When set, every object stored with SetObject first receives ChangeUnitSystem with the
  // application's unit system ("SI", else "US"). Off until a script turns it on.
  bool GetUnitSystemTagging() const { return m_unitSystemTagging; }
  void SetUnitSystemTagging(bool on) { m_unitSystemTagging = on; }
  // The probe for the application's unit system; without one the system is "SI".
  static void SetMetricUnitSystemProbe(MetricUnitSystemProbe probe);
  // What the probe answers; true ("SI") without one.
  static bool IsMetricUnitSystem();

  // The operations on key lists stay visible beside the path operations of the same name.
  using QNSStorageMap::ChangeUnitProfileUnit;
  using QNSStorageMap::ChangeUnitSystem;
  using QNSStorageMap::Copy;
  using QNSStorageMap::Exists;
  using QNSStorageMap::FindObjectNode;
  using QNSStorageMap::GetBool;
  using QNSStorageMap::GetCount;
  using QNSStorageMap::GetDouble;
  using QNSStorageMap::GetInt;
  using QNSStorageMap::GetKeyAt;
  using QNSStorageMap::GetKind;
  using QNSStorageMap::GetObject;
  using QNSStorageMap::GetString;
  using QNSStorageMap::Move;
  using QNSStorageMap::ReindexArray;
  using QNSStorageMap::Remove;
  using QNSStorageMap::SetBool;
  using QNSStorageMap::SetDouble;
  using QNSStorageMap::SetInt;
  using QNSStorageMap::SetObject;
  using QNSStorageMap::SetString;
  using QNSStorageMap::SetValueText;

  // --- Setters: true when stored ---
  [[nodiscard]] static bool SetString(CQNSTextArg path, CQNSTextArg text, QNSStorageMap& map = Root());
  [[nodiscard]] static bool SetInt(CQNSTextArg path, int value, QNSStorageMap& map = Root());
  [[nodiscard]] static bool SetDouble(CQNSTextArg path, double value, QNSStorageMap& map = Root());
  [[nodiscard]] static bool SetBool(CQNSTextArg path, bool value, QNSStorageMap& map = Root());
  // An existing value keeps its kind and reads the text (an int "42" stays an int, now 42; a text
  // that does not scan keeps the old number and still succeeds); a new node is a text.
  [[nodiscard]] static bool SetValueText(CQNSTextArg path, CQNSTextArg text, QNSStorageMap& map = Root());
  // Stores the object as an object reference: with clone a clone the store owns (the caller
  // keeps its object), otherwise the object itself, which the store owns and destroys when the
  // node is replaced or removed, unless the caller passes Refer (an object someone else keeps,
  // such as the data server's cached containers). Storing the object the node already holds
  // keeps the node. False for a null object or a path that leads nowhere; the caller's object is
  // then still the caller's.
  [[nodiscard]] static bool SetObject(CQNSTextArg path, IQNObject* object, bool clone,
                                      EStoreOwnership ownership = EStoreOwnership::Own,
                                      QNSStorageMap& map = Root());

  // Builds the technical value of the profile (its operator; no operator for an empty or unknown
  // profile) with the value given in the unit (empty: the profile's base unit) and stores it as a
  // technical-value node, replacing what the path held. False when the path leads nowhere or
  // runs through an object reference (objects take no technical values).
  [[nodiscard]] static bool SetTechVal(CQNSTextArg path, double value, CQNSTextArg unit, CQNSTextArg profile,
                                       QNSStorageMap& map = Root());
  // Stores a copy of the technical value as a technical-value node; false as above.
  [[nodiscard]] static bool SetTechVal(CQNSTextArg path, const CQNTechvalue& value,
                                       QNSStorageMap& map = Root());

  // --- Getters: true when found ---
  // The value's text; an object reference gives its "VALUE" (or the text of the rest of the
  // path) through the standard value formatter, raw when rawFlag is "0". Emptied on failure.
  [[nodiscard]] static bool GetString(CQNSTextArg path, CLunexString& out, QNSStorageMap& map = Root());
  [[nodiscard]] static bool GetString(CQNSTextArg path, CLunexString& out, const char* rawFlag,
                                      QNSStorageMap& map = Root());
  [[nodiscard]] static bool GetString(CQNSTextArg path, CString& out, QNSStorageMap& map = Root());
  [[nodiscard]] static bool GetString(CQNSTextArg path, CString& out, const char* rawFlag,
                                      QNSStorageMap& map = Root());
  // Other kinds convert through their text: the text "7 apples" reads as int 7, the int 1 as bool
  // true, 2.5 as int 2; a text that does not scan succeeds and leaves out unchanged. Not found:
  // false and 0, 0.0 or false.
  [[nodiscard]] static bool GetInt(CQNSTextArg path, int& out, QNSStorageMap& map = Root());
  // Optional values: the value's text or number as above, the fallback when the path names no
  // value (and, for the number, when its text does not scan).
  static CLunexString GetStringOr(CQNSTextArg path, CQNSTextArg fallback, QNSStorageMap& map = Root());
  static int GetIntOr(CQNSTextArg path, int fallback, QNSStorageMap& map = Root());
  [[nodiscard]] static bool GetDouble(CQNSTextArg path, double& out, QNSStorageMap& map = Root());
  [[nodiscard]] static bool GetBool(CQNSTextArg path, bool& out, QNSStorageMap& map = Root());
  // Bool, text and technical-value nodes: their text. Int and double nodes: zeroFormat's text
  // when the value is 0 and zeroFormat is not empty, else the value through numberFormat ("%d" /
  // "%g" when empty or when the check of FormatCheck.h refuses it; formats come from catalogue
  // data). Anything else: false, out emptied.
  [[nodiscard]] static bool GetFormatted(CQNSTextArg path, CLunexString& out, const char* numberFormat,
                                         const char* zeroFormat, QNSStorageMap& map = Root());
  // Only a technical-value node: its number in its own unit, its own unit and its unit profile
  // (empty without a unit operator). Otherwise false, 0.0 and empty texts.
  [[nodiscard]] static bool GetTechVal(CQNSTextArg path, double& value, CLunexString& unit,
                                       CLunexString& profile, QNSStorageMap& map = Root());
  // Only a technical-value node: out takes its own unit and its number in that unit
  // (SetUnitAndValue, so out keeps its operator). Otherwise false and out unchanged.
  [[nodiscard]] static bool GetTechVal(CQNSTextArg path, CQNTechvalue& out, QNSStorageMap& map = Root());
  // Only an object reference: its object; null and false otherwise.
  [[nodiscard]] static bool GetObject(CQNSTextArg path, IQNObject*& out, QNSStorageMap& map = Root());

  // --- Objects in the store ---
  // The object reference the path passes through or ends at, and the rest of the path as the
  // object reads a name ("ITEMS[3].NAME" after it gives "ITEMS.3.NAME").
  [[nodiscard]] static bool FindObjectNode(CQNSTextArg path, IQNObject*& object, CLunexString& rest,
                                           QNSStorageMap& map = Root());
  // The object's GetValue / SetValue for the rest of the path; false without an object.
  [[nodiscard]] static bool GetObjectValue(CQNSTextArg path, CVariant& out, IQNContext* context,
                                           QNSStorageMap& map = Root());
  [[nodiscard]] static bool SetObjectValue(CQNSTextArg path, const CVariant& value, IQNContext* context,
                                           QNSStorageMap& map = Root());
  // Writes the variant as a typed node: an empty-text variant an empty text, BOOL a bool, CHAR to
  // ULONG and untyped pointers an int, FLOAT and DOUBLE a double, STRING a text, an object through
  // StoreObject (whose result is false); other types are not written (false).
  [[nodiscard]] static bool StoreVariant(const CVariant& value, CQNSTextArg path,
                                         QNSStorageMap& map = Root());
  // Writes an object as plain values: its type id as the int path + ".TYPE", then for a container
  // (47) each entry with StoreVariant at path + "." + its name, for an attribute (48) the objects
  // in its "RAW" and "VALUE" entries the same way at path + ".RAW" and path + ".VALUE". A
  // technical value (49) then replaces the node at path by a technical-value node of its profile
  // ("PROFILEID") holding its "RAW" number in the profile's base unit. Objects nested deeper than
  // 64 levels are not written further (logged). The result is always false.
  [[nodiscard]] static bool StoreObject(CQNSTextArg path, IQNObject* object, QNSStorageMap& map = Root());

  // --- The tree ---
  static bool Exists(CQNSTextArg path, QNSStorageMap& map = Root());
  // The node kind, 0 when the path names nothing.
  static int GetKind(CQNSTextArg path, QNSStorageMap& map = Root());
  static int GetCount(CQNSTextArg path, QNSStorageMap& map = Root());
  // Copies the value (a node: its children, merged into the target). False when the source is
  // absent or the target lies in or at the source, and when the target could not take all of a
  // node's values (QNSStorageMap::Copy).
  [[nodiscard]] static bool Copy(CQNSTextArg source, CQNSTextArg target, QNSStorageMap& map = Root());
  [[nodiscard]] static bool Move(CQNSTextArg source, CQNSTextArg target, QNSStorageMap& map = Root());
  // Renumbers the children of an array node 0 .. n-1 in their order; false for other nodes.
  [[nodiscard]] static bool ReindexArray(CQNSTextArg path, QNSStorageMap& map = Root());
  // Removes the node and its sub-tree; a final alias is followed, so its target goes.
  [[nodiscard]] static bool Remove(CQNSTextArg path, QNSStorageMap& map = Root());
  // Remove for a caller that wants the node gone and does not care whether it was there: Remove
  // fails only when the path names no node of the store (absent, or inside an object reference,
  // whose object the store does not take apart).
  static void RemoveIfPresent(CQNSTextArg path, QNSStorageMap& map = Root());
  // Removes the node without following a final alias (an alias itself goes, not its target).
  [[nodiscard]] static bool Delete(CQNSTextArg path, QNSStorageMap& map = Root());
  // Stores an alias at aliasPath standing for target, which is always resolved relative to the
  // alias's parent node. With relative, target starts with the alias's parent path, which is cut
  // off: as many characters as aliasPath has up to and including its last '.'.
  [[nodiscard]] static bool SetAlias(CQNSTextArg target, CQNSTextArg aliasPath, bool relative,
                                     QNSStorageMap& map = Root());
  // The target text when the path (a final alias not followed) holds an alias.
  [[nodiscard]] static bool GetAlias(CQNSTextArg path, CLunexString& target, QNSStorageMap& map = Root());
  // The name (or decimal index) of the index-th child in key order; empty and false when there
  // is none.
  [[nodiscard]] static bool GetKeyAt(CQNSTextArg path, int index, CLunexString& name,
                                     QNSStorageMap& map = Root());
  // One more than the largest index among the node's children, 0 when it has none or the path
  // names nothing; also as decimal text.
  static int GetNextIndex(CQNSTextArg path, CLunexString& text, QNSStorageMap& map = Root());
  // base, middle (when not empty) and key joined with '.', a trailing run of dots removed. True.
  [[nodiscard]] static bool BuildPath(CQNSTextArg base, CQNSTextArg middle, CQNSTextArg key,
                                      CLunexString& out);
  // Tells every object and technical value below the node, depth-first in key order, to change
  // its unit system ("SI" or "US") or a unit profile's unit; a path that names nothing is logged
  // and gives false.
  [[nodiscard]] static bool ChangeUnitSystem(CQNSTextArg path, const CLunexString& unitSystem,
                                             QNSStorageMap& map = Root());
  [[nodiscard]] static bool ChangeUnitProfileUnit(CQNSTextArg path, const CLunexString& profile,
                                                  const CLunexString& unit, QNSStorageMap& map = Root());

private:
  [[nodiscard]] static bool StoreVariantAt(const CVariant& value, CQNSTextArg path, QNSStorageMap& map,
                                           int depth);
  [[nodiscard]] static bool StoreObjectAt(CQNSTextArg path, IQNObject* object, QNSStorageMap& map, int depth);

  bool m_unitSystemTagging = false;
};
