// THex2binConvert.cpp - the three passes that turn hex-record, S-record and binary files into
// an IBF image (or an IBC container holding one).
//
// Pass 1 builds the whole output in memory: the header, then the data region pre-filled with
// 0xFF, into which every record is placed at its address, so that the order of the records does
// not matter. Pass 2 appends the checksums and only then puts the file in place; a pass that
// fails leaves whatever file stood at ImageName byte for byte.
#include <algorithm>
#include <ctime>
#include <fstream>

#include "firmware-tool/MarloChecksums.h"
#include "firmware-tool/MarloContainer.h"
#include "firmware-tool/MarloLimits.h"
#include "firmware-tool/MarloStrings.h"
#include "firmware-tool/THex2bin.h"
#include "platform/files/FileSystem.h"

namespace {

// Converts record and binary files into a module image over three calls of ConvertToImage. The
// scan pass records the address range of text input in the header; the data pass lays out header
// and data region in m_output and places the input there; the checksum pass completes the header,
// appends the trailer and commits. The data and checksum passes have to run in that order, because
// m_output, m_replacement and m_header carry the work from one to the other. Each of the first two
// passes opens the input afresh through CInput, which also supplies the progress percentage.
constexpr const char* kMarloNoFileNamesText = "Ein- Ausgabedatei nicht angegeben";
constexpr const char* kMarloUnknownIntelTypeText = "Unbekannter Inteltyp";
constexpr size_t kMarloBinaryBlockBytes = 256;
constexpr size_t kMarloChecksumBlockBytes = 200;

std::string FormatMarloCreationTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  // The text takes 19 characters for a four-digit year, which fits the buffer with its terminator.
  std::strftime(text, sizeof(text), "%d.%m.%Y %H:%M:%S", &local);
  return text;
}

// The container's entry: the image's own name with the extension ".IBF".
std::string MarloContainerEntryName(std::string_view imageName) {
  const size_t slash = imageName.find_last_of("/\\");
  std::string name(slash == std::string_view::npos ? imageName : imageName.substr(slash + 1));
  // The dot is searched after the directory has been cut off, so dots in folder names do not
  // count. Only the last one matters: "out/app.v2.ibc" becomes "app.v2.IBF".
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name + ".IBF";
}

// Gives two uppercase digits with a leading zero, so 0x0A becomes "0A" and header fields keep
// their width.
std::string MarloHexByte(uint8_t byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[byte >> 4], kDigits[byte & 0xF]};
}

// Appends the low bytes of value in the order asked for: 0x1234 with two bytes is written as 12 34
// when bigEndian is set and as 34 12 otherwise.
void AppendMarloWord(std::string& output, uint32_t value, int bytes, bool bigEndian) {
  for (int i = 0; i < bytes; ++i) {
    const int shift = bigEndian ? 8 * (bytes - 1 - i) : 8 * i;
    output += static_cast<char>((value >> shift) & 0xFF);
  }
}

}  // namespace

