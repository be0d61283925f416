// StoreValues.h - the typed values held by the nodes of the value store.
//
// Every child of a storage map is an IQNGeneralValue: a text, int, double or bool, a technical
// value, an alias, a reference to a catalogue object, or a child node (a storage map). The classes are the
// specialisations of QNGeneralValue<T>; only the store's own sources and its readers include this
// header. Number texts follow the "C" rules whatever the locale: ints read like "%d" and write
// like "%d", doubles read like "%lf" and write like "%.15g".
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "catalogue/store/QNGeneralStorageMap.h"
#include "catalogue/store/QNSKeyList.h"
#include "foundation/text/CLunexString.h"
#include "platform/framework/CString.h"

class CQNTechvalue;
class IQNObject;

class IQNGeneralValue {
public:
  virtual ~IQNGeneralValue() = default;
  // A new value of the same type with a copy of the payload; null when the payload cannot be
  // copied (an object whose Clone gives none).
  virtual std::unique_ptr<IQNGeneralValue> Clone() const = 0;
  virtual const std::type_info& GetTypeInfo() const = 0;
  // The node kind (QNSNodeKind).
  virtual int GetKind() const = 0;
  // True for payloads a typed setter of the same type replaces in place.
  virtual bool IsSimple() const = 0;
  virtual void* GetValuePtr() = 0;
  // Sets the payload from a text; false when the type takes no text.
  [[nodiscard]] virtual bool FromText(std::string_view text) = 0;
  // Writes the payload as text; false when the type has none.
  virtual bool ToText(CLunexString& out) const = 0;
  // True for a child node (kind 1 or 2). The walk asks this at every level: unlike GetKind it
  // never looks into the node's children.
  virtual bool IsNode() const { return false; }

protected:
  IQNGeneralValue() = default;
  IQNGeneralValue(const IQNGeneralValue&) = default;
  IQNGeneralValue& operator=(const IQNGeneralValue&) = default;
};

// A path that stands for another path, always resolved relative to the node that holds the
// alias.
class CQNSAlias {
public:
  CQNSAlias() = default;
  // Parses the target as the store parses a path.
  explicit CQNSAlias(CQNSTextArg target);

  const QNSKeyList& GetTarget() const { return m_target; }
  const CString& GetTargetText() const { return m_targetText; }
  bool IsAbsolute() const { return m_absolute; }
  void SetTarget(CQNSTextArg target);

private:
  QNSKeyList m_target;
  CString m_targetText;
  bool m_absolute = false;  // no way of making an alias sets it
};

template <>
class QNGeneralValue<CLunexString> final : public IQNGeneralValue {
public:
  static constexpr int kKind = kNodeText;
  explicit QNGeneralValue(std::string_view text = {}) : m_value(text.data(), text.size()) {}
  std::unique_ptr<IQNGeneralValue> Clone() const override;
  const std::type_info& GetTypeInfo() const override { return typeid(CLunexString); }
  int GetKind() const override { return kKind; }
  bool IsSimple() const override { return true; }
  void* GetValuePtr() override { return &m_value; }
  // Copies the text; true.
  [[nodiscard]] bool FromText(std::string_view text) override;
  bool ToText(CLunexString& out) const override;

  const CLunexString& Get() const { return m_value; }
  void Set(std::string_view text) { m_value.assign(text); }
  [[nodiscard]] static bool ReadText(std::string_view text, CLunexString& out);

private:
  CLunexString m_value;
};

template <>
class QNGeneralValue<int> final : public IQNGeneralValue {
public:
  static constexpr int kKind = kNodeInt;
  explicit QNGeneralValue(int value = 0) : m_value(value) {}
  std::unique_ptr<IQNGeneralValue> Clone() const override;
  const std::type_info& GetTypeInfo() const override { return typeid(int); }
  int GetKind() const override { return kKind; }
  bool IsSimple() const override { return true; }
  void* GetValuePtr() override { return &m_value; }
  [[nodiscard]] bool FromText(std::string_view text) override { return ReadText(text, m_value); }
  bool ToText(CLunexString& out) const override;

  int Get() const { return m_value; }
  void Set(int value) { m_value = value; }
  // Reads the text as "%d" does (white space, a sign, digits; beyond the int range the nearest
  // int); a text with no number leaves value unchanged. True either way.
  [[nodiscard]] static bool ReadText(std::string_view text, int& value);

private:
  int m_value;
};

