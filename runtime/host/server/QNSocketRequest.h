// QNSocketRequest.h - one HTTP/1.x request of a connection and the answer composed for it.
//
// The connection (QNSocket) parses the received bytes into this object, which is reused for every
// request of a kept-alive connection. Set-up decides the request's kind (method, catalogue
// request, state report, debugger request), Classify finds a static file, ExecuteRequest runs the
// executor once and composes the answer: status line, headers, optional gzip, then the body, or a
// file streamed in pieces. Lengths are 64-bit, so files above 4 GiB are announced and sent right.
//
// States: Waiting (no complete request) -> complete (set-up done, a class above Waiting) ->
// executing (busy on a worker) -> Sending (answer pending) -> Waiting again or closed. Composing an
// answer clears the pending request; ExecuteRequest clears the complete flag, so a request runs
// once.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "host/server/QNFileServing.h"

// The classes Classify gives, in their order of test.
enum class EQNRequestClass {
  Sending,
  Waiting,
  ProtocolError,  // malformed or over-large request: answered with its error code, then closed
  StaticFile,
  DirectoryRedirect,
  ServerStateInfo,
  DebuggerRequest,
  CatalogueRequest,
  NotFound,
};

// One field of an answer's header while it is composed: views into the texts it came from.
struct CQNAnswerField {
  std::string_view name;
  std::string_view value;
  std::string_view key;  // the name up to a 0 byte: names compare as C texts
};

// Orders header names as the protocol compares them: without regard to ASCII case.
struct CQNHeaderNameLess {
  // A name asked for as a C text is compared as it is, without a key made of it first.
  using is_transparent = void;
  bool operator()(const std::string& a, const std::string& b) const;
  bool operator()(const std::string& a, const char* b) const;
  bool operator()(const char* a, const std::string& b) const;
};

class QNSocketRequest {
public:
  QNSocketRequest() = default;
  virtual ~QNSocketRequest();
  QNSocketRequest(const QNSocketRequest&) = delete;
  QNSocketRequest& operator=(const QNSocketRequest&) = delete;

  // ---- filled by the connection ----

  // Parses the header block (request line and header lines with their "\r\n", without the empty
  // line) into the header text, the request line and the header map. Lines without ':' and lines
  // with an empty name are skipped (the connection refuses such heads before they get here); a
  // repeated name keeps its last value.
  void SetHeaderBlock(const std::string& headerText);
  // The body as received: multipart bodies are rewritten so that binary parts travel as Base64;
  // any other body with a 0 byte is Base64-encoded whole and marked "Internal-Encoding: base64".
  void SetBody(std::string body);
  // Completes the request: client address, method, kind flags, virtual-directory mapping, the
  // catalogue decision and the static-file test.
  void SetUp(const CLunexString& peerText, const CLunexString& rawUrl, const CLunexString& protocol);
  // Marks a request that cannot be served (400 malformed, 413 too large): it is complete and its
  // answer is that error page, after which the connection closes.
  void SetProtocolError(int statusCode);

  // ---- reading ----

  EQNRequestClass Classify() const;
  // The header's value, empty when absent (names in any case).
  CLunexString GetHeader(const char* name) const;
  bool IsComplete() const { return m_complete; }
  bool IsCatalogueRequest() const { return m_catalogueRequest; }
  bool IsKeepAlive() const { return m_keepAlive; }
  bool HasPendingHeader() const { return !m_headerText.empty(); }
  const CLunexString& GetHeaderText() const { return m_headerText; }
  const CLunexString& GetRequestLine() const { return m_requestLine; }
  const CLunexString& GetRawUrl() const { return m_rawUrl; }
  const CLunexString& GetMappedUrl() const { return m_mappedUrl; }
  const CLunexString& GetPath() const { return m_path; }
  const CLunexString& GetQuery() const { return m_query; }
  const std::string& GetBody() const { return m_body; }
  const CLunexString& GetClientAddress() const { return m_clientAddress; }
  const CLunexString& GetPeerText() const { return m_peerText; }
  const CLunexString& GetFullPath() const { return m_fullPath; }
  // The size and last write (seconds since 1970) the static-file test saw; UINT64_MAX and 0 when
  // it did not see them (a directory index).
  uint64_t GetStaticFileSize() const { return m_staticFileSize; }
  int64_t GetStaticFileWriteTime() const { return m_staticFileWriteTime; }
  // The MIME settings of the file the static-file test found (the defaults when it found none),
  // read once so that the in-place test and the executor answer alike.
  const CQNMimeSettings& GetStaticFileMime() const { return m_staticFileMime; }
  // The file the static-file test opened, handed over to the caller, who then closes it; -1 when
  // the test opened none (a directory index, a link on the way) or it was taken already.
  bool HasStaticFileDescriptor() const { return m_staticFileDescriptor >= 0; }
  int TakeStaticFileDescriptor() {
    const int descriptor = m_staticFileDescriptor;
    m_staticFileDescriptor = -1;
    return descriptor;
  }
  // The file's contents kept from an earlier request, when the static-file test found them still
  // at the file's version (the file was then not opened); null otherwise.
  const std::shared_ptr<const CQNKeptFile>& GetKeptStaticFile() const { return m_staticFileKept; }
  bool IsGet() const { return m_get; }
  bool AcceptsGzip() const { return m_gzip; }
  bool IsHead() const { return m_head; }
  // The header map as "{ 'name': 'value', ... }", with "\" and "'" escaped in names and values so
  // no header can leave its quotes.
  CLunexString HeaderJson() const;

