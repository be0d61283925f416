// TechValClasses.h - TechVal: a technical value for scripts; PostVars: the run's submitted values
// as members of a script object.
//
// A TechVal owns one technical value (a number kept in the base unit, with a selected unit and
// the unit operator found for it) and holds it as its bound value, so the Storage methods that
// take a technical value receive it. Only an expression with arguments makes one: "new TechVal()"
// yields a plain object without methods.
//
// A PostVars object mirrors the execution context's table of submitted values (name to text) at
// its creation; later changes to the table reach the members only through update, and clear
// empties the table but leaves the members.
#pragma once

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CLunexString.h"
#include "script/bindings/ObjectBind.h"
#include "script/engine/eval/ExecContext.h"

class QNBExecContext;
class Symt;
class TreeNode;

namespace QNB {

class ArgSymt;

class Bind_CQNSTechVal final : public ObjectBind {
public:
  // The class factory; no object for an empty argument list.
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);
  [[nodiscard]] bool RegisterMethods(bool rebind) override;

  // One argument: a value of the named unit profile, no unit, 0; two: number and unit (the unit
  // operator found from the unit); three: number, unit and unit profile; otherwise empty.
  void Set(ArgSymt& arguments);
  // One argument: the number in the selected unit. Two: the property named by the first argument
  // gets the text of the second ("SELECTEDUNIT", "VALUE", "BASEVALUE"; others change nothing).
  void SetNumberOrProperty(ArgSymt& arguments);
  // The stored quantity stays: reading it afterwards gives it in the new unit. 1.
  int SetSelectedUnit(const CLunexString& unit);
  // The number in the unit of the first argument; without one in the selected unit.
  double Get(ArgSymt& arguments);
  // "SELECTEDUNIT", "VALUE", "BASEVALUE" (two decimals), "UNITS", "UNITIDS"; "" for any other.
  CLunexString GetProperty(const CLunexString& name);
  // Always "": the value has no unit system of its own.
  CLunexString GetCurrentUnitSystem() const;
  CLunexString GetSelectedUnitID() const;
  CLunexString GetProfileID() const;

private:
  CQNTechvalue m_value;
};

class Bind_DlgVarsObj final : public ObjectBind {
public:
  // The class factory.
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);
  [[nodiscard]] bool RegisterMethods(bool rebind) override;

  // Every entry of the table, in name order, as a text member of the same name.
  void Update();
  // Empties the table; the members keep their texts.
  void Clear();

private:
  TextMap* m_variables = nullptr;
};

}  // namespace QNB
