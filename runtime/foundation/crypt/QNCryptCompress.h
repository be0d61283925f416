// QNCryptCompress.h - the encrypted and compressed container and the hexadecimal text encryption.
//
// A container keeps a file unreadable to the casual reader: the bytes are compressed with zlib,
// zero-padded to whole 16-byte blocks and encrypted block by block with AES (each block on its
// own, no chaining), behind a 26-byte header. All integers are 32-bit little-endian:
//   offset  0  10 bytes  magic "LXCRYPT001" (no terminator)
//   offset 10   4 bytes  checksum of the plain data
//   offset 14   4 bytes  checksum of the encrypted payload
//   offset 18   4 bytes  padding: payload length minus compressed length (0 to 15)
//   offset 22   4 bytes  plain length
//   offset 26            payload
// A checksum is the sum, modulo 2^32, of the bytes read as consecutive little-endian words; the
// last length mod 4 bytes do not count. The layout is kept byte for byte, so containers written
// here read back wherever containers are read.
//
// The text form is the same block encryption without compression, header or checksum, written
// as lower-case hexadecimal.
//
// Every failure is a false (or empty) result plus the last error text and a log line; nothing is
// thrown to the caller. Keys are never logged or shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/FoundationLimits.h"
#include "foundation/text/CLunexString.h"

class CString;
class CQNAesBlockCipher;

class QNCryptCompress {
public:
  static constexpr const char* kMagic = "LXCRYPT001";
  static constexpr size_t kMagicLength = 10;
  static constexpr size_t kHeaderSize = kMagicLength + 16;

  // Level -1 (zlib's default), mode 0, keyed with the default container key (SetContainerKey)
  // at 128 bits.
  QNCryptCompress();
  virtual ~QNCryptCompress();
  QNCryptCompress(const QNCryptCompress&) = delete;
  QNCryptCompress& operator=(const QNCryptCompress&) = delete;

  // Keys the cipher with the key text's bytes up to its first NUL, at most bits / 8 of them,
  // zero-padded to bits / 8. Bits other than 128, 192 or 256 set the last error
  // "invalid key length (128,192,256)", keep the old key and give false.
  [[nodiscard]] bool SetKey(const CLunexString& key, int bits);
  // The zlib level of later writes, stored unchecked; a level zlib rejects makes the write fail
  // with "data compression error: ".
  void SetCompressionLevel(int level);
  // "ECB" 0, "CBC" 1, "CFB" 2, compared exactly; false and the mode unchanged for any other name.
  // The mode is only stored: texts and containers are always encrypted block by block.
  [[nodiscard]] bool SetOperationMode(const CLunexString& name);

  // EncryptToHex of the text's bytes.
  CLunexString EncryptString(const CLunexString& text) const;
  // The bytes zero-padded to a multiple of 16, encrypted, as two lower-case hexadecimal digits a
  // byte. Empty for an empty input, or when the cipher fails (logged).
  CLunexString EncryptToHex(const unsigned char* bytes, size_t length) const;
  // The bytes of the hexadecimal text (read pair by pair up to the first pair that is not two
  // digits), a partial last block filled with zero bytes, decrypted, cut at the first NUL byte.
  // Empty for an empty text.
  CLunexString DecryptString(const CLunexString& hexText) const;

  // Reads the source whole and writes it as a container to the target. A source that cannot be
  // read gives "file open error (read): " + source.
  [[nodiscard]] bool EncryptFile(const CLunexString& source, const CLunexString& target);
  // Decodes the source container and writes the plain bytes to the target, replacing it whole
  // (ReplaceFileContents, platform/files/FileSystem.h: a failure leaves the previous target as it
  // was and logs the step and system error). A target beside which no file can be made gives
  // "file open error (write): " + target, any later failure "write error: " + target.
  [[nodiscard]] bool DecryptFile(const CLunexString& source, const CLunexString& target);
  // EncodeToFile of the text's bytes.
  [[nodiscard]] bool WriteStringToFile(const CLunexString& text, const CLunexString& path);
  [[nodiscard]] bool WriteStringToFile(const CString& text, const CLunexString& path);
  // DecodeFile; text gets the decoded bytes up to their first NUL, or is emptied on failure.
  [[nodiscard]] bool ReadFileToString(const CLunexString& path, CLunexString& text);
  // True when the file opens, holds at least the 26 header bytes and starts with the magic; with
  // fullCheck the whole file must also decode.
  bool IsCryptedFile(const CLunexString& path, bool fullCheck);
  // The last error text; later successes do not clear it.
  const CLunexString& GetLastErrorMsg() const { return m_lastError; }

