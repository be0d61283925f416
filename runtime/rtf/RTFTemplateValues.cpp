// RTFTemplateValues.cpp - one placeholder value turned into RTF: formats, prices, pictures,
// translation, tags and escapes.
//
// A linked picture becomes an INCLUDEPICTURE field that names its copy in the picture folder
// Write makes beside the document; embedded pictures are RTFTemplatePictures.cpp's.
#include "rtf/RTFTemplate.h"

#include <locale.h>
#include <array>
#include <atomic>
#include <cctype>
#include <clocale>
#include <cmath>
#include <string_view>

#include "foundation/text/FormatCheck.h"
#include "foundation/text/NumberText.h"
#include "rtf/IRTFTemplateServices.h"
#include "rtf/RtfLimits.h"

namespace {

// Target names of linked pictures count on across all templates of the process, so that two
// documents written into one folder never give two pictures the same name.
std::atomic<long> g_linkedPictureCounter{0};

struct SRtfReplacement {
  const char* from;
  const char* to;
};

// The tags and entities a value may carry and their RTF form, applied in this order: "$" first,
// so that no value opens a placeholder, then the braces, so that the groups made by the tags
// after them stay groups.
constexpr SRtfReplacement kRtfValueReplacements[] = {
    {"$", "\\u36'"},
    {"\\u36'COMPATIBILITYHACK_FOR_IMAGES_IN_TABLES|", "$"},
    {"{", "\\{"},
    {"}", "\\}"},
    {"\n", " "},
    {"<br>", "\\line "},
    {"<b>", "{\\b "},
    {"</b>", "}"},
    {"<i>", "{\\i "},
    {"</i>", "}"},
    {"<u>", "{\\ul "},
    {"</u>", "}"},
    {"<strike>", "{\\strike "},
    {"</strike>", "}"},
    {"<sup>", "{\\super "},
    {"&lt;sup&gt;", "{\\super "},
    {"</sup>", "}"},
    {"&lt;/sup&gt;", "}"},
    {"<sub>", "{\\sub "},
    {"&lt;sub&gt;", "{\\sub "},
    {"</sub>", "}"},
    {"&lt;/sub&gt;", "}"},
    {"<pre>", "{\\f2 "},
    {"</pre>", "}"},
    {"&nbsp;", " "},
    {"<new_page>", "\\page "},
    {"<rtf>", "{"},
    {"</rtf>", "}"},
    {"&#178;", "{\\super 2}"},
    {"&amp;#178;", "{\\super 2}"},
    {"&lt;", "<"},
    {"&amp;lt;", "<"},
    {"&gt;", ">"},
    {"&amp;gt;", ">"},
    {"&amp;quot;", "\""},
};

// Formats one double with the format under the named locale on this thread only; the process
// locale never changes. An unknown locale name formats with the "C" rules.
class CRtfNumberLocale {
public:
  explicit CRtfNumberLocale(const CLunexString& name)
      : m_locale(name.empty() ? static_cast<locale_t>(nullptr)
                              : newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(nullptr))) {
    if (m_locale == static_cast<locale_t>(nullptr))
      m_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  }
  ~CRtfNumberLocale() {
    if (m_locale != static_cast<locale_t>(nullptr)) freelocale(m_locale);
  }
  CRtfNumberLocale(const CRtfNumberLocale&) = delete;
  CRtfNumberLocale& operator=(const CRtfNumberLocale&) = delete;

  CLunexString Format(const CLunexString& format, double number) const {
    const locale_t previous =
        m_locale != static_cast<locale_t>(nullptr) ? uselocale(m_locale) : static_cast<locale_t>(nullptr);
    CLunexString text;
    text.Format(format.c_str(), number);  // checked by the caller
    // Going back to the thread's previous locale cannot fail for a locale it had.
    if (previous != static_cast<locale_t>(nullptr)) (void)uselocale(previous);
    return text;
  }

private:
  locale_t m_locale;
};

CLunexString RtfFileExtension(const CLunexString& path) {
  const size_t separator = path.find_last_of("/\\");
  const size_t dot = path.rfind('.');
  if (dot == CLunexString::npos || (separator != CLunexString::npos && dot < separator)) return {};
  CLunexString extension = path.substr(dot + 1);
  // The extension becomes part of a file name in the picture folder; anything but letters and
  // digits could lead out of it.
  for (char ch : extension) {
    if (std::isalnum(static_cast<unsigned char>(ch)) == 0) return {};
  }
  return extension;
}

}  // namespace

CLunexString RTFTemplate::TranslateText(const CLunexString& text) const {
  return m_services != nullptr ? m_services->Translate(text, m_languageId) : text;
}

