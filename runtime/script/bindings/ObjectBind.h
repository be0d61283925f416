// ObjectBind.h - the bound object: a program object beside a script object, with one callable
// member per bound method in the script object's member table.
//
// A bound object is created by its class's factory when a script makes an object of a
// registered class (QNBClassRegistry.h). It keeps the program object, or a reference to it, as
// its held value (a QNBValue), and registers functors (Functors.h) as methods. The registry owns
// the bound object from creation until the script object's member table is destroyed.
//
// Invariants:
//  1. The bound object owns its functors and its held value; it deletes both with itself.
//  2. A method value in a member table never keeps its functor alive: a copy of it that outlives
//     the bound object finds the functor gone and refuses the call (FunctorFunction.h).
//  3. A method added again under a key that already has one replaces the member; the earlier
//     functor stays in the functor list until the bound object goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

class QNBExecContext;
class Symt;
class TreeNode;

namespace QNB {

class IFunctor;
class OBVal;

// A program value held by a script object.
class IValue {
public:
  virtual ~IValue() = default;
  // A new holder of the same value: an independent copy when this one owns its value, a second
  // reference otherwise.
  [[nodiscard]] virtual IValue* Clone() const = 0;
  virtual bool IsOwned() const noexcept = 0;
  // The type of the held value; compare it before using Get as a pointer to that type.
  virtual const std::type_info& Type() const noexcept = 0;
  virtual void* Get() const noexcept = 0;
};

// The one holder of a T: with own set a copy of the pointed-to T that it deletes, otherwise a
// reference to a T that must outlive the holder (usually a field of the bound object).
template <class T>
class QNBValue final : public IValue {
public:
  // A type without a copy can only be referred to.
  QNBValue(T* value, bool own) : m_value(value), m_owns(false) {
    if constexpr (std::is_copy_constructible_v<T>) {
      if (own && value != nullptr) {
        m_value = new T(*value);
        m_owns = true;
      }
    }
  }
  QNBValue(const QNBValue&) = delete;
  QNBValue& operator=(const QNBValue&) = delete;
  ~QNBValue() override {
    if (m_owns) delete m_value;
  }

  [[nodiscard]] IValue* Clone() const override { return new QNBValue(m_value, m_owns); }
  bool IsOwned() const noexcept override { return m_owns; }
  const std::type_info& Type() const noexcept override {
    // Polymorphic program classes answer the type of the object actually held.
    if constexpr (std::is_polymorphic_v<T>) {
      if (m_value != nullptr) return typeid(*m_value);
    }
    return typeid(T);
  }
  void* Get() const noexcept override { return const_cast<std::remove_const_t<T>*>(m_value); }

private:
  T* m_value;
  bool m_owns;
};

class IObjectBind {
public:
  virtual ~IObjectBind() = default;
  // Stores context, creating node (the new expression's argument list) and member table; false
  // without a table, else whether both context and node are given.
  [[nodiscard]] virtual bool Init(QNBExecContext* context, TreeNode* node, Symt* table) = 0;
  // With rebind false: initialise the program object from the constructor arguments, hold it
  // (SetValue) and add the methods; with rebind true adapt to the newly held value and add the
  // methods again. False refuses the object.
  [[nodiscard]] virtual bool RegisterMethods(bool rebind) = 0;
  // Takes over a native object handed in by a plug-in; false when the class takes none.
  [[nodiscard]] virtual bool AttachNative(void* native) = 0;
  virtual bool ReservedHook(void* a, void* b, void* c) = 0;
  // Called just before the bound object is deleted.
  virtual void Release() = 0;
  virtual bool HasNoMethods() const noexcept = 0;
  virtual const std::type_info& OwnType() const noexcept = 0;
  // The held value's type, void when nothing is held.
  virtual const std::type_info& ValueType() const noexcept = 0;
  // The held value (still owned by the bound object) or null.
  virtual IValue* GetValue() const noexcept = 0;
  // Holds value (taken over): true when it is held afterwards; a value of another type than
  // the one held is deleted and refused with false, the held one kept.
  [[nodiscard]] virtual bool SetValue(IValue* value, bool rebind) = 0;
  // The script value the object was made for, as the object runtime hands it over while it
  // creates the object: values move afterwards, so it is only for use during creation.
  virtual void SetScriptValue(OBVal* value) = 0;
  virtual OBVal* GetScriptValue() const noexcept = 0;
};

class ObjectBind : public IObjectBind {
public:
  ObjectBind();
  ObjectBind(const ObjectBind&) = delete;
  ObjectBind& operator=(const ObjectBind&) = delete;
  // Deletes the functors in the order they were added, then the held value.
  ~ObjectBind() override;

