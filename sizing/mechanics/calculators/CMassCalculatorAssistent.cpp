// CMassCalculatorAssistent.cpp - the mass calculator's result value.
#include "mechanics/calculators/CMassCalculatorAssistent.h"

#include "catalogue/objects/CQNTechvalue.h"

// Extends the object calculator by one figure, the mass total "ID_MASS_SUM": InitValues and the
// dialog transfers run the base step first, then do the same for the total. Calculate passes
// DeliverResult that id and the flag false, which selects mass.
CMassCalculatorAssistent::CMassCalculatorAssistent() { DefineTechvalue("ID_MASS_SUM", "28", 0.0); }

void CMassCalculatorAssistent::InitValues() {
  CObjectCalculatorAssistent::InitValues();
  SetDefault("ID_MASS_SUM", 0.0, "28", "7");
}

bool CMassCalculatorAssistent::Calculate(const CLunexString& prefix, double& value, CLunexString& unit) {
  return DeliverResult(prefix, "ID_MASS_SUM", false, value, unit);
}

void CMassCalculatorAssistent::UpdateSumResult() {
  CQNTechvalue* sum = GetTechvalue("ID_MASS_SUM");
  // back() is the total row only after UpdateTotalLine has run, so that call has to come first; an
  // empty list leaves the sum unchanged.
  if (sum != nullptr && !GetCalculation().empty()) sum->SetValue("28", GetCalculation().back().mass);
}

void CMassCalculatorAssistent::ReadFromDialog(const CLunexString& prefix) {
  CObjectCalculatorAssistent::ReadFromDialog(prefix);
  // A value the dialog did not post keeps its number.
  (void)ReadTechvalueFromDialog(prefix, "ID_MASS_SUM", "SUMME");
}

void CMassCalculatorAssistent::WriteToDialog(const CLunexString& prefix) {
  CObjectCalculatorAssistent::WriteToDialog(prefix);
  WriteTechvalueToDialog(prefix, "ID_MASS_SUM", "SUMME");
}
