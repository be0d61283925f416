// RTFTemplateFuzz.cpp - a template document from the input, filled, cut and rewritten; its first
// line also as a picture format, and the whole input as picture bytes.
//
// The input is the document; its first line also gives the value of a dialog variable that the
// document's placeholders may name, so values with braces, dollars and tags reach the escapes.
// When that line starts with a picture format ("pic...", "expic...") it is the format of a
// picture the target draws once (wide enough that its goal sizes need halving), so options and
// scales reach the picture code; the input's bytes are measured as a metafile the image library
// does not read.
#include <FreeImage.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/files/CTmpFiles.h"
#include "foundation/text/CLunexString.h"
#include "platform/desktop/SystemPicture.h"
#include "rtf/IRTFTemplateServices.h"
#include "rtf/RTFTemplate.h"
#include "rtf/RTFText.h"

namespace {

// A private folder for the picture, the JPEG copies and the reference files, removed at exit.
class CRtfFuzzPictures final : public IRTFTemplateServices {
public:
  CRtfFuzzPictures() {
    std::string folder = (std::filesystem::temp_directory_path() / "rtf-fuzz-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr || !m_tempFiles.SetTempDir(folder) ||
        !m_tempFiles.AddDirectory(folder))
      std::abort();
    m_picture = folder + "/wide.png";
    FIBITMAP* bitmap = FreeImage_Allocate(2200, 1, 24);
    if (bitmap == nullptr || FreeImage_Save(FIF_PNG, bitmap, m_picture.c_str(), 0) == FALSE) std::abort();
    FreeImage_Unload(bitmap);
  }

  CLunexString Translate(const CLunexString& textId, const CLunexString&) override { return textId; }
  CLunexString GetLocaleText() override { return {}; }
  CDBServer* GetDatabaseServer() override { return nullptr; }
  CTmpFiles* GetTempFiles() override { return &m_tempFiles; }

  const CLunexString& Picture() const { return m_picture; }
  // The copies and reference files of one input go with it, so the folder does not grow.
  void DeleteCopies() { m_tempFiles.DeleteAll(false); }

private:
  CTmpFiles m_tempFiles;
  CLunexString m_picture;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CLunexString input(reinterpret_cast<const char*>(data), size);
  const CLunexString firstLine = input.substr(0, input.find('\n'));
  RTFTemplate::TextMap dialog;
  dialog["V"] = firstLine;
  dialog["*"] = "0";
  RTFTemplate rtf(nullptr, CLunexString(), &dialog);
  rtf.SetDocument(input);
  // The target looks for crashes, leaks and undefined behaviour: every call below runs for its
  // work on the input, and none of the answers is wrong to drop.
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

  // Pictures cost file work, so only a first line that names a picture format reaches them.
  if (firstLine.starts_with("pic") || firstLine.starts_with("expic")) {
    static CRtfFuzzPictures pictures;
    RTFTemplate pictureTemplate(&pictures, CLunexString(), nullptr);
    CLunexString value = pictures.Picture();
    (void)pictureTemplate.FormatValue(value, firstLine);
    pictureTemplate.SetDocument(value);
    (void)pictureTemplate.GetDocument(true);
    pictures.DeleteCopies();
  }
  int32_t width = 0;
  int32_t height = 0;
  (void)MeasureSystemPicture(input, width, height);
  return 0;
}
