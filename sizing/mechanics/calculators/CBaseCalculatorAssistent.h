// CBaseCalculatorAssistent.h - the base of the calculators behind the calculator buttons of the
// mechanics pages.
//
// A calculator keeps its inputs and results as named values ("ID_" ids; technical values, plain
// numbers, texts read back from the dialog), shows them in its dialog through the store keys
// "DLGDATA.DLGVARS.IDD_CALCULATORS." and a variable name, takes presets over from the mechanics
// page and hands its main result back addressed to the input line that receives it.
//
// Invariants:
//  1. needs-init is set from construction until InitValues ran for the first use (SetInputs or
//     the dialog's first "INIT") or the values came from a project (Load), so defaults never
//     overwrite presets or saved values.
//  2. The typical-value lists exist from construction on and have no owning controller.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "mechanics/framework/CBaseData.h"

class CTypicalValueLists;

// An identified value on its way between controllers, calculators, typical values and lines.
struct CCalculatorValue {
  CLunexString id;
  double value = 0.0;
  CLunexString unit;
};
// Presets by calculator value id; each record's id names the line that supplies it.
using CalculatorInputs = std::map<CLunexString, CCalculatorValue>;
// Results addressed to the lines that receive them.
using CalculatorResults = std::vector<CCalculatorValue>;

class CBaseCalculatorAssistent : public CBaseData {
public:
  CBaseCalculatorAssistent();
  // The values, needs-init, the target and a copy of the typical-value lists.
  CBaseCalculatorAssistent(const CBaseCalculatorAssistent& other);
  ~CBaseCalculatorAssistent() override;

  // Every value takes its default, shown in the user's default unit of its dimension.
  virtual void InitValues() = 0;
  // The main result in its unit; false when there is none.
  [[nodiscard]] virtual bool Calculate(const CLunexString& prefix, double& value, CLunexString& unit) = 0;
  // The input line that receives the main result.
  virtual CLunexString GetTargetId() const = 0;
  [[nodiscard]] CBaseCalculatorAssistent* Clone() const override = 0;
  // An event of the calculator's dialog or of a typical-values dialog opened from it; true.
  [[nodiscard]] virtual bool OnDialogEvent(const CLunexString& prefix, const CLunexString& event,
                                           const CLunexString& dialog) = 0;
  // The main result as the one result, addressed to the target line, or to the target followed
  // by "_" and the element number the page recorded; false (results empty) without a result.
  [[nodiscard]] virtual bool GetResults(const CLunexString& prefix, CalculatorResults& results);
  // Runs InitValues first when needs-init is set, then every preset in id order.
  virtual void SetInputs(const CalculatorInputs& inputs);
  // Clears needs-init, then the values stored at node.DATA; false when none were stored there.
  [[nodiscard]] bool Load(const CLunexString& node) override;

  // A technical value takes the unit (when not empty) and then the number in it; a plain entry
  // becomes the number; nothing for an id that is not held.
  void SetValue(const CLunexString& id, double value, const CLunexString& unit) {
    SetDouble(id, value, unit);
  }
  bool NeedsInit() const { return m_needsInit; }
  CTypicalValueLists* GetTypicalValueLists() const { return m_typicalValues.get(); }
  const CLunexString& GetTypicalValueTarget() const { return m_typicalValueTarget; }

  // The dialog variables' node below the prefix: "DLGDATA.DLGVARS.IDD_CALCULATORS".
  static CLunexString DialogNode(const CLunexString& prefix);
  // The element number the page recorded for the calculator ("" when none).
  static CLunexString GetElementNumber(const CLunexString& prefix);
  // The id a result is reported under: id, with "_" and the element number when there is one.
  static CLunexString ElementResultId(const CLunexString& id, const CLunexString& element);

protected:
  // The three keys of the technical value id at the variable; nothing when id holds none.
  void WriteTechvalueToDialog(const CLunexString& prefix, const CLunexString& id,
                              const CLunexString& var) const;
  // The plain value id with 8 significant digits at the variable.
  void WritePlainToDialog(const CLunexString& prefix, const CLunexString& id, const CLunexString& var) const;
  // The number of the variable read in the value's unit, then its "_UNIT" taken over keeping
  // the quantity; false, nothing changed, when id holds no technical value or nothing was posted.
  [[nodiscard]] bool ReadTechvalueFromDialog(const CLunexString& prefix, const CLunexString& id,
                                             const CLunexString& var);
  // The variable's text into the entry; false when id is not held or nothing was posted.
  [[nodiscard]] bool ReadPlainFromDialog(const CLunexString& prefix, const CLunexString& id,
                                         const CLunexString& var);
  // The value of the dimension's default unit: value given in unit, converted; in unit itself
  // when the unit system names none.
  void SetDefault(const CLunexString& id, double value, const CLunexString& unit, const char* dimension);
  // A technical value created with the number in the unit.
  void DefineTechvalue(const CLunexString& id, const CLunexString& unit, double value);
  void DefinePlain(const CLunexString& id, const CVariant& value);
  // Runs InitValues when needs-init is set, and clears it.
  void InitOnce();
  // An event of a typical-values dialog opened from this calculator: handed with the target to
  // the lists, the target forgotten on accept.
  void OnTypicalValuesDialogEvent(const CLunexString& prefix, const CLunexString& event,
                                  const CLunexString& dialog);
  // A density picture of the calculator's dialog: the page records the dialog, the value id
  // becomes the target and the typical densities open for it.
  void OpenTypicalDensities(const CLunexString& prefix, const CLunexString& event,
                            const CLunexString& calculatorDialog, const CLunexString& id);
  // The dialog that opened a typical-values dialog ("" once the calculator's dialog closes).
  static void SetTypicalValuesStarted(const CLunexString& prefix, const CLunexString& dialog);
  // The typical-value target's technical value, null when there is none.
  [[nodiscard]] CQNTechvalue* GetTargetTechvalue() const;
  // The plain value read as an integer (by truncation); 0 when not held.
  int GetInteger(const CLunexString& id) const;

  bool m_needsInit = true;
  CLunexString m_typicalValueTarget;

private:
  std::unique_ptr<CTypicalValueLists> m_typicalValues;
};
