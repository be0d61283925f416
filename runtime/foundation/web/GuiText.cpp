// GuiText.cpp - the GUI escapings (double, single, script) and the name helpers of the pages.
#include "foundation/web/GuiText.h"

#include <atomic>
#include <utility>

#include "foundation/files/Utf8Conv.h"

namespace {

std::atomic<bool> g_guiTextUtf8Screen{false};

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

// What the characters the GUI escapings replace become.
struct CGuiTextEntities {
  const char* quote;
  const char* less;
  const char* greater;
  const char* dollar;
  const char* tilde;
};

constexpr CGuiTextEntities kGuiTextDoubleEntities{"&amp;quot;", "&amp;lt;", "&amp;gt;", "&amp;#x24;",
                                                  "&amp;#x7e;"};
constexpr CGuiTextEntities kGuiTextSingleEntities{"&quot;", "&lt;", "&gt;", "&#x24;", "&#x7e;"};

// One pass does the ampersand rule ("&amp;" kept, every other "&" escaped once) and the escaping
// of the special characters: the entities written here hold none of the characters escaped after
// the ampersand, so no replacement sees the output of another.
void EscapeGuiTextCharacters(CLunexString& text, const CGuiTextEntities& entities) {
  if (IsGuiTextUtf8Screen()) (void)MakeValidUtf8(text);  // whether it changed does not matter
  CLunexString escaped;
  escaped.reserve(text.size() + text.size() / 4 + 1);
  for (size_t position = 0; position < text.size(); ++position) {
    const char ch = text[position];
    switch (ch) {
      case '&':
        escaped += kGuiTextAmpersandEntity;
        if (GuiTextIsAmpersandEntityAt(text, position)) position += sizeof(kGuiTextAmpersandEntity) - 2;
        break;
      case '"':
        escaped += entities.quote;
        break;
      case '<':
        escaped += entities.less;
        break;
      case '>':
        escaped += entities.greater;
        break;
      case '$':
        escaped += entities.dollar;
        break;
      case '~':
        escaped += entities.tilde;
        break;
      default:
        escaped += ch;
        break;
    }
  }
  text = std::move(escaped);
}

// The Latin-1 letters of the url and file-name helpers, as UTF-8.
struct CGuiTextLetter {
  const char* utf8;
  const char* urlCode;
  const char* fileName;  // null: left as it is in file names
};

constexpr CGuiTextLetter kGuiTextLetters[] = {
    {"\xC3\xA4", "%E4", "ae"},     {"\xC3\xB6", "%F6", "oe"},     {"\xC3\xBC", "%FC", "ue"},
    {"\xC3\x84", "%C4", "AE"},     {"\xC3\x96", "%D6", "OE"},     {"\xC3\x9C", "%DC", "UE"},
    {"\xC3\x9F", "%DF", nullptr},  {"\xC3\xA0", "%E0", nullptr},  {"\xC3\xA1", "%E1", nullptr},
    {"\xC3\xA2", "%E2", nullptr},  {"\xC3\xA8", "%E8", "egrave"}, {"\xC3\xA9", "%E9", "eegue"},
    {"\xC3\xA7", "%E7", "ccedil"},
};

}  // namespace

void SetGuiTextUtf8Screen(bool on) { g_guiTextUtf8Screen.store(on); }

bool IsGuiTextUtf8Screen() { return g_guiTextUtf8Screen.load(); }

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

void RestoreGuiFormattingTags(CLunexString& text) {
  if (text.find("&amp;lt;") == std::string::npos && text.find("--&amp;gt;") == std::string::npos) return;
  for (const char* tag : kGuiTextPassingTags) {
    const CLunexString doubled = CLunexString("&amp;lt;") + tag + "&amp;gt;";
    const CLunexString single = CLunexString("&lt;") + tag + "&gt;";
    // The counts of replacements are not needed.
    (void)text.Replace(doubled.c_str(), single.c_str());
  }
  (void)text.Replace("&amp;lt;!--", "<!--");
  (void)text.Replace("--&amp;gt;", "-->");
}

void EscapeGuiTextDouble(CLunexString& text) {
  EscapeGuiTextCharacters(text, kGuiTextDoubleEntities);
  RestoreGuiFormattingTags(text);
}

void EscapeXmlText(CLunexString& text) {
  EscapeGuiTextCharacters(text, kGuiTextSingleEntities);
  (void)text.Replace("&lt;br&gt;", "<br>");  // the count is not needed
}

void UnescapeMarkers(CLunexString& text) {
  (void)text.Replace("&amp;#x24;", "$");  // the counts are not needed
  (void)text.Replace("&amp;#x7e;", "~");
}

void EscapeEqualSign(CLunexString& text) {
  (void)text.Replace("=", "&amp;equal;");  // the count is not needed
}

void UrlEncodeLatin1(CLunexString& text) {
  // The counts of replacements are not needed.
  (void)text.Replace(" ", "%20");
  for (const CGuiTextLetter& letter : kGuiTextLetters) (void)text.Replace(letter.utf8, letter.urlCode);
}

void MakeFileNameSafe(CLunexString& text) {
  CLunexString safe;
  safe.reserve(text.size());
  for (const char ch : text) {
    if (ch == '\\' || ch == '/' || ch == ':') {
      safe += '_';
    } else if (ch != ' ' && ch != '.') {
      safe += ch;
    }
  }
  for (const CGuiTextLetter& letter : kGuiTextLetters) {
    if (letter.fileName != nullptr) (void)safe.Replace(letter.utf8, letter.fileName);  // count not needed
  }
  text = std::move(safe);
}

bool EqualsText(const CLunexString& text, const CLunexString& other) {
  return static_cast<const std::string&>(text) == static_cast<const std::string&>(other);
}

void ResizeText(CLunexString& text, size_t length) { text.resize(length, '\0'); }

void InsertText(CLunexString& text, size_t position, const CLunexString& piece) {
  text.insert(position, piece);
}
