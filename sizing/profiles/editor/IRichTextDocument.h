// IRichTextDocument.h - the formatted text document a profile report is written into, and the
// writer that saves such a document as an RTF file.
//
// The program's rich-edit control lives in the application shell, above this library; the shell
// installs a writer over it at start-up. Without an installed writer no report file is made.
#pragma once

#include <functional>
#include <vector>

#include "foundation/text/CLunexString.h"

class IRichTextDocument {
public:
  virtual ~IRichTextDocument() = default;
  // Tab stops of the paragraph appended next, in millimetres.
  virtual void SetTabStops(const std::vector<double>& millimetres) = 0;
  // Bold or underline on or off for the text appended next.
  virtual void SetBold(bool on) = 0;
  virtual void SetUnderline(bool on) = 0;
  // The character height 2 points up or down for the text appended next.
  virtual void IncreaseFontSize() = 0;
  virtual void DecreaseFontSize() = 0;
  // The text and a line break.
  virtual void AppendLine(const CLunexString& text) = 0;
  // Makes the text end with an empty line.
  virtual void AppendEmptyLine() = 0;
};

// Fills a new hidden document through the filler and saves it as RTF to the path; false, with a
// log line, when the file cannot be written.
using RichTextFileWriter =
    std::function<bool(const CLunexString& path, const std::function<void(IRichTextDocument&)>& filler)>;

// The writer the reports use; an empty function removes it.
void SetRichTextFileWriter(RichTextFileWriter writer);
const RichTextFileWriter& GetRichTextFileWriter();
