// CatalogueValue.h - a value of the catalogue's object model as a script value.
//
// The script classes that read values of catalogue objects (Z-tables, configurations) hand them
// to scripts by one rule, so a script sees the same kind for the same value whichever class it
// reads it through.
#pragma once

#include "script/engine/values/OBVal.h"

class CVariant;

namespace QNB {

// By the variant's type: BOOL a boolean, FLOAT and DOUBLE a number, STRING a text, the integer
// types (CHAR to ULONG) an integer, anything else (no value, an object, a pointer) the integer 0.
OBVal ScriptValueOfVariant(const CVariant& value);

}  // namespace QNB
