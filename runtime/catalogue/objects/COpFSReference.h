// COpFSReference.h - the operator that turns a file name into a path, and the table of web aliases.
//
// A file-system reference (type 52) belongs to a document class: its folder attribute gives the
// class's folder (relative to the search folders of the path finder), its translator the file
// name in the current language, and the path finder searches the folders for the file with the
// class's extensions. A path that lies under a folder with a web alias is then written with the
// alias, so the page can name it.
//
// Folder and file name come from catalogue data. The path they build is resolved below the path
// finder's search folders and must stay inside them: a path that climbs out with ".." is refused
// (logged; the result holds the translated name alone and the transform answers false), leading
// separators are dropped so the path never starts at the file-system root, and the file is only
// ever read where the path finder found it.
//
// Nothing is owned: folder attribute, translator, path finder and the shared extension list
// belong to the data server. An extension list set from text is the operator's own copy, so the
// shared list is never changed.
#pragma once

#include <memory>

#include "catalogue/objects/IQNOperator.h"
#include "foundation/text/CLunexString.h"

class COpTranslator;
class CPathFinder;
class CLunexStringList;

class COpFSReference : public IQNOperator {
public:
  // No folder attribute, translator, path finder or extensions; search and ALIASENABLED on.
  COpFSReference();
  // Every setting copied (an own extension list too); the copy has no owner.
  COpFSReference(const COpFSReference& other);
  COpFSReference& operator=(const COpFSReference&) = delete;
  ~COpFSReference() override;

  // --- IQNObject ---
  IQNObject* Clone() const override { return new COpFSReference(*this); }
  int GetTypeId() const override { return kObjTypeOpFSReference; }
  // "PATH.<rest>" the folder attribute's text of the rest (empty without one); "ALIASENABLED"
  // the flag as text, through the format when one is given; anything else an empty text.
  CLunexString GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) override;
  // "TYPE" INT of the type id; "PATH.<rest>" the folder attribute's answer; "FILEEXTS" a type-13
  // value holding the extension list (a const CLunexStringList*, null when none); "ALIASENABLED"
  // BOOL. Anything else false.
  [[nodiscard]] bool GetValue(const CLunexString& name, CVariant& value, IQNContext* context) override;
  // "PATH.<rest>" forwards; "FILEEXTS" takes a type-13 value holding a CLunexStringList pointer
  // (not owned; null clears); "ALIASENABLED" the value as bool. Anything else false.
  [[nodiscard]] bool SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) override;
  // "PATH.<rest>" forwards; "FILEEXTS" makes the comma-separated pieces of the text the list
  // (false while no list is set). Anything else false.
  [[nodiscard]] bool SetValueText(const CLunexString& name, const CLunexString& text,
                                  IQNContext* context) override;
  // The folder attribute's key value; an empty value without one.
  CVariant GetKeyValue(IQNContext* context) override;
  CVariant GetValueCopy(const CLunexString& name, IQNContext* context) override;
  // "FILEEXTS" a copy of the extension list; "PATH.<rest>" forwards. True when the list is not
  // empty.
  [[nodiscard]] bool GetValueList(const CLunexString& name, IFormat* format, CLunexStringList& list,
                                  IQNContext* context) override;

  // --- IQNOperator ---
  // The result is the source translated (the translator's Transform, else a copy); then, with a
  // folder attribute, the path "<folder>\<name>" ("%lang%" and "%LANG%" replaced by the current
  // language of the translator's string table) searched by the path finder, and written with
  // its web alias when ALIASENABLED is set, as a STRING. True only when the path finder found the
  // file; false without a folder attribute, when the file was not found (the result then holds
  // the built path) and when the path would leave the search folders (the translated name alone).
  [[nodiscard]] bool Transform(const CVariant& source, CVariant& result, IQNContext* context,
                               IQNObject* object) override;
  // Transform on the value itself; true unless the path would leave the search folders.
  [[nodiscard]] bool TransformInPlace(CVariant& value, IQNContext* context, IQNObject* object) override;

  // --- Settings (the data server's) ---
  void SetFolderAttribute(IQNObject* folderAttribute) { m_folderAttribute = folderAttribute; }
  IQNObject* GetFolderAttribute() const { return m_folderAttribute; }
  void SetTranslator(COpTranslator* translator) { m_translator = translator; }
  COpTranslator* GetTranslator() const { return m_translator; }
  void SetPathFinder(CPathFinder* pathFinder) { m_pathFinder = pathFinder; }
  // Not owned; the list must outlive the operator (the file-extension server's lists do).
  void SetFileExtensions(const CLunexStringList* extensions);
  const CLunexStringList* GetFileExtensions() const { return m_fileExtensions; }
  // The search asks for a readable regular file while set.
  void SetSearchFlag(bool on) { m_search = on; }
  void SetAliasEnabled(bool on) { m_aliasEnabled = on; }
  bool IsAliasEnabled() const { return m_aliasEnabled; }

  // --- The program's web aliases (one table for the whole program) ---
  // Stores alias -> lower-cased folder and lower-cased folder -> alias; false when either is
  // empty.
  [[nodiscard]] static bool AddAlias(const CLunexString& alias, const CLunexString& folder);
  // Finds the longest prefix of the path, ending in '\' or '/' after its first character, that is
  // an aliased folder (without letter case); then the path becomes lower case with every
  // occurrence of that prefix replaced by the alias and every '\' turned into '/'. False, path
  // unchanged, when there is no such prefix or no alias at all.
  [[nodiscard]] static bool ApplyAlias(CLunexString& path);

private:
  enum class EReferenceResult { kFound, kNotFound, kNoFolder, kRefused };
  EReferenceResult Resolve(const CVariant& source, CVariant& result, IQNContext* context, IQNObject* object);

  IQNObject* m_folderAttribute = nullptr;
  COpTranslator* m_translator = nullptr;
  CPathFinder* m_pathFinder = nullptr;
  const CLunexStringList* m_fileExtensions = nullptr;
  // The list made by SetValueText("FILEEXTS"), when there is one; m_fileExtensions points to it.
  std::unique_ptr<CLunexStringList> m_ownFileExtensions;
  bool m_search = true;
  bool m_aliasEnabled = true;
};
