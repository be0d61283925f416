// CXMLDialogVarsTransformer.h - the dialog-template expander: one expansion of one dialog in one
// browser session.
//
// A page starts as a dialog template whose placeholders stand between markers ("$" and "$", then
// "~" and "~" in the last pass). The expander is the text replacer whose value source (ReplaceText)
// resolves a placeholder key from the session's store values, the dialog variables, an Orbisk
// expression or the translations, and generates the content kinds of the dialog's input
// variables (the rows of the stored statement "DLG_IN_VARS"). The application creates it through
// its factory (CQuindleUIApp::CreateTableBuilder), which derived applications override; the
// content kinds are virtual so that derived expanders can replace single kinds.
//
// The variables are borrowed from the running script's context. Safety invariants:
//  1. Every expansion keeps an origin mark beside its text. Text inserted from a dialog variable or
//     from the store is data; the template and what its own expressions produced are not. An
//     expression placeholder ("**.", "***.", "{...}") is evaluated only when no byte of it is
//     data; otherwise it stays as text. The marks carry over from one pass to the next: a pass
//     over exactly the text the previous pass produced continues with its marks, any other text
//     starts as template text.
//  2. A variable named in the request names (SetRequestVariableNames) is inserted escaped as GUI
//     text (mode 0), so its "$" and "~" form no placeholder and it cannot add markup. Variables a
//     script set are inserted as they are.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "foundation/text/QNTextReplacer.h"
#include "foundation/web/IXMLBuilderExtension.h"
#include "script/engine/eval/ExecContext.h"

class CQNSProfileXMLBuilder;
struct CTableColumn;
class CDialogTableRecord;
class CQNZTable;
class CVariant;

class CXMLDialogVarsTransformer : public QNTextReplacer {
public:
  // Search-profile builders of one dialog by profile id (owned).
  using CSearchProfileBuilders = std::map<CLunexString, std::unique_ptr<CQNSProfileXMLBuilder>>;
  // The attribute texts of tree items by item id ("TREE_BESCHREIBUNG"); "SELECTED" holds those
  // of the selected item.
  using CTreeItemAttributes = std::map<CLunexString, CLunexString>;

  // Sets the variables "QNCURRENTLANGUAGE" (from the session) and "AKTUELLE_MASKE" (the dialog
  // name), reads the session's GUI language, initialises every registered builder extension and
  // loads the dialog's input-variable rows ("DLG_IN_VARS" with the variables as input values;
  // when it fails every key is a variable or text key).
  CXMLDialogVarsTransformer(const CLunexString& sessionPath, QNB::TextMap& variables,
                            const CLunexString& dialogName, bool markUnresolvedKeys);
  ~CXMLDialogVarsTransformer() override;
  CXMLDialogVarsTransformer(const CXMLDialogVarsTransformer&) = delete;
  CXMLDialogVarsTransformer& operator=(const CXMLDialogVarsTransformer&) = delete;

  // When on, a placeholder key that names nothing becomes "~" key "~" for the last pass.
  void SetMarkUnresolvedKeys(bool on) { m_markUnresolvedKeys = on; }
  bool GetMarkUnresolvedKeys() const { return m_markUnresolvedKeys; }
  // The names of the variables whose values came from the request (borrowed; null: none). When
  // the variables are the running script's dialog variables, its names are taken at construction.
  void SetRequestVariableNames(const QNB::TextSet* names) { m_requestNames = names; }

  // The dispatcher: the content of one placeholder key into output (empty on entry). True when
  // the placeholder is to be replaced; false leaves it for the next pass. context goes to the
  // builder extensions.
  [[nodiscard]] virtual bool ReplaceText(const CLunexString& key, CLunexString& output, void* context);
  [[nodiscard]] bool GetReplacement(const CLunexString& key, CLunexString& value, void* context) override;

  // Adds the dialog's collected onload script to the first dialog element of the text: a new
  // onload attribute, or ";" and the script at the end of the one it has. True when the script is
  // empty or was added; false without a dialog element or when its onload value has no closing
  // quote inside the element.
  [[nodiscard]] virtual bool AddDialogOnload(CLunexString& text);

