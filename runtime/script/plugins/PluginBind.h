// PluginBind.h - the common part of the plug-in script classes: the plug-in object, its library
// and guarded calls into it.
//
// The script object holds the plug-in object typed as its interface and, for an unmanaged
// plug-in, the library handle whose cache owns that object. Invariants:
//  1. With a library handle the object belongs to the handle; without one (managed, or attached
//     by program code) the script object deletes it, before it releases the handle.
//  2. The held value refers to the interface-pointer field and never owns the object.
//  3. No exception of a plug-in leaves a method call: it gives the call's neutral result (false,
//     "", the value left unchanged) and one log line.
#pragma once

#include "script/bindings/Functors.h"
#include "script/bindings/ObjectBind.h"
#include "script/plugins/PluginLoader.h"

namespace QNB {

template <class Interface>
class TPluginBind : public ObjectBind {
public:
  explicit TPluginBind(const char* className) : m_className(className) {}
  ~TPluginBind() override { DeletePluginObject(); }

  Interface* GetPlugin() const noexcept { return m_interface; }

  // The operation called on the plug-in object, guarded (invariant 3). Bound as a functor with
  // the operation's own parameter types, so the conversions are the functors'.
  template <auto Operation, class R, class... P>
  R Forward(P... arguments) {
    if (m_interface == nullptr) return R();
    try {
      return (m_interface->*Operation)(arguments...);
    } catch (...) {
      LogPluginCallFailure(m_className);
      return R();
    }
  }

protected:
  // Loads the plug-in of the creation and holds it; false when the loader gave none.
  [[nodiscard]] bool LoadAndHold() {
    m_interface = LoadPlugin<Interface>(GetCreatingNode(), m_library, GetContext());
    if (m_interface == nullptr) return false;
    Hold();
    return true;
  }
  void Hold() {
    // Only the interface-pointer field is ever held, and SetValue refuses only another type.
    (void)SetValue(new QNBValue<Interface*>(&m_interface, false), false);
  }
  // Invariant 1: the object goes (when it is the script object's), then the library handle.
  void DeletePluginObject() {
    if (m_interface != nullptr && m_library == nullptr) delete m_interface;
    m_interface = nullptr;
    m_library.reset();
  }

  Interface* m_interface = nullptr;
  PluginLibraryHandle m_library;

private:
  const char* m_className;
};

// Registers Forward<Operation> of the bound object as the method name with the operation's
// parameter count.
template <auto Operation>
struct CPluginMethod;

template <class Interface, class R, class... P, R (Interface::*Operation)(P...)>
struct CPluginMethod<Operation> {
  template <class Bind>
  [[nodiscard]] static bool Add(Bind& bound, const char* name) {
    TPluginBind<Interface>& base = bound;
    return ObjectBind::AddMethod(
        name, bound, static_cast<int>(sizeof...(P)),
        MakeFunctor(&base, &TPluginBind<Interface>::template Forward<Operation, R, P...>));
  }
};

}  // namespace QNB
