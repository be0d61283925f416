// ScriptSources.cpp - script text normalisation and the folder look-up of scripts.
#include "script/engine/parser/ScriptSources.h"

#include "foundation/crypt/QNCryptCompress.h"
#include "foundation/files/CUtf8PathStat.h"
#include "foundation/files/FileUtil.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

// '\' and '/' both separate folders in script names; the system wants '/'.
CLunexString SourcesWithSlashes(const CLunexString& name) {
  CLunexString path = name;
  path.Replace('\\', '/');
  return path;
}

}  // namespace

// Not idempotent: a second pass appends another newline, so callers pass raw text. "a\r\nb"
// becomes "a\nb\n", and an empty text becomes "\n".
CLunexString NormalizeScriptText(const CLunexString& text) {
  size_t start = 0;
  // The size test comes first so that short texts are not indexed past their end; the casts matter
  // where char is signed, since 0xEF would then compare as a negative number.
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
      static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
    start = 3;
  }
  CLunexString normalized;
  normalized.reserve(text.size() - start + 1);
  for (size_t i = start; i < text.size(); ++i) {
    if (text[i] != '\r') normalized.push_back(text[i]);
  }
  normalized.push_back('\n');
  return normalized;
}

bool ReadScriptFile(const CLunexString& path, CLunexString& text) {
  if (!ReadTextFile(path, text)) return false;
  // The magic only selects candidates. The codec reads the file again by path into a separate
  // string, so a failed decode leaves the raw bytes in text and the call still succeeds.
  if (text.size() >= QNCryptCompress::kHeaderSize &&
      text.compare(0, QNCryptCompress::kMagicLength, QNCryptCompress::kMagic) == 0) {
    QNCryptCompress codec;
    CLunexString plain;
    if (codec.ReadFileToString(path, plain)) text = std::move(plain);
  }
  return true;
}

CFolderScriptResolver::CFolderScriptResolver(const CLunexString& folder, const CLunexString& extension)
    : m_extension(extension) {
  CUtf8PathStat folderPath(SourcesWithSlashes(folder), 0);
  folderPath.QualifyPath();
  // Trailing slashes go because ResolvePath puts its own between folder and name; a lone "/"
  // stays, as the root would otherwise become empty.
  m_folder = folderPath.GetUtf8();
  while (m_folder.size() > 1 && m_folder.back() == '/') m_folder.pop_back();
}

bool CFolderScriptResolver::FindReadableFile(const CLunexString& candidate, CLunexString& path) {
  CUtf8PathStat file(candidate, kPathStatRegular | kPathStatReadable);
  if (!file.TestMask()) {
    // Not under this spelling: look for the name in the letter case the folder stores.
    // The status test next decides; a path that could not be expanded fails it.
    (void)file.ExpandPathByFind();
    if (!file.Stat() || !file.TestMask()) return false;
  }
  file.QualifyPath();
  path = file.GetUtf8();
  return true;
}

bool CFolderScriptResolver::ResolvePath(const CLunexString& name, CLunexString& resolvedName) {
  if (name.empty()) return false;
  // The key is the name as asked, so each spelling has its own entry. Misses are not stored, so a
  // script added later is found; a hit is returned without checking that the file still exists.
  auto cached = m_pathCache.find(name);
  if (cached != m_pathCache.end()) {
    resolvedName = cached->second;
    return true;
  }
  CLunexString formed = SourcesWithSlashes(name);
  const int separator = FindLastSeparator(formed);
  // Only dots after the last separator count: with ".b", "lib.v2/util" becomes "lib.v2/util.b",
  // while "util.txt" stays as it is.
  if (formed.Find('.', separator + 1) < 0) formed += m_extension;

  CLunexString found;
  bool exists = formed[0] == '/' && FindReadableFile(formed, found);
  if (!exists) {
    // An absolute name that was not found is retried below the folder: "/lib/a.b" becomes m_folder
    // + "/lib/a.b".
    CLunexString relative = formed;
    while (!relative.empty() && relative[0] == '/') relative.erase(0, 1);
    exists = !relative.empty() && FindReadableFile(m_folder + "/" + relative, found);
  }
  if (!exists) return false;
  m_pathCache[name] = found;
  resolvedName = found;
  return true;
}

bool CFolderScriptResolver::Resolve(const CLunexString& name, CLunexString& text,
                                    CLunexString& resolvedName) {
  // Path and raw text are held in locals so that a failure at either step leaves both outputs
  // untouched.
  CLunexString path;
  if (!ResolvePath(name, path)) return false;
  CLunexString raw;
  if (!ReadScriptFile(path, raw)) return false;
  text = NormalizeScriptText(raw);
  resolvedName = path;
  return true;
}

int32_t CFolderScriptResolver::ScriptKey(const CLunexString& resolvedName) {
  // Lower case serves the key alone; files are opened by the resolved path in its stored case.
  CLunexString lower = resolvedName;
  lower.MakeLower();
  return InternKey(lower.c_str(), lower.GetLength());
}

}  // namespace QNB
