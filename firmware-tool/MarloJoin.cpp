// MarloJoin.cpp - joining single-module images.
#include "firmware-tool/MarloJoin.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "firmware-tool/MarloContainer.h"
#include "firmware-tool/MarloLimits.h"
#include "firmware-tool/MarloModuleHeader.h"
#include "firmware-tool/THex2bin.h"
#include "platform/files/CFileReplacement.h"

namespace {

// Builds a chain of modules in one string and moves images between memory and disk. Append
// validates a source, normalises its header, links the previous module to it and then adds it. The
// link can be written only when a successor arrives, so m_pendingField carries its place from one
// call to the next. ReadMarloJoinSource supplies bytes for Append, and WriteMarloJoined takes the
// finished image.
constexpr size_t kJoinVersionProbeBytes = 20;
constexpr size_t kJoinNameWidth = 40;
constexpr size_t kJoinNextFieldVersion1 = 339;

// The firmware name into the header's designation copy, cut to its width, the rest zero bytes.
void PutJoinFirmwareName(std::string& header, std::string_view name) {
  const std::string_view cut = name.substr(0, kJoinNameWidth);
  // Clearing the full width first leaves no tail of a longer old name. Both replacements keep the
  // header's length, so later field offsets stay valid.
  header.replace(kHeaderDesignationCopy, kJoinNameWidth, std::string(kJoinNameWidth, '\0'));
  header.replace(kHeaderDesignationCopy, cut.size(), cut);
}

std::string JoinEntryName(const std::string& target) {
  const size_t slash = target.find_last_of("/\\");
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  // The dot is searched for after the directory is cut off, so a dot in a directory name does no
  // harm: "out.d/drive.bin" gives "drive.IBF".
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name + ".IBF";
}

}  // namespace

bool CMarloJoin::Append(std::string_view source) {
  if (source.size() < kJoinVersionProbeBytes) return false;
  const size_t stored = GetMarloHeaderLengthForVersion(source[kHeaderVersion], source[kHeaderVersion + 1]);
  if (stored == 0 || source.size() < stored) return false;
  // The expanded copy serves only the chain test, giving every version its next-module field at
  // one offset; the joined image gets the header built below.
  CMarloModuleHeader expanded;
  if (!ExpandMarloModuleHeader(source.substr(0, stored), expanded)) return false;
  // A source that already chains a further module does not fit: its chain would be cut.
  if (expanded.GetHexField(kHeaderNextModule) != 0) return false;

  std::string header;
  size_t ownNextField = kHeaderNextModule;
  if (stored == kModuleHeaderBytesVersion21) {
    CMarloModuleHeader upgraded;
    if (!THex2bin::UpgradeHeader(source.substr(0, stored), upgraded)) return false;
    upgraded.PutLineBreaks(EMarloLineBreaks::All);
    header.assign(upgraded.View());
  } else {
    header.assign(source.substr(0, stored));
    if (stored == kModuleHeaderBytesVersion1) ownNextField = kJoinNextFieldVersion1;
  }
  PutJoinFirmwareName(header, m_firmware);
  const size_t grows = header.size() + (source.size() - stored);
  // The last check before m_image changes, so a refused source leaves the image and the pending
  // link untouched.
  if (m_image.size() + grows > kMaxImageBytes) return false;

  if (m_modules > 0) {
    // The current image size is where the new module will start: after 4096 bytes the previous
    // module's field becomes "00001000".
    const std::string position = FormatMarloHex8(static_cast<uint32_t>(m_image.size()));
    m_image.replace(m_pendingField, position.size(), position);
  }
  // Must be computed before the header is appended, while the size still equals the new module's
  // start.
  m_pendingField = m_image.size() + ownNextField;
  m_image += header;
  m_image.append(source.substr(stored));
  ++m_modules;
  return true;
}

bool ReadMarloJoinSource(const std::string& path, std::string& bytes, std::string& why) {
  bytes.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = path + ": " + std::string(std::strerror(errno));
    return false;
  }
  char block[16384];
  // The last, short block makes read fail but still has a count above zero, so it is kept.
  while (in.read(block, sizeof(block)) || in.gcount() > 0) {
    bytes.append(block, static_cast<size_t>(in.gcount()));
    if (bytes.size() > kMaxImageBytes) {
      why = path + ": more than " + std::to_string(kMaxImageBytes) + " bytes";
      bytes.clear();
      return false;
    }
  }
  if (in.bad()) {
    why = path + ": " + std::string(std::strerror(errno));
    bytes.clear();
    return false;
  }
  return true;
}

bool WriteMarloJoined(const std::string& target, std::string_view image, bool container, std::string& why) {
  std::string packed;
  if (container) {
    if (!WriteMarloContainer(JoinEntryName(target), image, packed)) {
      why = target + ": the container could not be built";
      return false;
    }
    // image now views packed, which is therefore declared outside this block and lives until the
    // write is done.
    image = packed;
  }
  CFileReplacement replacement;
  CFileReplaceFailure failure;
  if (replacement.Begin(target, failure) && replacement.Write(image, failure) &&
      replacement.Commit(failure)) {
    return true;
  }
  why = DescribeFileReplaceFailure(target, failure);
  return false;
}
