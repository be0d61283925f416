// LexerFuzz.cpp - libFuzzer target for the Orbisk token reader and the declaration scanner.
//
// Script texts come from files and the table SCRIPTS, and EvalString reads texts that
// programs assemble. The first byte picks the source kind, the reading options and the language
// mode; the rest (cut at 64 KiB) is the text. Checked: nothing crashes or reads outside the
// text, every token but the end consumes at least one character (so reading always ends), token
// ends lie inside the text, a peek followed by a read gives the same token, and the scanner
// makes progress the same way.
#include "script/engine/lexer/Lexer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "script/engine/lexer/DeclarationScanner.h"
#include "script/engine/values/OBVal.h"

namespace {

constexpr size_t kLexerFuzzMaxInput = 65536;

void LexerFuzzCheck(bool condition) {
  if (!condition) std::abort();
}

void LexerFuzzTokens(QNB::CScriptSource& source, int length) {
  QNB::Token token;
  QNB::Token peeked;
  int previousOffset = source.GetOffset();
  for (int count = 0;; ++count) {
    LexerFuzzCheck(count <= length + 1);
    const int saved = source.GetPosition();
    QNB::ReadToken(source, peeked, true);
    source.SetPosition(saved);
    QNB::ReadToken(source, token, false);
    LexerFuzzCheck(token.kind == peeked.kind && token.text == peeked.text && token.end == peeked.end);
    if (token.kind == QNB::kTokEnd) return;
    LexerFuzzCheck(token.end > previousOffset && token.end <= length);
    previousOffset = token.end;
  }
}

void LexerFuzzScanner(const std::string& text) {
  QNB::CScriptSource source(text.c_str(), static_cast<int>(text.size()));
  QNB::TokLexerReader reader(&source);
  QNB::CDeclarationScanner scanner(reader);
  scanner.SetIdentifierCharacters("_,~");
  CLunexString piece;
  const int length = static_cast<int>(text.size());
  for (int count = 0;; ++count) {
    LexerFuzzCheck(count <= length + 1);
    const int before = reader.GetPosition();
    if (count % 3 == 2) {
      piece.clear();
      const bool found = scanner.ReadText(piece, '$', CLunexString("END"));
      if (!found) {
        LexerFuzzCheck(reader.GetPosition() == before);
        return;
      }
    } else if (scanner.NextToken(piece, true) == QNB::CDeclarationScanner::kEnd) {
      return;
    }
    LexerFuzzCheck(reader.GetPosition() > before && reader.GetPosition() <= length);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (size > kLexerFuzzMaxInput) size = kLexerFuzzMaxInput;
  const uint8_t options = data[0];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const uint32_t modes[] = {QNB::kModeDefault, QNB::kModeEcmaWord, QNB::kModeFullEcmaWord, QNB::kModeDefault};
  QNB::SetLanguageMode(modes[(options >> 4) & 0x3]);

  const bool fromScript = (options & 0x01) != 0;
  if (fromScript) {
    QNB::CScriptSource source(CLunexString("fuzz.b"));
    source.AddText(CLunexString("fuzz.b"), CLunexString(text));
    source.AppendName(CLunexString("fuzz.b"));
    source.SelectCurrentName();
    source.SetDollarStartsNames((options & 0x02) != 0);
    source.SetInIsKeyword((options & 0x04) != 0);
    LexerFuzzTokens(source, source.GetLength());
  } else {
    QNB::CScriptSource source(text.data(), static_cast<int>(text.size()));
    source.SetSkipSemicolons((options & 0x08) != 0);
    LexerFuzzTokens(source, source.GetLength());
  }
  LexerFuzzScanner(text);
  return 0;
}
