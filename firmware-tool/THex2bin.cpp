// THex2bin.cpp - opening images, the module walk, send blocks, the stored checksums and the
// read-back file.
#include "firmware-tool/THex2bin.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "firmware-tool/MarloChecksums.h"
#include "firmware-tool/MarloContainer.h"
#include "firmware-tool/MarloLimits.h"
#include "firmware-tool/MarloStrings.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/files/CFileReplacement.h"
#include "platform/files/FileSystem.h"

namespace {

// Loads firmware images into memory, hands them out module by module and gathers read-back memory
// for a new file. Step 0 of LoadImage fills m_image, expands the module header into m_header and
// sets the read position; the block and CRC steps work on that shared state, so step 0 has to come
// first. WalkModules starts from the same step and then follows the chain with its own header
// copies. On the writing side WriteImageStep collects headers and data in m_output, which
// CommitOutput hands to the replacement object in one piece.
enum class EMarloFileRead { Read, Missing, TooLarge };

// The whole file, when it holds at most kMaxImageBytes.
EMarloFileRead ReadMarloImageFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  std::ifstream file(ToSystemPath(path), std::ios::binary);
  if (!file) return EMarloFileRead::Missing;
  char block[65536];
  // The last read usually comes up short and sets failbit although it delivered bytes, so gcount
  // keeps the loop alive for that tail. Without it the end of the file would be lost.
  while (file.read(block, sizeof(block)) || file.gcount() > 0) {
    // The limit is tested before the append, so the string never grows past kMaxImageBytes, even
    // for a file that grows while it is read.
    if (bytes.size() + static_cast<size_t>(file.gcount()) > kMaxImageBytes) {
      bytes.clear();
      return EMarloFileRead::TooLarge;
    }
    bytes.append(block, static_cast<size_t>(file.gcount()));
  }
  if (file.bad()) return EMarloFileRead::Missing;
  return EMarloFileRead::Read;
}

bool HasMarloContainerExtension(std::string_view name) {
  if (name.size() < 4) return false;
  std::string extension(name.substr(name.size() - 4));
  // Only ASCII letters are raised, independent of the locale, so ".ibc" and ".Ibc" both match.
  for (char& ch : extension) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
  return extension == ".IBC";
}

// Puts four stored bytes together in the module's byte order: 12 34 56 78 gives 0x12345678 when
// bigEndian is set and 0x78563412 otherwise. The caller must have checked that at + 4 lies within
// the image.
uint32_t ReadMarloStoredCrc(const std::string& image, uint64_t at, bool bigEndian) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) {
    const auto byte = static_cast<uint8_t>(image[at + i]);
    value |=
        bigEndian ? static_cast<uint32_t>(byte) << (8 * (3 - i)) : static_cast<uint32_t>(byte) << (8 * i);
  }
  return value;
}

}  // namespace

THex2bin::THex2bin(int language) : m_language(language) {
  m_header.SetField(kHeaderIdentification, GetMarloFixedText(kMarloTextMarker));
  m_header.SetField(kHeaderVersion, GetMarloFixedText(kMarloTextHeaderVersion));
}

// Defined here because the unique_ptr member needs the complete CFileReplacement type to destroy
// it; the header only declares that class.
THex2bin::~THex2bin() { AbandonOutput("abandoned before its last step"); }

// Returns false in all cases so that callers can write "return Fail(...)". The message replaces
// the previous one even when it is empty, which is how failures meant only for the log are
// reported.
bool THex2bin::Fail(std::string message, std::string_view logReason) {
  QNLogTrace::GetInstance().GetStream() << "[MARLO: " << logReason << "]\n";
  m_lastMessage = std::move(message);
  return false;
}

bool THex2bin::FailWithText(int textId, std::string_view logReason) {
  return Fail(std::string(GetMarloText(m_language, textId)), logReason);
}

void THex2bin::Show(int textId) { Events().ShowMessage(GetMarloText(m_language, textId)); }

