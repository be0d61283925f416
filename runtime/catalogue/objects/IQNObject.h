// IQNObject.h - the interface every catalogue object implements, and the small shared interfaces.
//
// Attributes, technical values, containers, ranges, operators, proxies, Z-tables and the
// configurator's objects are all reached through IQNObject: read and written by a dotted name as a
// CVariant or as text, identified by a numeric type id, linked to the object that holds them.
// A name is split at its first '.': the first part names something inside the object, the rest
// is handed on to what is found there; an empty name means the object itself. Names are compared
// exactly. An unknown name never raises: the get and set operations answer false, an empty text or
// an empty value.
//
// Ownership: the owner link never owns anything. A holder deletes a sub-object it holds only while
// that sub-object's owner is still the holder. Objects are created, copied and destroyed through
// the process's object factory (CQNObjectFactory).
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"

class CLunexStringList;
class CVariant;
class IFormat;
class IQNContext;
class IQNObject;

// Object type ids answered by GetTypeId and understood by CQNObjectFactory::CreateById. The ids
// 61, 62 and 65 name no class.
enum QNObjectTypeId : int {
  kObjTypeUnitInProfile = 10,
  kObjTypeDimension = 12,
  kObjTypeContainer = 47,
  kObjTypeAttribute = 48,
  kObjTypeTechvalue = 49,
  kObjTypeObjProxy = 50,
  kObjTypeOpTranslator = 51,
  kObjTypeOpFSReference = 52,
  kObjTypeOpDereferencer = 53,
  kObjTypeOpTechvalue = 54,
  kObjTypeRange = 55,
  kObjTypeIntervall = 56,
  kObjTypeIntervallStep = 57,
  kObjTypeUnitInProfile2 = 58,
  kObjTypeZTable = 59,
  kObjTypeDocIndexSearch = 60,
  kObjTypeTechvector3D = 63,
  kObjTypeCFGObject = 64,
  kObjTypeCFGData = 66,
  kObjTypeConfiguration = 67,
  kObjTypeCFGBom = 68,
  kObjTypeSeqContainer = 69,
  kObjTypeOpTextReplacer = 70,
};

// The root interface: the first eleven operations of every catalogue object. The context passed
// to the get and set operations may always be null.
class IQNSObject {
public:
  virtual ~IQNSObject() = default;

  // A new object (owned by the caller) that is a copy of this one.
  virtual IQNObject* Clone() const = 0;
  virtual int GetTypeId() const = 0;
  // The version of the object's stored form.
  virtual int GetVersion() const { return 0; }
  // The text of the named value, written through the format when one is given; an empty text for
  // a name the object does not know.
  virtual CLunexString GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) = 0;
  // False for a name the object does not know. An empty name gives a type-100 value holding the
  // object itself.
  [[nodiscard]] virtual bool GetValue(const CLunexString& name, CVariant& value, IQNContext* context) = 0;
  [[nodiscard]] virtual bool SetValue(const CLunexString& name, const CVariant& value,
                                      IQNContext* context) = 0;
  [[nodiscard]] virtual bool SetValueText(const CLunexString& name, const CLunexString& text,
                                          IQNContext* context) = 0;
  // Switches to the unit system "SI" or "US".
  virtual void ChangeUnitSystem(const CLunexString& unitSystem) = 0;
  // Answers the number of objects whose unit changed.
  virtual int SetProfileUnit(const CLunexString& profile, const CLunexString& unit) = 0;
  // Called by the reader of the stored form once the values are set, with the version it read.
  virtual int UpgradeFromVersion(int /*storedVersion*/) { return 0; }

protected:
  IQNSObject() = default;
  IQNSObject(const IQNSObject&) = default;
  IQNSObject& operator=(const IQNSObject&) = default;
};

// The full catalogue object: the root operations followed by 17 more, in this order. Classes that
// add operations of their own declare them after these.
class IQNObject : public IQNSObject {
public:
  void ChangeUnitSystem(const CLunexString& unitSystem) override;
  int SetProfileUnit(const CLunexString& profile, const CLunexString& unit) override;

