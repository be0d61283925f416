// Functors.h - program functions as script methods: the functor interface, its template
// families and the conversion of script values to parameters and of results to script values.
//
// A functor holds a member-function pointer and the object to call it on (or a plain function
// for static class functions). Its Call takes the already evaluated children of a call's
// argument list, converts each to its parameter type, calls the function and stores the
// converted result as the argument list's result. A functor never owns the object it calls:
// the bound object that registered it owns the functor and outlives it.
//
// Every conversion is written once, in CBindingParameter and StoreBindingResult; the families
// differ only in how they hand the arguments over.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "foundation/text/CLunexString.h"
#include "platform/framework/CString.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

// A text handed back by value across the plug-in boundary: the host copies the text and then
// lets the side that made it free it through release (either field may be null).
struct cwstr_buffer {
  void (*release)(char16_t* text) = nullptr;
  char16_t* text = nullptr;
};

namespace QNB {

class IFunctor {
public:
  virtual ~IFunctor() = default;
  // The bound function-pointer type.
  virtual const std::type_info& Signature() const noexcept = 0;
  // The class whose member is bound; void for static functions.
  virtual const std::type_info& ClassType() const noexcept = 0;
  // The result type; void for the void families.
  virtual const std::type_info& ResultType() const noexcept = 0;
  // The number of parameters; -1 for the argument-table families.
  virtual int ArgCount() const noexcept = 0;
  // Runs the function with the values of the node's children (evaluated by the caller) and
  // stores the converted result as the node's result. A fixed-arity call whose 64-bit
  // parameter gets a value that is not integral is skipped and leaves no result.
  virtual void Call(TreeNode& arguments) = 0;
};

// ---- Parameters ----------------------------------------------------------------------------------

// The argument holder of one parameter type: built from the argument's evaluated value, valid
// unless the conversion refuses the value, and giving the parameter for the call. Holders live
// until the call has returned, so pointers into their conversions stay valid during it.
template <class P>
struct CBindingParameter;

template <>
struct CBindingParameter<bool> {
  explicit CBindingParameter(OBVal& value) : m_value(value.ToBool()) {}
  bool valid = true;
  bool Get() const { return m_value; }
  bool m_value;
};

template <>
struct CBindingParameter<int> {
  explicit CBindingParameter(OBVal& value) : m_value(value.ToInt()) {}
  bool valid = true;
  int Get() const { return m_value; }
  int m_value;
};

// A double outside the 64-bit range (NaN and the infinities included) has no integer to
// truncate to; converting it would be undefined, so it passes 0.
inline int64_t BindingTruncateToInt64(double value, bool& inRange) {
  inRange = std::isfinite(value) && value >= -9223372036854775808.0 && value < 9223372036854775808.0;
  return inRange ? static_cast<int64_t>(value) : 0;
}

template <>
struct CBindingParameter<unsigned int> {
  explicit CBindingParameter(OBVal& value) {
    if (value.IsDouble()) {
      bool inRange = false;
      m_value = static_cast<unsigned int>(
          static_cast<uint64_t>(BindingTruncateToInt64(value.GetDouble(), inRange)) & 0xFFFFFFFFu);
    } else {
      m_value = static_cast<unsigned int>(value.ToInt());
    }
  }
  bool valid = true;
  unsigned int Get() const { return m_value; }
  unsigned int m_value = 0;
};

template <>
struct CBindingParameter<int64_t> {
  explicit CBindingParameter(OBVal& value) {
    const double number = value.GetDouble();
    bool inRange = false;
    m_value = BindingTruncateToInt64(number, inRange);
    valid = inRange && static_cast<double>(m_value) == number;
  }
  bool valid = true;
  int64_t Get() const { return m_value; }
  int64_t m_value = 0;
};

// The value's own text, without a copy.
template <>
struct CBindingParameter<const CLunexString&> {
  explicit CBindingParameter(OBVal& value) : m_text(value.GetString()) {}
  bool valid = true;
  const CLunexString& Get() const { return m_text; }
  const CLunexString& m_text;
};

template <>
struct CBindingParameter<const std::string&> {
  explicit CBindingParameter(OBVal& value) : m_text(value.GetString()) {}
  bool valid = true;
  const std::string& Get() const { return m_text; }
  const std::string& m_text;
};

template <>
struct CBindingParameter<CLunexString> {
  explicit CBindingParameter(OBVal& value) : m_text(value.GetString()) {}
  bool valid = true;
  CLunexString Get() const { return m_text; }
  CLunexString m_text;
};

// A copy: what the function changes is not written back to the script.
template <>
struct CBindingParameter<CLunexString&> {
  explicit CBindingParameter(OBVal& value) : m_text(value.GetString()) {}
  bool valid = true;
  CLunexString& Get() { return m_text; }
  CLunexString m_text;
};

template <>
struct CBindingParameter<const char*> {
  explicit CBindingParameter(OBVal& value) : m_text(value.GetString().c_str()) {}
  bool valid = true;
  const char* Get() const { return m_text; }
  const char* m_text;
};

template <>
struct CBindingParameter<const CString&> {
  explicit CBindingParameter(OBVal& value) : m_text(value.GetString().c_str()) {}
  bool valid = true;
  const CString& Get() const { return m_text; }
  CString m_text;
};

template <>
struct CBindingParameter<std::u16string> {
  explicit CBindingParameter(OBVal& value) : m_text(value.ToWideString()) {}
  bool valid = true;
  std::u16string Get() const { return m_text; }
  std::u16string m_text;
};

template <>
struct CBindingParameter<const std::u16string&> {
  explicit CBindingParameter(OBVal& value) : m_text(value.ToWideString()) {}
  bool valid = true;
  const std::u16string& Get() const { return m_text; }
  std::u16string m_text;
};

template <>
struct CBindingParameter<const char16_t*> {
  explicit CBindingParameter(OBVal& value) : m_text(value.ToWideString()) {}
  bool valid = true;
  const char16_t* Get() const { return m_text.c_str(); }
  std::u16string m_text;
};

// A writable copy: what the function writes there is not returned to the script.
template <>
struct CBindingParameter<char16_t*> {
  explicit CBindingParameter(OBVal& value) : m_text(value.ToWideString()) {}
  bool valid = true;
  char16_t* Get() { return m_text.data(); }
  std::u16string m_text;
};

// The argument node's own result value itself.
template <>
struct CBindingParameter<OBVal&> {
  explicit CBindingParameter(OBVal& value) : m_value(value) {}
  bool valid = true;
  OBVal& Get() const { return m_value; }
  OBVal& m_value;
};

// ---- Results -------------------------------------------------------------------------------------

template <class R>
void StoreBindingResult(OBVal& out, R&& result) {
  using T = std::remove_cvref_t<R>;
  if constexpr (std::is_same_v<T, bool>) {
    out.SetBool(result);
  } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, short>) {
    out = OBVal(static_cast<int>(result));
  } else if constexpr (std::is_same_v<T, unsigned int>) {
    // The same 32 bits: values from 2^31 up become negative.
    out = OBVal(static_cast<int>(static_cast<int32_t>(result)));
  } else if constexpr (std::is_same_v<T, double>) {
    out = OBVal(result);
  } else if constexpr (std::is_same_v<T, int64_t>) {
    out = OBVal(static_cast<double>(result));
  } else if constexpr (std::is_same_v<T, OBVal>) {
    out = result;
  } else if constexpr (std::is_same_v<T, CLunexString> || std::is_same_v<T, std::string>) {
    out.SetString(result.data(), static_cast<int>(result.size()));
  } else if constexpr (std::is_same_v<T, CString>) {
    out.SetString(result.GetString(), result.GetLength());
  } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
    if (result == nullptr) {
      out.SetEmptyString();
    } else {
      out.SetString(result);
    }
  } else if constexpr (std::is_same_v<T, std::u16string>) {
    out.SetString(result);
  } else if constexpr (std::is_same_v<T, const char16_t*> || std::is_same_v<T, char16_t*>) {
    if (result == nullptr) {
      out.SetEmptyString();
    } else {
      out.SetString(result);
    }
  } else if constexpr (std::is_same_v<T, cwstr_buffer>) {
    if (result.text == nullptr) {
      out.SetEmptyString();
    } else {
      out.SetString(result.text);
    }
    // Freed by the side that made it, once the text is copied.
    if (result.release != nullptr && result.text != nullptr) result.release(result.text);
  } else {
    static_assert(sizeof(T) == 0, "no script conversion for this result type");
  }
}

