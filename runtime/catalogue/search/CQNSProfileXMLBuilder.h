// CQNSProfileXMLBuilder.h - turns a search profile into form rows, and a submitted form into SQL.
//
// One builder serves one search form (form name, profile name). It writes the form's rows in the
// GUI-description XML from the criteria's control rows, keeps the controls' values in the value
// store below base.form.profile.attribute.STORELPATH, applies a submitted form in the profile's
// submit order, and turns the stored values into SQL: a nested query over QNTR_VALUES, or
// conditions over a table with one column per attribute. It runs the finished query and puts the
// rows, or a Z-table, into the store.
//
// Invariants:
// 1. A submitted or stored value enters SQL only as a string literal with every apostrophe
//    doubled, or, in a numeric position, only when it reads as a plain decimal number; otherwise
//    the criterion gives no condition. Catalogue names (tables, columns, attributes, metrics,
//    operator texts) enter as they are. Accumulated query text is never used as a pattern.
// 2. Stored and catalogue texts shown in the XML are escaped for the GUI, so a value can never
//    close an attribute or open an element.
// 3. The operator maps are shared by every builder of the program and loaded again by the next
//    builder made while either is empty.
#pragma once

#include <map>
#include <vector>

#include "catalogue/dataserver/CSCritProfileServer.h"
#include "foundation/text/CLunexString.h"
#include "platform/framework/CString.h"

class CDataServer;
class CDBServer;
class CQNContainer;
class CVariant;

// The first operations of the form builder, as the dialog-template expansion calls them.
class ISProfileXMLBuilder {
public:
  virtual ~ISProfileXMLBuilder() = default;
  // The form rows of the profile for the class; the builder then works on that profile. False
  // when the profile has no criteria or the class container does not exist.
  [[nodiscard]] virtual bool BuildForm(const CLunexString& classId, const CLunexString& profileName,
                                       CLunexString& output) = 0;
  // The control's current value, the store seeded with the default when it holds none.
  virtual void GetControlValue(CLunexString& result, const CLunexString& attribute, CSCritControlRow& row,
                               const CLunexString& defaultText) = 0;
  // False without a loaded profile or without submitted values.
  [[nodiscard]] virtual bool StoreSubmittedValues() = 0;
  // The node list and the search query into the store; false without a parent node or when no
  // query could be built.
  [[nodiscard]] virtual bool BuildSearchQuery() = 0;
  // The value-table condition of the criterion of that attribute; false when there is none.
  [[nodiscard]] virtual bool GetCriterionCondition(const CLunexString& attribute, CLunexString& output) = 0;
  // The simple condition of the criterion; the flag compares QNCR_VALUE, else the attribute's
  // own column.
  [[nodiscard]] virtual bool GetSimpleCondition(const CLunexString& attribute, CLunexString& output,
                                                bool flag) = 0;
  // Runs the stored query into the store; the number of rows, 0 without query.
  virtual int RunSearch(const CLunexString& resultPath, const CLunexString& classId) = 0;
  virtual void SetStorePath(const CLunexString& path) = 0;
  [[nodiscard]] virtual bool SetSubmittedValues(std::map<CLunexString, CLunexString>* values) = 0;
  // "PARENT", "PATH" or "TREL"; false for any other name.
  [[nodiscard]] virtual bool SetParameter(const CLunexString& name, const CLunexString& value) = 0;
  // form, profile, name and leaf appended to the key (empty parts left out); with withBase the
  // key starts as the base path. True.
  [[nodiscard]] virtual bool MakeStoreKey(const CLunexString& name, CLunexString& key,
                                          const CLunexString& leaf, bool withBase) = 0;
  // prefix "_" name "_" suffix, an empty prefix or suffix left out with its "_".
  virtual void MakeControlId(CLunexString& result, const CLunexString& prefix, const CLunexString& name,
                             const CLunexString& suffix) = 0;
};

// Where an attribute lives in a table with one column per attribute.
struct CSProfileColumn {
  CLunexString m_columnName;
  // "NUMERIC" makes the column's values numbers; anything else texts.
  CLunexString m_dataType;
};
using CSProfileColumnMap = std::map<CLunexString, CSProfileColumn>;

class CQNSProfileXMLBuilder : public ISProfileXMLBuilder {
public:
  using CSubmittedValues = std::map<CLunexString, CLunexString>;

