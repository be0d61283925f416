// CArchive.cpp - the window framework's binary archive over memory.
#include "platform/framework/CArchive.h"

#include "platform/text/Unicode.h"

#include <cassert>
#include <cstring>
#include <string>

namespace {

// Tag words of the object form (see the header).
constexpr uint16_t kNullTag = 0;
// Read as an ordinary class tag, 0xFFFF would mean index 0x7FFF. The two never collide because
// indexes from 0x7FFF on are written in the long form.
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000u;

// Length words of the string form.
constexpr uint8_t kByteLengthEscape = 0xFF;
// A narrow length of exactly 0xFFFE would look like this marker, so WriteString moves to the
// 32-bit form at 0xFFFE already, one value earlier than WriteCount does.
constexpr uint16_t kWideStringMarker = 0xFFFE;
constexpr uint16_t kWordLengthEscape = 0xFFFF;
constexpr uint16_t kCountEscape = 0xFFFF;

// UTF-16 little-endian units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ArchiveWideToUtf8(const uint8_t* bytes, size_t units) {
  std::u16string wide;
  wide.reserve(units);
  for (size_t i = 0; i < units; ++i) {
    // Putting each unit together from two bytes works at odd addresses and on hosts of either byte
    // order; the bytes 41 00 give U+0041.
    wide += static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
  return Utf16ToUtf8(wide);
}

}  // namespace

CArchive::CArchive() : m_storing(true) {}

// Null data counts as length 0, so the first read of one byte or more ends in EndOfData instead of
// touching the pointer.
CArchive::CArchive(const void* data, size_t length)
    : m_storing(false), m_data(static_cast<const uint8_t*>(data)), m_length(data != nullptr ? length : 0) {
  // Filling slot 0 makes the vector's size the next free index, in step with m_nextIndex starting
  // at 1 in a storing archive.
  m_loadedIndexes.push_back(nullptr);  // index 0: none
}

CArchive::~CArchive() = default;

void CArchive::SetError(EArchiveError error) {
  if (m_error == EArchiveError::None) m_error = error;
}

// ---- storing ----

bool CArchive::CanWrite() {
  if (m_storing) return true;
  SetError(EArchiveError::WrongMode);
  return false;
}

void CArchive::WriteByte(uint8_t value) {
  if (CanWrite()) m_buffer.push_back(value);
}

void CArchive::WriteWord(uint16_t value) {
  if (!CanWrite()) return;
  m_buffer.push_back(static_cast<uint8_t>(value));
  m_buffer.push_back(static_cast<uint8_t>(value >> 8));
}

void CArchive::WriteDWord(uint32_t value) {
  if (!CanWrite()) return;
  for (int shift = 0; shift < 32; shift += 8) m_buffer.push_back(static_cast<uint8_t>(value >> shift));
}

void CArchive::WriteBytes(const void* data, size_t length) {
  // Returning on length 0 first means that a null pointer may come with an empty range.
  if (!CanWrite() || length == 0) return;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  m_buffer.insert(m_buffer.end(), bytes, bytes + length);
}

// 0xFFFE is the largest count in the short form. 0xFFFF itself becomes FF FF followed by FF FF 00
// 00, since the bare word would read as the escape.
void CArchive::WriteCount(uint32_t count) {
  if (count < kCountEscape) {
    WriteWord(static_cast<uint16_t>(count));
  } else {
    WriteWord(kCountEscape);
    WriteDWord(count);
  }
}

// The length counts bytes, not characters, and no terminating zero is stored. A text of 300 bytes
// starts with FF 2C 01, one of 5 bytes with just 05.
void CArchive::WriteString(std::string_view text) {
  assert(text.size() < 0xFFFFFFFFu && "archive strings are shorter than 4 GiB");
  size_t length = text.size();
  if (length < kByteLengthEscape) {
    WriteByte(static_cast<uint8_t>(length));
  } else if (length < kWideStringMarker) {
    WriteByte(kByteLengthEscape);
    WriteWord(static_cast<uint16_t>(length));
  } else {
    WriteByte(kByteLengthEscape);
    WriteWord(kWordLengthEscape);
    WriteDWord(static_cast<uint32_t>(length));
  }
  WriteBytes(text.data(), length);
}

