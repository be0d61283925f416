// StringListConversions.h - lists of texts to and from the library's COM arrays and COM strings.
//
// The library answers catalogue questions either as a one-dimensional array of texts or as one
// text with the entries separated by ":"; product lists go to it joined the same way. The
// selection pages' wildcard entry "_ALL_" is never sent.
#pragma once

#include "foundation/text/CLunexString.h"
#include "platform/automation/Automation.h"

class CLunexStringList;
struct SAFEARRAY;
struct VARIANT;

namespace corvane_text {

inline constexpr const char* kAllEntry = "_ALL_";

// False, the list untouched, for a missing or not one-dimensional array. Otherwise the list gets
// the array's texts in index order (string elements of a VARIANT array; other elements are
// skipped); true when it is not empty then.
[[nodiscard]] bool SafeArrayToStringList(CLunexStringList& list, const SAFEARRAY* array);
// The entries without "_ALL_", the separator after each one except the list's last element.
CLunexString JoinStringList(const CLunexStringList& list, const char* separator);
// Appends every piece before a ":" (empty ones too) and the rest after the last ":" when it is
// not empty; true exactly when that rest is not empty.
[[nodiscard]] bool StringListFromBSTR(CLunexStringList& list, const char16_t* text);
// A string VARIANT owning a new COM string of the text; the caller clears it.
VARIANT StringToVariantBSTR(const CLunexString& text);

}  // namespace corvane_text
