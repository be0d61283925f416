// FileNameClass.cpp - the FileName methods and static functions over a UTF-8 path.
#include "script/bindings/FileNameClass.h"

#include <sys/stat.h>

#include <string>

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CAliasServer.h"
#include "foundation/files/CTmpFiles.h"
#include "foundation/files/CUtf8PathStat.h"
#include "foundation/files/FileUtil.h"
#include "foundation/files/SpecialPaths.h"
#include "foundation/files/Utf8Conv.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileTransfer.h"
#include "script/bindings/Functors.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/engine/symbols/Symt.h"

namespace QNB {

namespace {

// Both slash kinds count, so a path written with back slashes is cut and joined like any other.
// FileNameSplit searches for the same two characters; the two places must agree.
bool FileNameIsSeparator(char c) { return c == '/' || c == '\\'; }

// The test for an empty text comes first because back() needs at least one character.
bool FileNameEndsInSeparator(const CLunexString& path) {
  return !path.empty() && FileNameIsSeparator(path.back());
}

// The parts of a path: folder with its trailing separator, name, extension with its ".".
struct SFileNameParts {
  // The three texts put together again give the path they were cut from, character for character.
  // The folder is empty when the path has no separator.
  CLunexString dir;
  CLunexString name;
  CLunexString ext;
};

// Cuts by text alone and never asks the disk: "/a/b.tar.gz" gives "/a/", "b.tar" and ".gz";
// "/a/b/" gives "/a/b/" and two empty parts; ".profile" gives no name and the extension
// ".profile". An existing folder written without its last separator is therefore cut as a name,
// which is why SetPath adds that separator.
SFileNameParts FileNameSplit(const CLunexString& path) {
  SFileNameParts parts;
  const size_t separator = path.find_last_of("/\\");
  const size_t nameStart = separator == CLunexString::npos ? 0 : separator + 1;
  parts.dir = path.substr(0, nameStart);
  const CLunexString rest = path.substr(nameStart);
  // Only the part after the last separator is searched: in "/a.d/b" the dot belongs to the folder,
  // and the extension stays empty.
  const size_t dot = rest.rfind('.');
  parts.name = dot == CLunexString::npos ? rest : CLunexString(rest.substr(0, dot));
  parts.ext = dot == CLunexString::npos ? CLunexString() : CLunexString(rest.substr(dot));
  return parts;
}

// Adds the separator and the dot only where they are missing, so "/a", "b", "txt" and "/a/", "b",
// ".txt" both give "/a/b.txt". An empty extension adds no dot.
CLunexString FileNameJoin(const CLunexString& dir, const CLunexString& name, const CLunexString& ext) {
  CLunexString path = dir;
  // An empty folder gets no separator, or a relative name "b" would turn into the absolute path
  // "/b".
  if (!path.empty() && !FileNameEndsInSeparator(path)) path += '/';
  path += name;
  if (!ext.empty()) {
    if (ext.front() != '.') path += '.';
    path += ext;
  }
  return path;
}

// Special folder id as the shell numbers them, "" when unknown.
CLunexString FileNameSpecialDir(int id) {
  // The folder lookup answers in UTF-16, while every path held in this class is UTF-8, hence the
  // conversion.
  std::u16string wide;
  if (!GetSpecialFolderPath(wide, id)) return {};
  CLunexString folder;
  WideToUtf8String(wide.data(), static_cast<int>(wide.size()), folder);
  return folder;
}

CLunexString FileNameSysTempDir() { return CLunexString(GetSpecialFolder(ESpecialFolder::Temp)); }

// The catalogue's setting wins only when it is there and not empty; otherwise the system's
// temporary folder is used.
CLunexString FileNameTempDir() {
  CLunexString folder;
  if (CQNSStore::GetString("CATALOG.HTMLTEMP", folder) && !folder.empty()) return folder;
  return FileNameSysTempDir();
}

CLunexString FileNameProgDir() {
  CLunexString folder;
  // Without a program folder the text stays empty, and no path lies inside it.
  (void)GetSpecialPath("PROG", folder, false);
  while (folder.size() > 1 && FileNameIsSeparator(folder.back())) folder.pop_back();
  // The trailing separators are gone, down to a lone "/", so that a caller can put its own behind
  // the folder, as MakeRelative does.
  return folder;
}

// The view borrows the bytes and must not outlive the text. The calls below pass temporaries from
// MakeSystemFilePath, which live until the end of the full call expression; a view of such a
// temporary kept in a variable would dangle.
std::string_view FileNameView(const CLunexString& text) { return {text.data(), text.size()}; }

// The status of the entry itself (a link is not followed); false when it does not exist.
bool FileNameLinkStatus(const CLunexString& path, struct stat& status) {
  const CLunexString system = MakeSystemFilePath(path);
  // With lstat a link whose target is gone is still an entry, so FileNameMove and FileNameRename
  // see its name as taken.
  return !system.empty() && lstat(system.c_str(), &status) == 0;
}

// The owner's read and write permissions set or cleared; the other bits stay.
bool FileNameChangeMode(const CLunexString& path, bool read, bool write) {
  const CLunexString system = MakeSystemFilePath(path);
  struct stat status {};
  // Here stat is right and lstat would not be: chmod follows a link, so the bits it changes must
  // be read from the link's target.
  if (system.empty() || stat(system.c_str(), &status) != 0) return false;
  // The mask drops the file type and keeps the permission, set-id and sticky bits. For example,
  // 0644 with read on and write off becomes 0444.
  mode_t mode = status.st_mode & 07777;
  mode = read ? (mode | S_IRUSR) : (mode & ~static_cast<mode_t>(S_IRUSR));
  mode = write ? (mode | S_IWUSR) : (mode & ~static_cast<mode_t>(S_IWUSR));
  return chmod(system.c_str(), mode) == 0;
}

// A switch of chMod: true when missing.
bool FileNameSwitch(ArgSymt& arguments, int index) {
  // With both switches left out chMod therefore grants the owner reading and writing. The flags of
  // deleteDir, copyFile and moveFile work the other way: missing means false.
  const OBVal* value = ArgumentAt(arguments, index);
  return value == nullptr || value->ToBool();
}

// The absolute, lexically folded form of a path, without trailing separators.
CLunexString FileNameFullPath(const CLunexString& path) {
  CUtf8PathStat status(path, 0);
  CLunexString full = status.GetFullPath(true);
  while (full.size() > 1 && FileNameIsSeparator(full.back())) full.pop_back();
  // The root keeps its one separator, a case that FileNameIsCritical handles when it builds its
  // prefix.
  return full;
}

// A path is critical unless it lies below the program folder, the temporary folders or the home
// folder: the folder followed by a separator must begin it, so /home/u2 is not below /home/u.
CLunexString FileNameWebPath(const CLunexString& path);

// Decides whether deleteDir and registerTempDir, as static functions and as methods, may touch a
// folder: they refuse when this answers true. An empty path is critical, so those callers need no
// test of their own for it.
bool FileNameIsCritical(const CLunexString& path) {
  if (path.empty()) return true;
  // A file the web server serves is the catalogue's own.
  if (!FileNameWebPath(path).empty()) return false;
  const CLunexString full = FileNameFullPath(path);
  // The folders are looked up anew for each call, so a changed temporary folder setting takes
  // effect at once. The id 40 is the one FileNameGetHomeDir uses.
  for (const CLunexString& folder :
       {FileNameProgDir(), FileNameTempDir(), FileNameSysTempDir(), FileNameSpecialDir(40)}) {
    // A folder that could not be found is "" and must not reach the prefix step, where an empty
    // text would become "/" and match any absolute path.
    if (folder.empty()) continue;
    CLunexString prefix = FileNameFullPath(folder);
    // The root already ends in its separator; a second one would give "//", which a folded path
    // does not begin with.
    if (prefix != "/") prefix += '/';
    // The path must be longer than the prefix, so the folder itself stays critical: with the home
    // folder "/home/u" the prefix is "/home/u/"; "/home/u/docs" passes, while "/home/u" does not.
    if (full.size() > prefix.size() && full.compare(0, prefix.size(), prefix) == 0) return false;
  }
  return true;
}

// The destination of a copy or move: an existing folder takes the source's own name.
CLunexString FileNameDestination(const CLunexString& source, const CLunexString& destination) {
  Bind_FileName target;
  target.SetPath(destination);
  if (!target.DirExists()) return destination;
  const SFileNameParts parts = FileNameSplit(source);
  return FileNameJoin(target.Get(), parts.name, parts.ext);
}

// A folder, a missing file and a path that SetPath empties for its length all answer false, so
// copy and move stop before they touch the destination.
bool FileNameIsReadableFile(const CLunexString& path) {
  Bind_FileName object;
  object.SetPath(path);
  return object.IsFileReadable();
}

// The copy rule: an existing destination is replaced only with overwrite; the copy is writable.
bool FileNameCopy(const CLunexString& source, const CLunexString& destination, bool overwrite) {
  if (!FileNameIsReadableFile(source)) return false;
  const CLunexString target = FileNameDestination(source, destination);
  // The last argument tells the copy to fail on an existing target, hence the negated flag.
  if (!CopyFileAtPath(FileNameView(MakeSystemFilePath(source)), FileNameView(MakeSystemFilePath(target)),
                      !overwrite))
    return false;
  // The copy is there; a copy that stays read-only is still the copy asked for.
  (void)FileNameChangeMode(target, true, true);
  return true;
}

// The move rule: with overwrite an existing other regular file at the destination goes first; an
// existing destination is never replaced otherwise. Across file systems the file is copied and
// the source deleted.
bool FileNameMove(const CLunexString& source, const CLunexString& destination, bool overwrite) {
  if (!FileNameIsReadableFile(source)) return false;
  const CLunexString target = FileNameDestination(source, destination);
  struct stat from {};
  struct stat to {};
  // The entry's own status is needed for the comparison with the target below.
  if (!FileNameLinkStatus(source, from)) return false;
  if (FileNameLinkStatus(target, to)) {
    // Equal device and inode mean one and the same file, perhaps reached by another spelling of
    // the path. Removing the target would then delete the source before it is moved.
    const bool same = from.st_dev == to.st_dev && from.st_ino == to.st_ino;
    // The removal stands last in the condition, so the target is deleted only after the other
    // tests have passed. A folder or a link at the target is not a regular file under lstat and
    // makes the move fail.
    if (!overwrite || same || !S_ISREG(to.st_mode) || RemoveFileUtf8(target) != 0) return false;
  }
  const CLunexString systemSource = MakeSystemFilePath(source);
  const CLunexString systemTarget = MakeSystemFilePath(target);
  // The rename is tried first, as it needs no copying; the copy below is for the case where it
  // fails, such as a target on another file system.
  if (RenamePath(FileNameView(systemSource), FileNameView(systemTarget))) return true;
  // The target was absent or has just been removed, so the copy is told to fail should one be
  // there again.
  if (!CopyFileAtPath(FileNameView(systemSource), FileNameView(systemTarget), true)) return false;
  // The move counts as done only when the source is gone; if it cannot be deleted the answer is
  // false, and the copy stays at the target.
  return RemoveFileUtf8(source) == 0;
}

// Renames a regular file; an existing target is kept and the rename fails.
bool FileNameRename(const CLunexString& from, const CLunexString& to) {
  struct stat status {};
  // The order matters because one status serves both calls: the type of the source is tested
  // before the second call writes over it. Of the second call only the answer counts, so a folder
  // or a link under the new name blocks the rename too.
  if (!FileNameLinkStatus(from, status) || !S_ISREG(status.st_mode) || FileNameLinkStatus(to, status))
    return false;
  // The rename decides: a file that stays read-only is renamed all the same.
  (void)FileNameChangeMode(from, true, true);
  // The permissions were changed before this step because the file is found under its old name
  // only until here.
  return RenamePath(FileNameView(MakeSystemFilePath(from)), FileNameView(MakeSystemFilePath(to)));
}

// An empty answer means that the path is not served, and FileNameIsCritical reads it that way. No
// host, an empty path and a lookup that fails all lead to it.
CLunexString FileNameWebPath(const CLunexString& path) {
  IQNBuiltinHost* host = GetBuiltinHost();
  CLunexString urlPath;
  return host != nullptr && !path.empty() && host->GetWebPath(path, urlPath) ? urlPath : CLunexString();
}

// The local path of a URL path: a leading alias becomes its folder, and a text that does not
// start with two separators gets the document root in front.
CLunexString FileNameLocalPath(const CLunexString& urlPath) {
  IQNBuiltinHost* host = GetBuiltinHost();
  // Without a host neither aliases nor a document root are known, and the text comes back
  // unchanged.
  if (host == nullptr) return urlPath;
  // Works on a copy, because AliasToPath rewrites the text it is given when an alias matches.
  CLunexString path = urlPath;
  // Aliases are tried before the document root, since the path they give must not get the root in
  // front. A text of one or two characters, such as "/a", skips this lookup.
  CAliasServer* aliases = host->GetAliasServer();
  // An alias folder is a local path already, as a drive path was on the desktop platform.
  if (aliases != nullptr && path.size() > 2 && path.front() == '/' && aliases->AliasToPath(path)) return path;
  const CLunexString root = host->GetDocumentRoot();
  if (root.empty() || (path.size() >= 2 && FileNameIsSeparator(path[0]) && FileNameIsSeparator(path[1])))
    return path;
  // Exactly one separator is put between root and path if the root has none at its end: with the
  // root "/srv/www" both "/img/a.png" and "img/a.png" give "/srv/www/img/a.png".
  return !path.empty() && FileNameIsSeparator(path.front()) ? root + path : root + "/" + path;
}

OBVal FileNameGetLocalPath(ArgSymt& arguments) {
  return OBVal(FileNameLocalPath(ArgumentText(arguments, 0)));
}
OBVal FileNameGetWebPath(ArgSymt& arguments) { return OBVal(FileNameWebPath(ArgumentText(arguments, 0))); }
OBVal FileNameGetDocumentRoot(ArgSymt& /*arguments*/) {
  IQNBuiltinHost* host = GetBuiltinHost();
  return OBVal(host != nullptr ? host->GetDocumentRoot() : CLunexString());
}

// Null when there is no host or the host has no temporary files. Callers must test for it:
// registering then answers false, while making a name goes on without it.
CTmpFiles* FileNameTempFiles() {
  IQNBuiltinHost* host = GetBuiltinHost();
  return host != nullptr ? host->GetTempFiles() : nullptr;
}

// A new unpredictable name in the folder (getTempDir for one argument); the file is neither made
// nor registered. The application's temporary folder follows the folder when it exists.
OBVal FileNameGetTempFile(ArgSymt& arguments) {
  if (arguments.Count() < 1 || arguments.Count() > 2) return OBVal("");
  // A second argument that is given but empty is used as it is; the default folder stands in only
  // when the argument is missing.
  const CLunexString folder = arguments.Count() == 2 ? ArgumentText(arguments, 1) : FileNameTempDir();
  // A folder that does not exist leaves the temporary folder as it was, in which the name is made.
  if (CTmpFiles* files = FileNameTempFiles(); files != nullptr) (void)files->SetTempDir(folder);
  const CLunexString name = CTmpFiles::CreateUniqueName(ArgumentText(arguments, 0));
  // Without this test a name that could not be made would give back the bare folder as if it were
  // a file.
  if (name.empty()) return OBVal("");
  CLunexString path = folder;
  if (!path.empty() && !FileNameEndsInSeparator(path)) path += '/';
  return OBVal(path + name);
}

OBVal FileNameRegisterTempFile(ArgSymt& arguments) {
  const CLunexString path = ArgumentText(arguments, 0);
  CTmpFiles* files = FileNameTempFiles();
  return OBVal(!path.empty() && files != nullptr && files->Register(CTmpFiles::kDefaultFileSet, path));
}

OBVal FileNameRegisterTempDir(ArgSymt& arguments) {
  const CLunexString path = ArgumentText(arguments, 0);
  CTmpFiles* files = FileNameTempFiles();
  // The test for a critical path stands first, so such a folder, or an empty path, is never handed
  // to AddDirectory.
  return OBVal(!FileNameIsCritical(path) && files != nullptr && files->AddDirectory(path));
}

OBVal FileNameDeleteDir(ArgSymt& arguments) {
  if (arguments.Count() < 1) return OBVal(false);
  const CLunexString path = ArgumentText(arguments, 0);
  if (FileNameIsCritical(path)) return OBVal(false);
  const OBVal* recurse = ArgumentAt(arguments, 1);
  // Going into subfolders must be asked for with the second argument; left out, it is false. The
  // deletion reports success as 0.
  return OBVal(DeleteDirectoryTree(path, true, recurse != nullptr && recurse->ToBool()) == 0);
}

// A method of a temporary object that holds the first argument.
template <class R>
OBVal FileNameOnPath(ArgSymt& arguments, R (Bind_FileName::*method)()) {
  // The static function gives the same answer as the method because it runs it on an object set
  // through SetPath. That includes the separator SetPath adds: getDir("/tmp") gives "/tmp/" when
  // the folder exists, and getName("/tmp") gives "".
  Bind_FileName object;
  object.SetPath(ArgumentText(arguments, 0));
  OBVal result;
  StoreBindingResult(result, (object.*method)());
  return result;
}

// The method is a template argument, not a run-time one, so that each use is a plain function of
// the one signature the table in AddStatics holds; the result type is deduced in FileNameOnPath.
template <auto kMethod>
OBVal FileNameStatic(ArgSymt& arguments) {
  return FileNameOnPath(arguments, kMethod);
}

OBVal FileNameGetSpecialDir(ArgSymt& arguments) {
  const OBVal* id = ArgumentAt(arguments, 0);
  return OBVal(FileNameSpecialDir(id != nullptr ? id->ToInt() : -1));
}
OBVal FileNameGetHomeDir(ArgSymt& /*arguments*/) { return OBVal(FileNameSpecialDir(40)); }
OBVal FileNameGetAppDataDir(ArgSymt& /*arguments*/) { return OBVal(FileNameSpecialDir(26)); }
OBVal FileNameGetTempDir(ArgSymt& /*arguments*/) { return OBVal(FileNameTempDir()); }
OBVal FileNameGetSysTempDir(ArgSymt& /*arguments*/) { return OBVal(FileNameSysTempDir()); }

OBVal FileNameGetProgDir(ArgSymt& /*arguments*/) { return OBVal(FileNameProgDir()); }
// A normalising method on a temporary object: its path when the method succeeded, else "".
template <bool (Bind_FileName::*kMethod)()>
OBVal FileNameNormalised(ArgSymt& arguments) {
  // An empty result is thus the sign of failure: getAbsolutePath("") gives "", and so does
  // getShortPath for a path that has no status.
  Bind_FileName object;
  object.SetPath(ArgumentText(arguments, 0));
  return OBVal((object.*kMethod)() ? object.Get() : CLunexString());
}
OBVal FileNameGetRelativePath(ArgSymt& arguments) {
  if (arguments.Count() < 1) return OBVal("");
  Bind_FileName object;
  // One argument is taken relative to the program folder, a second one names another base.
  object.SetPath(ArgumentText(arguments, 0));
  // A path that has no relative form is given back as it is.
  if (arguments.Count() == 1) {
    (void)object.MakeRelative();
  } else {
    (void)object.MakeRelativeTo(ArgumentText(arguments, 1));
  }
  return OBVal(object.Get());
}
OBVal FileNameIsCriticalPath(ArgSymt& arguments) {
  // A call without an argument answers true, in line with the empty path, which is critical too.
  // The method of the same name falls back on the object's own path instead.
  return OBVal(arguments.Count() < 1 || FileNameIsCritical(ArgumentText(arguments, 0)));
}
OBVal FileNameGetDriveType(ArgSymt& arguments) { return OBVal(GetDriveTypeUtf8(ArgumentText(arguments, 0))); }
OBVal FileNameDeleteFile(ArgSymt& arguments) {
  return OBVal(arguments.Count() >= 1 && RemoveFileUtf8(ArgumentText(arguments, 0)) == 0);
}
OBVal FileNameRenameFile(ArgSymt& arguments) {
  if (arguments.Count() < 2) return OBVal(false);
  const CLunexString from = ArgumentText(arguments, 0);
  CLunexString to = ArgumentText(arguments, 1);
  // A bare new name stays in the source's folder: renaming "/a/b.txt" to "c.txt" gives "/a/c.txt".
  // A text with a separator, such as "/x/c.txt", is taken as it is.
  if (to.find_first_of("/\\") == CLunexString::npos) to = FileNameSplit(from).dir + to;
  return OBVal(FileNameRename(from, to));
}
OBVal FileNameCopyFile(ArgSymt& arguments) {
  if (arguments.Count() < 2) return OBVal(false);
  const OBVal* overwrite = ArgumentAt(arguments, 2);
  return OBVal(FileNameCopy(ArgumentText(arguments, 0), ArgumentText(arguments, 1),
                            overwrite != nullptr && overwrite->ToBool()));
}
OBVal FileNameMoveFile(ArgSymt& arguments) {
  if (arguments.Count() < 2) return OBVal(false);
  const OBVal* overwrite = ArgumentAt(arguments, 2);
  return OBVal(FileNameMove(ArgumentText(arguments, 0), ArgumentText(arguments, 1),
                            overwrite != nullptr && overwrite->ToBool()));
}
OBVal FileNameChMod(ArgSymt& arguments) {
  return OBVal(arguments.Count() >= 1 &&
               FileNameChangeMode(ArgumentText(arguments, 0), FileNameSwitch(arguments, 1),
                                  FileNameSwitch(arguments, 2)));
}
OBVal FileNameDeleteFiles(ArgSymt& arguments) {
  if (arguments.Count() < 1) return OBVal(0);
  const OBVal* age = ArgumentAt(arguments, 1);
  // The age is cut to a whole number; left out, it is 0.
  return OBVal(DeleteOldFiles(ArgumentText(arguments, 0),
                              age != nullptr ? static_cast<int64_t>(age->GetNumber(false)) : 0));
}
// Network drives are a desktop-platform service this system does not have.
OBVal FileNameAddNetConnection(ArgSymt& arguments) {
  // The type of the answer differs: the number 0 for too few arguments, otherwise a text that
  // starts with the error number.
  if (arguments.Count() < 3) return OBVal(0);
  return OBVal("38: Function not implemented");
}
OBVal FileNameCancelNetConnection(ArgSymt& /*arguments*/) { return OBVal("38: Function not implemented"); }

}  // namespace

IObjectBind* Bind_FileName::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_FileName(), context, node, table, true);
}

