// QNStorageSubmit.h - the values of a submitted page written into the value store.
//
// A page posts its controls under generated names. Which store path a control feeds, how its text
// is converted and how table cells are addressed is described by the catalogue in two stored
// statements: "DLG_OUT_VARS" (one row per output control of the current dialog, keyed by its
// "VALUE_CTRL_ID") and "TABLE_SUBMIT" (the cell layout of a table, run with "TABLEID"). Names
// starting with "*" need no description: "*.A.B" is A.B below the session's base path.
//
// Submitted data is data:
//  1. No submitted value is evaluated or parsed into a sub-tree: a value is set from its text, so
//     an existing node keeps its kind ("[1, 2]" typed into an int field leaves an int) and a new
//     node becomes a text. C0 control characters other than tab, CR and LF are dropped from every
//     value (logged), since the store's XML could not hold them; a name holding one is refused
//     (logged), since dropping them would address another node.
//  2. A name that would write an absolute store path ("*R.") or run script ("**.") is refused,
//     with a line in the process log, unless the catalogue put it, exactly as submitted, on the
//     allow-list kSubmitAllowListKey. So is a "*." name that would leave the base path (a "ROOT"
//     segment, or no base path at all), and a table cell whose target path a stored reference
//     would lead out of the base path.
//  3. A base path with a "ROOT" or "*" segment would put the page's values at the store's root:
//     the submit refuses it (logged) and applies nothing.
//  4. The submitted map is taken as it is; its size is bounded by the body parsers
//     (FormDecoding.h), which every request passes first.
//
// The whole work happens in the constructor, on the catalogue thread; the store takes no lock.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/QNGeneralStorageMap.h"
#include "foundation/text/CLunexString.h"
#include "foundation/web/FormDecoding.h"

class CDBServer;

// The store array of the names the catalogue allows for "*R." and "**." controls: each element a
// text holding one full control name ("*R.PROJECT.TITLE"), compared exactly. Empty by default,
// so both kinds of names are refused until the catalogue's initialisation script lists some.
inline constexpr const char* kSubmitAllowListKey = "CATALOG.SUBMIT.ALLOWEDNAMES";

// One row of "DLG_OUT_VARS": its column texts by column name (names compared ignoring case).
class CQNSOutVarRow {
public:
  void Add(const CLunexString& column, const CLunexString& text);
  // The column's text; empty when the row has no such column.
  const CLunexString& Get(const char* column) const;

private:
  std::vector<std::pair<CLunexString, CLunexString>> m_columns;
};

// What the submit needs of the runtime host, which lives above the catalogue. The host installs
// one with SetStorageSubmitHost; without one, the steps that need it are left out (logged).
class IQNStorageSubmitHost {
public:
  virtual ~IQNStorageSubmitHost() = default;
  // Creates the host's dialog-variables transformer for the page, which hands the values to the
  // table builders (and may add entries of its own to them); FinishDialogTransformer finishes and
  // frees it once the table controls are applied. The submit pairs every begin with one finish,
  // also when it is left early.
  virtual void BeginDialogTransformer(const CLunexString& basePath, CFormValueMap& values,
                                      const CLunexString& dialogName) = 0;
  virtual void FinishDialogTransformer() = 0;
  // The named table builder ("CFGTABLE" or "UNITTABLE") applies the row's submitted cells, which
  // it reads from the values the transformer handed it.
  virtual void SubmitTableBuilder(const CLunexString& builderName, const CQNSOutVarRow& row,
                                  CFormValueMap& values) = 0;
  // Assigns the text, as a script string, to the member of the object the expression names
  // inside the session's script object (the control name "**.<expression>.<member>"). The
  // expression comes from an allow-listed control name; the text is never evaluated. False when
  // the expression names no object or the object refuses the member.
  [[nodiscard]] virtual bool AssignScriptMember(const CLunexString& sessionPath,
                                                const CLunexString& objectExpression,
                                                const CLunexString& member, const CLunexString& text) = 0;
};

// The host the two-argument constructor uses; not owned, null until the host sets it (and again
// before it goes).
IQNStorageSubmitHost* GetStorageSubmitHost();
void SetStorageSubmitHost(IQNStorageSubmitHost* host);

// Where a submit reads and writes. Null members: the root store, no database (no described
// controls), no host.
struct CQNSubmitServices {
  QNSStorageMap* store = nullptr;
  CDBServer* dbServer = nullptr;
  IQNStorageSubmitHost* host = nullptr;
};

