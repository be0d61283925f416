// DebuggerToken.cpp - making the debugger's token, writing its file and checking what a peer offers.
#include "script/engine/debugger/DebuggerToken.h"

#include <mutex>
#include <string>

#include "foundation/files/CTmpFiles.h"
#include "foundation/files/Utf8Conv.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/files/CFileReplacement.h"
#include "platform/files/FileSystem.h"
#include "platform/system/SystemInfo.h"
#include "script/ScriptLimits.h"

namespace QNB {

namespace {

std::mutex g_debuggerTokenLock;
std::string g_debuggerToken;
CLunexString g_debuggerTokenPath;

// $XDG_RUNTIME_DIR when it is a private folder of this user, else the private temporary folder;
// empty when neither can be had (the reason is in the log).
CLunexString DebuggerTokenFolder() {
  std::string runtime;
  std::string error;
  if (GetEnvironmentValue("XDG_RUNTIME_DIR", runtime) && !runtime.empty() && runtime.front() == '/') {
    if (EnsurePrivateFolder(runtime, error)) return CLunexString(runtime);
    QNLogTrace::GetInstance().GetStream()
        << "[ORBISK: XDG_RUNTIME_DIR " << runtime << " holds no debugger token: " << error << "]\n";
  }
  // A registry of its own holds no file: only its folder rule is wanted.
  CTmpFiles privateTemp;
  return privateTemp.UseSystemTempDir() ? privateTemp.GetTempDir() : CLunexString();
}

}  // namespace

bool MakeDebuggerToken() {
  std::lock_guard<std::mutex> guard(g_debuggerTokenLock);
  g_debuggerToken.clear();
  g_debuggerTokenPath.clear();
  QNLogTrace& log = QNLogTrace::GetInstance();
  unsigned char bytes[kDebuggerTokenBytes];
  if (!FillRandomBytes(bytes, sizeof(bytes))) {
    log.GetStream() << "[ORBISK: no debugger token: the random source failed]\n";
    return false;
  }
  CLunexString token;
  BytesToHex(static_cast<int>(sizeof(bytes)), bytes, token);
  const CLunexString folder = DebuggerTokenFolder();
  if (folder.empty()) {
    log.GetStream() << "[ORBISK: no debugger token: no private folder for its file]\n";
    return false;
  }
  const CLunexString path = folder + "/" + kDebuggerTokenFileName;
  CFileReplaceFailure failure;
  if (!ReplaceFileContents(path, token + "\n", failure, 0600)) {
    log.GetStream() << "[ORBISK: no debugger token: " << path << ": cannot "
                    << GetFileReplaceStepText(failure.step) << " (errno " << failure.error << ")]\n";
    return false;
  }
  g_debuggerToken = token;
  g_debuggerTokenPath = path;
  return true;
}

bool EnsureDebuggerToken() {
  {
    std::lock_guard<std::mutex> guard(g_debuggerTokenLock);
    if (!g_debuggerToken.empty()) return true;
  }
  return MakeDebuggerToken();
}

bool IsDebuggerToken(std::string_view offered) {
  std::lock_guard<std::mutex> guard(g_debuggerTokenLock);
  if (g_debuggerToken.empty() || offered.size() != g_debuggerToken.size()) return false;
  // Every byte is compared, so the time taken tells nothing about where a guess went wrong.
  unsigned char difference = 0;
  for (size_t i = 0; i < offered.size(); ++i)
    difference |= static_cast<unsigned char>(offered[i] ^ g_debuggerToken[i]);
  return difference == 0;
}

bool IsDebuggerTokenMessage(const CLunexString& body) {
  const std::string_view text(body);
  const std::string_view tag(kDebuggerTokenTag);
  if (text.substr(0, tag.size()) != tag) return false;
  std::string_view token = text.substr(tag.size());
  if (token.size() >= 2 && token.substr(token.size() - 2) == "\r\n") token.remove_suffix(2);
  return IsDebuggerToken(token);
}

CLunexString GetDebuggerTokenPath() {
  std::lock_guard<std::mutex> guard(g_debuggerTokenLock);
  return g_debuggerTokenPath;
}

}  // namespace QNB
