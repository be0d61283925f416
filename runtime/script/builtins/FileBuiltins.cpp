// FileBuiltins.cpp - the file, directory and INI built-ins, and the table of their whole group.
//
// Paths are UTF-8 and may use "\" as well as "/". Standard folders from getstddirectory end with
// "/", the separator of this system, so that a catalogue can append a file name directly.
// Temporary names come from the program's temporary-file registry (unpredictable, in a per-user
// folder of mode 0700); filecommand("mktemp") creates its file at once, exclusively and with
// mode 0600, so no other process can take the name between the call and its use. The INI
// built-ins open the file on every call (CIniFile) and keep nothing.
#include "script/builtins/FileBuiltins.h"

#include <time.h>

#include <cstdio>
#include <iostream>

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CAliasServer.h"
#include "foundation/files/CIniFile.h"
#include "foundation/files/CTmpFiles.h"
#include "foundation/files/CUtf8FindFiles.h"
#include "foundation/files/FileUtil.h"
#include "foundation/files/SpecialPaths.h"
#include "foundation/files/Utf8Conv.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileTransfer.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/builtins/SystemBuiltins.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

// The desktop platform's special-folder ids of the per-user and the shared application data.
constexpr int kFileUserAppDataFolder = 26;
constexpr int kFileCommonAppDataFolder = 35;

void FileSetText(TreeNode& call, const CLunexString& text) { call.SetValue(OBVal(text)); }

const char* FileFlag(bool success) { return success ? "1" : "0"; }

// ---- INI files ----

void FileGetIniPath(QNBExecContext& /*context*/, TreeNode& call) {
  IQNBuiltinHost* host = GetBuiltinHost();
  FileSetText(call, host != nullptr ? host->GetIniFilePath() : CLunexString());
}

void FileReadIniString(QNBExecContext& context, TreeNode& call) {
  const CLunexString file = ArgText(context, call, 1);
  const CLunexString section = ArgText(context, call, 2);
  const CLunexString key = ArgText(context, call, 3);
  FileSetText(call, CIniFile(file, section).GetString(key, ""));
}

void FileWriteIniString(QNBExecContext& context, TreeNode& call) {
  const CLunexString file = ArgText(context, call, 1);
  const CLunexString section = ArgText(context, call, 2);
  const CLunexString key = ArgText(context, call, 3);
  const CLunexString value = ArgText(context, call, 4);
  (void)CIniFile(file, section).WriteString(key, value);
}

// The program's user INI file; without one (no host) nothing is read or written, as an empty
// file name would name the application's profile instead.
CLunexString FileStdIniPath() {
  IQNBuiltinHost* host = GetBuiltinHost();
  return host != nullptr ? host->GetIniFilePath() : CLunexString();
}

void FileReadStdIniString(QNBExecContext& context, TreeNode& call) {
  const CLunexString section = ArgText(context, call, 1);
  const CLunexString key = ArgText(context, call, 2);
  const CLunexString path = FileStdIniPath();
  FileSetText(call, path.empty() ? CLunexString() : CIniFile(path, section).GetString(key, ""));
}

void FileWriteStdIniString(QNBExecContext& context, TreeNode& call) {
  const CLunexString section = ArgText(context, call, 1);
  const CLunexString key = ArgText(context, call, 2);
  const CLunexString value = ArgText(context, call, 3);
  const CLunexString path = FileStdIniPath();
  if (!path.empty()) (void)CIniFile(path, section).WriteString(key, value);
}

// ---- Whole files ----

void FilePrepareFileName(QNBExecContext& context, TreeNode& call) {
  FileSetText(call, MakeSafeFileName(ArgText(context, call, 1)));
}

// The bytes up to the first NUL; empty when the file cannot be read.
void FileReadFile(QNBExecContext& context, TreeNode& call) {
  CLunexString content;
  (void)ReadTextFile(ArgText(context, call, 1), content);
  const size_t nul = content.find('\0');
  if (nul != CLunexString::npos) content.resize(nul);
  FileSetText(call, content);
}

