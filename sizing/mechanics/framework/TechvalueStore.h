// TechvalueStore.h - the fixed three-key form of a technical value on a page.
//
// A technical value at the store key K is three texts: K the number in its current unit (in that
// unit's display format, no unit text), K_UNIT the current unit's id and K_UNITS the units the
// page may offer, "<id>=<label>" entries joined by "|" in the order of the value's selectable
// units. Pages, calculators, connection elements and data blocks all use this one form, so a
// template can show any technical value with a unit selector.
#pragma once

#include "foundation/text/CLunexString.h"

class CQNContainer;
class CQNTechvalue;

// The three keys written at the key; false and nothing written for a null value.
[[nodiscard]] bool WriteTechvalueToStore(const CQNTechvalue* techvalue, const CLunexString& key);
// The number of K ("." as decimal point; no number reads as 0) in the unit of K_UNIT, the unit
// shown beside it when the page was posted (the value's own unit when K_UNIT is empty). When
// K_UNIT names another unit and K still holds the text the value was written with, only the
// unit was changed: the value keeps its quantity, shown in the new unit. False, nothing
// changed, for a null value or an absent K.
[[nodiscard]] bool ReadTechvalueFromStore(CQNTechvalue* techvalue, const CLunexString& key);
// The technical value at the store path, held there as a technical-value object (what a page's
// data lines keep, so that a posted page sets its "VALUE" and "UNIT" through the path) or as a
// technical-value node; false, out unchanged, when the path holds neither.
[[nodiscard]] bool GetTechvalueAt(const CLunexString& path, CQNTechvalue& out);
// The "<id>=<label>|..." list of the value's selectable units, each label once (the unit that comes
// first in the unit table); "" without any.
CLunexString MakeTechvalueUnitList(const CQNTechvalue& techvalue);
// A value kept as the two plain named values name and name_UNIT, as a technical value shown in
// the unit: the number in name_UNIT (the given unit when that is absent or empty), switched to
// the unit; 0 in the unit when the name is absent.
CQNTechvalue GetTechvalueFromContainer(const CQNContainer& container, const CLunexString& name,
                                       const CLunexString& unit);