// The evaluated value of argument index (0-based) of the list; missing arguments read as the
// given undefined value.
inline OBVal& BindingArgumentValue(TreeNode& arguments, size_t index, OBVal& missing) {
  TreeNode* child = arguments.GetChild(static_cast<int>(index) + 1);
  return child != nullptr ? child->GetValue() : missing;
}

// ---- The fixed-arity families ------------------------------------------------------------------

// R C::f(P...) (const when kConstMethod), up to seven parameters; R void for the void family.
template <class C, class R, bool kConstMethod, class... P>
class Functor final : public IFunctor {
public:
  static_assert(sizeof...(P) <= 7, "bound functions take at most seven parameters");
  using Method = std::conditional_t<kConstMethod, R (C::*)(P...) const, R (C::*)(P...)>;

  Functor(C* object, Method method) : m_method(method), m_object(object) {}

  const std::type_info& Signature() const noexcept override { return typeid(Method); }
  const std::type_info& ClassType() const noexcept override { return typeid(C); }
  const std::type_info& ResultType() const noexcept override { return typeid(R); }
  int ArgCount() const noexcept override { return static_cast<int>(sizeof...(P)); }
  void Call(TreeNode& arguments) override { CallWith(arguments, std::index_sequence_for<P...>{}); }

private:
  template <size_t... I>
  void CallWith(TreeNode& arguments, std::index_sequence<I...>) {
    OBVal missing[sizeof...(P) + 1];
    std::tuple<CBindingParameter<P>...> holders(BindingArgumentValue(arguments, I, missing[I])...);
    if (!(true && ... && std::get<I>(holders).valid)) return;
    if constexpr (std::is_void_v<R>) {
      (m_object->*m_method)(std::get<I>(holders).Get()...);
    } else {
      // A result returned by value is held here until it is converted.
      decltype(auto) result = (m_object->*m_method)(std::get<I>(holders).Get()...);
      StoreBindingResult(arguments.GetValue(), result);
    }
  }