// True when every byte arrived. Writing replaces the file whole (a failure, logged, leaves the
// previous file as it was); appending adds to its end. A temporary file the program handed out
// (a page file on its way to the browser) need not survive a crash: it goes without the syncs.
bool FileWriteBytes(const CLunexString& path, const CLunexString& data, bool append) {
  if (!append) {
    IQNBuiltinHost* host = GetBuiltinHost();
    CTmpFiles* tmpFiles = host != nullptr ? host->GetTempFiles() : nullptr;
    const bool temporary = tmpFiles != nullptr && tmpFiles->IsRegistered(path);
    return WriteFileVerified(path, data.data(), data.size(),
                             temporary ? EFileDurability::Temporary : EFileDurability::Durable);
  }
  std::FILE* file = FOpenUtf8(path, "ab");
  if (file == nullptr) return false;
  const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
  return std::fclose(file) == 0 && written;
}

// Mode "a" in any case appends; with fewer than two arguments nothing happens.
void FileWriteFile(QNBExecContext& context, TreeNode& call) {
  if (ArgCount(call) < 2) return;
  const CLunexString path = ArgText(context, call, 1);
  const CLunexString data = ArgText(context, call, 2);
  const CLunexString mode = ArgCount(call) >= 3 ? ArgText(context, call, 3) : CLunexString();
  call.SetValue(OBVal(FileWriteBytes(path, data, mode == "a" || mode == "A")));
}

// The script is not told of a failure; the message goes to the standard error stream only.
void FileWrite(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = ArgText(context, call, 1);
  const CLunexString data = ArgText(context, call, 2);
  if (!WriteFileVerified(path, data.data(), data.size()))
    std::cerr << "could not open file :" << path << " for writing\n";
}

void FileGetFileSize(QNBExecContext& context, TreeNode& call) {
  CPathStatus status;
  const bool found = StatPath(ResolveBuiltinPathKey(ArgText(context, call, 1)), status) &&
                     (status.mode & kPathModeRegular) != 0;
  call.SetValue(OBVal(found ? static_cast<long long>(status.size) : 0LL));
}

// ---- Folders ----

// The folder of a path key with one "/" at its end; empty when it cannot be found out.
CLunexString FileKeyFolder(const char* key) {
  CLunexString folder;
  if (!GetSpecialPath(key, folder, true)) return {};
  return folder;
}

// Empty when the runtime knows no program folder.
CLunexString FileProgramFolder() {
  CLunexString folder;
  (void)GetSpecialPath("PROG", folder, false);
  while (folder.size() > 1 && IsPathSeparator(folder.back())) folder.pop_back();
  if (folder.empty()) return {};
  return folder == "/" ? folder : folder + "/";
}

CLunexString FileAppDataFolder(int folderId) {
  std::u16string wide;
  if (!GetSpecialFolderPath(wide, folderId)) return {};
  CLunexString folder;
  WideToUtf8String(wide.c_str(), static_cast<int>(wide.size()), folder);
  while (folder.size() > 1 && IsPathSeparator(folder.back())) folder.pop_back();
  return folder;
}

// This system has no short (8.3) or long forms of a path: each program form is the program
// folder itself.
void FileGetStdDirectory(QNBExecContext& context, TreeNode& call) {
  CLunexString name = ArgText(context, call, 1);
  name.MakeUpper();
  CLunexString folder;
  if (name == "WINDOWS" || name == "SYSTEM" || name == "TEMP" || name == "CURRENT") {
    folder = FileKeyFolder(name.c_str());
  } else if (name == "PROGRAM" || name == "PROGRAM_SHORT" || name == "PROGRAM_UTF8") {
    folder = FileProgramFolder();
  } else if (name == "USER_APPDATA") {
    folder = FileAppDataFolder(kFileUserAppDataFolder);
  } else if (name == "COMMON_APPDATA") {
    folder = FileAppDataFolder(kFileCommonAppDataFolder);
  }
  FileSetText(call, folder);
}

