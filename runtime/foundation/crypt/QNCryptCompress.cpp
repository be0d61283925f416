// QNCryptCompress.cpp - the encrypted and compressed container and the hexadecimal text encryption.
//
// AES comes from OpenSSL's libcrypto (ECB without padding is exactly "each block on its own"),
// bound when the first key is set, compression from zlib's one-call functions. The cipher wrapper
// throws at its edge, as block ciphers do on misuse; every call into it is caught in this file, so
// nothing leaves the class.
#include "foundation/crypt/QNCryptCompress.h"

#include "foundation/crypt/CCryptedFile.h"
#include "foundation/crypt/ZlibLibrary.h"

#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>

#include "foundation/files/FileUtil.h"
#include "foundation/files/Utf8Conv.h"
#include "foundation/internal/CryptoLibrary.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/files/CFileReplacement.h"
#include "platform/framework/CString.h"

// The keyed AES engine: single-block encryption and decryption over whole blocks. OpenSSL's
// contexts are made once per key; ECB keeps no state between calls, so they are reused.
class CQNAesBlockCipher {
public:
  static constexpr size_t kBlockSize = 16;

  CQNAesBlockCipher() = default;
  ~CQNAesBlockCipher() {
    // Contexts exist only when the library was bound.
    if (m_crypto == nullptr) return;
    m_crypto->CipherContextFree(m_encrypt);
    m_crypto->CipherContextFree(m_decrypt);
  }
  CQNAesBlockCipher(const CQNAesBlockCipher&) = delete;
  CQNAesBlockCipher& operator=(const CQNAesBlockCipher&) = delete;

  // Keys both directions with 16, 24 or 32 bytes. Throws std::runtime_error when libcrypto
  // cannot be loaded or refuses; the engine is then unkeyed.
  void SetKey(const unsigned char* key, size_t keyLength) {
    m_crypto = CryptoLibrary();
    if (m_crypto == nullptr) throw std::runtime_error("AES library not available");
    const EVP_CIPHER* cipher = keyLength == 16   ? m_crypto->Aes128Ecb()
                               : keyLength == 24 ? m_crypto->Aes192Ecb()
                               : keyLength == 32 ? m_crypto->Aes256Ecb()
                                                 : nullptr;
    if (cipher == nullptr) throw std::runtime_error("AES key of unsupported length");
    m_encrypt = MakeContext(*m_crypto, cipher, key, 1);
    m_decrypt = MakeContext(*m_crypto, cipher, key, 0);
  }

  // In place. Throws std::logic_error without a key or for a length that is not a whole number
  // of blocks, std::runtime_error when OpenSSL fails.
  void Encrypt(unsigned char* data, size_t length) const { Run(m_crypto, m_encrypt, data, length); }
  void Decrypt(unsigned char* data, size_t length) const { Run(m_crypto, m_decrypt, data, length); }

private:
  // OpenSSL counts in int; larger buffers go through in pieces of this many bytes (whole blocks).
  static constexpr size_t kCipherChunk = size_t{1} << 20;

  static EVP_CIPHER_CTX* MakeContext(const SCryptoLibrary& crypto, const EVP_CIPHER* cipher,
                                     const unsigned char* key, int encrypt) {
    EVP_CIPHER_CTX* context = crypto.CipherContextNew();
    if (context == nullptr) throw std::runtime_error("AES context not available");
    if (crypto.CipherInit(context, cipher, nullptr, key, nullptr, encrypt) != 1 ||
        crypto.CipherContextSetPadding(context, 0) != 1) {
      crypto.CipherContextFree(context);
      throw std::runtime_error("AES key schedule failed");
    }
    return context;
  }

  // A context is there only when the library was bound.
  static void Run(const SCryptoLibrary* crypto, EVP_CIPHER_CTX* context, unsigned char* data, size_t length) {
    if (context == nullptr) throw std::logic_error("AES used without a key");
    if (length % kBlockSize != 0) throw std::logic_error("AES data is not a whole number of blocks");
    for (size_t done = 0; done < length;) {
      size_t piece = std::min(kCipherChunk, length - done);
      int written = 0;
      if (crypto->CipherUpdate(context, data + done, &written, data + done, static_cast<int>(piece)) != 1 ||
          static_cast<size_t>(written) != piece) {
        throw std::runtime_error("AES block operation failed");
      }
      done += piece;
    }
  }

