// MechanicsLimits.h - the bounds the mechanics library puts on data from outside.
//
// It holds no bound, for two reasons. The counts it reads with a page or a project (the posted
// lines' MECHANICS_DATA_COUNT, CONNECTION_ELEMENT_COUNT, CALCULATOR_COUNT, TABLE_LINE_COUNT) are
// never trusted: each loop stops at the nodes the value store holds, so no count can make it
// run longer or allocate more than the data already takes. The numbers a user types are
// checked line by line against the table of MechanicsInputLimits (lines/MechanicsInputLimits.h),
// which holds the range of each value a mechanics page takes, not a size or a depth. A bound
// on a count, a size or a depth goes here, with its reason, once such a value reaches the
// library unchecked.
#pragma once
