// CCryptedFile.h - the scrambled, compressed file a text database (".dtx") is stored in.
//
// Layout of the file:
//   offset 0    the 10-byte gzip member header as zlib's gzip writer writes it (1F 8B, deflate,
//               no flags, zero time, no extra flags, system 3);
//   offset 10   the header word 1050, two raw bytes, low byte first, neither compressed nor
//               scrambled;
//   offset 12   a raw deflate stream of the archive bytes, each XORed with kScrambleValue;
//   then        the gzip trailer: CRC-32 and length (both 32 bits, low byte first) of the
//               scrambled bytes.
// This is not a plain gzip file (a gzip reader would take the header word for deflate data), so
// header and trailer are written and checked here and zlib only deflates and inflates. A file that
// does not start with the gzip magic is read as the header word followed by the scrambled archive
// as it stands.
//
// Reading decodes the whole file at the first Read: a wrong header word, a damaged or truncated
// deflate stream, a missing trailer or a CRC or length that does not match fail that Read, and no
// byte of a damaged file reaches the caller. Writing streams through the deflater; Close finishes
// the stream and the trailer and says whether everything reached the file: the bytes go to a
// replacement of the file (platform/files/CFileReplacement.h) that Close commits, so a write that
// fails leaves the previous file byte for byte. Every failure writes its reason
// to the process log. Nothing here throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "foundation/text/CLunexString.h"

class CFileReplacement;

class CCryptedFile {
public:
  // The marker that makes a file a text database; also the pending header word of a new file.
  static constexpr uint16_t kHeaderWord = 1050;
  // Every archive byte is XORed with this value, in both directions.
  static constexpr uint8_t kScrambleValue = 0x5C;
  // Open flags, as the framework's file takes them: reading unless one of the write flags is set.
  static constexpr unsigned kModeRead = 0x0000;
  static constexpr unsigned kModeWrite = 0x0001;
  static constexpr unsigned kModeReadWrite = 0x0002;

  // Closed; Open opens it.
  CCryptedFile();
  // Opens the file for reading; when it cannot be opened, IsOpen is false and the reason is logged.
  explicit CCryptedFile(const CLunexString& fileName);
  // Closes an open file (a file being written gets its trailer).
  ~CCryptedFile();
  CCryptedFile(const CCryptedFile&) = delete;
  CCryptedFile& operator=(const CCryptedFile&) = delete;

  // Opens for writing (the file is replaced, or created, at Close) when the flags ask for writing
  // or reading and writing, else for reading. A file already open is closed first. False when it
  // did not open.
  [[nodiscard]] bool Open(const CLunexString& fileName, unsigned openFlags);
  bool IsOpen() const { return m_file != nullptr || m_replacement != nullptr; }
  // Whether a read or write failed since the file was opened.
  bool Failed() const { return m_failed; }
  // The header word still to be read or written: kHeaderWord after opening, 0 once it was.
  uint16_t GetPendingHeaderWord() const { return m_pendingHeaderWord; }

  // Up to count unscrambled archive bytes; 0 at the end, on a file opened for writing, and on a
  // damaged file (then Failed is true).
  size_t Read(void* buffer, size_t count);
  // The rest of the archive, what Read would give until it answers 0; false (Failed) on a damaged
  // file.
  [[nodiscard]] bool ReadAll(std::vector<uint8_t>& archive);
  // Scrambles and deflates count bytes; the first write puts the gzip header and the header word
  // in front. False once a write failed.
  [[nodiscard]] bool Write(const void* buffer, size_t count);
  // Closes the file. After writing it finishes the deflate stream and writes the trailer (and the
  // header first when nothing was written), then puts the new file in place. False when a write
  // or the replacement failed (the previous file stays), or when the file was damaged; true for a
  // file that was not open.
  [[nodiscard]] bool Close();

  // The archive held in a whole file's bytes, unscrambled; false, with the reason logged under
  // the name, when the bytes are not an intact file of this layout or decode to more than
  // kMaxCryptedArchiveSize.
  [[nodiscard]] static bool DecodeContainer(const uint8_t* data, size_t length, std::vector<uint8_t>& archive,
                                            const CLunexString& nameForLog);

private:
  struct CDeflater;

  [[nodiscard]] bool EnsureDecoded();
  [[nodiscard]] bool DecodeWholeFile();
  [[nodiscard]] bool WriteHeader();
  [[nodiscard]] bool DeflateToFile(int flush);
  [[nodiscard]] bool WriteOut(const void* bytes, size_t count);
  void Fail(const char* reason);

  std::FILE* m_file = nullptr;                      // reading
  std::unique_ptr<CFileReplacement> m_replacement;  // writing
  bool m_writing = false;
  bool m_failed = false;
  uint16_t m_pendingHeaderWord = kHeaderWord;
  uint8_t m_scrambleValue = kScrambleValue;
  CLunexString m_fileName;
  // Reading: whether the file was decoded, the archive and how much of it was handed out.
  bool m_decoded = false;
  std::vector<uint8_t> m_archive;
  size_t m_readPosition = 0;
  // Writing: the deflate stream, the CRC-32 and the length of the scrambled bytes.
  std::unique_ptr<CDeflater> m_deflater;
  uint32_t m_crc = 0;
  uint32_t m_writtenLength = 0;
};

// The reader the encrypted container uses for files of this layout (its ScrambledFileReader):
// the archive bytes of the file, cut at maxLength. False when the file cannot be read or is
// damaged.
[[nodiscard]] bool ReadScrambledFile(const CLunexString& path, size_t maxLength, CLunexString& out);