  // With a negative id the owner link itself; otherwise the nearest object up the owner chain,
  // starting with the owner, whose GetTypeId equals the id, or null.
  virtual IQNObject* GetOwner(int typeId) const;
  // Replaces the owner link; always true.
  [[nodiscard]] virtual bool SetOwner(IQNObject* owner);
  // The value that identifies the object (an attribute's value, a container's id).
  virtual CVariant GetKeyValue(IQNContext* context) = 0;
  // A new value filled by GetValue, as GetValue left it, also when it answered false.
  virtual CVariant GetValueCopy(const CLunexString& name, IQNContext* context) = 0;
  // Fills the list with the texts of the named values; true when the list is not empty.
  [[nodiscard]] virtual bool GetValueList(const CLunexString& name, IFormat* format, CLunexStringList& list,
                                          IQNContext* context) = 0;
  // Gives the object a value range (a copy of it with copyRange; held as owner with ownRange);
  // answers the range now held, null by default.
  virtual IQNObject* SetRange(IQNObject* range, bool copyRange, bool ownRange);
  virtual IQNObject* GetRange() const;
  virtual IQNObject* GetExInfo() const;
  [[nodiscard]] virtual bool SetExInfo(IQNObject* exInfo, bool ownExInfo);
  // The low 16 bits of the mask address the object's own flag word, the high 16 bits the state
  // flags of its value.
  [[nodiscard]] virtual bool SetFlags(uint32_t mask, bool on);
  // True when every bit of the mask is set.
  virtual bool TestFlags(uint32_t mask) const;
  // True when a value has been given.
  virtual bool HasValue(const CLunexString& name) const;
  // Runs a command the object defines ("CLEAR", "UPDATE", "BUILD_SQL", ...); false for a command
  // it does not know. The argument is the evaluation context of the command.
  [[nodiscard]] virtual bool Execute(const CLunexString& command, IQNContext* argument);
  // The condition is an opaque configurator object: stored and handed back, never evaluated or
  // deleted here.
  [[nodiscard]] virtual bool SetCondition(void* condition);
  virtual void* GetCondition() const;
  // Lets the object choose a value by itself; true when it did.
  [[nodiscard]] virtual bool AutoSelect();
  // Selects the element of the value range at the index (-1: none).
  [[nodiscard]] virtual bool SelectRangeValue(int index);

  // The nearest owner of type 67 (the configuration), or null. The configuration is a container;
  // callers that need its container operations reach them through the container's AsContainer.
  IQNObject* GetOwnerConfiguration() const;

protected:
  IQNObject() = default;
  IQNObject(const IQNObject&) = default;
  IQNObject& operator=(const IQNObject&) = default;

  IQNObject* m_owner = nullptr;
};

// Something with an id text (containers).
class IIdentifiable {
public:
  virtual CLunexString GetId() const = 0;
  [[nodiscard]] virtual bool SetId(const CLunexString& id) = 0;

protected:
  ~IIdentifiable() = default;
};

class IQNObserver;

// A subject holds at most one observer. The notifications answer 0 when there is none, else the
// observer's answer.
class IQNSubject {
public:
  virtual ~IQNSubject() = default;
  [[nodiscard]] virtual bool Attach(IQNObserver* observer) = 0;
  [[nodiscard]] virtual bool Detach(IQNObserver* observer) = 0;
  // Forgets the observer (classes may clear more).
  virtual void Reset() = 0;
  virtual int NotifyChange(int argument) = 0;
  // Phase 0 is sent before an attribute of the subject changes, phase 1 after it.
  virtual int NotifyObject(int phase, IQNObject* object) = 0;
};

class IQNObserver {
public:
  virtual ~IQNObserver() = default;
  virtual int OnObjectChange(int phase, IQNObject* object) = 0;
  virtual int OnChange(int argument) = 0;
};

class IIterator;

class IIterable {
public:
  // A new iterator owned by the caller, or null when the class offers none.
  virtual IIterator* CreateIterator() = 0;
  virtual int GetCount() const = 0;

protected:
  ~IIterable() = default;
};

// A cursor over the elements of an iterable object.
class IIterator {
public:
  virtual ~IIterator() = default;
  // True when the cursor is on an element.
  [[nodiscard]] virtual bool First() = 0;
  // True while a further element exists.
  [[nodiscard]] virtual bool Next() = 0;
  [[nodiscard]] virtual bool GoTo(int position) = 0;
  [[nodiscard]] virtual bool Previous() = 0;
  [[nodiscard]] virtual bool Last() = 0;
  virtual bool IsEnd() const = 0;
  // The name of the current element; empty by default.
  virtual CLunexString GetKey() const;
  // The current element; null by default.
  virtual void* GetCurrentObject() const;
  [[nodiscard]] virtual bool SetValue(const CLunexString& fieldName, const CVariant& value) = 0;
  [[nodiscard]] virtual bool SetValueText(const CLunexString& fieldName, const CLunexString& text) = 0;
  virtual CLunexString GetValueText(const CLunexString& fieldName, IFormat* format) = 0;
  [[nodiscard]] virtual bool GetValue(const CLunexString& fieldName, CVariant& value) = 0;
};
