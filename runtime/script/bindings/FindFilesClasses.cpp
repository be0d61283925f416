// FindFilesClasses.cpp - the FindFiles and BigString methods.
#include "script/bindings/FindFilesClasses.h"

#include <algorithm>

#include "script/bindings/Functors.h"
#include "script/engine/symbols/Symt.h"

namespace QNB {

IObjectBind* Bind_Utf8FindFiles::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_Utf8FindFiles(), context, node, table, true);
}

// A null table registers nothing. The && chain stops at the first AddMethod that fails, and the
// names added before it are not taken back here.
bool Bind_Utf8FindFiles::RegisterMethods(bool rebind) {
  if (GetTable() == nullptr) return false;
  // Only values of this one type are held, and SetValue refuses only another type.
  if (!rebind) (void)SetValue(new QNBValue<CUtf8FindFiles>(&m_find, false), false);
  using Self = Bind_Utf8FindFiles;
  return AddMethod("close", *this, 0, MakeFunctor(this, &Self::Close)) &&
         AddMethod("findFile", *this, 1, MakeFunctor(this, &Self::FindFile)) &&
         AddMethod("findNextFile", *this, 0, MakeFunctor(this, &Self::FindNextFile)) &&
         AddMethod("isDots", *this, 0, MakeFunctor(this, &Self::IsDots)) &&
         AddMethod("isDirectory", *this, 0, MakeFunctor(this, &Self::IsDirectory)) &&
         AddMethod("isSystem", *this, 0, MakeFunctor(this, &Self::IsSystem)) &&
         AddMethod("isHidden", *this, 0, MakeFunctor(this, &Self::IsHidden)) &&
         AddMethod("isArchived", *this, 0, MakeFunctor(this, &Self::IsArchived)) &&
         AddMethod("isReadOnly", *this, 0, MakeFunctor(this, &Self::IsReadOnly)) &&
         AddMethod("isNormal", *this, 0, MakeFunctor(this, &Self::IsNormal)) &&
         AddMethod("getLength", *this, 0, MakeFunctor(this, &Self::GetLength)) &&
         AddMethod("getFileName", *this, 0, MakeFunctor(this, &Self::GetFileName)) &&
         AddMethod("getFilePath", *this, 0, MakeFunctor(this, &Self::GetFilePath)) &&
         AddMethod("getFileURL", *this, 0, MakeFunctor(this, &Self::GetFileURL)) &&
         AddMethod("getLastWriteTime", *this, 0, MakeFunctor(this, &Self::GetLastWriteTime)) &&
         AddMethod("getLastAccessTime", *this, 0, MakeFunctor(this, &Self::GetLastAccessTime)) &&
         AddMethod("getCreationTime", *this, 0, MakeFunctor(this, &Self::GetCreationTime));
}

// Ends the walk but leaves m_entries and m_current alone, so the getters still answer for the
// current entry. The next FindNextFile then takes over the -1 in m_next and leaves no current
// entry.
void Bind_Utf8FindFiles::Close() {
  m_find.Close();
  m_next = -1;
}

bool Bind_Utf8FindFiles::FindFile(const CLunexString& pattern) {
  Close();
  // Entries and index are reset together, because Current indexes m_entries without a range check.
  // A search without matches therefore leaves no entry of an earlier search visible.
  m_entries.clear();
  m_current = -1;
  // Every match is read at once: the order of the file system is not the order scripts get.
  for (bool more = m_find.FindFile(pattern); more;) {
    // The step comes before the getters: it makes the next match current and tells whether another
    // one follows. On the last match it gives false, yet that match is still stored before the
    // loop ends.
    more = m_find.FindNextFile();
    SFoundEntry entry;
    entry.name = m_find.GetFileName();
    entry.path = m_find.GetFilePath();
    entry.url = m_find.GetFileURL();
    entry.dots = m_find.IsDots();
    entry.directory = m_find.IsDirectory();
    entry.system = m_find.IsSystem();
    entry.hidden = m_find.IsHidden();
    entry.archived = m_find.IsArchived();
    entry.readOnly = m_find.IsReadOnly();
    entry.length = m_find.GetLength();
    // Inside the loop there is always a current entry; the times stay 0 were there none.
    (void)m_find.GetLastWriteTime(entry.writeTime);
    (void)m_find.GetLastAccessTime(entry.accessTime);
    (void)m_find.GetCreationTime(entry.creationTime);
    m_entries.push_back(std::move(entry));
  }
  m_find.Close();
  // Entries with equal names keep the order in which they were read.
  std::stable_sort(m_entries.begin(), m_entries.end(),
                   [](const SFoundEntry& a, const SFoundEntry& b) { return a.name < b.name; });
  if (m_entries.empty()) return false;
  m_current = 0;
  // Both indexes start at 0: the getters work right after a successful findFile, and the first
  // findNextFile stays on the first entry instead of skipping it.
  m_next = 0;
  return true;
}

