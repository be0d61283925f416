// iNumberImpl.h - one script value wrapped for a plug-in (number_interface).
//
// The object owns a copy of a script value and a UTF-16 buffer for GetWideText. Values handed
// in as other number objects are read only when they are iNumberImpl objects; anything else a
// plug-in passes counts as none. Operations on a value that is no object answer 0, false or
// null. Used on the script thread only, like every script value.
#pragma once

#include <string>

#include "foundation/plugins/HostInterfaces.h"
#include "script/engine/values/OBVal.h"

class Symt;

class iNumberImpl final : public number_interface {
public:
  iNumberImpl() = default;
  explicit iNumberImpl(const QNB::OBVal& value) : m_value(value) {}

  // The value held by a number object of the host; null for null and for foreign objects.
  static QNB::OBVal* ValueOf(number_interface* number);

  QNB::OBVal& Value() { return m_value; }

  const char* GetInterfaceName() override { return "number_interface"; }
  number_interface* AssignBool(bool value) override;
  number_interface* AssignDouble(double value) override;
  number_interface* AssignInt64(int64_t value) override;
  number_interface* AssignInt(int32_t value) override;
  number_interface* AssignUInt(uint32_t value) override;
  number_interface* AssignWideText(const char16_t* text) override;
  number_interface* AssignText(const char* text) override;
  void SetBool(bool value) override { m_value.SetBool(value); }
  void SetDouble(double value) override { m_value.SetDouble(value); }
  void SetInt64(int64_t value) override { m_value.SetInt64(value); }
  void SetInt(int32_t value) override { m_value.SetInt(value); }
  void SetUInt(uint32_t value) override { m_value.SetInt(static_cast<int32_t>(value)); }
  void SetWideText(const char16_t* text, int32_t length) override;
  void SetText(const char* text, int32_t length) override;
  void Assign(number_interface* other) override;
  number_interface* Clone() override { return new iNumberImpl(m_value); }
  void AppendText(number_interface* other) override;
  const char* GetText() override { return m_value.GetString().c_str(); }
  const char* GetString() override { return GetText(); }
  const char16_t* GetWideText(bool convert) override;
  int32_t ToInt() override { return m_value.ToInt(); }
  int32_t ToLong() override { return ToInt(); }
  double ToDouble() override { return m_value.GetNumber(false); }
  double ToNumber() override { return ToDouble(); }
  int64_t ToInt64() override { return m_value.ToInt64(); }
  double GetDouble() override { return m_value.GetDouble(); }
  bool ToBool() override { return m_value.ToBool(); }
  int32_t ToKey(number_interface* object) override;
  int32_t TextLength() override { return m_value.GetString().GetLength(); }
  int32_t CharLength(bool convert) override;
  bool AssignTo(number_interface* other) override;
  void SetUndefined() override { m_value.SetUndefined(); }
  void SetNull() override { m_value.SetNull(); }
  void SetNaN() override { m_value.SetNaN(); }
  void SetEmptyText() override { m_value.SetEmptyString(); }
  void* MakeObject(int32_t classKey) override;
  void* MakeArray() override;
  void RemoveMember(int32_t key) override;
  bool SetMember(int32_t key, number_interface* value) override;
  number_interface* GetMember(int32_t key) override;
  int32_t MemberCount() override;
  bool IsEmpty() override;
  void Push(number_interface* value) override;
  number_interface* Pop() override;
  void Unshift(number_interface* value) override;
  number_interface* Shift() override;
  int32_t FirstKey() override;
  int32_t LastKey() override;
  int32_t NextKey(int32_t key) override;
  int32_t PreviousKey(int32_t key) override;
  int32_t TestTypeBits(uint32_t mask) override { return static_cast<int32_t>(m_value.GetTypeWord() & mask); }
  void SetTypeBits(uint32_t mask) override { m_value.AddTypeFlags(mask); }
  void ClearTypeBits(uint32_t mask) override { m_value.ClearTypeFlags(mask); }
  bool IsObject() override { return m_value.IsObject(); }
  bool IsArray() override;
  bool IsFunction() override { return m_value.HasFunction(); }
  bool IsString() override { return m_value.IsString(); }
  bool IsDouble() override { return m_value.IsDouble(); }
  bool IsInt() override { return m_value.IsInteger(); }
  bool IsUInt() override { return m_value.IsInteger() && m_value.ToInt() >= 0; }
  bool IsNumber() override { return m_value.IsNumber(); }
  bool IsUndefined() override { return m_value.IsUndefined(); }
  bool IsNull() override { return m_value.IsNull(); }
  bool IsNaN() override { return QNB::OBVal::IsNaN(m_value); }
  bool IsFinite() override { return QNB::OBVal::IsFinite(m_value); }
  int32_t SpecialClass() override;
  bool IsBool() override { return m_value.IsBoolean(); }

private:
  // The object the value refers to, or null.
  Symt* Table() const;

  QNB::OBVal m_value;
  std::u16string m_wideText;
};
