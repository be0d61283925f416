// FileStreamClass.cpp - the FileStream methods over a C library stream, with the UTF-8 and
// UTF-16LE translation of wide streams.
#include "script/bindings/FileStreamClass.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/files/FileUtil.h"
#include "foundation/files/Utf8Conv.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/web/TextEncodings.h"
#include "platform/text/Unicode.h"
#include "script/bindings/Functors.h"
#include "script/engine/symbols/Symt.h"

namespace QNB {

namespace {

// ---- Opening --------------------------------------------------------------------------------

struct SFileStreamOpened {
  std::FILE* file = nullptr;
  EFileStreamEncoding encoding = EFileStreamEncoding::kBytes;
};

// The encoding named after "ccs=", letter case free; false for a name the stream does not know.
bool FileStreamEncodingByName(CLunexString name, EFileStreamEncoding& encoding) {
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())) != 0) name.pop_back();
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name == "UTF-8") {
    encoding = EFileStreamEncoding::kUtf8;
    return true;
  }
  if (name == "UTF-16LE" || name == "UNICODE") {
    encoding = EFileStreamEncoding::kUtf16Le;
    return true;
  }
  return false;
}

// Skips the byte-order mark of the encoding at the start of a file opened for reading.
void FileStreamSkipByteOrderMark(std::FILE* file, EFileStreamEncoding encoding) {
  static const unsigned char kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
  static const unsigned char kUtf16Mark[] = {0xFF, 0xFE};
  const unsigned char* mark = encoding == EFileStreamEncoding::kUtf8 ? kUtf8Mark : kUtf16Mark;
  const size_t length = encoding == EFileStreamEncoding::kUtf8 ? sizeof kUtf8Mark : sizeof kUtf16Mark;
  unsigned char start[3] = {};
  const size_t got = std::fread(start, 1, length, file);
  if (got == length && std::equal(start, start + length, mark)) return;
  std::clearerr(file);
  // A stream that cannot seek back (a pipe) goes on after the bytes read; a file always can.
  (void)std::fseek(file, 0, SEEK_SET);
}

// Opens the path: a mode with "ccs=" opens the file in byte mode with the text before it, any
// other mode goes to the C library as it is.
SFileStreamOpened FileStreamOpen(const CLunexString& path, const CLunexString& mode) {
  SFileStreamOpened opened;
  const size_t ccs = mode.find("ccs=");
  if (ccs == CLunexString::npos) {
    opened.file = FOpenUtf8(path, mode);
    return opened;
  }
  if (!FileStreamEncodingByName(mode.substr(ccs + 4), opened.encoding)) return opened;
  CLunexString base = mode.substr(0, ccs);
  while (!base.empty() && (base.back() == ',' || base.back() == ' ')) base.pop_back();
  base.erase(std::remove(base.begin(), base.end(), 't'), base.end());
  if (base.find('b') == CLunexString::npos) base += 'b';
  opened.file = FOpenUtf8(path, base);
  if (opened.file != nullptr && !base.empty() && base.front() == 'r')
    FileStreamSkipByteOrderMark(opened.file, opened.encoding);
  return opened;
}

// ---- Wide streams ---------------------------------------------------------------------------

// The next UTF-16 unit of a wide stream, -1 at the end. A UTF-8 character above U+FFFF gives its
// high surrogate and leaves the low one pending; a broken sequence gives U+FFFD.
int FileStreamGetUnit(std::FILE* file, EFileStreamEncoding encoding, int& pending) {
  if (pending >= 0) {
    const int unit = pending;
    pending = -1;
    return unit;
  }
  if (encoding == EFileStreamEncoding::kUtf16Le) {
    const int low = std::fgetc(file);
    if (low == EOF) return -1;
    const int high = std::fgetc(file);
    if (high == EOF) return -1;
    return low | (high << 8);
  }
  const int lead = std::fgetc(file);
  if (lead == EOF) return -1;
  if (lead < 0x80) return lead;
  int more = 0;
  unsigned int code = 0;
  if ((lead & 0xE0) == 0xC0) {
    more = 1;
    code = static_cast<unsigned int>(lead) & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    more = 2;
    code = static_cast<unsigned int>(lead) & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    more = 3;
    code = static_cast<unsigned int>(lead) & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int i = 0; i < more; ++i) {
    const int next = std::fgetc(file);
    if (next == EOF) return 0xFFFD;
    if ((next & 0xC0) != 0x80) {
      // One byte pushed back after one read: the C library always takes one.
      (void)std::ungetc(next, file);
      return 0xFFFD;
    }
    code = (code << 6) | (static_cast<unsigned int>(next) & 0x3F);
  }
  if (code > 0x10FFFF) return 0xFFFD;
  if (code < 0x10000) return static_cast<int>(code);
  code -= 0x10000;
  pending = static_cast<int>(0xDC00 + (code & 0x3FF));
  return static_cast<int>(0xD800 + (code >> 10));
}

