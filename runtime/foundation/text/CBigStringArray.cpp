// CBigStringArray.cpp - a string array kept in chunks.
#include "foundation/text/CBigStringArray.h"

#include <algorithm>

#include "foundation/log/QNLogTrace.h"

namespace {

// Keeps one logical list of strings spread over several vectors and maps an overall index to a
// vector and a position in it. Reading, assigning and removing first go through Locate, which
// leaves the vector found and its index range in the cache for the caller to use. Code that
// removes or replaces vectors must clear that cache before the next Locate, or a stale range would
// be believed. Serialize writes the vectors as they are and, when loading, accepts them only if
// their sizes add up to the stored count.
const CString& EmptyBigArrayString() {
  static const CString empty;
  return empty;
}

}  // namespace

const CRuntimeClass CBigStringArray::kRuntimeClass = {
    "CBigStringArray", 1, [] { return std::unique_ptr<CObject>(new CBigStringArray); }};

CBigStringArray::CBigStringArray() {
  m_chunks.push_back(std::make_unique<CChunk>());
  // Primes the chunk cache; for an empty array it stays cleared.
  (void)Locate(0);
}

CBigStringArray::~CBigStringArray() = default;

// Walks the chunks while adding up their sizes. With sizes 3, 0 and 2, index 3 passes the first
// two chunks and is found in chunk 2, which is cached as covering 3..4.
bool CBigStringArray::Locate(int32_t index) const {
  // The test of the chunk index matters for index -1, which would otherwise match the cleared
  // range -1..-1.
  if (m_cachedChunkIndex >= 0 && index >= m_firstIndex && index <= m_lastIndex) return true;
  m_cachedChunkIndex = m_firstIndex = m_lastIndex = -1;
  if (index < 0) return false;
  int64_t first = 0;
  for (size_t i = 0; i < m_chunks.size(); ++i) {
    int64_t size = static_cast<int64_t>(m_chunks[i]->size());
    if (size > 0 && index < first + size) {
      m_cachedChunkIndex = static_cast<int32_t>(i);
      m_firstIndex = static_cast<int32_t>(first);
      m_lastIndex = static_cast<int32_t>(first + size - 1);
      return true;
    }
    first += size;
  }
  return false;
}

const CString& CBigStringArray::GetAt(int32_t index) const {
  if (!Locate(index)) {
    QNLogTrace::GetInstance().Printf("[CBigStringArray: index %d outside 0..%d]\n", index, m_count - 1);
    return EmptyBigArrayString();
  }
  // Locate has just set the cache for this index, so the difference is the position inside the
  // chunk.
  return (*m_chunks[static_cast<size_t>(m_cachedChunkIndex)])[static_cast<size_t>(index - m_firstIndex)];
}

bool CBigStringArray::SetAt(int32_t index, const CString& text) {
  if (!Locate(index)) {
    QNLogTrace::GetInstance().Printf("[CBigStringArray: index %d outside 0..%d]\n", index, m_count - 1);
    return false;
  }
  (*m_chunks[static_cast<size_t>(m_cachedChunkIndex)])[static_cast<size_t>(index - m_firstIndex)] = text;
  return true;
}