  const SCryptoLibrary* m_crypto = nullptr;
  EVP_CIPHER_CTX* m_encrypt = nullptr;
  EVP_CIPHER_CTX* m_decrypt = nullptr;
};

namespace {

// The key of every new object until the host sets another (SetContainerKey). Changing it makes
// every container written with the old key unreadable, which is why it is one process-wide value.
constexpr char kBuiltInContainerKey[] = "TorvikMelsandrQu";
constexpr size_t kContainerKeyLength = 16;

// The 16-bit word at byte offset 10 that marks the scrambled-file format: the word right after a
// 10-byte gzip header.
constexpr unsigned kScrambledFileMarker = 1050;
// A scrambled file's content is read up to this many times its size on disk.
constexpr int64_t kScrambledFileExpansion = 128;

// Deflate cannot expand data by more than 1032 to 1 (a 258-byte match in two bits), so a stored
// plain length above this many times the compressed length cannot come from the writer; checking
// it bounds the allocation a hostile header can ask for by the bytes actually present.
constexpr uint64_t kContainerMaxInflateRatio = 1032;

constexpr size_t kAesBlock = CQNAesBlockCipher::kBlockSize;

std::atomic<size_t> g_containerDecodeLimit{kDefaultContainerDecodeLimit};

std::mutex& ContainerKeyLock() {
  static std::mutex lock;
  return lock;
}

// Guarded by ContainerKeyLock.
CLunexString& ContainerKeyStorage() {
  static CLunexString key(kBuiltInContainerKey);
  return key;
}

std::mutex& ScrambledReaderLock() {
  static std::mutex lock;
  return lock;
}

ScrambledFileReader& ScrambledReaderStorage() {
  static ScrambledFileReader reader = &ReadScrambledFile;
  return reader;
}

ScrambledFileReader CurrentScrambledReader() {
  std::lock_guard<std::mutex> guard(ScrambledReaderLock());
  return ScrambledReaderStorage();
}

// The sum of the bytes read as consecutive 32-bit little-endian words, modulo 2^32; the last
// length mod 4 bytes do not count.
uint32_t ContainerChecksum(size_t length, const unsigned char* bytes) {
  uint32_t sum = 0;
  for (size_t pos = 0; pos + 4 <= length; pos += 4) {
    sum += static_cast<uint32_t>(bytes[pos]) | static_cast<uint32_t>(bytes[pos + 1]) << 8 |
           static_cast<uint32_t>(bytes[pos + 2]) << 16 | static_cast<uint32_t>(bytes[pos + 3]) << 24;
  }
  return sum;
}

uint32_t ReadContainerWord(const unsigned char* bytes) { return ContainerChecksum(4, bytes); }

void WriteContainerWord(unsigned char* bytes, uint32_t value) {
  for (int index = 0; index < 4; ++index) bytes[index] = static_cast<unsigned char>(value >> (8 * index));
}

size_t RoundUpToAesBlock(size_t length) { return (length + kAesBlock - 1) / kAesBlock * kAesBlock; }

// The first bytes of a file (up to the header's size) and its size.
struct CQNCryptFileStart {
  bool opened = false;
  size_t count = 0;
  unsigned char bytes[QNCryptCompress::kHeaderSize] = {};
  int64_t size = 0;

  bool StartsWithMagic() const {
    return count >= QNCryptCompress::kMagicLength &&
           std::memcmp(bytes, QNCryptCompress::kMagic, QNCryptCompress::kMagicLength) == 0;
  }
  bool HasScrambledMarker() const {
    return count >= 12 && (bytes[10] | static_cast<unsigned>(bytes[11]) << 8) == kScrambledFileMarker;
  }
};

CQNCryptFileStart ReadCryptFileStart(const CLunexString& path) {
  CQNCryptFileStart start;
  std::FILE* file = FOpenUtf8(path, "rb");
  if (file == nullptr) return start;
  start.opened = true;
  start.count = std::fread(start.bytes, 1, sizeof start.bytes, file);
  struct stat status {};
  if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode)) start.size = status.st_size;
  std::fclose(file);
  return start;
}

