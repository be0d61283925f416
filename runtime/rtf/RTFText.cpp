// RTFText.cpp - text operations on RTF documents that need no template.
#include "rtf/RTFText.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "foundation/files/Utf8Conv.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/text/Unicode.h"

namespace {

void AppendUnicodeEscape(CLunexString& out, uint16_t unit) {
  char escape[16];
  const int written =
      std::snprintf(escape, sizeof escape, "\\u%d'", static_cast<int>(static_cast<int16_t>(unit)));
  out.append(escape, static_cast<size_t>(written));
}

// The repair and the escapes of the shorter forms, for a run without four-byte sequences.
void AppendRepairedEscapes(CLunexString& out, const CLunexString& text, size_t from, size_t to) {
  if (from == to) return;
  CLunexString run(text.data() + from, to - from);
  // A run that needed repairing is escaped as repaired.
  (void)MakeValidUtf8(run);
  Utf8ToRtf(run);
  out += run;
}

int RtfHexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// Everything from the start of the text up to and including the first closing after the
// marker; nothing when the marker or its closing is missing.
void CutThroughGroup(CLunexString& text, std::string_view marker, std::string_view closing) {
  const size_t start = text.find(marker);
  if (start == CLunexString::npos) return;
  const size_t end = text.find(closing, start);
  if (end == CLunexString::npos) return;
  text.erase(0, end + closing.size());
}

}  // namespace

CLunexString Utf8ToRtfEscapes(const CLunexString& text) {
  CLunexString out;
  out.reserve(text.size());
  size_t runStart = 0;
  for (size_t pos = 0; pos < text.size(); ++pos) {
    size_t next = pos;
    char32_t code = 0;
    if (!DecodeUtf8CodePoint(text, next, code) || code < 0x10000) continue;
    // A lead byte from 0xF0 is never a continuation byte, so the repair of the run before it
    // reads exactly what a repair of the whole text would read there.
    AppendRepairedEscapes(out, text, runStart, pos);
    std::u16string surrogates;
    AppendCodePointUtf16(surrogates, code);
    for (const char16_t unit : surrogates) AppendUnicodeEscape(out, unit);
    pos = next - 1;
    runStart = next;
  }
  AppendRepairedEscapes(out, text, runStart, text.size());
  return out;
}

void RtfCharCodesToUnicode(CLunexString& text) {
  CLunexString out;
  out.reserve(text.size());
  size_t copied = 0;
  size_t pos = 0;
  while ((pos = text.find("\\'", pos)) != CLunexString::npos) {
    if (pos > 0 && text[pos - 1] == '\\') break;
    if (pos + 4 > text.size()) break;
    const int high = RtfHexDigit(text[pos + 2]);
    const int low = RtfHexDigit(text[pos + 3]);
    if (high < 0 || low < 0) {
      pos += 2;
      continue;
    }
    const int code = high * 16 + low;
    out.append(text, copied, pos - copied);
    char escape[16];
    const int written = std::snprintf(escape, sizeof escape, "\\u%d'", code == 0x80 ? 8364 : code);
    out.append(escape, static_cast<size_t>(written));
    pos += 4;
    copied = pos;
  }
  if (copied == 0) return;
  out.append(text, copied, CLunexString::npos);
  text = std::move(out);
}

bool RtfCheckAndCorrectSyntax(CLunexString& text) {
  size_t opening = 0;
  size_t closing = 0;
  for (char ch : text) {
    if (ch == '{') ++opening;
    if (ch == '}') ++closing;
  }
  if (opening == closing) return true;
  QNLogTrace::GetInstance().GetStream() << "[RTFTemplate: syntax error: '" << text << "']\n";
  for (char& ch : text) {
    if (ch == '{' || ch == '}') ch = ' ';
  }
  return false;
}

CLunexString GetRtfBody(const CLunexString& document) {
  CLunexString body = document;
  // The count of line breaks removed does not matter.
  (void)body.Replace("\r\n", "");
  const size_t last = body.rfind('}');
  if (body.size() >= 5 && last != CLunexString::npos && last + 4 >= body.size()) body.erase(last);
  // Each header group ends where two groups close together; the colour table is one flat group.
  constexpr std::array<std::string_view, 7> kDoubleClosedGroups = {
      "{\\pnsecl", "{\\headerl", "{\\headerf", "{\\headerr", "{\\footerf", "{\\footerr", "{\\stylesheet"};
  for (std::string_view marker : kDoubleClosedGroups) CutThroughGroup(body, marker, "}}");
  CutThroughGroup(body, "{\\colortbl", "}");
  CutThroughGroup(body, "{\\fonttbl", "}}");
  const size_t paragraph = body.find("\\pard\\plain");
  if (paragraph != CLunexString::npos) body.erase(0, paragraph);
  return body;
}

// The count of tags turned does not matter.
void MarkRowIterators(CLunexString& document) { (void)document.Replace("$*$", "$*:$"); }

ERTFTemplateCut CutTemplateBody(CLunexString& document) {
  const size_t startMarker = document.find("$__start__$");
  if (startMarker == CLunexString::npos) return ERTFTemplateCut::NoStartMarker;
  const size_t groupEnd = document.find('}', startMarker);
  if (groupEnd == CLunexString::npos) return ERTFTemplateCut::NoGroupEnd;
  const size_t endMarker = document.find("$__end__$");
  if (endMarker == CLunexString::npos) return ERTFTemplateCut::NoEndMarker;
  const size_t groupStart = document.rfind('{', endMarker);
  if (groupStart == CLunexString::npos) return ERTFTemplateCut::NoGroupStart;
  document =
      groupStart > groupEnd ? document.substr(groupEnd + 1, groupStart - groupEnd - 1) : CLunexString();
  return ERTFTemplateCut::Cut;
}