template <>
class QNGeneralValue<double> final : public IQNGeneralValue {
public:
  static constexpr int kKind = kNodeDouble;
  explicit QNGeneralValue(double value = 0.0) : m_value(value) {}
  std::unique_ptr<IQNGeneralValue> Clone() const override;
  const std::type_info& GetTypeInfo() const override { return typeid(double); }
  int GetKind() const override { return kKind; }
  bool IsSimple() const override { return true; }
  void* GetValuePtr() override { return &m_value; }
  [[nodiscard]] bool FromText(std::string_view text) override { return ReadText(text, m_value); }
  bool ToText(CLunexString& out) const override;

  double Get() const { return m_value; }
  void Set(double value) { m_value = value; }
  // An empty text gives 0.0; otherwise the text is read as "%lf" does in the "C" locale, and a
  // text with no number leaves value unchanged. True either way.
  [[nodiscard]] static bool ReadText(std::string_view text, double& value);

private:
  double m_value;
};

template <>
class QNGeneralValue<bool> final : public IQNGeneralValue {
public:
  static constexpr int kKind = kNodeBool;
  explicit QNGeneralValue(bool value = false) : m_value(value) {}
  std::unique_ptr<IQNGeneralValue> Clone() const override;
  const std::type_info& GetTypeInfo() const override { return typeid(bool); }
  int GetKind() const override { return kKind; }
  bool IsSimple() const override { return true; }
  void* GetValuePtr() override { return &m_value; }
  [[nodiscard]] bool FromText(std::string_view text) override { return ReadText(text, m_value); }
  // "true" or "false".
  bool ToText(CLunexString& out) const override;

  bool Get() const { return m_value; }
  void Set(bool value) { m_value = value; }
  // True exactly for "1" and for "true" in any letter case; true (success) either way.
  [[nodiscard]] static bool ReadText(std::string_view text, bool& value);

private:
  bool m_value;
};

// A technical value held by the store itself (kind 3): always replaced as a whole by a setter,
// never shared with the caller. Its text is the technical value's display text ("2.5 mm"); a text
// given to it is "<number> [<unit>]": the unit (when present) is set first, then the number, read
// with the "C" rules, in that unit (a text without a number keeps the old number).
template <>
class QNGeneralValue<CQNTechvalue> final : public IQNGeneralValue {
public:
  static constexpr int kKind = kNodeTechvalue;
  // A copy of the technical value.
  explicit QNGeneralValue(const CQNTechvalue& value);
  ~QNGeneralValue() override;
  QNGeneralValue(const QNGeneralValue&) = delete;
  QNGeneralValue& operator=(const QNGeneralValue&) = delete;

  std::unique_ptr<IQNGeneralValue> Clone() const override;
  const std::type_info& GetTypeInfo() const override;
  int GetKind() const override { return kKind; }
  bool IsSimple() const override { return false; }
  void* GetValuePtr() override { return m_value.get(); }
  [[nodiscard]] bool FromText(std::string_view text) override;
  bool ToText(CLunexString& out) const override;

  CQNTechvalue& Get() { return *m_value; }
  const CQNTechvalue& Get() const { return *m_value; }

private:
  std::unique_ptr<CQNTechvalue> m_value;
};

template <>
class QNGeneralValue<CQNSAlias> final : public IQNGeneralValue {
public:
  static constexpr int kKind = kNodeAlias;
  explicit QNGeneralValue(CQNSAlias alias) : m_value(std::move(alias)) {}
  std::unique_ptr<IQNGeneralValue> Clone() const override;
  const std::type_info& GetTypeInfo() const override { return typeid(CQNSAlias); }
  int GetKind() const override { return kKind; }
  bool IsSimple() const override { return true; }
  void* GetValuePtr() override { return &m_value; }
  // The text becomes the new target path; true.
  [[nodiscard]] bool FromText(std::string_view text) override;
  // The target path text.
  bool ToText(CLunexString& out) const override;

  const CQNSAlias& Get() const { return m_value; }

private:
  CQNSAlias m_value;
};

