// FindFilesClasses.h - FindFiles: scripts list the entries of a folder that match a pattern;
// BigString: scripts build large texts piece by piece.
//
// FindFiles reads every match of a pattern when the search starts and gives them in byte order
// of their names, whatever order the file system keeps, with the look-ahead of the enumeration
// (CUtf8FindFiles.h): findFile makes the first match current and keeps it as the next one too;
// each findNextFile makes the kept one current and answers whether a further one was kept. So a
// script reads the current entry after every findNextFile, the one that answered false included.
// FindFiles lists any folder, so restricted evaluations may not create it.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/files/CUtf8FindFiles.h"
#include "foundation/text/BigStringBuffers.h"
#include "foundation/text/CLunexString.h"
#include "script/bindings/ObjectBind.h"

class QNBExecContext;
class Symt;
class TreeNode;

namespace QNB {

class Bind_Utf8FindFiles final : public ObjectBind {
public:
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);
  Bind_Utf8FindFiles() = default;
  [[nodiscard]] bool RegisterMethods(bool rebind) override;

  // The methods (script names in lower camel case).
  void Close();
  [[nodiscard]] bool FindFile(const CLunexString& pattern);
  [[nodiscard]] bool FindNextFile();
  [[nodiscard]] bool IsDots() const;
  [[nodiscard]] bool IsDirectory() const;
  [[nodiscard]] bool IsSystem() const;
  [[nodiscard]] bool IsHidden() const;
  [[nodiscard]] bool IsArchived() const;
  [[nodiscard]] bool IsReadOnly() const;
  [[nodiscard]] bool IsNormal() const;
  int64_t GetLength() const;
  CLunexString GetFileName() const;
  CLunexString GetFilePath() const;
  CLunexString GetFileURL() const;
  int64_t GetLastWriteTime() const;
  int64_t GetLastAccessTime() const;
  int64_t GetCreationTime() const;

private:
  // One match as the enumeration gave it.
  struct SFoundEntry {
    CLunexString name;
    CLunexString path;
    CLunexString url;
    bool dots = false;
    bool directory = false;
    bool system = false;
    bool hidden = false;
    bool archived = false;
    bool readOnly = false;
    int64_t length = 0;
    int64_t writeTime = 0;
    int64_t accessTime = 0;
    int64_t creationTime = 0;
  };
  const SFoundEntry* Current() const;

  CUtf8FindFiles m_find;
  std::vector<SFoundEntry> m_entries;
  // Indices into m_entries; -1 for none.
  int64_t m_current = -1;
  int64_t m_next = -1;
};

class Bind_BigString final : public ObjectBind {
public:
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);
  Bind_BigString() = default;
  // The text given to new becomes the buffer's text.
  [[nodiscard]] bool RegisterMethods(bool rebind) override;

  void Set(const CLunexString& text);
  void Add(const CLunexString& text);
  CLunexString Get();
  void Clear();

private:
  CBigLunexStringBuffer m_buffer{CBigBufferReservation::kInitialSize};
};

}  // namespace QNB