  [[nodiscard]] bool Init(QNBExecContext* context, TreeNode* node, Symt* table) override;
  // The base refuses: only subclasses bind anything.
  [[nodiscard]] bool RegisterMethods(bool rebind) override;
  [[nodiscard]] bool AttachNative(void* native) override;
  bool ReservedHook(void* a, void* b, void* c) override;
  void Release() override;
  bool HasNoMethods() const noexcept override;
  const std::type_info& OwnType() const noexcept override;
  const std::type_info& ValueType() const noexcept override;
  IValue* GetValue() const noexcept override;
  [[nodiscard]] bool SetValue(IValue* value, bool rebind) override;
  void SetScriptValue(OBVal* value) override;
  OBVal* GetScriptValue() const noexcept override;
  // Only the dynamic plug-in class accepts methods a plug-in declares; false here.
  [[nodiscard]] virtual bool AddMethodByKey(int32_t key, int argCount);
  // False for no name; else AddMethodByKey with the name's key.
  [[nodiscard]] virtual bool AddMethodByName(const char* name, int argCount);

  // Adds functor (taken over) as the method name with argCount arguments (-1: any): under the
  // method key into the member table, replacing a member of that key, and to the functor
  // list. A method for no argument and one for any number share the plain name key: the second
  // joins the first there, calls without arguments reaching the one for none. False for no
  // functor; true without a member table, in which case only the list keeps the functor.
  [[nodiscard]] static bool AddMethod(const char* name, ObjectBind& bound, int argCount, IFunctor* functor);
  // The node evaluated in the bound object's context; the node's result value.
  static OBVal& EvaluateArgument(ObjectBind& bound, TreeNode* node);
  // Every argument of the creating node, evaluated in order, in a new argument table (the
  // value holds it).
  static OBVal EvaluateCreatingArguments(ObjectBind& bound);

  QNBExecContext* GetContext() const noexcept { return m_context; }
  TreeNode* GetCreatingNode() const noexcept { return m_node; }
  Symt* GetTable() const noexcept { return m_table; }
  // The number of functors ever added (replaced ones included).
  size_t GetFunctorCount() const noexcept { return m_functors.size(); }

private:
  std::vector<std::shared_ptr<IFunctor>> m_functors;
  QNBExecContext* m_context = nullptr;
  Symt* m_registeredTable = nullptr;
  Symt* m_table = nullptr;
  TreeNode* m_node = nullptr;
  OBVal* m_scriptValue = nullptr;
  IValue* m_value = nullptr;
};

// Finishes a factory: null for null; when initialise is false, or Init or RegisterMethods
// (false) refuse, deletes the bound object and gives null; else the bound object.
[[nodiscard]] IObjectBind* CreateBound(ObjectBind* bound, QNBExecContext* context, TreeNode* node,
                                       Symt* table, bool initialise);
// Adds a static class function (functor taken over) under the static-function key of name and
// argCount into the class value's table. False, and the functor deleted, when the class value
// is null or no object.
[[nodiscard]] bool AddStaticFunction(IFunctor* functor, int argCount, OBVal* classValue, const char* name);

class ArgSymt;

// The static functions of a bound class, prepared once per process (a function-local static
// of the class's AddStatics): every name interned and every functor made once, in the order
// given, as AddStaticFunction would intern them on the first run. AddTo gives each run's class
// value a function value of its own per entry, so that reference counts stay those of values
// made per run; only the stateless functors are shared.
class CStaticFunctionTable {
public:
  struct SEntry {
    const char* name;
    int argCount;
    OBVal (*function)(ArgSymt&);
  };
  explicit CStaticFunctionTable(std::initializer_list<SEntry> entries);
  // Stores the functions under their static-function keys into the class value's table; nothing
  // when the class value is null or no object.
  void AddTo(OBVal* classValue) const;

private:
  struct SPrepared {
    int32_t nameKey;
    int32_t storeKey;
    std::shared_ptr<IFunctor> functor;
  };
  std::vector<SPrepared> m_functions;
};

// The bound object of a script value: its member table looked up in the registry's instances
// (QNBClassRegistry.cpp); null for a value that is no bound object.
[[nodiscard]] IObjectBind* GetBoundObject(const OBVal& value);

// The keys under which methods and static functions are stored (name key + 16 x count, with
// the rules for counts 0 and -1).
int32_t MethodKey(int32_t nameKey, int argCount) noexcept;
int32_t StaticFunctionKey(int32_t nameKey, int argCount) noexcept;

}  // namespace QNB
