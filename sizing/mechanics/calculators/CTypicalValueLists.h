// CTypicalValueLists.h - the typical densities and friction values a page line or a calculator
// value can take over from a dialog.
//
// A list reads its rows from the application database the first time its dialog opens and
// keeps them for its life; the dialog shows them below "DLGDATA.DLGVARS.<dialog>.<list>[i]".
// An accept transfers the selected row's value, converted into the receiving value's unit, to
// the list's target: a line of the mechanics page, or the calculator value that opened it.
#pragma once

#include <vector>

#include "mechanics/axis/IApplicationShell.h"
#include "mechanics/calculators/CBaseCalculatorAssistent.h"

class ICalculatorOwner;
class CQNTechvalue;
class MechanicsDataLines;

// List kinds.
inline constexpr int kTypicalFrictionValues = 1;
inline constexpr int kTypicalDensities = 2;

class ABaseTypicalValues {
public:
  virtual ~ABaseTypicalValues() = default;
  [[nodiscard]] virtual ABaseTypicalValues* Clone() const = 0;
  virtual void GetNames(CLunexString& dialog, CLunexString& list) const = 0;
  // Reads the rows of the list's dimension.
  virtual void LoadValues() = 0;

  // The rows replaced by the database rows of the dimension when there is at least one; true
  // when there was.
  [[nodiscard]] bool LoadRows(const CLunexString& dimension);
  // On "INIT": the rows read once, then written to the dialog; other events do nothing. True.
  [[nodiscard]] bool OnInit(const CLunexString& prefix, const CLunexString& event);
  // The rows and the selection "0" in the dialog.
  void FillDialog(const CLunexString& prefix);
  // The selected row's value and unit, addressed to the target id. False when no row is
  // selected or the selection names no row of the list.
  [[nodiscard]] bool ReadSelection(CCalculatorValue& result) const;
  void SetTarget(const CCalculatorValue& target) { m_target = target; }
  // Target = {id, the value's number in its own unit, that unit}.
  void SetTargetFromTechvalue(const CQNTechvalue& techvalue, const CLunexString& id);
  const CCalculatorValue& GetTarget() const { return m_target; }
  const std::vector<CTypicalValue>& GetRows() const { return m_rows; }
  bool IsLoaded() const { return m_loaded; }

private:
  // The dialog's "_SELECTED" key below the prefix.
  CLunexString SelectionKey(const CLunexString& prefix) const;

  std::vector<CTypicalValue> m_rows;
  bool m_loaded = false;
  CCalculatorValue m_target;
};

class CTypicalDensities : public ABaseTypicalValues {
public:
  [[nodiscard]] ABaseTypicalValues* Clone() const override { return new CTypicalDensities(*this); }
  // "IDD_TYPISCHE_DICHTEN", "TYPISCHE_DICHTEN".
  void GetNames(CLunexString& dialog, CLunexString& list) const override;
  // Dimension "DICHTE".
  void LoadValues() override;
};

class CTypicalFrictionValues : public ABaseTypicalValues {
public:
  [[nodiscard]] ABaseTypicalValues* Clone() const override { return new CTypicalFrictionValues(*this); }
  // "IDD_TYPISCHE_REIBWERTE", "TYPISCHE_REIBWERTE".
  void GetNames(CLunexString& dialog, CLunexString& list) const override;
  // Dimension "DIMENSIONSLOS".
  void LoadValues() override;
};

class CTypicalValueLists {
public:
  // owner is null for the lists of a calculator.
  explicit CTypicalValueLists(ICalculatorOwner* owner) : m_owner(owner) {}
  // Copies of both lists, with the new owner.
  CTypicalValueLists(const CTypicalValueLists& other, ICalculatorOwner* owner);
  CTypicalValueLists& operator=(const CTypicalValueLists&) = delete;

  ICalculatorOwner* GetOwner() const { return m_owner; }
  // The list of the kind, null for any other kind.
  [[nodiscard]] ABaseTypicalValues* GetList(int kind);

  // The typical values of the mechanics page: a line's button (empty dialog) opens its list
  // with the line as target; the list's dialog fills itself on "INIT" and transfers the
  // selection into the target line on accept. Sets handled for both; true.
  [[nodiscard]] bool OnEvent(const CLunexString& dialog, const CLunexString& prefix,
                             const CLunexString& event, MechanicsDataLines& lines, bool& handled);
  // The typical values of a calculator value: a picture button (empty dialog) opens the list
  // its event names with the value as target; in the list's dialog an accept writes the
  // selection, converted into the value's unit, into it. True.
  [[nodiscard]] bool OnCalculatorEvent(const CLunexString& dialog, const CLunexString& prefix,
                                       const CLunexString& event, CQNTechvalue* techvalue);

private:
  // An event in the dialog of a list: the list fills itself on "INIT", a closing event ends the
  // page's typical-values display. True, with the chosen row, when the event accepts a row.
  [[nodiscard]] bool OnListDialog(const CLunexString& dialog, const CLunexString& prefix,
                                  const CLunexString& event, CCalculatorValue& chosen);

  CTypicalDensities m_densities;
  CTypicalFrictionValues m_frictionValues;
  ICalculatorOwner* m_owner;
};

// "TYPISCHE_REIBWERTE" for 1, "TYPISCHE_DICHTEN" for 2, else "".
CLunexString GetTypicalValuesListName(int kind);
// 2 for "TYPISCHE_DICHTEN", 1 for "TYPISCHE_REIBWERTE", else 0.
int GetTypicalValuesKindOfList(const CLunexString& list);
// 2 when the event contains "DENSITY", else 1 when it contains "FACTOR", else 0.
int GetTypicalValuesKindOfEvent(const CLunexString& event);
// The label of the unit in the current language; "" for a unit the unit tables do not list.
CLunexString GetUnitLabel(const CLunexString& unit);
// The number after the last "_" of a line id when it is above 0 ("" otherwise): the number of
// the connection element whose line it is.
CLunexString GetElementSuffix(const CLunexString& id);
// The dialog id without "IDD_"; empty for an id of four characters or fewer.
CLunexString WithoutDialogPrefix(const CLunexString& dialog);
