// GuiText.cpp - the double XML escaping with formatting tags let through, and the script escaping.
#include "catalogue/search/GuiText.h"

#include <utility>

namespace {

// The tags that pass as real markup, in the order they are restored. Restoring one can never
// create another, so the order only matters for reading.
constexpr const char* kGuiTextPassingTags[] = {
    "br",  "sub", "/sub", "sup", "/sup", "b", "/b", "h1", "/h1", "h2", "/h2", "h3", "/h3", "h4",
    "/h4", "h5",  "/h5",  "h6",  "/h6",  "i", "/i", "ul", "/ul", "ol", "/ol", "li", "/li",
};

constexpr const char kGuiTextAmpersandEntity[] = "&amp;";

bool GuiTextIsAmpersandEntityAt(const CLunexString& text, size_t position) {
  return text.compare(position, sizeof(kGuiTextAmpersandEntity) - 1, kGuiTextAmpersandEntity) == 0;
}

}  // namespace

void EscapeGuiText(int mode, CLunexString& text) {
  if (mode == kGuiTextEscapeScript) {
    EscapeJsText(text);
  } else {
    EscapeGuiTextDouble(text);
  }
}

void EscapeJsText(CLunexString& text) {
  CLunexString escaped;
  escaped.reserve(text.size() + text.size() / 8 + 1);
  for (size_t position = 0; position < text.size(); ++position) {
    const char ch = text[position];
    switch (ch) {
      case '\\':
      case '"':
        escaped += '\\';
        escaped += ch;
        break;
      case '\r':
        escaped += '\\';
        escaped += '\r';
        // A CR LF pair is one line end and takes one backslash.
        if (position + 1 < text.size() && text[position + 1] == '\n') {
          escaped += '\n';
          ++position;
        }
        break;
      case '\n':
        escaped += '\\';
        escaped += '\n';
        break;
      default:
        escaped += ch;
        break;
    }
  }
  text = std::move(escaped);
}

void EscapeGuiTextDouble(CLunexString& text) {
  // One pass does the ampersand rule and the double escaping of the special characters: the
  // entities written here hold none of the characters that are escaped after the ampersand.
  CLunexString escaped;
  escaped.reserve(text.size() + text.size() / 4 + 1);
  for (size_t position = 0; position < text.size(); ++position) {
    const char ch = text[position];
    switch (ch) {
      case '&':
        if (GuiTextIsAmpersandEntityAt(text, position)) {
          escaped += kGuiTextAmpersandEntity;
          position += sizeof(kGuiTextAmpersandEntity) - 2;
        } else {
          escaped += kGuiTextAmpersandEntity;
        }
        break;
      case '"':
        escaped += "&amp;quot;";
        break;
      case '<':
        escaped += "&amp;lt;";
        break;
      case '>':
        escaped += "&amp;gt;";
        break;
      case '$':
        escaped += "&amp;#x24;";
        break;
      case '~':
        escaped += "&amp;#x7e;";
        break;
      default:
        escaped += ch;
        break;
    }
  }
  text = std::move(escaped);

  for (const char* tag : kGuiTextPassingTags) {
    const CLunexString doubled = CLunexString("&amp;lt;") + tag + "&amp;gt;";
    const CLunexString single = CLunexString("&lt;") + tag + "&gt;";
    // The counts of replacements are not needed.
    (void)text.Replace(doubled.c_str(), single.c_str());
  }
  (void)text.Replace("&amp;lt;!--", "<!--");
  (void)text.Replace("--&amp;gt;", "-->");
}