// Position 0 means a fresh start and reads the file again. A later position reuses the image of an
// open container, because its offsets count in the unpacked bytes; for a plain file the file named
// by ImageName is read again, since step 4 may have dropped it.
bool THex2bin::OpenImage(uint32_t moduleStart) {
  if (moduleStart == 0) m_ibcOpen = false;
  if (m_ibcOpen) return true;
  std::string bytes;
  const EMarloFileRead read = ReadMarloImageFile(ImageName, bytes);
  if (read == EMarloFileRead::Missing) {
    const std::string message = std::string(GetMarloText(m_language, kMarloTextFileMissing)) + ImageName;
    Events().ShowMessage(message);
    return Fail(message, "'" + ImageName + "' cannot be read");
  }
  if (read == EMarloFileRead::TooLarge) {
    return FailWithText(kMarloTextFileDamaged, "'" + ImageName + "' refused: larger than the image limit");
  }
  m_image = std::move(bytes);
  // Unpacking is tried only at position 0. m_ibcOpen is set only after a successful unpacking, and
  // it is what keeps the unpacked bytes alive through step 4.
  if (moduleStart == 0 && HasMarloContainerExtension(ImageName)) {
    std::string unpacked;
    switch (ReadMarloContainer(m_image, unpacked)) {
      case EMarloContainerRead::Unpacked:
        m_image = std::move(unpacked);
        m_ibcOpen = true;
        break;
      case EMarloContainerRead::NotZip:
        break;  // read as the plain image it then is
      case EMarloContainerRead::TooLarge:
        m_image.clear();
        return FailWithText(kMarloTextFileDamaged, "'" + ImageName + "' refused: its entries are too large");
    }
  }
  m_imagePath = ImageName;
  return true;
}

bool THex2bin::ReadModuleHeader(uint32_t position, CMarloModuleHeader& header, size_t& lengthRead) {
  // The sum is made in 64 bits, so a position near 0xFFFFFFFF cannot wrap around and pass the
  // test. The two version characters must be present before they may be read, as they decide how
  // long the header is.
  if (uint64_t{position} + kHeaderVersion + 2 > m_image.size()) {
    return FailWithText(kMarloTextFileDamaged,
                        "'" + m_imagePath + "': no module header at " + FormatMarloHex8(position));
  }
  const size_t length = GetMarloHeaderLengthForVersion(m_image[position + kHeaderVersion],
                                                       m_image[position + kHeaderVersion + 1]);
  if (length == 0) {
    return FailWithText(kMarloTextWrongImageFormat,
                        "'" + m_imagePath + "': unknown header version at " + FormatMarloHex8(position));
  }
  if (uint64_t{position} + length > m_image.size()) {
    return FailWithText(kMarloTextFileDamaged,
                        "'" + m_imagePath + "': module header cut short at " + FormatMarloHex8(position));
  }
  if (!ExpandMarloModuleHeader(std::string_view(m_image).substr(position, length), header)) {
    return FailWithText(kMarloTextWrongImageFormat, "'" + m_imagePath + "': header not readable");
  }
  // Set only on success. Callers need the stored length, not that of the expanded header, to find
  // where the module's data begins.
  lengthRead = length;
  return true;
}

