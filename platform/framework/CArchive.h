// CArchive.h - the window framework's binary archive, written to and read from memory.
//
// Text databases and the objects stored in them keep the framework's archive encoding byte for
// byte, so files written by the desktop program load here and the other way round:
//   integers     little-endian, 8, 16 or 32 bits;
//   count        16 bits, or 0xFFFF and 32 bits for a count of 0xFFFF or more;
//   string       the length in one byte when below 0xFF, else 0xFF and 16 bits when below 0xFFFE,
//                else 0xFF, 0xFFFF and 32 bits, then the bytes; a reader also takes the wide form
//                (0xFF, 0xFFFE, then the length again in the same form and two bytes a character),
//                which it turns into UTF-8;
//   string array a count and that many strings;
//   object       a 16-bit tag: 0 for none; 0xFFFF for a class not written before, followed by its
//                schema (16 bits), the length of its name (16 bits) and the name; 0x8000 | n for
//                the class that took index n; a plain n (below 0x7FFF) for the object that took
//                index n; 0x7FFF followed by 32 bits (with 0x80000000 set for a class) once an
//                index reaches 0x7FFF. After a class tag the object's own fields follow. Index 0
//                stands for none; every new class and then every new object takes the next index.
//
// A storing archive appends to a byte buffer that grows as needed and cannot fail. A loading
// archive reads a memory buffer it does not own and must not outlive. Loading never trusts the
// data: a value, string or count that reaches past the end of the buffer, a tag that names an
// unknown class or index, a schema that differs and objects nested too deeply all stop the
// reading with an error instead of reading past the end or allocating on the data's word. The
// first error sticks: every later read fails at once and answers zero or an empty value, so a
// Serialize may read all its fields and let the caller check Failed() once. Nothing here throws.
//
// Objects are created only for classes the caller allowed on the archive (AllowClass); there is
// no process-wide registry a file could reach. A loaded object belongs to the caller, so a tag that
// refers back to an object read before (the framework writes one when a store meets the same
// object twice) is refused as SharedObject rather than handing out a second owner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/PlatformLimits.h"
#include "platform/framework/CString.h"

class CArchive;
class CObject;

// What the archive needs to know of a class: its name and schema number as written in a new-class
// tag, and how to make an empty object of it when loading. One static instance per class.
struct CRuntimeClass {
  const char* name;
  uint16_t schema;
  std::unique_ptr<CObject> (*create)();
};

// The framework's object base as far as archives use it: the class written in an object's tag and
// the routine that stores or loads the object's fields.
class CObject {
public:
  virtual ~CObject() = default;
  // The class of a serialisable object; null for one that is only ever archived in place,
  // without a tag.
  virtual const CRuntimeClass* GetRuntimeClass() const { return nullptr; }
  // Stores the fields when the archive is storing, loads them when it is loading.
  virtual void Serialize(CArchive& archive) { (void)archive; }
};

enum class EArchiveError {
  None,
  EndOfData,     // the data ends before a value, or a count or length reaches past its end
  BadClass,      // a new-class tag names a class not allowed here, or one without dynamic creation
  BadSchema,     // a class's schema number differs from the one this program knows
  BadIndex,      // a tag refers to an index not taken yet, or to an object where a class belongs
  SharedObject,  // a tag refers back to an object read before (see the opening comment)
  TooDeep,       // objects nested inside objects beyond kMaxArchiveObjectDepth
  Generic,       // content a Serialize found it cannot accept (set through SetError)
  WrongMode,     // a read from a storing archive or a write to a loading one
};

class CArchive {
public:
  // A storing archive over an empty, growing buffer.
  CArchive();
  // A loading archive over length bytes at data; the bytes must stay alive and unchanged while
  // the archive is used.
  CArchive(const void* data, size_t length);
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;
  ~CArchive();

  bool IsStoring() const { return m_storing; }
  bool IsLoading() const { return !m_storing; }

  // The first error met, or None.
  EArchiveError GetError() const { return m_error; }
  bool Failed() const { return m_error != EArchiveError::None; }
  // Records an error found by a Serialize (usually Generic); the first error recorded stays.
  void SetError(EArchiveError error);

