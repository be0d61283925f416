// OwnedLocale.h - locale objects of the program's own, for the C library's *_l functions.
//
// The program never changes the process-wide locale. Code that needs the rules of a named
// locale (the "C" number syntax, the character tables of C.UTF-8) makes an object of its own
// once and hands it to the *_l functions; the object is freed when the program, or a library
// that holds its own copy of this layer, is unloaded.
#pragma once

#include <locale.h>

class COwnedLocale {
public:
  COwnedLocale(int categoryMask, const char* name) noexcept
      : m_locale(newlocale(categoryMask, name, static_cast<locale_t>(nullptr))) {}
  ~COwnedLocale() {
    if (m_locale != static_cast<locale_t>(nullptr)) freelocale(m_locale);
  }
  COwnedLocale(const COwnedLocale&) = delete;
  COwnedLocale& operator=(const COwnedLocale&) = delete;

  // Null when the system lacks the locale.
  locale_t Get() const noexcept { return m_locale; }

private:
  locale_t m_locale;
};

// strtod by the "C" rules, whatever the process locale: through one "C" locale object made at
// the first call, or strtod itself when none can be made (the process locale, never changed,
// reads by the same rules then).
double ParseDoubleByCRules(const char* text);
