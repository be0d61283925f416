// OwnedLocale.cpp - the "C" number parser.
#include "platform/text/OwnedLocale.h"

#include <stdlib.h>

// Parses the number at the start of the text and ignores the rest: "1.5x" gives 1.5.
double ParseDoubleByCRules(const char* text) {
  static const COwnedLocale cLocale(LC_ALL_MASK, "C");
  if (cLocale.Get() == static_cast<locale_t>(nullptr)) return strtod(text, nullptr);
  return strtod_l(text, nullptr, cLocale.Get());
}
