// HttpClasses.cpp - the static functions of HttpRequest and HttpResponse.
#include "script/bindings/HttpClasses.h"

#include <initializer_list>
#include <string_view>

#include "catalogue/store/CQNSWebValueStore.h"
#include "catalogue/store/QNStorageSubmit.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/web/FormDecoding.h"
#include "foundation/web/WebUtils.h"
#include "platform/text/AsciiText.h"
#include "script/bindings/Functors.h"
#include "script/builtins/IQNBuiltinHost.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/objects/QNBObjRT.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/OBVal.h"
#include "script/engine/values/ValueRuntime.h"

namespace QNB {

namespace {

// CreateScriptSession sets this member of the global object to true, and isNewSession reads it. As
// long as it is missing, isNewSession answers false.
constexpr const char* kNewSessionMember = "_new_session";

OBVal HttpUndefined() {
  OBVal value;
  value.SetUndefined();
  return value;
}

OBVal HttpBool(bool flag) {
  OBVal value;
  value.SetBool(flag);
  return value;
}

// The member of the running script's global object; null outside a script or when missing.
OBVal* HttpMember(const char* name) {
  QNBExecContext* context = GetCurrentContext();
  Symt* global = context != nullptr ? context->GetGlobalTable() : nullptr;
  return global != nullptr ? global->FindOwn(InternKey(name), Symt::kOwnOnly) : nullptr;
}

// A missing member, a missing global table and a missing context all read as undefined, so the
// getters built on this cannot tell these cases apart.
OBVal HttpMemberCopy(const char* name) {
  const OBVal* member = HttpMember(name);
  return member != nullptr ? *member : HttpUndefined();
}

// The answer is false without a context or global table and when the table's Set gives null. The
// setters pass this answer on to the script.
bool SetHttpMember(const char* name, const OBVal& value) {
  QNBExecContext* context = GetCurrentContext();
  Symt* global = context != nullptr ? context->GetGlobalTable() : nullptr;
  if (global == nullptr) return false;
  // Set takes a pointer through which it could change the value, so it gets a local copy and the
  // caller's constant stays untouched.
  OBVal copy(value);
  return global->Set(InternKey(name), &copy, 0) != nullptr;
}

// The first argument, undefined without one, into the member.
OBVal SetHttpMemberFromArgument(ArgSymt& arguments, const char* name) {
  const OBVal* first = ArgumentAt(arguments, 0);
  // A call without an argument still writes: the member becomes undefined instead of keeping its
  // former value.
  return HttpBool(SetHttpMember(name, first != nullptr ? *first : HttpUndefined()));
}

// Only the function's name goes into the log, not the refused text. The callers also come here
// when the argument is missing.
void LogRefusedAnswerText(const char* function) {
  QNLogTrace::GetInstance().GetStream()
      << "[ORBISK: HttpResponse." << function << ": refused, the text would change the answer's header]\n";
}

CLunexString HttpTrimmed(const CLunexString& text) {
  const size_t first = text.find_first_not_of(" \t");
  // A text of blanks alone ends here, which keeps npos out of the substr below.
  if (first == CLunexString::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  // Both ends are indices, hence the added 1: for " ab " first is 1 and last is 2, which gives
  // length 2.
  return text.substr(first, last - first + 1);
}

// The session made for the running script: its path becomes the context's session path and the
// script learns that it is new. Empty when no session could be made.
CLunexString CreateScriptSession(QNBExecContext& context, IQNBuiltinHost& host) {
  const CLunexString path = host.CreateSession();
  // On failure the context keeps its former session path and the new-session mark is not set.
  if (path.empty()) return path;
  context.SetSessionPath(path.c_str());
  // It fails only without a current context, where no script is left to read the mark.
  (void)SetHttpMember(kNewSessionMember, HttpBool(true));
  return path;
}

// ---- HttpRequest ----------------------------------------------------------------------------------

OBVal RequestInit(ArgSymt& arguments) {
  // Without a context or host the answer is the boolean false. From here on it is the session path
  // as text, empty when there is no session.
  QNBExecContext* context = GetCurrentContext();
  IQNBuiltinHost* host = GetBuiltinHost();
  if (context == nullptr || host == nullptr) return HttpBool(false);
  std::vector<CLunexString> sources;
  // The order counts: the body is parsed first, so its values are already in the work table when
  // the URL's parameters are read.
  for (const char* name : {"CONTENT", "URL_PARAM"}) {
    if (const OBVal* member = HttpMember(name)) sources.push_back(member->GetString());
  }
  // Values from an earlier init or set are dropped, so the map starts empty for this request.
  context->ClearDialogVariables();
  // This is a reference to the context's own map: what is stored here is what get, set and
  // toStorage work on.
  TextMap& submitted = context->GetDialogVariables();
  // One work table for both sources: what the body held is still seen with the URL's values.
  CFormValueMap work;
  for (const CLunexString& source : sources) {
    if (source.empty()) continue;
    // A body the parser refuses is logged there and gives what was read before.
    (void)ParseFormData(source, work);
    // A packed field takes the place of the plain ones: only its unpacked content reaches
    // submitted, and the UTF-8 form wins when both are there. As work is kept between the passes,
    // a packed field from the body is found again in the URL's pass, and plain URL values are then
    // not copied.
    if (const auto utf8 = work.find("__qnsubmit_values_utf8__"); utf8 != work.end()) {
      (void)ParseUrlEncodedForm(utf8->second, submitted);
    } else if (const auto page = work.find("__qnsubmit_values__"); page != work.end()) {
      (void)ParseFormData(page->second, submitted);
    } else {
      // In the second pass this copies the body's values once more along with the URL's. A name
      // already in submitted takes the value work holds now.
      for (const auto& [name, value] : work) submitted.insert_or_assign(name, value);
    }
  }
  CLunexString path;
  // The id is looked up after both sources are merged, so it may come from the body or from the
  // URL.
  if (const auto id = submitted.find("sessionid"); id != submitted.end())
    path = host->GetSessionPathOfId(id->second);
  if (path.empty()) {
    const OBVal* create = ArgumentAt(arguments, 0);
    // Creating is the default: init() makes a session when none was found, while init(false) does
    // not and may answer an empty path.
    if (create == nullptr || create->ToBool()) path = CreateScriptSession(*context, *host);
  }
  // This is needed for a session found by its id; for a new one CreateScriptSession has already
  // set the path. An empty path leaves the context as it was.
  if (!path.empty()) context->SetSessionPath(path.c_str());
  return OBVal(path);
}

// Unlike init, this does not look for a submitted sessionid: each call asks the host for a new
// session. An empty text means that none was made.
OBVal RequestCreateSession(ArgSymt& /*arguments*/) {
  QNBExecContext* context = GetCurrentContext();
  IQNBuiltinHost* host = GetBuiltinHost();
  if (context == nullptr || host == nullptr) return OBVal(CLunexString());
  return OBVal(CreateScriptSession(*context, *host));
}

OBVal RequestToStorage(ArgSymt& arguments) {
  QNBExecContext* context = GetCurrentContext();
  // A session path must be set first, as init and createSession do; without one nothing is stored.
  if (context == nullptr || context->GetSessionPath().empty()) return HttpBool(false);
  const OBVal* first = ArgumentAt(arguments, 0);
  // An undefined first argument counts as missing, so a script can pass undefined there and still
  // give the second one.
  const CLunexString path = first != nullptr && !first->IsUndefined() ? CLunexString(first->GetString()) : "";
  const OBVal* second = ArgumentAt(arguments, 1);
  const bool keep = second == nullptr || second->ToBool();
  TextMap& submitted = context->GetDialogVariables();
  const CLunexString sessionPath = context->GetSessionPath();
  // Refused names are logged by DialogVarsToStore and left out.
  CQNSWebValueStore store;
  (void)DialogVarsToStore(submitted, sessionPath, path, keep, store);
  // Constructing the object is its whole use here. It gets the map after DialogVarsToStore has
  // worked on it, and as the later local it is destroyed before store.
  const QNStorageSubmit submit(submitted, sessionPath);
  // True means that the steps ran, not that every value was stored, since refused names are only
  // logged.
  return HttpBool(true);
}

OBVal RequestGet(ArgSymt& arguments) {
  QNBExecContext* context = GetCurrentContext();
  if (context == nullptr) return HttpUndefined();
  const TextMap& submitted = context->GetDialogVariables();
  const auto found = submitted.find(ArgumentText(arguments, 0));
  // A field submitted empty gives an empty text, a name that was not submitted gives undefined.
  return found != submitted.end() ? OBVal(found->second) : HttpUndefined();
}

OBVal RequestSet(ArgSymt& arguments) {
  QNBExecContext* context = GetCurrentContext();
  if (context == nullptr) return HttpBool(false);
  // The entry is added or replaced, and both arguments are stored as text; a missing value becomes
  // an empty text. A later init clears the entry again.
  context->GetDialogVariables()[ArgumentText(arguments, 0)] = ArgumentText(arguments, 1);
  return HttpBool(true);
}

OBVal RequestGetUrl(ArgSymt& /*arguments*/) { return HttpMemberCopy("PATH"); }
OBVal RequestGetUrlPath(ArgSymt& /*arguments*/) { return HttpMemberCopy("URL_PATH"); }
OBVal RequestGetUrlParam(ArgSymt& /*arguments*/) { return HttpMemberCopy("URL_PARAM"); }
OBVal RequestGetHeader(ArgSymt& /*arguments*/) { return HttpMemberCopy("HEADER"); }
// This is the raw text that init parses. init leaves the member unchanged, so it can be read
// before or after.
OBVal RequestGetContent(ArgSymt& /*arguments*/) { return HttpMemberCopy("CONTENT"); }
OBVal RequestGetContentEncoding(ArgSymt& /*arguments*/) { return HttpMemberCopy("CONTENT_ENCODING"); }

OBVal RequestIsNewSession(ArgSymt& /*arguments*/) {
  const OBVal* member = HttpMember(kNewSessionMember);
  return member != nullptr ? *member : HttpBool(false);
}

// The pairs of the request's cookie line. Header names are case-insensitive, and a proxy may
// pass the line on as "cookie:", so the line is found whatever its case, the first line too.
OBVal RequestGetCookies(ArgSymt& /*arguments*/) {
  // Null means that there is no cookie line; a line without any cookies gives an empty object
  // instead.
  OBVal none;
  none.SetNull();
  QNBExecContext* context = GetCurrentContext();
  const OBVal* header = HttpMember("HEADER");
  if (context == nullptr || header == nullptr) return none;
  const CLunexString text = header->GetString();
  size_t line = 0;
  // The name is compared at line starts only, so "cookie:" inside another header's value does not
  // match. A found line break puts line at most at the text's end, where the rest is empty and the
  // search then ends with null.
  while (!StartsWithNoCaseAscii(std::string_view(text).substr(line), "cookie:")) {
    const size_t next = text.find("\r\n", line);
    if (next == CLunexString::npos) return none;
    line = next + 2;
  }
  // 7 is the length of "cookie:".
  const size_t start = line + 7;
  const size_t end = text.find("\r\n", start);
  const CLunexString cookies =
      text.substr(start, end == CLunexString::npos ? CLunexString::npos : end - start);
  OBVal result;
  context->GetObjRT().MakePlainObject(result);
  size_t pieceStart = 0;
  // The comparison includes the end, so the last piece may be empty. For "a=1;" the size is 4: the
  // first piece ends at 3, the next starts at 4 and is empty, and pieceStart becomes 5, which ends
  // the loop.
  while (pieceStart <= cookies.size()) {
    const size_t pieceEnd = std::min(cookies.find(';', pieceStart), cookies.size());
    const CLunexString piece = cookies.substr(pieceStart, pieceEnd - pieceStart);
    pieceStart = pieceEnd + 1;
    // The first equals sign splits the piece, so "t=a=b" gives the name "t" and the value "a=b".
    // Without one, the whole piece is the name and the value is empty.
    const size_t equals = piece.find('=');
    const CLunexString name = HttpTrimmed(piece.substr(0, equals));
    // This skips the empty pieces around stray semicolons and pieces such as "=x".
    if (name.empty()) continue;
    OBVal value(equals == CLunexString::npos ? CLunexString() : HttpTrimmed(piece.substr(equals + 1)));
    result.GetObject()->Insert(InternKey(name.c_str(), static_cast<int>(name.size())), &value, 0);
  }
  return result;
}

// ---- HttpResponse ---------------------------------------------------------------------------------

OBVal ResponseSetContent(ArgSymt& arguments) { return SetHttpMemberFromArgument(arguments, "RESULT"); }
OBVal ResponseGetContent(ArgSymt& /*arguments*/) { return HttpMemberCopy("RESULT"); }
OBVal ResponseSetContentEncoding(ArgSymt& arguments) {
  return SetHttpMemberFromArgument(arguments, "RESULT_ENCODING");
}
OBVal ResponseGetContentEncoding(ArgSymt& /*arguments*/) { return HttpMemberCopy("RESULT_ENCODING"); }

OBVal ResponseSetHeader(ArgSymt& arguments) {
  const OBVal* first = ArgumentAt(arguments, 0);
  // An empty text passes the check, so setHeader("") empties the additional header. A refused call
  // leaves the former one in place.
  if (first == nullptr || !IsSafeHeaderText(first->GetString())) {
    LogRefusedAnswerText("setHeader");
    return HttpBool(false);
  }
  // The new text replaces the former one, so several header lines must be given together in one
  // call, separated by CR LF.
  return SetHttpMemberFromArgument(arguments, "ADDITIONAL_HEADER");
}
OBVal ResponseGetHeader(ArgSymt& /*arguments*/) { return HttpMemberCopy("ADDITIONAL_HEADER"); }

OBVal ResponseSetMimetype(ArgSymt& arguments) {
  const OBVal* first = ArgumentAt(arguments, 0);
  // A MIME type is a bare value without a header name, so IsSafeHeaderText would refuse it for its
  // missing colon. Here only line breaks are refused.
  if (first == nullptr || first->GetString().find_first_of("\r\n") != CLunexString::npos) {
    LogRefusedAnswerText("setMimetype");
    return HttpBool(false);
  }
  return SetHttpMemberFromArgument(arguments, "MIMETYPE");
}
OBVal ResponseGetMimetype(ArgSymt& /*arguments*/) { return HttpMemberCopy("MIMETYPE"); }

}  // namespace

// Every line must have the form name, colon, value. "A: 1\r\n" passes: the piece ends at 4, line
// becomes 6, the text's size, and the loop ends. "A: 1\r\n\r\nB: 2" fails at the empty second
// piece, because a blank line would end the header and turn the rest into body.
bool IsSafeHeaderText(const CLunexString& text) {
  size_t line = 0;
  while (line < text.size()) {
    size_t end = text.find("\r\n", line);
    if (end == CLunexString::npos) end = text.size();
    const CLunexString piece = text.substr(line, end - line);
    const size_t colon = piece.find(':');
    // The text is split at CR LF pairs only, so a lone CR or LF is still inside the piece and is
    // caught here.
    if (colon == 0 || colon == CLunexString::npos || piece.find_first_of("\r\n") != CLunexString::npos)
      return false;
    // Only the name is held to these characters; a blank before the colon, as in "A : 1", is
    // therefore refused.
    for (size_t i = 0; i < colon; ++i) {
      // std::isalnum is undefined for negative values other than EOF, which a plain char above 127
      // can be.
      const auto c = static_cast<unsigned char>(piece[i]);
      // The token characters of a header name.
      if (std::isalnum(c) == 0 &&
          CLunexString("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) == CLunexString::npos)
        return false;
    }
    line = end + 2;
  }
  return true;
}

// No methods are registered on the object itself; the script functions are static ones that
// AddStatics puts on the class value.
bool Bind_HttpObject::RegisterMethods(bool /*rebind*/) {
  if (GetTable() == nullptr) return false;
  // Only values of this one type are held, and SetValue refuses only another type.
  (void)SetValue(new QNBValue<Bind_HttpObject>(this, false), false);
  return true;
}

IObjectBind* Bind_HttpRequest::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_HttpRequest(), context, node, table, true);
}

void Bind_HttpRequest::AddStatics(QNBExecContext* /*context*/, OBVal* classValue) {
  // The table is built at the first call and reused by later ones. The functions listed with -1
  // have optional arguments and check for them through ArgumentAt.
  static const CStaticFunctionTable statics({{"init", -1, &RequestInit},
                                             {"createSession", 0, &RequestCreateSession},
                                             {"toStorage", -1, &RequestToStorage},
                                             {"get", 1, &RequestGet},
                                             {"set", 2, &RequestSet},
                                             {"getUrl", 0, &RequestGetUrl},
                                             {"getUrlPath", 0, &RequestGetUrlPath},
                                             {"getUrlParam", 0, &RequestGetUrlParam},
                                             {"getHeader", 0, &RequestGetHeader},
                                             {"getContent", 0, &RequestGetContent},
                                             {"getContentEncoding", 0, &RequestGetContentEncoding},
                                             {"isNewSession", 0, &RequestIsNewSession},
                                             {"getCookies", 0, &RequestGetCookies}});
  statics.AddTo(classValue);
}

IObjectBind* Bind_HttpResponse::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_HttpResponse(), context, node, table, true);
}

void Bind_HttpResponse::AddStatics(QNBExecContext* /*context*/, OBVal* classValue) {
  // The setters handle a missing argument themselves: setContent and setContentEncoding store
  // undefined, setHeader and setMimetype refuse.
  static const CStaticFunctionTable statics({{"setContent", -1, &ResponseSetContent},
                                             {"getContent", 0, &ResponseGetContent},
                                             {"setContentEncoding", -1, &ResponseSetContentEncoding},
                                             {"getContentEncoding", 0, &ResponseGetContentEncoding},
                                             {"setHeader", -1, &ResponseSetHeader},
                                             {"getHeader", 0, &ResponseGetHeader},
                                             {"setMimetype", -1, &ResponseSetMimetype},
                                             {"getMimetype", 0, &ResponseGetMimetype}});
  statics.AddTo(classValue);
}

}  // namespace QNB
