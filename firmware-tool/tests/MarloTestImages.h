// MarloTestImages.h - image files the tests write themselves, field by field from the layout of
// a module header (offsets and widths written out here, not taken from the library).
#pragma once

#include <dirent.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// A header of the given stored length whose fields are the (offset, text) pairs, zero elsewhere.
inline std::string MakeTestHeader(size_t length,
                                  std::initializer_list<std::pair<size_t, std::string>> fields) {
  std::string header(length, '\0');
  for (const auto& [offset, text] : fields) header.replace(offset, text.size(), text);
  return header;
}

// A version-22 drive module header: marker, version, start address, data length, byte order
// and the next-module position.
inline std::string MakeTestHeader22(const std::string& startAddress, const std::string& dataLength,
                                    const std::string& nextModule = "00000000",
                                    const std::string& byteOrder = "Little Endian") {
  return MakeTestHeader(485, {{0, "TOLVENAR"},
                              {18, "22"},
                              {22, "Test firmware"},
                              {150, startAddress},
                              {180, dataLength},
                              {280, byteOrder},
                              {475, nextModule}});
}

inline void WriteTestFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
}

inline std::string ReadTestFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> ListTestFolder(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  return names;
}

// The text of a header field up to its first zero byte.
inline std::string TestField(const std::string& file, size_t offset, size_t width) {
  std::string text = file.substr(offset, width);
  const size_t zero = text.find('\0');
  return zero == std::string::npos ? text : text.substr(0, zero);
}

// The offsets of CR LF in a version-22 header.
inline constexpr size_t kTestLineBreakOffsets[] = {10,  16,  20,  62,  104, 126, 148, 158, 168,
                                                   178, 188, 198, 240, 262, 272, 278, 300, 315,
                                                   337, 347, 359, 371, 453, 463, 473, 483};
