// FileNameClass.h - FileName: scripts split, join and query file-system paths.
//
// An object holds one path (UTF-8; "\" and "/" both separate). Its parts are the folder (up to
// and including the last separator), the name and the extension (from the last "." of the rest,
// the "." included); there are no drives, and a path is absolute when it starts with a
// separator. Joining inserts "/" after a folder that does not end in a separator and "." before
// an extension that lacks it.
//
// Every operation that sets the path keeps two rules: a path of kMaxFileNamePathBytes
// (ScriptLimits.h) or more is not kept (the path becomes empty, with a log line), and a path
// that names an existing folder without ending in a separator gets "/" appended. A path denotes a folder when
// it ends in a separator or the status says folder.
//
// Most methods exist as static functions of the class too, which take the path as their first
// argument. No method raises a script error: failures show as false, "" or -1. The class names
// any file, so restricted evaluations may not create it (the registry refuses it).
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"
#include "script/ScriptLimits.h"
#include "script/bindings/ObjectBind.h"
#include "script/engine/values/OBVal.h"

class QNBExecContext;
class Symt;
class TreeNode;

namespace QNB {

class ArgSymt;

class Bind_FileName final : public ObjectBind {
public:
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);
  static void AddStatics(QNBExecContext* context, OBVal* classValue);
  Bind_FileName() = default;
  [[nodiscard]] bool RegisterMethods(bool rebind) override;

  // The methods (script names in lower camel case).
  void Set(ArgSymt& arguments);
  void SetPath(const CLunexString& path);
  void SetDir(const CLunexString& dir);
  void SetName(const CLunexString& name);
  void SetFullName(const CLunexString& fullName);
  void SetExt(const CLunexString& ext);
  void AppendDir(const CLunexString& dir);
  void RemoveLastDir();
  CLunexString Get() const;
  CLunexString GetUrl() const;
  CLunexString GetDir();
  CLunexString GetName();
  CLunexString GetFullName();
  CLunexString GetExt();
  [[nodiscard]] bool IsAbsolute() const;
  // Normal forms: absolute (folded, with the stored letter case), relative to the program
  // folder or to a base folder, short (the path itself, when it exists), the system's form.
  [[nodiscard]] bool MakeAbsolute();
  [[nodiscard]] bool MakeRelative();
  [[nodiscard]] bool MakeRelativeTo(const CLunexString& base);
  [[nodiscard]] bool MakeShortPath();
  [[nodiscard]] bool MakeOSPath();
  [[nodiscard]] bool FileExists();
  [[nodiscard]] bool DirExists();
  double GetSize();
  double GetAccessTime();
  double GetModTime();
  double GetCreateTime();
  [[nodiscard]] bool IsDir();
  [[nodiscard]] bool IsDirReadable();
  [[nodiscard]] bool IsDirWritable();
  [[nodiscard]] bool IsFileReadable();
  [[nodiscard]] bool IsFileWritable();
  [[nodiscard]] bool CreateDir();
  // A path is critical unless it lies inside the program folder, the temporary folders or the
  // home folder; deleteDir refuses critical paths.
  [[nodiscard]] bool IsCriticalPath(ArgSymt& arguments);
  [[nodiscard]] bool DeleteDir(ArgSymt& arguments);
  // Temporary files of the application: registered for deletion at the end (a folder only when
  // it is not critical); getTempFile names a new unpredictable file without making it.
  // The web server's view: the URL path of a local file ("" when it serves none) and the local
  // path of a URL path (a leading alias resolved, the document root put in front).
  CLunexString GetWebPath(ArgSymt& arguments);
  CLunexString GetLocalPath(ArgSymt& arguments);
  [[nodiscard]] bool RegisterTempFile(ArgSymt& arguments);
  [[nodiscard]] bool RegisterTempDir(ArgSymt& arguments);
  CLunexString GetTempFile(ArgSymt& arguments);
  [[nodiscard]] bool DeleteFile();
  // An existing target is kept: renameTo, and copyTo and moveTo without the overwrite flag,
  // then fail. A copy is made writable.
  [[nodiscard]] bool RenameTo(ArgSymt& arguments);
  [[nodiscard]] bool CopyTo(ArgSymt& arguments);
  [[nodiscard]] bool MoveTo(ArgSymt& arguments);
  // Sets or clears the owner's read and write permissions (both set when not given).
  [[nodiscard]] bool ChMod(ArgSymt& arguments);

private:
  // The mode bits of the path's status (0 when it does not exist); the times of a successful
  // reading are kept.
  [[nodiscard]] unsigned Status();

  CLunexString m_path;
  int64_t m_accessTime = 0;
  int64_t m_writeTime = 0;
  int64_t m_creationTime = 0;
};

}  // namespace QNB
