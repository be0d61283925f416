// RTFTemplateFuzz.cpp - a template document from the input, filled, cut and rewritten.
//
// The input is the document; its first line also gives the value of a dialog variable that the
// document's placeholders may name, so values with braces, dollars and tags reach the escapes.
#include <cstddef>
#include <cstdint>

#include "foundation/text/CLunexString.h"
#include "rtf/RTFTemplate.h"
#include "rtf/RTFText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CLunexString input(reinterpret_cast<const char*>(data), size);
  RTFTemplate::TextMap dialog;
  dialog["V"] = input.substr(0, input.find('\n'));
  dialog["*"] = "0";
  RTFTemplate rtf(nullptr, CLunexString(), &dialog);
  rtf.SetDocument(input);
  (void)rtf.ParseAndReplace("");
  (void)rtf.ParseAndReplace("a");
  rtf.KillTabRowIterators();
  rtf.CharCodesToUnicode();
  (void)rtf.GetBody();
  rtf.SetFormat(false);
  rtf.SetDocument(input);
  (void)rtf.ParseAndReplace("");

  CLunexString cut = input;
  (void)CutTemplateBody(cut);
  CLunexString braces = input;
  (void)RtfCheckAndCorrectSyntax(braces);
  (void)Utf8ToRtfEscapes(input);
  return 0;
}
