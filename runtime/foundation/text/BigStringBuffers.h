// BigStringBuffers.h - strings that keep a large reservation ahead of their end.
//
// XML exports of the value store, page and GUI transformations and templates build texts of
// several megabytes by appending. These buffers reserve 256 KiB at once and, whenever fewer than
// kStep bytes of the reservation are left, grow it by 20% plus kExtra, so such a text costs a
// handful of reallocations. The growth is checked only in GetString: callers call it before each
// append, which keeps at least kStep bytes free as long as single appends stay below that.
// Out of memory raises std::bad_alloc, as the underlying strings do.
#pragma once

#include <cstddef>
#include <memory>

#include "foundation/text/CLunexString.h"
#include "platform/framework/CString.h"

// The reservation rules shared by both buffers.
struct CBigBufferReservation {
  // The reservation callers start with.
  static constexpr size_t kInitialSize = 0x40000;
  // The free room below which GetString grows the reservation.
  static constexpr size_t kStep = 0x4000;
  // Added at every growth, on top of 20% of the old reservation.
  static constexpr size_t kExtra = 0x20000;

  // The reservation after GetString for a string of the given length: size * 12 / 10 + kExtra when
  // the length exceeds size - kStep, else size unchanged.
  static size_t GrownSize(size_t size, size_t length);
};

// Over the window framework's string.
class CBigStringBuffer : public CBigBufferReservation {
public:
  // An empty string with a reservation of kInitialSize bytes.
  CBigStringBuffer();
  ~CBigStringBuffer();
  CBigStringBuffer(const CBigStringBuffer&) = delete;
  CBigStringBuffer& operator=(const CBigStringBuffer&) = delete;

  // The string for appending, after growing the reservation when less than kStep is left.
  CString& GetString();
  // The string without the growth check.
  CString& GetStringNoGrow() { return *m_string; }
  // The reservation becomes n bytes.
  void Reserve(size_t n);
  // Exchanges the string's content with other; the reservation stays with the buffer.
  void Swap(CLunexString& other);
  // Replaces the string by the whole file (UTF-8 path) and reserves its length + kStep. False and an
  // empty string when the file cannot be read.
  [[nodiscard]] bool ReadFile(const CLunexString& path);

  size_t GetSize() const { return m_size; }

private:
  std::unique_ptr<CString> m_string;
  size_t m_size = 0;
};

// Over a CLunexString.
class CBigLunexStringBuffer : public CBigBufferReservation {
public:
  // An empty string with a reservation of initialSize bytes.
  explicit CBigLunexStringBuffer(size_t initialSize = kInitialSize);
  ~CBigLunexStringBuffer();
  CBigLunexStringBuffer(const CBigLunexStringBuffer&) = delete;
  CBigLunexStringBuffer& operator=(const CBigLunexStringBuffer&) = delete;

  // The string for appending, after growing the reservation when less than kStep is left.
  CLunexString& GetString();
  // The string without the growth check.
  CLunexString& GetStringNoGrow() { return *m_string; }
  // The reservation becomes n bytes.
  void Reserve(size_t n);
  // Exchanges the string's content with other; the reservation stays with the buffer.
  void Swap(CLunexString& other);
  // Replaces the string by the whole file (UTF-8 path) and reserves its length + kStep. False and an
  // empty string when the file cannot be read.
  [[nodiscard]] bool ReadFile(const CLunexString& path);

  size_t GetSize() const { return m_size; }

private:
  std::unique_ptr<CLunexString> m_string;
  size_t m_size = 0;
};