void LogCryptFailure(const char* reason, const char* detail) {
  QNLogTrace::GetInstance().Printf("[QNCryptCompress: %s: %s]\n", reason, detail);
}

// Replaces the file with the header and the bytes. False, with the reason logged and the
// error text to report in message, when that fails; the previous file then stays as it was.
bool ReplaceCryptFile(const CLunexString& path, const unsigned char* header, size_t headerLength,
                      const unsigned char* bytes, size_t length, const char*& message) {
  CFileReplacement replacement;
  CFileReplaceFailure failure;
  const std::string_view headerBytes(reinterpret_cast<const char*>(header), headerLength);
  const std::string_view contentBytes(reinterpret_cast<const char*>(bytes), length);
  if (replacement.Begin(MakeSystemFilePath(path), failure) && replacement.Write(headerBytes, failure) &&
      replacement.Write(contentBytes, failure) && replacement.Commit(failure)) {
    return true;
  }
  LogCryptFailure("file not written", DescribeFileReplaceFailure(path, failure).c_str());
  // No temporary file could be made beside the target: the target cannot be opened. Any later
  // step (a target that is no regular file included) is a write that did not arrive.
  const bool opened =
      failure.step != EFileReplaceStep::OpenFolder && failure.step != EFileReplaceStep::Create;
  message = opened ? "write error: " : "file open error (write): ";
  return false;
}

}  // namespace

QNCryptCompress::QNCryptCompress() {
  CLunexString key;
  {
    std::lock_guard<std::mutex> guard(ContainerKeyLock());
    key = ContainerKeyStorage();
  }
  (void)SetKey(key, 128);  // a valid length; a cipher failure is logged and leaves no key
  explicit_bzero(key.data(), key.size());
}

QNCryptCompress::~QNCryptCompress() = default;

void QNCryptCompress::SetLastError(const char* message, const CLunexString& path) {
  m_lastError = message;
  m_lastError += path;
  QNLogTrace::GetInstance().Printf("[QNCryptCompress: %s]\n", m_lastError.c_str());
}

bool QNCryptCompress::SetKey(const CLunexString& key, int bits) {
  if (bits != 128 && bits != 192 && bits != 256) {
    SetLastError("invalid key length (128,192,256)", CLunexString());
    return false;
  }
  const size_t keyLength = static_cast<size_t>(bits) / 8;
  std::array<unsigned char, 32> keyBytes{};
  for (size_t index = 0; index < keyLength && index < key.size() && key[index] != '\0'; ++index) {
    keyBytes[index] = static_cast<unsigned char>(key[index]);
  }
  bool keyed = false;
  try {
    auto cipher = std::make_unique<CQNAesBlockCipher>();
    cipher->SetKey(keyBytes.data(), keyLength);
    m_cipher = std::move(cipher);
    keyed = true;
  } catch (const std::exception& error) {
    LogCryptFailure("cipher error", error.what());
  }
  explicit_bzero(keyBytes.data(), keyBytes.size());
  return keyed;
}

void QNCryptCompress::SetCompressionLevel(int level) { m_compressionLevel = level; }

bool QNCryptCompress::SetOperationMode(const CLunexString& name) {
  static constexpr const char* kModeNames[] = {"ECB", "CBC", "CFB"};
  for (int mode = 0; mode < 3; ++mode) {
    if (name == kModeNames[mode]) {
      m_operationMode = mode;
      return true;
    }
  }
  return false;
}

