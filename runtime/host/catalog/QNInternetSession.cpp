// QNInternetSession.cpp - the browser session and the handling of one catalogue request.
#include "host/catalog/QNInternetSession.h"

#include <openssl/rand.h>

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/CQNSWebValueStore.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/CSQLBuilder.h"
#include "foundation/data/IRecSet.h"
#include "foundation/files/CTmpFiles.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/web/LocalServerHtml.h"
#include "host/catalog/CQNCatalogSystem.h"
#include "host/catalog/CQNCustomHTMLDialog.h"
#include "host/catalog/SubmittedDecimals.h"
#include "host/internal/CatalogSettings.h"
#include "host/services/IQNHostServices.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileTransfer.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/OBVal.h"

namespace {

constexpr int kSessionIdBytes = 16;

// The event keys of a request, read from the submitted values and recorded under the session.
constexpr const char* kSessionEventKeys[] = {"QNSUBMITEVENT", "QNSUBMITEVENTPAR", "QNSUBMITEVENTPAR1",
                                             "QNSUBMITEVENTPAR2", "QNSUBMITEVENTPAR3"};

CLunexString NewSessionId() {
  unsigned char bytes[kSessionIdBytes];
  if (RAND_bytes(bytes, kSessionIdBytes) != 1) {
    QNLogTrace::GetInstance().GetStream() << "QNInternetSession() no random bytes for a session id\n";
    return {};
  }
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string id = "s";
  for (const unsigned char byte : bytes) {
    id += kDigits[byte >> 4];
    id += kDigits[byte & 0x0F];
  }
  return CLunexString(id);
}

// The leading decimal integer of the text (sign allowed); 0 when there is none.
int SessionLeadingInt(const CLunexString& text) {
  int value = 0;
  const char* begin = text.c_str();
  if (*begin == '+') ++begin;
  // A text that does not scan leaves the value 0, which the session takes for such a text.
  (void)std::from_chars(begin, text.c_str() + text.size(), value);
  return value;
}

// The number of the text with "." as decimal point (leading part); 0 when there is none.
double SessionNumber(const CLunexString& text) {
  double value = 0.0;
  const char* begin = text.c_str();
  while (*begin == ' ' || *begin == '\t') ++begin;
  if (*begin == '+') ++begin;
  // A text that does not scan leaves the value 0, which the session takes for such a text.
  (void)std::from_chars(begin, text.c_str() + text.size(), value);
  return value;
}

void SessionSetText(const CLunexString& path, const CLunexString& text) {
  // A session path that leads nowhere keeps nothing; its reads then give empty texts.
  (void)CQNSStore::SetString(path, text);
}

// The script's table of named arguments.
void SessionSetArgument(Symt& arguments, const char* name, QNB::OBVal value) {
  // The table is the script call's own; a symbol table always takes a value.
  (void)arguments.Set(QNB::InternKey(name), &value, 0);
}

// Once per program run: the style sheet of the alias "CATALOG.STYLESHEET.ALIAS" is copied into
// "CATALOG.HTMLTEMP", the alias then names that folder, and the copy's alias paths become local
// addresses of the server.
void ReplaceStyleSheetOnce() {
  if (CQNSStore::Exists("CATALOG.STYLESHEETREPLACE_DONE")) return;
  const CLunexString alias = CatalogText("CATALOG.STYLESHEET.ALIAS");
  const CLunexString file = CatalogText("CATALOG.STYLESHEET.FILE");
  const CLunexString folder = CatalogText("CATALOG.HTMLTEMP");
  CQNSWebValueStore store;
  const int count = CQNSStore::GetCount("CATALOG.ALIAS");
  for (int i = 0; i < count; ++i) {
    const CLunexString element = "CATALOG.ALIAS[" + std::to_string(i) + "]";
    if (CatalogText(element + ".NAME") != alias) continue;
    const CLunexString copy = folder + "/" + file;
    // A style sheet that cannot be copied stays as the catalogue has it; the rewriter logs its
    // own failures.
    if (!CopyFileAtPath(CatalogText(element + ".PATH") + "/" + file, copy, /*failIfExists=*/false)) continue;
    // The alias entry is an object node, whose children always take a text; a page that cannot be rewritten
    // stays as copied and the rewriter logs why.
    (void)CQNSStore::SetString(element + ".PATH", folder);
    (void)RewriteHtmlForLocalServer(copy, store);
  }
  // The root store takes every key.
  (void)CQNSStore::SetInt("CATALOG.STYLESHEETREPLACE_DONE", 1);
}

}  // namespace

