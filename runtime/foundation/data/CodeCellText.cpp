// CodeCellText.cpp - the cell-text codes of the text databases.
#include "foundation/data/CodeCellText.h"

#include "foundation/text/TextHelpers.h"

namespace {

struct CCellTextCode {
  const char* code;
  const char* lowerCode;
  char character;
};

// Decoding order: a text such as "@@S" depends on it, so it is part of the format.
constexpr CCellTextCode kCellTextCodes[] = {
    {"\\N", "\\n", '\n'}, {"\\R", "\\r", '\r'}, {"\\T", "\\t", '\t'}, {"@T", "@t", '\t'},
    {"@L", "@l", ' '},    {"@K", "@k", ','},    {"@P", "@p", '.'},    {"@G", "@g", '#'},
    {"@D", "@d", ':'},    {"@S", "@s", ';'},    {"@@", "@@", '@'},
};

}  // namespace

void CodeCellText(CString& text, bool decode) {
  if (decode) {
    for (const CCellTextCode& code : kCellTextCodes) {
      ReplaceTextByChar(text, code.code, code.character);
      ReplaceTextByChar(text, code.lowerCode, code.character);
    }
    return;
  }
  ReplaceCharByText(text, '\n', "\\N");
  ReplaceCharByText(text, '\r', "\\R");
  ReplaceLeadingChar(text, ' ', "@L");
  ReplaceTrailingChar(text, ' ', "@L");
  ReplaceLeadingChar(text, '\t', "\\T");
  ReplaceTrailingChar(text, '\t', "\\T");
  ReplaceCharByText(text, ';', "@S");
}
