// TechValClasses.cpp - the TechVal and PostVars methods.
#include "script/bindings/TechValClasses.h"

#include "script/bindings/Functors.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

// The argument's value; undefined past the end.
OBVal& TechValArgument(ArgSymt& arguments, int index) {
  // One fallback per thread serves every call with an index past the end, so the function can
  // return a reference in both cases. It is set back to undefined each time because a caller may
  // have written to it through an earlier reference.
  static thread_local OBVal missing;
  if (OBVal* value = ArgumentAt(arguments, index)) return *value;
  missing.SetUndefined();
  return missing;
}

}  // namespace

// ---- TechVal ------------------------------------------------------------------------------------

IObjectBind* Bind_CQNSTechVal::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  const bool withArguments = node != nullptr && node->GetChildCount() > 0;
  return CreateBound(new Bind_CQNSTechVal(), context, node, table, withArguments);
}

bool Bind_CQNSTechVal::RegisterMethods(bool rebind) {
  if (GetTable() == nullptr) return false;
  // A rebind skips this block: the held value stays as the script last left it, and only the
  // methods are added again.
  if (!rebind) {
    OBVal arguments = EvaluateCreatingArguments(*this);
    // The creating arguments go through the same Set that scripts call as "set", so both read an
    // argument list alike. The local arguments value stays in scope while Set reads from its
    // object.
    Set(static_cast<ArgSymt&>(*arguments.GetObject()));
    // Only values of this one type are held, and SetValue refuses only another type.
    (void)SetValue(new QNBValue<CQNTechvalue>(&m_value, false), false);
  }
  using Self = Bind_CQNSTechVal;
  // The chain stops at the first method that cannot be added and reports false. Methods registered
  // with -1 receive the whole argument list and look at its count themselves; the others state a
  // fixed count.
  return AddMethod("set", *this, -1, new QNBVoidArgsFunctor<Self>(this, &Self::Set)) &&
         AddMethod("setValue", *this, -1, new QNBVoidArgsFunctor<Self>(this, &Self::SetNumberOrProperty)) &&
         AddMethod("setSelectedUnit", *this, 1, MakeFunctor(this, &Self::SetSelectedUnit)) &&
         AddMethod("get", *this, -1, new QNBArgsFunctor<Self, double>(this, &Self::Get)) &&
         AddMethod("getValue", *this, 1, MakeFunctor(this, &Self::GetProperty)) &&
         AddMethod("getCurrentUnitSystem", *this, 0, MakeFunctor(this, &Self::GetCurrentUnitSystem)) &&
         AddMethod("getSelectedUnitID", *this, 0, MakeFunctor(this, &Self::GetSelectedUnitID)) &&
         AddMethod("getProfileID", *this, 0, MakeFunctor(this, &Self::GetProfileID));
}

void Bind_CQNSTechVal::Set(ArgSymt& arguments) {
  // Scripts give number, unit, profile, while the constructor takes them in reverse: set(5, "mm",
  // "P") builds CQNTechvalue("P", "mm", 5). Each case replaces the whole value, so nothing of the
  // former unit or profile survives.
  switch (arguments.Count()) {
    case 1:
      // A single argument is read as the profile name even when it is a number; changing only the
      // number is the job of setValue.
      m_value = CQNTechvalue(TechValArgument(arguments, 0).GetString(), CLunexString(), 0.0);
      break;
    case 2:
      m_value =
          CQNTechvalue(TechValArgument(arguments, 1).GetString(), TechValArgument(arguments, 0).GetDouble());
      break;
    case 3:
      m_value =
          CQNTechvalue(TechValArgument(arguments, 2).GetString(), TechValArgument(arguments, 1).GetString(),
                       TechValArgument(arguments, 0).GetDouble());
      break;
    default:
      m_value = CQNTechvalue();
      break;
  }
}

void Bind_CQNSTechVal::SetNumberOrProperty(ArgSymt& arguments) {
  // Unlike Set, this changes the existing value in place. With no argument or more than two,
  // neither branch runs and the value stays as it was.
  if (arguments.Count() == 1) {
    m_value.SetValue(TechValArgument(arguments, 0).GetDouble());
  } else if (arguments.Count() == 2) {
    // An unknown property name changes nothing; there is nothing to report.
    (void)m_value.SetScriptProperty(TechValArgument(arguments, 0).GetString(),
                                    TechValArgument(arguments, 1).GetString());
  }
}

int Bind_CQNSTechVal::SetSelectedUnit(const CLunexString& unit) {
  // The result is 1 for every unit text, so a script cannot tell from it whether the unit was
  // known.
  m_value.SetUnit(unit);
  return 1;
}

double Bind_CQNSTechVal::Get(ArgSymt& arguments) {
  // Only the first argument counts; further ones are never looked at.
  return m_value.GetValue(arguments.Count() > 0 ? TechValArgument(arguments, 0).GetString() : CLunexString());
}

CLunexString Bind_CQNSTechVal::GetProperty(const CLunexString& name) {
  return m_value.GetScriptProperty(name);
}

CLunexString Bind_CQNSTechVal::GetCurrentUnitSystem() const { return {}; }

CLunexString Bind_CQNSTechVal::GetSelectedUnitID() const { return m_value.GetUnit(); }

CLunexString Bind_CQNSTechVal::GetProfileID() const { return m_value.GetUnitProfile(); }

// ---- PostVars -----------------------------------------------------------------------------------

IObjectBind* Bind_DlgVarsObj::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_DlgVarsObj(), context, node, table, true);
}

bool Bind_DlgVarsObj::RegisterMethods(bool rebind) {
  if (GetTable() == nullptr || GetContext() == nullptr) return false;
  if (!rebind) {
    // This points at the context's own table and is no copy, so the context has to outlive any use
    // of update or clear.
    m_variables = &GetContext()->GetDialogVariables();
    // Only values of this one type are held, and SetValue refuses only another type.
    (void)SetValue(new QNBValue<TextMap>(m_variables, false), false);
    // The first fill happens here, once the table pointer is set; a rebind does not refresh the
    // members.
    Update();
  }
  using Self = Bind_DlgVarsObj;
  return AddMethod("update", *this, 0, MakeFunctor(this, &Self::Update)) &&
         AddMethod("clear", *this, 0, MakeFunctor(this, &Self::Clear));
}

void Bind_DlgVarsObj::Update() {
  Symt* table = GetTable();
  if (m_variables == nullptr || table == nullptr) return;
  // Entries are only inserted, never removed: a name that has left the table keeps its old member,
  // and an update straight after clear changes nothing.
  for (const auto& [name, text] : *m_variables) {
    OBVal value(text);
    table->Insert(InternKey(name.c_str(), static_cast<int>(name.size())), &value, 0);
  }
}

void Bind_DlgVarsObj::Clear() {
  // This empties the context's table itself, so other code that reads the submitted values from
  // the same context finds none afterwards.
  if (m_variables != nullptr) m_variables->clear();
}

}  // namespace QNB
