// ConfigurationClasses.h - CCFGData, CCFGObject and Configuration: scripts work on the
// configurator objects of their session.
//
// Each object binds one existing configurator object once, when it is made, and never owns it.
// The one constructor argument names it: a non-empty text is a path below the session (for a
// Configuration the id of a configuration of the session, opened when there is none yet); an
// integer is an object number of CCFGObjectHandles, never an address, and names only an object of
// the session the script object is made in; anything else takes the session's current one
// (CFGDATA_THIS, CONFIGURATIONS_THIS, CFG_THIS). Any other number of arguments refuses the object.
//
// Design notes:
//  1. An object keeps the number of what it bound, not a pointer, and looks the object up at every
//     call: a configuration, object or data destroyed since (a deleted child, a replaced
//     configuration) leaves a script object without a bound object, never one that points at
//     freed memory.
//  2. Without a bound object every method answers its neutral value (false, 0, -1, "", integer 0)
//     and touches nothing. No method raises a script error.
//  3. A Configuration works on its configuration's current object and data, which setActive
//     moves for every later call.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"
#include "script/bindings/ObjectBind.h"
#include "script/engine/values/OBVal.h"

class CCFGData;
class CCFGObject;
class CQNConfiguration;
class IQNObject;
class QNBExecContext;
class Symt;
class TreeNode;

namespace QNB {

// What the three classes share: the binding rules of the file comment and the value methods.
class Bind_ConfiguratorObject : public ObjectBind {
public:
  // The bound object's id; "" without one.
  CLunexString GetID();
  // The value at the dotted path, by its variant type (CatalogueValue.h); integer 0 without one.
  OBVal GetValueAt(const CLunexString& path);
  // The value's text through the format text (the default format for an empty one).
  CLunexString GetValueAsString(const CLunexString& path, const CLunexString& format);
  bool SetValueAsString(const CLunexString& path, const CLunexString& text);

protected:
  // The bound object while it lives; null when none was bound or it is gone.
  IQNObject* GetBound() const;
  // Binds the object named by the constructor argument (rebind false), or the held value's
  // object (rebind true), when it is a T, and holds held, which keeps its pointer; false refuses
  // the object. currentEntry: the session's entry of the current one.
  template <class T>
  [[nodiscard]] bool BindTarget(bool rebind, const char* currentEntry, T*& held);
  // "getID" to "setValueAsString", in that order.
  [[nodiscard]] bool AddCommonMethods();
  // The session path of the running script, else of the context the object was made in.
  CLunexString GetSessionPath() const;
  // The running script's context, else the one the object was made in.
  QNBExecContext* GetRunContext() const;

private:
  // The store object the argument names (see the file comment); null for none.
  IQNObject* FindNamedObject(const OBVal& argument, const char* currentEntry, bool configuration);

  uint64_t m_number = 0;
};

class Bind_CCFGData final : public Bind_ConfiguratorObject {
public:
  static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);
  [[nodiscard]] bool RegisterMethods(bool rebind) override;

  // (attribute, key, name, value): the extra information name of the attribute and of its range
  // element for the key; the setter's answer for the element, false without a range or element.
  bool SetExInfoInRange(const CLunexString& attribute, OBVal& key, const CLunexString& name,
                        const CLunexString& value);

private:
  CCFGData* Data() const;

  // The held value: the pointer as it was bound, for program code handed the object.
  CCFGData* m_held = nullptr;
};

class Bind_CCFGObject final : public Bind_ConfiguratorObject {
public:
  static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);
  [[nodiscard]] bool RegisterMethods(bool rebind) override;

  // The value at item "." attribute of the bill's item list; false without a bill.
  bool SetBOMValueAsString(const CLunexString& item, const CLunexString& attribute,
                           const CLunexString& value);
  // The bill's item names, each in single quotes, joined by commas; "" without a bill or items.
  CLunexString GetBOMIdList();

private:
  CCFGObject* Object() const;

  // The held value: the pointer as it was bound, for program code handed the object.
  CCFGObject* m_held = nullptr;
};

class Bind_CQNConfiguration final : public Bind_ConfiguratorObject {
public:
  static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);
  [[nodiscard]] bool RegisterMethods(bool rebind) override;

  // The current object's attribute "." CARD_MIN as integer, -1 without one.
  int GetCardMin(const CLunexString& attribute);
  // ... CARD_MAX, 0 without one.
  int GetCardMax(const CLunexString& attribute);
  CLunexString GetParentAttribute();
  // The current object's position among its parent's children of its OWNERATTR; -1 when none.
  int GetChildIndex();
  bool DeleteChild(const CLunexString& attribute, int index);
  bool IsComplete(bool recursive);
  // The current data holds a value of the attribute (dotted names lead into child data).
  bool IsAssigned(const CLunexString& attribute);
  bool IsRequired(const CLunexString& attribute);
  // The next active table row's attribute, with "_" and the index for an index from 0 up.
  CLunexString GetNextActiveRowID();
  // "PARENT": n levels up; another name: child n of that attribute. True when moved.
  bool SetActive(const CLunexString& name, int levelsOrIndex);
  int BuildBOM();
  // 1 when the current object's bill updated, else 0.
  int UpdateBOM();
  // The JSON grid of the current object; "{}" for the builder "xt"; "" without options object.
  CLunexString CreateTable(OBVal& options);
  // Sets the current data's value at the path DDX maps the control to from the submitted text.
  bool Submit(const CLunexString& control);

private:
  CQNConfiguration* Configuration() const;
  CCFGObject* CurrentObject() const;
  CCFGData* CurrentData() const;

  // The held value: the pointer as it was bound, for program code handed the object.
  CQNConfiguration* m_held = nullptr;
};

// Registers "CCFGData", "CCFGObject" and "Configuration" (the application's start-up calls it
// before any script runs); true when all three are registered afterwards.
[[nodiscard]] bool RegisterConfigurationClasses();

}  // namespace QNB