  // ---- storing (ignored, and WrongMode recorded, on a loading archive) ----
  void WriteByte(uint8_t value);
  void WriteWord(uint16_t value);
  void WriteDWord(uint32_t value);
  void WriteInt32(int32_t value) { WriteDWord(static_cast<uint32_t>(value)); }
  void WriteBytes(const void* data, size_t length);
  void WriteCount(uint32_t count);
  // The narrow string form; the framework's strings are shorter than 4 GiB, and a longer text is
  // a bug (asserted).
  void WriteString(std::string_view text);
  void WriteStringArray(const std::vector<CString>& strings);
  // The object's tag (none for null; the class, written in full the first time; a reference
  // when the same object was written before), then its Serialize. The object must have a class.
  // Objects are known by their address for the life of the archive, so an object destroyed and
  // another made at its address in between would be written as a reference.
  void WriteObject(CObject* object);

  // The bytes stored so far.
  const std::vector<uint8_t>& GetStoredBytes() const { return m_buffer; }

  // ---- loading (false with the value zeroed or emptied on any error) ----
  [[nodiscard]] bool ReadByte(uint8_t& value);
  [[nodiscard]] bool ReadWord(uint16_t& value);
  [[nodiscard]] bool ReadDWord(uint32_t& value);
  [[nodiscard]] bool ReadInt32(int32_t& value);
  [[nodiscard]] bool ReadBytes(void* data, size_t length);
  // A count, checked against the data left: count elements of at least minimumBytesEach bytes
  // must fit, else EndOfData. Callers pass the smallest encoding of one element (1 for a string,
  // 2 for an object tag), so a count can never make them allocate more than the data could fill.
  [[nodiscard]] bool ReadCount(uint32_t& count, size_t minimumBytesEach = 1);
  // EndOfData unless count elements of at least minimumBytesEach bytes fit in the data left; for
  // counts a format writes as plain integers.
  [[nodiscard]] bool CheckCountFits(uint64_t count, size_t minimumBytesEach);
  [[nodiscard]] bool ReadString(CString& text);
  // Replaces the array's contents; empty on error.
  [[nodiscard]] bool ReadStringArray(std::vector<CString>& strings);

  // Makes the class one that ReadObject may create. Classes are told apart by name.
  void AllowClass(const CRuntimeClass& runtimeClass);
  // Reads an object tag and, for a new object, creates the object of the tagged class and lets it
  // load its fields. True with a null object for the tag 0. False with no object on any error,
  // including one recorded while the object loaded itself.
  [[nodiscard]] bool ReadObject(std::unique_ptr<CObject>& object);
  // ReadObject of an object that must be a T (or none); any other class is BadClass.
  template <class T>
  [[nodiscard]] bool ReadObjectAs(std::unique_ptr<T>& object) {
    object.reset();
    std::unique_ptr<CObject> loaded;
    if (!ReadObject(loaded)) return false;
    if (loaded != nullptr) {
      T* typed = dynamic_cast<T*>(loaded.get());
      if (typed == nullptr) {
        SetError(EArchiveError::BadClass);
        return false;
      }
      loaded.release();
      object.reset(typed);
    }
    return true;
  }

  // The read position and the bytes left of a loading archive (0 for a storing one).
  size_t GetPosition() const { return m_position; }
  size_t GetRemaining() const { return m_storing ? 0 : m_length - m_position; }

private:
  [[nodiscard]] bool CanRead(size_t length);
  [[nodiscard]] bool CanWrite();
  [[nodiscard]] bool ReadStringLength(uint32_t& length, bool& wide);
  [[nodiscard]] bool ReadClassTag(uint32_t tag, bool newClass, const CRuntimeClass*& runtimeClass);
  void WriteClass(const CRuntimeClass& runtimeClass);

  bool m_storing;
  EArchiveError m_error = EArchiveError::None;
  std::vector<uint8_t> m_buffer;
  const uint8_t* m_data = nullptr;
  size_t m_length = 0;
  size_t m_position = 0;
  int m_depth = 0;
  // Storing: the index each class and each object took. Loading: what each index stands for,
  // the class for a class index and null for an object index (index 0, none, included).
  uint32_t m_nextIndex = 1;
  std::unordered_map<const CRuntimeClass*, uint32_t> m_storedClasses;
  std::unordered_map<const CObject*, uint32_t> m_storedObjects;
  std::vector<const CRuntimeClass*> m_loadedIndexes;
  std::vector<const CRuntimeClass*> m_allowedClasses;
};
