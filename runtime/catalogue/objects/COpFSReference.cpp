// COpFSReference.cpp - building, checking and searching document paths; the web-alias table.
#include "catalogue/objects/COpFSReference.h"

#include <map>
#include <utility>

#include "catalogue/format/IFormat.h"
#include "catalogue/objects/COpTranslator.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/texts/CQNStringTable.h"
#include "foundation/files/CPathFinder.h"
#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CLunexStringList.h"

namespace {

constexpr const char* kFSReferenceSeparators = "\\/";

// The web aliases of the program: folder (lower case) -> alias, and alias -> folder.
std::map<CLunexString, CLunexString>& FSReferenceFolderAliases() {
  // Built on the first call, so an alias can be added during static initialisation of another
  // source file without depending on the order.
  static std::map<CLunexString, CLunexString> aliases;
  return aliases;
}

std::map<CLunexString, CLunexString>& FSReferenceAliasFolders() {
  static std::map<CLunexString, CLunexString> folders;
  return folders;
}

bool FSReferenceIsSeparator(char ch) { return ch == '\\' || ch == '/'; }

// Strips the whole run of separators at the chosen ends: "\docs\" becomes "docs", and a text of
// separators alone becomes empty.
void FSReferenceTrimSeparators(CLunexString& text, bool front, bool back) {
  while (back && !text.IsEmpty() && FSReferenceIsSeparator(text.back())) text.pop_back();
  size_t first = 0;
  while (front && first < text.size() && FSReferenceIsSeparator(text[first])) ++first;
  text.erase(0, first);
}

// True when no ".." segment of the relative path climbs above the folder it starts in.
bool FSReferenceStaysInside(const CLunexString& path) {
  // The depth is tested at each ".." and not just at the end, because "..\a" ends at depth 0 and
  // still leaves the folder. "a\..\b" runs 1, 0, 1 and passes; "a\..\..\b" runs 1, 0, -1 and
  // fails. Empty and "." segments leave the depth alone.
  int depth = 0;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of(kFSReferenceSeparators, start);
    if (end == CLunexString::npos) end = path.size();
    const CLunexString segment = path.substr(start, end - start);
    if (segment == "..") {
      if (--depth < 0) return false;
    } else if (!segment.empty() && segment != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return true;
}

// The index of the last separator at or before the position; -1 when there is none.
int FSReferenceLastSeparator(const CLunexString& text, int position) {
  // An empty text or a search that has reached the front arrives here as -1. Cast to size_t that
  // would be the largest position, and the whole text would be searched again.
  if (position < 0) return -1;
  const size_t found = text.find_last_of(kFSReferenceSeparators, static_cast<size_t>(position));
  return found == CLunexString::npos ? -1 : static_cast<int>(found);
}

// "PATH.<rest>": true with the rest (which may be empty) when the name is one.
bool FSReferenceSplitPath(const CLunexString& name, CLunexString& rest) {
  CLunexString first;
  rest.Empty();
  // A bare "PATH" has no dot and is not forwarded; "PATH." is, with an empty rest. For another
  // name with a dot the answer is false although rest has been filled, so callers use rest only
  // after true.
  if (name.Find('.') < 0) return false;
  // The dot is there (tested above), so the split always succeeds.
  (void)name.SplitAt('.', first, rest);
  return first == "PATH";
}

}  // namespace

COpFSReference::COpFSReference() = default;

COpFSReference::COpFSReference(const COpFSReference& other)
    : IQNOperator(),
      m_folderAttribute(other.m_folderAttribute),
      m_translator(other.m_translator),
      m_pathFinder(other.m_pathFinder),
      m_fileExtensions(other.m_fileExtensions),
      m_search(other.m_search),
      m_aliasEnabled(other.m_aliasEnabled) {
  // The initialiser has copied a pointer into the other operator's own list, which dies with that
  // operator. The copy therefore gets its own list and points there; a shared list stays shared.
  if (other.m_ownFileExtensions != nullptr && other.m_fileExtensions == other.m_ownFileExtensions.get()) {
    m_ownFileExtensions = std::make_unique<CLunexStringList>(*other.m_ownFileExtensions);
    m_fileExtensions = m_ownFileExtensions.get();
  }
}

COpFSReference::~COpFSReference() = default;

void COpFSReference::SetFileExtensions(const CLunexStringList* extensions) {
  m_fileExtensions = extensions;
  // Setting a different list, or null, frees the own one. Handing back the own list, as
  // GetValue("FILEEXTS") gives it out, must keep it, or m_fileExtensions would point to freed
  // memory.
  if (m_ownFileExtensions != nullptr && extensions != m_ownFileExtensions.get()) m_ownFileExtensions.reset();
}

CLunexString COpFSReference::GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) {
  CLunexString rest;
  if (FSReferenceSplitPath(name, rest)) {
    return m_folderAttribute != nullptr ? m_folderAttribute->GetValueText(rest, format, context)
                                        : CLunexString();
  }
  if (name == "ALIASENABLED") {
    const CVariant flag(m_aliasEnabled);
    CLunexString text;
    if (format != nullptr) return format->FormatValue(text, flag);
    return flag.ToString(-1);
  }
  return CLunexString();
}

