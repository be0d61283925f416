// ScriptStore.h - QNB::CScriptStore, where the script manager finds, reads and caches scripts.
//
// A script name becomes a file path (the script folder, the working folder, the two catalogue
// folders, the folder "scripts") or a row of the table SCRIPTS of the standard database. Texts
// are read once, normalised (NormalizeScriptText) and kept in the text cache under the script
// key; the last-write time of every file read is remembered so that a change on disk can be
// noticed, at most once per check interval.
//
// Invariants:
//  1. Script key = key id of the resolved path in lower case (two spellings of one file share
//     it); "__TEMP_SCRIPT__" and "__DUMMY_SCRIPT__" keep their own spelling. The key registry
//     maps every key handed out back to its path.
//  2. A file-time entry of 0 marks a script whose file changed; CheckScriptsChanged sets it and
//     the clear-cache flag, and only the script manager's cache clear removes it again.
//  3. Every text handed out and every position counted in it refers to the normalised text.
//  4. Database scripts are probed once: after the probing query failed, no name is looked up in
//     SCRIPTS again for the life of the store.
//
// The store holds no trees: it asks the parse cache (set with SetParseCache) whether a path is
// already parsed. It takes the script manager's cache lock around every map access; file tests
// and reads run outside it. The script manager's global script lock covers LoadScriptText.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "script/engine/parser/ScriptSources.h"

namespace QNB {

class CScriptSource;

class CScriptStore final : public IScriptSourceResolver {
public:
  // The names of texts that are no files.
  static constexpr const char* kTempScriptName = "__TEMP_SCRIPT__";
  static constexpr const char* kDummyScriptName = "__DUMMY_SCRIPT__";
  // Database-script states.
  static constexpr int kDatabaseNotProbed = 0;
  static constexpr int kDatabaseUnavailable = -1;
  static constexpr int kDatabaseAvailable = 1;

  // Script folder ".\scripts", extension ".b", check interval 30 s, last check now - 10 s, the
  // program folder from the runtime context.
  CScriptStore();

  // -- Settings --

  // Stores the full form of the path as the script folder, without trailing separator. False,
  // nothing changed, for an empty path.
  [[nodiscard]] bool SetScriptPath(const CLunexString& path);
  const CLunexString& GetScriptFolder() const noexcept { return m_scriptFolder; }
  void SetFileExtension(const CLunexString& extension) { m_extension = extension; }
  const CLunexString& GetFileExtension() const noexcept { return m_extension; }
  // Full path of the folder that rooted names ("\lib\x") are taken from, without separator,
  // in the letter case the folders store. The text set last again keeps the path found for it.
  void SetProgramFolder(const CLunexString& folder);
  const CLunexString& GetProgramFolder() const noexcept { return m_programFolder; }
  void SetCheckInterval(int64_t seconds) noexcept { m_checkInterval = seconds; }
  int64_t GetCheckInterval() const noexcept { return m_checkInterval; }

  // Answers whether a path has a tree in the parse cache (LoadScriptText does not read such a
  // script again). Without one nothing counts as parsed.
  void SetParseCache(std::function<bool(const CLunexString&)> isParsed) { m_isParsed = std::move(isParsed); }

  // -- Look-up --

  // The file of a script name (see the file comment for the candidates and their order). True
  // with its normalised absolute path; the pair enters the path cache, and so does the path
  // itself, which resolves to itself (it is its own first candidate). The two temporary names
  // yield themselves and false. Not found: false with the formed name (extension added, '/'
  // as '\', upper case). With full, the path is given in its short form in lower case.
  [[nodiscard]] bool ResolveScriptPath(const CLunexString& name, CLunexString& path, bool full);
  bool ScriptExists(const CLunexString& name);
  // The folder of the script's file, cut after its last separator. False when the name does not
  // resolve or the path has no separator.
  [[nodiscard]] bool ScriptDirectory(const CLunexString& name, CLunexString& directory);
  // Invariant 1. Registers the path under the key.
  int32_t ScriptKey(const CLunexString& path) override;
  // The path registered for a key, else the key's own name.
  CLunexString ScriptPathOfKey(int32_t key);
  // The cached text of a key; false when none is cached.
  [[nodiscard]] bool ScriptTextOfKey(int32_t key, CLunexString& text);

