// CInertiaSumCalculators.cpp - the inertia-sum calculators' result value.
#include "mechanics/calculators/CInertiaSumCalculators.h"

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"

// Adds a stored total inertia to the object calculator and delivers it as the result. The total is
// exchanged with the dialog after the base class's own values, and is refreshed from the
// calculation list whenever UpdateSumResult is called.
CInertiaCalculatorAssistent::CInertiaCalculatorAssistent() { DefineTechvalue("ID_INERTIA_SUM", "69", 0.0); }

bool CInertiaCalculatorAssistent::Calculate(const CLunexString& prefix, double& value, CLunexString& unit) {
  return DeliverResult(prefix, "ID_INERTIA_SUM", true, value, unit);
}

void CInertiaCalculatorAssistent::UpdateSumResult() {
  CQNTechvalue* sum = GetTechvalue("ID_INERTIA_SUM");
  // The last row of the list is taken as the total; an empty list leaves the previous sum
  // standing.
  if (sum != nullptr && !GetCalculation().empty()) sum->SetValue("69", GetCalculation().back().inertia);
}

void CInertiaCalculatorAssistent::ReadFromDialog(const CLunexString& prefix) {
  CObjectCalculatorAssistent::ReadFromDialog(prefix);
  // A value the dialog did not post keeps its number.
  (void)ReadTechvalueFromDialog(prefix, "ID_INERTIA_SUM", "SUMME");
}

void CInertiaCalculatorAssistent::WriteToDialog(const CLunexString& prefix) {
  CObjectCalculatorAssistent::WriteToDialog(prefix);
  WriteTechvalueToDialog(prefix, "ID_INERTIA_SUM", "SUMME");
}

void CInertiaCouplingCalculatorAssistent::InitValues() {
  CObjectCalculatorAssistent::InitValues();
  DefinePlain("ID_TAB", CVariant(CLunexString("ZYLINDER")));
}
