// BasicCollection.cpp - the case folding of collection keys.
#include "selection-library/runtime-kit/BasicCollection.h"

#include "platform/text/Unicode.h"

namespace {

uint32_t FoldCollectionKeyCharacter(uint32_t code) {
  if (code < 0x80) return (code >= 'A' && code <= 'Z') ? code - 'A' + 'a' : code;
  return UnicodeLowerCase(code);
}

}  // namespace

std::string FoldCollectionKey(std::string_view key) {
  std::string folded(key);
  // Keys are nearly always ASCII, whose letters map within the byte.
  size_t pos = 0;
  for (; pos < folded.size(); ++pos) {
    const unsigned char byte = static_cast<unsigned char>(folded[pos]);
    if (byte >= 0x80) break;
    if (byte >= 'A' && byte <= 'Z') folded[pos] = static_cast<char>(byte - 'A' + 'a');
  }
  if (pos == folded.size()) return folded;
  folded.resize(pos);
  while (pos < key.size()) {
    AppendCodePointUtf8(folded, FoldCollectionKeyCharacter(DecodeUtf8CodePointOrReplacement(key, pos)));
  }
  return folded;
}

bool CollectionKeyFoldsTo(std::string_view key, std::string_view folded) {
  // Folding maps each ASCII byte to one byte, so an ASCII beginning compares byte for byte.
  for (size_t pos = 0; pos < key.size(); ++pos) {
    const unsigned char byte = static_cast<unsigned char>(key[pos]);
    if (byte >= 0x80) return FoldCollectionKey(key) == folded;
    const char lower = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
    if (pos >= folded.size() || folded[pos] != lower) return false;
  }
  return key.size() == folded.size();
}
