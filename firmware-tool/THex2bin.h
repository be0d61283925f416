// THex2bin.h - the firmware image model: one IBF file or IBC container, read or written.
//
// Reading (LoadImage): step 0 opens a module, step 1 hands out its send blocks, step 2 checks
// its stored CRC, steps 3 and 5 read stored checksums, step 4 closes. The whole image is held
// in memory (an IBC container unpacked, a plain IBF read), at most kMaxImageBytes. WalkModules
// is the one way to list the modules of a file; it refuses a damaged chain.
// Writing (WriteImageStep, ConvertToImage): the new file is built in memory and put in place
// whole through CFileReplacement when its last step ends; until then the previous file keeps
// its bytes, and a run that fails or is abandoned leaves it, or no file, as it was.
//
// Invariants:
// 1. A next-module position is taken only when it lies beyond the current module's header and
//    inside the file, and at most kMaxImageModules modules are taken; anything else is a
//    damaged file (text 94).
// 2. No read leaves the memory image: a module or block that reaches past its end is cut there
//    (send blocks) or refused (headers, checksums).
// 3. A failure returns false, keeps its message in GetLastMessage (in the model's language) and
//    writes one log line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "firmware-tool/MarloModuleHeader.h"
#include "firmware-tool/MarloRecords.h"

class CFileReplacement;

// What the model tells its window while it works. Every function does nothing unless overridden.
class IMarloImageEvents {
public:
  virtual ~IMarloImageEvents() = default;
  // A message box (texts 90, 92, 710, the unknown record type, 666, 708).
  virtual void ShowMessage(std::string_view text) { (void)text; }
  // A conversion's progress: the percentage of the input read; the stored-CRC check's progress
  // as a percentage of the image checked.
  virtual void ReportProgress(int percent) { (void)percent; }
  // The send gauge, with the number of the block being read.
  virtual void SetGauge(uint32_t blockCounter) { (void)blockCounter; }
};

// One module of a file, as the walk found it.
struct SMarloModuleEntry {
  uint32_t start = 0;  // file position of its header
  CMarloModuleHeader header;
  size_t headerLength = 0;  // the header's stored length (349, 383 or 485)
};

// The send block size of the serial engine.
inline constexpr uint32_t kSendBlockBytes = 230;

class THex2bin {
public:
  // language selects the texts of messages (0 German, 1 English).
  explicit THex2bin(int language = 0);
  ~THex2bin();
  THex2bin(const THex2bin&) = delete;
  THex2bin& operator=(const THex2bin&) = delete;

  void SetEvents(IMarloImageEvents* events) { m_events = events; }
  void SetLanguage(int language) { m_language = language; }

  std::string InputName;  // the conversion's input file
  std::string ImageName;  // the IBF or IBC file read or written
  bool InputIsBinary = false;
  bool IbcMode = false;        // a conversion writes an IBC container
  bool ReadingPcCard = false;  // the window reads a PC card (WriteImageStep clears fields)
  uint16_t ModuleVersion = 0;  // the card module's version word

  // The current module header (read by LoadImage, prepared by the caller for a conversion).
  CMarloModuleHeader& Header() { return m_header; }
  const CMarloModuleHeader& Header() const { return m_header; }

  // ---- reading ----
  // Steps as described above; moduleStart is the file position of the module (step 0, 5).
  [[nodiscard]] bool LoadImage(int step, uint32_t moduleStart = 0, bool gauge = false,
                               bool skipErased = false);
  // Opens ImageName and lists its modules, following the next-module chain from position 0.
  [[nodiscard]] bool WalkModules(std::vector<SMarloModuleEntry>& modules);

