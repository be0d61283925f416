// CObjectCalculatorAssistent.h - volume, mass and moment of inertia of simple bodies, shifted
// to an axis at a distance, summed in a calculation list.
//
// Five tabs: cuboid ("QUADER"), cone or truncated cone ("KEGEL"), cylinder ("ZYLINDER"), sphere
// ("KUGEL") and a compound body whose mass and own inertia are entered ("MASSE"). A calculate
// button runs its body's four formulas in order (volume, mass, own inertia, inertia at the
// distance), each feeding the next. The list adds or subtracts the current tab's body; derived
// calculators (mass, inertia sums) decide whether the tab's body or the list's total is
// delivered. Nothing is checked: zero or negative dimensions are computed as they stand.
//
// Invariant: after construction and after every UpdateTotalLine the list's last row is the
// total row (operation "=").
#pragma once

#include <vector>

#include "mechanics/calculators/CBaseCalculatorAssistent.h"

// One row of the calculation list: mass in unit "28", volume in "10", inertia in "69".
struct CCalculationLine {
  CLunexString operation;
  double mass = 0.0;
  double volume = 0.0;
  double inertia = 0.0;
};

class CObjectCalculatorAssistent : public CBaseCalculatorAssistent {
public:
  CObjectCalculatorAssistent();
  CObjectCalculatorAssistent(const CObjectCalculatorAssistent& other) = default;

  // Every value 0 in its dimension's default unit, the four densities 7.86 kg/dm³, tab "QUADER".
  void InitValues() override;
  // Page events of the dialog and of a typical-densities dialog opened from it; true.
  [[nodiscard]] bool OnDialogEvent(const CLunexString& prefix, const CLunexString& event,
                                   const CLunexString& dialog) override;
  // The list from node.TABLE_LINE (at most the rows stored), then the values; the values'
  // answer.
  [[nodiscard]] bool Load(const CLunexString& node) override;
  // The list and the values; false when a row or the values could not be stored.
  [[nodiscard]] bool Save(const CLunexString& node) override;

  // InitValues, then ClearCalculation.
  virtual void Reset();
  // Copies the total row's column into the derived calculator's result value.
  virtual void UpdateSumResult() = 0;
  virtual void ReadFromDialog(const CLunexString& prefix);
  virtual void WriteToDialog(const CLunexString& prefix);
  virtual void WriteCalculationToDialog(const CLunexString& prefix);
  virtual CLunexString GetDialogId() const = 0;

  // One total row of zeros.
  void ClearCalculation();
  void UpdateTotalLine();
  // The selected row from the dialog: -1 without a selection, 0 for one outside the operation rows.
  int GetSelectedLine(const CLunexString& prefix) const;
  // A row of the current tab's mass, volume and inertia inserted above the row index.
  void InsertLine(int index, const CLunexString& operation);
  // Removes an operation row; never the total row.
  void DeleteLine(int index);
  void ReadTabFromDialog(const CLunexString& prefix);
  void WriteTabToDialog(const CLunexString& prefix);
  // The tab's mass, volume and inertia ids; all empty for an unknown tab.
  void GetTabResultIds(CLunexString& mass, CLunexString& volume, CLunexString& inertia) const;
  const std::vector<CCalculationLine>& GetCalculation() const { return m_calculation; }
  bool IsSumRequested() const { return m_sumRequested; }

protected:
  // The technical value of the id in its own unit and that unit; false when none is held.
  [[nodiscard]] bool DeliverTechvalue(const CLunexString& id, double& value, CLunexString& unit) const;
  // The sum request decides: the result value after UpdateSumResult, else the tab's id.
  [[nodiscard]] bool DeliverResult(const CLunexString& prefix, const char* sumId, bool inertia, double& value,
                                   CLunexString& unit);

private:
  // The four formulas of the button's body, in order.
  void CalculateBody(const CLunexString& event);

  std::vector<CCalculationLine> m_calculation;
  bool m_sumRequested = false;
};