// Writes the UTF-16 units in the file's encoding; true when all were written. Surrogate pairs
// become one four-byte UTF-8 character, a lone surrogate U+FFFD.
bool FileStreamPutUnits(std::FILE* file, EFileStreamEncoding encoding, const char16_t* units, size_t count) {
  std::string bytes;
  if (encoding == EFileStreamEncoding::kUtf16Le) {
    bytes.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
      bytes += static_cast<char>(units[i] & 0xFF);
      bytes += static_cast<char>(units[i] >> 8);
    }
  } else {
    bytes = Utf16ToUtf8(std::u16string_view(units, count));
  }
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// Writes the text as the stream's flags ask: wide streams as UTF-16 units; with the text flag up
// to the first NUL (the C library's string write), otherwise every unit as a block.
bool FileStreamWriteText(std::FILE* file, EFileStreamEncoding encoding, bool wide, bool text,
                         const CLunexString& data) {
  if (file == nullptr) return false;
  if (wide) {
    std::u16string units;
    // The count of units it answers is units.size().
    (void)Utf8ToWideString(data, units);
    // The engine's decoding already stops at the first NUL.
    return FileStreamPutUnits(file, encoding, units.data(), units.size());
  }
  if (text) return std::fputs(data.c_str(), file) >= 0;
  return std::fwrite(data.data(), 1, data.size(), file) == data.size();
}

OBVal FileStreamUndefined() {
  OBVal value;
  value.SetUndefined();
  return value;
}

// The file's length in bytes, 0 when it cannot be read.
int64_t FileStreamLength(std::FILE* file) {
  struct stat status {};
  return fstat(fileno(file), &status) == 0 ? static_cast<int64_t>(status.st_size) : 0;
}

// ---- The static functions -------------------------------------------------------------------

OBVal FileStreamReadFile(ArgSymt& arguments) {
  const OBVal* path = ArgumentAt(arguments, 0);
  if (path == nullptr || !path->IsString()) return FileStreamUndefined();
  CLunexString mode = arguments.Count() >= 2 ? ArgumentText(arguments, 1) : CLunexString();
  if (mode.empty()) mode = "rb";
  bool wide = false;
  bool text = false;
  FileStreamModeFlags(mode, wide, text);
  const SFileStreamOpened opened = FileStreamOpen(CLunexString(path->GetString()), mode);
  if (opened.file == nullptr) return FileStreamUndefined();
  OBVal result;
  if (wide) {
    std::u16string units;
    int pending = -1;
    for (int unit = FileStreamGetUnit(opened.file, opened.encoding, pending); unit >= 0;
         unit = FileStreamGetUnit(opened.file, opened.encoding, pending))
      units += static_cast<char16_t>(unit);
    result.SetString(units);
  } else {
    QNMemBuffer<char> bytes;
    const int64_t length = FileStreamLength(opened.file);
    std::string content;
    if (length > 0 && static_cast<uint64_t>(length) < UINT32_MAX)
      content.reserve(static_cast<size_t>(length));
    char block[65536];
    for (size_t got = std::fread(block, 1, sizeof block, opened.file); got > 0;
         got = std::fread(block, 1, sizeof block, opened.file))
      content.append(block, got);
    const CLunexString encoding = arguments.Count() >= 3 ? ArgumentText(arguments, 2) : CLunexString();
    if (encoding == "base64" || encoding == "base64_encode") {
      CLunexString encoded;
      if (content.size() < UINT32_MAX &&
          (content.empty() || bytes.Alloc(static_cast<uint32_t>(content.size())))) {
        if (!content.empty()) std::copy(content.begin(), content.end(), bytes.GetData());
        Base64Encode(bytes, encoded);
      }
      result.SetString(encoded.data(), static_cast<int>(encoded.size()));
    } else {
      const size_t end = std::min(content.find('\0'), content.size());
      result.SetString(content.data(), static_cast<int>(end));
    }
  }
  // A stream only read: its close loses nothing.
  (void)std::fclose(opened.file);
  return result;
}

