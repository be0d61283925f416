// QNStaticFile.cpp - serving a file: permission, MIME settings, script pages, template calls.
#include "host/server/QNStaticFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <sstream>
#include <thread>

#include "foundation/log/QNLogTrace.h"
#include "foundation/web/FormDecoding.h"
#include "host/server/QNAccessLog.h"
#include "host/server/QNFileServing.h"
#include "host/server/QNRequestHost.h"
#include "host/server/QNServerSettings.h"
#include "host/server/QNSocketRequest.h"
#include "host/server/QNSocketServer.h"
#include "host/server/ServerLimits.h"
#include "platform/files/FileSystem.h"

namespace {

constexpr char kScriptPageType[] = "application/x-httpd-orbisk";
// A dynamic answer (script page, template call) is made for this request alone: no cache keeps it.
constexpr char kDynamicAnswerHeader[] = "Cache-Control: private, max-age=0\r\nExpires: -1\r\n";

void RefuseFile(QNSocketRequest& request, int status) {
  WriteAccessLog(request.GetClientAddress(), request.GetRequestLine(), status, 0);
  request.SendErrorPage(status);
}

// The first size bytes of the open file; false when it holds fewer (it shrank) or a read fails.
bool ReadWholeFile(int descriptor, uint64_t size, std::string& content) {
  content.resize(size);
  for (uint64_t done = 0; done < size;) {
    const ssize_t got = read(descriptor, content.data() + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<uint64_t>(got);
  }
  return true;
}

// Runs the template function the query's "exec" names, when it is one the settings permit.
// True when it ran; its result is then the content.
bool RunTemplateCall(QNSocketRequest& request, std::mutex& serverLock, std::string& content) {
  CFormValueMap values;
  // A query is form data as a browser sends it by GET: "+" stands for a blank.
  if (!ParseFormData(request.GetQuery(), values, true)) return false;
  const auto exec = values.find("exec");
  if (exec == values.end() || exec->second.IsEmpty()) return false;
  IQNRequestHost* host = GetRequestHost();
  if (!ServerSettings().IsTemplateFunction(exec->second) || host == nullptr) {
    QNLogTrace::GetInstance().GetStream()
        << "[SOCKETSERVER: template function not permitted: " << exec->second << "]\n";
    return false;
  }
  CLunexString result;
  CQNScriptRunLock guard(serverLock);
  CQNRequestTimerScope timer;
  if (!host->RunTemplateFunction(exec->second, content, request, result)) return false;
  content = result;
  return true;
}

}  // namespace

bool SendsFromOpenFile(const QNSocketRequest& request, uint64_t size) {
  const CQNServerSettings& settings = ServerSettings();
  return size > kMaxKeptFileBytes && size != UINT64_MAX && settings.bandwidthLimit <= 0 &&
         settings.directSend &&
         (!request.AcceptsGzip() || request.GetStaticFileMime().gzipEncoding.CompareNoCase("true") != 0);
}

bool AnswersInPlace(const QNSocketRequest& request) {
  const CQNServerSettings& settings = ServerSettings();
  if (!(request.IsGet() || request.IsHead()) || !request.GetQuery().IsEmpty() || settings.bandwidthLimit > 0)
    return false;
  const uint64_t size = request.GetStaticFileSize();
  // Only a file the static-file test opened is sent from its descriptor in place; a directory
  // index would be opened here first.
  if ((size > kInPlaceFileBytes || size > static_cast<uint64_t>(settings.maxSendBufferSize)) &&
      !(request.HasStaticFileDescriptor() && SendsFromOpenFile(request, size)))
    return false;
  const CQNMimeSettings& mime = request.GetStaticFileMime();
  if (mime.type == kScriptPageType) return false;
  return !request.AcceptsGzip() || mime.gzipEncoding.CompareNoCase("true") != 0;
}

void ServeFile(QNSocketRequest& request, std::mutex& serverLock) {
  const CQNServerSettings& settings = ServerSettings();
  const CLunexString fullPath = request.GetFullPath();
  if (settings.serverOnlyMode && !IsPermitted(fullPath)) return RefuseFile(request, 403);
  // The static-file test has just looked at the file: its size and time stand for what is served,
  // so the answer costs no further status call. A file that shrank in between fails its read
  // (404, or a read error while streaming); one that grew is served as far as the size seen. A
  // directory index was not looked at, and its open file gives the status.
  CPathStatus status;
  status.size = static_cast<int64_t>(request.GetStaticFileSize());
  status.writeTime = request.GetStaticFileWriteTime();
  // The static-file test usually opened the file already, or found its contents kept at its
  // version; a directory index it did not open. Kept contents serve only an answer made of the
  // whole file.
  const CQNMimeSettings& mime = request.GetStaticFileMime();
  std::shared_ptr<const CQNKeptFile> kept = request.GetKeptStaticFile();
  const bool compressed = request.AcceptsGzip() && mime.gzipEncoding.CompareNoCase("true") == 0;
  if (kept != nullptr &&
      (mime.type == kScriptPageType ||
       (!compressed && request.GetStaticFileSize() > static_cast<uint64_t>(settings.maxSendBufferSize))))
    kept.reset();
  int descriptor = request.TakeStaticFileDescriptor();
  const bool openedByTest = descriptor >= 0;
  if (descriptor < 0 && kept == nullptr)
    descriptor = open(ToSystemPath(fullPath).c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor >= 0 && request.GetStaticFileSize() == UINT64_MAX && !StatOpenFile(descriptor, status)) {
    close(descriptor);
    descriptor = -1;
  }
  if (descriptor < 0 && kept == nullptr) return RefuseFile(request, 404);
  const uint64_t size = static_cast<uint64_t>(status.size);
  // The whole file: the kept contents, or read from the open file and kept for the next request
  // when it was opened by the static-file test (no link on its way) and is small.
  auto readContent = [&](std::string& content) {
    if (kept != nullptr) {
      content = kept->content;
      return true;
    }
    CFileVersion version;
    const int64_t seenAt = GetWallClockNanoseconds();
    const bool keep = openedByTest && size <= kMaxKeptFileBytes && GetOpenFileVersion(descriptor, version);
    if (!ReadWholeFile(descriptor, size, content)) return false;
    if (keep) KeepFileContents(fullPath, version, seenAt, content);
    return true;
  };
  if (mime.type == kScriptPageType) {
    close(descriptor);
    IQNRequestHost* host = GetRequestHost();
    bool answered = false;
    if (host != nullptr) {
      CQNScriptRunLock guard(serverLock);
      CQNRequestTimerScope timer;
      // The host composes the answer: the headers of a dynamic one go in first, and a header
      // the script sets itself still wins.
      request.SetAnswerBaseHeader(kDynamicAnswerHeader);
      answered = host->ExecuteHostRequest(EQNHostRequestKind::ScriptPage, request);
    }
    if (!answered) {
      request.SetAnswerBaseHeader("");
      RefuseFile(request, 404);
    }
    return;
  }
  std::string content;
  bool haveContent = false;
  bool dynamic = false;
  if (size <= static_cast<uint64_t>(settings.maxSendBufferSize) && !request.GetQuery().IsEmpty() &&
      readContent(content)) {
    if (descriptor >= 0) close(descriptor);
    descriptor = -1;
    haveContent = true;
    dynamic = RunTemplateCall(request, serverLock, content);
  }
  if (request.AcceptsGzip() && mime.gzipEncoding.CompareNoCase("true") != 0) request.SetGzip(false);
  // A plain file's answer carries its caching fields; they are handed to the request right before
  // its answer is composed, so that an error page composed instead never gets them.
  CLunexString extraHeader;
  if (dynamic) extraHeader = kDynamicAnswerHeader;
  const std::time_t expiresAt = std::time(nullptr) + mime.expires;
  auto giveFileFields = [&] {
    if (!dynamic)
      request.SetFileFields(static_cast<std::time_t>(status.writeTime), expiresAt, mime.cacheControl);
  };
  uint64_t bufferSize = 0;
  bool fromKept = false;
  if (!haveContent) {
    if (descriptor >= 0 && SendsFromOpenFile(request, size)) {
      // A file too large to keep costs only its header here: its bytes go out from the file.
      giveFileFields();
      request.SetOpenFileResponse(descriptor, size, mime.type, extraHeader);
    } else if (!request.AcceptsGzip() && size > static_cast<uint64_t>(settings.maxSendBufferSize)) {
      // Send blocks are read in one piece each: a stream buffer would only cost a copy. A stream
      // that refuses the switch keeps its buffer and reads the same bytes.
      std::FILE* file = fdopen(descriptor, "rb");
      if (file == nullptr) {
        close(descriptor);
        return RefuseFile(request, 404);
      }
      (void)std::setvbuf(file, nullptr, _IONBF, 0);
      giveFileFields();
      request.SetFileResponse(file, size, mime.type, extraHeader);
    } else if (kept != nullptr) {
      if (descriptor >= 0) close(descriptor);
      fromKept = true;
    } else {
      const bool read = readContent(content);
      if (descriptor >= 0) close(descriptor);
      if (!read) return RefuseFile(request, 404);
      haveContent = true;
    }
  }
  if (fromKept) {
    giveFileFields();
    bufferSize = request.SetResponseCopy(kept->content, mime.type, extraHeader, "");
  } else if (haveContent) {
    giveFileFields();
    bufferSize = request.SetResponse(std::move(content), mime.type, extraHeader, "");
  } else {
    bufferSize = request.GetTotalLength();
  }
  const uint64_t bodyBytes = request.GetBodyLength();
  if (settings.logFileRequests) {
    QNLogTrace::GetInstance().GetStream()
        << "[SOCKETSERVER: file req.: " << request.GetPeerText() << ", size " << bufferSize << ", thread "
        << std::this_thread::get_id() << ", " << fullPath << "]\n";
  }
  WriteAccessLog(request.GetClientAddress(), request.GetRequestLine(), 200, static_cast<int64_t>(bodyBytes));
}