void CArchive::WriteStringArray(const std::vector<CString>& strings) {
  WriteCount(static_cast<uint32_t>(strings.size()));
  for (const CString& text : strings) WriteString(text.Str());
}

// Writes only the class part of a tag; WriteObject adds the object's index and fields. The first
// object of a class gives the class index 1 and itself index 2. A second object of that class is
// then tagged 0x8001 and takes index 3, and storing the first one again writes 0x0002.
void CArchive::WriteClass(const CRuntimeClass& runtimeClass) {
  auto known = m_storedClasses.find(&runtimeClass);
  if (known != m_storedClasses.end()) {
    if (known->second < kBigObjectTag) {
      WriteWord(static_cast<uint16_t>(kClassTag | known->second));
    } else {
      WriteWord(kBigObjectTag);
      WriteDWord(kBigClassTag | known->second);
    }
    return;
  }
  size_t nameLength = std::strlen(runtimeClass.name);
  assert(nameLength <= kMaxArchiveClassNameLength && "class names fit the framework's buffer");
  WriteWord(kNewClassTag);
  WriteWord(runtimeClass.schema);
  WriteWord(static_cast<uint16_t>(nameLength));
  WriteBytes(runtimeClass.name, nameLength);
  // Classes and objects share one counter, and ReadClassTag pushes a slot at the matching point.
  // Taking an index on one side only would shift every later reference.
  m_storedClasses.emplace(&runtimeClass, m_nextIndex++);
}

void CArchive::WriteObject(CObject* object) {
  if (!CanWrite()) return;
  if (object == nullptr) {
    WriteWord(kNullTag);
    return;
  }
  auto known = m_storedObjects.find(object);
  if (known != m_storedObjects.end()) {
    if (known->second < kBigObjectTag) {
      WriteWord(static_cast<uint16_t>(known->second));
    } else {
      WriteWord(kBigObjectTag);
      WriteDWord(known->second);
    }
    return;
  }
  const CRuntimeClass* runtimeClass = object->GetRuntimeClass();
  assert(runtimeClass != nullptr && "only objects with a class are written with a tag");
  if (runtimeClass == nullptr) return;
  WriteClass(*runtimeClass);
  // The object is registered before its fields are stored. An object that reaches itself through
  // its members is then written as a reference instead of recursing without end, and nested
  // objects get higher indexes, as ReadObject expects.
  m_storedObjects.emplace(object, m_nextIndex++);
  object->Serialize(*this);
}

// ---- loading ----

bool CArchive::CanRead(size_t length) {
  if (m_storing) {
    SetError(EArchiveError::WrongMode);
    return false;
  }
  if (Failed()) return false;
  if (length > m_length - m_position) {
    SetError(EArchiveError::EndOfData);
    return false;
  }
  return true;
}

bool CArchive::ReadByte(uint8_t& value) {
  value = 0;
  if (!CanRead(1)) return false;
  value = m_data[m_position++];
  return true;
}

bool CArchive::ReadWord(uint16_t& value) {
  value = 0;
  if (!CanRead(2)) return false;
  value = static_cast<uint16_t>(m_data[m_position] | (m_data[m_position + 1] << 8));
  m_position += 2;
  return true;
}

bool CArchive::ReadDWord(uint32_t& value) {
  value = 0;
  if (!CanRead(4)) return false;
  // Goes from the highest byte down, so 78 56 34 12 becomes 0x12345678.
  for (int i = 3; i >= 0; --i) value = (value << 8) | m_data[m_position + static_cast<size_t>(i)];
  m_position += 4;
  return true;
}

bool CArchive::ReadInt32(int32_t& value) {
  uint32_t raw = 0;
  bool read = ReadDWord(raw);
  value = static_cast<int32_t>(raw);
  return read;
}

