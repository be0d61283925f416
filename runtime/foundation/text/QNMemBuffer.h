// QNMemBuffer.h - a growable raw buffer of bytes or 16-bit units.
//
// The socket, file-stream and debugger code fill these buffers in place. Invariants:
//   1. data is null exactly when capacity is 0; then length is 0 too.
//   2. Whenever data is not null, data[length] is a 0 element, so the content can be handed on as a
//      terminated text.
//   3. A block always holds a multiple of 64 elements and more than the length it was made for:
//      (length + 64) rounded down to a multiple of 64, so 63 gives 64 and 64 gives 128.
// Allocation never throws: a failed allocation (or a length whose block size cannot be expressed)
// leaves the buffer empty and the operation returns null. Callers test the pointer.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>

template <typename T>
class QNMemBuffer {
  static_assert(std::is_same_v<T, char> || std::is_same_v<T, unsigned short>,
                "QNMemBuffer holds bytes or 16-bit units");

public:
  // An empty buffer that then gets Alloc(length).
  explicit QNMemBuffer(uint32_t length = 0) { Alloc(length); }
  virtual ~QNMemBuffer() { Free(0); }

  QNMemBuffer(const QNMemBuffer&) = delete;
  QNMemBuffer& operator=(const QNMemBuffer&) = delete;

  // Prepares the buffer for a new content of length elements: a block that is too small
  // (length >= capacity) is replaced by a fresh one, otherwise the block is kept. The old content is
  // discarded (data[0] and data[length] become 0). Returns the data pointer when length > 0, null
  // for length 0 or when the allocation failed (the buffer is then empty).
  T* Alloc(uint32_t length) {
    if (length > 0 && length >= m_capacity) {
      Release();
      if (!AllocateBlock(length)) return nullptr;
    }
    if (m_data == nullptr) return nullptr;  // length 0 on an empty buffer
    m_length = length;
    m_data[length] = 0;
    m_data[0] = 0;
    return length > 0 ? m_data : nullptr;
  }

  // Changes the length and keeps the content: a block that is too small is replaced by a larger one
  // that receives the old elements (the new elements are 0); a smaller or equal length only moves
  // the terminating 0 element. Returns the data pointer (null for an empty buffer). An allocation
  // failure frees the buffer and returns null.
  T* SetLength(uint32_t length) {
    if (length > 0 && length >= m_capacity) {
      T* oldData = m_data;
      uint32_t oldLength = m_length;
      m_data = nullptr;
      m_capacity = 0;
      m_length = 0;
      if (!AllocateBlock(length)) {
        delete[] oldData;
        return nullptr;
      }
      if (oldData != nullptr) {
        std::memcpy(m_data, oldData, sizeof(T) * oldLength);
        delete[] oldData;
      }
    }
    if (m_data == nullptr) return nullptr;
    m_length = length;
    m_data[length] = 0;
    return m_data;
  }

  // Makes the capacity cover n elements (n < capacity afterwards) and keeps length and content.
  // An allocation failure leaves the buffer empty.
  void Reserve(uint32_t n) {
    if (n < m_capacity || n == 0) return;
    uint32_t previousLength = m_length;
    if (SetLength(n) != nullptr) SetLength(previousLength);
  }

  // Appends count elements behind the content. Nothing happens for count 0, null bytes, or bytes
  // that lie inside this buffer's own block (growing would free them before they are copied).
  // Returns the data pointer; null when the allocation failed (the buffer is then empty) or when
  // length + count cannot be represented (the buffer is then unchanged).
  T* Append(const T* bytes, uint32_t count) {
    if (count == 0 || bytes == nullptr || PointsIntoBlock(bytes)) return m_data;
    if (count > UINT32_MAX - m_length) return nullptr;
    uint32_t oldLength = m_length;
    if (SetLength(oldLength + count) == nullptr) return nullptr;
    std::memcpy(m_data + oldLength, bytes, sizeof(T) * count);
    return m_data;
  }

  // The element at offset, or null when offset is not below the length.
  T* GetAt(uint32_t offset) { return offset < m_length ? m_data + offset : nullptr; }
  const T* GetAt(uint32_t offset) const { return offset < m_length ? m_data + offset : nullptr; }

  // Frees the block when n is below the capacity (Free(0) always frees); the length becomes 0 in
  // every case.
  void Free(uint32_t n) {
    if (n < m_capacity) {
      Release();
      return;
    }
    m_length = 0;
    if (m_data != nullptr) m_data[0] = 0;
  }

  T* GetData() { return m_data; }
  const T* GetData() const { return m_data; }
  uint32_t GetLength() const { return m_length; }
  uint32_t GetCapacity() const { return m_capacity; }

private:
  // Allocates a zeroed block for length elements into an empty buffer; false (buffer still empty)
  // when the block size overflows 32 bits or the memory is not there.
  [[nodiscard]] bool AllocateBlock(uint32_t length) {
    if (length > UINT32_MAX - 64) return false;
    uint32_t capacity = (length + 64) & ~uint32_t{63};
    T* block = new (std::nothrow) T[capacity]();
    if (block == nullptr) return false;
    m_data = block;
    m_capacity = capacity;
    return true;
  }

  void Release() {
    delete[] m_data;
    m_data = nullptr;
    m_capacity = 0;
    m_length = 0;
  }

  bool PointsIntoBlock(const T* bytes) const {
    if (m_data == nullptr) return false;
    std::less<const T*> before;
    return !before(bytes, m_data) && before(bytes, m_data + m_capacity);
  }

  T* m_data = nullptr;
  uint32_t m_length = 0;
  uint32_t m_capacity = 0;
};
