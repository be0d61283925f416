// CCalculatorList.h - the calculators a mechanics page has opened, one per calculator kind.
//
// The list creates calculators by kind, hands them the page's current input values, routes the
// events of the mechanics page, of the calculator dialogs and of typical-values dialogs opened
// from a calculator, writes accepted results into the page's lines, and saves and loads its
// calculators below the mechanics' "CALCULATORS" node.
#pragma once

#include <map>
#include <memory>

#include "mechanics/calculators/CBaseCalculatorAssistent.h"

class ICalculatorOwner;
class MechanicsDataLines;

// The calculator kinds; 0 is none.
enum CalculatorKind : int {
  kCalculationMass = 1,
  kCalculationInertiaSpindle = 2,
  kCalculationInertiaNut = 3,
  kCalculationInertiaRackAndPinion = 4,
  kCalculationInertiaBeltAndPulley = 5,
  kCalculationInertiaRollFeed = 6,
  kCalculationInertiaCoupling = 7,
  kCalculationGearRatio = 8,
  kCalculationInertiaWorkpiece = 9,
  kCalculationInertiaTable = 10,
  kCalculationInertiaRotaryKnife = 11,
  kCalculationInertiaRollerCoupling = 12,
  kCalculationInertiaFeedRollers = 13,
  kCalculationInertiaStraighteningRollers = 14,
  kCalculationBeltDrive = 15,
};

class CCalculatorList {
public:
  explicit CCalculatorList(ICalculatorOwner* owner);
  // Clones of the other's calculators, serving the new owner.
  CCalculatorList(const CCalculatorList& other, ICalculatorOwner* owner);
  CCalculatorList& operator=(const CCalculatorList&) = delete;
  ~CCalculatorList();

  // The text id of the kind ("CALCULATION_MASS" ...); "" for any other number.
  static CLunexString GetCalculatorKindName(int kind);
  // The kind of the text id (exact case); 0 when none.
  static int GetCalculatorKind(const CLunexString& name);
  // A new calculator of the kind; null for 0 or an unknown kind.
  static std::unique_ptr<CBaseCalculatorAssistent> CreateCalculator(int kind);

  ICalculatorOwner* GetOwner() const { return m_owner; }
  bool Has(int kind) const { return m_calculators.count(kind) != 0; }
  // The list's calculator of the kind, null when it holds none.
  [[nodiscard]] CBaseCalculatorAssistent* Find(int kind) const;
  // The list's calculator of the kind, created and entered when missing; null for a kind
  // without a class.
  [[nodiscard]] CBaseCalculatorAssistent* GetOrCreate(int kind);
  void Clear() { m_calculators.clear(); }
  // The page's values of the lines the owner names for the kind go to the kind's calculator
  // (created when there is something to hand over).
  void FeedInputs(const MechanicsDataLines& lines, int kind);
  // The kind's calculator's results; false when the list holds none or it has none.
  [[nodiscard]] bool GetResults(const CLunexString& prefix, int kind, CalculatorResults& results);
  // Every result into the line of its id, with 8 significant digits and in its unit; results
  // without a line are skipped.
  static void ApplyResults(const CalculatorResults& results, MechanicsDataLines& lines);
  // Recomputes the kind's calculator with the page's inputs and writes its result, but only
  // while its line still shows the previous result (within 10^-4); true when it wrote.
  [[nodiscard]] bool RefreshIfUnchanged(const CLunexString& prefix, int kind, MechanicsDataLines& lines);
  // A calculator button of the page (empty dialog), an event of a calculator dialog (with the
  // accept into the lines) or of a typical-values dialog a calculator opened; sets handled for
  // these three, leaves it for any other dialog. True.
  [[nodiscard]] bool OnEvent(const CLunexString& dialog, const CLunexString& prefix,
                             const CLunexString& event, MechanicsDataLines& lines, bool& handled);
  // The calculators from node: "CALCULATOR_COUNT", then each "CALCULATOR[i]" with its "ID";
  // unknown ids and missing nodes are skipped. True.
  [[nodiscard]] bool Load(const CLunexString& node);
  // The count and every calculator in kind order; false when one could not be stored (the others
  // still are).
  [[nodiscard]] bool Save(const CLunexString& node);

private:
  ICalculatorOwner* m_owner;
  std::map<int, std::unique_ptr<CBaseCalculatorAssistent>> m_calculators;
};
