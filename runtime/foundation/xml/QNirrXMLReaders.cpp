// QNirrXMLReaders.cpp - the plain file, string, container and gzip sources of the XML parser.
#include "foundation/xml/QNirrXMLReaders.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "foundation/crypt/QNCryptCompress.h"
#include "foundation/crypt/ZlibLibrary.h"
#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"

namespace irr::io {

// A file that cannot be opened leaves m_file null, and Read then answers 0 as for an empty source.
// Otherwise the size is measured by seeking to the end, with a failed ftell (-1) stored as 0.
QNirrXMLFileReader::QNirrXMLFileReader(const CLunexString& path) : m_file(FOpenUtf8(path, "rb")) {
  if (m_file == nullptr) return;
  if (std::fseek(m_file, 0, SEEK_END) == 0) {
    const long end = std::ftell(m_file);
    m_size = end > 0 ? end : 0;
  }
  // The size probe left the position at the end, so without this rewind the first Read would find
  // no bytes.
  std::fseek(m_file, 0, SEEK_SET);
}

QNirrXMLFileReader::~QNirrXMLFileReader() {
  if (m_file != nullptr) std::fclose(m_file);
}

int QNirrXMLFileReader::Read(void* buffer, int sizeToRead) {
  if (m_file == nullptr || sizeToRead <= 0) return 0;
  return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(sizeToRead), m_file));
}

int QNirrXMLStringReader::Read(void* buffer, int sizeToRead) {
  if (sizeToRead <= 0 || m_position >= m_text.size()) return 0;
  // Copies at most what is left: at position 8 of a 10-byte text, a request for 4 bytes gets 2,
  // and the next call answers 0, which ends the read loop in ExecParser.
  const size_t count = std::min(static_cast<size_t>(sizeToRead), m_text.size() - m_position);
  std::memcpy(buffer, m_text.data() + m_position, count);
  m_position += count;
  return static_cast<int>(count);
}

// Hands over the unread rest without copying and marks it consumed, so a later Read answers 0.
bool QNirrXMLStringReader::GetWholeText(std::string_view& text) {
  text = m_text.substr(std::min(m_position, m_text.size()));
  m_position = m_text.size();
  return true;
}

// Decodes the whole file up front. A failed decode leaves an empty source, while a result above
// the size limit is dropped and also sets m_failed.
QNirrXMLCryptReader::QNirrXMLCryptReader(const CLunexString& path, QNCryptCompress& codec) {
  if (!codec.DecodeFile(path, m_buffer, m_length)) {
    m_buffer.reset();
    m_length = 0;
    return;
  }
  const size_t limit = QNirrZXML::QNirrZXMLReader::GetMaxInflatedSize();
  if (m_length > limit) {
    QNLogTrace::GetInstance().GetStream()
        << "QNirrXMLCryptReader: '" << path << "' decodes beyond " << limit << " bytes\n";
    m_buffer.reset();
    m_length = 0;
    m_failed = true;
  }
}

int QNirrXMLCryptReader::Read(void* buffer, int sizeToRead) {
  if (m_buffer == nullptr || sizeToRead <= 0 || m_position >= m_length) return 0;
  const size_t count = std::min(static_cast<size_t>(sizeToRead), m_length - m_position);
  std::memcpy(buffer, m_buffer.get() + m_position, count);
  m_position += count;
  // The decoded bytes are released as soon as the last one is copied out; later calls see the null
  // buffer and answer 0 or an empty view.
  if (m_position >= m_length) m_buffer.reset();
  return static_cast<int>(count);
}

// The view points into m_buffer, so it holds only while this reader lives. Moving m_position to
// the end makes a later Read return before the line that frees the buffer.
bool QNirrXMLCryptReader::GetWholeText(std::string_view& text) {
  text = m_buffer == nullptr ? std::string_view()
                             : std::string_view(m_buffer.get() + m_position, m_length - m_position);
  m_position = m_length;
  return true;
}

}  // namespace irr::io

namespace QNirrZXML {

namespace {

std::atomic<size_t> g_zxmlMaxInflatedSize{kMaxInflatedXmlSize};

}  // namespace

// Zero restores kMaxInflatedXmlSize. The limit also bounds QNirrXMLCryptReader; each constructor
// loads it once, so a change affects only readers that load it afterwards.
void QNirrZXMLReader::SetMaxInflatedSize(size_t bytes) noexcept {
  g_zxmlMaxInflatedSize.store(bytes != 0 ? bytes : kMaxInflatedXmlSize);
}

size_t QNirrZXMLReader::GetMaxInflatedSize() noexcept { return g_zxmlMaxInflatedSize.load(); }

QNirrZXMLReader::QNirrZXMLReader(const CLunexString& path) {
  // Opened through FOpenUtf8 so the path rules (separators, UTF-8 repair, close-on-exec) hold.
  std::FILE* file = FOpenUtf8(path, "rb");
  if (file == nullptr) return;
  // fclose closes the file's own descriptor, so zlib gets a duplicate that outlives it.
  const int descriptor = dup(fileno(file));
  std::fclose(file);
  if (descriptor < 0) return;
  // Without zlib (the reason is in the log) the file reads as failed.
  const SZlibLibrary* zlib = ZlibLibrary();
  if (zlib == nullptr) {
    close(descriptor);
    m_failed = true;
    return;
  }
  gzFile stream = zlib->GzDopen(descriptor, "rb");
  if (stream == nullptr) {
    // gzdopen takes over the descriptor only on success, so it is closed by hand here; after
    // success GzClose closes it.
    close(descriptor);
    return;
  }
  size_t used = 0;
  bool failed = false;
  const size_t limit = GetMaxInflatedSize();
  for (;;) {
    // Checked before the buffer grows, so m_text never exceeds the limit: with a limit of 2.5
    // steps and two full steps read, the third is refused.
    if (used + kReadStep > limit) {
      QNLogTrace::GetInstance().GetStream()
          << "QNirrZXMLReader: '" << path << "' inflates beyond " << limit << " bytes\n";
      failed = true;
      break;
    }
    m_text.resize(used + kReadStep);
    const int count = zlib->GzRead(stream, m_text.data() + used, static_cast<unsigned>(kReadStep));
    if (count < 0) {
      int code = 0;
      const char* message = zlib->GzError(stream, &code);
      QNLogTrace::GetInstance().GetStream()
          << "QNirrZXMLReader: '" << path << "' read error: " << (message != nullptr ? message : "") << "\n";
      failed = true;
      break;
    }
    used += static_cast<size_t>(count);
    if (count == 0 || zlib->GzEof(stream)) break;
  }
  zlib->GzClose(stream);
  m_failed = failed;
  // Bytes inflated before a failure are discarded, so no partial document remains. On success the
  // resize cuts the unused tail of the last step.
  if (failed) used = 0;
  m_text.resize(used);
  m_text.shrink_to_fit();
}

int QNirrZXMLReader::Read(void* buffer, int sizeToRead) {
  if (sizeToRead <= 0 || m_position >= m_text.size()) return 0;
  const size_t count = std::min(static_cast<size_t>(sizeToRead), m_text.size() - m_position);
  std::memcpy(buffer, m_text.data() + m_position, count);
  m_position += count;
  return static_cast<int>(count);
}

bool QNirrZXMLReader::GetWholeText(std::string_view& text) {
  // Taking substr of a string_view copies nothing; on the string itself it would make a temporary
  // and leave the caller's view dangling.
  text = std::string_view(m_text).substr(std::min(m_position, m_text.size()));
  m_position = m_text.size();
  return true;
}

}  // namespace QNirrZXML