void Bind_FileName::AddStatics(QNBExecContext* /*context*/, OBVal* classValue) {
  using Self = Bind_FileName;
  // Built on the first call and shared by all later ones. The number is the count of arguments; -1
  // leaves the count open, and those functions check what they are given or, like
  // cancelNetConnection, ignore it. "getLocalPath" and "getAliasDir" are two names of one
  // function.
  static const CStaticFunctionTable statics({
      {"getSpecialDir", 1, &FileNameGetSpecialDir},
      {"getProgDir", 0, &FileNameGetProgDir},
      {"getHomeDir", 0, &FileNameGetHomeDir},
      {"getAppDataDir", 0, &FileNameGetAppDataDir},
      {"getTempDir", 0, &FileNameGetTempDir},
      {"getSysTempDir", 0, &FileNameGetSysTempDir},
      {"getDir", 1, &FileNameStatic<&Self::GetDir>},
      {"getName", 1, &FileNameStatic<&Self::GetName>},
      {"getFullName", 1, &FileNameStatic<&Self::GetFullName>},
      {"getExt", 1, &FileNameStatic<&Self::GetExt>},
      {"getTempFile", -1, &FileNameGetTempFile},
      {"getAbsolutePath", 1, &FileNameNormalised<&Self::MakeAbsolute>},
      {"getRelativePath", -1, &FileNameGetRelativePath},
      {"getShortPath", 1, &FileNameNormalised<&Self::MakeShortPath>},
      {"getOSPath", 1, &FileNameNormalised<&Self::MakeOSPath>},
      {"getLocalPath", 1, &FileNameGetLocalPath},
      {"getAliasDir", 1, &FileNameGetLocalPath},
      {"getDocumentRoot", 0, &FileNameGetDocumentRoot},
      {"getWebPath", 1, &FileNameGetWebPath},
      {"isCriticalPath", 1, &FileNameIsCriticalPath},
      {"registerTempFile", 1, &FileNameRegisterTempFile},
      {"registerTempDir", 1, &FileNameRegisterTempDir},
      {"getDriveType", 1, &FileNameGetDriveType},
      {"fileExists", 1, &FileNameStatic<&Self::FileExists>},
      {"dirExists", 1, &FileNameStatic<&Self::DirExists>},
      {"getSize", 1, &FileNameStatic<&Self::GetSize>},
      {"getAccessTime", 1, &FileNameStatic<&Self::GetAccessTime>},
      {"getModTime", 1, &FileNameStatic<&Self::GetModTime>},
      {"getCreateTime", 1, &FileNameStatic<&Self::GetCreateTime>},
      {"isDirReadable", 1, &FileNameStatic<&Self::IsDirReadable>},
      {"isDirWritable", 1, &FileNameStatic<&Self::IsDirWritable>},
      {"isFileReadable", 1, &FileNameStatic<&Self::IsFileReadable>},
      {"isFileWritable", 1, &FileNameStatic<&Self::IsFileWritable>},
      {"createDir", 1, &FileNameStatic<&Self::CreateDir>},
      {"deleteDir", -1, &FileNameDeleteDir},
      {"deleteFile", -1, &FileNameDeleteFile},
      {"renameFile", -1, &FileNameRenameFile},
      {"copyFile", -1, &FileNameCopyFile},
      {"moveFile", -1, &FileNameMoveFile},
      {"chMod", -1, &FileNameChMod},
      {"deleteFiles", -1, &FileNameDeleteFiles},
      {"addNetConnection", -1, &FileNameAddNetConnection},
      {"cancelNetConnection", -1, &FileNameCancelNetConnection},
  });
  statics.AddTo(classValue);
}

