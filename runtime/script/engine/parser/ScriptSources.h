// ScriptSources.h - how the parser finds the text of a script by its name.
//
// The parser never opens script files itself: "#include" directives and the script a source is
// made for are looked up through an IScriptSourceResolver. The script manager answers from its
// folders, the table SCRIPTS and its text cache; CFolderScriptResolver is the plain folder
// look-up used until then and in tests.
//
// Every text a resolver hands out is normalised (NormalizeScriptText), so that positions in
// trees and reports count bytes of the same text whatever the file's line ends were.
#pragma once

#include <cstdint>
#include <map>

#include "foundation/text/CLunexString.h"

namespace QNB {

// The normalised form of a script text: a leading UTF-8 byte-order mark (EF BB BF) dropped,
// every carriage return removed and one "\n" appended.
CLunexString NormalizeScriptText(const CLunexString& text);

// The bytes of a script file: a file that starts with the container magic "LXCRYPT001" is
// decrypted and uncompressed with the default container key; a container that does not decode,
// and any other file, is read as it is. False, text emptied, when the file cannot be read.
[[nodiscard]] bool ReadScriptFile(const CLunexString& path, CLunexString& text);

class IScriptSourceResolver {
public:
  virtual ~IScriptSourceResolver() = default;

  // The script a name stands for: true with its normalised text and the path it resolved to.
  // False, with text and resolvedName unchanged, when there is no such script or it cannot be
  // read.
  [[nodiscard]] virtual bool Resolve(const CLunexString& name, CLunexString& text,
                                     CLunexString& resolvedName) = 0;
  // The path a name resolves to, without reading the script. False when there is none.
  [[nodiscard]] virtual bool ResolvePath(const CLunexString& name, CLunexString& resolvedName) = 0;
  // The script key of a resolved path: the key id (negative) under which trees, texts and
  // reports know the script; two spellings of one file share it.
  virtual int32_t ScriptKey(const CLunexString& resolvedName) = 0;
};

// Scripts as files of one folder. A name without an extension (no '.' after its last separator)
// gets the folder's extension; '\' counts as '/'. An absolute name is tried as it is first, then
// every name under the folder. Letter case is matched the way the folder stores the name.
// Resolved paths are absolute and written with '/'. The script key is the key id of the
// resolved path in lower case.
class CFolderScriptResolver final : public IScriptSourceResolver {
public:
  // The folder (made absolute against the working folder) and the extension with its dot.
  explicit CFolderScriptResolver(const CLunexString& folder, const CLunexString& extension = ".b");

  [[nodiscard]] bool Resolve(const CLunexString& name, CLunexString& text,
                             CLunexString& resolvedName) override;
  [[nodiscard]] bool ResolvePath(const CLunexString& name, CLunexString& resolvedName) override;
  int32_t ScriptKey(const CLunexString& resolvedName) override;

  const CLunexString& GetFolder() const noexcept { return m_folder; }

private:
  // The existing readable file a candidate path names, in its stored letter case; false when
  // there is none.
  [[nodiscard]] static bool FindReadableFile(const CLunexString& candidate, CLunexString& path);

  CLunexString m_folder;
  CLunexString m_extension;
  std::map<CLunexString, CLunexString> m_pathCache;  // name as asked -> resolved path
};

}  // namespace QNB
