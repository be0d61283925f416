// Automation.h - result codes, class and interface ids, the base interfaces and COM strings.
//
// This is the core of the automation layer through which the sizing program and the selection
// library (libcorvane.so) talk: every method returns an HRESULT, objects are reached through
// interfaces derived from IUnknown, and texts cross as BSTRs. The layer is our own; it keeps the
// names and numbers that callers test (E_ACCESSDENIED, VT_BSTR, ...), not a foreign binary layout.
//
// BSTR: a UTF-16 text (char16_t) that knows its length. The pointer addresses the first
// character; the 32-bit byte length is stored just before it and a NUL follows the last
// character, so a BSTR can be read as a terminated text as well. A null BSTR is the empty text
// everywhere. Whoever receives a BSTR as a result or out-parameter owns it and frees it with
// SysFreeString; texts passed in are only borrowed.
//
// Interfaces: pure virtual classes with a protected non-virtual destructor (objects are never
// deleted through an interface, only by their own Release). Each interface names its id as the
// static member kInterfaceId, so QueryInterfaceAs<T> and CInterfacePtr<T> find it.
#pragma once

#include "platform/PlatformLimits.h"
#include "platform/text/Unicode.h"

#include <cstdint>
#include <string>
#include <string_view>

// ---- result codes ----