bool Bind_FileName::RegisterMethods(bool rebind) {
  if (GetTable() == nullptr) return false;
  // A rebind only adds the methods again. The path must be left alone then: evaluating the
  // arguments of new a second time would throw away what the script has set since.
  if (!rebind) {
    // Only values of this one type are held, and SetValue refuses only another type.
    (void)SetValue(new QNBValue<CLunexString>(&m_path, false), false);
    // The arguments given to new set the path as "set" does.
    OBVal holder = EvaluateCreatingArguments(*this);
    // The cast relies on EvaluateCreatingArguments answering an ArgSymt. The holder stays in scope
    // so that the arguments are there for the whole call.
    Set(static_cast<ArgSymt&>(*holder.GetObject()));
  }
  using Self = Bind_FileName;
  // The chain stops at the first method that cannot be added and answers false; those before it
  // stay added. Methods given -1 receive the argument list itself and deal with missing arguments,
  // while the others have a fixed count. A new method needs its line here, and its static form one
  // in AddStatics.
  return AddMethod("FileName", *this, -1, new QNBVoidArgsFunctor<Self>(this, &Self::Set)) &&
         AddMethod("set", *this, -1, new QNBVoidArgsFunctor<Self>(this, &Self::Set)) &&
         AddMethod("setDir", *this, 1, MakeFunctor(this, &Self::SetDir)) &&
         AddMethod("setName", *this, 1, MakeFunctor(this, &Self::SetName)) &&
         AddMethod("setFullName", *this, 1, MakeFunctor(this, &Self::SetFullName)) &&
         AddMethod("setExt", *this, 1, MakeFunctor(this, &Self::SetExt)) &&
         AddMethod("appendDir", *this, 1, MakeFunctor(this, &Self::AppendDir)) &&
         AddMethod("removeLastDir", *this, 0, MakeFunctor(this, &Self::RemoveLastDir)) &&
         AddMethod("get", *this, 0, MakeFunctor(this, &Self::Get)) &&
         AddMethod("getUrl", *this, 0, MakeFunctor(this, &Self::GetUrl)) &&
         AddMethod("getDir", *this, 0, MakeFunctor(this, &Self::GetDir)) &&
         AddMethod("getName", *this, 0, MakeFunctor(this, &Self::GetName)) &&
         AddMethod("getFullName", *this, 0, MakeFunctor(this, &Self::GetFullName)) &&
         AddMethod("getExt", *this, 0, MakeFunctor(this, &Self::GetExt)) &&
         AddMethod("isAbsolute", *this, 0, MakeFunctor(this, &Self::IsAbsolute)) &&
         AddMethod("makeAbsolute", *this, 0, MakeFunctor(this, &Self::MakeAbsolute)) &&
         AddMethod("makeRelative", *this, 0, MakeFunctor(this, &Self::MakeRelative)) &&
         AddMethod("makeRelativeTo", *this, 1, MakeFunctor(this, &Self::MakeRelativeTo)) &&
         AddMethod("makeShortPath", *this, 0, MakeFunctor(this, &Self::MakeShortPath)) &&
         AddMethod("makeOSPath", *this, 0, MakeFunctor(this, &Self::MakeOSPath)) &&
         AddMethod("fileExists", *this, 0, MakeFunctor(this, &Self::FileExists)) &&
         AddMethod("dirExists", *this, 0, MakeFunctor(this, &Self::DirExists)) &&
         AddMethod("getSize", *this, 0, MakeFunctor(this, &Self::GetSize)) &&
         AddMethod("getAccessTime", *this, 0, MakeFunctor(this, &Self::GetAccessTime)) &&
         AddMethod("getModTime", *this, 0, MakeFunctor(this, &Self::GetModTime)) &&
         AddMethod("getCreateTime", *this, 0, MakeFunctor(this, &Self::GetCreateTime)) &&
         AddMethod("isDir", *this, 0, MakeFunctor(this, &Self::IsDir)) &&
         AddMethod("isDirReadable", *this, 0, MakeFunctor(this, &Self::IsDirReadable)) &&
         AddMethod("isDirWritable", *this, 0, MakeFunctor(this, &Self::IsDirWritable)) &&
         AddMethod("isFileReadable", *this, 0, MakeFunctor(this, &Self::IsFileReadable)) &&
         AddMethod("isFileWritable", *this, 0, MakeFunctor(this, &Self::IsFileWritable)) &&
         AddMethod("createDir", *this, 0, MakeFunctor(this, &Self::CreateDir)) &&
         AddMethod("isCriticalPath", *this, -1,
                   new QNBArgsFunctor<Self, bool>(this, &Self::IsCriticalPath)) &&
         AddMethod("getWebPath", *this, -1,
                   new QNBArgsFunctor<Self, CLunexString>(this, &Self::GetWebPath)) &&
         AddMethod("getLocalPath", *this, -1,
                   new QNBArgsFunctor<Self, CLunexString>(this, &Self::GetLocalPath)) &&
         AddMethod("registerTempFile", *this, -1,
                   new QNBArgsFunctor<Self, bool>(this, &Self::RegisterTempFile)) &&
         AddMethod("registerTempDir", *this, -1,
                   new QNBArgsFunctor<Self, bool>(this, &Self::RegisterTempDir)) &&
         AddMethod("getTempFile", *this, -1,
                   new QNBArgsFunctor<Self, CLunexString>(this, &Self::GetTempFile)) &&
         AddMethod("deleteDir", *this, -1, new QNBArgsFunctor<Self, bool>(this, &Self::DeleteDir)) &&
         AddMethod("deleteFile", *this, 0, MakeFunctor(this, &Self::DeleteFile)) &&
         AddMethod("renameTo", *this, -1, new QNBArgsFunctor<Self, bool>(this, &Self::RenameTo)) &&
         AddMethod("copyTo", *this, -1, new QNBArgsFunctor<Self, bool>(this, &Self::CopyTo)) &&
         AddMethod("moveTo", *this, -1, new QNBArgsFunctor<Self, bool>(this, &Self::MoveTo)) &&
         AddMethod("chMod", *this, -1, new QNBArgsFunctor<Self, bool>(this, &Self::ChMod));
}

