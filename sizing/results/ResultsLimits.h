// ResultsLimits.h - the bounds the results library puts on data from outside.
//
// The legends draw only what the program itself passes in: fixed label keys, colours from the
// presets and a rectangle of the page. The drive-details exports write the family's rows, the
// drive's curve points and the legend rows of the application database once each, in one pass
// and without recursion; their text grows with them and nothing is sized or repeated by a count
// read from outside. So the library holds no bound yet; one goes here, with its reason, when such
// a value first reaches it.
#pragma once