  // The data server is not owned; the database server is the data server's. Loads the shared
  // operator maps when either is empty.
  CQNSProfileXMLBuilder(CDataServer* dataServer, const CLunexString& formName,
                        const CLunexString& profileName);
  CQNSProfileXMLBuilder(const CQNSProfileXMLBuilder&) = delete;
  CQNSProfileXMLBuilder& operator=(const CQNSProfileXMLBuilder&) = delete;
  ~CQNSProfileXMLBuilder() override = default;

  // --- ISProfileXMLBuilder ---
  [[nodiscard]] bool BuildForm(const CLunexString& classId, const CLunexString& profileName,
                               CLunexString& output) override;
  void GetControlValue(CLunexString& result, const CLunexString& attribute, CSCritControlRow& row,
                       const CLunexString& defaultText) override;
  [[nodiscard]] bool StoreSubmittedValues() override;
  [[nodiscard]] bool BuildSearchQuery() override;
  [[nodiscard]] bool GetCriterionCondition(const CLunexString& attribute, CLunexString& output) override;
  [[nodiscard]] bool GetSimpleCondition(const CLunexString& attribute, CLunexString& output,
                                        bool flag) override;
  int RunSearch(const CLunexString& resultPath, const CLunexString& classId) override;
  void SetStorePath(const CLunexString& path) override { m_basePath = CString(path.c_str()); }
  [[nodiscard]] bool SetSubmittedValues(CSubmittedValues* values) override {
    m_submittedValues = values;
    return true;
  }
  [[nodiscard]] bool SetParameter(const CLunexString& name, const CLunexString& value) override;
  [[nodiscard]] bool MakeStoreKey(const CLunexString& name, CLunexString& key, const CLunexString& leaf,
                                  bool withBase) override;
  void MakeControlId(CLunexString& result, const CLunexString& prefix, const CLunexString& name,
                     const CLunexString& suffix) override;

  // --- Further operations ---
  // The control-attribute override base.form.STDSPROFILE_XMLATTR.function.key; false when absent.
  [[nodiscard]] bool GetProfileXmlAttr(const CLunexString& rowFunction, const CLunexString& key,
                                       CLunexString& output);
  // The row's STORELPATH, "CACHE", then the language when it is not empty, joined with '.'.
  void GetCachePath(const CSCritControlRow& row, CLunexString& output, const CLunexString& language);
  // One column condition, appended in parentheses; false without a column description for the
  // attribute, without a value, or with a value that cannot enter the SQL (invariant 1).
  [[nodiscard]] bool BuildColumnCondition(const CLunexString& attribute, CQNStdSearchCrit& criterion,
                                          CLunexString& selectColumns, CLunexString& conditions);
  // Every column condition that succeeds, joined with the logical "LOG_AND"; false without a
  // loaded profile.
  [[nodiscard]] bool BuildColumnConditions(CLunexString& selectColumns, CLunexString& output);
  // The store text at the control key and the leaf; empty when the control key is absent.
  void GetSubmittedValue(CLunexString& result, const CLunexString& attribute, const CLunexString& storePath,
                         const CLunexString& leaf);
  // Applies one submitted control; false when the page did not submit it (its stored value is
  // then removed).
  [[nodiscard]] bool StoreSubmittedRow(const CLunexString& attribute, CSCritControlRow& row,
                                       CQNStdSearchCrit& criterion);
  // Every row of the submit order; false without control rows or when a row was not submitted.
  [[nodiscard]] bool StoreSubmittedCriterion(CQNStdSearchCrit& criterion);
  CLunexString GetInitScript() const { return m_initScript; }
  // BuildForm for the index-th search profile of the class (QNTR_CLASS_SEARCHPROFILES in
  // QNCR_SORT order); false when the class has fewer.
  [[nodiscard]] bool BuildFormByIndex(const CLunexString& classId, int index, CLunexString& output);

  // The value-table condition of one criterion (with "####" standing for each '*' of a LIKE
  // value); false when it gives none.
  [[nodiscard]] bool BuildValueCondition(const CLunexString& attribute, CQNStdSearchCrit& criterion,
                                         CLunexString& output);
  // The nested query over QNTR_VALUES around the inner query; false without a loaded profile or
  // without criteria.
  [[nodiscard]] bool BuildNodeQuery(const CLunexString& innerQuery, CLunexString& output);
  // The default control rows of a criterion for the class's value of its attribute, then the
  // catalogue's control descriptions over them. False when the criterion names descriptions
  // that do not load.
  [[nodiscard]] bool BuildControlRows(const CLunexString& attribute, CQNStdSearchCrit& criterion,
                                      const CVariant& attributeValue);

