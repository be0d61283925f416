// QNirrXMLReaders.h - the byte sources the XML event parser reads from.
//
// The parser pulls its input through IFileReadCallBack: read up to n bytes, tell the total size.
// Four sources exist: a plain file, a container file of the program's encrypted and compressed
// format, a gzip file and a text in memory. A source that cannot be opened is an empty source
// (size 0, reads nothing); the parser then sees no element and fails without a log line. The file
// source streams; the string, container and gzip sources hold the whole text in memory and hand
// it to the parser in one piece (GetWholeText). The gzip and container sources stop at one size
// bound (QNirrZXMLReader::SetMaxInflatedSize); a source that stopped there, or whose stream broke,
// has failed (HasFailed), and the parse ends as a parse error.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/FoundationLimits.h"
#include "foundation/text/CLunexString.h"

class QNCryptCompress;

namespace irr::io {

class IFileReadCallBack {
public:
  virtual ~IFileReadCallBack() = default;
  // Copies up to sizeToRead bytes into buffer and answers how many; 0 at the end.
  [[nodiscard]] virtual int Read(void* buffer, int sizeToRead) = 0;
  // The total number of bytes the source holds.
  virtual long GetSize() = 0;
  // A source that holds its whole text in memory hands out the part not yet read (valid while
  // the source lives) and answers true; the parser then reads it in one step. False for sources
  // that stream.
  [[nodiscard]] virtual bool GetWholeText(std::string_view& text) {
    (void)text;
    return false;
  }
  // True when the source stopped at its size bound or its stream broke (logged by the source):
  // what it holds is not the file's text.
  virtual bool HasFailed() const { return false; }
};

// A file opened with FOpenUtf8 ("rb"), closed on destruction.
class QNirrXMLFileReader : public IFileReadCallBack {
public:
  explicit QNirrXMLFileReader(const CLunexString& path);
  ~QNirrXMLFileReader() override;
  QNirrXMLFileReader(const QNirrXMLFileReader&) = delete;
  QNirrXMLFileReader& operator=(const QNirrXMLFileReader&) = delete;

  [[nodiscard]] int Read(void* buffer, int sizeToRead) override;
  long GetSize() override { return m_size; }

private:
  std::FILE* m_file = nullptr;
  long m_size = 0;
};

// A text in memory; the text must outlive the reader.
class QNirrXMLStringReader : public IFileReadCallBack {
public:
  explicit QNirrXMLStringReader(std::string_view text) : m_text(text) {}

  [[nodiscard]] int Read(void* buffer, int sizeToRead) override;
  long GetSize() override { return static_cast<long>(m_text.size()); }
  [[nodiscard]] bool GetWholeText(std::string_view& text) override;

private:
  std::string_view m_text;
  size_t m_position = 0;
};

// The plain text of a container file, decoded by the codec when the reader is made. A codec
// failure gives an empty source; a plain text above the size bound of the inflating sources
// (QNirrZXMLReader::GetMaxInflatedSize) is dropped and the source has failed (logged). The buffer
// is freed as soon as its last byte is delivered.
class QNirrXMLCryptReader : public IFileReadCallBack {
public:
  QNirrXMLCryptReader(const CLunexString& path, QNCryptCompress& codec);

  [[nodiscard]] int Read(void* buffer, int sizeToRead) override;
  long GetSize() override { return static_cast<long>(m_length); }
  [[nodiscard]] bool GetWholeText(std::string_view& text) override;
  bool HasFailed() const override { return m_failed; }

private:
  std::unique_ptr<char[]> m_buffer;
  size_t m_length = 0;
  size_t m_position = 0;
  bool m_failed = false;
};

}  // namespace irr::io

namespace QNirrZXML {

// A gzip file, inflated completely into memory in steps of kReadStep bytes, then served like a
// text in memory. A file that does not open gives an empty source; a stream error or an inflated
// size above the process's limit (GetMaxInflatedSize) an empty source that has failed (logged).
class QNirrZXMLReader : public irr::io::IFileReadCallBack {
public:
  // The buffer grows by this much before each read.
  static constexpr size_t kReadStep = 0x10000;

  // The largest text the gzip and container sources accept from now on (0: kMaxInflatedXmlSize
  // again); for a setting of the program.
  static void SetMaxInflatedSize(size_t bytes) noexcept;
  static size_t GetMaxInflatedSize() noexcept;

  explicit QNirrZXMLReader(const CLunexString& path);

  [[nodiscard]] int Read(void* buffer, int sizeToRead) override;
  long GetSize() override { return static_cast<long>(m_text.size()); }
  [[nodiscard]] bool GetWholeText(std::string_view& text) override;
  bool HasFailed() const override { return m_failed; }

private:
  std::string m_text;
  size_t m_position = 0;
  bool m_failed = false;
};

}  // namespace QNirrZXML