  // ---- The search-profile builder cache (process-wide, by dialog and profile) ----
  virtual CQNSProfileXMLBuilder* FindSearchProfileBuilder(const CLunexString& dialog,
                                                          const CLunexString& profile);
  // The cached builder, made and cached when there is none.
  virtual CQNSProfileXMLBuilder* GetSearchProfileBuilder(const CLunexString& dialog,
                                                         const CLunexString& profile);
  // A new builder (the caller owns it).
  virtual CQNSProfileXMLBuilder* CreateSearchProfileBuilder(const CLunexString& dialog,
                                                            const CLunexString& profile);
  // Caches the builder (taking it over; an earlier one of the same ids is deleted); false for none.
  [[nodiscard]] virtual bool AddSearchProfileBuilder(const CLunexString& dialog, const CLunexString& profile,
                                                     CQNSProfileXMLBuilder* builder);
  // Every cached builder of this dialog gets the session path and the variables and stores its
  // submitted values; false when the dialog has none.
  [[nodiscard]] bool SubmitSearchProfileBuilders();
  // Empties the cache of every dialog (program end).
  static void DeleteSearchProfileBuilders();

  // ---- The builder-extension registry (process-wide) ----
  // Registers the extension under the name (taking it over); an earlier one is replaced without
  // being deleted; null removes the name. True.
  [[nodiscard]] static bool RegisterBuilderExtension(const CLunexString& name,
                                                     IXMLBuilderExtension* extension);
  // The extension registered under the name (exact case), null when there is none.
  static IXMLBuilderExtension* FindBuilderExtension(const CLunexString& name);
  // The registered extension's Submit of the row; false when no extension has the name.
  [[nodiscard]] static bool SubmitToBuilderExtension(const CLunexString& name, const CDlgInVarRow& row);
  // Deletes every registered extension (application exit).
  static void DeleteBuilderExtensions();

  // The SQL text of a relational operator ("OPERATOREN", loaded on first use), else the id.
  static CLunexString GetRelationalOperatorSql(const CLunexString& operatorId);

  // ---- Expansion passes with origin marks (safety invariant 1) ----
  // The "$" passes: one, then more while a pass replaced something, at most kMaxDollarPasses.
  // Returns the number of passes run.
  int ExpandDollarPasses(CLunexString& text);
  // The last pass: markers "~" and "~", unresolved-key marking off; the "$" markers come back.
  int ExpandTildePass(CLunexString& text);
  // The "$" passes, the "~" pass and the dialog's onload script, in place.
  void ExpandTemplate(CLunexString& text);

  const CLunexString& GetSessionPath() const { return m_sessionPath; }
  const CLunexString& GetDialogName() const { return m_dialogName; }
  QNB::TextMap& GetVariables() { return m_variables; }
  const CLunexString& GetGuiLanguage() const { return m_guiLanguage; }
  // The input-variable row of the key, or null.
  const CDlgInVarRow* FindInputRow(const CLunexString& key) const;

protected:
  // ---- The content kinds; each answers whether it produced the content. Those whose content
  // belongs to other builders answer false here, so their placeholder stays. ----
  [[nodiscard]] virtual bool BuildTable(const CDlgInVarRow& row, const CLunexString& key,
                                        CLunexString& output);
  [[nodiscard]] virtual bool BuildZTable(const CDlgInVarRow& row, const CLunexString& key,
                                         CLunexString& output);
  [[nodiscard]] virtual bool BuildAttributeTable(const CDlgInVarRow& row, const CLunexString& key,
                                                 CLunexString& output);
  [[nodiscard]] virtual bool BuildPageNavigation(const CDlgInVarRow& row, const CLunexString& key,
                                                 CLunexString& output);
  [[nodiscard]] virtual bool GetObjectValue(const CDlgInVarRow& row, const CLunexString& key,
                                            CLunexString& output);
  [[nodiscard]] virtual bool BuildTransposedTable(const CDlgInVarRow& row, const CLunexString& key,
                                                  CLunexString& output);
  [[nodiscard]] virtual bool BuildComboBox(const CDlgInVarRow& row, const CLunexString& key,
                                           CLunexString& output);
  [[nodiscard]] virtual bool GetCheckBoxValue(const CDlgInVarRow& row, const CLunexString& key,
                                              CLunexString& output);
  [[nodiscard]] virtual bool BuildTree(const CDlgInVarRow& row, const CLunexString& key,
                                       CLunexString& output);
  [[nodiscard]] virtual bool BuildMenu(const CDlgInVarRow& row, const CLunexString& key,
                                       CLunexString& output);
  [[nodiscard]] virtual bool BuildSearchProfileTable(const CDlgInVarRow& row, const CLunexString& key,
                                                     CLunexString& output);
  // "TECHVAL_OUTPUT": the unit list of a technical value.
  [[nodiscard]] virtual bool BuildTechValueUnits(const CDlgInVarRow& row, const CLunexString& key,
                                                 CLunexString& output);
  // "techval_edit": the edit of a technical value.
  [[nodiscard]] virtual bool BuildTechValueEdit(const CDlgInVarRow& row, const CLunexString& key,
                                                CLunexString& output);
  // Writes the items of the store-tree node (an array indexed from 1) at nodePath, depth tabs
  // deep, and recurses into each item's "TREEOBJ" array with depth + 1. levelBound above 0
  // writes that many levels, below 0 all but that many of the deepest; 0 all. False when the
  // bound (or kMaxTreeDepth) stops it at this depth.
  [[nodiscard]] virtual bool BuildStoreTreeItems(const CLunexString& treeId, const CLunexString& nodePath,
                                                 CLunexString& output, int greatestDepth,
                                                 const CLunexString& itemTag, int levelBound, int depth,
                                                 const CTreeItemAttributes& itemAttributes);