// A reference to a catalogue object.
//
// Ownership rule: a reference either owns its object or only refers to it, and says which.
//  - Owning (what SetObject does unless told otherwise): objects handed to the store, clones made
//    by the store (SetObject with cloning, Clone of a reference, Copy). The reference destroys
//    the object, through the object factory, when it is replaced, erased, or its map goes.
//  - Referring (EStoreOwnership::Refer, said by the caller): objects whose owner is someone else,
//    such as the data server's cached containers, and the answers presented in the scratch map.
//    Never destroyed here.
// An object is therefore freed exactly once, by its one owner. Handing an owned object on (to
// another object through delegation) first releases it from the reference.
template <>
class QNGeneralValue<IQNObject*> final : public IQNGeneralValue {
public:
  static constexpr int kKind = kNodeObjectRef;
  QNGeneralValue(IQNObject* object, EStoreOwnership ownership)
      : m_object(object), m_owned(ownership == EStoreOwnership::Own) {}
  ~QNGeneralValue() override;
  QNGeneralValue(const QNGeneralValue&) = delete;
  QNGeneralValue& operator=(const QNGeneralValue&) = delete;

  // An owning reference to the object's clone; null when the object is null or gives no clone.
  std::unique_ptr<IQNGeneralValue> Clone() const override;
  const std::type_info& GetTypeInfo() const override { return typeid(IQNObject*); }
  int GetKind() const override { return kKind; }
  bool IsSimple() const override { return false; }
  void* GetValuePtr() override { return &m_object; }
  // The object's SetValueText of "VALUE"; false for a null object.
  [[nodiscard]] bool FromText(std::string_view text) override;
  // The object's "VALUE" through the standard value formatter; false for a null object.
  bool ToText(CLunexString& out) const override;

  IQNObject* Get() const { return m_object; }
  bool IsOwner() const { return m_owned; }
  void TakeOwnership() { m_owned = true; }
  // The object, no longer owned by this reference.
  IQNObject* Release() {
    m_owned = false;
    return m_object;
  }

private:
  IQNObject* m_object;
  bool m_owned;
};

// A child node: its storage map, shared with any store handler that opened it.
template <>
class QNGeneralValue<QNSStorageMap> final : public IQNGeneralValue {
public:
  QNGeneralValue();
  explicit QNGeneralValue(std::shared_ptr<QNSStorageMap> map) : m_map(std::move(map)) {}

  // A deep copy of the node and all it holds (children that cannot be copied are left out).
  std::unique_ptr<IQNGeneralValue> Clone() const override;
  const std::type_info& GetTypeInfo() const override { return typeid(QNSStorageMap); }
  // 1 or 2 (QNSStorageMap::GetNodeKind).
  int GetKind() const override;
  bool IsSimple() const override { return false; }
  void* GetValuePtr() override { return m_map.get(); }
  // A node takes no text and has none: false.
  [[nodiscard]] bool FromText(std::string_view) override { return false; }
  bool ToText(CLunexString&) const override { return false; }
  bool IsNode() const override { return true; }

  QNSStorageMap& Map() const { return *m_map; }
  const std::shared_ptr<QNSStorageMap>& SharedMap() const { return m_map; }

private:
  std::shared_ptr<QNSStorageMap> m_map;
};

using CQNSTextValue = QNGeneralValue<CLunexString>;
using CQNSIntValue = QNGeneralValue<int>;
using CQNSDoubleValue = QNGeneralValue<double>;
using CQNSBoolValue = QNGeneralValue<bool>;
using CQNSTechValue = QNGeneralValue<CQNTechvalue>;
using CQNSAliasValue = QNGeneralValue<CQNSAlias>;
using CQNSObjectValue = QNGeneralValue<IQNObject*>;
using CQNSNodeValue = QNGeneralValue<QNSStorageMap>;

// The value as the typed class, or null when it is another kind (storage maps: kind 1 or 2).
template <class TValue>
TValue* AsStoreValue(IQNGeneralValue* value) {
  if (value == nullptr) return nullptr;
  if constexpr (std::is_same_v<TValue, CQNSNodeValue>) {
    return value->IsNode() ? static_cast<TValue*>(value) : nullptr;
  } else {
    return value->GetKind() == TValue::kKind ? static_cast<TValue*>(value) : nullptr;
  }
}

// The technical value a store value holds, or null when it holds none (for the script bindings,
// which hand the payload on).
CQNTechvalue* GetStoredTechvalue(IQNGeneralValue* value);
// Copies the held technical value into out; false, out unchanged, when the value holds none.
[[nodiscard]] bool CopyStoredTechvalue(const IQNGeneralValue* value, CQNTechvalue& out);