  // -- Texts --

  // The script's normalised text into text. When its path is already parsed the file is not
  // read again: text is the cached text with returnCachedText, else empty (true either way).
  // Otherwise the file is read (a "LXCRYPT001" container decoded) or, failing that, the row of
  // SCRIPTS whose ID matches the resolved path. False when neither has the script; resolvedPath
  // (optional) gets the path either way.
  [[nodiscard]] bool LoadScriptText(const CLunexString& name, bool returnCachedText, CLunexString& text,
                                    CLunexString* resolvedPath = nullptr);
  // IScriptSourceResolver for the parser's includes: the text always (cached or read).
  [[nodiscard]] bool Resolve(const CLunexString& name, CLunexString& text,
                             CLunexString& resolvedName) override;
  [[nodiscard]] bool ResolvePath(const CLunexString& name, CLunexString& resolvedName) override;
  int GetDatabaseScriptState() const noexcept { return m_databaseState; }

  // -- Change detection --

  // At most once per check interval (now - last check >= interval): every read file that is
  // gone or has another last-write time is marked changed (invariant 2), with the log line
  // "[ORBISK: script '<path>' has changed, clear cache flag set.]". True when it looked.
  bool CheckScriptsChanged(int64_t now);
  bool IsClearCacheRequested() const noexcept { return m_clearCacheFlag; }
  // Whether the file of a path was seen to change (its file-time entry is 0).
  bool HasChanged(const CLunexString& path);
  void SetLastCheck(int64_t now) noexcept { m_lastCheck = now; }
  int64_t GetLastCheck() const noexcept { return m_lastCheck; }

  // -- Cache clearing (steps of the script manager's ClearCache) --

  // Drops the text of the key and the file time and line index of the path.
  void ForgetScript(int32_t key, const CLunexString& path);
  // Empties the path cache and resets the clear-cache flag.
  void ResetAfterClear(int64_t now);
  // Drops every text, file time and line index (the full clear).
  void ForgetAllTexts();

  // -- Positions --

  // The text of the current source is used for "__TEMP_SCRIPT__" while it is being read.
  void SetCurrentSource(const CScriptSource* source) noexcept { m_currentSource = source; }
  // The line delta lines away from the line that holds offset in the script's normalised text:
  // its 1-based number, its text (without line end) in lineText and the column of offset
  // (offset - line start + 1). 0, column 0, when the offset cannot be placed or that line does
  // not exist.
  int GetSourceLine(const CLunexString& path, int32_t offset, int delta, int& column, CLunexString& lineText);

private:
  // Looks a candidate up as a readable regular file, also in the letter case the folder stores;
  // true with the normalised path and its last-write time.
  [[nodiscard]] static bool FindScriptFile(const CLunexString& candidate, CLunexString& path,
                                           int64_t& writeTime);
  [[nodiscard]] bool LoadFromDatabase(const CLunexString& path, CLunexString& text);

  CLunexString m_programFolder;
  CLunexString m_programFolderText;  // as SetProgramFolder was given it
  bool m_programFolderGiven = false;
  CLunexString m_scriptFolder;
  CLunexString m_extension = ".b";
  int m_databaseState = kDatabaseNotProbed;
  std::map<CLunexString, CLunexString> m_pathCache;          // name as asked -> resolved path
  std::map<int32_t, CLunexString> m_keyRegistry;             // script key -> path
  std::map<int32_t, CLunexString> m_textCache;               // script key -> normalised text
  std::map<CLunexString, int64_t> m_fileTimes;               // path -> last-write time, 0 = changed
  std::map<CLunexString, std::vector<int32_t>> m_lineIndex;  // path -> offsets of line starts
  int64_t m_checkInterval = 30;
  int64_t m_lastCheck = 0;
  bool m_clearCacheFlag = false;
  std::function<bool(const CLunexString&)> m_isParsed;
  const CScriptSource* m_currentSource = nullptr;
};

}  // namespace QNB
