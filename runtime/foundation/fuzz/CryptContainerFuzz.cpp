// CryptContainerFuzz.cpp - libFuzzer target for the container reader and the hex text decryption.
//
// Even inputs are taken as a whole file. Odd inputs build a container around the rest: 12 bytes
// give the plain checksum, the padding and the plain length as the header states them, the
// remaining bytes are encrypted with the default key as the payload and the cipher checksum is
// made to match, so the fuzzer reaches the decryption and zlib paths with hostile lengths instead
// of stopping at the checksum. Nothing may crash, overread or allocate out of bounds, and each of
// the three ways a file can go holds its own promise:
//   - a container (the magic first): success gives a NUL-terminated buffer of exactly the
//     header's plain length, from a file at least a header and a block long;
//   - a scrambled file (no magic, the marker at offset 10): the result is the scrambled-file
//     reader's, its bytes cut at 128 times the file's size, NUL-terminated; a file the reader
//     refuses fails with the read error;
//   - anything else is refused as an unknown format.
// Every failure leaves no buffer and says why.
#include "foundation/crypt/QNCryptCompress.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/crypt/CCryptedFile.h"
#include "foundation/files/Utf8Conv.h"

namespace {

// The reader holds whole files in memory; longer inputs add nothing but time.
constexpr size_t kCryptFuzzMaxInput = 1 << 16;

// One folder for the whole run, removed at exit.
class CCryptFuzzFolder {
public:
  CCryptFuzzFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/cryptfuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    m_folder = pattern;
    m_file = m_folder + "/input.lxc";
  }
  ~CCryptFuzzFolder() {
    unlink(m_file.c_str());
    rmdir(m_folder.c_str());
  }
  const std::string& File() const { return m_file; }

private:
  std::string m_folder;
  std::string m_file;
};

void CryptFuzzPutWord(std::string& bytes, uint32_t value) {
  for (int index = 0; index < 4; ++index) bytes += static_cast<char>(value >> (8 * index));
}

uint32_t CryptFuzzWord(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// A container with the given header values around the payload, encrypted block by block (the
// hex text encryption is the same block cipher), with a matching cipher checksum.
std::string CryptFuzzFramedContainer(QNCryptCompress& crypt, const uint8_t* data, size_t size) {
  const uint32_t plainChecksum = CryptFuzzWord(data);
  const uint32_t padding = CryptFuzzWord(data + 4);
  const uint32_t plainLength = CryptFuzzWord(data + 8);
  std::unique_ptr<unsigned char[]> payload;
  int payloadLength = 0;
  // A hex text this object wrote always reads back; the checks below look at the payload itself.
  (void)HexToBytes(crypt.EncryptToHex(data + 12, size - 12), payload, payloadLength);
  uint32_t cipherChecksum = 0;
  for (int pos = 0; pos + 4 <= payloadLength; pos += 4) cipherChecksum += CryptFuzzWord(payload.get() + pos);

  std::string container(QNCryptCompress::kMagic, QNCryptCompress::kMagicLength);
  CryptFuzzPutWord(container, plainChecksum);
  CryptFuzzPutWord(container, cipherChecksum);
  CryptFuzzPutWord(container, padding);
  CryptFuzzPutWord(container, plainLength);
  container.append(reinterpret_cast<const char*>(payload.get()), static_cast<size_t>(payloadLength));
  return container;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CCryptFuzzFolder folder;
  if (size > kCryptFuzzMaxInput) size = kCryptFuzzMaxInput;
  QNCryptCompress crypt;

  std::string file;
  if (size > 13 && (data[0] & 1) != 0) {
    file = CryptFuzzFramedContainer(crypt, data + 1, size - 1);
  } else {
    file.assign(reinterpret_cast<const char*>(data), size);
  }
  std::FILE* out = std::fopen(folder.File().c_str(), "wb");
  if (out == nullptr) std::abort();
  if (std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out) != 0) std::abort();

  const bool container =
      file.size() >= QNCryptCompress::kMagicLength &&
      std::memcmp(file.data(), QNCryptCompress::kMagic, QNCryptCompress::kMagicLength) == 0;
  const bool scrambled =
      !container && file.size() >= 12 &&
      (static_cast<uint8_t>(file[10]) | static_cast<uint8_t>(file[11]) << 8) == CCryptedFile::kHeaderWord;

  std::unique_ptr<char[]> buffer;
  size_t length = 0;
  const bool decoded = crypt.DecodeFile(folder.File(), buffer, length);
  if (decoded) {
    if (buffer == nullptr || buffer[length] != '\0') std::abort();
  } else if (buffer != nullptr || length != 0 || crypt.GetLastErrorMsg().empty()) {
    std::abort();
  }
  if (container) {
    if (decoded && (file.size() < QNCryptCompress::kHeaderSize + 16 ||
                    length != CryptFuzzWord(reinterpret_cast<const uint8_t*>(file.data()) + 22)))
      std::abort();
  } else if (scrambled) {
    const size_t maxLength = file.size() * 128;
    CLunexString expected;
    const bool readable = ReadScrambledFile(CLunexString(folder.File().c_str()), maxLength, expected);
    if (readable != decoded) std::abort();
    if (decoded && (length != expected.size() || std::memcmp(buffer.get(), expected.data(), length) != 0))
      std::abort();
    if (!decoded && crypt.GetLastErrorMsg().find("file open error (read): ") != 0) std::abort();
  } else if (decoded || crypt.GetLastErrorMsg().find("unknown file format: ") != 0) {
    std::abort();
  }
  // Only crashes and sanitizer reports count for the file probe.
  (void)crypt.IsCryptedFile(folder.File(), false);

  // The same bytes as a hexadecimal text to decrypt.
  const CLunexString text(reinterpret_cast<const char*>(data), size);
  if (crypt.DecryptString(text).size() > (size / 2 + 15) / 16 * 16) std::abort();
  return 0;
}
