// QNFileServing.h - where static files come from: document root, directory-index names, virtual
// directories, permitted folders and the MIME settings of file extensions.
//
// Process-wide state, each part under its own lock: the document root is resolved on first use
// and kept for the run; virtual directories and permitted folders only grow. Only the holder of
// the server lock may walk the value store (a walk writes the maps' descent caches, and scripts
// change the store under that lock), so the server takes the MIME settings into a table of its
// own when it starts and after each script run; the connection loops answer from the table. A request path is
// served only from inside the document root or a virtual directory's folder: the decoded path is
// normalised ("\" as "/", "." and ".." resolved without climbing above the folder) and its real
// path, links resolved, must lie inside the folder's real path at a separator boundary.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "platform/files/FileSystem.h"

// The document root (full path without trailing separator). First use: "CATALOG.SOCKETSERVER.
// DOCUMENT_ROOT" with "$PROGDIR$" replaced by the program folder; empty or not an existing folder:
// the program folder. A root other than the program folder is permitted; the resolved value is
// written back to the store, and the directory-index names are read from
// "CATALOG.SOCKETSERVER.DIRECTORY_INDEX".
CLunexString GetDocumentRoot();

// A path against the document root: a relative path is joined to it with "/", a path starting
// with separators has them replaced by the root's own (there are no network paths here).
CLunexString MakeAbsolute(const CLunexString& path);

// When the URL (longer than 2 characters, starting with "/") starts with a registered prefix up
// to its second "/", the folder followed by the rest of the URL from that "/" on; true. Otherwise
// the URL unchanged and false.
[[nodiscard]] bool MapUrl(const CLunexString& url, CLunexString& mapped);

// Registers a virtual directory: URL prefix (made to end with "/") to folder (made absolute
// against the document root; must exist). The folder becomes permitted unless it is the program
// folder. False when the folder does not exist.
[[nodiscard]] bool AddVirtualDirectory(const CLunexString& prefix, const CLunexString& folder);

// Whether a permitted folder covers the full path (compared without case, at a separator).
bool IsPermitted(const CLunexString& fullPath);

// The URL of an existing, permitted file below the document root or a virtual directory's
// folder, as ServedFolderUrl gives it; false (url empty) when the file does not exist, is not
// permitted or lies below no served folder.
[[nodiscard]] bool PathToUrl(const CLunexString& filePath, CLunexString& url);

// The URL path under which the server serves the file at the full path: "/" and the rest below
// the document root, else a virtual directory's prefix and the rest below its folder, "\" made
// "/". Folders match without case and only at a separator; the file's real path (links resolved)
// is compared, or, for a file not made yet, its folder's real path and its name. The file need
// not exist. False, url untouched, for a path outside every served folder or a folder itself.
[[nodiscard]] bool ServedFolderUrl(const CLunexString& fullPath, CLunexString& url);

// The real path (links resolved) of the file into realPath when it lies inside the document root
// or inside the real path of one of the folders, at a separator boundary ("\" in the path counts
// as "/"). False, realPath empty, for a path that does not resolve or lies elsewhere.
[[nodiscard]] bool ResolveServedFilePath(const CLunexString& path, const std::vector<CLunexString>& folders,
                                         std::string& realPath);

// What a request path names.
enum class EQNPathKind { Missing, File, Directory };

// The contents of a small served file as they were read at one version of it.
struct CQNKeptFile {
  std::string key;  // the real path
  CFileVersion version;
  std::string content;
};

// Resolves the path of a request URL, as it stands in the request line without its query, to the
// real path of what it names: below the document root, or with mapped set below the folder of
// the virtual directory its first segment names. The path is URL-decoded (after the virtual
// directory's prefix was matched). A path that leaves the folder, through ".." or a link, or
// names nothing readable, is Missing. With size given, a File's size is stored there, and with
// writeTime given its last write (seconds since 1970). With openedFile given, a File may come
// opened for reading: the caller owns the descriptor left there, -1 when there is none. With kept
// given, a File reached without a link whose contents were kept (KeepFileContents) at exactly the
// version its status call saw comes with them there instead, and unopened; null otherwise.
[[nodiscard]] EQNPathKind ResolveRequestPath(const CLunexString& urlPath, bool mapped, CLunexString& fullPath,
                                             uint64_t* size = nullptr, int64_t* writeTime = nullptr,
                                             int* openedFile = nullptr,
                                             std::shared_ptr<const CQNKeptFile>* kept = nullptr);

// Keeps the contents just read from the open file at the real path (as ResolveRequestPath gave it)
// for the next requests of it. The file's version is read from the descriptor before its contents
// were read (version), and seenAt (GetWallClockNanoseconds) was taken before that: only a settled
// version of a small file is kept, so that a later change of the file always shows as another
// version; bytes of another size than the version's are not kept.
void KeepFileContents(const std::string& realPath, const CFileVersion& version, int64_t seenAt,
                      const std::string& content);

// Drops every kept file's contents.
void ForgetKeptFiles();

// The first directory-index name that is a readable file in the folder (a real path inside the
// served folder); false when none is.
[[nodiscard]] bool FindDirectoryIndex(const CLunexString& folder, CLunexString& indexPath);

// The settings of a file's extension, under "MIMETYPE." + the upper-cased extension ("_" before
// one that starts with a digit).
struct CQNMimeSettings {
  CLunexString type = "text/plain";
  int expires = 600;
  CLunexString cacheControl = "public, max-age=600";
  CLunexString gzipEncoding;
};
// From the table once TakeMimeTable has filled it, else from the store.
CQNMimeSettings GetMimeSettings(const CLunexString& fullPath);
// The same into settings, whose texts keep their buffers (a request reuses its own).
void GetMimeSettings(const CLunexString& fullPath, CQNMimeSettings& settings);

// Reads the settings of every extension under "MIMETYPE" into the table GetMimeSettings answers
// from. Call it where the store may be walked: with the server lock held, or before the server's
// threads run.
void TakeMimeTable();

// Holds the server lock for a script run, and takes the MIME table again before it lets go, since
// the script may have changed the settings.
class CQNScriptRunLock {
public:
  explicit CQNScriptRunLock(std::mutex& serverLock) : m_guard(serverLock) {}
  ~CQNScriptRunLock() { TakeMimeTable(); }  // the guard, a member, lets go after this
  CQNScriptRunLock(const CQNScriptRunLock&) = delete;
  CQNScriptRunLock& operator=(const CQNScriptRunLock&) = delete;

private:
  std::lock_guard<std::mutex> m_guard;
};

// Forgets the document root, the index names, the virtual directories, the permitted folders and
// the MIME table, so that the next use resolves them from the store again (a new server run).
void ResetFileServingState();