  Method m_method;
  C* m_object;
};

template <class C, class R, class... P>
IFunctor* MakeFunctor(C* object, R (C::*method)(P...)) {
  return new Functor<C, R, false, P...>(object, method);
}
template <class C, class R, class... P>
IFunctor* MakeFunctor(C* object, R (C::*method)(P...) const) {
  return new Functor<C, R, true, P...>(object, method);
}

// ---- The argument-table families ---------------------------------------------------------------

// R C::f(argument table); R void for QNBVoidArgsFunctor. The table is an ArgSymt over the
// argument list, its elements the evaluated arguments in order.
template <class C, class R>
class QNBArgsFunctor final : public IFunctor {
public:
  using Method = R (C::*)(ArgSymt&);

  QNBArgsFunctor(C* object, Method method) : m_method(method), m_object(object) {}

  const std::type_info& Signature() const noexcept override { return typeid(Method); }
  const std::type_info& ClassType() const noexcept override { return typeid(C); }
  const std::type_info& ResultType() const noexcept override { return typeid(R); }
  int ArgCount() const noexcept override { return -1; }
  void Call(TreeNode& arguments) override {
    OBVal holder(static_cast<Symt*>(new ArgSymt(&arguments)));
    auto& table = static_cast<ArgSymt&>(*holder.GetObject());
    if constexpr (std::is_void_v<R>) {
      (m_object->*m_method)(table);
    } else {
      decltype(auto) result = (m_object->*m_method)(table);
      StoreBindingResult(arguments.GetValue(), result);
    }
  }

private:
  Method m_method;
  C* m_object;
};

template <class C>
using QNBVoidArgsFunctor = QNBArgsFunctor<C, void>;

// Argument index (0-based) of an argument table; null past the end.
inline OBVal* ArgumentAt(ArgSymt& arguments, int index) {
  return index >= 0 && index < arguments.Count() ? arguments.FindOwn(index, 0) : nullptr;
}
// Its text; "" past the end.
inline CLunexString ArgumentText(ArgSymt& arguments, int index) {
  const OBVal* value = ArgumentAt(arguments, index);
  return value != nullptr ? CLunexString(value->GetString()) : CLunexString();
}

// OBVal C::f(argument table taken over): the member owns the table it receives.
template <class C>
class QNBArgsPtrFunctor final : public IFunctor {
public:
  using Method = OBVal (C::*)(ArgSymt*);

  QNBArgsPtrFunctor(C* object, Method method) : m_method(method), m_object(object) {}

  const std::type_info& Signature() const noexcept override { return typeid(Method); }
  const std::type_info& ClassType() const noexcept override { return typeid(C); }
  const std::type_info& ResultType() const noexcept override { return typeid(OBVal); }
  int ArgCount() const noexcept override { return -1; }
  void Call(TreeNode& arguments) override {
    OBVal result = (m_object->*m_method)(new ArgSymt(&arguments));
    arguments.GetValue() = result;
  }

private:
  Method m_method;
  C* m_object;
};

// A static class function: OBVal f(argument table). The refusal in restricted evaluations is
// the caller's (FunctorFunction), which knows the function's name.
class QNBStaticArgsFunctor final : public IFunctor {
public:
  using Function = OBVal (*)(ArgSymt&);

  explicit QNBStaticArgsFunctor(Function function) : m_function(function) {}

  const std::type_info& Signature() const noexcept override { return typeid(Function); }
  const std::type_info& ClassType() const noexcept override { return typeid(void); }
  const std::type_info& ResultType() const noexcept override { return typeid(OBVal); }
  int ArgCount() const noexcept override { return -1; }
  void Call(TreeNode& arguments) override {
    OBVal holder(static_cast<Symt*>(new ArgSymt(&arguments)));
    OBVal result = m_function(static_cast<ArgSymt&>(*holder.GetObject()));
    arguments.GetValue() = result;
  }

private:
  Function m_function;
};

}  // namespace QNB