  // Writes the bytes as a container, replacing the file whole as DecryptFile does, and reads the
  // file back to compare. Errors (each followed by the path): "data compression error: " (zlib
  // failed, or more than 2^32 - 1 bytes), "file open error (write): ", "write error: ". A file
  // that reads back different gives false with a log line and no error text.
  [[nodiscard]] bool EncodeToFile(size_t length, const void* bytes, const CLunexString& path);
  // Reads a container. On success buffer holds length plain bytes and a NUL after them. On
  // failure buffer is empty, length 0, and the last error is one of (each followed by the path):
  // "file open error (read): "; "unknown file format: " (shorter than 42 bytes or no magic);
  // "checksum error (file): " (the payload does not match its checksum, its padding or its plain
  // length, or the plain length is above GetContainerDecodeLimit); "checksum error (wrong key?): " (the
  // decrypted data does not uncompress to the stored plain length and checksum). Every length in the header
  // is checked against the bytes present before it is used. A file in the scrambled-file format
  // (GetScrambledFileSize not 0) that does not start with the magic is read through the scrambled-file reader
  // instead.
  [[nodiscard]] bool DecodeFile(const CLunexString& path, std::unique_ptr<char[]>& buffer, size_t& length);

private:
  void SetLastError(const char* message, const CLunexString& path);

  std::unique_ptr<CQNAesBlockCipher> m_cipher;
  int m_compressionLevel = -1;
  int m_operationMode = 0;
  CLunexString m_lastError;
};

// The key every new QNCryptCompress starts with: a setting whose default is the built-in key.
// Every reader and writer of containers must use the same one, so the host sets it, if at all,
// once at start-up. A key that is not exactly 16 bytes is refused (false, logged without the
// key) and the current one stays.
[[nodiscard]] bool SetContainerKey(const CLunexString& key);
// Back to the built-in key.
void ResetContainerKey();

// The largest plain length a container may declare and still be decoded (a setting, default
// kDefaultContainerDecodeLimit). The ratio bound of DecodeFile keeps a header from asking for more
// than its payload can hold, but a 1 MiB payload may still claim a gigabyte; above this limit the
// file is refused ("checksum error (file): ") before anything is allocated. 0 restores the default.
void SetContainerDecodeLimit(size_t bytes);
size_t GetContainerDecodeLimit();

// Reads a file of the scrambled-file format: at most maxLength content bytes into out. False when
// the file cannot be read.
using ScrambledFileReader = bool (*)(const CLunexString& path, size_t maxLength, CLunexString& out);
// Replaces the reader DecodeFile uses for scrambled files (ReadScrambledFile of CCryptedFile.h);
// null restores it. A seam for tests that need a reader which fails or cuts.
void SetScrambledFileReader(ScrambledFileReader reader);

// Reads a file that may be a container. When its first 10 bytes are the magic, a fresh object
// (default key) decodes it into text and the result is -1; otherwise, or when decoding fails, the
// file is read as plain bytes and the result is 1; 0 (text empty) when nothing could be read.
[[nodiscard]] int ReadFileAutoDecrypt(const CLunexString& path, CLunexString& text);

// The file's size when the 16-bit little-endian word at byte offset 10 is 1050, the marker of the
// scrambled-file format; else 0 (also for a file that does not open or is shorter).
int64_t GetScrambledFileSize(const CLunexString& path);