bool RTFTemplate::FormatValue(CLunexString& value, const CLunexString& format) {
  CLunexString lowered = format.starts_with("*.") ? StoreValue(format.substr(2)) : format;
  lowered.MakeLower();
  CLunexString options = lowered;
  std::erase_if(options, [](char ch) { return ch == ' ' || ch == '\t'; });
  const bool automatic = options.starts_with("auto");
  m_pictureInserted = false;
  if (value.empty() || lowered.empty() || lowered == "text") return true;
  if (lowered.starts_with("expic") || lowered.starts_with("extpic")) {
    LinkPicture(value, options);
    return true;
  }
  constexpr std::array<std::string_view, 6> kEmbeddedFormats = {"pic", "jpg", "jpeg", "emf", "png", "rtfpic"};
  for (std::string_view prefix : kEmbeddedFormats) {
    if (lowered.starts_with(prefix)) return EmbedPicture(value, options, automatic);
  }
  if (automatic) return EmbedPicture(value, options, automatic);
  if (lowered == "preis") {
    FormatPrice(value);
    return true;
  }
  FormatNumber(value, lowered);
  return true;
}

void RTFTemplate::FormatPrice(CLunexString& value) const {
  if (!m_priceReplace.empty()) {
    value = m_priceReplace;
    return;
  }
  const double number = StrToDouble(value.c_str());
  if (number == 0.0 && value.find('0') == CLunexString::npos) return;
  CLunexString digits;
  digits.Format("%.2f", std::fabs(number));
  const CLunexString decimals = digits.substr(digits.size() - 2);
  const CLunexString whole = digits.substr(0, digits.size() - 3);
  const CLunexString thousands = TranslateText("TAUSENDERTRENNER");
  CLunexString grouped;
  for (size_t n = 0; n < whole.size(); ++n) {
    if (n > 0 && (whole.size() - n) % 3 == 0) grouped += thousands;
    grouped += whole[n];
  }
  value = (number < 0 ? "-" : "") + grouped + TranslateText("DEZIMALTRENNER") + decimals;
}

void RTFTemplate::FormatNumber(CLunexString& value, const CLunexString& format) const {
  // Formats come from the catalogue's database: one that is not exactly one double conversion
  // leaves the value as it is.
  if (!IsSafeFormat(format.c_str(), {EFormatArgKind::Double})) return;
  const double number = StrToDouble(value.c_str());
  if (!m_fromExternalVarsTable) {
    // Made once: a locale object per placeholder would cost more than the formatting.
    static const CRtfNumberLocale kCNumbers("C");
    value = kCNumbers.Format(format, number);
    return;
  }
  if (std::isdigit(static_cast<unsigned char>(value[0])) == 0) return;
  value = CRtfNumberLocale(m_services != nullptr ? m_services->GetLocaleText() : CLunexString())
              .Format(format, number);
}

void RTFTemplate::LinkPicture(CLunexString& value, const CLunexString& options) {
  m_pictureInserted = true;
  CLunexString location;
  if (options.find("/fix") == CLunexString::npos) {
    (void)PrepareImage(value, options);  // a file the image library cannot read is linked as it is
    auto [entry, added] = m_linkedPictures.try_emplace(value);
    if (added) {
      entry->second.Format("_%ld.%s", ++g_linkedPictureCounter, RtfFileExtension(value).c_str());
    }
    location = "~~PICTUREFOLDER~~\\\\\\\\" + entry->second;
  } else {
    location = value;
    // The counts of separators turned and doubled do not matter.
    (void)location.Replace('/', '\\');
    (void)location.Replace("\\", "\\\\\\\\");
  }
  value = "\r\n{\\field{\\*\\fldinst INCLUDEPICTURE  \"" + location + "\" \\\\d}{\\fldrslt {}}}\r\n";
}

size_t RTFTemplate::InsertValue(CLunexString value, size_t position, size_t length, bool translate) {
  if (translate && !value.empty() && value.size() < kMaxTranslatedValueLength) value = TranslateText(value);
  if (m_rtfMode && !m_pictureInserted) {
    if (m_utf8) value = Utf8ToRtfEscapes(value);
    for (const SRtfReplacement& replacement : kRtfValueReplacements) {
      // The count of replacements does not matter.
      (void)value.Replace(replacement.from, replacement.to);
    }
    // An unbalanced value has its braces blanked and is logged; it is inserted as repaired.
    (void)RtfCheckAndCorrectSyntax(value);
    if (!value.empty()) value = "{" + value + "}";
  }
  m_document.replace(position, length, value);
  return position + value.size();
}