bool THex2bin::LoadImage(int step, uint32_t moduleStart, bool gauge, bool skipErased) {
  switch (step) {
    case 0: {
      if (!OpenImage(moduleStart)) return false;
      if (!ReadModuleHeader(moduleStart, m_header, m_headerLengthRead)) return false;
      m_moduleStart = moduleStart;
      m_position = uint64_t{moduleStart} + m_headerLengthRead;
      m_remaining = m_header.GetHexField(kHeaderDataLength);
      // Counts whole blocks only: a length of 1000 gives 4, and the remaining 80 bytes go out as a
      // fifth, shorter block.
      m_fullBlockCount = m_remaining / kSendBlockBytes;
      m_blockCounter = 0;
      // Taken from the first module only, so the answer stays the same while later modules, whose
      // own next-module field may be 0, are loaded.
      if (moduleStart == 0) m_multiModule = m_header.GetHexField(kHeaderNextModule) != 0;
      return true;
    }
    case 1:
      return NextSendBlock(gauge, skipErased);
    case 2:
      return VerifyStoredCrc();
    case 3:
      if (m_image.size() < 6)
        return FailWithText(kMarloTextFileDamaged, "'" + m_imagePath + "': no checksums");
      return ReadChecksumBytes(m_image.size() - 6);
    case 4:
      // Further modules of a container are read from this memory, so it stays. A plain image can
      // be read from its file again.
      if (!m_ibcOpen) m_image.clear();
      return true;
    case 5: {
      // Uses a local header so that the current module's m_header and read position stay
      // untouched. The image must still be in memory, as this step does not open it.
      CMarloModuleHeader header;
      size_t lengthRead = 0;
      if (!ReadModuleHeader(moduleStart, header, lengthRead)) return false;
      const uint64_t end = uint64_t{moduleStart} + lengthRead + header.GetHexField(kHeaderDataLength);
      // A data length below 6 would put the read position inside the header. With start 0, a
      // 485-byte header and length 4096 the end is 4581 and the read begins at 4575.
      if (end < uint64_t{moduleStart} + lengthRead + 6) {
        return FailWithText(kMarloTextFileDamaged, "'" + m_imagePath + "': module without checksums");
      }
      return ReadChecksumBytes(end - 6);
    }
    default:
      return Fail({}, "unknown image step " + std::to_string(step));
  }
}

bool THex2bin::ReadChecksumBytes(uint64_t position) {
  if (position + 6 > m_image.size()) {
    return FailWithText(kMarloTextFileDamaged, "'" + m_imagePath + "': checksums beyond the end of the file");
  }
  // The block buffer is shared with the send blocks, so it is cleared to 0xFF first and GetBlock
  // then shows just these six bytes.
  std::memset(m_block, 0xFF, sizeof(m_block));
  std::memcpy(m_block, m_image.data() + position, 6);
  m_blockLength = 6;
  return true;
}

// False here means that no block is left, not that something failed, and no message is set. Blocks
// skipped as erased still advance the address, the position and the counter, so the gauge and the
// addresses stay true to the module's layout.
bool THex2bin::NextSendBlock(bool gauge, bool skipErased) {
  IMarloImageEvents& events = Events();
  const uint32_t startAddress = m_header.GetHexField(kHeaderStartAddress);
  for (;;) {
    if (gauge) events.SetGauge(m_blockCounter);
    std::memset(m_block, 0xFF, sizeof(m_block));
    // The address follows from the distance to the data start: with start address 0x8000 the
    // second full block lies at 0x80E6, 230 bytes on.
    m_blockAddress = startAddress + static_cast<uint32_t>(m_position - m_moduleStart - m_headerLengthRead);
    ++m_blockCounter;
    const uint64_t available = m_position < m_image.size() ? m_image.size() - m_position : 0;
    // The smallest of block size, bytes the header still promises and bytes the image still has,
    // so a module cut short ends early instead of reading past the image.
    const auto got = static_cast<size_t>(std::min<uint64_t>({kSendBlockBytes, m_remaining, available}));
    std::memcpy(m_block, m_image.data() + std::min<uint64_t>(m_position, m_image.size()), got);
    m_position += got;
    m_remaining -= static_cast<uint32_t>(got);
    m_blockLength = got;
    if (got == 0) break;
    if (skipErased && std::all_of(m_block, m_block + got, [](uint8_t byte) { return byte == 0xFF; }))
      continue;
    return true;
  }
  const uint32_t length = m_header.GetHexField(kHeaderDataLength);
  // The remaining count is restored after the last block; VerifyStoredCrc puts the position back
  // to the data start, and with both the module can be read out again.
  m_remaining = length;
  m_blockAddress = startAddress;
  m_endAddress = startAddress + length;
  return false;  // no block left: the module is sent
}