  // ---- Markup templates of the table builders (printf forms; a derived builder may return
  // others with the same conversions in the same order) ----
  virtual CLunexString TdTextTemplate() const;            // id, row, column, text, style, attributes
  virtual CLunexString TdTextWidthTemplate() const;       // ... style, width attribute, attributes
  virtual CLunexString HeaderCellTemplate() const;        // id, column, filter, sort, text, style
  virtual CLunexString RowTemplate() const;               // table id, row number
  virtual CLunexString RowByKeyTemplate() const;          // table id, row key
  virtual CLunexString RowUserdataTemplate() const;       // table id, row number, user data
  virtual CLunexString RowByKeyUserdataTemplate() const;  // table id, row key, user data
  virtual CLunexString TdOpenTemplate() const;            // id, row, column, style
  virtual CLunexString TdOpenWidthTemplate() const;       // id, row, column, style, width attribute
  virtual CLunexString TdCloseTemplate() const;
  virtual CLunexString ImageTemplate() const;     // table id, row key, column, image, attributes
  virtual CLunexString EditTemplate() const;      // id, text, style, width attribute, attributes
  virtual CLunexString CheckBoxTemplate() const;  // id, name, checked, attributes
  virtual CLunexString ComboBoxTemplate() const;  // id, name, selected, style, width, attributes, items

  // Fills the input value "table_id" of the description statement: DESCRIPTION_ID, the store
  // value its "$" form names, else PROG_VAR. False (with the server message "XML") when the
  // "$" path names nothing and the catalogue's debug switch is on.
  [[nodiscard]] bool GetTableDescriptionId(const CDlgInVarRow& row,
                                           std::map<CLunexString, CLunexString>& inputs);

  // The value path of a row: "STOCK" (exactly) and PROG_VAR from the store root, else session
  // path, PROG_CONTEXT and PROG_VAR.
  CLunexString GetValuePath(const CDlgInVarRow& row) const;

  // Marks the output of the placeholder being resolved as data (safety invariant 1).
  void MarkOutputAsData() { m_outputIsData = true; }
  // True while the placeholder being resolved stands (partly) in data.
  bool IsPlaceholderInData() const { return m_placeholderIsData; }

  // Store path building: base, middle (when not empty) and key joined with ".".
  static CLunexString JoinStorePath(const CLunexString& base, const CLunexString& middle,
                                    const CLunexString& key);

  CLunexString m_sessionPath;
  QNB::TextMap& m_variables;
  CLunexString m_dialogName;
  bool m_markUnresolvedKeys;
  const QNB::TextSet* m_requestNames = nullptr;
  CLunexString m_guiLanguage;
  // VALUE_CTRL_ID -> row; a later row with the same id replaces the earlier one.
  std::map<CLunexString, CDlgInVarRow> m_inputRows;

private:
  [[nodiscard]] bool GetMarkedReplacement(const CLunexString& name, bool placeholderIsData,
                                          CLunexString& value, bool& valueIsData, void* context) override;
  int ReplaceInString(CLunexString& text, void* context) override;

