// ObjJsonReader.h - the data-only JSON reader that turns a JSON text into script values.
//
// Texts that come from the value store, from submitted form fields or from Object.fromJSON are
// data: they are read by this reader and never evaluated as script, so a text that holds code
// ("{a: f()}", "[1, x = 2]") is refused rather than run. The reader accepts standard JSON and, so
// that what the object runtime writes reads back, also raw control characters inside strings
// (the writer keeps tabs as they are) and the number names NaN, Infinity and -Infinity. A "\u"
// escape of a surrogate must be the high half of a pair followed by the low half; a lone one is
// refused, as it has no UTF-8 form.
//
// Objects become tables of class Object, arrays tables of class Array; a member named
// "__stored_object_type" is not stored but names the class the object becomes (through the
// maker). Integral numbers within 32 bits become integers, every other number a double.
#pragma once

#include <cstddef>

#include "foundation/text/CLunexString.h"

namespace QNB {

class OBVal;

// How the reader makes its objects; the object runtime gives them their prototypes and finds
// the classes named by the type marker.
class IJsonObjectMaker {
public:
  virtual ~IJsonObjectMaker() = default;
  // target becomes a new empty object of class Object / Array.
  virtual void MakeObject(OBVal& target) = 0;
  virtual void MakeArray(OBVal& target) = 0;
  // Gives the object the named class (class key and prototype); false when there is no such
  // class, and the object then stays as it is.
  [[nodiscard]] virtual bool ApplyClass(OBVal& object, const CLunexString& className) = 0;
};

// Reads one JSON value (white space around it allowed) from text; objects and arrays may nest
// kMaxJsonNestingDepth (FoundationLimits.h) levels, and the text may bring at most
// GetJsonNewNameLimit() member names the key-name table does not know yet, the bound of the
// store's JSON reader (catalogue/store/JsonToStore.h); a text beyond it is refused with
// "more new member names than the limit at offset <n>". With a null maker, objects
// and arrays are registered tables without prototypes. On failure out is left unchanged,
// error (when given) holds the reason and the byte offset, and the result is false.
[[nodiscard]] bool ReadJsonText(const char* text, size_t length, OBVal& out, IJsonObjectMaker* maker,
                                CLunexString* error = nullptr);

// True when the text, with trailing white space ignored, looks like an object or array: at
// least three characters, "{" ... "}" or "[" ... "]". This is the test store texts pass before
// they are read back as data.
bool LooksLikeJsonContainer(const CLunexString& text);

}  // namespace QNB