  // ---- executing ----

  // Runs the executor of the complete request once; true when it succeeded (an answer was
  // composed, error pages included). The server lock is taken by the executors that run scripts.
  [[nodiscard]] bool ExecuteRequest(std::mutex& serverLock);

  // Composes the whole answer: status line (empty: "HTTP/1.1 200 OK\r\n"), the headers, the body
  // (gzip-compressed when the client accepts it and the body has at least one block). The body is
  // first Base64-decoded when SetBase64Body was called. Returns the answer's total length.
  uint64_t SetResponse(std::string body, const CLunexString& contentType, const CLunexString& extraHeader,
                       const CLunexString& statusLine);
  // As SetResponse, with the body copied from the view (kept contents are served without a copy
  // of their own first).
  uint64_t SetResponseCopy(std::string_view body, const CLunexString& contentType,
                           const CLunexString& extraHeader, const CLunexString& statusLine);
  // Takes a complete answer, header included, that is sent exactly as it stands (the file-request
  // reply of catalogue requests); clears the pending request.
  void SetRawResponse(std::string answer);
  // Composes the header for a file of size bytes that is then streamed; takes the file.
  void SetFileResponse(std::FILE* file, uint64_t size, const CLunexString& contentType,
                       const CLunexString& extraHeader);
  // Composes the header for the first size bytes of the open file, which then go out straight
  // from it (never through a buffer of ours); takes the descriptor.
  void SetOpenFileResponse(int descriptor, uint64_t size, const CLunexString& contentType,
                           const CLunexString& extraHeader);
  // The error page of the code: "<code text>\r\nURL: <raw URL>" as text/plain, logged. Code 1
  // composes nothing; an unknown code is "400 Bad Request".
  void SendErrorPage(int statusCode);
  // The caching fields of a plain file's answer for the next answer composed, which then has them
  // exactly as if its extra header text had been "Last-Modified: " FormatHttpDate(modified)
  // "Expires: " FormatHttpDate(expires) "Cache-Control: " cacheControl "\r\n" (the extra header
  // given with it must then be empty). The usual answer of a file is composed from them directly.
  void SetFileFields(std::time_t modified, std::time_t expires, const CLunexString& cacheControl) {
    m_fileFields.set = true;
    m_fileFields.modified = modified;
    m_fileFields.expires = expires;
    m_fileFields.cacheControl = cacheControl;
  }
  // Header lines the next composed answer starts from; the extra header text given to it comes
  // after them and wins where both name a field. Cleared once an answer is composed.
  void SetAnswerBaseHeader(const CLunexString& header) { m_baseHeader = header; }
  // The next SetResponse decodes its body from Base64 first.
  void SetBase64Body(bool base64) { m_base64Body = base64; }
  void SetGzip(bool gzip) { m_gzip = gzip; }
  void ClearKeepAlive() { m_keepAlive = false; }
  // The status text of an error code ("404 Not Found"); "400 Bad Request" for an unknown one.
  static const char* StatusTextOf(int statusCode);

  // ---- sending (the connection calls these) ----