OBVal FileStreamWriteFile(ArgSymt& arguments) {
  const OBVal* path = ArgumentAt(arguments, 0);
  const OBVal* data = ArgumentAt(arguments, 1);
  if (path == nullptr || data == nullptr || !path->IsString() || !data->IsString()) return OBVal(false);
  CLunexString mode = arguments.Count() >= 3 ? ArgumentText(arguments, 2) : CLunexString();
  if (mode.empty()) mode = "wb";
  if (mode == "a") mode = "ab";
  bool wide = false;
  bool text = false;
  FileStreamModeFlags(mode, wide, text);
  const SFileStreamOpened opened = FileStreamOpen(CLunexString(path->GetString()), mode);
  if (opened.file == nullptr) return OBVal(false);
  const CLunexString content(data->GetString());
  const CLunexString encoding = arguments.Count() >= 4 ? ArgumentText(arguments, 3) : CLunexString();
  bool written = false;
  if (encoding == "base64" || encoding == "base64_decode") {
    QNMemBuffer<char> bytes;
    if (Base64Decode(content, bytes)) {
      const size_t length = bytes.GetLength();
      written = length == 0 || std::fwrite(bytes.GetData(), 1, length, opened.file) == length;
    }
  } else {
    written = FileStreamWriteText(opened.file, opened.encoding, wide, text, content);
  }
  if (std::fclose(opened.file) != 0) written = false;
  return OBVal(written);
}

}  // namespace

void FileStreamModeFlags(CLunexString& mode, bool& wide, bool& text) {
  for (char& c : mode) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (size_t at = mode.find("utf8"); at != CLunexString::npos; at = mode.find("utf8", at + 5))
    mode.replace(at, 4, "utf-8");
  const size_t ccs = mode.find("ccs=");
  const size_t t = mode.find('t');
  wide = ccs != CLunexString::npos;
  text = t != CLunexString::npos && (!wide || t < ccs);
}

IObjectBind* Bind_FileStream::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_FileStream(), context, node, table, true);
}

void Bind_FileStream::AddStatics(QNBExecContext* /*context*/, OBVal* classValue) {
  static const CStaticFunctionTable statics(
      {{"readFile", -1, &FileStreamReadFile}, {"writeFile", -1, &FileStreamWriteFile}});
  statics.AddTo(classValue);
}

Bind_FileStream::~Bind_FileStream() { Close(); }