// With chunk sizes 3 and 2, RemoveAt(1, 3) takes two strings from the first chunk and one from the
// second, leaving sizes 1 and 1.
int32_t CBigStringArray::RemoveAt(int32_t index, int32_t count) {
  if (count <= 0 || !Locate(index)) return 0;
  // The place is copied from the cache into locals, since the loop changes the chunks the cache
  // describes.
  size_t chunkIndex = static_cast<size_t>(m_cachedChunkIndex);
  size_t position = static_cast<size_t>(index - m_firstIndex);
  size_t left = static_cast<size_t>(count);
  int32_t removed = 0;
  while (left > 0 && chunkIndex < m_chunks.size()) {
    CChunk& chunk = *m_chunks[chunkIndex];
    size_t take = std::min(left, chunk.size() - position);
    chunk.erase(chunk.begin() + static_cast<ptrdiff_t>(position),
                chunk.begin() + static_cast<ptrdiff_t>(position + take));
    removed += static_cast<int32_t>(take);
    left -= take;
    if (chunk.empty() && m_chunks.size() > 1) {
      // The next chunk moves into this slot, so chunkIndex must not advance.
      m_chunks.erase(m_chunks.begin() + static_cast<ptrdiff_t>(chunkIndex));
    } else {
      ++chunkIndex;
    }
    // Only the first chunk is entered in its middle; later ones lose strings from their start.
    position = 0;
  }
  m_count -= removed;
  // Both chunk numbers and overall indexes may have shifted, so the old range must not be used
  // again.
  m_cachedChunkIndex = m_firstIndex = m_lastIndex = -1;
  // Primes the chunk cache; for an empty array it stays cleared.
  (void)Locate(0);
  return removed;
}

void CBigStringArray::FreeExtra() {
  // Order and sizes stay the same, so the cache remains valid, but references from GetAt may not
  // survive a reallocation.
  for (auto& chunk : m_chunks) chunk->shrink_to_fit();
}

void CBigStringArray::ResetToEmpty() {
  // The cache is not consulted here; it is cleared below together with the counts.
  m_chunks.clear();
  m_chunks.push_back(std::make_unique<CChunk>());
  m_count = 0;
  m_growSize = 0;
  m_cachedChunkIndex = m_firstIndex = m_lastIndex = -1;
}

// Loading reads into locals and sets the count and grow size only after all checks pass; any
// failure ends in ResetToEmpty.
void CBigStringArray::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    archive.WriteInt32(m_count);
    archive.WriteInt32(static_cast<int32_t>(m_chunks.size()));
    archive.WriteInt32(m_growSize);
    for (const auto& chunk : m_chunks) archive.WriteStringArray(*chunk);
    return;
  }

  m_chunks.clear();
  m_cachedChunkIndex = m_firstIndex = m_lastIndex = -1;
  int32_t count = 0;
  int32_t chunkCount = 0;
  int32_t growSize = 0;
  bool read = archive.ReadInt32(count) && archive.ReadInt32(chunkCount) && archive.ReadInt32(growSize);
  // Negative numbers are refused before the cast to unsigned below, which would turn them into
  // huge counts.
  if (read && (count < 0 || chunkCount < 0)) {
    archive.SetError(EArchiveError::Generic);
    read = false;
  }
  // Each chunk takes at least its two-byte count.
  read = read && archive.CheckCountFits(static_cast<uint64_t>(chunkCount), 2);
  // Summed in 64 bits so that the total cannot wrap around to a matching 32-bit count.
  int64_t total = 0;
  for (int32_t i = 0; read && i < chunkCount; ++i) {
    auto chunk = std::make_unique<CChunk>();
    read = archive.ReadStringArray(*chunk);
    total += static_cast<int64_t>(chunk->size());
    // A chunk whose read failed is added too, but the loop then ends and ResetToEmpty drops it.
    m_chunks.push_back(std::move(chunk));
  }
  // A stored count of 5 with chunks of 3 and 1 strings is refused, because the total is 4.
  if (read && total != count) {
    QNLogTrace::GetInstance().Printf("[CBigStringArray: archive count %d, chunks hold %lld]\n", count,
                                     static_cast<long long>(total));
    archive.SetError(EArchiveError::Generic);
    read = false;
  }
  if (!read) {
    ResetToEmpty();
  } else {
    m_count = count;
    m_growSize = growSize;
    // An archive with count 0 and no chunks is accepted, yet the array must hold at least one
    // chunk.
    if (m_chunks.empty()) m_chunks.push_back(std::make_unique<CChunk>());
  }
  // Primes the chunk cache; for an empty array it stays cleared.
  (void)Locate(0);
}