// "rename" takes "old path\nnew path"; without the line feed the answer is empty.
CLunexString FileRunCommand(const CLunexString& command, const CLunexString& argument) {
  if (command == "mkdir") return FileFlag(CreateFolderAtPath(argument));
  if (command == "unlink") return FileFlag(RemoveFileAtPath(argument) == 0);
  if (command == "rmdir") return FileFlag(RemoveFolderAtPath(argument) == 0);
  if (command == "chdir") return FileFlag(SetCurrentFolder(argument));
  if (command == "getcwd") {
    std::string folder;
    return GetCurrentFolder(folder) ? CLunexString(folder) : CLunexString();
  }
  if (command == "mktemp") return CLunexString(CreateUniqueFile(argument));
  if (command == "rename") {
    const size_t lineFeed = argument.find('\n');
    if (lineFeed == CLunexString::npos) return {};
    return FileFlag(RenamePath(argument.substr(0, lineFeed), argument.substr(lineFeed + 1)));
  }
  return {};
}

void FileFileCommand(QNBExecContext& context, TreeNode& call) {
  CLunexString command = ArgText(context, call, 1);
  const CLunexString argument = ArgText(context, call, 2);
  command.MakeLower();
  FileSetText(call, FileRunCommand(command, argument));
}

void FileDeleteFiles(QNBExecContext& context, TreeNode& call) {
  const CLunexString pattern = ArgText(context, call, 1);
  const int seconds = ArgInt(context, call, 2);
  call.SetValue(OBVal(DeleteOldFiles(pattern, seconds)));
}

void FileCopyFile(QNBExecContext& context, TreeNode& call) {
  const CLunexString source = ResolveBuiltinPathKey(ArgText(context, call, 1));
  const CLunexString target = ResolveBuiltinPathKey(ArgText(context, call, 2));
  const bool failIfExists = ArgTruth(context, call, 3);
  call.SetValue(OBVal(CopyFileAtPath(source, target, failIfExists) ? 1 : 0));
}

void FileMoveFile(QNBExecContext& context, TreeNode& call) {
  const CLunexString source = ArgText(context, call, 1);
  const CLunexString target = ArgText(context, call, 2);
  call.SetValue(OBVal(RenamePath(source, target) ? 1 : 0));
}

void FileFileExists(QNBExecContext& context, TreeNode& call) {
  CPathStatus status;
  call.SetValue(OBVal(StatPath(ArgText(context, call, 1), status) && (status.mode & kPathModeRegular) != 0));
}

// Local time as "%Y%m%d.%H%M%S".
CLunexString FileTimeText(int64_t seconds) {
  const time_t time = static_cast<time_t>(seconds);
  tm local{};
  char text[32] = {};
  if (localtime_r(&time, &local) == nullptr || strftime(text, sizeof text, "%Y%m%d.%H%M%S", &local) == 0)
    return {};
  return text;
}

// One entry under "<key>[<n>]" below the session path.
void FileStoreEntry(const CLunexString& base, const CUtf8FindFiles& find) {
  int64_t creation = 0, lastWrite = 0, lastAccess = 0;
  (void)find.GetCreationTime(creation);
  (void)find.GetLastWriteTime(lastWrite);
  (void)find.GetLastAccessTime(lastAccess);
  (void)CQNSStore::SetString(base + ".FILENAME", find.GetFileName());
  (void)CQNSStore::SetInt(base + ".IS_DIRECTORY", find.IsDirectory() ? 1 : 0);
  (void)CQNSStore::SetString(base + ".CREATION_TIME", FileTimeText(creation));
  (void)CQNSStore::SetString(base + ".LAST_WRITE_TIME", FileTimeText(lastWrite));
  (void)CQNSStore::SetString(base + ".LAST_ACCESS_TIME", FileTimeText(lastAccess));
  (void)CQNSStore::SetDouble(base + ".LENGTH", static_cast<double>(find.GetLength()));
  (void)CQNSStore::SetInt(base + ".IS_READ_ONLY", find.IsReadOnly() ? 1 : 0);
}

