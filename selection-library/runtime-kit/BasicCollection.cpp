// BasicCollection.cpp - the case folding of collection keys.
#include "runtime-kit/BasicCollection.h"

#include <locale.h>
#include <wctype.h>

namespace {

// The character tables of the C.UTF-8 locale, for case mapping without touching the process
// locale; null when the system lacks it (then only ASCII letters are mapped).
locale_t CollectionKeyLocale() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return locale;
}

uint32_t FoldCollectionKeyCharacter(uint32_t code) {
  if (code < 0x80) return (code >= 'A' && code <= 'Z') ? code - 'A' + 'a' : code;
  locale_t locale = CollectionKeyLocale();
  if (locale == static_cast<locale_t>(nullptr)) return code;
  return static_cast<uint32_t>(towlower_l(static_cast<wint_t>(code), locale));
}

}  // namespace

std::string FoldCollectionKey(std::string_view key) {
  std::u16string wide = Utf8ToUtf16(key);
  std::u16string folded;
  folded.reserve(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    uint32_t code = wide[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < wide.size()) {
      code = 0x10000 + ((code - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
      ++i;
    }
    code = FoldCollectionKeyCharacter(code);
    if (code < 0x10000) {
      folded += static_cast<char16_t>(code);
    } else {
      code -= 0x10000;
      folded += static_cast<char16_t>(0xD800 + (code >> 10));
      folded += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
  }
  return Utf16ToUtf8(folded);
}
