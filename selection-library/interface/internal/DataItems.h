// DataItems.h - reading the items of a loaded Daten collection by name.
//
// The collection's Item raises its own not-found error for a missing name, so every reader
// reports a missing item the same way. Numbers are read from the item's text with the
// decimal-separator setting the technical-data reader formatted them with.
#pragma once

#include "selection-library/interface/CorvaneTypeLibrary.h"
#include "selection-library/interface/ResultCollections.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

// The additional component of a product read or a result row that has none.
inline constexpr std::u16string_view kNoComponent = u"---";

// The Wert of the item; the library's own Daten give it without BSTR copies.
inline std::u16string DataItemText(_Daten& data, std::u16string_view name) {
  // CDaten is final, so the collection is one exactly when its type is CDaten: a type
  // comparison instead of a dynamic_cast for every item read.
  static_assert(std::is_final_v<CDaten>);
  if (typeid(data) == typeid(CDaten)) {
    if (const std::u16string* text = static_cast<const CDaten&>(data).FindWert(name)) return *text;
  }
  CVariantValue key(name);
  CInterfacePtr<_Datenobjekt> item;
  RaiseIfFailed(data.get_Item(key.Ptr(), item.Receive()));
  CBstr value;
  RaiseIfFailed(item->get_Wert(value.Receive()));
  return std::u16string(value.View());
}

// A text as a number (type mismatch, 13, for a text that is no number).
inline double DataTextNumber(std::u16string_view text) {
  return ToDouble(std::string_view(Utf16ToUtf8(text)));
}

// The Wert of the item as a number; an item of the library's own Daten keeps it once parsed.
inline double DataItemNumber(_Daten& data, std::u16string_view name) {
  // A type comparison as in DataItemText: CDaten is final.
  if (typeid(data) == typeid(CDaten)) {
    if (const CDatenobjekt* item = static_cast<const CDaten&>(data).FindDatenobjekt(name))
      return item->WertNumber();
  }
  return DataTextNumber(DataItemText(data, name));
}

// The Wert of the item as a number, for the checks that report a failed item on a message
// line: a missing item raises the collection's error, which names it; a text that is no number
// raises its error with "<name>: " before the description.
inline double NamedDataItemNumber(_Daten& data, std::u16string_view name) {
  const std::u16string text = DataItemText(data, name);
  try {
    return DataTextNumber(text);
  } catch (const CBasicError& error) {
    RaiseError(error.Number(), error.Source(), Utf16ToUtf8(name) + ": " + error.Description());
  }
}
