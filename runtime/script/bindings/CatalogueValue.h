// CatalogueValue.h - a value of the catalogue's object model as a script value.
//
// The script classes that read values of catalogue objects (Z-tables, configurations) hand them
// to scripts by one rule, so a script sees the same kind for the same value whichever class it
// reads it through.
#pragma once

#include "foundation/text/CLunexString.h"
#include "script/engine/values/OBVal.h"

class CVariant;
class IQNObject;

namespace QNB {

// By the variant's type: BOOL a boolean, FLOAT and DOUBLE a number, STRING a text, the integer
// types (CHAR to ULONG) an integer, anything else (no value, an object, a pointer) the integer 0.
OBVal ScriptValueOfVariant(const CVariant& value);
// The object's value at the dotted path by the same rule; the integer 0 without an object or a
// value there.
OBVal ScriptValueAt(IQNObject* object, const CLunexString& path);
// The object's value text at the path through the format text (the default format for an empty
// one); "" without an object.
CLunexString ValueTextAt(IQNObject* object, const CLunexString& path, const CLunexString& format);

}  // namespace QNB