bool Bind_FileStream::RegisterMethods(bool rebind) {
  if (GetTable() == nullptr) return false;
  // Only values of this one type are held, and SetValue refuses only another type.
  if (!rebind) (void)SetValue(new QNBValue<std::FILE*>(&m_file, false), false);
  using Self = Bind_FileStream;
  return AddMethod("FileStream", *this, 2, MakeFunctor(this, &Self::Construct)) &&
         AddMethod("open", *this, 2, MakeFunctor(this, &Self::Open)) &&
         AddMethod("close", *this, 0, MakeFunctor(this, &Self::Close)) &&
         AddMethod("setBufferSize", *this, 1, MakeFunctor(this, &Self::SetBufferSize)) &&
         AddMethod("getBufferSize", *this, 0, MakeFunctor(this, &Self::GetBufferSize)) &&
         AddMethod("readLine", *this, 0, MakeFunctor(this, &Self::ReadLine)) &&
         AddMethod("read", *this, 1, MakeFunctor(this, &Self::Read)) &&
         AddMethod("writeLine", *this, -1, new QNBArgsFunctor<Self, bool>(this, &Self::WriteLine)) &&
         AddMethod("write", *this, 1, MakeFunctor(this, &Self::Write)) &&
         AddMethod("isOpen", *this, 0, MakeFunctor(this, &Self::IsOpen)) &&
         AddMethod("eof", *this, 0, MakeFunctor(this, &Self::Eof)) &&
         AddMethod("flush", *this, 0, MakeFunctor(this, &Self::Flush)) &&
         AddMethod("getChar", *this, 0, MakeFunctor(this, &Self::GetChar)) &&
         AddMethod("putChar", *this, 1, MakeFunctor(this, &Self::PutChar)) &&
         AddMethod("error", *this, 0, MakeFunctor(this, &Self::Error)) &&
         AddMethod("ok", *this, 0, MakeFunctor(this, &Self::Ok)) &&
         AddMethod("getSize", *this, 0, MakeFunctor(this, &Self::GetSize)) &&
         AddMethod("tell", *this, 0, MakeFunctor(this, &Self::Tell)) &&
         AddMethod("seek", *this, 2, MakeFunctor(this, &Self::Seek)) &&
         AddMethod("fromCurrent", *this, 0, MakeFunctor(this, &Self::FromCurrent)) &&
         AddMethod("fromEnd", *this, 0, MakeFunctor(this, &Self::FromEnd)) &&
         AddMethod("fromStart", *this, 0, MakeFunctor(this, &Self::FromStart)) &&
         AddMethod("rewind", *this, 0, MakeFunctor(this, &Self::Rewind)) &&
         AddMethod("readBinaryInt", *this, 0, MakeFunctor(this, &Self::ReadBinaryInt)) &&
         AddMethod("writeBinaryInt", *this, 1, MakeFunctor(this, &Self::WriteBinaryInt));
}

void Bind_FileStream::Construct(const CLunexString& path, const CLunexString& mode) {
  // A constructor has no result: a stream that did not open shows it in isOpen and ok.
  (void)Open(path, mode);
}

bool Bind_FileStream::Open(const CLunexString& path, const CLunexString& mode) {
  Close();
  const SFileStreamOpened opened = FileStreamOpen(path, mode);
  if (opened.file == nullptr) return false;
  m_file = opened.file;
  m_encoding = opened.encoding;
  m_pendingUnit = -1;
  CLunexString flags = mode;
  FileStreamModeFlags(flags, m_wide, m_text);
  return true;
}

void Bind_FileStream::Close() {
  if (m_file == nullptr) return;
  // "close" has no result: a close that fails (the bytes still buffered not written) is logged.
  if (std::fclose(m_file) != 0) {
    const int error = errno;
    QNLogTrace::GetInstance().GetStream()
        << "[ORBISK: FileStream: closing the file failed: " << std::strerror(error) << "]\n";
  }
  m_file = nullptr;
  m_pendingUnit = -1;
}

void Bind_FileStream::SetBufferSize(unsigned int size) { m_bufferSize = size; }

unsigned int Bind_FileStream::GetBufferSize() const { return m_bufferSize; }

CLunexString Bind_FileStream::ReadLine() {
  if (m_file == nullptr) return {};
  // A line is read with buffer size units of room, the terminator included; a buffer that
  // cannot be had reads nothing.
  if (m_wide) {
    unsigned short* units = m_units.Alloc(m_bufferSize);
    if (units == nullptr) return {};
    uint32_t count = 0;
    while (count + 1 < m_bufferSize) {
      const int unit = FileStreamGetUnit(m_file, m_encoding, m_pendingUnit);
      if (unit < 0) break;
      units[count++] = static_cast<unsigned short>(unit);
      if (unit == '\n') break;
    }
    units[count] = 0;
    CLunexString line;
    WideToUtf8String(reinterpret_cast<const char16_t*>(units), line);
    return line;
  }
  char* bytes = m_bytes.Alloc(m_bufferSize);
  if (bytes == nullptr) return {};
  const int room = static_cast<int>(std::min<unsigned int>(m_bufferSize, INT_MAX));
  if (std::fgets(bytes, room, m_file) == nullptr) return {};
  return CLunexString(bytes);
}