bool THex2bin::VerifyStoredCrc() {
  // A header without a CRC leaves nothing to compare, which counts as passed.
  if (m_header.IsFieldEmpty(kHeaderCrc)) return true;
  const uint32_t length = m_header.GetHexField(kHeaderDataLength);
  const uint32_t trailer = m_header.GetTrailerBytes();
  if (length < trailer) {
    return Fail({}, "'" + m_imagePath + "': module too short for its checksums, CRC not checked");
  }
  const uint64_t dataStart = uint64_t{m_moduleStart} + m_headerLengthRead;
  // The trailer is part of the data length but not of the checked bytes. Length 4096 with a
  // trailer of 6 covers 4090 bytes, and the stored CRC follows directly after them.
  const uint64_t imageBytes = length - trailer;
  if (dataStart + imageBytes + 4 > m_image.size()) {
    const std::string path = m_imagePath;
    ImageName.clear();
    return FailWithText(kMarloTextFileDamaged, "'" + path + "': module cut short, CRC not readable");
  }
  IMarloImageEvents& events = Events();
  CMarloChecksums checksums(m_header.IsBigEndian());
  size_t pieces = 0;
  for (uint64_t done = 0; done < imageBytes; done += kCrcCheckPieceBytes) {
    const auto piece = static_cast<size_t>(std::min<uint64_t>(kCrcCheckPieceBytes, imageBytes - done));
    if (!checksums.Add(std::string_view(m_image).substr(dataStart + done, piece))) {
      return Fail({}, "CRC not checked: zlib is missing");
    }
    if (++pieces % kCrcCheckPiecesPerProgress == 0) {
      // piece may be shorter than the full size at the end, so adding it rather than the constant
      // keeps the percentage at 100 or below. With no image bytes the loop does not run and
      // nothing is divided by zero.
      events.ReportProgress(static_cast<int>((done + piece) * 100 / imageBytes));
    }
  }
  const uint32_t stored = ReadMarloStoredCrc(m_image, dataStart + imageBytes, m_header.IsBigEndian());
  m_position = dataStart;
  return checksums.GetCrc() == stored;
}

bool THex2bin::WalkModules(std::vector<SMarloModuleEntry>& modules) {
  modules.clear();
  if (!LoadImage(0, 0)) return false;
  // Starts with the header that step 0 has just read. Walking therefore replaces the current
  // module and the read position.
  SMarloModuleEntry entry{0, m_header, m_headerLengthRead};
  for (;;) {
    modules.push_back(entry);
    const uint32_t next = entry.header.GetHexField(kHeaderNextModule);
    if (next == 0) return true;
    const uint64_t headerEnd = uint64_t{entry.start} + entry.headerLength;
    // Each next header must begin at or after the end of the current one, so positions only rise
    // and a chain cannot loop. After a 485-byte header at 0, position 484 is refused and 485 is
    // taken.
    if (next < headerEnd || next >= m_image.size()) {
      modules.clear();
      return FailWithText(kMarloTextFileDamaged, "'" + m_imagePath + "': next module at " +
                                                     FormatMarloHex8(next) +
                                                     " lies outside the file or before the module at " +
                                                     FormatMarloHex8(entry.start));
    }
    // Tested only when a further module follows, so a file with exactly kMaxImageModules modules
    // is still accepted.
    if (modules.size() == kMaxImageModules) {
      modules.clear();
      return FailWithText(kMarloTextFileDamaged, "'" + m_imagePath + "': more than " +
                                                     std::to_string(kMaxImageModules) + " modules");
    }
    entry.start = next;
    if (!ReadModuleHeader(next, entry.header, entry.headerLength)) {
      modules.clear();
      return false;
    }
  }
}

bool THex2bin::UpgradeHeader(std::string_view stored, CMarloModuleHeader& upgraded) {
  // The size is compared first, which makes the two version characters safe to index.
  if (stored.size() != kModuleHeaderBytesVersion21 ||
      GetMarloHeaderLengthForVersion(stored[kHeaderVersion], stored[kHeaderVersion + 1]) !=
          kModuleHeaderBytesVersion21) {
    return false;
  }
  if (!ExpandMarloModuleHeader(stored, upgraded)) return false;
  upgraded.SetField(kHeaderVersion, GetMarloFixedText(kMarloTextHeaderVersion));
  return true;
}

