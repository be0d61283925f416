// CQNAttribute.h - the catalogue object that holds one value, and the value-less pre-attribute.
//
// An attribute is a product property, a dialog field or a configuration choice: a CVariant value
// with an optional value range (CQNRange), an operator that turns the stored value into the value
// read, a display format, extra information, a condition and a 16-bit flag word (0x0001
// AUTOSELECT, 0x0002 MULTIVALUED; the higher bits belong to the configurator). The selection
// state lives in the range elements' flags and in the value's state flags.
//
// Ownership invariants:
//  1. The range and the extra information belong to the attribute only while their owner link
//     points to it; the attribute deletes exactly those when it replaces them or is destroyed.
//  2. Extra information taken over from a chosen range element is borrowed: its owner stays the
//     element. Borrowed extra information is dropped before the range it hangs below is deleted.
//  3. Operators, formats, the shared extra information and the condition are shared and never
//     deleted here.
//
// The operator is held as the catalogue object it is; its transforms are reached through
// IQNOperator (TransformByOperator), and the file paths "CONTENT", "FILENAME" and "ABSPATH"
// through a file-system reference operator (ReadFileReference).
#pragma once

#include <cstdint>

#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/IQNObject.h"

class CFormatServer;
class CQNRange;

// What attributes reach of the servers above the object model: the format server that "FORMAT"
// names formats in, the condition lookup of "CONDITION", and the notification switch. The data
// server and the configurator install them; until they do, "FORMAT" and "CONDITION" answer false
// and owners are not notified.
class CQNAttributeServices {
public:
  using ConditionLookupFunction = void* (*)(const CLunexString& conditionText);

  // Not owned; null uninstalls.
  static void SetFormatServer(CFormatServer* formatServer);
  static CFormatServer* GetFormatServer();
  // The condition object of a condition text, or null; null uninstalls.
  static void SetConditionLookup(ConditionLookupFunction lookup);
  static ConditionLookupFunction GetConditionLookup();
  // While on, attributes notify an owner that is an IQNSubject before (phase 0) and after
  // (phase 1) their value changes. Off at start.
  static void SetNotificationSwitch(bool on);
  static bool IsNotificationOn();
};

class CQNAttribute : public IQNObject {
public:
  static constexpr uint16_t kFlagAutoSelect = 0x0001;
  static constexpr uint16_t kFlagMultiValued = 0x0002;

  // An empty value (type 0), no range, operator, format, extra information or condition.
  CQNAttribute();
  // The value, operator, format, condition, flag word and shared extra information copied; the
  // range and extra information copied by the factory and owned by the copy. The copy is a free
  // object.
  CQNAttribute(const CQNAttribute& other);
  // The same into this attribute, whose owned range and extra information are deleted first.
  CQNAttribute& operator=(const CQNAttribute& other);
  ~CQNAttribute() override;

