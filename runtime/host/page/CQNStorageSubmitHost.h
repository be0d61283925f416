// CQNStorageSubmitHost.h - the runtime host's part of a page submit: the dialog transformer that
// hands the submitted values to the table builders and, when it finishes, to the dialog's search
// profiles; the builders' Submit; and the assignment of allow-listed script members.
//
// The application installs one host for the store submit once its table builders are registered
// and takes it away before they are deleted (the application's start-up and exit).
//
// Invariants:
//  1. A dialog transformer lives from BeginDialogTransformer to FinishDialogTransformer. Making it
//     initialises every registered builder with the submitted values, which the builders read in
//     Submit; so a builder is asked to submit only while the transformer of those very values
//     lives. The transformer borrows the values: it never outlives the submit.
//  2. A submitted text is assigned as a script string; it is never evaluated. Only the object
//     expression, which comes from a control name the catalogue allow-listed, is evaluated.
#pragma once

#include <memory>

#include "catalogue/store/QNStorageSubmit.h"
#include "foundation/text/CLunexString.h"

class IQNHostServices;
class CXMLDialogVarsTransformer;
struct CDlgInVarRow;

class CQNStorageSubmitHost final : public IQNStorageSubmitHost {
public:
  // The transformers come from the application's factory (CreateTableBuilder).
  explicit CQNStorageSubmitHost(IQNHostServices& app);
  ~CQNStorageSubmitHost() override;
  CQNStorageSubmitHost(const CQNStorageSubmitHost&) = delete;
  CQNStorageSubmitHost& operator=(const CQNStorageSubmitHost&) = delete;

  // A transformer still open from an earlier begin is finished first (logged).
  void BeginDialogTransformer(const CLunexString& basePath, CFormValueMap& values,
                              const CLunexString& dialogName) override;
  // The dialog's cached search-profile builders store their submitted values; then the
  // transformer goes.
  void FinishDialogTransformer() override;
  // The builder registered under the name submits the row. Logged and left out: no builder of
  // that name, no open transformer of these values (invariant 1), a builder answering false.
  void SubmitTableBuilder(const CLunexString& builderName, const CQNSOutVarRow& row,
                          CFormValueMap& values) override;
  // "**." followed by the expression is evaluated (in the running script's context when it runs
  // in the session, else in a context bound to the session path); the member of the object it yields is set
  // to the text as a script string, created when the object has none. False, logged, when the expression
  // fails or yields no object, or the object refuses the member.
  [[nodiscard]] bool AssignScriptMember(const CLunexString& sessionPath, const CLunexString& objectExpression,
                                        const CLunexString& member, const CLunexString& text) override;

  // The output-variable row as the builders read an input-variable row (the same columns).
  static CDlgInVarRow ToInputRow(const CQNSOutVarRow& row);

private:
  IQNHostServices& m_app;
  std::unique_ptr<CXMLDialogVarsTransformer> m_transformer;
};
