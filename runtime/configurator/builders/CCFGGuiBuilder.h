// CCFGGuiBuilder.h - the common frame of the configurator's grids.
//
// Holds what both grids share: the builder's session, script context, configuration identifier
// and GUI language; the walk over an object's SEQUENCE; the control sequence of a row (with its
// defaults stored back into the object); the cardinality tests behind the row actions; control
// identifiers; the row to be marked; the flag texts "key=value;key=value"; and the expansion of
// GUI meta variables in catalogue texts.
//
// Design notes:
//  1. A builder serves one page at a time on the catalogue thread; the process-wide switches and
//     keyword tables are written only at start-up and when a grid fills its tables.
//  2. GUI meta variables are expanded in rounds until a round replaces nothing. Replacements come
//     from the store, the dictionary and files, so a replacement may hold its own token again:
//     the expansion stops at kMaxGuiMetaRounds rounds, kMaxGuiMetaReplacements replacements or a
//     text of kMaxGuiMetaTextSize bytes (ConfiguratorLimits.h), keeps the text it reached and logs
//     one line.
//  3. "{{FILE:" reads a file through the application, which reads only files inside the
//     catalogue's document root or its alias folders.
#pragma once

#include <map>
#include <vector>

#include "configurator/builders/ICFGGuiBuilder.h"
#include "foundation/text/CLunexString.h"
#include "foundation/web/IXMLBuilderExtension.h"

class CCFGGuiBuilder : public IXMLBuilderExtension, public ICFGGuiBuilder {
public:
  using CFlagMap = std::map<CLunexString, CLunexString>;
  using CTextMap = std::map<CLunexString, CLunexString>;

  CCFGGuiBuilder();
  ~CCFGGuiBuilder() override;
  CCFGGuiBuilder(const CCFGGuiBuilder&) = delete;
  CCFGGuiBuilder& operator=(const CCFGGuiBuilder&) = delete;

  // ---- IXMLBuilderExtension: the expander's names for OnTag and Prepare ----
  [[nodiscard]] bool Build(const CDlgInVarRow& row, const CLunexString& key, CLunexString& output,
                           void* context) override;
  [[nodiscard]] bool Submit(const CDlgInVarRow& row) override;
  void Init(const CLunexString& sessionPath, const CLunexString& dialogName, CTextMap& variables) override;

  // The builder's placeholder of a dialog template into out; false in the base.
  [[nodiscard]] virtual bool OnTag(const CDlgInVarRow& row, CLunexString& out);
  // Takes the session path and the script context (the request's variables, not owned) and reads
  // the session's GUI language; the dialog is not used. True.
  [[nodiscard]] virtual bool Prepare(const CLunexString& sessionPath, const CLunexString& dialogName,
                                     CTextMap* scriptContext);

  // ---- ICFGGuiBuilder ----
  using IXMLBuilderExtension::Build;
  int Build(CCFGObject* object, CCFGData* data, CLunexString& out) override;
  int BuildConfiguration(CQNConfiguration* configuration, CLunexString& out) override;
  // No rows in the base.
  [[nodiscard]] bool BuildRow(const CLunexString& name, CCFGObject* object, CCFGData* data,
                              CLunexString& out) override;
  // index < count, count < CARD_MAX, 0 < count < CARD_MAX, count > CARD_MIN (count: RangeSize).
  bool CanEdit(const CLunexString& name, CCFGObject* object, CCFGData* data, int index) override;
  bool CanNew(const CLunexString& name, CCFGObject* object, CCFGData* data, int index) override;
  bool CanCopy(const CLunexString& name, CCFGObject* object, CCFGData* data, int index) override;
  bool CanDelete(const CLunexString& name, CCFGObject* object, CCFGData* data, int index) override;
  CLunexString& MakeControlId(CLunexString& out, const CLunexString& objectId, const CLunexString& name,
                              const CLunexString& kind, const CLunexString& prefix) override;
  CQNConfiguration* GetConfiguration(const CLunexString& ident) override;
  // Empty in the base.
  CLunexString& GetInfoDefault(CLunexString& out) override;

