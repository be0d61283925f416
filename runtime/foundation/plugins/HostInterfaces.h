// HostInterfaces.h - the callback interfaces through which a plug-in reaches the runtime.
//
// A plug-in receives a quin_interface root object and gets the others from it: typed access to
// the value store (qnstorage_interface), the script engine (orbisk_interface) and single script
// values (number_interface). The plug-in calls every operation by its position in the table of
// virtual operations, so the order of declaration is fixed (DynamicClass.h says why it binds
// only libraries built for this project).
//
// Conventions of every operation:
//  - texts are zero-terminated UTF-8 byte texts unless the type is char16_t (UTF-16);
//  - an operation that fills a caller's buffer (buffer, size) does nothing when the buffer is
//    null or the size is 0 or less, and otherwise writes the text cut so that it fits together
//    with its terminating zero;
//  - store paths are dotted paths of the value store, always from its root;
//  - null arguments are tolerated: they give false, 0, an empty buffer or null;
//  - every object an operation returns belongs to the plug-in, which deletes it.
#pragma once

#include <cstdint>

#include "foundation/plugins/DynamicClass.h"

class number_interface;
class orbisk_interface;
class qnstorage_interface;

// The operations that follow the interface name and the destructor in quin_interface,
// qnstorage_interface and orbisk_interface. The host's objects do nothing in the three
// operations without arguments and answer 0 to the two reserved ones.
class host_interface : public PDL::DynamicClass {
public:
  // Called once by whoever creates the object, right after creating it.
  virtual void Initialize() = 0;
  virtual void Reserved3() = 0;
  virtual void Reserved4() = 0;
  // The interface version, e.g. u"1.00".
  virtual const char16_t* GetVersion() = 0;
  virtual intptr_t Reserved6(intptr_t argument) = 0;
  virtual intptr_t Reserved7(intptr_t first, intptr_t second) = 0;
};

// The root object ("quin_interface", version "1.00").
class quin_interface : public host_interface {
public:
  // A value-store object working under the session of the script running on this thread
  // ("SN1" when none runs).
  virtual qnstorage_interface* CreateStorage() = 0;
  // A script-engine object for the same plug-in script object.
  virtual orbisk_interface* CreateScript() = 0;
  // Declares a script method of the plug-in's script object (argument count -1: any); false
  // when the root has no script object (or no name).
  virtual bool AddMethodByKey(int32_t key, int32_t argumentCount) = 0;
  virtual bool AddMethod(const char* name, int32_t argumentCount) = 0;
  virtual void SetLanguage(const char* languageId) = 0;
  virtual void GetLanguage(char* buffer, int32_t size) = 0;
  virtual void Translate(const char* textId, char* buffer, int32_t size) = 0;
  // True while the application works in SI units.
  virtual bool IsMetric() = 0;
  virtual void SetMetric(bool metric) = 0;
  // The program folder, or with second set the application's second folder.
  virtual void GetFolder(char* buffer, int32_t size, bool second) = 0;
  // A unique temporary file name with the extension in the folder ("CATALOG.HTMLTEMP" when
  // the folder is null or empty).
  virtual void CreateTempFileName(char* buffer, int32_t size, const char* extension, const char* folder) = 0;
};

// Typed access to the value store ("qnstorage_interface", version "1.00"). Setters create
// missing nodes; getters of an absent path give false, 0 or an emptied buffer.
class qnstorage_interface : public host_interface {
public:
  virtual bool GetBool(const char* path) = 0;
  virtual double GetDouble(const char* path) = 0;
  virtual int32_t GetInt(const char* path) = 0;
  virtual bool GetString(const char* path, char* buffer, int32_t size) = 0;
  virtual bool SetBool(const char* path, bool value) = 0;
  virtual bool SetDouble(const char* path, double value) = 0;
  virtual bool SetInt(const char* path, int32_t value) = 0;
  // An existing value keeps its kind and reads the text; a new node holds the text.
  virtual bool SetString(const char* path, const char* text) = 0;
  virtual bool SetAlias(const char* path, const char* targetPath) = 0;
  // False (buffer emptied) when the node is no alias.
  virtual bool GetAlias(const char* path, char* buffer, int32_t size) = 0;
  virtual bool Remove(const char* path) = 0;
  virtual bool Exists(const char* path) = 0;
  // The name of the index-th child in key order.
  virtual bool GetKeyAt(const char* path, int32_t index, char* buffer, int32_t size) = 0;
  // Members of an object node or elements of an array node; 0 for scalars and absent nodes.
  virtual int32_t Count(const char* path) = 0;
  virtual bool ReindexArray(const char* path) = 0;
  virtual bool Copy(const char* sourcePath, const char* targetPath) = 0;
  virtual bool Move(const char* sourcePath, const char* targetPath) = 0;
};

// The script engine ("orbisk_interface", version "1.02").
class orbisk_interface : public host_interface {
public:
  // A new value holding the integer 0.
  virtual number_interface* NewValue() = 0;
  // A new value holding the plug-in's script object; null without one.
  virtual number_interface* GetPluginObject() = 0;
  virtual int32_t InternKey(const char* name) = 0;
  // The text of a key id; "" for an unknown one. Owned by the engine.
  virtual const char* KeyName(int32_t key) = 0;
  // Evaluates the text in the script context running on this thread; on success the value
  // goes into result (when given). flags: bit 0 shows errors, bit 1 evaluates restricted.
  virtual bool Eval(const char* source, number_interface* result, int32_t flags) = 0;
  // Runs the named script with the running context's session path; always true.
  virtual bool RunScript(const char* scriptName, number_interface* result) = 0;
  // A new value holding a new object of the class with that key; null when no class has it.
  // With a native object (a dynamic_interface object of the plug-in) the class must be one of
  // dynamic plug-ins: its script object takes the object over, and the host deletes it when the
  // creation fails. Any other class gives null and leaves the object to the caller.
  virtual number_interface* NewObject(int32_t classKey, PDL::DynamicClass* native) = 0;
};

