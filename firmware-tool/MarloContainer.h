// MarloContainer.h - IBC containers: a ZIP archive that holds one IBF image.
//
// Reading unpacks every entry in turn into one memory image (a container holds one entry, but
// the entries are taken as they come); more than kMaxImageBytes in all refuses the container.
// Writing makes an archive with one entry in memory, for the caller to put in place whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class EMarloContainerRead {
  Unpacked,  // image holds the entries' bytes
  NotZip,    // not readable as a ZIP archive: the caller takes the bytes as a plain image
  TooLarge,  // the entries hold more than kMaxImageBytes
};

// Unpacks the container's bytes into image (emptied first); entries, when given, receives how
// many entries the archive held.
[[nodiscard]] EMarloContainerRead ReadMarloContainer(std::string_view container, std::string& image,
                                                     size_t* entries = nullptr);

// A ZIP archive of one entry named entryName holding image. False, with a log line, when
// libarchive fails.
[[nodiscard]] bool WriteMarloContainer(std::string_view entryName, std::string_view image,
                                       std::string& container);