bool COpFSReference::GetValue(const CLunexString& name, CVariant& value, IQNContext* context) {
  CLunexString rest;
  if (FSReferenceSplitPath(name, rest)) {
    return m_folderAttribute != nullptr && m_folderAttribute->GetValue(rest, value, context);
  }
  if (name == "TYPE") {
    value = CVariant(GetTypeId());
    return true;
  }
  if (name == "FILEEXTS") {
    // The value carries the live list, not a copy. A pointer to an own list ends when SetValueText
    // replaces that list or SetFileExtensions drops it.
    value.SetPointer(const_cast<CLunexStringList*>(m_fileExtensions));
    return true;
  }
  if (name == "ALIASENABLED") {
    value = CVariant(m_aliasEnabled);
    return true;
  }
  return false;
}

bool COpFSReference::SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) {
  CLunexString rest;
  if (FSReferenceSplitPath(name, rest)) {
    return m_folderAttribute != nullptr && m_folderAttribute->SetValue(rest, value, context);
  }
  if (name == "FILEEXTS") {
    // Only the kind of value can be tested here. The pointer is cast unseen, so the caller must
    // have put a CLunexStringList in it.
    if (value.GetType() != CVariant::kTypePointer) return false;
    SetFileExtensions(static_cast<const CLunexStringList*>(value.GetPointer()));
    return true;
  }
  if (name == "ALIASENABLED") {
    m_aliasEnabled = value.ToBool();
    return true;
  }
  return false;
}

bool COpFSReference::SetValueText(const CLunexString& name, const CLunexString& text, IQNContext* context) {
  CLunexString rest;
  if (FSReferenceSplitPath(name, rest)) {
    return m_folderAttribute != nullptr && m_folderAttribute->SetValueText(rest, text, context);
  }
  if (name == "FILEEXTS") {
    if (m_fileExtensions == nullptr) return false;
    // The list set before is usually the file-extension server's, shared by every reference
    // with the same extensions: the new pieces go into a list of this operator's own.
    auto own = std::make_unique<CLunexStringList>();
    own->Split(text, ',', true);
    // The assignment frees an earlier own list, to which m_fileExtensions may still point, so the
    // pointer is moved to the new list directly afterwards.
    m_ownFileExtensions = std::move(own);
    m_fileExtensions = m_ownFileExtensions.get();
    return true;
  }
  return false;
}

CVariant COpFSReference::GetKeyValue(IQNContext* context) {
  return m_folderAttribute != nullptr ? m_folderAttribute->GetKeyValue(context) : CVariant();
}

CVariant COpFSReference::GetValueCopy(const CLunexString& name, IQNContext* context) {
  CVariant value;
  // A name the operator does not answer gives the empty value.
  (void)GetValue(name, value, context);
  return value;
}

bool COpFSReference::GetValueList(const CLunexString& name, IFormat* format, CLunexStringList& list,
                                  IQNContext* context) {
  CLunexString rest;
  if (FSReferenceSplitPath(name, rest)) {
    return m_folderAttribute != nullptr && m_folderAttribute->GetValueList(rest, format, list, context);
  }
  if (name != "FILEEXTS") return false;
  // The caller's list is replaced in either case, so an answer of false leaves it empty and not as
  // it was.
  list = m_fileExtensions != nullptr ? *m_fileExtensions : CLunexStringList();
  return list.GetSize() > 0;
}

