// MarloJoin.h - single-module images joined into one multi-module image, and the files a join
// reads and writes.
//
// The joined image is built in memory; only WriteMarloJoined puts it on disk, whole, through a
// file replacement. Until then the target keeps its bytes, and a join that stops on a source
// that cannot be read leaves it as it was.
//
// Invariants:
//  1. Every module but the last has in its next-module field (8 upper-case hex digits) the
//     position of the following module in the joined image; the last keeps the value its source
//     had (0: a source with a next module is refused).
//  2. Each module's header carries the firmware name at offset 64; a version-21 header is
//     upgraded to the current one, a version-1x header keeps its 349 bytes and its own
//     next-module field at offset 339.
//  3. The joined image never grows beyond kMaxImageBytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class CMarloJoin {
public:
  explicit CMarloJoin(std::string firmwareName) : m_firmware(std::move(firmwareName)) {}

  // Appends the module of a source image. False, with nothing appended, when the source is no
  // single module with a header of a known version, or the joined image would grow too large.
  [[nodiscard]] bool Append(std::string_view source);

  const std::string& Image() const { return m_image; }
  size_t ModuleCount() const { return m_modules; }

private:
  std::string m_firmware;
  std::string m_image;
  size_t m_pendingField = 0;  // where the last module's next-module field stands
  size_t m_modules = 0;
};

// Reads a source file whole (at most kMaxImageBytes). False with the reason in why.
[[nodiscard]] bool ReadMarloJoinSource(const std::string& path, std::string& bytes, std::string& why);

// Puts the joined image in place at target: as it is, or as an IBC container with one entry
// named like the target with the extension ".IBF". False with the reason in why; the target
// then keeps what it held.
[[nodiscard]] bool WriteMarloJoined(const std::string& target, std::string_view image, bool container,
                                    std::string& why);