// True means that more entries follow the one now current, so the last entry comes with false and
// must still be used. With three entries the calls give entry 0 and true, entry 1 and true, entry
// 2 and false; a fourth call gives false and no current entry.
bool Bind_Utf8FindFiles::FindNextFile() {
  if (m_current < 0) return false;
  // m_next may be -1 here, after the last entry or after Close; taking it over is what ends the
  // access to the entries.
  m_current = m_next;
  if (m_next >= 0 && m_next + 1 < static_cast<int64_t>(m_entries.size())) {
    ++m_next;
    return true;
  }
  m_next = -1;
  return false;
}

// The pointer leads into m_entries and holds only until the next FindFile clears the list. Null
// means no search yet, no match, or a walk that has passed its end.
const Bind_Utf8FindFiles::SFoundEntry* Bind_Utf8FindFiles::Current() const {
  return m_current >= 0 ? &m_entries[static_cast<size_t>(m_current)] : nullptr;
}

// The attribute getters answer from the values stored by FindFile, not from the disk, so later
// changes to a file do not show.
bool Bind_Utf8FindFiles::IsDots() const { return Current() != nullptr && Current()->dots; }
bool Bind_Utf8FindFiles::IsDirectory() const { return Current() != nullptr && Current()->directory; }
bool Bind_Utf8FindFiles::IsSystem() const { return Current() != nullptr && Current()->system; }
bool Bind_Utf8FindFiles::IsHidden() const { return Current() != nullptr && Current()->hidden; }
bool Bind_Utf8FindFiles::IsArchived() const { return Current() != nullptr && Current()->archived; }
bool Bind_Utf8FindFiles::IsReadOnly() const { return Current() != nullptr && Current()->readOnly; }
bool Bind_Utf8FindFiles::IsNormal() const { return false; }
// 0 stands for an empty file as well as for no current entry.
int64_t Bind_Utf8FindFiles::GetLength() const { return Current() != nullptr ? Current()->length : 0; }
CLunexString Bind_Utf8FindFiles::GetFileName() const { return Current() != nullptr ? Current()->name : ""; }
CLunexString Bind_Utf8FindFiles::GetFilePath() const { return Current() != nullptr ? Current()->path : ""; }
CLunexString Bind_Utf8FindFiles::GetFileURL() const { return Current() != nullptr ? Current()->url : ""; }
int64_t Bind_Utf8FindFiles::GetLastWriteTime() const {
  return Current() != nullptr ? Current()->writeTime : 0;
}
int64_t Bind_Utf8FindFiles::GetLastAccessTime() const {
  return Current() != nullptr ? Current()->accessTime : 0;
}
int64_t Bind_Utf8FindFiles::GetCreationTime() const {
  return Current() != nullptr ? Current()->creationTime : 0;
}

IObjectBind* Bind_BigString::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_BigString(), context, node, table, true);
}

bool Bind_BigString::RegisterMethods(bool rebind) {
  if (GetTable() == nullptr) return false;
  if (!rebind) {
    // Only values of this one type are held, and SetValue refuses only another type.
    (void)SetValue(new QNBValue<CBigLunexStringBuffer>(&m_buffer, false), false);
    // The creating arguments are evaluated only at the first binding, so a rebind keeps the text
    // collected so far. The reference below points to the object behind holder, which has to stay
    // in scope while it is used.
    OBVal holder = EvaluateCreatingArguments(*this);
    auto& arguments = static_cast<ArgSymt&>(*holder.GetObject());
    // Without an argument the buffer is left as it was constructed; arguments after the first are
    // ignored.
    if (arguments.Count() >= 1) Set(ArgumentText(arguments, 0));
  }
  using Self = Bind_BigString;
  // The constructor name and "set" share one method, so calling either replaces the whole text.
  return AddMethod("BigString", *this, 1, MakeFunctor(this, &Self::Set)) &&
         AddMethod("set", *this, 1, MakeFunctor(this, &Self::Set)) &&
         AddMethod("add", *this, 1, MakeFunctor(this, &Self::Add)) &&
         AddMethod("get", *this, 0, MakeFunctor(this, &Self::Get)) &&
         AddMethod("clear", *this, 0, MakeFunctor(this, &Self::Clear));
}

void Bind_BigString::Set(const CLunexString& text) { m_buffer.GetString() = text; }

// Appends in place: "ab" followed by add("cd") gives "abcd".
void Bind_BigString::Add(const CLunexString& text) { m_buffer.GetString() += text; }

// Returns by value, so a later add or clear does not alter a text already handed out.
CLunexString Bind_BigString::Get() { return m_buffer.GetString(); }

void Bind_BigString::Clear() { m_buffer.GetStringNoGrow().clear(); }

}  // namespace QNB