bool CArchive::ReadBytes(void* data, size_t length) {
  if (!CanRead(length)) {
    // The caller's buffer is cleared on failure, so a Serialize that checks Failed() only at the
    // end does not work on uninitialised bytes.
    if (length > 0) std::memset(data, 0, length);
    return false;
  }
  if (length > 0) std::memcpy(data, m_data + m_position, length);
  m_position += length;
  return true;
}

bool CArchive::CheckCountFits(uint64_t count, size_t minimumBytesEach) {
  // Asking for zero bytes tests just the mode and any earlier error.
  if (!CanRead(0)) return false;
  if (minimumBytesEach == 0) minimumBytesEach = 1;
  // Dividing the bytes left avoids the overflow that multiplying count by size could cause. With
  // 10 bytes left and 4 per element, 10 / 4 = 2, so a count of 3 is refused.
  if (count > GetRemaining() / minimumBytesEach) {
    SetError(EArchiveError::EndOfData);
    return false;
  }
  return true;
}

bool CArchive::ReadCount(uint32_t& count, size_t minimumBytesEach) {
  count = 0;
  uint16_t word = 0;
  if (!ReadWord(word)) return false;
  uint32_t value = word;
  if (word == kCountEscape && !ReadDWord(value)) return false;
  if (!CheckCountFits(value, minimumBytesEach)) return false;
  count = value;
  return true;
}

// Gives the length in characters, not bytes, and does not check it against the data; ReadString
// does that. The bytes FF FE FF 03 mean a wide string of 3 characters, which takes 6 bytes.
bool CArchive::ReadStringLength(uint32_t& length, bool& wide) {
  length = 0;
  wide = false;
  uint8_t byteLength = 0;
  if (!ReadByte(byteLength)) return false;
  if (byteLength < kByteLengthEscape) {
    length = byteLength;
    return true;
  }
  uint16_t wordLength = 0;
  if (!ReadWord(wordLength)) return false;
  if (wordLength == kWideStringMarker) {
    wide = true;
    if (!ReadByte(byteLength)) return false;
    if (byteLength < kByteLengthEscape) {
      length = byteLength;
      return true;
    }
    // After the wide marker the word is a plain length or the 32-bit escape. A second 0xFFFE is
    // therefore taken as a length, not as another marker.
    if (!ReadWord(wordLength)) return false;
  }
  if (wordLength < kWordLengthEscape) {
    length = wordLength;
    return true;
  }
  // A 32-bit 0xFFFFFFFF announces a 64-bit length; no such string fits in memory data, and the
  // bounds check of the caller refuses it as it stands.
  return ReadDWord(length);
}

bool CArchive::ReadString(CString& text) {
  text.Empty();
  uint32_t length = 0;
  bool wide = false;
  if (!ReadStringLength(length, wide)) return false;
  // Computed in 64 bits, because doubling a length of 0x80000000 in 32 bits would give 0 and pass
  // the check.
  uint64_t byteCount = wide ? 2ull * length : length;
  if (!CheckCountFits(byteCount, 1)) return false;
  const uint8_t* bytes = m_data + m_position;
  m_position += static_cast<size_t>(byteCount);
  if (wide) {
    text = CString(ArchiveWideToUtf8(bytes, length));
  } else {
    text = CString(std::string_view(reinterpret_cast<const char*>(bytes), length));
  }
  return true;
}

bool CArchive::ReadStringArray(std::vector<CString>& strings) {
  strings.clear();
  uint32_t count = 0;
  if (!ReadCount(count, 1)) return false;
  // ReadCount has already limited the count to the bytes left, as even an empty string takes one
  // byte.
  strings.resize(count);
  for (CString& text : strings) {
    if (!ReadString(text)) {
      strings.clear();
      return false;
    }
  }
  return true;
}

// Registering the same descriptor twice has no effect. If two descriptors share a name, the one
// allowed first wins in ReadClassTag.
void CArchive::AllowClass(const CRuntimeClass& runtimeClass) {
  for (const CRuntimeClass* allowed : m_allowedClasses) {
    if (allowed == &runtimeClass) return;
  }
  m_allowedClasses.push_back(&runtimeClass);
}

