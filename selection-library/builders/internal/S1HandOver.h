// S1HandOver.h - how an S1 row builder hands its three candidate rows (one per duty class of
// the controller) to the list.
#pragma once

#include "selection-library/interface/ResultCollections.h"

#include <cstdint>

// Hands the candidates under "1" to "3" that the list keeps to zeilen, numbered on from zeilenNr,
// which ends at the last one added (unchanged when none is): a candidate stays where it offers
// more continuous or 10 s torque than its neighbour (of two equal ones the later stays), and with
// dropWithoutTorque only where it has continuous torque at all; a single kept row that offers no
// more than the same motor's row before it goes again. A failure raises; the rows added before
// it stay in zeilen.
void HandOverS1Candidates(_Zeilen& candidates, _Zeilen& zeilen, int16_t& zeilenNr, bool dropWithoutTorque);
