// CfgGuiText.cpp - template filling and the escapings of the grids.
#include "configurator/builders/internal/CfgGuiText.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// "&" at the position begins "&name;", "&#digits;" or "&#xhex;".
bool CfgBeginsReference(const CLunexString& text, size_t at) {
  size_t i = at + 1;
  const auto isHex = [](unsigned char c) { return std::isxdigit(c) != 0; };
  const auto isDigit = [](unsigned char c) { return std::isdigit(c) != 0; };
  const auto isName = [](unsigned char c) { return std::isalnum(c) != 0; };
  // The three lambdas capture nothing, so unary plus turns each into a plain function pointer and
  // one loop can scan all three forms.
  bool (*accept)(unsigned char) = nullptr;
  if (i < text.size() && text[i] == '#') {
    ++i;
    if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
      ++i;
      accept = +isHex;
    } else {
      accept = +isDigit;
    }
  } else if (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])) != 0) {
    // A name starts with a letter and may go on with digits, so "&frac12;" counts and "&1;" does
    // not.
    accept = +isName;
  } else {
    return false;
  }
  const size_t first = i;
  while (i < text.size() && accept(static_cast<unsigned char>(text[i]))) ++i;
  // At least one accepted character and a closing ";" are required: "&#x;" and "&copy=1" are not
  // references.
  return i > first && i < text.size() && text[i] == ';';
}

// Works in one pass over the input, so an added backslash is never escaped again.
CLunexString CfgBackslashBefore(const CLunexString& text, const char* characters) {
  CLunexString out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\\' || std::strchr(characters, c) != nullptr) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

CLunexString CfgDecimal(long long number) { return CLunexString(std::to_string(number)); }

CLunexString CfgFill(const char* pattern, std::initializer_list<CLunexString> texts) {
  CLunexString out;
  auto next = texts.begin();
  for (const char* p = pattern; *p != '\0'; ++p) {
    // Any other "%" is copied as it stands. At the end of the pattern p[1] is the terminator, so
    // p[2] is not read.
    const bool conversion = p[0] == '%' && (p[1] == 's' || p[1] == 'd' || (p[1] == 'l' && p[2] == 'd'));
    if (!conversion) {
      out += *p;
      continue;
    }
    // The text goes straight to the output and is not scanned again. With no text left the
    // conversion still disappears; surplus texts are ignored.
    if (next != texts.end()) out += *next++;
    p += p[1] == 'l' ? 2 : 1;
  }
  return out;
}

CLunexString CfgXmlAttribute(const CLunexString& text) {
  CLunexString out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    switch (text[i]) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '&':
        // Leaves references that are already written alone: "a & b" becomes "a &amp; b", while
        // "&lt;" stays and is not doubled to "&amp;lt;".
        out += CfgBeginsReference(text, i) ? "&" : "&amp;";
        break;
      default:
        out += text[i];
    }
  }
  return out;
}

// For example, it's "x" becomes it\'s &quot;x&quot;; decoding the attribute gives back the double
// quotes before the script reads the string.
CLunexString CfgXmlScriptAttribute(const CLunexString& text) {
  return CfgXmlAttribute(CfgBackslashBefore(text, "'"));
}

// "a]]>b" becomes "a]]]]><![CDATA[>b": the first section ends after "a]]", the second starts with
// ">b", and a parser joins them to the original text.
CLunexString CfgXmlCData(const CLunexString& text) {
  CLunexString out = text;
  // The count of replacements is not needed.
  (void)out.Replace("]]>", "]]]]><![CDATA[>");
  return out;
}

// The "</" replacement comes after the backslash pass, which would otherwise double its backslash.
// JavaScript reads "<\/" as "</", but the HTML parser no longer sees an end tag there.
CLunexString CfgXmlScriptString(const CLunexString& text) {
  CLunexString out = CfgBackslashBefore(text, "\"");
  // The count of replacements is not needed.
  (void)out.Replace("</", "<\\/");
  return out;
}

CLunexString CfgXmlCDataScriptString(const CLunexString& text) {
  return CfgXmlCData(CfgBackslashBefore(text, "'"));
}
