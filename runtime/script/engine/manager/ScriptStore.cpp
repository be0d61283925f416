// ScriptStore.cpp - finding, reading, caching and placing script texts.
#include "script/engine/manager/ScriptStore.h"

#include <algorithm>
#include <ctime>
#include <mutex>

#include "foundation/app/CRuntimeContext.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/CSQLBuilder.h"
#include "foundation/data/IRecSet.h"
#include "foundation/files/CUtf8PathStat.h"
#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"
#include "script/engine/lexer/Lexer.h"
#include "script/engine/values/CritSection.h"
#include "script/engine/values/OBVal.h"
#include "script/engine/values/ValueRuntime.h"

namespace QNB {

namespace {

// The mask of the path tester: a readable regular file.
constexpr unsigned kStoreScriptFileMask = kPathStatRegular | kPathStatReadable;

bool StoreIsSeparator(char ch) { return ch == '/' || ch == '\\'; }

// The offsets at which the lines of a text start: 0 and every offset following a '\n'.
std::vector<int32_t> StoreLineStarts(const char* text, int32_t length) {
  std::vector<int32_t> starts;
  starts.push_back(0);
  for (int32_t i = 0; i < length; ++i) {
    if (text[i] == '\n') starts.push_back(i + 1);
  }
  return starts;
}

// Line placement over a text and its line index (see GetSourceLine).
int StorePlaceLine(const char* text, int32_t length, const std::vector<int32_t>& starts, int32_t offset,
                   int delta, int& column, CLunexString& lineText) {
  column = 0;
  lineText.clear();
  if (starts.size() < 2 || offset < 0 || offset > length) return 0;
  auto line =
      static_cast<int64_t>(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
  // The offset after the final '\n' (the end of the text) belongs to the last line.
  if (line > 0 && starts[static_cast<size_t>(line)] >= length) --line;
  column = offset - starts[static_cast<size_t>(line)] + 1;
  const int64_t wanted = line + delta;
  if (wanted < 0 || wanted >= static_cast<int64_t>(starts.size()) ||
      starts[static_cast<size_t>(wanted)] >= length) {
    return 0;
  }
  const int32_t begin = starts[static_cast<size_t>(wanted)];
  int32_t end =
      static_cast<size_t>(wanted) + 1 < starts.size() ? starts[static_cast<size_t>(wanted) + 1] : length;
  while (end > begin && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
  lineText.assign(text + begin, static_cast<size_t>(end - begin));
  return static_cast<int>(wanted) + 1;
}

}  // namespace

CScriptStore::CScriptStore() {
  SetProgramFolder(CRuntimeContext::Instance().GetDirectory(false));
  // A default folder that does not exist still becomes the path; scripts are then looked up relative to it.
  (void)SetScriptPath(".\\scripts");
  m_lastCheck = static_cast<int64_t>(std::time(nullptr)) - 10;
}

// ---- Settings --------------------------------------------------------------------------------

bool CScriptStore::SetScriptPath(const CLunexString& path) {
  if (path.empty()) return false;
  CLunexString slashed = path;
  slashed.Replace('\\', '/');
  CUtf8PathStat folder;
  folder.SetPathUnread(slashed);
  folder.QualifyPath();
  CLunexString full = folder.GetUtf8();
  while (full.size() > 1 && StoreIsSeparator(full.back())) full.pop_back();
  m_scriptFolder = full;
  return true;
}

void CScriptStore::SetProgramFolder(const CLunexString& folder) {
  // The script manager sets the folder its store was made with once more when it reads its
  // settings: the look-up of every part of the folder is not made twice.
  if (m_programFolderGiven && folder == m_programFolderText) return;
  CLunexString full = folder;
  full.Replace('\\', '/');
  if (!full.empty()) {
    CUtf8PathStat path;
    path.SetPathUnread(full);
    if (path.ExpandPathByFind()) full = path.GetUtf8();
  }
  while (full.size() > 1 && StoreIsSeparator(full.back())) full.pop_back();
  m_programFolder = full;
  m_programFolderText = folder;
  m_programFolderGiven = true;
}

// ---- Look-up ---------------------------------------------------------------------------------

bool CScriptStore::FindScriptFile(const CLunexString& candidate, CLunexString& path, int64_t& writeTime) {
  CLunexString slashed = candidate;
  slashed.Replace('\\', '/');
  CUtf8PathStat file(slashed, kStoreScriptFileMask);
  if (!file.TestMask()) {
    // Catalogues name their files in any letter case: look for the name the folder stores.
    // The status test next decides; a path that could not be expanded fails it.
    (void)file.ExpandPathByFind();
    if (!file.Stat() || !file.TestMask()) return false;
  } else {
    // The status test next decides; a path that could not be expanded fails it.
    (void)file.ExpandPathByFind();
  }
  path = file.GetUtf8();
  writeTime = file.GetWriteTime();
  return true;
}

bool CScriptStore::ResolveScriptPath(const CLunexString& name, CLunexString& path, bool full) {
  bool found = false;
  {
    std::lock_guard<QNB::CritSection> lock(GetScriptCacheLock());
    auto cached = m_pathCache.find(name);
    if (cached != m_pathCache.end()) {
      path = cached->second;
      found = true;
    }
  }
  if (!found) {
    if (name == kTempScriptName || name == kDummyScriptName) {
      path = name;
      return false;
    }
    // Windows forms: "\\server\share..." and "C:..." are absolute, "\lib\x" is rooted under the
    // program folder. A name starting with '/' is an absolute path on this system; it is tried
    // as it is first and, when no such file exists, under the program folder like "\lib\x".
    const bool windowsAbsolute =
        (name.size() > 1 && name[0] == '\\' && name[1] == '\\') || (name.size() > 1 && name[1] == ':');
    const bool rooted = !name.empty() && StoreIsSeparator(name[0]);
    CLunexString withExtension = name;
    const int separator = FindLastSeparator(withExtension);
    if (withExtension.Find('.', separator + 1) < 0) withExtension += m_extension;
    CLunexString relative = withExtension;
    while (!relative.empty() && StoreIsSeparator(relative[0])) relative.erase(0, 1);

    CLunexString formed = withExtension;
    std::vector<CLunexString> candidates;
    if (windowsAbsolute) {
      candidates.push_back(withExtension);
    } else if (rooted) {
      if (name[0] == '/') candidates.push_back(withExtension);
      formed = m_programFolder + "/" + relative;
      candidates.push_back(formed);
    }
    if (!relative.empty()) {
      candidates.push_back(m_scriptFolder + "/" + relative);
      candidates.push_back("./" + relative);
      candidates.push_back("./catalog/system/SCRIPTS_SERVER/" + relative);
      candidates.push_back("./catalog/system/SCRIPTS_CFG/" + relative);
      candidates.push_back("./scripts/" + relative);
    }
    int64_t writeTime = 0;
    for (const CLunexString& candidate : candidates) {
      if (FindScriptFile(candidate, path, writeTime)) {
        found = true;
        break;
      }
    }
    if (found) {
      std::lock_guard<QNB::CritSection> lock(GetScriptCacheLock());
      m_pathCache[name] = path;
      // An absolute path found is its own first candidate, so it names itself: the script key
      // and the text of the name look it up next.
      if (path[0] == '/') m_pathCache.try_emplace(path, path);
    } else {
      path = formed;
      path.Replace('/', '\\');
      path.MakeUpper();
    }
  }
  // This system has no short names: the short form is the path itself.
  if (full) path.MakeLower();
  return found;
}

bool CScriptStore::ScriptExists(const CLunexString& name) {
  CLunexString path;
  return ResolveScriptPath(name, path, false);
}

bool CScriptStore::ScriptDirectory(const CLunexString& name, CLunexString& directory) {
  CLunexString path;
  if (!ResolveScriptPath(name, path, false)) return false;
  const int separator = FindLastSeparator(path);
  if (separator < 0) return false;
  directory = path.Left(separator + 1);
  return true;
}

int32_t CScriptStore::ScriptKey(const CLunexString& path) {
  CLunexString keyText;
  if (path == kTempScriptName || path == kDummyScriptName) {
    keyText = path;
  } else {
    // An unresolved name keeps the formed name, which is the key then.
    (void)ResolveScriptPath(path, keyText, true);
  }
  const int32_t key = InternKey(keyText.c_str(), keyText.GetLength());
  std::lock_guard<QNB::CritSection> lock(GetScriptCacheLock());
  m_keyRegistry[key] = path;
  return key;
}

CLunexString CScriptStore::ScriptPathOfKey(int32_t key) {
  {
    std::lock_guard<QNB::CritSection> lock(GetScriptCacheLock());
    auto registered = m_keyRegistry.find(key);
    if (registered != m_keyRegistry.end()) return registered->second;
  }
  return KeyName(key);
}

bool CScriptStore::ScriptTextOfKey(int32_t key, CLunexString& text) {
  std::lock_guard<QNB::CritSection> lock(GetScriptCacheLock());
  auto cached = m_textCache.find(key);
  if (cached == m_textCache.end()) return false;
  text = cached->second;
  return true;
}

// ---- Texts -----------------------------------------------------------------------------------

bool CScriptStore::LoadScriptText(const CLunexString& name, bool returnCachedText, CLunexString& text,
                                  CLunexString* resolvedPath) {
  std::lock_guard<QNB::CritSection> scriptLock(GetScriptLock());
  CLunexString path;
  const bool found = ResolveScriptPath(name, path, false);
  const int32_t key = ScriptKey(path);
  if (resolvedPath != nullptr) *resolvedPath = path;

  if (m_isParsed && m_isParsed(path)) {
    text.clear();
    // Without cached text the text stays empty.
    if (returnCachedText) (void)ScriptTextOfKey(key, text);
    return true;
  }
  if (found) {
    CLunexString raw;
    if (ReadScriptFile(path, raw)) {
      CUtf8PathStat stat(path, kStoreScriptFileMask);
      const int64_t writeTime = stat.TestMask() ? stat.GetWriteTime() : 0;
      text = NormalizeScriptText(raw);
      std::lock_guard<QNB::CritSection> lock(GetScriptCacheLock());
      m_keyRegistry[key] = path;
      m_fileTimes[path] = writeTime;
      m_textCache[key] = text;
      m_lineIndex.erase(path);
      return true;
    }
  }
  CLunexString content;
  if (!LoadFromDatabase(path, content)) return false;
  text = NormalizeScriptText(content);
  std::lock_guard<QNB::CritSection> lock(GetScriptCacheLock());
  m_textCache[key] = text;
  m_lineIndex.erase(path);
  return true;
}

bool CScriptStore::LoadFromDatabase(const CLunexString& path, CLunexString& text) {
  if (m_databaseState == kDatabaseUnavailable) return false;
  CDBServer* server = GetApplicationDBServer();
  if (server == nullptr) return false;
  CDBConnection* database = server->GetStandardDB();
  if (database == nullptr) return false;
  if (m_databaseState == kDatabaseNotProbed) {
    CDBRecSet probe;
    if (server->Select(database, "SELECT ID FROM SCRIPTS", probe, true, false) == 0) {
      m_databaseState = kDatabaseUnavailable;
      return false;
    }
    m_databaseState = kDatabaseAvailable;
  }
  // The path goes in as one quoted literal (quotes doubled), never as SQL of its own.
  const CLunexString query = "SELECT CONTENT FROM SCRIPTS WHERE ID LIKE " + CSQLBuilder::QuoteText(path);
  CDBRecSet rows;
  if (server->Select(database, query, rows, true, false) == 0) return false;
  return rows.GetVal(CLunexString("CONTENT"), text);
}

bool CScriptStore::Resolve(const CLunexString& name, CLunexString& text, CLunexString& resolvedName) {
  CLunexString loaded;
  CLunexString path;
  if (!LoadScriptText(name, true, loaded, &path) || loaded.empty()) return false;
  text = loaded;
  resolvedName = path;
  return true;
}

bool CScriptStore::ResolvePath(const CLunexString& name, CLunexString& resolvedName) {
  return ResolveScriptPath(name, resolvedName, false);
}

// ---- Change detection ------------------------------------------------------------------------

bool CScriptStore::CheckScriptsChanged(int64_t now) {
  if (now - m_lastCheck < m_checkInterval) return false;
  m_lastCheck = now;
  std::vector<std::pair<CLunexString, int64_t>> seen;
  {
    std::lock_guard<QNB::CritSection> lock(GetScriptCacheLock());
    for (const auto& entry : m_fileTimes) {
      if (entry.second != 0) seen.emplace_back(entry.first, entry.second);
    }
  }
  for (const auto& [path, writeTime] : seen) {
    CUtf8PathStat file(path, kStoreScriptFileMask);
    if (file.TestMask() && file.GetWriteTime() == writeTime) continue;
    {
      std::lock_guard<QNB::CritSection> lock(GetScriptCacheLock());
      m_fileTimes[path] = 0;
      m_clearCacheFlag = true;
    }
    QNLogTrace::GetInstance().GetStream()
        << "[ORBISK: script '" << path << "' has changed, clear cache flag set.]\n";
  }
  return true;
}

bool CScriptStore::HasChanged(const CLunexString& path) {
  std::lock_guard<QNB::CritSection> lock(GetScriptCacheLock());
  auto entry = m_fileTimes.find(path);
  return entry != m_fileTimes.end() && entry->second == 0;
}

// ---- Cache clearing --------------------------------------------------------------------------

void CScriptStore::ForgetScript(int32_t key, const CLunexString& path) {
  std::lock_guard<QNB::CritSection> lock(GetScriptCacheLock());
  m_textCache.erase(key);
  m_fileTimes.erase(path);
  m_lineIndex.erase(path);
}

void CScriptStore::ResetAfterClear(int64_t now) {
  std::lock_guard<QNB::CritSection> lock(GetScriptCacheLock());
  m_pathCache.clear();
  m_lastCheck = now;
  m_clearCacheFlag = false;
}

void CScriptStore::ForgetAllTexts() {
  std::lock_guard<QNB::CritSection> lock(GetScriptCacheLock());
  m_textCache.clear();
  m_fileTimes.clear();
  m_lineIndex.clear();
}

// ---- Positions -------------------------------------------------------------------------------

int CScriptStore::GetSourceLine(const CLunexString& path, int32_t offset, int delta, int& column,
                                CLunexString& lineText) {
  column = 0;
  lineText.clear();
  if (path == kTempScriptName && m_currentSource != nullptr && m_currentSource->GetText() != nullptr) {
    const char* text = m_currentSource->GetText();
    const int32_t length = m_currentSource->GetLength();
    return StorePlaceLine(text, length, StoreLineStarts(text, length), offset, delta, column, lineText);
  }
  CLunexString text;
  if (!ScriptTextOfKey(ScriptKey(path), text)) return 0;
  std::lock_guard<QNB::CritSection> lock(GetScriptCacheLock());
  std::vector<int32_t>& index = m_lineIndex[path];
  if (index.empty()) index = StoreLineStarts(text.c_str(), text.GetLength());
  return StorePlaceLine(text.c_str(), text.GetLength(), index, offset, delta, column, lineText);
}

}  // namespace QNB