// The count of arguments selects the meaning: a whole path, a folder and a full name, or a folder,
// a name and an extension. "/a", "b", "txt" gives "/a/b.txt". With none, or with more than three,
// the path stays as it was.
void Bind_FileName::Set(ArgSymt& arguments) {
  switch (arguments.Count()) {
    case 1:
      SetPath(ArgumentText(arguments, 0));
      break;
    case 2:
      // The second text may carry its own extension, so no third part is joined on.
      SetPath(FileNameJoin(ArgumentText(arguments, 0), ArgumentText(arguments, 1), ""));
      break;
    case 3:
      SetPath(
          FileNameJoin(ArgumentText(arguments, 0), ArgumentText(arguments, 1), ArgumentText(arguments, 2)));
      break;
    default:
      break;
  }
}

// The methods here change the path through this one, which keeps two rules: a path that reaches
// the length limit is emptied rather than cut short, as a shortened path could name another file;
// and an existing folder ends in a separator, so that FileNameSplit takes all of it as the folder.
void Bind_FileName::SetPath(const CLunexString& path) {
  if (path.size() >= kMaxFileNamePathBytes) {
    QNLogTrace::GetInstance().GetStream()
        << "[ORBISK: FileName: a path of " << path.size()
        << " bytes is longer than the system allows; the path is emptied]\n";
    m_path.clear();
    return;
  }
  // The path must be stored before the test below, because Status reads the member. That reading
  // also renews the kept file times.
  m_path = path;
  if (!m_path.empty() && !FileNameEndsInSeparator(m_path) && (Status() & kPathStatDirectory) != 0)
    m_path += '/';
}