bool THex2bin::BeginOutput() {
  // The path is kept apart from ImageName, because WriteImageStep clears ImageName right after
  // beginning while commit and log messages still need it.
  m_outputPath = ImageName;
  m_replacement = std::make_unique<CFileReplacement>();
  CFileReplaceFailure failure;
  if (m_replacement->Begin(m_outputPath, failure)) return true;
  m_replacement.reset();
  return Fail(std::string(GetMarloText(m_language, kMarloTextCannotCreateFile)) + m_outputPath,
              DescribeFileReplaceFailure(m_outputPath, failure));
}

bool THex2bin::CommitOutput(std::string_view bytes) {
  if (!m_replacement || !m_replacement->IsActive()) return Fail({}, "no output file begun");
  CFileReplaceFailure failure;
  const bool written = m_replacement->Write(bytes, failure) && m_replacement->Commit(failure);
  m_replacement.reset();
  // Cleared only after the write, since bytes may be a view of m_output itself.
  m_output.clear();
  if (written) return true;
  return Fail(std::string(GetMarloText(m_language, kMarloTextCannotCreateFile)) + m_outputPath,
              DescribeFileReplaceFailure(m_outputPath, failure));
}

void THex2bin::AbandonOutput(std::string_view why) {
  // Callers that log their own failure pass no reason, so a single failure does not give two log
  // lines.
  if (!why.empty() && m_replacement && m_replacement->IsActive()) {
    QNLogTrace::GetInstance().GetStream() << "[MARLO: '" << m_outputPath << "' not written: " << why << "]\n";
  }
  m_replacement.reset();  // an unfinished replacement leaves the target as it was
  m_output.clear();
}

bool THex2bin::WriteImageStep(int step, const uint8_t* data, size_t count) {
  if (ReadingPcCard) {
    // A card read starts with a header whose found and checksum values belong to another image, so
    // they are emptied before the header can be copied out.
    for (const size_t field : {kHeaderLowestAddress, kHeaderHighestAddress, kHeaderFoundLength, kHeaderCrc,
                               kHeaderNameAddress, kHeaderNameLength, kHeaderAdditive}) {
      m_header.SetField(field, "");
    }
  }
  switch (step) {
    case 0:
      AbandonOutput("a new file was begun before it was finished");
      if (!BeginOutput()) {
        ImageName.clear();
        Events().ShowMessage(m_lastMessage);
        return false;
      }
      ImageName.clear();
      m_header.PutLineBreaks(EMarloLineBreaks::All);
      // The header is copied as it stands now; later changes to m_header do not reach this
      // module's copy in m_output.
      m_output.assign(m_header.View());
      m_pendingNextModuleField = kHeaderNextModule;
      return true;
    case 1:
      if (!m_replacement) return Fail({}, "read-back data without a file begun");
      if (count > 0) m_output.append(reinterpret_cast<const char*>(data), count);
      return true;
    case 2:
      return CommitOutput(m_output);
    case 3: {
      if (!m_replacement) return Fail({}, "next module without a file begun");
      // The current size is where the next header will start, and it is written into the previous
      // header. A 485-byte header with 1000 data bytes gives 0x5CD. Text of the field's own width
      // replaces the old one, so nothing behind it moves.
      const std::string size = FormatMarloHex8(static_cast<uint32_t>(m_output.size()));
      m_output.replace(m_pendingNextModuleField, size.size(), size);
      m_header.PutLineBreaks(EMarloLineBreaks::All);
      m_output.append(m_header.View());
      // The next-module field starts ten bytes before the end of the header just appended. It is
      // remembered so that a following step 3 can fill it in.
      m_pendingNextModuleField = m_output.size() - 10;
      return true;
    }
    default:
      return Fail({}, "unknown write step " + std::to_string(step));
  }
}