// The conversion's input, read line by line (text) or in blocks (binary), with the share read.
class THex2bin::CInput {
public:
  [[nodiscard]] bool Open(const std::string& path) {
    m_file.open(ToSystemPath(path), std::ios::binary);
    if (!m_file) return false;
    m_file.seekg(0, std::ios::end);
    // tellg returns -1 on failure, which is raised to 0 here. The size serves only the progress
    // percentage, not the reading.
    m_size = static_cast<uint64_t>(std::max<std::streamoff>(0, m_file.tellg()));
    m_file.seekg(0, std::ios::beg);
    return static_cast<bool>(m_file);
  }
  void Rewind() {
    // The flags must be cleared first, because seekg does nothing on a stream that has failed.
    m_file.clear();
    m_file.seekg(0, std::ios::beg);
    m_read = 0;
  }
  // The next line without its CR LF; a line longer than kMaxRecordLineBytes reads as empty (no
  // record). False at the end of the input.
  [[nodiscard]] bool ReadLine(std::string& line) {
    // Reads through the stream buffer byte by byte. The return value tells a blank line, which is
    // true with an empty string, from the end of the input, and a last line without a line feed is
    // still delivered.
    line.clear();
    std::streambuf* buffer = m_file.rdbuf();
    bool any = false;
    bool tooLong = false;
    for (int ch; (ch = buffer->sbumpc()) != std::char_traits<char>::eof();) {
      any = true;
      ++m_read;
      if (ch == '\n') break;
      if (line.size() >= kMaxRecordLineBytes) {
        tooLong = true;
        // The rest of an overlong line is read and dropped, so the next call starts at a real line
        // beginning. A carriage return counts toward the limit as well.
        continue;
      }
      line += static_cast<char>(ch);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (tooLong) line.clear();
    return any;
  }
  // The last block may be shorter than size; 0 marks the end of the input.
  size_t ReadBlock(char* block, size_t size) {
    m_file.read(block, static_cast<std::streamsize>(size));
    const auto got = static_cast<size_t>(m_file.gcount());
    m_read += got;
    return got;
  }
  bool Failed() const { return m_file.bad(); }
  int Percent() const {
    // An empty input counts as fully read, which avoids dividing by zero. The count is capped at
    // the size in case the file grew after it was opened.
    return m_size == 0 ? 100 : static_cast<int>(std::min<uint64_t>(m_read, m_size) * 100 / m_size);
  }
  // Set by OpenConversionInput from the first line and then applied to the whole file; record
  // kinds are not mixed.
  bool isSRecord = false;

private:
  std::ifstream m_file;
  uint64_t m_size = 0;
  uint64_t m_read = 0;
};

bool THex2bin::OpenConversionInput(CInput& input) {
  if (InputName.empty() || ImageName.empty())
    return Fail(kMarloNoFileNamesText, "conversion without file names");
  // The data pass reserves memory for this length, so an excessive value is refused before the
  // input is even opened.
  if (m_header.GetHexField(kHeaderDataLength) >= kMaxConversionModuleLength) {
    return FailWithText(kMarloTextInvalidLength, "conversion refused: the given length " +
                                                     m_header.GetField(kHeaderDataLength) + " is too large");
  }
  if (!input.Open(InputName)) {
    return Fail(std::string(GetMarloText(m_language, kMarloTextFileMissing)) + InputName,
                "conversion input '" + InputName + "' cannot be read");
  }
  if (InputIsBinary) return true;
  std::string first;
  // The first character alone decides the kind of file, so a blank or overlong first line is
  // refused too.
  if (!input.ReadLine(first) || (first.empty() || (first[0] != 'S' && first[0] != ':'))) {
    return FailWithText(kMarloTextWrongFileFormat,
                        "conversion input '" + InputName + "' is neither kind of record file");
  }
  input.isSRecord = first[0] == 'S';
  // The line just examined is already a record, so reading has to start over or its data would be
  // missing.
  input.Rewind();
  return true;
}

bool THex2bin::ConvertToImage(int pass) {
  if (pass < 0 || pass > 2) return Fail({}, "unknown conversion pass " + std::to_string(pass));
  // Must come before the AbandonOutput below: the checksum pass works on the output that pass 1
  // left behind, while the other two passes discard it.
  if (pass == 2) return ChecksumPass();
  AbandonOutput("the conversion was started again");
  CInput input;
  if (!OpenConversionInput(input)) return false;
  return pass == 0 ? ScanAddresses(input) : WriteDataPass(input);
}

bool THex2bin::ScanAddresses(CInput& input) {
  IMarloImageEvents& events = Events();
  if (InputIsBinary) return true;  // the scan reads text input only
  // The lowest address starts at the top of the range and the highest at the bottom, so the first
  // data record replaces both.
  CMarloAddress lowest = MarloAddressFromValue(0xFFFFFFFF);
  CMarloAddress highest{};
  uint32_t segmentBase = 0;
  uint32_t linearBase = 0;
  std::string line;
  for (size_t lines = 1; input.ReadLine(line); ++lines) {
    // The percentage is reported only at multiples of ten, and only on some lines, which limits
    // the calls to the window.
    if (lines % kConversionLinesPerProgress == 0 && input.Percent() % 10 == 0)
      events.ReportProgress(input.Percent());
    if (input.isSRecord) {
      SSRecord record;
      if (!ParseSRecordLine(line, record, false) || !IsSRecordDataType(record.type)) continue;
      TakeLowerAddress(lowest, record.address);
      AdvanceAndTakeHigherAddress(highest, record.address, record.dataLength);
      continue;
    }
    SIntelHexRecord record;
    if (!ParseIntelHexLine(line, record, false)) continue;
    // Type 2 gives a segment, so 0x1000 stands for base 0x10000. Type 4 gives the upper 16 bits,
    // so 0x0800 stands for 0x08000000. WriteDataPass derives its bases the same way, and the two
    // must agree or the scanned range would not match the placed data.
    if (record.type == 2) segmentBase = record.baseValue * 16;
    if (record.type == 4) linearBase = record.baseValue * 65536;
    if (record.type != 0) continue;
    const CMarloAddress address = AddBaseAddress(record.address, linearBase, segmentBase);
    TakeLowerAddress(lowest, address);
    AdvanceAndTakeHigherAddress(highest, address, record.count);
  }
  if (input.Failed())
    return Fail(std::string(GetMarloText(m_language, kMarloTextFileMissing)) + InputName,
                "conversion input '" + InputName + "' failed while read");
  // Hexadecimal 01E5 is 485, the length of the header this conversion writes.
  m_header.SetField(kHeaderLength, "01E5");
  m_header.SetHexField(kHeaderLowestAddress, MarloAddressValue(lowest));
  m_header.SetHexField(kHeaderHighestAddress, MarloAddressValue(highest));
  const uint32_t found = MarloAddressValue(highest) - MarloAddressValue(lowest);
  m_header.SetHexField(kHeaderFoundLength, found);
  // Only a warning. The conversion may go on, and PlaceData then cuts off what exceeds the given
  // length.
  if (found > m_header.GetHexField(kHeaderDataLength)) Show(kMarloTextLengthTooSmall);
  m_header.SetField(kHeaderCreated, FormatMarloCreationTime());
  return true;
}

bool THex2bin::PlaceData(uint32_t absoluteAddress, const uint8_t* data, size_t count) {
  // Turns a device address into an offset in m_output. With start address 0x8000, address 0x8010
  // lands at 16 + 485 = 501. Signed 64-bit arithmetic keeps an address below the start negative
  // instead of wrapping to a huge offset.
  const int64_t position = int64_t{absoluteAddress} - int64_t{m_header.GetHexField(kHeaderStartAddress)} +
                           int64_t{kModuleHeaderBytes};
  // An address below the start address would land in the header: refused like one below it.
  if (position < static_cast<int64_t>(kModuleHeaderBytes)) {
    // The warning flags hold for the whole pass, so a file with thousands of misplaced records
    // brings up one message box and not thousands.
    if (!m_warnedBelowStart) Show(kMarloTextStartAddressTooHigh);
    m_warnedBelowStart = true;
    return false;
  }
  if (static_cast<uint64_t>(position) >= m_regionEnd) {
    // An empty record beyond the region loses no data and is passed over without a warning.
    if (count > 0 && !m_warnedBeyondLength) Show(kMarloTextBeyondLength);
    m_warnedBeyondLength = m_warnedBeyondLength || count > 0;
    return false;
  }
  size_t fits = count;
  if (static_cast<uint64_t>(position) + count > m_regionEnd) {
    // A record that straddles the end keeps its front part: with 10 bytes left, a 16-byte record
    // places 10 and drops 6. This still returns true.
    fits = static_cast<size_t>(m_regionEnd - static_cast<uint64_t>(position));
    if (!m_warnedBeyondLength) Show(kMarloTextBeyondLength);
    m_warnedBeyondLength = true;
  }
  std::copy(data, data + fits, m_output.begin() + position);
  return true;
}

bool THex2bin::WriteDataPass(CInput& input) {
  IMarloImageEvents& events = Events();
  if (!BeginOutput()) return false;
  m_warnedBeyondLength = false;
  m_warnedBelowStart = false;
  const uint32_t length = m_header.GetHexField(kHeaderDataLength);
  const uint32_t trailer = m_header.GetTrailerBytes();
  m_output.assign(m_header.View());
  // The checksum pass appends the trailer later, so its bytes are held back from the region.
  // Length 4096 with a trailer of 6 gives 4090 filler bytes and a region end of 4575. A length not
  // above the trailer gives an empty region.
  m_output.append(length > trailer ? length - trailer : 0, static_cast<char>(0xFF));
  m_regionEnd = m_output.size();
  if (InputIsBinary) {
    m_header.SetField(kHeaderCreated, FormatMarloCreationTime());
    char block[kMarloBinaryBlockBytes];
    // Binary input has no addresses, so its bytes go in sequence right behind the header.
    uint64_t at = kModuleHeaderBytes;
    for (size_t blocks = 1;; ++blocks) {
      const size_t got = input.ReadBlock(block, sizeof(block));
      if (got == 0) break;
      if (blocks % kConversionLinesPerProgress == 0 && input.Percent() % 10 == 0)
        events.ReportProgress(input.Percent());
      size_t fits = got;
      if (at + got > m_regionEnd) {
        // Once the region is full, at stays at its end and fits becomes 0. The loop still reads
        // the input to its end but copies nothing more.
        fits = static_cast<size_t>(m_regionEnd > at ? m_regionEnd - at : 0);
        if (!m_warnedBeyondLength) Show(kMarloTextBeyondLength);
        m_warnedBeyondLength = true;
      }
      std::copy(block, block + fits, m_output.begin() + static_cast<std::ptrdiff_t>(at));
      at += fits;
    }
  } else {
    uint32_t segmentBase = 0;
    uint32_t linearBase = 0;
    std::string line;
    for (size_t lines = 1; input.ReadLine(line); ++lines) {
      if (lines % kConversionLinesPerProgress == 0 && input.Percent() % 10 == 0)
        events.ReportProgress(input.Percent());
      if (input.isSRecord) {
        SSRecord record;
        // The type is taken from the second character before parsing, so header, count and end
        // records are passed over without decoding.
        if (!IsSRecordDataType(line.size() > 1 ? line[1] : 0) || !ParseSRecordLine(line, record, true))
          continue;
        (void)PlaceData(MarloAddressValue(record.address), record.data.data(), record.dataLength);  // warned
        continue;
      }
      SIntelHexRecord record;
      if (!ParseIntelHexLine(line, record, true)) continue;  // a wrong checksum is skipped silently
      switch (record.type) {
        case 0:
          (void)PlaceData(MarloAddressValue(AddBaseAddress(record.address, linearBase, segmentBase)),
                          record.data.data(), record.count);  // a record that does not fit was warned of
          break;
        // The end record carries no data and does not stop the loop; lines after it are still
        // handled.
        case 1:
          break;
        case 2:
          segmentBase = record.baseValue * 16;
          break;
        case 4:
          linearBase = record.baseValue * 65536;
          break;
        default: {
          // Shown for each such record, and the pass continues with the next line.
          Events().ShowMessage(kMarloUnknownIntelTypeText);
        }
      }
    }
  }
  if (input.Failed()) {
    // No reason is passed because the Fail below writes the log line.
    AbandonOutput();
    return Fail(std::string(GetMarloText(m_language, kMarloTextFileMissing)) + InputName,
                "conversion input '" + InputName + "' failed while read");
  }
  m_header.PutLineBreaks(EMarloLineBreaks::AllButAdditional);
  // The header copy at the front of m_output dates from before the creation time and line breaks
  // were set, so it is overwritten here. Both have the same length, and the data behind it stays
  // in place.
  std::copy(m_header.Bytes().begin(), m_header.Bytes().end(), m_output.begin());
  return true;
}

bool THex2bin::ChecksumPass() {
  if (!m_replacement || m_output.size() < kModuleHeaderBytes) {
    return Fail({}, "checksum pass without a written image");
  }
  IMarloImageEvents& events = Events();
  if (!m_header.IsFieldEmpty(kHeaderNameAddress)) {
    // The name is read from the converted data itself. With start address 0x8000 and name address
    // 0x8100 it is taken from offset 256 + 485 = 741, up to 40 characters and ending at the first
    // zero byte.
    const int64_t at = std::max<int64_t>(0, int64_t{m_header.GetHexField(kHeaderNameAddress)} -
                                                int64_t{m_header.GetHexField(kHeaderStartAddress)} +
                                                int64_t{kModuleHeaderBytes});
    const size_t wanted = std::min<uint32_t>(m_header.GetHexField(kHeaderNameLength), 40);
    std::string name;
    if (static_cast<uint64_t>(at) < m_output.size()) name = m_output.substr(static_cast<size_t>(at), wanted);
    const size_t zero = name.find('\0');
    if (zero != std::string::npos) name.erase(zero);
    m_header.SetField(kHeaderDesignation, name);
    m_header.SetField(kHeaderDesignationCopy, name);
  }
  const bool bigEndian = m_header.IsBigEndian();
  CMarloChecksums checksums(bigEndian);
  // The header lies outside the checksums, so its fields can still change after they are computed.
  // The size must be taken before the trailer is appended below.
  const size_t imageBytes = m_output.size() - kModuleHeaderBytes;
  size_t blocks = 0;
  for (size_t done = 0; done < imageBytes; done += kMarloChecksumBlockBytes) {
    const size_t piece = std::min(kMarloChecksumBlockBytes, imageBytes - done);
    if (!checksums.Add(std::string_view(m_output).substr(kModuleHeaderBytes + done, piece))) {
      AbandonOutput();
      return Fail({}, "checksums not computed: zlib is missing");
    }
    if (++blocks % 10 == 0) events.ReportProgress(static_cast<int>((done + piece) * 100 / imageBytes));
  }
  const uint32_t crc = checksums.GetCrc();
  const uint16_t additive = checksums.GetAdditive();
  // The CRC field holds the low byte first whatever the module's byte order: 0x12345678 is written
  // as "78563412". The additive sum below is written high byte first, so 0xABCD reads "ABCD".
  m_header.SetField(kHeaderCrc, MarloHexByte(crc & 0xFF) + MarloHexByte((crc >> 8) & 0xFF) +
                                    MarloHexByte((crc >> 16) & 0xFF) + MarloHexByte(crc >> 24));
  m_header.SetField(kHeaderAdditive, MarloHexByte(additive >> 8) + MarloHexByte(additive & 0xFF));
  // The binary trailer, unlike the text fields, follows the module's byte order. The CRC comes
  // first because VerifyStoredCrc looks for it directly behind the image bytes.
  AppendMarloWord(m_output, crc, 4, bigEndian);
  AppendMarloWord(m_output, additive, 2, bigEndian);
  // The version word has a fixed order, high byte first, even in a little-endian module.
  if (m_header.IsCardFlashArea()) AppendMarloWord(m_output, ModuleVersion, 2, true);
  m_header.PutLineBreaks(EMarloLineBreaks::All);
  // Copied once more because the name and checksum fields were set after the data pass wrote its
  // header.
  std::copy(m_header.Bytes().begin(), m_header.Bytes().end(), m_output.begin());
  if (!IbcMode) return CommitOutput(m_output);
  std::string container;
  // The container is built from the finished image, with header and trailer in place, and is
  // committed instead of it. The entry takes its name from the path kept by BeginOutput.
  if (!WriteMarloContainer(MarloContainerEntryName(m_outputPath), m_output, container)) {
    AbandonOutput();
    return Fail(std::string(GetMarloText(m_language, kMarloTextCannotCreateFile)) + m_outputPath,
                "'" + m_outputPath + "' not written: the container could not be built");
  }
  return CommitOutput(container);
}