void LeaveEmptyStoreNode(const CLunexString& path) {
  const CLunexString dummy = path + ".DUMMY";
  // A path through a leaf takes no child; then there is no node to leave.
  if (CQNSStore::SetString(dummy, "DUMMY")) CQNSStore::RemoveIfPresent(dummy);
}

QNInternetSession::QNInternetSession(int number)
    : m_number(number), m_id(NewSessionId()), m_storePath("SN" + std::to_string(number)) {
  QNLogTrace::GetInstance().GetStream()
      << "QNInternetSession() new session: n=" << number << " id=" << m_id << " path=" << m_storePath << "\n";
}

void QNInternetSession::Touch() {
  m_accessTime = static_cast<int64_t>(std::time(nullptr));
  // A session path that leads nowhere only loses its time stamp.
  (void)CQNSStore::SetDouble(m_storePath + ".actime", static_cast<double>(m_accessTime));
}

void QNInternetSession::SetBusyState(int state) {
  Touch();
  m_busyState = state;
}

void QNInternetSession::StoreSessionInfo() {
  IQNHostServices* app = GetHostServices();
  // A session path that leads nowhere keeps nothing.
  (void)CQNSStore::SetDouble(m_storePath + ".crtime", static_cast<double>(std::time(nullptr)));
  SessionSetText(m_storePath + ".sessionid", m_id);
  SessionSetText(m_storePath + ".stateid", std::to_string(m_stateId));
  // The session node is an object node, so a setter below it always stores.
  (void)CQNSStore::SetBool(m_storePath + ".QNCURRENTUNITSYSTEM", app == nullptr || app->IsMetricUnitSystem());
  LoadDefaultSessionValues(m_storePath);
  SetBusyState(kBusyWaiting);
}

void QNInternetSession::LoadDefaultSessionValues(const CLunexString& path) {
  IQNHostServices* app = GetHostServices();
  CDBServer* server = app != nullptr ? app->GetDBServer() : nullptr;
  if (server == nullptr) return;
  CDBRecSet rows;
  if (server->SelectStatement("DEFAULT_SESSION_VALUES", rows, {}) <= 0) return;
  for (rows.GoTop(); !rows.IsEof(); rows.MoveNext()) {
    CLunexString type;
    CLunexString context;
    CLunexString variable;
    CLunexString value;
    CLunexString unit;
    // Missing columns read as empty texts, which the rules below pass over.
    (void)rows.GetVal("data_type", type);
    (void)rows.GetVal("prog_context", context);
    (void)rows.GetVal("prog_var", variable);
    (void)rows.GetVal("data_value", value);
    (void)rows.GetVal("data_unit", unit);
    const CLunexString key = CSQLBuilder::JoinStorePath(path, context, variable);
    const CLunexString kind = CLunexString(type).MakeUpper();
    if (kind.empty() || kind == "SQLSTRING" || kind == "SQLDOUBLE" || kind == "SQLINT") continue;
    // A key that leads nowhere keeps no value.
    if (kind == "STRING") {
      (void)CQNSStore::SetString(key, value);
    } else if (kind == "DOUBLE") {
      (void)CQNSStore::SetDouble(key, SessionNumber(value));
    } else if (kind == "INTEGER") {
      (void)CQNSStore::SetInt(key, SessionLeadingInt(value));
    } else {
      (void)CQNSStore::SetTechVal(key, SessionNumber(value), unit, type);
    }
  }
}

void QNInternetSession::DeleteData(QNBExecuter* executer) {
  QNLogTrace& log = QNLogTrace::GetInstance();
  log.GetStream() << "QNInternetSession::DeleteData() delete script session '" << m_storePath << "'\n";
  if (executer != nullptr) executer->ForgetSessionObject(m_storePath);
  log.GetStream() << "QNInternetSession::DeleteData() delete storage session '" << m_storePath << "'\n";
  // The node goes with its children and comes back empty, as a new session finds it.
  if (CQNSStore::Remove(m_storePath)) LeaveEmptyStoreNode(m_storePath);
}