  // The row actions, and whether the attribute's child at the index allows one (CanNew,
  // CanEdit, CanCopy, CanDelete).
  enum EGuiAction : int { kGuiActionNew, kGuiActionEdit, kGuiActionCopy, kGuiActionDelete };
  bool IsActionAllowed(EGuiAction action, const CLunexString& name, CCFGObject* object, CCFGData* data,
                       int index);

  // The key of the row to be marked: the first required attribute (or child) still missing a
  // value, else the first optional one, scanning from the row last shown (strategy 2) or the
  // first row; empty for a null object or data or an object without SEQUENCE.
  CLunexString FindNextRequiredRow(CCFGObject* object, CCFGData* data);

  // Replaces the GUI meta variables of the text (design note 2); the percent tokens "%name%"
  // only when asked.
  static void ExpandGuiMetaVars(CLunexString& text, bool withPercentTokens);
  // Replaces every token between the markers; false when the text holds none (an opening
  // marker without its closing one ends the search).
  [[nodiscard]] static bool ExpandGuiMetaToken(CLunexString& text, const char* open, const char* close);

  // The pairs "key=value" of a text split at ";" (both trimmed; pieces without a key are left
  // out, a later key replaces an earlier one); the number of pairs stored.
  static int ParseFlagText(const CLunexString& text, CFlagMap& pairs);
  // The key's value of the flag text; false when the text has no such key, or (requireNonEmpty)
  // when the value is empty.
  [[nodiscard]] static bool GetFlagValue(const CLunexString& text, const CLunexString& key,
                                         CLunexString& value, bool requireNonEmpty);

  // The control sequence of an attribute's row: its own CTRLSEQUENCE, else the owning
  // configuration's default, else the built-in default; a default found, and the two older
  // action sequences of object rows, are stored back into the object.
  static CLunexString ResolveControlSequence(CCFGObject* object, const CLunexString& name, bool objectRow);
  // The text cut at "|" with empty pieces kept.
  static std::vector<CLunexString> SplitKeywords(const CLunexString& text);
  // The data's <name>.RANGE.SIZE (RANGE.SIZE for an empty name); -1 when absent.
  static int RangeSize(const CLunexString& name, CCFGData* data);
  // The object's <name>.CARD_MAX (2147483647 when absent) and <name>.CARD_MIN (0 when absent).
  static int CardMax(CCFGObject* object, const CLunexString& name);
  static int CardMin(CCFGObject* object, const CLunexString& name);
  // The row key: the name for index 0 of a value row, else name "_" index.
  static CLunexString RowKey(const CLunexString& name, int index, bool objectRow);

  // Process-wide: whether the completion image of complete child rows exists (the GUI-XML
  // grid's first OnTag finds out; off until then), and the focus-marker switch of the JSON grid
  // (on at start; the script built-in EnableFocusMarker sets it).
  static void SetCompletionImageShown(bool on);
  static bool IsCompletionImageShown();
  static void SetFocusMarkerOn(bool on);
  static bool IsFocusMarkerOn();
  // "/QNImage/" + file, without the "/" under CATALOG.NOLEADINGDELIMINALIAS.
  static CLunexString ImagePath(const char* file);

  const CLunexString& GetSessionPath() const { return m_sessionPath; }
  const CLunexString& GetConfigurationId() const { return m_configurationId; }
  const CLunexString& GetGuiLanguage() const { return m_guiLanguage; }
  const CLunexString& GetCurrentRowKey() const { return m_currentRowKey; }
  void SetCurrentRowKey(const CLunexString& key) { m_currentRowKey = key; }

protected:
  // The object's DDX gets the pair control id -> attribute path (nothing without a DDX).
  static void Bind(CCFGObject* object, const CLunexString& id, const CLunexString& path);
  // The bound configuration's "INFO_DEFAULT" text, the configuration bound by its identifier
  // first when none is; empty without one.
  CLunexString& ConfigurationInfoDefault(CLunexString& out);

  CLunexString m_sessionPath;
  CTextMap* m_scriptContext = nullptr;
  CLunexString m_configurationId;
  CLunexString m_guiLanguage;
  CLunexString m_currentRowKey;
  bool m_standaloneActions = true;
  CQNConfiguration* m_configuration = nullptr;
};