using HRESULT = int32_t;

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
constexpr HRESULT MakeHResult(uint32_t code) { return static_cast<HRESULT>(code); }

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = MakeHResult(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = MakeHResult(0x80004002u);
inline constexpr HRESULT E_POINTER = MakeHResult(0x80004003u);
inline constexpr HRESULT E_ABORT = MakeHResult(0x80004004u);
inline constexpr HRESULT E_FAIL = MakeHResult(0x80004005u);
inline constexpr HRESULT E_UNEXPECTED = MakeHResult(0x8000FFFFu);
inline constexpr HRESULT E_ACCESSDENIED = MakeHResult(0x80070005u);
inline constexpr HRESULT E_HANDLE = MakeHResult(0x80070006u);
inline constexpr HRESULT E_OUTOFMEMORY = MakeHResult(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = MakeHResult(0x80070057u);
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = MakeHResult(0x80020001u);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeHResult(0x80020003u);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = MakeHResult(0x80020004u);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = MakeHResult(0x80020005u);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = MakeHResult(0x80020006u);
inline constexpr HRESULT DISP_E_BADVARTYPE = MakeHResult(0x80020008u);
inline constexpr HRESULT DISP_E_EXCEPTION = MakeHResult(0x80020009u);
inline constexpr HRESULT DISP_E_OVERFLOW = MakeHResult(0x8002000Au);
inline constexpr HRESULT DISP_E_BADINDEX = MakeHResult(0x8002000Bu);
inline constexpr HRESULT DISP_E_ARRAYISLOCKED = MakeHResult(0x8002000Du);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = MakeHResult(0x8002000Eu);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = MakeHResult(0x8002000Fu);
inline constexpr HRESULT DISP_E_DIVBYZERO = MakeHResult(0x80020012u);
inline constexpr HRESULT TYPE_E_REGISTRYACCESS = MakeHResult(0x8002801Cu);
inline constexpr HRESULT TYPE_E_LIBNOTREGISTERED = MakeHResult(0x8002801Du);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = MakeHResult(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeHResult(0x80040111u);
inline constexpr HRESULT REGDB_E_READREGDB = MakeHResult(0x80040150u);
inline constexpr HRESULT REGDB_E_WRITEREGDB = MakeHResult(0x80040151u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = MakeHResult(0x80040154u);
inline constexpr HRESULT CO_E_CLASSSTRING = MakeHResult(0x800401F3u);
inline constexpr HRESULT CO_E_DLLNOTFOUND = MakeHResult(0x800401F8u);
inline constexpr HRESULT CO_E_ERRORINDLL = MakeHResult(0x800401F9u);
inline constexpr HRESULT SELFREG_E_TYPELIB = MakeHResult(0x80040200u);
inline constexpr HRESULT SELFREG_E_CLASS = MakeHResult(0x80040201u);

// Base of the errors an object defines itself: object error n is kObjectErrorBase + n.
inline constexpr HRESULT kObjectErrorBase = MakeHResult(0x80040000u);
// Base under which a client sees a run-time error number n of the basic runtime (0x800A0000 + n).
inline constexpr HRESULT kRuntimeErrorBase = MakeHResult(0x800A0000u);

// ---- class and interface ids ----

struct GUID {
  uint32_t Data1 = 0;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  uint8_t Data4[8] = {};

  friend constexpr bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i) {
      if (a.Data4[i] != b.Data4[i]) return false;
    }
    return true;
  }
};
using IID = GUID;
using CLSID = GUID;

namespace automation_detail {
constexpr int HexDigitValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}
[[nodiscard]] constexpr bool ReadHex(std::string_view text, size_t pos, size_t digits, uint32_t& value) {
  value = 0;
  for (size_t i = 0; i < digits; ++i) {
    int digit = HexDigitValue(text[pos + i]);
    if (digit < 0) return false;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return true;
}
}  // namespace automation_detail

// Reads "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (hex digits in either case, braces required,
// nothing before or after). False, with id untouched, for any other text. GuidFromLiteral gives
// the id of such a literal at compile time; a malformed literal does not compile.
[[nodiscard]] constexpr bool ParseGuidText(std::string_view text, GUID& id) {
  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}: 38 characters.
  if (text.size() != 38 || text[0] != '{' || text[37] != '}') return false;
  if (text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-') return false;
  GUID parsed;
  uint32_t value = 0;
  if (!automation_detail::ReadHex(text, 1, 8, value)) return false;
  parsed.Data1 = value;
  if (!automation_detail::ReadHex(text, 10, 4, value)) return false;
  parsed.Data2 = static_cast<uint16_t>(value);
  if (!automation_detail::ReadHex(text, 15, 4, value)) return false;
  parsed.Data3 = static_cast<uint16_t>(value);
  constexpr size_t kBytePositions[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!automation_detail::ReadHex(text, kBytePositions[i], 2, value)) return false;
    parsed.Data4[i] = static_cast<uint8_t>(value);
  }
  id = parsed;
  return true;
}

consteval GUID GuidFromLiteral(const char* literal) {
  GUID id;
  if (!ParseGuidText(std::string_view(literal), id)) throw "malformed GUID literal";
  return id;
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case hex digits.
std::string GuidToText(const GUID& id);

// ---- the base interfaces ----

struct VARIANT;
struct DISPPARAMS;

class IUnknown {
public:
  static constexpr IID kInterfaceId = GuidFromLiteral("{00000000-0000-0000-C000-000000000046}");

  // Gives the object's interface with the id, reference added, in *object. E_NOINTERFACE (and
  // *object null) when the object has none; E_POINTER when object is null.
  [[nodiscard]] virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
  // Reference counting; the results are the new counts, for diagnostics only.
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

protected:
  ~IUnknown() = default;
};

// The automation base interface: four members after IUnknown's three, so every dual interface
// has its own members from the eighth slot on. Nothing in the system binds late by name; objects
// answer GetTypeInfoCount with 0 and the other three with E_NOTIMPL (CDispatchObject does so).
class IDispatch : public IUnknown {
public:
  static constexpr IID kInterfaceId = GuidFromLiteral("{00020400-0000-0000-C000-000000000046}");

  [[nodiscard]] virtual HRESULT GetTypeInfoCount(uint32_t* count) = 0;
  [[nodiscard]] virtual HRESULT GetTypeInfo(uint32_t index, uint32_t localeId, IUnknown** typeInfo) = 0;
  [[nodiscard]] virtual HRESULT GetIDsOfNames(const char16_t* const* names, uint32_t nameCount,
                                              uint32_t localeId, int32_t* memberIds) = 0;
  [[nodiscard]] virtual HRESULT Invoke(int32_t memberId, uint32_t localeId, uint16_t flags,
                                       DISPPARAMS* parameters, VARIANT* result, uint32_t* argumentError) = 0;

protected:
  ~IDispatch() = default;
};

// Makes the objects of one class. An in-process server hands it out from DllGetClassObject.
class IClassFactory : public IUnknown {
public:
  static constexpr IID kInterfaceId = GuidFromLiteral("{00000001-0000-0000-C000-000000000046}");

  // A new object, asked for the interface iid. outer must be null (no aggregation:
  // CLASS_E_NOAGGREGATION otherwise).
  [[nodiscard]] virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;
  // Keeps the server loaded (lock true) or lets it go again (false).
  [[nodiscard]] virtual HRESULT LockServer(bool lock) = 0;

protected:
  ~IClassFactory() = default;
};

// Walks the elements of a collection one by one (what a collection's NewEnum returns).
class IEnumVARIANT : public IUnknown {
public:
  static constexpr IID kInterfaceId = GuidFromLiteral("{00020404-0000-0000-C000-000000000046}");

  // Copies up to count elements into items[0..count) (each receives a copy the caller clears);
  // *fetched (may be null when count is 1) gets the number copied. S_OK when all count came,
  // S_FALSE when the end was reached first.
  [[nodiscard]] virtual HRESULT Next(uint32_t count, VARIANT* items, uint32_t* fetched) = 0;
  // Skips count elements; S_FALSE when fewer were left.
  [[nodiscard]] virtual HRESULT Skip(uint32_t count) = 0;
  [[nodiscard]] virtual HRESULT Reset() = 0;
  // A second enumerator at the same position.
  [[nodiscard]] virtual HRESULT Clone(IEnumVARIANT** copy) = 0;

protected:
  ~IEnumVARIANT() = default;
};

// QueryInterface with the id of T.
template <class T>
[[nodiscard]] HRESULT QueryInterfaceAs(IUnknown* object, T** result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  if (object == nullptr) return E_POINTER;
  return object->QueryInterface(T::kInterfaceId, reinterpret_cast<void**>(result));
}

// An owning interface pointer: holds one reference and releases it when it goes.
template <class T>
class CInterfacePtr {
public:
  CInterfacePtr() = default;
  // Adds a reference to p (the caller keeps its own).
  explicit CInterfacePtr(T* p) : m_p(p) {
    if (m_p != nullptr) m_p->AddRef();
  }
  CInterfacePtr(const CInterfacePtr& other) : CInterfacePtr(other.m_p) {}
  CInterfacePtr(CInterfacePtr&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
  CInterfacePtr& operator=(CInterfacePtr other) noexcept {
    T* old = m_p;
    m_p = other.m_p;
    other.m_p = old;
    return *this;
  }
  ~CInterfacePtr() { Reset(); }

  // Takes over a reference the caller already owns (a creation result, an out-parameter).
  static CInterfacePtr Adopt(T* p) {
    CInterfacePtr result;
    result.m_p = p;
    return result;
  }
  // Releases the reference held, if any.
  void Reset() {
    T* old = m_p;
    m_p = nullptr;
    if (old != nullptr) old->Release();
  }
  // Hands the reference to the caller; the pointer becomes null.
  [[nodiscard]] T* Detach() {
    T* p = m_p;
    m_p = nullptr;
    return p;
  }
  // For out-parameters: releases what is held and gives the slot to receive a new reference.
  T** Receive() {
    Reset();
    return &m_p;
  }
  void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }

  T* Get() const { return m_p; }
  T* operator->() const { return m_p; }
  explicit operator bool() const { return m_p != nullptr; }

private:
  T* m_p = nullptr;
};

// ---- COM strings ----

using BSTR = char16_t*;

// A new BSTR holding the terminated text (null gives the empty BSTR, not null). Null when
// memory runs out.
BSTR SysAllocString(const char16_t* text);
// A new BSTR of length characters copied from text (text may be null: the characters are then
// zero). Null when memory runs out or length exceeds kMaxBstrLength.
BSTR SysAllocStringLen(const char16_t* text, uint32_t length);
// Frees the BSTR; null is allowed.
void SysFreeString(BSTR text);
// Replaces *text by a new BSTR of the given characters (the old one is freed). False, *text
// unchanged, when memory runs out.
[[nodiscard]] bool SysReAllocStringLen(BSTR* text, const char16_t* characters, uint32_t length);
// The length in characters (0 for null); embedded NULs count.
uint32_t SysStringLen(const char16_t* text);
// The length in bytes (twice the character count).
uint32_t SysStringByteLen(const char16_t* text);

// A new BSTR from UTF-8 text (null when memory runs out), and a BSTR's text as UTF-8.
BSTR SysAllocStringFromUtf8(std::string_view text);
std::string BstrToUtf8(const char16_t* text);
// The BSTR's characters as a view (empty for null).
std::u16string_view BstrView(const char16_t* text);

// An owned BSTR: frees it when it goes. Never holds a null pointer after construction from a
// text, so Get() can be passed wherever a BSTR is read.
class CBstr {
public:
  CBstr() = default;
  explicit CBstr(std::u16string_view text);
  // From UTF-8.
  static CBstr FromUtf8(std::string_view text);
  // Takes over a BSTR the caller owns (null allowed).
  static CBstr Adopt(BSTR text);
  CBstr(const CBstr& other);
  CBstr(CBstr&& other) noexcept;
  CBstr& operator=(CBstr other) noexcept;
  ~CBstr();

  BSTR Get() const { return m_text; }
  // Hands the BSTR to the caller (who frees it); null after that.
  [[nodiscard]] BSTR Detach();
  // For out-parameters: frees what is held and gives the slot to receive a new BSTR.
  BSTR* Receive();
  uint32_t Length() const { return SysStringLen(m_text); }
  std::u16string_view View() const { return BstrView(m_text); }
  std::string ToUtf8() const { return BstrToUtf8(m_text); }

private:
  BSTR m_text = nullptr;
};