bool QNInternetSession::HandleWebRequest(CFormValueMap& request, CLunexString& answer,
                                         CLunexString& contentType, CLunexString& third,
                                         bool replaceStyleSheet, bool html) {
  answer.clear();
  IQNHostServices* app = GetHostServices();
  CQNCatalogSystem* catalog = app != nullptr ? app->GetCatalogSystem() : nullptr;
  if (catalog == nullptr) return false;
  QNLogTrace& log = QNLogTrace::GetInstance();
  const CLunexString internalTransform = CatalogText("CATALOG.UI.INTERNALTRANSFORM");
  CLunexString sessionId;
  QNInternetSession* session = nullptr;
  try {
    CFormValueMap values;
    const auto submitted = [&request](const char* name) {
      const auto found = request.find(name);
      return found != request.end() ? found->second : CLunexString();
    };
    // Parse failures are logged by the parsers; the values read up to then are kept.
    if (const CLunexString page = submitted("__qnsubmit_values__"); !page.empty()) {
      (void)ParseFormData(page, values);
    } else if (const CLunexString utf8 = submitted("__qnsubmit_values_utf8__"); !utf8.empty()) {
      (void)ParseUrlEncodedForm(utf8, values);
    } else {
      values = request;
    }
    std::set<CLunexString> requestNames;
    for (const auto& entry : values) requestNames.insert(entry.first);

    if (const auto found = values.find("sessionid"); found != values.end()) sessionId = found->second;
    session = sessionId.empty() ? nullptr : catalog->FindSession(sessionId);
    if (session == nullptr) {
      log.GetStream() << "QNInternetSession::HandleWebRequest() create session\n";
      session = catalog->OpenSession();
      if (session == nullptr) return false;
      if (QNBExecuter* executer = app->GetScriptExecuter()) {
        QNB::OBVal result;
        executer->ExecScript(result, &values, session->GetStorePath().c_str(), "INIT_SESSION", nullptr, false,
                             &requestNames);
      }
    }
    sessionId = session->GetId();
    session->CountRequest();
    session->SetBusyState(kBusyRunning);
    catalog->SetCurrentSessionNumber(session->GetNumber());
    // Its only refusal (no running application) leaves the answer empty, which the result reports.
    (void)session->HandleWebRequest(values, requestNames, answer, contentType, third, html);
    session->SetBusyState(kBusyWaiting);

    if (replaceStyleSheet) ReplaceStyleSheetOnce();
    // The comparison is exact: only "false" asks for the rewriting.
    if (internalTransform == "false") {
      log.GetStream() << "ReplaceAliases(" << answer << ")\n";
      CQNSWebValueStore store;
      // A page that cannot be rewritten is answered as it is; the rewriter logs why.
      (void)RewriteHtmlForLocalServer(answer, store);
      log.GetStream() << "ReplaceAliases(" << answer << ") done!\n";
    }
  } catch (...) {
    log.GetStream() << "// OnWebRequest() Exeption in HandleWebRequest! sessionid=" << sessionId
                    << "\t thread=" << std::this_thread::get_id() << "\n";
    // The session stays usable: it waits for its next request.
    if (session != nullptr) session->SetBusyState(kBusyWaiting);
  }
  if (!catalog->IsServerOnlyMode()) catalog->CleanUp();
  return !answer.empty();
}

