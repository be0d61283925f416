// ChainInputTrace.cpp - the chain's lines in the search report.
#include "motor-search/linear-load/ChainInputTrace.h"

#include <string>

#include "catalogue/objects/CQNTechvalue.h"
#include "mechanics/elements/CConnectionElement.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/evaluation/CSearchReport.h"

// Reads inertia, ratio and efficiency of each connection element and writes them to the report in
// chain order, leaving the chain unchanged.
void TraceChainInputData(const CConnectionElementChain& chain, CSearchReport& report) {
  if (chain.GetSize() == 0) {
    report.AddLine("------ no Connection Element Input Data available ------");
    return;
  }
  report.AddLine("------ Connection Element Input Data :");
  // Numbering starts at 0, so a chain of two elements is listed as Nr. 0 and Nr. 1.
  for (int k = 0; k < chain.GetSize(); ++k) {
    const CConnectionElement* element = chain.GetAt(k);
    // FormatNumber takes a pointer to a technical value, so each number is first put into a local
    // one that carries its unit.
    const CQNTechvalue inertia("69", element->GetMomentOfInertia());
    const CQNTechvalue ratio("1", element->GetGearRatio());
    const CQNTechvalue efficiency("1", element->GetEfficiency());
    report.AddLine("  --  Connection Element Nr. " + std::to_string(k));
    report.AddLine(CLunexString("      J: ") + FormatNumber(&inertia));
    report.AddLine(CLunexString("      i: ") + FormatNumber(&ratio));
    report.AddLine(CLunexString("      Eta: ") + FormatNumber(&efficiency));
  }
}
