// CAliasServer.cpp - alias <-> folder maps and the two path conversions.
#include "foundation/files/CAliasServer.h"

namespace {

CLunexString AliasForwardSlashes(const CLunexString& path) {
  CLunexString result(path);
  result.Replace('\\', '/');
  return result;
}

CLunexString AliasFolderKey(const CLunexString& path) {
  CLunexString key = AliasForwardSlashes(path);
  key.MakeLower();
  return key;
}

}  // namespace

CAliasServer::~CAliasServer() {
  m_aliases.clear();
  m_reverse.clear();
}

CLunexString CAliasServer::GetPath(const CLunexString& alias) const {
  if (alias.IsEmpty()) return CLunexString();
  auto it = m_aliases.find(alias);
  return it == m_aliases.end() ? CLunexString() : it->second;
}

bool CAliasServer::SetAlias(const CLunexString& alias, const CLunexString& path) {
  if (alias.IsEmpty() || path.IsEmpty()) return false;
  m_aliases[alias] = AliasForwardSlashes(path);
  // Registering the alias again for another folder leaves the old folder's reverse entry: the
  // old folder still converts to this alias.
  m_reverse[AliasFolderKey(path)] = alias;
  return true;
}

bool CAliasServer::RemoveAlias(const CLunexString& alias) {
  if (alias.IsEmpty()) return false;
  auto it = m_aliases.find(alias);
  if (it != m_aliases.end()) {
    m_reverse.erase(AliasFolderKey(it->second));
    m_aliases.erase(it);
  }
  return true;
}

bool CAliasServer::PathToAlias(CLunexString& path) const {
  if (m_reverse.empty() || path.IsEmpty()) return false;
  const CLunexString lowered = AliasFolderKey(path);
  // Candidates from the whole path down to its shortest folder, so the longest folder wins.
  int end = lowered.GetLength();
  for (;;) {
    const CLunexString candidate = lowered.Left(end);
    auto it = m_reverse.find(candidate);
    if (it != m_reverse.end()) {
      CLunexString result = lowered;
      result.Replace(candidate.c_str(), it->second.c_str());
      result.Replace('\\', '/');
      path = result;
      return true;
    }
    // The last separator before the end of this candidate (its own trailing one excluded).
    int separator = -1;
    for (int i = end - 2; i >= 0; --i) {
      if (lowered.GetAt(i) == '/') {
        separator = i;
        break;
      }
    }
    if (separator <= 0) return false;
    end = separator + 1;
  }
}

bool CAliasServer::AliasToPath(CLunexString& path) const {
  if (m_aliases.empty()) return false;
  path.Replace('\\', '/');
  const int first = path.Find('/');
  if (first < 0) return false;
  int close = first;
  if (first == 0) {
    close = path.Find('/', 1);
    if (close < 0) return false;
  }
  const CLunexString segment = path.Left(close + 1);
  auto it = m_aliases.find(segment);
  if (it == m_aliases.end()) {
    CLunexString bare = segment;
    bare.Trim('/');
    it = m_aliases.find(bare);
    if (it == m_aliases.end()) return false;
  }
  CLunexString folder = it->second;
  if (folder.IsEmpty() || folder.GetAt(folder.GetLength() - 1) != '/') folder += '/';
  path = folder + path.Mid(close + 1);
  return true;
}

std::vector<CLunexString> CAliasServer::GetFolders() const {
  std::vector<CLunexString> folders;
  folders.reserve(m_aliases.size());
  for (const auto& [alias, folder] : m_aliases) folders.push_back(folder);
  return folders;
}
