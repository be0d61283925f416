// RTFTemplate.h - an RTF document made from a template whose placeholders are filled with values.
//
// A template carries placeholders between dollar signs ("$NAME$", markup inside allowed, so a
// word processor may split a name with formatting). ParseAndReplace replaces each one with a
// value from the catalogue's variable table, the store below the base path, the dialog
// variables or the name itself; table rows tagged "$*:<iterator>$" are repeated once per call
// and dropped at the end with KillTabRowIterators. Documents are joined with AppendDocument and
// written with Write.
//
// Invariants:
//  1. The document is always the text a caller last set, read or changed through these
//     operations; a failed read leaves it empty, any other failure leaves it as it was.
//  2. After every load each "$*$" reads "$*:$", the form the row handling works on.
//  3. Values are data: a "$" in a value is written as "\u36'" so it cannot open a placeholder,
//     and its braces are escaped or neutralised so the document's groups stay balanced.
//  4. Expressions of the variable table resolve at most kMaxRTFExpressionDepth levels deep.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "foundation/text/CLunexString.h"
#include "foundation/text/RegexKit.h"
#include "rtf/RTFText.h"

class CTmpFiles;
class IRTFTemplateServices;

class RTFTemplate {
public:
  using TextMap = std::map<CLunexString, CLunexString>;

  // One row of the variable table: where a placeholder's value comes from and how it is shown.
  struct SVariable {
    CLunexString context;          // "MASKE", "VARMAP", "DLGVAR" or a store node below the base
    CLunexString programVariable;  // the key below the context, or an expression
    CLunexString format;           // printf number format, "preis", a picture format, or empty
    CLunexString flag;             // decimal bits; 2: the value is not translated
  };

  // Loads the variable table through the services' database ("QNTR_EXTERNAL_VARS", else
  // "EXTERNAL_VARS"; none when neither answers). services and dialogVariables may be null and,
  // when given, must outlive the template.
  RTFTemplate(IRTFTemplateServices* services, const CLunexString& storeBasePath,
              const TextMap* dialogVariables);
  RTFTemplate(const RTFTemplate&) = delete;
  RTFTemplate& operator=(const RTFTemplate&) = delete;

  // The document; with expand every picture reference "{docitemref#...}" is replaced by the
  // picture group kept in its file (a reference whose file cannot be read stays as it is).
  CLunexString GetDocument(bool expand) const;
  // Takes the text as the document (after Clear(true)).
  void SetDocument(const CLunexString& text);
  // Clear(true), then the whole file (UTF-8 path). False, the document empty and the line
  // "[RTFTemplate: read error: '<path>']" in the log, when the file cannot be read.
  [[nodiscard]] bool Read(const CLunexString& path);
  // Read, then CutTemplateBody. A failed read gives no result of the cut: false and an empty
  // document; otherwise what the cut found (the document whole unless it was cut).
  [[nodiscard]] bool ReadTemplate(const CLunexString& path, ERTFTemplateCut& cut);
  // Fills the placeholders (see the file comment); the iterator names the template rows that
  // get one filled copy each ("" for "$*:$"). Always true.
  [[nodiscard]] bool ParseAndReplace(const CLunexString& iteratorName);
  // The size of the picture data kept outside the document drops to 0; with emptyDocument the
  // document is emptied too.
  void Clear(bool emptyDocument);
  void SetLanguageID(const CLunexString& languageId) { m_languageId = languageId; }
  void SetKillTabRowOnUndefinedValue(bool kill) { m_killRowOnUndefinedValue = kill; }
  void SetPriceReplace(const CLunexString& text) { m_priceReplace = text; }
  // RTF mode (on after construction); off treats the document as plain text: no rows, no escapes.
  void SetFormat(bool rtfMode) { m_rtfMode = rtfMode; }
  bool IsRtfMode() const { return m_rtfMode; }
  // Writes the document with its linked pictures (copied into the picture folder beside the file)
  // and its picture references expanded; the file is replaced whole (WriteFileVerified). False,
  // with "[RTFTemplate: write error: '<path>']" in the log, when the file or a picture reference
  // cannot be written completely; the previous file then stays as it was.
  [[nodiscard]] bool Write(const CLunexString& path);
  // RTF mode: removes every table row that still carries a row-iterator tag "$*:".
  void KillTabRowIterators();
  // Replaces the first occurrence of search (bytes); false when there is none.
  [[nodiscard]] bool Replace(const CLunexString& search, const CLunexString& replacement);
  // Appends the body of the other document before this document's closing brace, after a page
  // break (pageBreak) and the separator (when not empty). With "TEMP.NO_RTF_HEADER" below the
  // base path reading "NO_RTF_HEADER" the other document goes in whole. The other template's
  // linked pictures are taken over. False, nothing appended, when this document has no "}".
  [[nodiscard]] bool AppendDocument(const RTFTemplate& other, bool pageBreak, const CLunexString& separator);
  // RtfCharCodesToUnicode on the document.
  void CharCodesToUnicode() { RtfCharCodesToUnicode(m_document); }
  // GetRtfBody of the document.
  CLunexString GetBody() const { return GetRtfBody(m_document); }