bool QNInternetSession::HandleWebRequest(CFormValueMap& values, std::set<CLunexString>& requestNames,
                                         CLunexString& answer, CLunexString& contentType,
                                         CLunexString& /*third*/, bool html) {
  IQNHostServices* runningApp = GetHostServices();
  if (runningApp == nullptr || runningApp->GetCatalogSystem() == nullptr) return false;
  IQNHostServices& app = *runningApp;
  CQNCatalogSystem& catalog = *app.GetCatalogSystem();
  QNLogTrace& log = QNLogTrace::GetInstance();
  log.ResetClock();
  log.GetStream() << "// HandleWebRequest()\t sessionid=" << m_id << ", thread=" << std::this_thread::get_id()
                  << "\n";

  // Absent event keys are added empty, so every script of the request finds them.
  CLunexString submittedEvents[std::size(kSessionEventKeys)];
  for (size_t i = 0; i < std::size(kSessionEventKeys); ++i) submittedEvents[i] = values[kSessionEventKeys[i]];
  CLunexString event = submittedEvents[0];
  const CLunexString eventParameter = submittedEvents[1];
  const CLunexString stateText = values["stateid"];
  m_stateId = SessionLeadingInt(stateText);
  log.GetStream() << "eventID=" << event << " stateID=" << stateText << "\n";

  // Numbers typed in the page's decimal sign reach the store with the point, as every reader expects.
  NormalizeSubmittedDecimals(values, m_storePath);
  CQNCustomHTMLDialog page(app, values, requestNames, html);
  page.SetStateText(stateText);
  page.SetSessionId(m_id);
  page.SetSessionPath(m_storePath);

  CLunexString currentDialog = m_history[stateText];
  log.GetStream() << "AKTUELLE_MASKE=" << currentDialog << "\tpathSession=" << m_storePath << "\n";
  SessionSetText(m_storePath + ".AKTUELLE_MASKE", currentDialog);
  for (size_t i = 0; i < std::size(kSessionEventKeys); ++i) {
    SessionSetText(m_storePath + "." + kSessionEventKeys[i], submittedEvents[i]);
  }
  // Submitting the posted values always succeeds; names refused by the submit rules are logged there.
  (void)page.SubmitValues(m_storePath);

  bool render = true;
  if (!currentDialog.empty()) {
    page.SetDialogName(currentDialog);
    render = page.OnEvent(event);
    // The event actions may have moved the dialog or the event on.
    currentDialog = CQNSStore::GetStringOr(m_storePath + ".AKTUELLE_MASKE", "");
    event = CQNSStore::GetStringOr(m_storePath + ".QNSUBMITEVENT", "");
  }

  Symt arguments(false, 0);
  SessionSetArgument(arguments, "current_dlg", QNB::OBVal(currentDialog));
  SessionSetArgument(arguments, "event", QNB::OBVal(event));
  SessionSetArgument(arguments, "eventpar", QNB::OBVal(eventParameter));
  SessionSetArgument(arguments, "stateid", QNB::OBVal(m_stateId));
  if (QNBExecuter* executer = app.GetScriptExecuter()) {
    QNB::OBVal result;
    executer->ExecScript(result, &values, m_storePath.c_str(), "PROCESS", &arguments, false, &requestNames);
  }
  const QNB::OBVal* newDialogValue = arguments.Get("new_dlg");
  const CLunexString newDialog = newDialogValue != nullptr ? newDialogValue->GetString() : CLunexString();
  page.SetDialogName(newDialog);
  if (const QNB::OBVal* state = arguments.Get("stateid")) m_stateId = static_cast<int>(state->ToInteger());
  SessionSetText(m_storePath + ".AKTUELLE_MASKE", newDialog);

  if (newDialog.CompareNoCase("EXIT") == 0 && !catalog.IsServerOnlyMode()) {
    // The page stays where it is.
  } else if (newDialog.CompareNoCase("GOBACK") == 0 && m_stateId > 1) {
    --m_stateId;
    const auto previous = m_history.find(std::to_string(m_stateId));
    if (previous != m_history.end()) {
      page.SetDialogName(previous->second);
    } else {
      ++m_stateId;
    }
  } else if (newDialog != currentDialog) {
    ++m_stateId;
    m_history[std::to_string(m_stateId)] = newDialog;
  }
  page.SetStateText(std::to_string(m_stateId));

  if (page.GetDialogName() != currentDialog) {
    CLunexString init = "INIT";
    render = page.OnEvent(init);
  }
  CLunexString pageFile;
  // A page that cannot be built leaves the file name empty, so the answer is empty; the log says why.
  if (render) (void)page.Render(pageFile);
  answer = pageFile;

  const bool cdMode = CatalogEqualsNoCase(CatalogText("CATALOG.INTERNETSERVERINCDMODE"), "true");
  if (cdMode && !pageFile.ends_with("htm")) answer = AnswerInCDMode(app, pageFile);
  contentType = "text/html";
  app.CloseSplash();
  // The session node is an object node, so a setter below it always stores.
  (void)CQNSStore::SetBool(m_storePath + ".QNCURRENTUNITSYSTEM", app.IsMetricUnitSystem());
  log.GetStream() << "// HandleWebRequest() done!\n\n";
  return true;
}

CLunexString QNInternetSession::AnswerInCDMode(IQNHostServices& app, const CLunexString& page) {
  CTmpFiles* tmpFiles = app.GetTempFiles();
  if (tmpFiles == nullptr) return {};
  const CLunexString folder = CatalogText("CATALOG.HTMLTEMP");
  // A folder that is not there leaves the registry's own, where the page goes then.
  if (!folder.empty()) (void)tmpFiles->SetTempDir(folder);
  const CLunexString name = tmpFiles->CreateTempName("htm");
  if (name.empty()) return {};
  // The fresh name is filled with the page; a page that is not there gives no answer.
  if (page.empty() || !CopyFileAtPath(ToSystemPath(page), ToSystemPath(name), /*failIfExists=*/true)) {
    QNLogTrace::GetInstance().GetStream()
        << "QNInternetSession::HandleWebRequest() no page to answer: '" << page << "'\n";
    return {};
  }
  if (app.IsDiscardPreviousXml()) {
    CLunexString previous;
    // A session without a page handed out before has nothing to discard; a failed deletion is
    // retried by the registry.
    if (CQNSStore::GetString(m_storePath + ".QNHTMLFILE", previous) && !previous.empty()) {
      (void)tmpFiles->RemoveTempFile(previous);
    }
  }
  SessionSetText(m_storePath + ".QNHTMLFILE", name);
  return name;
}
