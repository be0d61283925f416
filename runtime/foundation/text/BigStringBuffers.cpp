// BigStringBuffers.cpp - strings that keep a large reservation ahead of their end.
#include "foundation/text/BigStringBuffers.h"

#include <climits>
#include <utility>

#include "foundation/files/FileUtil.h"

namespace {

// CString counts in int; a reservation beyond that is clipped (the string could not use it).
void PreallocateBigCString(CString& text, size_t n) {
  text.Preallocate(n > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n));
}

}  // namespace

// Takes at most one growth step per call. With size 262144 the limit is 245760, so length 245761
// gives 314572 + 131072 = 445644, while length 245760 leaves the size alone.
size_t CBigBufferReservation::GrownSize(size_t size, size_t length) {
  // size - kStep is negative for a small reservation: then any length exceeds it.
  bool needsRoom = size < kStep || length > size - kStep;
  return needsRoom ? size * 12 / 10 + kExtra : size;
}

CBigStringBuffer::CBigStringBuffer() : m_string(std::make_unique<CString>()) { Reserve(kInitialSize); }

CBigStringBuffer::~CBigStringBuffer() = default;

// Growing works on the same CString object, so the returned reference stays good, but pointers
// into its text may not.
CString& CBigStringBuffer::GetString() {
  size_t grown = GrownSize(m_size, static_cast<size_t>(m_string->GetLength()));
  if (grown != m_size) Reserve(grown);
  return *m_string;
}

void CBigStringBuffer::Reserve(size_t n) {
  // Holds the requested size, even where the CString's own reservation is clipped.
  m_size = n;
  PreallocateBigCString(*m_string, n);
}

void CBigStringBuffer::Swap(CLunexString& other) {
  // The two string types cannot trade buffers, so the old text is copied out before it is
  // overwritten.
  CLunexString mine(m_string->Str());
  *m_string = CString(static_cast<const std::string&>(other));
  other = std::move(mine);
  PreallocateBigCString(*m_string, m_size);
}

bool CBigStringBuffer::ReadFile(const CLunexString& path) {
  CLunexString content;
  bool read = ReadTextFile(path, content);
  *m_string = CString(static_cast<const std::string&>(content));
  // The string has been replaced by now, so a failed read does not bring back the old text.
  if (!read) return false;
  // Exactly kStep bytes stay free, so a GetString right after loading does not grow. A short file
  // can lower m_size.
  Reserve(static_cast<size_t>(m_string->GetLength()) + kStep);
  return true;
}

CBigLunexStringBuffer::CBigLunexStringBuffer(size_t initialSize)
    : m_string(std::make_unique<CLunexString>()) {
  Reserve(initialSize);
}

CBigLunexStringBuffer::~CBigLunexStringBuffer() = default;

CLunexString& CBigLunexStringBuffer::GetString() {
  size_t grown = GrownSize(m_size, m_string->size());
  if (grown != m_size) Reserve(grown);
  return *m_string;
}

void CBigLunexStringBuffer::Reserve(size_t n) {
  m_size = n;
  m_string->reserve(n);
}

void CBigLunexStringBuffer::Swap(CLunexString& other) {
  m_string->swap(other);
  // The swap handed the reserved buffer to other, so the room must be reserved again.
  m_string->reserve(m_size);
}

bool CBigLunexStringBuffer::ReadFile(const CLunexString& path) {
  bool read = ReadTextFile(path, *m_string);
  if (!read) return false;
  Reserve(m_string->size() + kStep);
  return true;
}