class QNStorageSubmit {
public:
  // Applies the page to the root store through the application's database server and the
  // installed host. Entries of values are taken out as table cells are applied, and the event
  // "QNSUBMITEVENT" may be narrowed to a selection control's id, so the caller sees both.
  //  1. Nothing happens unless values holds at least three entries. The dialog is the text of
  //     "AKTUELLE_MASKE" under the base path; the host's transformer lives from here to step 3.
  //  2. "DLG_OUT_VARS" runs with the base path and the submitted values; each row is kept under
  //     its "VALUE_CTRL_ID".
  //  3. In control-id order, by "PROG_VAR_USAGE" (ignoring case): "table" applies the cells of a
  //     store table, "ztable" SubmitZTable, "cfgtable" and "unittable" the host's table builder
  //     of that name, "TABLE_TRANSPOSED" the cells "<table>_<col>_<col>_EDIT", writing an empty
  //     text for a cell that was not submitted.
  //  4. In database order, every row other than "table", "TABLE_TRANSPOSED" and "cfgtable" whose
  //     control id is still submitted goes through ApplyControl.
  //  5. So does every remaining submitted name that starts with "*".
  // Nothing is reported: what cannot be applied stays unapplied.
  QNStorageSubmit(CFormValueMap& values, const CLunexString& basePath);
  QNStorageSubmit(CFormValueMap& values, const CLunexString& basePath, const CQNSubmitServices& services);
  QNStorageSubmit(const QNStorageSubmit&) = delete;
  QNStorageSubmit& operator=(const QNStorageSubmit&) = delete;

  // Applies one control:
  //  - "*.<path>" (not holding "_QN_REMOVED"): the value set from text at the base path joined
  //    with the path (an existing node keeps its kind, a new node is a text).
  //  - "*R.<path>" and "**.<object>.<member>", allow-listed only: the value set from text at the
  //    absolute path, or assigned as a script string through the host. Other "*?." names: done.
  //  - A described control by its row: "MASKE" is ignored; "table_select" and "tree_select" store
  //    the value without "<id>_" ("null" gives the empty text) as text; "techval_edit" stores a
  //    technical value of the number, the submitted unit of "UNIT_CTRL_ID" and the row's
  //    "FORMAT" as unit profile. Other kinds: "dbtable", "combobox", "table", "dbcombobox",
  //    "textarea" and "FORMAT" "string" as text; "integer" as the int of the leading digits;
  //    an empty "FORMAT" set from text; "double" and any number format as a double (StrToDouble).
  // False, with a log line for a refused name, when nothing was applied: a name no row
  // describes, a refused name, a target path that leads nowhere.
  [[nodiscard]] bool ApplyControl(const CLunexString& name, const CLunexString& value);

  // The cells of a Z-table control (rows whose "PROG_CONTEXT" is "ST"): the object at the base
  // path joined with "PROG_VAR" must be a Z-table. Each layout row's cells, one per table row,
  // are set into the table's rows through its value setter; the table's current row is put back
  // afterwards.
  void SubmitZTable(const CQNSOutVarRow& row);

private:
  struct CLayoutRow {
    CLunexString controlType;
    int columnIndex = 0;
    CLunexString value;
  };

  void Run();
  void LoadOutputVariables();
  // Step 3 of the submit, between the host's begin and finish of its transformer.
  void ApplyTableControls();
  std::vector<CLayoutRow> LoadTableLayout(const CLunexString& descriptionId);
  void SubmitStoreTable(const CQNSOutVarRow& row);
  void SubmitTransposedTable(const CQNSOutVarRow& row);
  [[nodiscard]] bool ApplyDescribedControl(const CQNSOutVarRow& row, const CLunexString& name,
                                           const CLunexString& value);
  [[nodiscard]] bool ApplyPrefixedName(const CLunexString& name, const CLunexString& value);
  bool IsAllowListed(const CLunexString& name) const;
  // False, logged, for a base path the submit refuses (header note 3).
  bool IsBaseUsable() const;
  // The submitted value without control characters (header note 1).
  CLunexString CleanSubmitted(const CLunexString& name, const CLunexString& value) const;
  // The value of a "*." or "*R." control at the path, set from its text (header note 1).
  [[nodiscard]] bool StoreSubmittedText(const CLunexString& path, const CLunexString& value);
  CLunexString TargetPath(const CQNSOutVarRow& row) const;
  // Takes the submitted entry out of the map; false when it was not submitted.
  [[nodiscard]] bool TakeSubmitted(const CLunexString& name, CLunexString& value);

  CFormValueMap& m_values;
  CLunexString m_basePath;
  QNSStorageMap& m_store;
  CDBServer* m_dbServer;
  IQNStorageSubmitHost* m_host;
  std::map<CLunexString, CQNSOutVarRow> m_rows;
  std::vector<CLunexString> m_rowOrder;
};

// The store path a table cell's field names. A text starting and ending with "$" loses both and
// is split at its first "." (none: an empty first part): the base path joined with the first part
// and the rest. A text starting with "$" that holds a further "$" names, by the part between, a
// store value under the element path: the base path joined with that value, followed by the text
// after the second "$". Any other text: the element path joined with it. False, result empty,
// when the named value does not exist or would lead out of the base path (a "ROOT" segment).
[[nodiscard]] bool ResolveSubmitReference(const CLunexString& field, CLunexString& result,
                                          const CLunexString& basePath, const CLunexString& elementPath,
                                          QNSStorageMap& store = CQNSStore::Root());