  // Step 1 of the dispatcher; false when the key is no prefix form.
  [[nodiscard]] bool ReplacePrefixForm(const CLunexString& key, CLunexString& output, bool& replaced);
  // Step 2: a key without an input-variable row.
  [[nodiscard]] bool ReplaceVariableOrTextKey(const CLunexString& key, CLunexString& output);
  // Steps 3 and 4: a key with an input-variable row.
  [[nodiscard]] bool ReplaceInputRow(const CDlgInVarRow& row, const CLunexString& key, CLunexString& output,
                                     void* context);
  [[nodiscard]] bool ReplaceStoredValue(const CDlgInVarRow& row, const CLunexString& usage,
                                        CLunexString& output);
  // The variable's value, escaped when the request sent it (safety invariant 2).
  void InsertVariable(const CLunexString& name, const CLunexString& value, CLunexString& output);
  // The translation of a text key into the GUI language (else the current one), escaped.
  void InsertTranslation(const CLunexString& key, CLunexString& output) const;
  // Evaluates Orbisk source in the running context, else in a new one bound to the session path
  // and the variables; the value's text, empty when the evaluation failed.
  CLunexString EvaluateExpression(const CLunexString& source);
  // Stores the default data value of the row's value path when the statement
  // "DEFAULT_DATA_VALUE" has one.
  void StoreDefaultDataValue(const CDlgInVarRow& row);
  void LoadInputRows();
  // The column-description row of a table; allVisible writes a heading for hidden columns too.
  void AppendColumnDescriptionRow(const CLunexString& tableId, const std::vector<CTableColumn>& columns,
                                  bool allVisible, CLunexString& output) const;
  // The heading cell of a column in the column-description row: the heading is the header
  // resolved as a store reference (translated when asked) and escaped; filtrable adds the filter
  // attribute for a column with a filter value.
  CLunexString HeadingCell(const CLunexString& tableId, int number, const CTableColumn& column,
                           bool translate, bool filtrable = true) const;
  CLunexString HeadingCellWithText(const CLunexString& tableId, int number, const CTableColumn& column,
                                   const CLunexString& heading, bool filtrable) const;
  // Where a cell stands: row number, column counter, row key, and the id of an edit field
  // (empty: table id, row key and col_index).
  struct CCellPlace {
    int row;
    int column;
    CLunexString rowKey;
    CLunexString editId;
  };
  // An image, "xml", edit, check-box or text cell of the control type with its text and style.
  void AppendCell(const CLunexString& tableId, const CCellPlace& place, const CTableColumn& column,
                  const CLunexString& controlType, const CLunexString& text, const CLunexString& style,
                  CLunexString& output) const;
  // The filter row of a Z-table: a combo box for every filtered column whose parameter the table
  // has, bound to the parameter by a "*." store path.
  void AppendZTableFilterRow(const CLunexString& tableId, const CLunexString& storeKey, CQNZTable& table,
                             const std::vector<CTableColumn>& columns, CLunexString& output) const;
  // The control type and the two styles of each column of an object table, resolved once for
  // all its rows.
  struct CResolvedColumnTexts {
    std::vector<CLunexString> controlTypes;
    std::vector<CLunexString> styles;
    std::vector<CLunexString> alternateStyles;  // empty where the column has none
  };
  CResolvedColumnTexts ResolveColumnTexts(const std::vector<CTableColumn>& columns) const;
  // One row of an attribute table: the attribute's value, or one entry of its range.
  void AppendAttributeRow(const CLunexString& tableId, const CDlgInVarRow& row, const CLunexString& name,
                          int rowNumber, bool firstRow, bool rangeRow, const CVariant& value, bool alternate,
                          const std::vector<CTableColumn>& columns, const CResolvedColumnTexts& resolved,
                          CLunexString& output) const;
  // The cells of one record row.
  void AppendRecordCells(const CLunexString& tableId, int rowNumber, const CLunexString& rowKey,
                         const std::vector<CTableColumn>& columns, const CDialogTableRecord& record,
                         CLunexString& output) const;

  bool m_placeholderIsData = false;
  bool m_outputIsData = false;
  // The text the last pass produced and its origin marks (safety invariant 1).
  CLunexString m_markedText;
  std::string m_marks;
};
