// StringListConversions.cpp - the text conversions shared by the wrapper's catalogue queries.
#include "selection-client/corvane/StringListConversions.h"

#include <string>

#include "foundation/text/CLunexStringList.h"
#include "platform/automation/SafeArray.h"
#include "platform/automation/Variant.h"

namespace corvane_text {

bool SafeArrayToStringList(CLunexStringList& list, const SAFEARRAY* array) {
  if (array == nullptr || SafeArrayGetDim(array) != 1) return false;
  VARTYPE type = VT_EMPTY;
  int32_t lower = 0;
  int32_t upper = -1;
  if (FAILED(SafeArrayGetVartype(array, &type)) || FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
      FAILED(SafeArrayGetUBound(array, 1, &upper))) {
    return false;
  }
  list.Clear();
  // Both bounds are inclusive. An empty array has its upper bound one below the lower, so the loop
  // is skipped and the cleared list gives false.
  for (int32_t index = lower; index <= upper; ++index) {
    if (type == VT_VARIANT) {
      VARIANT element;
      VariantInit(&element);
      if (SUCCEEDED(SafeArrayGetElement(array, &index, &element))) {
        const VARIANT& value = VariantResolved(element);
        // The type mask strips the array and by-reference flags, so an array of strings would pass
        // the first test; the second one keeps it out.
        if ((value.vt & VT_TYPEMASK) == VT_BSTR && (value.vt & VT_ARRAY) == 0) {
          // A by-reference string holds the address of the BSTR, hence the extra dereference.
          const char16_t* text = (value.vt & VT_BYREF) != 0 ? *value.pbstrVal : value.bstrVal;
          list.Add(CLunexString(BstrToUtf8(text)));
        }
      }
      // Clearing a variant the call filled or left empty always succeeds.
      (void)VariantClear(&element);
    } else if (type == VT_BSTR) {
      BSTR element = nullptr;
      if (SUCCEEDED(SafeArrayGetElement(array, &index, &element)))
        list.Add(CLunexString(BstrToUtf8(element)));
      // SafeArrayGetElement hands out a copy of the string, which must be freed here; after a
      // failed call the null pointer is harmless.
      SysFreeString(element);
    }
  }
  return list.GetSize() > 0;
}

CLunexString JoinStringList(const CLunexStringList& list, const char* separator) {
  std::string joined;
  const int last = list.GetSize() - 1;
  for (int index = 0; index <= last; ++index) {
    if (list[index] == kAllEntry) continue;
    joined += list[index];
    // The test looks at the position in the list, not at what follows: with ";" the list A, _ALL_,
    // B gives "A;B", and A, _ALL_ gives "A;".
    if (index != last) joined += separator;
  }
  return CLunexString(joined);
}

bool StringListFromBSTR(CLunexStringList& list, const char16_t* text) {
  const std::string answer = BstrToUtf8(text);
  size_t start = 0;
  for (size_t colon = answer.find(':'); colon != std::string::npos; colon = answer.find(':', start)) {
    list.Add(CLunexString(answer.substr(start, colon - start)));
    start = colon + 1;
  }
  // After a final ":" start equals the length, which substr accepts. "A::B" adds "A", "" and "B"
  // and gives true; "A:" adds "A" but gives false.
  const std::string rest = answer.substr(start);
  if (rest.empty()) return false;
  list.Add(CLunexString(rest));
  return true;
}

VARIANT StringToVariantBSTR(const CLunexString& text) {
  VARIANT value;
  // This tag is what makes VariantClear free the string.
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocStringFromUtf8(text);
  return value;
}

}  // namespace corvane_text