CLunexString QNCryptCompress::EncryptString(const CLunexString& text) const {
  return EncryptToHex(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

CLunexString QNCryptCompress::EncryptToHex(const unsigned char* bytes, size_t length) const {
  CLunexString hex;
  if (length == 0 || bytes == nullptr) return hex;
  const size_t padded = RoundUpToAesBlock(length);
  if (padded > static_cast<size_t>(INT_MAX)) {
    LogCryptFailure("cipher error", "text too long");
    return hex;
  }
  std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[padded]());
  if (!block) {
    LogCryptFailure("cipher error", "out of memory");
    return hex;
  }
  std::memcpy(block.get(), bytes, length);
  try {
    if (!m_cipher) throw std::logic_error("AES used without a key");
    m_cipher->Encrypt(block.get(), padded);
  } catch (const std::exception& error) {
    LogCryptFailure("cipher error", error.what());
    return hex;
  }
  BytesToHex(static_cast<int>(padded), block.get(), hex);
  return hex;
}

CLunexString QNCryptCompress::DecryptString(const CLunexString& hexText) const {
  std::unique_ptr<unsigned char[]> bytes;
  int count = 0;
  (void)HexToBytes(hexText, bytes, count);  // a bad pair ends the bytes; what came before counts
  if (count <= 0) return CLunexString();
  const size_t padded = RoundUpToAesBlock(static_cast<size_t>(count));
  std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[padded + 1]());
  if (!block) {
    LogCryptFailure("cipher error", "out of memory");
    return CLunexString();
  }
  std::memcpy(block.get(), bytes.get(), static_cast<size_t>(count));
  try {
    if (!m_cipher) throw std::logic_error("AES used without a key");
    m_cipher->Decrypt(block.get(), padded);
  } catch (const std::exception& error) {
    LogCryptFailure("cipher error", error.what());
    return CLunexString();
  }
  return CLunexString(reinterpret_cast<const char*>(block.get()));  // block[padded] is the NUL
}

bool QNCryptCompress::EncryptFile(const CLunexString& source, const CLunexString& target) {
  size_t length = 0;
  std::unique_ptr<char[]> content;
  if (!ReadWholeFile(length, content, source)) {
    SetLastError("file open error (read): ", source);
    return false;
  }
  return EncodeToFile(length, content.get(), target);
}

bool QNCryptCompress::DecryptFile(const CLunexString& source, const CLunexString& target) {
  size_t length = 0;
  std::unique_ptr<char[]> plain;
  if (!DecodeFile(source, plain, length)) return false;
  const char* message = nullptr;
  if (!ReplaceCryptFile(target, nullptr, 0, reinterpret_cast<const unsigned char*>(plain.get()), length,
                        message)) {
    SetLastError(message, target);
    return false;
  }
  return true;
}

bool QNCryptCompress::WriteStringToFile(const CLunexString& text, const CLunexString& path) {
  return EncodeToFile(text.size(), text.data(), path);
}

bool QNCryptCompress::WriteStringToFile(const CString& text, const CLunexString& path) {
  return EncodeToFile(text.Str().size(), text.Str().data(), path);
}

bool QNCryptCompress::ReadFileToString(const CLunexString& path, CLunexString& text) {
  text.clear();
  size_t length = 0;
  std::unique_ptr<char[]> plain;
  if (!DecodeFile(path, plain, length)) return false;
  text = CLunexString(plain.get());
  return true;
}

bool QNCryptCompress::IsCryptedFile(const CLunexString& path, bool fullCheck) {
  CQNCryptFileStart start = ReadCryptFileStart(path);
  if (!start.opened || start.count < kHeaderSize || !start.StartsWithMagic()) return false;
  if (!fullCheck) return true;
  size_t length = 0;
  std::unique_ptr<char[]> plain;
  return DecodeFile(path, plain, length);
}