CLunexString Bind_FileStream::Read(unsigned int count) {
  if (m_file == nullptr || count == 0) return {};
  if (m_wide) {
    unsigned short* units = m_units.Alloc(count);
    if (units == nullptr) return {};
    uint32_t got = 0;
    while (got < count) {
      const int unit = FileStreamGetUnit(m_file, m_encoding, m_pendingUnit);
      if (unit < 0) break;
      units[got++] = static_cast<unsigned short>(unit);
    }
    units[got] = 0;
    CLunexString text;
    WideToUtf8String(reinterpret_cast<const char16_t*>(units), text);
    return text;
  }
  char* bytes = m_bytes.Alloc(count);
  if (bytes == nullptr) return {};
  const size_t got = std::fread(bytes, 1, count, m_file);
  bytes[got] = '\0';
  return CLunexString(bytes);
}

bool Bind_FileStream::WriteLine(ArgSymt& arguments) { return Write(ArgumentText(arguments, 0) + "\n"); }

bool Bind_FileStream::Write(const CLunexString& text) {
  return FileStreamWriteText(m_file, m_encoding, m_wide, m_text, text);
}

bool Bind_FileStream::IsOpen() const { return m_file == nullptr; }

bool Bind_FileStream::Eof() const { return m_file == nullptr || std::feof(m_file) != 0; }

void Bind_FileStream::Flush() {
  // A failed flush sets the stream's error indicator, which "error" and "ok" report.
  if (m_file != nullptr) (void)std::fflush(m_file);
}

int Bind_FileStream::GetChar() {
  if (m_file == nullptr) return 0;
  if (m_wide) {
    const int unit = FileStreamGetUnit(m_file, m_encoding, m_pendingUnit);
    return unit < 0 ? 0xFFFF : unit;
  }
  return std::fgetc(m_file);
}

void Bind_FileStream::PutChar(int unit) {
  if (m_file == nullptr) return;
  if (m_wide) {
    const char16_t one = static_cast<char16_t>(unit);
    // A failed write sets the stream's error indicator, which "error" and "ok" report.
    (void)FileStreamPutUnits(m_file, m_encoding, &one, 1);
    return;
  }
  // A failed write sets the stream's error indicator, which "error" and "ok" report.
  (void)std::fputc(static_cast<unsigned char>(unit), m_file);
}

bool Bind_FileStream::Error() const { return m_file == nullptr || std::ferror(m_file) != 0; }

bool Bind_FileStream::Ok() const {
  return m_file != nullptr && std::ferror(m_file) == 0 && std::feof(m_file) == 0;
}

int64_t Bind_FileStream::GetSize() const { return m_file != nullptr ? FileStreamLength(m_file) : 0; }

int64_t Bind_FileStream::Tell() const { return m_file != nullptr ? static_cast<int64_t>(ftello(m_file)) : 0; }

bool Bind_FileStream::Seek(int offset, int origin) {
  if (m_file == nullptr) return false;
  static const int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (origin < 0 || origin > 2) return false;
  m_pendingUnit = -1;
  return fseeko(m_file, offset, kOrigins[origin]) == 0;
}

int Bind_FileStream::FromCurrent() const { return 1; }

int Bind_FileStream::FromEnd() const { return 2; }

int Bind_FileStream::FromStart() const { return 0; }

void Bind_FileStream::Rewind() {
  if (m_file == nullptr) return;
  m_pendingUnit = -1;
  std::rewind(m_file);
}

int Bind_FileStream::ReadBinaryInt() {
  if (m_file == nullptr) return 0;
  int32_t value = 0;
  return std::fread(&value, sizeof value, 1, m_file) == 1 ? value : -1;
}

void Bind_FileStream::WriteBinaryInt(int value) {
  if (m_file == nullptr) return;
  const int32_t bits = value;
  // A failed write sets the stream's error indicator, which "error" and "ok" report.
  (void)std::fwrite(&bits, sizeof bits, 1, m_file);
}

}  // namespace QNB