// Keeps name and extension: "/a/b.txt" with "/c" becomes "/c/b.txt". For a folder path such as
// "/a/b/" these are empty, so the new folder replaces all of it.
void Bind_FileName::SetDir(const CLunexString& dir) {
  const SFileNameParts parts = FileNameSplit(m_path);
  SetPath(FileNameJoin(dir, parts.name, parts.ext));
}

// The extension stays: "/a/b.txt" with "c" becomes "/a/c.txt". To replace both, SetFullName is the
// one to use.
void Bind_FileName::SetName(const CLunexString& name) {
  const SFileNameParts parts = FileNameSplit(m_path);
  SetPath(FileNameJoin(parts.dir, name, parts.ext));
}

// Only the folder is kept, so the old extension goes as well: "/a/b.txt" with "c.md" becomes
// "/a/c.md", and with "c" it becomes "/a/c".
void Bind_FileName::SetFullName(const CLunexString& fullName) {
  SetPath(FileNameJoin(FileNameSplit(m_path).dir, fullName, ""));
}

// The dot is optional, as FileNameJoin adds it: "md" and ".md" both turn "/a/b.txt" into
// "/a/b.md". An empty text removes the extension together with its dot.
void Bind_FileName::SetExt(const CLunexString& ext) {
  const SFileNameParts parts = FileNameSplit(m_path);
  SetPath(FileNameJoin(parts.dir, parts.name, ext));
}