bool QNCryptCompress::EncodeToFile(size_t length, const void* bytes, const CLunexString& path) {
  static const unsigned char kNoBytes[1] = {0};
  const unsigned char* plain =
      length > 0 && bytes != nullptr ? static_cast<const unsigned char*>(bytes) : kNoBytes;
  if (bytes == nullptr) length = 0;
  if (length > UINT32_MAX) {
    SetLastError("data compression error: ", path);
    return false;
  }
  const uint32_t plainChecksum = ContainerChecksum(length, plain);

  // Without zlib (the reason is in the log) nothing can be compressed.
  const SZlibLibrary* zlib = ZlibLibrary();
  if (zlib == nullptr) {
    SetLastError("data compression error: ", path);
    return false;
  }
  // Room for zlib's bound rounded up to whole blocks, so the padding is added in place.
  uLongf compressedLength = zlib->CompressBound(static_cast<uLong>(length));
  const size_t capacity = RoundUpToAesBlock(compressedLength);
  std::unique_ptr<unsigned char[]> payload(new (std::nothrow) unsigned char[capacity]());
  if (!payload || zlib->Compress2(payload.get(), &compressedLength, plain, static_cast<uLong>(length),
                                  m_compressionLevel) != Z_OK) {
    SetLastError("data compression error: ", path);
    return false;
  }
  const size_t payloadLength = RoundUpToAesBlock(compressedLength);
  try {
    if (!m_cipher) throw std::logic_error("AES used without a key");
    m_cipher->Encrypt(payload.get(), payloadLength);
  } catch (const std::exception& error) {
    LogCryptFailure("cipher error", error.what());
    return false;
  }

  unsigned char header[kHeaderSize];
  std::memcpy(header, kMagic, kMagicLength);
  WriteContainerWord(header + 10, plainChecksum);
  WriteContainerWord(header + 14, ContainerChecksum(payloadLength, payload.get()));
  WriteContainerWord(header + 18, static_cast<uint32_t>(payloadLength - compressedLength));
  WriteContainerWord(header + 22, static_cast<uint32_t>(length));
  const char* message = nullptr;
  if (!ReplaceCryptFile(path, header, kHeaderSize, payload.get(), payloadLength, message)) {
    SetLastError(message, path);
    return false;
  }

  size_t writtenLength = 0;
  std::unique_ptr<char[]> written;
  if (!ReadWholeFile(writtenLength, written, path) || writtenLength != kHeaderSize + payloadLength ||
      std::memcmp(written.get() + kHeaderSize, payload.get(), payloadLength) != 0) {
    LogCryptFailure("the file does not read back as written", path.c_str());
    return false;
  }
  return true;
}