  // --- IQNObject ---
  IQNObject* Clone() const override { return new CQNAttribute(*this); }
  int GetTypeId() const override { return kObjTypeAttribute; }
  int GetVersion() const override { return 2; }
  // "" the attribute; "TYPE" INT of the type id; "MULTIVALUED" BOOL; "FLAGS" USHORT; "RAW" the
  // value; "VALUE", "TRANS", "TRANS_A" the value, through the operator when there is one;
  // "CONTENT", "FILENAME", "ABSPATH" see ReadFileReference; "PROFILEID" the operator's "ID"; "RANGE.<rest>",
  // "OPERATOR.<rest>", "EXINFO.<rest>", "SEXINFO.<rest>" that object's answer (false without
  // it); any other name the operator's answer for the whole name, false without operator.
  [[nodiscard]] bool GetValue(const CLunexString& name, CVariant& value, IQNContext* context) override;
  // Empty for the empty name without format. "EXINFO.<rest>", "SEXINFO.<rest>" and a "RANGE.<rest>"
  // holding "EXINFO" ask that object for its text. Otherwise GetValue formatted: with the standard
  // format, "VALUE" and "RAW" use the attribute's own format when it has one; no format or the
  // standard format give the plain text; any other format formats the value. Empty when GetValue
  // fails.
  CLunexString GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) override;
  // "RAW" the value (the owner notified); "AUTOSELECT" the flag; "FLAGS" the flag word; "FORMAT"
  // the format server's format of the text; "CONDITION" the condition of the text; "RANGE",
  // "OPERATOR", "EXINFO" with a rest forward it, with an object value replace that object (a free
  // range with an empty key text or a free extra information becomes owned); "SEXINFO" the shared
  // extra information. Anything else, "VALUE" included, false.
  [[nodiscard]] bool SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) override;
  // False for a name containing "QN_REMOVED". "FORMAT", "CONDITION" as SetValue; "RANGE.<rest>",
  // "EXINFO.<rest>", "SEXINFO.<rest>", "OPERATOR.<rest>" forward the rest ("RANGE", "EXINFO" and
  // "SEXINFO" without a rest: false). Every other name sets the value from the text: with a range,
  // the element equal to the text is selected (the others lose their selection unless MULTIVALUED
  // is set), and the text is parsed strictly into the value's type; the result is that parse's.
  [[nodiscard]] bool SetValueText(const CLunexString& name, const CLunexString& text,
                                  IQNContext* context) override;
  // A copy of the value.
  CVariant GetKeyValue(IQNContext* context) override;
  CVariant GetValueCopy(const CLunexString& name, IQNContext* context) override;
  // False.
  [[nodiscard]] bool GetValueList(const CLunexString& name, IFormat* format, CLunexStringList& list,
                                  IQNContext* context) override;
  // Releases the range held (deleting an owned one), then holds the object when it is a range, or
  // with copyRange a factory copy of it; with ownRange, and always for a copy, the attribute owns
  // it. Null for a null object or one that is no range.
  IQNObject* SetRange(IQNObject* range, bool copyRange, bool ownRange) override;
  IQNObject* GetRange() const override;
  IQNObject* GetExInfo() const override { return m_exInfo; }
  // Releases the extra information held (deleting an owned one); with ownExInfo the attribute
  // owns the new one. True.
  [[nodiscard]] bool SetExInfo(IQNObject* exInfo, bool ownExInfo) override;
  // The low 16 bits of the mask go to the flag word, the high 16 bits to the value's state flags;
  // the result is that of CVariant::SetStateFlags.
  [[nodiscard]] bool SetFlags(uint32_t mask, bool on) override;
  bool TestFlags(uint32_t mask) const override;
  // The value is present, or a range element is selected.
  bool HasValue(const CLunexString& name) const override;
  [[nodiscard]] bool SetCondition(void* condition) override;
  void* GetCondition() const override { return m_condition; }
  // With AUTOSELECT and a range: the only element not hidden (else the only one without the
  // configurator state 0x00400000) is selected when its key value differs from the value.
  [[nodiscard]] bool AutoSelect() override;
  // Not with MULTIVALUED. -1 clears the value (type kept, not present, not selected); an element
  // gives its value (an object element its key value and extra information). False for an index
  // outside -1 .. size-1 or without range.
  [[nodiscard]] bool SelectRangeValue(int index) override;
  // Below version 2 the pending state flag 0x02000000 becomes MULTIVALUED. Answers 0.
  int UpgradeFromVersion(int storedVersion) override;

  // --- The attribute's own operations ---
  [[nodiscard]] bool SetOperator(IQNObject* op);
  IQNObject* GetOperator() const { return m_operator; }
  IFormat* GetFormat() const { return m_format; }
  uint16_t GetFlagWord() const { return m_flags; }
  // What the factory's shaped creation takes from a source attribute: its operator, its value's
  // tag word masked with 0xC000FFFF (type code, numeric and pointer flags; no payload, text or
  // state flags) and its flag word.
  void CopyShapeFrom(const CQNAttribute& source);