  // The column descriptions the column conditions read (attribute -> column and type); not
  // owned, null for none.
  void SetColumnDescriptions(const CSProfileColumnMap* columns) { m_columnDescriptions = columns; }
  const CLunexString& GetFormName() const { return m_formName; }
  const CLunexString& GetProfileName() const { return m_profileName; }
  CLunexString GetStorePath() const { return CLunexString(m_basePath.GetString()); }

  // The shared operator maps (operator id -> SQL text).
  static const std::map<CLunexString, CLunexString>& GetLogicalOperators();
  static const std::map<CLunexString, CLunexString>& GetRelationalOperators();

protected:
  // The attribute's name as the label shows it: the runtime's translation of the name.
  virtual CLunexString GetAttributeDisplayName(const CLunexString& attribute);
  // The runtime's translation of a text key (a one-field combobox entry).
  virtual CLunexString TranslateText(const CLunexString& key);

private:
  // The cell kinds of the handler table.
  enum class ECellKind { kText, kCombobox, kEdit, kNone, kRelopCombobox, kLogopCombobox, kCheckbox, kEmpty };
  struct CValueParts;

  void BuildCell(ECellKind kind, const CLunexString& attribute, CQNStdSearchCrit& criterion,
                 CSCritControlRow& row, CLunexString& output);
  void BuildTextCell(const CLunexString& attribute, CQNStdSearchCrit& criterion, CSCritControlRow& row,
                     CLunexString& output);
  void BuildEditCell(const CLunexString& attribute, CQNStdSearchCrit& criterion, CSCritControlRow& row,
                     bool checkbox, CLunexString& output);
  void BuildComboboxCell(const CLunexString& attribute, CQNStdSearchCrit& criterion, CSCritControlRow& row,
                         CLunexString& output);
  void BuildOperatorCombobox(const CLunexString& attribute, CSCritControlRow& row, const char* statementId,
                             CLunexString& output);
  // The entries of a stored statement, from the cache at the row's cache key when present.
  CLunexString GetStatementEntries(const CLunexString& attribute, const CSCritControlRow& row,
                                   const CLunexString& statementId, bool cached);
  CLunexString GetRangeEntries(const CLunexString& attribute, const CSCritControlRow& row,
                               CQNStdSearchCrit& criterion);
  void AppendComboboxElement(const CLunexString& id, const CLunexString& entries,
                             const CLunexString& selected, const CLunexString& xmlAttr, CLunexString& output);
  // Seeds the store at the control key with the text (GetControlValue and StoreSubmittedRow).
  void SeedControlValue(const CLunexString& attribute, const CSCritControlRow& row,
                        const CLunexString& controlKey, const CLunexString& text, bool fromSubmit);
  // The default value of a row key: the control-attribute override of the function, else the
  // given text.
  CLunexString DefaultAttr(const char* rowFunction, const char* key, const CLunexString& fallback);
  // Value, operator and the rows they come from; false without a DATA row or for "EMPTY".
  [[nodiscard]] bool ReadValueParts(const CLunexString& attribute, CQNStdSearchCrit& criterion,
                                    CValueParts& parts);
  // The value as it enters SQL; false when a numeric value does not read as a number.
  [[nodiscard]] static bool MakeLiteral(const CLunexString& value, bool numeric, CLunexString& literal);
  // True when the class's value of the attribute is an object whose operator is a translator.
  bool HasTranslator(const CLunexString& attribute);
  CLunexString JoinBase(const CLunexString& key) const;
  CLunexString ControlKey(const CLunexString& attribute, const CSCritControlRow& row);
  CSCritProfile* LoadedProfile();
  CQNStdSearchCrit* FindCriterion(const CLunexString& attribute);
  CDBServer* DBServer() const;
  static void LoadSharedMaps(CDBServer* server);

  CLunexString m_profileName;
  CString m_basePath;
  CLunexString m_formName;
  CLunexString m_parentKey;
  CLunexString m_treeRelationKey;
  CSubmittedValues* m_submittedValues = nullptr;
  CQNContainer* m_classContainer = nullptr;
  CLunexString m_initScript;
  CDataServer* m_dataServer;
  const CSProfileColumnMap* m_columnDescriptions = nullptr;
};