bool QNCryptCompress::DecodeFile(const CLunexString& path, std::unique_ptr<char[]>& buffer, size_t& length) {
  buffer.reset();
  length = 0;

  // A container whose plain checksum happens to put 1050 at offset 10 carries the scrambled-file
  // marker too; the magic decides first, so such a container still reads as one.
  const CQNCryptFileStart start = ReadCryptFileStart(path);
  const ScrambledFileReader scrambledReader = CurrentScrambledReader();
  if (start.opened && !start.StartsWithMagic() && start.HasScrambledMarker() && scrambledReader != nullptr) {
    const size_t maxLength = start.size > INT64_MAX / kScrambledFileExpansion
                                 ? SIZE_MAX - 1
                                 : static_cast<size_t>(start.size * kScrambledFileExpansion);
    CLunexString content;
    if (!scrambledReader(path, maxLength, content)) {
      SetLastError("file open error (read): ", path);
      return false;
    }
    if (content.size() > maxLength) content.resize(maxLength);
    buffer.reset(new (std::nothrow) char[content.size() + 1]);
    if (!buffer) {
      LogCryptFailure("out of memory", path.c_str());
      return false;
    }
    std::memcpy(buffer.get(), content.data(), content.size());
    buffer[content.size()] = '\0';
    length = content.size();
    return true;
  }

  size_t fileLength = 0;
  std::unique_ptr<char[]> fileBytes;
  if (!ReadWholeFile(fileLength, fileBytes, path)) {
    SetLastError("file open error (read): ", path);
    return false;
  }
  unsigned char* file = reinterpret_cast<unsigned char*>(fileBytes.get());
  if (fileLength < kHeaderSize + kAesBlock || std::memcmp(file, kMagic, kMagicLength) != 0) {
    SetLastError("unknown file format: ", path);
    return false;
  }

  const uint32_t plainChecksum = ReadContainerWord(file + 10);
  const uint32_t cipherChecksum = ReadContainerWord(file + 14);
  const uint32_t padding = ReadContainerWord(file + 18);
  const uint32_t plainLength = ReadContainerWord(file + 22);
  unsigned char* payload = file + kHeaderSize;
  const size_t payloadLength = fileLength - kHeaderSize;
  // The writer pads to whole blocks with less than a block; anything else would have the
  // decryption reach past the file's data.
  if (padding >= kAesBlock || payloadLength % kAesBlock != 0 ||
      ContainerChecksum(payloadLength, payload) != cipherChecksum) {
    SetLastError("checksum error (file): ", path);
    return false;
  }
  const size_t compressedLength = payloadLength - padding;
  if (plainLength > kContainerMaxInflateRatio * compressedLength || plainLength > GetContainerDecodeLimit()) {
    SetLastError("checksum error (file): ", path);
    return false;
  }

  try {
    if (!m_cipher) throw std::logic_error("AES used without a key");
    m_cipher->Decrypt(payload, payloadLength);
  } catch (const std::exception& error) {
    LogCryptFailure("cipher error", error.what());
    return false;
  }

  std::unique_ptr<char[]> plain(new (std::nothrow) char[size_t{plainLength} + 1]);
  if (!plain) {
    LogCryptFailure("out of memory", path.c_str());
    return false;
  }
  // Without zlib (the reason is in the log) nothing can be read back.
  const SZlibLibrary* zlib = ZlibLibrary();
  if (zlib == nullptr) {
    LogCryptFailure("no zlib", path.c_str());
    return false;
  }
  uLongf produced = plainLength;
  const int result =
      zlib->Uncompress(reinterpret_cast<Bytef*>(plain.get()), &produced, payload, compressedLength);
  // A wrong key leaves garbage that zlib rejects; the length test matters for plain data shorter
  // than 4 bytes, whose checksum is 0 whatever the output.
  if (result != Z_OK || produced != plainLength ||
      ContainerChecksum(produced, reinterpret_cast<const unsigned char*>(plain.get())) != plainChecksum) {
    SetLastError("checksum error (wrong key?): ", path);
    return false;
  }
  plain[produced] = '\0';
  buffer = std::move(plain);
  length = produced;
  return true;
}

void SetContainerDecodeLimit(size_t bytes) {
  g_containerDecodeLimit.store(bytes != 0 ? bytes : kDefaultContainerDecodeLimit);
}

size_t GetContainerDecodeLimit() { return g_containerDecodeLimit.load(); }

bool SetContainerKey(const CLunexString& key) {
  if (key.size() != kContainerKeyLength) {
    QNLogTrace::GetInstance().Printf(
        "[QNCryptCompress: the container key must be 16 bytes; it stays unchanged]\n");
    return false;
  }
  std::lock_guard<std::mutex> guard(ContainerKeyLock());
  CLunexString& stored = ContainerKeyStorage();
  explicit_bzero(stored.data(), stored.size());
  stored = key;
  return true;
}

void ResetContainerKey() {
  std::lock_guard<std::mutex> guard(ContainerKeyLock());
  CLunexString& stored = ContainerKeyStorage();
  explicit_bzero(stored.data(), stored.size());
  stored = kBuiltInContainerKey;
}

void SetScrambledFileReader(ScrambledFileReader reader) {
  std::lock_guard<std::mutex> guard(ScrambledReaderLock());
  ScrambledReaderStorage() = reader != nullptr ? reader : &ReadScrambledFile;
}

int ReadFileAutoDecrypt(const CLunexString& path, CLunexString& text) {
  text.clear();
  if (ReadCryptFileStart(path).StartsWithMagic()) {
    QNCryptCompress crypt;
    if (crypt.ReadFileToString(path, text)) return -1;
  }
  return ReadTextFile(path, text) ? 1 : 0;
}

int64_t GetScrambledFileSize(const CLunexString& path) {
  const CQNCryptFileStart start = ReadCryptFileStart(path);
  return start.HasScrambledMarker() ? start.size : 0;
}
