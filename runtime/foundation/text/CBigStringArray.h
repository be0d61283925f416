// CBigStringArray.h - a string array kept in chunks, as the text databases store their rows.
//
// The rows of a table live in several string arrays ("chunks") one after the other, so a table of
// many rows never needs one huge block. An overall index is found by walking the chunks; the chunk
// found last is cached with the range of indexes it covers, so reading the rows in order costs one
// walk per chunk, not one per row.
//
// Invariants:
// 1. There is always at least one chunk. RemoveAt deletes a chunk it empties unless it is the only
//    one; a loaded array may also hold empty chunks, which cover no index.
// 2. The count is the total of the chunks' sizes. Loading refuses an archive where they differ.
// 3. The cache is either empty (index -1) or names the chunk that holds the overall indexes
//    first .. last; every change of the chunks clears or re-establishes it.
//
// Archive form (all integers 32 bits): count, number of chunks, grow size, then each chunk as a
// string array.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/framework/CArchive.h"
#include "platform/framework/CString.h"

class CBigStringArray : public CObject {
public:
  static const CRuntimeClass kRuntimeClass;

  // One empty chunk, count 0, grow size 0.
  CBigStringArray();
  ~CBigStringArray() override;
  CBigStringArray(const CBigStringArray&) = delete;
  CBigStringArray& operator=(const CBigStringArray&) = delete;

  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  int32_t GetCount() const { return m_count; }
  int32_t GetChunkCount() const { return static_cast<int32_t>(m_chunks.size()); }
  int32_t GetGrowSize() const { return m_growSize; }

  // The string at the overall index. An index outside 0 .. count-1 is a caller's fault; it is
  // logged and answered with a shared empty string, never by reading outside the chunks.
  const CString& GetAt(int32_t index) const;
  // Assigns the string at the index; false (and a log line) for an index outside the strings.
  [[nodiscard]] bool SetAt(int32_t index, const CString& text);
  // Removes up to count strings from the index on, chunk by chunk; a chunk that becomes empty is
  // deleted unless it is the only one. Strings beyond the last are not there to remove; a
  // negative index or count, or an index beyond the last string, removes nothing. Returns the
  // number removed.
  int32_t RemoveAt(int32_t index, int32_t count = 1);
  // Releases the unused capacity of every chunk; the contents stay.
  void FreeExtra();

  // Stores or loads the archive form above. Loading replaces the contents; on broken data the
  // archive's error is set (Generic for a count that does not match the chunks) and the array is
  // left empty, with one empty chunk.
  void Serialize(CArchive& archive) override;

private:
  using CChunk = std::vector<CString>;

  // Finds the chunk of the index and caches it; false (cache cleared) when no chunk holds it.
  [[nodiscard]] bool Locate(int32_t index) const;
  void ResetToEmpty();

  std::vector<std::unique_ptr<CChunk>> m_chunks;
  int32_t m_count = 0;
  int32_t m_growSize = 0;
  mutable int32_t m_cachedChunkIndex = -1;
  mutable int32_t m_firstIndex = -1;
  mutable int32_t m_lastIndex = -1;
};