void Bind_FileName::AppendDir(const CLunexString& dir) {
  const SFileNameParts parts = FileNameSplit(m_path);
  // The folder part is empty or ends in its separator, so the new folder can follow directly, and
  // FileNameJoin adds the separator behind it: "/a/b.txt" with "c" becomes "/a/c/b.txt".
  SetPath(FileNameJoin(parts.dir + dir, parts.name, parts.ext));
}

void Bind_FileName::RemoveLastDir() {
  const SFileNameParts parts = FileNameSplit(m_path);
  if (parts.dir.empty()) return;
  // The closing separator is dropped first, or the split would find that one and give the same
  // folder back. For "/a/b/c.txt" the folder "/a/b/" is cut to "/a/b", its own folder is "/a/",
  // and the path becomes "/a/c.txt".
  const CLunexString parent = FileNameSplit(parts.dir.substr(0, parts.dir.size() - 1)).dir;
  SetPath(FileNameJoin(parent, parts.name, parts.ext));
}

CLunexString Bind_FileName::Get() const { return m_path; }

CLunexString Bind_FileName::GetUrl() const {
  CLunexString url = m_path;
  for (char& c : url)
    if (c == '\\') c = '/';
  return IsAbsolute() ? "file://" + url : url;
}

// A folder is its own directory and is given back whole. IsDir asks the disk again, so a folder
// made after SetPath is recognised even though its path has no closing separator.
CLunexString Bind_FileName::GetDir() { return IsDir() ? m_path : FileNameSplit(m_path).dir; }