  bool IsSending() const { return m_bytesSent < m_totalLength; }
  uint64_t GetTotalLength() const { return m_totalLength; }
  // The length of the body as it goes out (compressed when compressed; 0 for HEAD).
  uint64_t GetBodyLength() const { return m_totalLength - m_headerLength; }
  // The next piece to send, at most maxBytes: framed for chunked answers, read from the streamed
  // file when one is open. False when the file cannot be read (the answer is then ended).
  [[nodiscard]] bool NextPiece(uint64_t maxBytes, double now, std::string& piece, uint64_t& answerBytes);
  // Records that answerBytes of the answer went out; true when the answer is complete (the
  // streamed file is closed and the buffers released).
  bool AdvanceSent(uint64_t answerBytes);
  // What is left to send of an answer held whole in the buffer (neither streamed nor chunked);
  // empty for any other answer.
  std::string_view PendingBufferedBytes() const;
  // Whether the body goes out from an open file (SetOpenFileResponse); what is left of the header
  // before it, the file's descriptor and the offset in it of the next byte to send.
  bool HasFileBody() const { return m_bodyFile >= 0 && IsSending(); }
  std::string_view PendingHeaderBytes() const;
  int GetBodyFile() const { return m_bodyFile; }
  uint64_t GetBodyFileOffset() const {
    return m_bytesSent > m_headerLength ? m_bytesSent - m_headerLength : 0;
  }
  double GetSendStart() const { return m_sendStart; }
  uint64_t GetBytesSent() const { return m_bytesSent; }
  // Drops the answer (a connection that closes).
  void AbandonAnswer();
  // The 408 answer of an idle connection was composed.
  bool TimeoutAnswered() const { return m_timeoutAnswered; }
  void MarkTimeoutAnswered() { m_timeoutAnswered = true; }
  // Whether the connection closes after this answer (protocol errors, keep-alive off).
  bool ClosesAfterAnswer() const { return !m_keepAlive; }

private:
  void CloseStaticFile();
  using CHeaderMap = std::map<std::string, std::string, CQNHeaderNameLess>;

  void ClearPendingRequest();
  // Empties the header map, keeping up to kKeptHeaderNodes of its nodes for the next request's.
  void ReleaseHeaders();
  // The header's value as stored (empty when absent), valid until the headers change.
  std::string_view HeaderValue(const char* name) const;
  void TestStaticFile();
  void ExecuteRedirect();
  void ExecuteNotFound();
  void ExecuteStateReport(std::mutex& serverLock);
  void ExecuteHostRequest(int kind, std::mutex& serverLock);
  // The answer of the body as it goes out: header, then the body unless the request is HEAD.
  uint64_t ComposeAnswer(std::string_view body, const CLunexString& contentType,
                         const CLunexString& extraHeader, const CLunexString& statusLine, bool compressed);
  // ComposeHeader of a plain file's answer from the file fields alone, where nothing else joins
  // them (no base header, extra header, compression or download field); false, nothing written,
  // otherwise.
  bool ComposeFileHeader(std::string& out, const CLunexString& statusLine, const CLunexString& contentType,
                         uint64_t length, const CLunexString& extraHeader, bool compressed,
                         size_t bodyReserve);
  // Writes the answer's header into out, with room reserved for a body of bodyReserve bytes after it.
  void ComposeHeader(std::string& out, const CLunexString& statusLine, const CLunexString& contentType,
                     uint64_t length, const CLunexString& extraHeader, bool compressed, size_t bodyReserve);

  // The pending request.
  CLunexString m_protocol;
  CLunexString m_headerText;
  std::string m_body;
  CLunexString m_rawUrl;
  CLunexString m_mappedUrl;
  CLunexString m_path;
  CLunexString m_query;
  CLunexString m_fullPath;
  CLunexString m_requestLine;
  CLunexString m_clientAddress;
  CLunexString m_peerText;
  CHeaderMap m_headers;
  std::vector<CHeaderMap::node_type> m_spareHeaders;
  CLunexString m_baseHeader;
  struct CFileFields {
    bool set = false;
    std::time_t modified = 0;
    std::time_t expires = 0;
    CLunexString cacheControl;  // keeps its buffer from answer to answer
  } m_fileFields;
  bool m_mapped = false;
  int m_protocolError = 0;

  // The answer: header followed by the body, or the header alone while a file is streamed.
  std::string m_answer;
  std::vector<CQNAnswerField> m_answerFields;  // ComposeHeader's work list, kept for its capacity
  std::FILE* m_file = nullptr;
  int m_bodyFile = -1;  // the open file the body is sent from, owned; -1 for none
  uint64_t m_headerLength = 0;
  uint64_t m_totalLength = 0;
  uint64_t m_bytesSent = 0;
  double m_sendStart = 0;

  bool m_executing = false;
  bool m_complete = false;
  bool m_get = false, m_post = false, m_head = false;
  bool m_catalogueRequest = false, m_stateInfo = false, m_debugger = false, m_directoryRedirect = false;
  bool m_staticFile = false;
  uint64_t m_staticFileSize = UINT64_MAX;
  int64_t m_staticFileWriteTime = 0;
  CQNMimeSettings m_staticFileMime;
  int m_staticFileDescriptor = -1;  // owned until taken
  std::shared_ptr<const CQNKeptFile> m_staticFileKept;
  bool m_keepAlive = false, m_base64Body = false, m_gzip = false, m_chunked = false, m_download = false;
  bool m_timeoutAnswered = false;
};
