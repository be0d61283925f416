// FileNameClass.cpp - the FileName methods and static functions over a UTF-8 path.
#include "script/bindings/FileNameClass.h"

#include <string>

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CUtf8PathStat.h"
#include "foundation/files/FileUtil.h"
#include "foundation/files/Utf8Conv.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/files/FileSystem.h"
#include "script/bindings/Functors.h"
#include "script/engine/symbols/Symt.h"

namespace QNB {

namespace {

bool FileNameIsSeparator(char c) { return c == '/' || c == '\\'; }

bool FileNameEndsInSeparator(const CLunexString& path) {
  return !path.empty() && FileNameIsSeparator(path.back());
}

// The parts of a path: folder with its trailing separator, name, extension with its ".".
struct SFileNameParts {
  CLunexString dir;
  CLunexString name;
  CLunexString ext;
};

SFileNameParts FileNameSplit(const CLunexString& path) {
  SFileNameParts parts;
  const size_t separator = path.find_last_of("/\\");
  const size_t nameStart = separator == CLunexString::npos ? 0 : separator + 1;
  parts.dir = path.substr(0, nameStart);
  const CLunexString rest = path.substr(nameStart);
  const size_t dot = rest.rfind('.');
  parts.name = dot == CLunexString::npos ? rest : CLunexString(rest.substr(0, dot));
  parts.ext = dot == CLunexString::npos ? CLunexString() : CLunexString(rest.substr(dot));
  return parts;
}

CLunexString FileNameJoin(const CLunexString& dir, const CLunexString& name, const CLunexString& ext) {
  CLunexString path = dir;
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
  std::u16string wide;
  if (!GetSpecialFolderPath(wide, id)) return {};
  CLunexString folder;
  WideToUtf8String(wide.data(), static_cast<int>(wide.size()), folder);
  return folder;
}

CLunexString FileNameSysTempDir() { return CLunexString(GetSpecialFolder(ESpecialFolder::Temp)); }

CLunexString FileNameTempDir() {
  CLunexString folder;
  if (CQNSStore::GetString("CATALOG.HTMLTEMP", folder) && !folder.empty()) return folder;
  return FileNameSysTempDir();
}

// A method of a temporary object that holds the first argument.
template <class R>
OBVal FileNameOnPath(ArgSymt& arguments, R (Bind_FileName::*method)()) {
  Bind_FileName object;
  object.SetPath(ArgumentText(arguments, 0));
  OBVal result;
  StoreBindingResult(result, (object.*method)());
  return result;
}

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

}  // namespace

IObjectBind* Bind_FileName::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_FileName(), context, node, table, true);
}

void Bind_FileName::AddStatics(QNBExecContext* /*context*/, OBVal* classValue) {
  struct SStatic {
    const char* name;
    int argCount;
    OBVal (*function)(ArgSymt&);
  };
  using Self = Bind_FileName;
  const SStatic statics[] = {
      {"getSpecialDir", 1, &FileNameGetSpecialDir},
      {"getHomeDir", 0, &FileNameGetHomeDir},
      {"getAppDataDir", 0, &FileNameGetAppDataDir},
      {"getTempDir", 0, &FileNameGetTempDir},
      {"getSysTempDir", 0, &FileNameGetSysTempDir},
      {"getDir", 1, &FileNameStatic<&Self::GetDir>},
      {"getName", 1, &FileNameStatic<&Self::GetName>},
      {"getFullName", 1, &FileNameStatic<&Self::GetFullName>},
      {"getExt", 1, &FileNameStatic<&Self::GetExt>},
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
  };
  for (const SStatic& entry : statics)
    (void)AddStaticFunction(new QNBStaticArgsFunctor(entry.function), entry.argCount, classValue, entry.name);
}

bool Bind_FileName::RegisterMethods(bool rebind) {
  if (GetTable() == nullptr) return false;
  if (!rebind) {
    (void)SetValue(new QNBValue<CLunexString>(&m_path, false), false);
    // The arguments given to new set the path as "set" does.
    OBVal holder = EvaluateCreatingArguments(*this);
    Set(static_cast<ArgSymt&>(*holder.GetObject()));
  }
  using Self = Bind_FileName;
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
         AddMethod("createDir", *this, 0, MakeFunctor(this, &Self::CreateDir));
}

