// ComArguments.h - reading the arguments and filling the results of the library's COM methods.
//
// Used inside a RunComMethod body: every helper raises (CBasicError, or std::bad_alloc when
// memory runs out) instead of returning a code, so the body reads like the rule it implements
// and RunComMethod turns the failure into the HRESULT with error information. Texts are kept as
// UTF-16 exactly as they arrived; a null BSTR is the empty text.
#pragma once

#include "platform/automation/Automation.h"
#include "platform/automation/SafeArray.h"
#include "platform/automation/Variant.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// A null out-parameter: E_POINTER with the description the runtime gives it.
[[noreturn]] inline void RaiseNullResultPointer() { RaiseError(E_POINTER, std::string(), "Invalid pointer"); }

template <class T>
T* RequireResultPointer(T* result) {
  if (result == nullptr) RaiseNullResultPointer();
  return result;
}

// The text of a by-value BSTR argument.
inline std::u16string TextOfArgument(const char16_t* text) { return std::u16string(BstrView(text)); }
// The text of a by-reference BSTR argument; null (left out) gives the empty text.
inline std::u16string TextOfReferenceArgument(const BSTR* text) {
  return text == nullptr ? std::u16string() : std::u16string(BstrView(*text));
}

// *result = a new BSTR of the text.
inline void StoreTextResult(std::u16string_view text, BSTR* result) {
  RequireResultPointer(result);
  BSTR copy = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
  if (copy == nullptr) throw std::bad_alloc();
  *result = copy;
}

// Writes the text back into a by-reference BSTR argument when it differs from what the argument
// holds; an unchanged argument keeps its BSTR, a left-out (null) one is skipped.
inline void StoreChangedTextIntoArgument(BSTR* argument, std::u16string_view text) {
  if (argument == nullptr || BstrView(*argument) == text) return;
  BSTR copy = SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
  if (copy == nullptr) throw std::bad_alloc();
  SysFreeString(*argument);
  *argument = copy;
}

// *result = a copy of the value (by-reference values are copied as references, as VariantCopy does).
inline void StoreVariantResult(const VARIANT& value, VARIANT* result) {
  RequireResultPointer(result);
  VariantInit(result);
  HRESULT hr = VariantCopy(result, &value);
  if (FAILED(hr)) RaiseError(hr, std::string(), RuntimeErrorDescription(ErrorNumberOfHResult(hr)));
}

// A stored copy of an argument Variant, with by-reference values resolved.
inline CVariantValue ResolvedCopyOf(const VARIANT& value) {
  CVariantValue copy;
  HRESULT hr = VariantCopyInd(copy.Ptr(), &value);
  if (FAILED(hr)) RaiseError(hr, std::string(), RuntimeErrorDescription(ErrorNumberOfHResult(hr)));
  return copy;
}

// *result = the interface with a new reference (null stays null).
template <class T>
void StoreObjectResult(T* object, T** result) {
  RequireResultPointer(result);
  if (object != nullptr) object->AddRef();
  *result = object;
}

inline VARIANT_BOOL ToVariantBool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// ---- plain stored properties ----
// The get and put of a property that is only a stored field; source names the class in the
// error information of a null result pointer.

template <class T>
[[nodiscard]] HRESULT ReadStoredProperty(std::string_view source, const T& field, T* result) {
  return RunComMethod(source, [&] { *RequireResultPointer(result) = field; });
}

template <class T>
[[nodiscard]] HRESULT WriteStoredProperty(T& field, T value) {
  field = value;
  return S_OK;
}

[[nodiscard]] inline HRESULT ReadStoredText(std::string_view source, const std::u16string& field,
                                            BSTR* result) {
  return RunComMethod(source, [&] { StoreTextResult(field, result); });
}

[[nodiscard]] inline HRESULT WriteStoredText(std::string_view source, std::u16string& field, BSTR value) {
  return RunComMethod(source, [&] { field = TextOfArgument(value); });
}

// ---- out-parameters of a failed call ----
// A member that fails leaves every out-parameter empty (a null pointer, a null BSTR, VT_EMPTY,
// 0), so a caller that frees them after the failure frees nothing. ClearResult empties an
// out-parameter that holds nothing of ours (on entry, when it may hold anything); FreeResult
// releases what the member stored there and empties it. Null out-parameters are left alone.

inline void ClearResult(BSTR* result) {
  if (result != nullptr) *result = nullptr;
}
inline void ClearResult(VARIANT* result) {
  if (result != nullptr) VariantInit(result);
}
inline void ClearResult(SAFEARRAY** result) {
  if (result != nullptr) *result = nullptr;
}
template <class T>
void ClearResult(T** result) {
  if (result != nullptr) *result = nullptr;
}
template <class T>
requires std::is_arithmetic_v<T> || std::is_enum_v<T>
void ClearResult(T* result) {
  if (result != nullptr) *result = T{};
}

inline void FreeResult(BSTR* result) {
  if (result == nullptr) return;
  SysFreeString(*result);
  *result = nullptr;
}
inline void FreeResult(VARIANT* result) {
  if (result == nullptr) return;
  // The result is made empty next whether or not its old value could be freed.
  static_cast<void>(VariantClear(result));
  VariantInit(result);
}
inline void FreeResult(SAFEARRAY** result) {
  if (result == nullptr) return;
  // An array handed out as a result is not locked, so destroying it cannot fail.
  if (*result != nullptr) static_cast<void>(SafeArrayDestroy(*result));
  *result = nullptr;
}
template <class T>
void FreeResult(T** result) {
  if (result == nullptr) return;
  if (*result != nullptr) (*result)->Release();
  *result = nullptr;
}
template <class T>
requires std::is_arithmetic_v<T> || std::is_enum_v<T>
void FreeResult(T* result) { ClearResult(result); }

// RunComMethod for a member with out-parameters: they are emptied before the body runs, and
// when the member fails what the body stored in them is released and they are empty again.
template <class Body, class... Results>
[[nodiscard]] HRESULT RunComMethodWithResults(std::string_view defaultSource, Body&& body,
                                              Results*... results) noexcept {
  (ClearResult(results), ...);
  const HRESULT hr = RunComMethod(defaultSource, std::forward<Body>(body));
  if (FAILED(hr)) (FreeResult(results), ...);
  return hr;
}

// The body of a member that catches every error itself (the combination search and the working
// points): a failure leaves ErrorString "<member>: <description>" and the member succeeds.
template <class Body>
void RunCatchingIntoErrorString(std::u16string& errorString, std::string_view member, Body&& body) {
  try {
    body();
  } catch (const CBasicError& error) {
    errorString = Utf8ToUtf16(std::string(member) + ": " + error.Description());
  } catch (const std::exception& error) {
    errorString = Utf8ToUtf16(std::string(member) + ": " + error.what());
  }
}