  // The block that step 1 returned (or the bytes steps 3 and 5 read).
  std::string_view GetBlock() const { return {reinterpret_cast<const char*>(m_block), m_blockLength}; }
  uint32_t GetBlockAddress() const { return m_blockAddress; }
  uint32_t GetEndAddress() const { return m_endAddress; }
  uint32_t GetFullBlockCount() const { return m_fullBlockCount; }
  uint32_t GetBlockCounter() const { return m_blockCounter; }
  size_t GetHeaderLengthRead() const { return m_headerLengthRead; }
  bool IsMultiModule() const { return m_multiModule; }
  bool IsIbcOpen() const { return m_ibcOpen; }

  // ---- writing read-back memory ----
  // 0 begins the file ImageName with the current header, 1 appends count bytes, 3 starts the
  // next module with the current header, 2 puts the file in place. False when the file cannot
  // be begun (text 666) or put in place; abandoned (destroyed, or step 0 again), it leaves no file.
  [[nodiscard]] bool WriteImageStep(int step, const uint8_t* data = nullptr, size_t count = 0);

  // ---- conversion ----
  // Pass 0 scans the text input's address range, 1 writes the data into the pre-filled image,
  // 2 adds the checksums and puts ImageName in place. False ends the conversion; the previous
  // output is kept.
  [[nodiscard]] bool ConvertToImage(int pass);

  // The message of the last failure, in the model's language.
  const std::string& GetLastMessage() const { return m_lastMessage; }

  // A stored version-21 header (383 bytes) as a version-22 header. False for another length.
  [[nodiscard]] static bool UpgradeHeader(std::string_view stored, CMarloModuleHeader& upgraded);

private:
  [[nodiscard]] bool OpenImage(uint32_t moduleStart);
  [[nodiscard]] bool ReadModuleHeader(uint32_t position, CMarloModuleHeader& header, size_t& lengthRead);
  [[nodiscard]] bool NextSendBlock(bool gauge, bool skipErased);
  [[nodiscard]] bool VerifyStoredCrc();
  [[nodiscard]] bool ReadChecksumBytes(uint64_t position);
  [[nodiscard]] bool Fail(std::string message, std::string_view logReason);
  [[nodiscard]] bool FailWithText(int textId, std::string_view logReason);
  void Show(int textId);
  IMarloImageEvents& Events() { return m_events != nullptr ? *m_events : m_noEvents; }

  // conversion passes (THex2binConvert.cpp)
  class CInput;
  [[nodiscard]] bool OpenConversionInput(CInput& input);
  [[nodiscard]] bool ScanAddresses(CInput& input);
  [[nodiscard]] bool WriteDataPass(CInput& input);
  [[nodiscard]] bool ChecksumPass();
  [[nodiscard]] bool PlaceData(uint32_t absoluteAddress, const uint8_t* data, size_t count);
  [[nodiscard]] bool BeginOutput();
  [[nodiscard]] bool CommitOutput(std::string_view bytes);
  // Drops an unfinished output; with a reason, a log line says why the file was not written.
  void AbandonOutput(std::string_view why = {});

  int m_language;
  IMarloImageEvents* m_events = nullptr;
  IMarloImageEvents m_noEvents;
  std::string m_lastMessage;

  CMarloModuleHeader m_header;
  std::string m_image;      // the file being read, whole
  std::string m_imagePath;  // the file m_image came from
  uint64_t m_position = 0;  // the read position in m_image
  bool m_ibcOpen = false;   // m_image came from an IBC container
  uint32_t m_moduleStart = 0;
  size_t m_headerLengthRead = 0;
  uint32_t m_remaining = 0;
  uint32_t m_fullBlockCount = 0;
  uint32_t m_blockCounter = 0;
  uint32_t m_blockAddress = 0;
  uint32_t m_endAddress = 0;
  bool m_multiModule = false;
  uint8_t m_block[256] = {};
  size_t m_blockLength = 0;

  std::string m_output;  // the file being written
  std::unique_ptr<CFileReplacement> m_replacement;
  std::string m_outputPath;
  size_t m_pendingNextModuleField = 0;
  bool m_warnedBeyondLength = false;
  bool m_warnedBelowStart = false;
  uint64_t m_regionEnd = 0;  // the end of the pre-filled data region in m_output
};