void Bind_FileName::Set(ArgSymt& arguments) {
  switch (arguments.Count()) {
    case 1:
      SetPath(ArgumentText(arguments, 0));
      break;
    case 2:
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

void Bind_FileName::SetPath(const CLunexString& path) {
  if (path.size() >= kMaxFileNamePathBytes) {
    QNLogTrace::GetInstance().GetStream()
        << "[ORBISK: FileName: a path of " << path.size()
        << " bytes is longer than the system allows; the path is emptied]\n";
    m_path.clear();
    return;
  }
  m_path = path;
  if (!m_path.empty() && !FileNameEndsInSeparator(m_path) && (Status() & kPathStatDirectory) != 0)
    m_path += '/';
}

void Bind_FileName::SetDir(const CLunexString& dir) {
  const SFileNameParts parts = FileNameSplit(m_path);
  SetPath(FileNameJoin(dir, parts.name, parts.ext));
}

void Bind_FileName::SetName(const CLunexString& name) {
  const SFileNameParts parts = FileNameSplit(m_path);
  SetPath(FileNameJoin(parts.dir, name, parts.ext));
}

void Bind_FileName::SetFullName(const CLunexString& fullName) {
  SetPath(FileNameJoin(FileNameSplit(m_path).dir, fullName, ""));
}

void Bind_FileName::SetExt(const CLunexString& ext) {
  const SFileNameParts parts = FileNameSplit(m_path);
  SetPath(FileNameJoin(parts.dir, parts.name, ext));
}

void Bind_FileName::AppendDir(const CLunexString& dir) {
  const SFileNameParts parts = FileNameSplit(m_path);
  SetPath(FileNameJoin(parts.dir + dir, parts.name, parts.ext));
}

void Bind_FileName::RemoveLastDir() {
  const SFileNameParts parts = FileNameSplit(m_path);
  if (parts.dir.empty()) return;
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

CLunexString Bind_FileName::GetDir() { return IsDir() ? m_path : FileNameSplit(m_path).dir; }

CLunexString Bind_FileName::GetName() { return IsDir() ? CLunexString() : FileNameSplit(m_path).name; }

CLunexString Bind_FileName::GetFullName() {
  if (IsDir()) return {};
  const SFileNameParts parts = FileNameSplit(m_path);
  return parts.name + parts.ext;
}

CLunexString Bind_FileName::GetExt() {
  if (IsDir()) return {};
  const CLunexString ext = FileNameSplit(m_path).ext;
  return ext.empty() ? ext : CLunexString(ext.substr(1));
}

bool Bind_FileName::IsAbsolute() const { return !m_path.empty() && FileNameIsSeparator(m_path.front()); }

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

double Bind_FileName::GetSize() {
  if (m_path.empty()) return -1;
  CUtf8PathStat status(m_path, kPathStatRegular | kPathStatReadable);
  return status.TestMask() ? static_cast<double>(status.GetSize()) : -1;
}

double Bind_FileName::GetAccessTime() {
  (void)Status();
  return static_cast<double>(m_accessTime);
}

double Bind_FileName::GetModTime() {
  (void)Status();
  return static_cast<double>(m_writeTime);
}

double Bind_FileName::GetCreateTime() {
  (void)Status();
  return static_cast<double>(m_creationTime);
}

bool Bind_FileName::IsDir() { return FileNameEndsInSeparator(m_path) || DirExists(); }

bool Bind_FileName::IsDirReadable() {
  const unsigned wanted = kPathStatDirectory | kPathStatReadable;
  return (Status() & wanted) == wanted;
}

bool Bind_FileName::IsDirWritable() {
  if (!IsDirReadable()) return false;
  CUtf8PathStat status(m_path, kPathStatDirectory | kPathStatReadable);
  return status.IsWritableDirectory();
}

bool Bind_FileName::IsFileReadable() {
  const unsigned wanted = kPathStatRegular | kPathStatReadable;
  return (Status() & wanted) == wanted;
}

bool Bind_FileName::IsFileWritable() {
  if (m_path.empty()) return false;
  CUtf8PathStat status(m_path, kPathStatRegular | kPathStatReadable);
  return status.TestWriteAccess();
}

bool Bind_FileName::CreateDir() {
  if (m_path.empty()) return false;
  CLunexString path = MakeSystemFilePath(m_path);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return CreateFolderAtPath(std::string_view(path.data(), path.size()));
}

}  // namespace QNB