// One script value ("number_interface"). "object" is the object the value refers to; results
// that are number_interface objects are new and belong to the caller. Other number objects
// passed in are read only when the host made them (a plug-in's own implementation counts as
// none). Keys are 2147483647 where there is no key.
class number_interface : public PDL::DynamicClass {
public:
  static constexpr int32_t kNoKey = 2147483647;

  // The Assign... forms set the value as the Set... form does and return this object.
  virtual number_interface* AssignBool(bool value) = 0;
  virtual number_interface* AssignDouble(double value) = 0;
  virtual number_interface* AssignInt64(int64_t value) = 0;
  virtual number_interface* AssignInt(int32_t value) = 0;
  virtual number_interface* AssignUInt(uint32_t value) = 0;
  virtual number_interface* AssignWideText(const char16_t* text) = 0;
  virtual number_interface* AssignText(const char* text) = 0;
  virtual void SetBool(bool value) = 0;
  virtual void SetDouble(double value) = 0;
  // An integer when it fits in 32 bits, else its decimal text.
  virtual void SetInt64(int64_t value) = 0;
  virtual void SetInt(int32_t value) = 0;
  // Stored as the integer with the same 32 bits.
  virtual void SetUInt(uint32_t value) = 0;
  // length -1: up to the terminator; null gives the empty text.
  virtual void SetWideText(const char16_t* text, int32_t length) = 0;
  virtual void SetText(const char* text, int32_t length) = 0;
  // A copy of the other value; null gives undefined.
  virtual void Assign(number_interface* other) = 0;
  virtual number_interface* Clone() = 0;
  // Appends the other value's text; nothing for null.
  virtual void AppendText(number_interface* other) = 0;
  // The value's text (valid until the value changes). GetString is the same operation.
  virtual const char* GetText() = 0;
  virtual const char* GetString() = 0;
  // The value's text as UTF-16, kept until the next call; with convert the value becomes that
  // text first.
  virtual const char16_t* GetWideText(bool convert) = 0;
  // ToLong is the same as ToInt, ToNumber as ToDouble.
  virtual int32_t ToInt() = 0;
  virtual int32_t ToLong() = 0;
  virtual double ToDouble() = 0;
  virtual double ToNumber() = 0;
  virtual int64_t ToInt64() = 0;
  virtual double GetDouble() = 0;
  virtual bool ToBool() = 0;
  // The member key this value names, relative to the other value's object (null: none).
  virtual int32_t ToKey(number_interface* object) = 0;
  virtual int32_t TextLength() = 0;
  virtual int32_t CharLength(bool convert) = 0;
  virtual bool AssignTo(number_interface* other) = 0;
  virtual void SetUndefined() = 0;
  virtual void SetNull() = 0;
  virtual void SetNaN() = 0;
  virtual void SetEmptyText() = 0;
  // A new empty object of the class (0: the plain object class) or array; the handle only
  // identifies the object.
  virtual void* MakeObject(int32_t classKey) = 0;
  virtual void* MakeArray() = 0;
  virtual void RemoveMember(int32_t key) = 0;
  virtual bool SetMember(int32_t key, number_interface* value) = 0;
  // The member's value (undefined when missing); null when the value is no object.
  virtual number_interface* GetMember(int32_t key) = 0;
  virtual int32_t MemberCount() = 0;
  virtual bool IsEmpty() = 0;
  virtual void Push(number_interface* value) = 0;
  virtual number_interface* Pop() = 0;
  virtual void Unshift(number_interface* value) = 0;
  virtual number_interface* Shift() = 0;
  virtual int32_t FirstKey() = 0;
  virtual int32_t LastKey() = 0;
  virtual int32_t NextKey(int32_t key) = 0;
  virtual int32_t PreviousKey(int32_t key) = 0;
  // The type word's bits in the mask; SetTypeBits and ClearTypeBits change only the engine's
  // flag bits (0xFFF00000) of it.
  virtual int32_t TestTypeBits(uint32_t mask) = 0;
  virtual void SetTypeBits(uint32_t mask) = 0;
  virtual void ClearTypeBits(uint32_t mask) = 0;
  virtual bool IsObject() = 0;
  virtual bool IsArray() = 0;
  virtual bool IsFunction() = 0;
  virtual bool IsString() = 0;
  virtual bool IsDouble() = 0;
  virtual bool IsInt() = 0;
  virtual bool IsUInt() = 0;
  virtual bool IsNumber() = 0;
  virtual bool IsUndefined() = 0;
  virtual bool IsNull() = 0;
  virtual bool IsNaN() = 0;
  virtual bool IsFinite() = 0;
  // In ecma mode for a double: 147 for NaN or a denormal, 516 for an infinity; else 0.
  virtual int32_t SpecialClass() = 0;
  virtual bool IsBool() = 0;
};