CLunexString Bind_FileName::GetName() { return IsDir() ? CLunexString() : FileNameSplit(m_path).name; }

CLunexString Bind_FileName::GetFullName() {
  if (IsDir()) return {};
  const SFileNameParts parts = FileNameSplit(m_path);
  return parts.name + parts.ext;
}

// Given without the dot, "txt" for "/a/b.txt", unlike the extension in SFileNameParts. A folder
// has none, even when its name contains a dot.
CLunexString Bind_FileName::GetExt() {
  if (IsDir()) return {};
  const CLunexString ext = FileNameSplit(m_path).ext;
  return ext.empty() ? ext : CLunexString(ext.substr(1));
}

// Judged by the first character alone; a drive path such as "c:/x" is not absolute here.
bool Bind_FileName::IsAbsolute() const { return !m_path.empty() && FileNameIsSeparator(m_path.front()); }

bool Bind_FileName::MakeAbsolute() {
  if (!m_path.empty()) {
    CUtf8PathStat status(m_path, 0);
    SetPath(status.GetFullPath(false));
  }
  // Asked after the change, so a path that stayed empty, or that SetPath emptied for its length,
  // answers false.
  return IsAbsolute();
}

// FileNameProgDir gives the folder without its closing separator, so one is added to mark the base
// as a folder. Without a program folder the base is "/".
bool Bind_FileName::MakeRelative() { return MakeRelativeTo(FileNameProgDir() + "/"); }

bool Bind_FileName::MakeRelativeTo(const CLunexString& base) {
  CLunexString relative;
  // When there is no relative form the path keeps its old value, on which the static
  // getRelativePath relies.
  if (m_path.empty() || !MakeRelativePath(base, m_path, relative)) return false;
  SetPath(relative);
  return true;
}

// This system has no 8.3 names: the short form of an existing path is the path itself.
bool Bind_FileName::MakeShortPath() { return Status() != 0; }

// A relative path is expressed anew against the current folder and so stays relative.
bool Bind_FileName::MakeOSPath() { return IsAbsolute() ? MakeAbsolute() : MakeRelativeTo("."); }

// The common look at the disk behind the tests below; 0 means an empty path or no status. It reads
// anew on each call, so answers follow changes on the disk, and two calls in a row may differ. The
// file times are stored only when there is a status, which is why the time methods call it first.
// DirExists relies on the directory bit being in the result although the mask names only the other
// two.
unsigned Bind_FileName::Status() {
  if (m_path.empty()) return 0;
  CUtf8PathStat status(m_path, kPathStatRegular | kPathStatReadable);
  const unsigned mode = status.GetMode();
  if (mode != 0) {
    m_accessTime = status.GetAccessTime();
    m_writeTime = status.GetWriteTime();
    m_creationTime = status.GetCreationTime();
  }
  return mode;
}

bool Bind_FileName::FileExists() { return (Status() & kPathStatRegular) != 0; }

bool Bind_FileName::DirExists() { return (Status() & kPathStatDirectory) != 0; }

// Answers -1 when the path is empty or fails the test for a readable regular file, so 0 is left
// for a file that is really empty. A double holds whole sizes exactly up to 2 to the power of 53,
// well beyond 32 bits.
double Bind_FileName::GetSize() {
  if (m_path.empty()) return -1;
  CUtf8PathStat status(m_path, kPathStatRegular | kPathStatReadable);
  return status.TestMask() ? static_cast<double>(status.GetSize()) : -1;
}

double Bind_FileName::GetAccessTime() {
  // Only for the times it keeps: a path without a status keeps those of the last reading.
  (void)Status();
  return static_cast<double>(m_accessTime);
}

double Bind_FileName::GetModTime() {
  // Only for the times it keeps: a path without a status keeps those of the last reading.
  (void)Status();
  return static_cast<double>(m_writeTime);
}

double Bind_FileName::GetCreateTime() {
  // Only for the times it keeps: a path without a status keeps those of the last reading.
  (void)Status();
  return static_cast<double>(m_creationTime);
}