// Works in a fixed order: translate, join with the folder, fill in the language, check, search,
// apply the alias. The result holds the translated name from the first step on, and kNoFolder and
// kRefused return with just that; the path is written at the end, for a found and a missing file
// alike.
COpFSReference::EReferenceResult COpFSReference::Resolve(const CVariant& source, CVariant& result,
                                                         IQNContext* context, IQNObject* object) {
  if (m_translator != nullptr) {
    // The translator always gives a result: the text itself when no table knows it.
    (void)m_translator->Transform(source, result, context, object);
  } else {
    result = source;
  }
  if (m_folderAttribute == nullptr) return EReferenceResult::kNoFolder;

  CLunexString folder = m_folderAttribute->GetValueText("VALUE", nullptr, context);
  // Trimming both ends lets the join add exactly one separator: folder "\docs\" and name "a.pdf"
  // give "docs\a.pdf". An empty folder gives the name alone.
  FSReferenceTrimSeparators(folder, true, true);
  const CLunexString name = result.ToString(-1);
  CLunexString path = folder.IsEmpty() ? name : folder + "\\" + name;
  IQNStringTable* stringTable = m_translator != nullptr ? m_translator->GetStringTable() : nullptr;
  const CLunexString language = stringTable != nullptr ? stringTable->GetLanguage() : CLunexString();
  // The counts of replacements are not needed.
  (void)path.Replace("%lang%", language.c_str());
  (void)path.Replace("%LANG%", language.c_str());
  // The path is looked up below the search folders: it never starts at the root and never
  // climbs above the folder it is appended to.
  FSReferenceTrimSeparators(path, true, false);
  // The check has to follow the replacements, because folder, name and language can each bring in
  // "..". With the folder "docs" the name "..\a.pdf" passes, since the depth runs 1, 0, 1;
  // "..\..\a.pdf" is refused when it reaches -1.
  if (!FSReferenceStaysInside(path)) {
    QNLogTrace::GetInstance().GetStream()
        << "[COpFSReference: refused the path '" << path << "': it leaves the search folders]\n";
    return EReferenceResult::kRefused;
  }

  CLunexString foundPath;
  // Without a path finder the file counts as not found, and the built path still goes on to the
  // alias step and into the result.
  const bool found =
      m_pathFinder != nullptr &&
      m_pathFinder->FindFileInPaths(path, foundPath, m_search ? kCheckPathReadable : 0, m_fileExtensions);
  if (found) path = foundPath;
  // A path under no alias stays as it is.
  if (m_aliasEnabled) (void)ApplyAlias(path);
  result.SetString(path);
  return found ? EReferenceResult::kFound : EReferenceResult::kNotFound;
}

bool COpFSReference::Transform(const CVariant& source, CVariant& result, IQNContext* context,
                               IQNObject* object) {
  return Resolve(source, result, context, object) == EReferenceResult::kFound;
}

bool COpFSReference::TransformInPlace(CVariant& value, IQNContext* context, IQNObject* object) {
  const CVariant source = value;
  // Unlike Transform, this also answers true for a missing file or a missing folder attribute,
  // because the value then holds the built path or the translated name. The copy above keeps the
  // source intact while Resolve writes to the value.
  return Resolve(source, value, context, object) != EReferenceResult::kRefused;
}

bool COpFSReference::AddAlias(const CLunexString& alias, const CLunexString& folder) {
  if (alias.IsEmpty() || folder.IsEmpty()) return false;
  CLunexString lowerFolder = folder;
  // ApplyAlias looks up lower-case prefixes that include their closing separator, so a folder
  // matches only when it is given with one: "C:\Docs\" can match, "C:\Docs" cannot. The kind of
  // separator counts too, since the lookup comes before '\' is turned into '/'.
  lowerFolder.MakeLower();
  FSReferenceAliasFolders()[alias] = lowerFolder;
  FSReferenceFolderAliases()[lowerFolder] = alias;
  return true;
}

bool COpFSReference::ApplyAlias(CLunexString& path) {
  const std::map<CLunexString, CLunexString>& aliases = FSReferenceFolderAliases();
  if (aliases.empty()) return false;
  CLunexString lowerPath = path;
  lowerPath.MakeLower();
  // Goes from the last separator to the left, so the longest folder wins. For "c:\docs\de\a.pdf"
  // the separators at 10, 7 and 2 give the prefixes "c:\docs\de\", "c:\docs\" and "c:\". If
  // "c:\docs\" has the alias "/docs/", the path becomes "/docs/de/a.pdf". A separator at position
  // 0 ends the loop, so a lone leading one is never a prefix.
  for (int separator = FSReferenceLastSeparator(lowerPath, lowerPath.GetLength() - 1); separator > 0;
       separator = FSReferenceLastSeparator(lowerPath, separator - 1)) {
    const CLunexString prefix = lowerPath.Left(separator + 1);
    const auto alias = aliases.find(prefix);
    if (alias == aliases.end()) continue;
    // The counts of replacements are not needed.
    (void)lowerPath.Replace(prefix.c_str(), alias->second.c_str());
    (void)lowerPath.Replace('\\', '/');
    // The caller's path is written only on a match, so without one it keeps its letter case and
    // separators.
    path = lowerPath;
    return true;
  }
  return false;
}
