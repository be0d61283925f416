// ApplicationBuiltins.cpp - setUpdateDataToStore, prepareSearch, getMotors, searchMotors and
// stopSearch.
#include "shell/net/ApplicationBuiltins.h"

#include <string>
#include <vector>

#include "catalogue/store/CQNSStore.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/builtins/BuiltinTable.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/tree/TreeNode.h"
#include "script/engine/values/OBVal.h"
#include "shell/net/HttpDownload.h"
#include "shell/net/IScriptMotorSearch.h"

namespace {

constexpr const char* kNewestVersionMarker = "CAT_NEWEST_VERSION=\"";

const char* TrueFalseText(bool value) { return value ? "true" : "false"; }

CLunexString IndexedKey(const CLunexString& path, size_t index) {
  return path + "[" + CLunexString(std::to_string(index)) + "]";
}

// Store writes below P cannot fail for a well-formed session path; a refused one leaves the
// value out as every other built-in does.
void PutText(const CLunexString& path, const CLunexString& text) { (void)CQNSStore::SetString(path, text); }
void PutInt(const CLunexString& path, int value) { (void)CQNSStore::SetInt(path, value); }

// The version after the marker: up to the next double quote, else up to the next "-->", else
// empty.
CLunexString NewestVersionOf(const CLunexString& answer) {
  const size_t marker = answer.find(kNewestVersionMarker);
  if (marker == std::string::npos) return {};
  const size_t start = marker + std::char_traits<char>::length(kNewestVersionMarker);
  size_t end = answer.find('"', start);
  if (end == std::string::npos) end = answer.find("-->", start);
  return end == std::string::npos ? CLunexString() : CLunexString(answer.substr(start, end - start));
}

void AppSetUpdateDataToStore(QNBExecContext& context, TreeNode& call) {
  const CLunexString address = QNB::ArgText(context, call, 1);
  const CLunexString name = QNB::ArgText(context, call, 2);
  const CLunexString version = QNB::ArgText(context, call, 3);
  const CLunexString language = QNB::ArgText(context, call, 4);
  const CLunexString path = QNB::SinglePath(context, QNB::ArgText(context, call, 5));
  // Encoded, so that a blank or "&" in a value reaches a server that decodes its query as given.
  const CLunexString url = address + "?QN_CATALOG_NAME=" + PercentEncodeQueryValue(name) +
                           "&QN_CATALOG_VERSION=" + PercentEncodeQueryValue(version) +
                           "&QN_CATALOG_LANGUAGE=" + PercentEncodeQueryValue(language);
  PutText(path + ".NEWEST_UPDATE_VERSION", "");
  PutText(path + ".SHOW_POPUP", "false");
  CLunexString answer;
  int received = kHttpProxyAuthenticationFailed;
  try {
    received = GetHttpFile(answer, url);
  } catch (...) {
    // Out of memory for the answer: the check fails like a download that went wrong.
    received = kHttpProxyAuthenticationFailed;
  }
  if (received > 0) PutText(path + ".NEWEST_UPDATE_VERSION", NewestVersionOf(answer));
  call.SetValue(QNB::OBVal(received));
}

// The session's search, or null with the call's result set to the internal-error text.
IScriptMotorSearch* SearchOrError(QNBExecContext& context, TreeNode& call) {
  IScriptMotorSearch* search = FindScriptMotorSearch(context.GetSessionPath());
  if (search == nullptr) call.SetValue(QNB::OBVal(QNB::TranslateTextId("SEARCH_INTERNAL_ERROR")));
  return search;
}

void AppPrepareSearch(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = QNB::SinglePath(context, QNB::ArgText(context, call, 1));
  // Evaluated for its side effects, as a script expects; the value is unused.
  (void)QNB::ArgInt(context, call, 2);
  IScriptMotorSearch* search = SearchOrError(context, call);
  if (search == nullptr) return;
  CLunexString message;
  bool stop = false;
  search->StagedBuildTechnicalSearchData(message, stop, context.GetSessionPath());
  PutText(path + ".STOP_SEARCH", TrueFalseText(stop));
  call.SetValue(QNB::OBVal(message));
}

void AppGetMotors(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = QNB::SinglePath(context, QNB::ArgText(context, call, 1));
  // Evaluated for its side effects, as a script expects; the value is unused.
  (void)QNB::ArgInt(context, call, 2);
  IScriptMotorSearch* search = SearchOrError(context, call);
  if (search == nullptr) return;
  bool stop = false;
  std::vector<CLunexString> motors;
  search->GetMotorList(stop, motors);
  PutText(path + ".STOP_SEARCH", TrueFalseText(stop));
  // A script walks MOTOR[i] until an index is missing: a longer list of an earlier call must go.
  CQNSStore::RemoveIfPresent(path + ".MOTOR");
  for (size_t i = 0; i < motors.size(); ++i) PutText(IndexedKey(path + ".MOTOR", i), motors[i]);
  call.SetValue(QNB::OBVal(CLunexString()));
}

void AppSearchMotors(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = QNB::SinglePath(context, QNB::ArgText(context, call, 1));
  const CLunexString motorType = QNB::ArgText(context, call, 2);
  IScriptMotorSearch* search = SearchOrError(context, call);
  if (search == nullptr) return;
  bool cancelled = false;
  bool stop = false;
  std::vector<CLunexString> headers;
  std::vector<std::vector<CLunexString>> rows;
  CLunexString message;
  if (search->SearchForScript(cancelled, motorType, headers, rows, stop, context.GetSessionPath(), message)) {
    CQNSStore::RemoveIfPresent(path + ".HEADER");
    CQNSStore::RemoveIfPresent(path + ".RESULTS");
    for (size_t i = 0; i < headers.size(); ++i) PutText(IndexedKey(path + ".HEADER", i), headers[i]);
    for (size_t r = 0; r < rows.size(); ++r) {
      const CLunexString row = IndexedKey(path + ".RESULTS", r);
      PutInt(row + ".COUNT", static_cast<int>(rows[r].size()));
      for (size_t j = 0; j < rows[r].size(); ++j) PutText(IndexedKey(row + ".ATTRIBUTE", j), rows[r][j]);
    }
  }
  PutText(path + ".USER_CANCELLED", TrueFalseText(cancelled));
  PutText(path + ".STOP_SEARCH", TrueFalseText(stop));
  call.SetValue(QNB::OBVal(message));
}

void AppStopSearch(QNBExecContext& context, TreeNode& call) {
  const CLunexString path = QNB::SinglePath(context, QNB::ArgText(context, call, 1));
  // Evaluated for its side effects, as a script expects; the value is unused.
  (void)QNB::ArgInt(context, call, 2);
  IScriptMotorSearch* search = SearchOrError(context, call);
  if (search == nullptr) return;
  CLunexString message;
  CLunexString reportFile;
  int selected = -1;
  search->FinishSearch(message, reportFile, selected, context.GetSessionPath());
  PutInt(path + ".SELECTED_DRIVE", selected);
  if (!reportFile.empty()) PutText(path + ".ERROR_FILE", reportFile);
  call.SetValue(QNB::OBVal(message));
}

constexpr QNB::SBuiltinRow kApplicationScriptBuiltins[] = {
    {"setUpdateDataToStore", true, 5, true, AppSetUpdateDataToStore},
    {"prepareSearch", true, 2, true, AppPrepareSearch},
    {"getMotors", true, 2, true, AppGetMotors},
    {"searchMotors", true, 2, true, AppSearchMotors},
    {"stopSearch", true, 2, true, AppStopSearch},
};

}  // namespace

int LinkApplicationScriptBuiltins() {
  static const QNB::CBuiltinTable registrations(kApplicationScriptBuiltins);
  return static_cast<int>(registrations.Size());
}