bool CArchive::ReadClassTag(uint32_t tag, bool newClass, const CRuntimeClass*& runtimeClass) {
  runtimeClass = nullptr;
  if (!newClass) {
    uint32_t index = tag & ~kBigClassTag;
    // A null slot belongs to an object, so a class tag pointing there is as wrong as an index not
    // yet taken.
    if (index == 0 || index >= m_loadedIndexes.size() || m_loadedIndexes[index] == nullptr) {
      SetError(EArchiveError::BadIndex);
      return false;
    }
    runtimeClass = m_loadedIndexes[index];
    return true;
  }
  uint16_t schema = 0;
  uint16_t nameLength = 0;
  if (!ReadWord(schema) || !ReadWord(nameLength)) return false;
  // Must come before the name is read, since the length comes from the data and the buffer on the
  // stack has a fixed size.
  if (nameLength > kMaxArchiveClassNameLength) {
    SetError(EArchiveError::BadClass);
    return false;
  }
  char name[kMaxArchiveClassNameLength + 1] = {};
  if (!ReadBytes(name, nameLength)) return false;
  std::string_view className(name, nameLength);
  for (const CRuntimeClass* allowed : m_allowedClasses) {
    if (className == allowed->name) {
      runtimeClass = allowed;
      break;
    }
  }
  if (runtimeClass == nullptr || runtimeClass->create == nullptr) {
    runtimeClass = nullptr;
    SetError(EArchiveError::BadClass);
    return false;
  }
  if (runtimeClass->schema != schema) {
    runtimeClass = nullptr;
    SetError(EArchiveError::BadSchema);
    return false;
  }
  // The class takes its index only after name, creator and schema have all passed, and before the
  // object takes its own in ReadObject.
  m_loadedIndexes.push_back(runtimeClass);
  return true;
}

bool CArchive::ReadObject(std::unique_ptr<CObject>& object) {
  object.reset();
  uint16_t word = 0;
  if (!ReadWord(word)) return false;
  uint32_t tag = 0;
  if (word == kBigObjectTag) {
    if (!ReadDWord(tag)) return false;
  } else {
    // Moves the class bit of the short form to bit 31, so both forms are handled alike below:
    // 0x8001 becomes 0x80000001. The new-class tag also ends up with bit 31 set and is told apart
    // by the original word.
    tag = (static_cast<uint32_t>(word & kClassTag) << 16) | (word & ~kClassTag);
  }
  if ((tag & kBigClassTag) == 0) {
    if (tag == kNullTag) return true;
    // A null slot means the index belongs to an object already read; a class index or one beyond
    // the table is simply bad.
    SetError(tag < m_loadedIndexes.size() && m_loadedIndexes[tag] == nullptr ? EArchiveError::SharedObject
                                                                             : EArchiveError::BadIndex);
    return false;
  }
  const CRuntimeClass* runtimeClass = nullptr;
  if (!ReadClassTag(tag, word == kNewClassTag, runtimeClass)) return false;
  // Serialize may call ReadObject again, so this limit bounds how much stack nested data can use.
  // It is tested before the object is created.
  if (m_depth >= kMaxArchiveObjectDepth) {
    SetError(EArchiveError::TooDeep);
    return false;
  }
  std::unique_ptr<CObject> created = runtimeClass->create();
  if (created == nullptr) {
    SetError(EArchiveError::BadClass);
    return false;
  }
  // Reserves the object's index before its fields load, matching the order in WriteObject; nested
  // objects would otherwise take the wrong slots.
  m_loadedIndexes.push_back(nullptr);
  ++m_depth;
  created->Serialize(*this);
  --m_depth;
  // Serialize returns no result, so its failure shows only in the archive's error. The half-loaded
  // object is destroyed here and the caller's pointer stays null.
  if (Failed()) return false;
  object = std::move(created);
  return true;
}