  // Formats a value in place by the format (empty or "text": unchanged; numbers, prices, linked
  // and embedded pictures). False only for a picture that could not be made; the value is then
  // the image-error text.
  [[nodiscard]] bool FormatValue(CLunexString& value, const CLunexString& format);
  // Turns the value into RTF (translated when asked and short, escaped, its tags turned into
  // groups) and puts it in place of the length bytes at position. Returns the position after it.
  size_t InsertValue(CLunexString value, size_t position, size_t length, bool translate);

  // The variable table as loaded, and whether it came from "QNTR_EXTERNAL_VARS".
  const std::map<CLunexString, SVariable>& GetVariables() const { return m_variables; }
  bool IsExternalVarsTable() const { return m_fromExternalVarsTable; }

private:
  struct SPlaceholder {
    CLunexString name;
    size_t start = 0;   // the opening "$"
    size_t length = 0;  // up to and including the closing "$"
  };

  void LoadVariableTable();
  // RTFTemplatePlaceholders.cpp
  void DuplicateTemplateRows();
  [[nodiscard]] bool FindPlaceholder(size_t from, SPlaceholder& placeholder) const;
  size_t ReplacePlaceholder(const SPlaceholder& placeholder);
  CLunexString Resolve(const CLunexString& expression, int depth);
  CLunexString ResolveVariable(const CLunexString& text, int depth);
  [[nodiscard]] bool FindRow(size_t position, size_t& rowStart, size_t& rowEnd) const;
  bool RowHoldsIterator(size_t position) const;
  // Removes the row around the position and returns where the pass goes on: the row's start, or
  // continueWithoutRow when the position lies in no row (and always in plain-text mode).
  size_t KillRow(size_t position, size_t continueWithoutRow);
  CLunexString StoreValue(const CLunexString& path) const;
  CLunexString ProgramVariablePath(const SVariable& variable) const;
  // RTFTemplateValues.cpp
  CLunexString TranslateText(const CLunexString& text) const;
  void FormatPrice(CLunexString& value) const;
  void FormatNumber(CLunexString& value, const CLunexString& format) const;
  void LinkPicture(CLunexString& value, const CLunexString& options);
  // The folder of the picture reference files; empty without a temporary-file registry.
  CLunexString GetReferenceFolder() const;
  // RTFTemplatePictures.cpp
  // What measuring a picture found: the image library's format (-1 when it does not read the
  // file) and the size in pixels, unless nothing could measure it.
  struct SPictureMeasure {
    int fileType = -1;
    bool measured = false;
    unsigned width = 0;
    unsigned height = 0;
    std::string systemPath;  // the path as the system names the file
  };
  // Embeds the picture the value names (see the file comment of RTFTemplatePictures.cpp). With
  // automatic, a value that names no picture the image library reads stays as it is. False, the
  // value the image-error text and a log line, when no picture could be embedded.
  [[nodiscard]] bool EmbedPicture(CLunexString& value, const CLunexString& options, bool automatic);
  // True when the path names an existing file the image library loads. The format's "/" options
  // (depth, rotation, flips, inversion, dithering, grey) are applied to a copy saved as a new
  // temporary JPEG file, which the path then names; when the copy cannot be saved the path stays.
  [[nodiscard]] bool PrepareImage(CLunexString& path, const CLunexString& options);
  // The size header of the picture at the scale (empty when nothing could measure it) and the
  // image library's format of the file (-1 when it does not read it). Measured once per path;
  // a picture that PrepareImage or ConvertToJpeg loaded is measured already.
  int PictureHeader(const CLunexString& path, CLunexString& header, int scale);
  // Converts the picture to a new temporary JPEG file, which the path then names; false, the
  // path unchanged, when it cannot be loaded or saved.
  [[nodiscard]] bool ConvertToJpeg(CLunexString& path);
  // Keeps the size of a picture just loaded, so that PictureHeader need not load it again.
  void RememberMeasure(const CLunexString& path, const std::string& systemPath, int fileType, unsigned width,
                       unsigned height);
  // The system path kept with the path's measurement, else resolved now.
  std::string KnownSystemPath(const CLunexString& path) const;
  // Appends "\bliptag" and the name hash of the path; nothing for an empty path.
  static void BlipTag(const CLunexString& path, CLunexString& text);
  // Writes the picture group of the file into its reference file and gives the reference.
  // False when there is no temporary folder or the picture or the reference file cannot be read
  // or written.
  [[nodiscard]] bool WritePictureReference(const CLunexString& path, const CLunexString& header,
                                           const char* blip, CLunexString& reference);
  CTmpFiles* GetTempFiles() const;

  std::map<CLunexString, SVariable> m_variables;
  CLunexString m_storeBasePath;
  const TextMap* m_dialogVariables;
  IRTFTemplateServices* m_services;
  CLunexString m_languageId;
  CLunexString m_priceReplace;
  CLunexString m_rowIteratorTag;
  CLunexString m_currentNumberFormat;
  bool m_pictureInserted = false;
  bool m_rtfMode = true;
  bool m_killRowOnUndefinedValue = false;
  CRegex m_numberFormatPattern;
  bool m_utf8 = false;
  bool m_fromExternalVarsTable = false;
  size_t m_outsidePictureSize = 0;
  // source path -> target file name in the picture folder
  std::map<CLunexString, CLunexString> m_linkedPictures;
  // picture path -> what measuring it found
  std::map<CLunexString, SPictureMeasure> m_pictureCache;
  CLunexString m_document;
};
