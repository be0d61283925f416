// CCryptedFile.cpp - the scrambled, compressed file of the text databases, over zlib's raw deflate.
#include "foundation/crypt/CCryptedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "foundation/FoundationLimits.h"
#include "foundation/crypt/ZlibLibrary.h"
#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/files/CFileReplacement.h"

namespace {

// The member header zlib's gzip writer puts in front: magic, deflate, no flags, zero time, no
// extra flags, system 3 (Unix).
constexpr uint8_t kCryptedGzipHeader[] = {0x1F, 0x8B, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03};
constexpr size_t kCryptedGzipHeaderSize = sizeof(kCryptedGzipHeader);
constexpr uint8_t kCryptedGzipDeflateMethod = 0x08;
constexpr uint8_t kCryptedGzipFlagHeaderCrc = 0x02;
constexpr uint8_t kCryptedGzipFlagExtra = 0x04;
constexpr uint8_t kCryptedGzipFlagName = 0x08;
constexpr uint8_t kCryptedGzipFlagComment = 0x10;
// A header with one of these three bits set is refused, since it may announce a field that the
// skipping code does not know.
constexpr uint8_t kCryptedGzipFlagReserved = 0xE0;
// Four bytes of CRC-32, then four bytes of length, both low byte first.
constexpr size_t kCryptedTrailerSize = 8;
// Bytes moved through zlib per step when writing and when reading the file in.
constexpr size_t kCryptedChunkSize = 16384;

// Built byte by byte, low byte first, so neither the machine's byte order nor the alignment
// matters: 0x34 0x12 gives 0x1234.
uint16_t CryptedWordAt(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }

uint32_t CryptedDWordAt(const uint8_t* bytes) {
  // Each byte is widened before its shift; a top byte of 0x80 or more would not fit a signed int
  // after moving up 24 bits.
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// The counterpart of CryptedDWordAt: 0x01020304 is stored as 04 03 02 01.
void CryptedPutDWord(uint8_t* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

void CryptedLogFailure(const char* reason, const CLunexString& name) {
  QNLogTrace::GetInstance().Printf("[CCryptedFile: %s: %s]\n", reason, name.c_str());
}

// Moves the position past the gzip header's optional fields; false when one runs past the end
// (a truncated or broken header).
bool CryptedSkipOptionalHeaderFields(const uint8_t* data, size_t length, uint8_t flags, size_t& position) {
  if ((flags & kCryptedGzipFlagExtra) != 0) {
    // The position must not exceed the length on entry, or this unsigned subtraction would wrap.
    // Each step below checks the room before it advances, which keeps that true.
    if (length - position < 2) return false;
    const size_t extraLength = CryptedWordAt(data + position);
    position += 2;
    if (length - position < extraLength) return false;
    position += extraLength;
  }
  // Both texts end with a zero byte, and the name comes before the comment when both are present,
  // so the order of this list matters.
  for (uint8_t textFlag : {kCryptedGzipFlagName, kCryptedGzipFlagComment}) {
    if ((flags & textFlag) == 0) continue;
    const void* end = std::memchr(data + position, 0, length - position);
    if (end == nullptr) return false;
    position = static_cast<size_t>(static_cast<const uint8_t*>(end) - data) + 1;
  }
  if ((flags & kCryptedGzipFlagHeaderCrc) != 0) {
    if (length - position < 2) return false;
    position += 2;
  }
  return true;
}

// Inflates the raw deflate stream at data into out, which is sized to what came out. consumed
// says how many input bytes the stream took. Null on success, else the reason.
const char* CryptedInflateRaw(const uint8_t* data, size_t length, std::vector<uint8_t>& out,
                              size_t& consumed) {
  const SZlibLibrary* zlib = ZlibLibrary();
  if (zlib == nullptr) return "inflate cannot start";
  z_stream stream{};
  // Negative window bits select raw deflate. The header word stands between the gzip header and
  // the compressed data, so zlib cannot parse the framing itself and DecodeContainer does.
  if (zlib->InflateInit2(&stream, -MAX_WBITS) != Z_OK) return "inflate cannot start";
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = static_cast<uInt>(length);
  // One byte beyond the bound shows that the bound was passed.
  const size_t capacity = kMaxCryptedArchiveSize + 1;
  // Starts with a guess of four times the input, within bounds: 1000 bytes get a buffer of 16384,
  // and 40 MiB get the capacity of 128 MiB plus one byte instead of 160 MiB.
  out.resize(std::min(std::max(length * 4, kCryptedChunkSize), capacity));
  size_t produced = 0;
  const char* reason = nullptr;
  for (;;) {
    if (produced == out.size()) {
      if (out.size() == capacity) {
        reason = "archive too large";
        break;
      }
      out.resize(std::min(out.size() * 2, capacity));
    }
    stream.next_out = out.data() + produced;
    stream.avail_out = static_cast<uInt>(out.size() - produced);
    const int result = zlib->Inflate(&stream, Z_NO_FLUSH);
    produced = out.size() - stream.avail_out;
    if (result == Z_STREAM_END) break;
    // Z_BUF_ERROR means that no progress was possible. With the output full, the loop goes round
    // to enlarge it; with room left, the input has run out before the end of the stream, which is
    // reported as truncated.
    if (result == Z_OK || (result == Z_BUF_ERROR && stream.avail_out == 0)) continue;
    reason = result == Z_BUF_ERROR ? "compressed data truncated" : "compressed data damaged";
    break;
  }
  // Taken before the stream is released; the caller finds the trailer by this count.
  consumed = length - stream.avail_in;
  zlib->InflateEnd(&stream);
  // Catches a stream that ends exactly on the extra byte: it leaves the loop through Z_STREAM_END,
  // before the test for a full buffer could see it.
  if (reason == nullptr && produced > kMaxCryptedArchiveSize) reason = "archive too large";
  out.resize(reason == nullptr ? produced : 0);
  return reason;
}

}  // namespace

// Owns the compression state of a file being written. The library pointer doubles as the mark that
// the stream was started, so the destructor ends just those streams that need it.
struct CCryptedFile::CDeflater {
  z_stream stream{};
  // Set by a successful Start (without zlib, whose reason is in the log, nothing starts).
  const SZlibLibrary* zlib = nullptr;

  bool Start() {
    const SZlibLibrary* library = ZlibLibrary();
    // Raw deflate again, because WriteHeader and Close write the framing around the compressed
    // data themselves.
    if (library == nullptr || library->DeflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                                                    Z_DEFAULT_STRATEGY) != Z_OK) {
      return false;
    }
    zlib = library;
    return true;
  }
  ~CDeflater() {
    if (zlib != nullptr) zlib->DeflateEnd(&stream);
  }
};

CCryptedFile::CCryptedFile() = default;

// A failed open shows through IsOpen and Failed.
CCryptedFile::CCryptedFile(const CLunexString& fileName) { (void)Open(fileName, kModeRead); }

CCryptedFile::~CCryptedFile() {
  // A destructor cannot report; writers call Close themselves and check it.
  if (IsOpen()) (void)Close();
}

// For reading, this just opens the file; its content is checked and decoded at the first Read or
// ReadAll, so true does not yet mean a valid container. For writing, output goes to a replacement
// that takes effect when Close commits it.
bool CCryptedFile::Open(const CLunexString& fileName, unsigned openFlags) {
  // A file still open from before is given up; writers call Close themselves and check it.
  if (IsOpen()) (void)Close();
  m_fileName = fileName;
  // Read-write counts as writing: Read and ReadAll then deliver nothing.
  m_writing = (openFlags & (kModeWrite | kModeReadWrite)) != 0;
  m_failed = false;
  // A value other than zero means that the header is still to be written; the first Write does it,
  // or Close if there was none.
  m_pendingHeaderWord = kHeaderWord;
  m_archive.clear();
  m_readPosition = 0;
  m_decoded = false;
  m_crc = 0;
  m_writtenLength = 0;
  m_deflater.reset();

  if (!m_writing) {
    m_file = FOpenUtf8(fileName, "rb");
    if (m_file == nullptr) {
      QNLogTrace::GetInstance().Printf("[CCryptedFile: cannot open (system error %d): %s]\n", errno,
                                       fileName.c_str());
      return false;
    }
    return true;
  }
  // Started before the replacement begins, so a missing zlib ends the call before any file work.
  m_deflater = std::make_unique<CDeflater>();
  if (!m_deflater->Start()) {
    CryptedLogFailure("deflate cannot start", fileName);
    m_deflater.reset();
    return false;
  }
  m_replacement = std::make_unique<CFileReplacement>();
  CFileReplaceFailure failure;
  if (!m_replacement->Begin(MakeSystemFilePath(fileName), failure)) {
    QNLogTrace::GetInstance().Printf("[CCryptedFile: cannot open (system error %d): %s]\n", failure.error,
                                     fileName.c_str());
    QNLogTrace::GetInstance().Printf("[CCryptedFile: %s]\n",
                                     DescribeFileReplaceFailure(fileName, failure).c_str());
    m_replacement.reset();
    m_deflater.reset();
    return false;
  }
  return true;
}

// The failure sticks until the next Open: Write refuses further data, reads give nothing, and
// Close does not commit and answers false.
void CCryptedFile::Fail(const char* reason) {
  m_failed = true;
  CryptedLogFailure(reason, m_fileName);
}

bool CCryptedFile::DecodeWholeFile() {
  const size_t limit = kMaxCryptedArchiveSize + kMaxCryptedFramingBytes;
  std::vector<uint8_t> bytes;
  uint8_t chunk[kCryptedChunkSize];
  for (;;) {
    const size_t got = std::fread(chunk, 1, sizeof chunk, m_file);
    // The bytes held never exceed the limit, so the subtraction cannot wrap. The limit is 129 MiB:
    // 128 for the archive and 1 for the framing.
    if (got > limit - bytes.size()) {
      Fail("file too large");
      return false;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
    // A short read means either the end of the file or an error; the check after the loop tells
    // them apart.
    if (got < sizeof chunk) break;
  }
  if (std::ferror(m_file) != 0) {
    Fail("read error");
    return false;
  }
  if (!DecodeContainer(bytes.data(), bytes.size(), m_archive, m_fileName)) {
    // Set directly instead of through Fail, because DecodeContainer has already logged the reason.
    m_failed = true;
    return false;
  }
  return true;
}

bool CCryptedFile::EnsureDecoded() {
  if (!m_decoded) {
    // Marked before the attempt, so a file that fails is not decoded again: the file position has
    // moved on, and later calls answer from m_failed.
    m_decoded = true;
    m_pendingHeaderWord = 0;
    if (!DecodeWholeFile()) return false;
  }
  return !m_failed;
}

// Hands out the decoded archive piece by piece. With 10 bytes decoded and 8 already read, a
// request for 5 gets 2 and the next gets 0. Zero also stands for a wrong mode or a failed decode.
size_t CCryptedFile::Read(void* buffer, size_t count) {
  if (m_file == nullptr || m_writing || !EnsureDecoded()) return 0;
  const size_t n = std::min(count, m_archive.size() - m_readPosition);
  if (n > 0) std::memcpy(buffer, m_archive.data() + m_readPosition, n);
  m_readPosition += n;
  return n;
}

// Gives away what Read has not yet delivered and keeps nothing, so a second call succeeds with an
// empty archive. With nothing read before, the buffers are swapped, which spares a copy of the
// whole archive.
bool CCryptedFile::ReadAll(std::vector<uint8_t>& archive) {
  archive.clear();
  if (m_file == nullptr || m_writing || !EnsureDecoded()) return false;
  if (m_readPosition == 0) {
    archive.swap(m_archive);
  } else {
    archive.assign(m_archive.begin() + static_cast<std::ptrdiff_t>(m_readPosition), m_archive.end());
    m_archive.clear();
  }
  m_readPosition = 0;
  return true;
}

bool CCryptedFile::WriteHeader() {
  uint8_t header[kCryptedGzipHeaderSize + 2];
  std::memcpy(header, kCryptedGzipHeader, kCryptedGzipHeaderSize);
  // Low byte first, as CryptedWordAt reads it back. The word follows the gzip header directly and
  // is neither scrambled nor compressed.
  header[kCryptedGzipHeaderSize] = static_cast<uint8_t>(m_pendingHeaderWord & 0xFF);
  header[kCryptedGzipHeaderSize + 1] = static_cast<uint8_t>(m_pendingHeaderWord >> 8);
  m_pendingHeaderWord = 0;
  return WriteOut(header, sizeof header);
}

bool CCryptedFile::WriteOut(const void* bytes, size_t count) {
  CFileReplaceFailure failure;
  if (m_replacement->Write(std::string_view(static_cast<const char*>(bytes), count), failure)) return true;
  Fail("write error");
  QNLogTrace::GetInstance().Printf("[CCryptedFile: %s]\n",
                                   DescribeFileReplaceFailure(m_fileName, failure).c_str());
  return false;
}

// Drains the compressor into the replacement. The caller sets the input beforehand, and on success
// all of it has been taken, so the caller's buffer may be reused.
bool CCryptedFile::DeflateToFile(int flush) {
  z_stream& stream = m_deflater->stream;
  uint8_t out[kCryptedChunkSize];
  for (;;) {
    stream.next_out = out;
    stream.avail_out = sizeof out;
    const int result = m_deflater->zlib->Deflate(&stream, flush);
    // Z_BUF_ERROR is no failure here: it comes when the previous pass filled the buffer exactly
    // and nothing was left, and the loop then ends through the unused output space.
    if (result == Z_STREAM_ERROR) {
      Fail("deflate error");
      return false;
    }
    const size_t have = sizeof out - stream.avail_out;
    if (have > 0 && !WriteOut(out, have)) return false;
    if (flush == Z_FINISH) {
      if (result == Z_STREAM_END) return true;
    } else if (stream.avail_out != 0) {
      return true;
    }
  }
}

// Scrambles, checksums and compresses the data in steps of 16384 bytes. A count of zero still
// writes a pending header.
bool CCryptedFile::Write(const void* buffer, size_t count) {
  if (m_replacement == nullptr || m_failed) return false;
  if (m_pendingHeaderWord != 0 && !WriteHeader()) return false;
  const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
  uint8_t chunk[kCryptedChunkSize];
  while (count > 0) {
    const size_t n = std::min(count, sizeof chunk);
    // Scrambled into a local copy, since the caller's buffer is const.
    for (size_t i = 0; i < n; ++i) chunk[i] = static_cast<uint8_t>(bytes[i] ^ m_scrambleValue);
    // The checksum covers the scrambled bytes, so DecodeContainer has to compare it before it
    // unscrambles.
    m_crc = static_cast<uint32_t>(m_deflater->zlib->Crc32(m_crc, chunk, n));
    m_writtenLength += static_cast<uint32_t>(n);  // the trailer keeps the length modulo 2^32
    m_deflater->stream.next_in = chunk;
    m_deflater->stream.avail_in = static_cast<uInt>(n);
    if (!DeflateToFile(Z_NO_FLUSH)) return false;
    bytes += n;
    count -= n;
  }
  return true;
}

// Finishes a written file in a fixed order: pending header, rest of the compressed data, trailer,
// commit. Any failure skips the steps after it, so the commit is reached by complete files alone.
// For a file being read, the result tells whether decoding failed; closing when nothing is open
// answers true.
bool CCryptedFile::Close() {
  if (!IsOpen()) return true;
  bool ok = !m_failed;
  if (m_writing) {
    // Nothing was written, so the header is still due; the file then becomes a valid container of
    // an empty archive.
    if (ok && m_pendingHeaderWord != 0) ok = WriteHeader();
    if (ok) {
      m_deflater->stream.next_in = nullptr;
      m_deflater->stream.avail_in = 0;
      ok = DeflateToFile(Z_FINISH);
    }
    if (ok) {
      uint8_t trailer[kCryptedTrailerSize];
      CryptedPutDWord(trailer, m_crc);
      CryptedPutDWord(trailer + 4, m_writtenLength);
      ok = WriteOut(trailer, sizeof trailer);
    }
    CFileReplaceFailure failure;
    if (ok && !m_replacement->Commit(failure)) {
      Fail("close error");
      QNLogTrace::GetInstance().Printf("[CCryptedFile: %s]\n",
                                       DescribeFileReplaceFailure(m_fileName, failure).c_str());
      ok = false;
    }
    // A replacement that was not committed goes with its temporary file.
    m_replacement.reset();
  } else {
    std::fclose(m_file);
  }
  m_file = nullptr;
  m_writing = false;
  m_deflater.reset();
  m_archive.clear();
  m_readPosition = 0;
  return ok;
}

// Accepts two layouts: the gzip framing with compressed data, or just the header word followed by
// the scrambled bytes. The first reason found stops the later checks, is logged, and leaves the
// archive empty.
bool CCryptedFile::DecodeContainer(const uint8_t* data, size_t length, std::vector<uint8_t>& archive,
                                   const CLunexString& nameForLog) {
  archive.clear();
  const char* reason = nullptr;
  size_t position = 0;
  const bool framed = length >= 2 && data[0] == kCryptedGzipHeader[0] && data[1] == kCryptedGzipHeader[1];
  if (length > kMaxCryptedArchiveSize + kMaxCryptedFramingBytes) {
    reason = "file too large";
  } else if (framed) {
    if (length < kCryptedGzipHeaderSize) {
      reason = "gzip header truncated";
    } else if (data[2] != kCryptedGzipDeflateMethod || (data[3] & kCryptedGzipFlagReserved) != 0) {
      reason = "not a deflate stream";
    } else {
      position = kCryptedGzipHeaderSize;
      if (!CryptedSkipOptionalHeaderFields(data, length, data[3], position)) reason = "gzip header truncated";
    }
  }
  // Without framing the position is still 0, so the header word is expected at the very start; in
  // a framed file without optional fields it stands at offset 10 and the compressed data at 12.
  if (reason == nullptr && length - position < 2) reason = "header word missing";
  if (reason == nullptr && CryptedWordAt(data + position) != kHeaderWord) reason = "wrong header word";
  if (reason == nullptr) {
    position += 2;
    if (!framed) {
      if (length - position > kMaxCryptedArchiveSize) {
        reason = "archive too large";
      } else {
        // This layout carries no checksum or length, so whatever follows the header word is taken
        // as the archive; a file of the two header bytes alone gives an empty one.
        archive.assign(data + position, data + length);
      }
    } else {
      size_t consumed = 0;
      reason = CryptedInflateRaw(data + position, length - position, archive, consumed);
      position += consumed;
      // An inflated archive had zlib bound.
      const SZlibLibrary* zlib = reason == nullptr ? ZlibLibrary() : nullptr;
      if (reason == nullptr && length - position < kCryptedTrailerSize) reason = "trailer missing";
      // The computed CRC and size must both match the trailer. The size is at most 128 MiB here,
      // so the 32-bit length field holds it in full.
      if (reason == nullptr &&
          (CryptedDWordAt(data + position) !=
               static_cast<uint32_t>(zlib->Crc32(0, archive.data(), archive.size())) ||
           CryptedDWordAt(data + position + 4) != static_cast<uint32_t>(archive.size()))) {
        reason = "checksum or length mismatch";
      }
      // The writer ends the file with the trailer; anything after it is not part of this layout.
      if (reason == nullptr && length - position > kCryptedTrailerSize) reason = "bytes after the trailer";
    }
  }
  if (reason != nullptr) {
    archive.clear();
    CryptedLogFailure(reason, nameForLog);
    return false;
  }
  // Comes last, because the checksum was made over the scrambled bytes; applying the same XOR
  // again restores the plain ones.
  for (uint8_t& byte : archive) byte ^= kScrambleValue;
  return true;
}

bool ReadScrambledFile(const CLunexString& path, size_t maxLength, CLunexString& out) {
  out.clear();
  CCryptedFile file(path);
  std::vector<uint8_t> archive;
  if (!file.IsOpen() || !file.ReadAll(archive)) return false;
  // The limit cuts the result without a failure, after the whole file has been decoded and
  // checked.
  const size_t length = std::min(maxLength, archive.size());
  out.assign(reinterpret_cast<const char*>(archive.data()), length);
  return true;
}