protected:
  // Owner notification (CQNAttributeServices::SetNotificationSwitch).
  void NotifyOwner(int phase);
  // The value for reading through the operator: kind 0 its Transform, -8 and -23 its
  // TransformForKind.
  [[nodiscard]] bool TransformByOperator(int kind, CVariant& value, IQNContext* context);
  // Only with a COpFSReference operator (else false). "FILENAME": its translator's Transform of
  // the value (false without translator). "ABSPATH": its Transform with the web alias off for the
  // call, true when the file was found. "CONTENT": the whole file found that way as a STRING;
  // false, value untouched, when it was not found, cannot be read or is empty.
  [[nodiscard]] bool ReadFileReference(const CLunexString& name, CVariant& value, IQNContext* context);
  [[nodiscard]] bool SetValueFromText(const CLunexString& text);
  bool IsExInfoBorrowed() const;
  // Deletes owned extra information (a borrowed one is only dropped).
  void ReleaseExInfo();
  void BorrowExInfo(IQNObject* exInfo);
  // Deletes an owned range, dropping borrowed extra information below it first.
  void ReleaseRange();
  // An object value whose owner is the attribute (one the store reader made for it) goes with the
  // attribute, as an interval's bounds go with the interval; any other object value is only shared.
  IQNObject* OwnedValueObject() const;
  // Deletes the owned object the value held before a change, unless the value still holds it.
  void ReleaseReplacedValue(IQNObject* before);
  void CopyFrom(const CQNAttribute& other);

  CVariant m_value;
  CQNRange* m_range = nullptr;
  IQNObject* m_operator = nullptr;
  IFormat* m_format = nullptr;
  IQNObject* m_exInfo = nullptr;
  IQNObject* m_sharedExInfo = nullptr;
  void* m_condition = nullptr;
  uint16_t m_flags = 0;
};

// The base of objects that have a range, an operator and a format but no value of their own (the
// three-dimensional technical vector). The range follows the attribute's ownership rule.
class CQNPreAttribute : public IQNObject {
public:
  // Deletes an owned range.
  ~CQNPreAttribute() override;

  // "" the object; "TYPE" INT of the derived class's id; "PROFILEID" the operator's "ID";
  // "RANGE.<rest>" the range's answer; "OPERATOR.<rest>" the operator's; any other name the
  // operator's answer for the whole name; false without operator.
  [[nodiscard]] bool GetValue(const CLunexString& name, CVariant& value, IQNContext* context) override;
  // GetValue formatted; the own format stands in for the standard format for every name. Empty
  // for the empty name without format and when GetValue fails.
  CLunexString GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) override;
  // "RANGE" and "OPERATOR" with a rest forward it; with an object value they replace the range
  // (an owned one deleted; a free one without a name is adopted) or the operator. Anything else false.
  [[nodiscard]] bool SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) override;
  // "RANGE.<rest>" and "OPERATOR.<rest>" forward the rest; anything else false.
  [[nodiscard]] bool SetValueText(const CLunexString& name, const CLunexString& text,
                                  IQNContext* context) override;
  CVariant GetValueCopy(const CLunexString& name, IQNContext* context) override;
  // False.
  [[nodiscard]] bool GetValueList(const CLunexString& name, IFormat* format, CLunexStringList& list,
                                  IQNContext* context) override;
  // As CQNAttribute::SetRange.
  IQNObject* SetRange(IQNObject* range, bool copyRange, bool ownRange) override;
  IQNObject* GetRange() const override;

protected:
  CQNPreAttribute() = default;
  // Operator and format copied; the range copied by the factory and owned by the copy.
  CQNPreAttribute(const CQNPreAttribute& other);
  CQNPreAttribute& operator=(const CQNPreAttribute&) = delete;

  CQNRange* m_range = nullptr;
  IQNObject* m_operator = nullptr;
  IFormat* m_format = nullptr;
};

// Hands `value`, which holds an object made for this purpose, to the name on `receiver` for
// keeping. A receiver may keep an object without taking it (an interval's bound, an attribute's
// named range): an object that has no owner once kept gets as its owner the object the name ends
// at, so it goes with that object. Refused, with the object untouched and the caller still its
// owner: an attribute's "RANGE" or "OPERATOR" slot that would keep nothing of it, a name through
// a plain value, a receiver that refuses the name, and a dotted name whose holder cannot be found
// (the name is emptied again; where it cannot be seen to let go, the receiver becomes the owner).
[[nodiscard]] bool HandObjectToSlot(IQNObject* receiver, const CLunexString& name, const CVariant& value);