void FileGetDirectory(QNBExecContext& context, TreeNode& call) {
  const CLunexString pattern = ArgText(context, call, 1);
  const CLunexString key = ArgText(context, call, 2);
  (void)CQNSStore::Remove(SinglePath(context, key));
  CUtf8FindFiles find;
  int index = 0;
  for (bool more = find.FindFile(pattern); more;) {
    more = find.FindNextFile();
    if (find.IsDots()) continue;
    const CLunexString entryKey = key + "[" + CLunexString(std::to_string(index)) + "]";
    FileStoreEntry(SinglePath(context, entryKey), find);
    ++index;
  }
}

// A given folder that exists becomes the registry's temporary folder from now on.
void FileGetTempFile(QNBExecContext& context, TreeNode& call) {
  const CLunexString folder = ArgText(context, call, 1);
  const CLunexString extension = ArgText(context, call, 2);
  IQNBuiltinHost* host = GetBuiltinHost();
  CTmpFiles* tmpFiles = host != nullptr ? host->GetTempFiles() : nullptr;
  if (tmpFiles == nullptr) return FileSetText(call, "");
  if (!folder.empty()) (void)tmpFiles->SetTempDir(folder);
  FileSetText(call, tmpFiles->CreateTempName(extension));
}

// Paths have no separate long form here, so the second argument changes nothing.
void FileGetAbsPath(QNBExecContext& context, TreeNode& call) {
  const CLunexString alias = ArgText(context, call, 1);
  IQNBuiltinHost* host = GetBuiltinHost();
  CAliasServer* aliases = host != nullptr ? host->GetAliasServer() : nullptr;
  FileSetText(call, aliases != nullptr ? aliases->GetPath(alias) : CLunexString());
}

constexpr SBuiltinRow kFileBuiltins[] = {
    {"getinipath", true, 0, true, FileGetIniPath},
    {"readinistring", true, 3, true, FileReadIniString},
    {"writeinistring", false, 4, true, FileWriteIniString},
    {"readstdinistring", true, 2, true, FileReadStdIniString},
    {"writestdinistring", false, 3, true, FileWriteStdIniString},
    {"preparefilename", true, 1, true, FilePrepareFileName},
    {"readfile", true, 1, true, FileReadFile},
    {"read", true, 1, true, FileReadFile},
    {"writefile", true, -1, true, FileWriteFile},
    {"write", false, 2, true, FileWrite},
    {"getstddirectory", true, -1, true, FileGetStdDirectory},
    {"filecommand", true, 2, true, FileFileCommand},
    {"deletefiles", true, 2, true, FileDeleteFiles},
    {"copyfile", true, 3, true, FileCopyFile},
    {"movefile", true, 2, true, FileMoveFile},
    {"fileexists", true, 1, true, FileFileExists},
    {"getdirectory", false, 2, true, FileGetDirectory},
    {"getenv", true, 1, true, SystemGetEnv},
    {"gettempfile", true, 2, true, FileGetTempFile},
    {"getregvalue", true, 3, true, SystemGetRegValue},
    {"setregvalue", false, 4, true, SystemSetRegValue},
    {"DeleteRegValue", true, 3, true, SystemDeleteRegValue},
    {"getusername", true, 0, true, SystemGetUserName},
    {"getcomputername", true, 0, true, SystemGetComputerName},
    {"globalmemorystatus", true, 0, true, SystemGlobalMemoryStatus},
    {"createguid", true, 0, true, SystemCreateGuid},
    {"getcurrentsystemlanguage", true, -1, true, SystemGetCurrentSystemLanguage},
    {"GetFileSize", true, 1, false, FileGetFileSize},
    {"GetAbsPath", true, -1, false, FileGetAbsPath},
};

const CBuiltinTable g_fileBuiltins(kFileBuiltins);

}  // namespace

[[gnu::section(".text.startup")]] int LinkFileBuiltins() { return static_cast<int>(g_fileBuiltins.Size()); }

}  // namespace QNB
