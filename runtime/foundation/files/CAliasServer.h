// CAliasServer.h - short names (aliases) for folders, and the conversion of paths both ways.
//
// PathToAlias turns a local path below a registered folder into a web-style path: the folder is
// replaced by its alias, the result is lower case with forward slashes ("/cat/pics/a.png").
// AliasToPath turns such a path back into a local path below the registered folder.
//
// Design notes:
// 1. Folders match without case (catalogues written on Windows spell their paths in any case),
//    but the folder is handed back as it was registered: lower-casing it would name a different
//    folder on a case-sensitive file system.
// 2. Paths accept "\" and "/"; every path this class returns uses "/".
// 3. A registered folder matches only with its trailing separator or as the whole path, and the
//    longest registered folder wins.
#pragma once

#include <map>
#include <vector>

#include "foundation/text/CLunexString.h"

class IAliasServer {
public:
  virtual ~IAliasServer() = default;
  // The folder registered for the alias; empty when the alias is empty or unknown.
  virtual CLunexString GetPath(const CLunexString& alias) const = 0;
  // Registers (or replaces) the alias of a folder; false when either is empty.
  [[nodiscard]] virtual bool SetAlias(const CLunexString& alias, const CLunexString& path) = 0;
  // Forgets the alias and its folder; false only for an empty alias.
  [[nodiscard]] virtual bool RemoveAlias(const CLunexString& alias) = 0;
  // True when a registered folder was found in the path and replaced (path changed in place).
  [[nodiscard]] virtual bool PathToAlias(CLunexString& path) const = 0;
  // True when the first segment of the path was an alias (path changed in place).
  [[nodiscard]] virtual bool AliasToPath(CLunexString& path) const = 0;
};

class CAliasServer final : public IAliasServer {
public:
  CAliasServer() = default;
  ~CAliasServer() override;

  CLunexString GetPath(const CLunexString& alias) const override;
  [[nodiscard]] bool SetAlias(const CLunexString& alias, const CLunexString& path) override;
  [[nodiscard]] bool RemoveAlias(const CLunexString& alias) override;
  [[nodiscard]] bool PathToAlias(CLunexString& path) const override;
  [[nodiscard]] bool AliasToPath(CLunexString& path) const override;
  // The registered folders (separators made "/"), in alias order.
  std::vector<CLunexString> GetFolders() const;

private:
  // alias -> folder as registered (separators made "/").
  std::map<CLunexString, CLunexString> m_aliases;
  // folder in lower case (separators made "/") -> alias.
  std::map<CLunexString, CLunexString> m_reverse;
};