// The text decides first: a path that ends in a separator counts as a folder even if nothing
// exists there. DirExists is the one that answers for the disk alone.
bool Bind_FileName::IsDir() { return FileNameEndsInSeparator(m_path) || DirExists(); }

bool Bind_FileName::IsDirReadable() {
  const unsigned wanted = kPathStatDirectory | kPathStatReadable;
  // Compared with the whole mask, because a test against zero would accept a path that has just
  // one of the two bits.
  return (Status() & wanted) == wanted;
}

bool Bind_FileName::IsDirWritable() {
  // Reading is required as well, so a folder that can be written but not read is not reported as
  // writable.
  if (!IsDirReadable()) return false;
  CUtf8PathStat status(m_path, kPathStatDirectory | kPathStatReadable);
  return status.IsWritableDirectory();
}

bool Bind_FileName::IsFileReadable() {
  const unsigned wanted = kPathStatRegular | kPathStatReadable;
  return (Status() & wanted) == wanted;
}

bool Bind_FileName::IsFileWritable() {
  // The status is made here directly and not through Status, so the empty path needs its own test.
  if (m_path.empty()) return false;
  CUtf8PathStat status(m_path, kPathStatRegular | kPathStatReadable);
  return status.TestWriteAccess();
}

bool Bind_FileName::CreateDir() {
  if (m_path.empty()) return false;
  // SetPath and scripts may leave closing separators; they are removed for the call, "/a/new/" to
  // "/a/new", down to a lone "/". The view passed on points into this local text, which must live
  // until the call is over.
  CLunexString path = MakeSystemFilePath(m_path);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return CreateFolderAtPath(std::string_view(path.data(), path.size()));
}

// Like the web, local and registering methods that follow, it works on the argument when one is
// given and otherwise on the object's own path, which it leaves unchanged.
bool Bind_FileName::IsCriticalPath(ArgSymt& arguments) {
  return FileNameIsCritical(arguments.Count() >= 1 ? ArgumentText(arguments, 0) : m_path);
}

CLunexString Bind_FileName::GetWebPath(ArgSymt& arguments) {
  return FileNameWebPath(arguments.Count() >= 1 ? ArgumentText(arguments, 0) : m_path);
}

CLunexString Bind_FileName::GetLocalPath(ArgSymt& arguments) {
  return FileNameLocalPath(arguments.Count() >= 1 ? ArgumentText(arguments, 0) : m_path);
}

bool Bind_FileName::RegisterTempFile(ArgSymt& arguments) {
  const CLunexString path = arguments.Count() >= 1 ? ArgumentText(arguments, 0) : m_path;
  CTmpFiles* files = FileNameTempFiles();
  return !path.empty() && files != nullptr && files->Register(CTmpFiles::kDefaultFileSet, path);
}

bool Bind_FileName::RegisterTempDir(ArgSymt& arguments) {
  const CLunexString path = arguments.Count() >= 1 ? ArgumentText(arguments, 0) : m_path;
  CTmpFiles* files = FileNameTempFiles();
  return !FileNameIsCritical(path) && files != nullptr && files->AddDirectory(path);
}

// The object takes over the new name, and the answer is read back from it. When no name could be
// made, or the result is too long for SetPath, both are empty.
CLunexString Bind_FileName::GetTempFile(ArgSymt& arguments) {
  SetPath(CLunexString(FileNameGetTempFile(arguments).GetString()));
  return m_path;
}

// Works on the object's own path only, so the switch for subfolders is the first argument here and
// the second in the static function. The object keeps the path after the folder is gone.
bool Bind_FileName::DeleteDir(ArgSymt& arguments) {
  if (FileNameIsCritical(m_path)) return false;
  const OBVal* recurse = ArgumentAt(arguments, 0);
  return DeleteDirectoryTree(m_path, true, recurse != nullptr && recurse->ToBool()) == 0;
}

bool Bind_FileName::DeleteFile() { return !m_path.empty() && RemoveFileUtf8(m_path) == 0; }

bool Bind_FileName::RenameTo(ArgSymt& arguments) {
  if (arguments.Count() < 1) return false;
  // The text is always placed behind the object's own folder, unlike in the static renameFile:
  // with "/a/b.txt" both "c.txt" and "sub/c.txt" land below "/a/".
  const CLunexString target = FileNameSplit(m_path).dir + ArgumentText(arguments, 0);
  if (!FileNameRename(m_path, target)) return false;
  // The path follows the file only after a rename that worked; on failure the object still names
  // the old file.
  SetPath(target);
  return true;
}

bool Bind_FileName::CopyTo(ArgSymt& arguments) {
  if (arguments.Count() < 1) return false;
  const CLunexString destination = ArgumentText(arguments, 0);
  const OBVal* overwrite = ArgumentAt(arguments, 1);
  // A copy that fails leaves the object on its source. After one that worked it holds the
  // destination as the script gave it.
  if (!FileNameCopy(m_path, destination, overwrite != nullptr && overwrite->ToBool())) return false;
  SetPath(destination);
  return true;
}

bool Bind_FileName::MoveTo(ArgSymt& arguments) {
  if (arguments.Count() < 1) return false;
  const CLunexString destination = ArgumentText(arguments, 0);
  const OBVal* overwrite = ArgumentAt(arguments, 1);
  // As in CopyTo, the object changes its path only when the move has succeeded, and a missing
  // second argument means that nothing is replaced.
  if (!FileNameMove(m_path, destination, overwrite != nullptr && overwrite->ToBool())) return false;
  SetPath(destination);
  return true;
}

bool Bind_FileName::ChMod(ArgSymt& arguments) {
  // The path is not among the arguments here, so the switches start at 0 and not at 1 as in the
  // static function: chMod(true, false) makes the file read-only for its owner.
  return FileNameChangeMode(m_path, FileNameSwitch(arguments, 0), FileNameSwitch(arguments, 1));
}

}  // namespace QNB
