// CQNStorageSubmitHost.cpp - the dialog transformer, the table builders and script members of a
// page submit.
#include "host/page/CQNStorageSubmitHost.h"

#include <memory>

#include "foundation/log/QNLogTrace.h"
#include "foundation/web/IXMLBuilderExtension.h"
#include "host/internal/DialogSupport.h"
#include "host/page/CXMLDialogVarsTransformer.h"
#include "host/services/IQNHostServices.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/OBVal.h"
#include "script/engine/values/ValueRuntime.h"

namespace {

// Carries out the steps of a page submit: it holds one dialog transformer at a time, passes
// submitted rows to table builders found by name and sets members of script objects. Order matters
// for the first two: BeginDialogTransformer ties the transformer to a value map,
// SubmitTableBuilder accepts only that same map, and FinishDialogTransformer submits the search
// profiles and drops the transformer. AssignScriptMember needs no transformer, only the script
// engine. Refused steps are logged here, and AssignScriptMember also tells its caller.
void SubmitHostLog(const CLunexString& subject, const char* reason) {
  QNLogTrace::GetInstance().Printf("[QNStorageSubmitHost: %s: %s]\n", subject.c_str(), reason);
}

// The object "**." + expression names, into object; false when the evaluation fails or yields
// no object. The expression only names an object, so it is evaluated restricted.
bool SubmitHostFindObject(QNBExecuter& executer, QNBExecContext& context, const CLunexString& expression,
                          QNB::OBVal& object) {
  return executer.EvalString("**." + expression, &context, object, true, true) && object.IsObject();
}

}  // namespace

CQNStorageSubmitHost::CQNStorageSubmitHost(IQNHostServices& app) : m_app(app) {}

// Does not call FinishDialogTransformer, so a caller has to finish the transformer before the host
// goes away.
CQNStorageSubmitHost::~CQNStorageSubmitHost() = default;

void CQNStorageSubmitHost::BeginDialogTransformer(const CLunexString& basePath, CFormValueMap& values,
                                                  const CLunexString& dialogName) {
  // The earlier transformer is finished before the new one is created, so its search profiles are
  // still submitted. The value map passed to it has to be alive until then.
  if (m_transformer) {
    SubmitHostLog(m_transformer->GetDialogName(), "dialog transformer not finished, finished now");
    FinishDialogTransformer();
  }
  m_transformer.reset(m_app.CreateTableBuilder(basePath, values, dialogName, true));
}

// Without a transformer this does nothing, so a second call in a row has no effect.
void CQNStorageSubmitHost::FinishDialogTransformer() {
  if (!m_transformer) return;
  // A dialog without search profiles has nothing to store here.
  (void)m_transformer->SubmitSearchProfileBuilders();
  m_transformer.reset();
}

void CQNStorageSubmitHost::SubmitTableBuilder(const CLunexString& builderName, const CQNSOutVarRow& row,
                                              CFormValueMap& values) {
  const CLunexString subject = builderName + " " + row.Get("VALUE_CTRL_ID");
  IXMLBuilderExtension* builder = CXMLDialogVarsTransformer::FindBuilderExtension(builderName);
  // The tests run in order and the first that fails gives the logged reason. The map is compared
  // by address, so a copy with equal entries is refused.
  if (builder == nullptr) {
    SubmitHostLog(subject, "no table builder of that name");
  } else if (!m_transformer || &m_transformer->GetVariables() != &values) {
    SubmitHostLog(subject, "no dialog transformer of the submitted values");
  } else if (!builder->Submit(ToInputRow(row))) {
    SubmitHostLog(subject, "the table builder applied nothing");
  }
}

bool CQNStorageSubmitHost::AssignScriptMember(const CLunexString& sessionPath,
                                              const CLunexString& objectExpression,
                                              const CLunexString& member, const CLunexString& text) {
  const CLunexString subject = "**." + objectExpression + "." + member;
  QNBExecuter* executer = m_app.GetScriptExecuter();
  if (executer == nullptr) {
    SubmitHostLog(subject, "no script engine");
    return false;
  }
  // A script of the session that is running lends its context; otherwise the session gets one.
  std::unique_ptr<QNBExecContext> own;
  QNBExecContext* context = QNB::GetCurrentContext();
  if (context == nullptr || context->GetSessionPath() != sessionPath) {
    // Held outside this block because context is a plain pointer that is still used by the
    // evaluation and by SetMember below.
    own = std::make_unique<QNBExecContext>(nullptr, sessionPath.c_str(), nullptr, "");
    context = own.get();
  }
  QNB::OBVal object;
  QNB::OBVal value(text);
  const int32_t key = QNB::InternKey(member.c_str(), static_cast<int>(member.size()));
  // SetMember runs only after the expression has yielded an object, and a null answer from it
  // counts as a refusal.
  const bool assigned = SubmitHostFindObject(*executer, *context, objectExpression, object) &&
                        object.SetMember(key, &value, Symt::kNoGlobal, context) != nullptr;
  if (!assigned) SubmitHostLog(subject, "the expression names no object that takes the member");
  return assigned;
}

CDlgInVarRow CQNStorageSubmitHost::ToInputRow(const CQNSOutVarRow& row) {
  CDlgInVarRow input;
  // Each entry pairs a column name with a member pointer, so a column added to that table is
  // copied here without further code.
  for (const CDlgInVarColumn& column : kDlgInVarColumns) input.*column.member = row.Get(column.name);
  return input;
}
