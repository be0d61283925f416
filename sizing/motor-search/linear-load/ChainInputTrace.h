// ChainInputTrace.h - the search report's lines on the connection elements between the motor and
// the load, which every controller that carries its loads through a chain writes the same way.
#pragma once

#include "mechanics/elements/CDataArray.h"

class CConnectionElement;
class CSearchReport;

// "------ Connection Element Input Data :", then per element its number, inertia J, ratio i and
// efficiency Eta; a chain without elements gives the single line
// "------ no Connection Element Input Data available ------".
void TraceChainInputData(const CConnectionElementChain& chain, CSearchReport& report);
