// QNSocketRequest.cpp - request set-up, classification, execution and answer composition.
#include "host/server/QNSocketRequest.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "foundation/crypt/ZlibLibrary.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/QNMemBuffer.h"
#include "foundation/web/FormDecoding.h"
#include "foundation/web/TextEncodings.h"
#include "host/server/QNAccessLog.h"
#include "host/server/QNFileServing.h"
#include "host/server/QNMultipartRewrite.h"
#include "host/server/QNRequestHost.h"
#include "host/server/QNServerSettings.h"
#include "host/server/QNSocketServer.h"
#include "host/server/QNStaticFile.h"
#include "host/server/ServerLimits.h"
#include "platform/text/AsciiText.h"

namespace {

// An answer buffer that grew beyond this is released after sending instead of being kept.
constexpr size_t kKeptAnswerCapacity = 131072;

// Compares case as it stands, so ".PHP" does not end with ".php". The length test comes first
// because size() - length would wrap around for a text shorter than the suffix.
bool EndsWithText(const std::string& text, const char* suffix) {
  const size_t length = std::char_traits<char>::length(suffix);
  return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// The blanks trimmed off header names and values.
constexpr std::string_view kHeaderLineBlanks = " \t\r\n";

// Tests the same four characters that kHeaderLineBlanks lists; the two must change together, or
// names and values would be trimmed differently from the forwarded address in SetUp.
constexpr bool IsHeaderLineBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

// The text without header-line blanks at either end (TrimView with kHeaderLineBlanks, inline).
std::string_view TrimHeaderBlanks(std::string_view text) {
  while (!text.empty() && IsHeaderLineBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsHeaderLineBlank(text.back())) text.remove_suffix(1);
  // The result is a view into the caller's text and is empty when the text holds nothing but
  // blanks, which is how the callers recognise a name to skip.
  return text;
}

// Splits "\r\n"-terminated lines with a ':' into the map; an empty name is skipped, and a later
// line replaces an earlier one of the same name. Nodes are taken from the spare ones first, whose
// texts keep their buffers, and a replaced node goes back there.
template <class Map>
void ParseHeaderLines(const std::string& text, size_t start, Map& headers,
                      std::vector<typename Map::node_type>& spare) {
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    // Text after the last line end is dropped, since nothing shows that the line is whole.
    if (end == std::string::npos) break;
    const std::string_view whole(text);
    // Searching within the line only keeps a line without a colon from borrowing the colon of a
    // later one. The first colon splits: "Host: a:80" gives the name "Host" and the value "a:80".
    const size_t colonInLine = whole.substr(start, end - start).find(':');
    if (colonInLine != std::string_view::npos) {
      const size_t colon = start + colonInLine;
      const std::string_view name = TrimHeaderBlanks(whole.substr(start, colon - start));
      const std::string_view value = TrimHeaderBlanks(whole.substr(colon + 1, end - colon - 1));
      if (!name.empty() && spare.empty()) {
        std::string key(name);
        // emplace leaves an existing entry alone, so the older line must be erased first for the
        // later one to win.
        headers.erase(key);
        headers.emplace(std::move(key), std::string(value));
      } else if (!name.empty()) {
        // A node taken out of the map may have its key changed; assigning into it reuses the
        // buffers of the earlier name and value where they are large enough.
        typename Map::node_type node = std::move(spare.back());
        spare.pop_back();
        node.key().assign(name);
        node.mapped().assign(value);
        const auto existing = headers.find(node.key());
        // An equal name has to leave the map before the insert, which would otherwise refuse the
        // new node and keep the old value. The map then holds the later line's spelling as well.
        if (existing != headers.end()) spare.push_back(headers.extract(existing));
        headers.insert(std::move(node));
      }
    }
    // Steps over the two bytes of the line end. The blank line that closes a header block has no
    // colon and so adds nothing.
    start = end + 2;
  }
}

// gzip of the body (zlib level 1, window bits 31, memory level 9) in one pass; false when the
// stream does not end or zlib is missing (the reason is in the log), so the body goes out
// uncompressed.
bool GzipCompress(const std::string& body, std::string& out) {
  const SZlibLibrary* zlib = ZlibLibrary();
  if (zlib == nullptr) return false;
  // zlib reads the allocator members during initialisation; zeroed, they select its own allocator.
  z_stream stream{};
  if (zlib->DeflateInit2(&stream, 1, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  // The bound is asked for after initialisation because it depends on the stream's settings. With
  // that much room a single Z_FINISH call can finish the stream.
  out.resize(zlib->DeflateBound(&stream, static_cast<uLong>(body.size())));
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
  stream.avail_in = static_cast<uInt>(body.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  // avail_in is a uInt, so a longer body would have been cut by the cast above. The size test
  // stands before the Deflate call, so such a body is reported as not compressed instead of being
  // packed in part.
  const bool ended =
      body.size() <= std::numeric_limits<uInt>::max() && zlib->Deflate(&stream, Z_FINISH) == Z_STREAM_END;
  // Cuts the buffer from the upper bound down to the bytes written; total_out is read before the
  // stream is ended.
  out.resize(stream.total_out);
  // Runs on failure too, since a successful DeflateInit2 has allocated state that only this call
  // frees.
  zlib->DeflateEnd(&stream);
  return ended;
}

// Header names compare as CompareNoCaseAscii compares them as C texts: without case, up to the
// first 0 byte. The key is the name up to that byte.
std::string_view FieldKey(std::string_view name) { return name.substr(0, name.find('\0')); }

// Expects names already cut by FieldKey. Together with FieldKeyAfter it must treat the same names
// as equal, or replacing and sorting would disagree.
bool FieldKeysEqual(std::string_view a, std::string_view b) {
  return a.size() == b.size() && EqualsNoCaseAscii(a, b);
}

// Ordering for std::sort that puts greater names first; equal keys give false, as a strict
// ordering requires. "Content-Type" goes before "Content-Length" because 't' is greater than 'l'
// at the first difference.
bool FieldKeyAfter(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    // Compared as unsigned bytes, so bytes above 127 sort after ASCII whether or not char is
    // signed.
    const auto ca = static_cast<unsigned char>(ToLowerAscii(a[i]));
    const auto cb = static_cast<unsigned char>(ToLowerAscii(b[i]));
    if (ca != cb) return ca > cb;
  }
  // When one name is the beginning of the other, the longer one counts as greater and goes out
  // first.
  return a.size() > b.size();
}

// Linear search that gives end() when the name is absent. The iterator must be used before the
// vector is next added to or erased from.
std::vector<CQNAnswerField>::iterator FindAnswerField(std::vector<CQNAnswerField>& fields,
                                                      std::string_view name) {
  const std::string_view key = FieldKey(name);
  return std::find_if(fields.begin(), fields.end(),
                      [key](const CQNAnswerField& field) { return FieldKeysEqual(field.key, key); });
}

// Sets the field, in place of one with an equal name (whose spelling goes with it).
void PutAnswerField(std::vector<CQNAnswerField>& fields, std::string_view name, std::string_view value) {
  // The stored field holds views only, so the texts behind name and value must live until the
  // header is written. A replacement keeps the old position, which does not matter because
  // ComposeHeader sorts afterwards.
  const auto entry = FindAnswerField(fields, name);
  if (entry != fields.end())
    *entry = CQNAnswerField{name, value, FieldKey(name)};
  else
    fields.push_back(CQNAnswerField{name, value, FieldKey(name)});
}

// Does nothing when the name is absent, so callers need not test first.
void EraseAnswerField(std::vector<CQNAnswerField>& fields, std::string_view name) {
  const auto entry = FindAnswerField(fields, name);
  if (entry != fields.end()) fields.erase(entry);
}

// The "\r\n"-terminated lines of the text that hold a ':' before their end, as fields; a line
// whose name is empty is skipped, and text after the last line end is ignored.
void PutAnswerFieldLines(std::vector<CQNAnswerField>& fields, std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) break;
    const std::string_view line = text.substr(start, end - start);
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
      const std::string_view name = TrimHeaderBlanks(line.substr(0, colon));
      // A line with an empty value is still put. It replaces an earlier field of that name, and
      // WriteAnswerHeader leaves out fields without a value, so "Date:" in an extra header removes
      // the Date field.
      if (!name.empty()) PutAnswerField(fields, name, TrimHeaderBlanks(line.substr(colon + 1)));
    }
    start = end + 2;
  }
}

// A textual test on "address:port": it accepts the whole IPv4 range starting with 127 and nothing
// else, so an IPv6 loopback address counts as foreign. It decides who may reach the state report
// and the debugger requests.
bool IsLoopbackAddress(const CLunexString& peerText) { return peerText.compare(0, 4, "127.") == 0; }

// Writes the status line (200 OK when none is given), every field with a value, and the blank
// line, into one buffer sized up front so that the body can follow without a second allocation.
void WriteAnswerHeader(std::string& out, const CLunexString& statusLine,
                       std::span<const CQNAnswerField> fields, size_t bodyReserve) {
  // A status line that is passed in must bring its own "\r\n", as the default does; none is added
  // here.
  const std::string_view status =
      statusLine.IsEmpty() ? std::string_view("HTTP/1.1 200 OK\r\n") : std::string_view(statusLine);
  // The 2 is for the blank line at the end, and the 4 per field is for ": " and "\r\n". Both loops
  // must skip the same fields, or the reserved size would not match what is written.
  size_t size = status.size() + 2;
  for (const CQNAnswerField& field : fields)
    if (!field.value.empty()) size += field.name.size() + field.value.size() + 4;
  out.clear();
  out.reserve(size + bodyReserve);
  out.append(status);
  for (const CQNAnswerField& field : fields) {
    if (field.value.empty()) continue;
    out.append(field.name).append(": ").append(field.value).append("\r\n");
  }
  out.append("\r\n");
}

}  // namespace

// Going through c_str() ends the comparison at the first 0 byte, the same rule FieldKey applies to
// answer fields. The three overloads must give one and the same order, or lookups would miss
// entries that are in the map.
bool CQNHeaderNameLess::operator()(const std::string& a, const std::string& b) const {
  return CompareNoCaseAscii(a.c_str(), b.c_str()) < 0;
}

// Compares a stored name with a C text directly, without a temporary std::string; the overload
// below does the same with the sides swapped.
bool CQNHeaderNameLess::operator()(const std::string& a, const char* b) const {
  return CompareNoCaseAscii(a.c_str(), b) < 0;
}

bool CQNHeaderNameLess::operator()(const char* a, const std::string& b) const {
  return CompareNoCaseAscii(a, b.c_str()) < 0;
}

// The request owns its body file, as a stream or as a descriptor, and the descriptor left from
// resolving the path, so a connection closed in the middle of an answer leaks none of them.
QNSocketRequest::~QNSocketRequest() {
  if (m_file != nullptr) std::fclose(m_file);
  if (m_bodyFile >= 0) close(m_bodyFile);
  CloseStaticFile();
}

// Resetting to -1 makes a second call harmless: both SetUp and the destructor call this without
// knowing whether the descriptor was used.
void QNSocketRequest::CloseStaticFile() {
  if (m_staticFileDescriptor >= 0) close(m_staticFileDescriptor);
  m_staticFileDescriptor = -1;
}

// Must run before SetBody and SetUp, which read the headers parsed here. A text without a line end
// becomes the request line as a whole and leaves the header map empty.
void QNSocketRequest::SetHeaderBlock(const std::string& headerText) {
  m_headerText = headerText;
  const size_t lineEnd = headerText.find("\r\n");
  m_requestLine.assign(headerText, 0, lineEnd);  // keeps its buffer from request to request
  // Empties the map before parsing, so no header of the previous request survives, and its nodes
  // become the spare ones that ParseHeaderLines fills again.
  ReleaseHeaders();
  if (lineEnd != std::string::npos) ParseHeaderLines(headerText, lineEnd + 2, m_headers, m_spareHeaders);
}

// Stores the body in the form the later steps expect. Multipart bodies are rewritten and stay as
// received if that fails. Other bodies with a 0 byte are turned into Base64 and marked by a
// header: the three bytes 'a', 0, 'b' become "YQBi".
void QNSocketRequest::SetBody(std::string body) {
  if (StartsWithNoCaseAscii(HeaderValue("Content-Type"), "multipart/form-data")) {
    std::string rewritten;
    if (RewriteMultipartBody(body, rewritten)) body = std::move(rewritten);
  } else if (body.find('\0') != std::string::npos) {
    QNMemBuffer<char> bytes;
    CLunexString encoded;
    if (body.size() < std::numeric_limits<uint32_t>::max() - 64 &&
        bytes.Alloc(static_cast<uint32_t>(body.size())) != nullptr) {
      body.copy(bytes.GetData(), body.size());
    }
    Base64Encode(bytes, encoded);
    body = std::move(encoded);
    // The entry is erased first because emplace would keep a value of that name sent with the
    // request.
    m_headers.erase("Internal-Encoding");
    m_headers.emplace("Internal-Encoding", "base64");
  }
  m_body = std::move(body);
}

// Prepares the request for Classify: it clears what the previous request on the connection left
// behind, then derives method, path, query and kind. Header block and body must be set before,
// since the keep-alive, gzip and kind decisions read them.
void QNSocketRequest::SetUp(const CLunexString& peerText, const CLunexString& rawUrl,
                            const CLunexString& protocol) {
  m_peerText = peerText;
  m_rawUrl = rawUrl;
  m_protocol = protocol;
  // The first entry of the list is taken as the client, so "a, b" gives "a"; without the header it
  // is the peer without its port. In this code the address only goes into the access log;
  // permissions are decided by m_peerText.
  const std::string_view forwarded = HeaderValue("X-Forwarded-For");
  if (!forwarded.empty())
    m_clientAddress.assign(TrimView(forwarded.substr(0, forwarded.find(',')), kHeaderLineBlanks));
  else
    m_clientAddress.assign(peerText, 0, peerText.find(':'));
  // The object is reused from request to request, so a flag not cleared here would carry over and
  // could change how the next request is classified.
  m_get = m_post = m_head = false;
  m_catalogueRequest = m_stateInfo = m_debugger = m_directoryRedirect = m_staticFile = false;
  m_keepAlive = m_base64Body = m_gzip = m_chunked = m_download = m_timeoutAnswered = false;
  m_protocolError = 0;
  m_baseHeader.Empty();
  m_fullPath.Empty();
  // The largest value stands for a size that is not known, which cannot be confused with an empty
  // file of size 0.
  m_staticFileSize = UINT64_MAX;
  m_staticFileWriteTime = 0;
  static const CQNMimeSettings kDefaultMime;
  m_staticFileMime = kDefaultMime;
  m_staticFileKept.reset();
  CloseStaticFile();
  // The value compares as a C text, up to a 0 byte.
  const std::string_view connection = HeaderValue("Connection");
  // Keep-alive has to be asked for in exactly this word; a missing header leaves the connection to
  // be closed after the answer.
  m_keepAlive = EqualsNoCaseAscii(connection.substr(0, connection.find('\0')), "keep-alive");
  if (ServerSettings().gzipEncoding) {
    const std::string_view accepted = HeaderValue("Accept-Encoding");
    // This only records that the client accepts gzip. SetResponse drops it for small bodies, and
    // ComposeHeader sets it anew from the field really written.
    m_gzip = accepted.find("gzip") != std::string_view::npos || accepted.find('*') != std::string_view::npos;
  }
  m_executing = false;
  // Both texts are emptied by ClearPendingRequest, so a request already answered cannot pass as
  // complete again without new input.
  m_complete = !m_headerText.empty() && !m_rawUrl.empty();
  m_mapped = MapUrl(m_rawUrl, m_mappedUrl);
  // Without a '?' the position is npos: the path is then the whole text and the query is empty.
  const size_t question = m_mappedUrl.rfind('?');
  m_path = m_mappedUrl.substr(0, question);
  m_query = question == std::string::npos ? CLunexString() : CLunexString(m_mappedUrl.substr(question + 1));
  // A blank must follow the method name, so "GETX" is not taken for GET. The size test before it
  // keeps the index inside the text.
  auto methodIs = [this](const char* method) {
    const size_t length = std::char_traits<char>::length(method);
    return StartsWithNoCaseAscii(m_headerText, method) && m_headerText.size() > length &&
           (m_headerText[length] == ' ' || m_headerText[length] == '\t');
  };
  m_get = methodIs("GET");
  m_post = !m_get && methodIs("POST");
  m_head = !m_get && !m_post && methodIs("HEAD");
  if (!m_mapped) {
    // Position 0 or 1 accepts the name with or without the leading slash. Only URLs that are not
    // mapped are looked at, so a virtual directory keeps its own names.
    const int stateAt = m_path.Find("SERVER_STATE_INFO");
    const int debuggerAt = m_path.Find("ORBISK_DEBUGGER");
    if (stateAt == 0 || stateAt == 1) {
      m_stateInfo = true;
      // Leaving here, as in the debugger branch below, skips the file test, so a file of the same
      // name cannot take over the address. Whether the caller may see the report is decided in
      // ExecuteStateReport.
      return;
    }
    if (debuggerAt == 0 || debuggerAt == 1) {
      m_debugger = true;
      return;
    }
  }
  const size_t lastDot = m_path.rfind('.');
  const size_t lastSlash = m_path.rfind('/');
  // Decides by shape whether the URL may be meant for the host rather than for a file: it has a
  // body or a query, a known ending, or no extension in its last part. "/v1.2/list" qualifies
  // because its last dot (3) lies before its last slash (5); "/img/logo.png" does not.
  const bool candidate = !m_body.empty() || !m_query.empty() || EndsWithText(m_path, "/") ||
                         m_path.compare(0, 5, "/quin") == 0 || EndsWithText(m_path, ".lnso") ||
                         EndsWithText(m_path, ".php") || EndsWithText(m_path, ".cgi") ||
                         m_path.find("/index.") != std::string::npos || lastDot == std::string::npos ||
                         (lastSlash != std::string::npos && lastDot < lastSlash);
  if (candidate && !m_mapped && (m_get || m_post)) {
    const std::string_view accept = HeaderValue("Accept");
    const std::string_view considered = accept.substr(0, accept.find("q="));
    m_catalogueRequest =
        accept.empty() || considered.find("*/") != std::string::npos ||
        considered.find("text/") != std::string::npos || considered.find("/xhtml") != std::string::npos ||
        considered.find("/xml") != std::string::npos || considered.find("/html") != std::string::npos;
  }
  // Runs last because an existing file overrules the catalogue guess made above.
  if (m_complete && (m_get || m_post || m_head)) TestStaticFile();
}

// Looks the path up in the file system and sets either m_staticFile with the file's details or
// m_directoryRedirect. When neither applies, the flags stay as SetUp left them.
void QNSocketRequest::TestStaticFile() {
  // A mapped path names a folder of the file system; the raw URL says which virtual directory.
  const CLunexString urlPath = m_mapped ? CLunexString(m_rawUrl.substr(0, m_rawUrl.rfind('?'))) : m_path;
  CLunexString fullPath;
  uint64_t size = UINT64_MAX;
  int64_t writeTime = 0;
  int descriptor = -1;
  const EQNPathKind kind =
      ResolveRequestPath(urlPath, m_mapped, fullPath, &size, &writeTime, &descriptor, &m_staticFileKept);
  // Stored at once, before any return, so that CloseStaticFile closes the descriptor even when the
  // path turns out to be no file to serve.
  m_staticFileDescriptor = descriptor;
  bool found = kind == EQNPathKind::File;
  if (kind == EQNPathKind::Directory) {
    // A folder asked for without its final slash is redirected, because a browser resolves
    // relative links against the last slash: from "/docs" the link "a.css" would lead to "/a.css"
    // instead of "/docs/a.css".
    if (!m_path.empty() && m_path.back() != '/' && m_path.back() != '\\') {
      m_path += '/';
      m_directoryRedirect = true;
    } else {
      found = FindDirectoryIndex(fullPath, fullPath);
      // Size and time from the lookup above belong to the folder, not to the index file found in
      // it, so they go back to their unset values.
      size = UINT64_MAX;
      writeTime = 0;
    }
  }
  if (!found) return;
  m_staticFile = true;
  // Keeps the flags consistent: a request served from a file is not also a catalogue request.
  m_catalogueRequest = false;
  m_fullPath = fullPath;
  m_staticFileSize = size;
  m_staticFileWriteTime = writeTime;
  GetMimeSettings(fullPath, m_staticFileMime);
  // A query that begins with "download" makes ComposeHeader add "Content-Disposition: attachment",
  // so the browser saves the file instead of showing it.
  m_download = StartsWithNoCaseAscii(m_query, "download");
}

// Marks the request complete and not executing so that ExecuteRequest accepts it although its head
// or body was not fully read. Clearing keep-alive makes the answer say "Connection: close".
void QNSocketRequest::SetProtocolError(int statusCode) {
  m_protocolError = statusCode;
  m_complete = true;
  m_executing = false;
  m_keepAlive = false;
}

// The order of the tests is the priority. An answer being sent and an incomplete request come
// first, then a refusal, and only then the flags from SetUp, of which several may be set: a folder
// to redirect can also be a catalogue candidate.
EQNRequestClass QNSocketRequest::Classify() const {
  if (IsSending()) return EQNRequestClass::Sending;
  if (!m_complete) return EQNRequestClass::Waiting;
  if (m_protocolError != 0) return EQNRequestClass::ProtocolError;
  if (m_staticFile) return EQNRequestClass::StaticFile;
  if (m_directoryRedirect) return EQNRequestClass::DirectoryRedirect;
  if (m_stateInfo) return EQNRequestClass::ServerStateInfo;
  if (m_debugger) return EQNRequestClass::DebuggerRequest;
  if (m_catalogueRequest) return EQNRequestClass::CatalogueRequest;
  return EQNRequestClass::NotFound;
}

// The view points into the header map and ends with ClearPendingRequest, which the response
// setters call. A missing header and an empty one look the same.
std::string_view QNSocketRequest::HeaderValue(const char* name) const {
  const auto entry = m_headers.find(name);
  return entry == m_headers.end() ? std::string_view() : std::string_view(entry->second);
}

// Gives a copy, for callers that need the value after the response has been set.
CLunexString QNSocketRequest::GetHeader(const char* name) const {
  const auto entry = m_headers.find(name);
  return entry == m_headers.end() ? CLunexString() : CLunexString(entry->second);
}

// Writes the headers as one object with texts in single quotes, for example { 'Host': 'a' }; that
// is why the quote is escaped along with the backslash.
CLunexString QNSocketRequest::HeaderJson() const {
  auto escaped = [](const std::string& text) {
    std::string out;
    for (char ch : text) {
      if (ch == '\\' || ch == '\'') out += '\\';
      out += ch;
    }
    return out;
  };
  CLunexString json = "{";
  for (const auto& [name, value] : m_headers) json += " '" + escaped(name) + "': '" + escaped(value) + "',";
  // Removes the comma after the last entry. Without headers the text is still "{", nothing is
  // removed and the result is "{ }".
  if (json.back() == ',') json.pop_back();
  json += " }";
  return json;
}

// Runs the request once and leaves its answer in the members for sending. False means that nothing
// was done because it is already executing or not complete. The lock is handed on rather than
// taken here, so refusals, redirects and not-found answers do not wait for it.
bool QNSocketRequest::ExecuteRequest(std::mutex& serverLock) {
  if (m_executing || !m_complete) return false;
  m_executing = true;
  // Must come before m_complete is cleared, since Classify reports an incomplete request as
  // Waiting.
  const EQNRequestClass kind = Classify();
  m_complete = false;
  switch (kind) {
    case EQNRequestClass::ProtocolError:
      SendErrorPage(m_protocolError);
      break;
    case EQNRequestClass::StaticFile:
      ServeFile(*this, serverLock);
      break;
    case EQNRequestClass::DirectoryRedirect:
      ExecuteRedirect();
      break;
    case EQNRequestClass::ServerStateInfo:
      ExecuteStateReport(serverLock);
      break;
    case EQNRequestClass::DebuggerRequest:
      ExecuteHostRequest(static_cast<int>(EQNHostRequestKind::DebuggerRequest), serverLock);
      break;
    case EQNRequestClass::CatalogueRequest:
      ExecuteHostRequest(static_cast<int>(EQNHostRequestKind::CatalogueRequest), serverLock);
      break;
    default:
      ExecuteNotFound();
      break;
  }
  return true;
}

void QNSocketRequest::ExecuteNotFound() {
  // 404 is for the methods the server handles; another method gets 403, whatever its URL.
  const int status = (m_get || m_post || m_head) ? 404 : 403;
  WriteAccessLog(m_clientAddress, m_requestLine, status, 0);
  SendErrorPage(status);
}

void QNSocketRequest::ExecuteRedirect() {
  // The path already has the slash TestStaticFile appended, and the query is put back: "/docs?x=1"
  // is sent to "/docs/?x=1".
  CLunexString location = "Location: " + m_path;
  if (!m_query.empty()) location += "?" + m_query;
  location += "\r\n";
  const CLunexString path = m_path;
  SetResponse("Redirect to " + path, "text/plain", location, "HTTP/1.1 301 Moved Permanently\r\n");
}

void QNSocketRequest::ExecuteHostRequest(int kind, std::mutex& serverLock) {
  const auto hostKind = static_cast<EQNHostRequestKind>(kind);
  const CQNServerSettings& settings = ServerSettings();
  // Remote-control hooks answer only when switched on and only to this machine; the socket's
  // peer decides, never a forwarded-for header.
  const bool permitted = hostKind != EQNHostRequestKind::DebuggerRequest ||
                         (settings.enableDebugger && IsLoopbackAddress(m_peerText));
  bool answered = false;
  // Without a registered host, or without permission, the host is not called and the request ends
  // in the 404 below, so a caller cannot tell a refusal from an unknown URL.
  if (IQNRequestHost* host = GetRequestHost(); host != nullptr && permitted) {
    // Held only while the host runs; the guard ends with this block, before a 404 is logged and
    // composed.
    CQNScriptRunLock guard(serverLock);
    if (hostKind == EQNHostRequestKind::CatalogueRequest) {
      CQNRequestTimerScope timer;
      answered = host->ExecuteHostRequest(hostKind, *this);
    } else {
      answered = host->ExecuteHostRequest(hostKind, *this);
    }
  }
  if (!answered) {
    WriteAccessLog(m_clientAddress, m_requestLine, 404, 0);
    SendErrorPage(404);
  }
}

void QNSocketRequest::ExecuteStateReport(std::mutex& serverLock) {
  const CQNServerSettings& settings = ServerSettings();
  // Switched off or asked for from another machine, the report answers 404 just as an unknown URL
  // does.
  if (!settings.enableStateInfo || !IsLoopbackAddress(m_peerText)) {
    WriteAccessLog(m_clientAddress, m_requestLine, 404, 0);
    SendErrorPage(404);
    return;
  }
  CLunexString report;
  {
    // The lock covers only building the text. SetResponse may compress it, and that happens after
    // the lock is released.
    std::lock_guard<std::mutex> guard(serverLock);  // the report reads the store
    report = BuildServerStateReport();
  }
  // The empty status line stands for 200 OK, filled in by WriteAnswerHeader.
  SetResponse(report, "text/plain", "", "");
}

const char* QNSocketRequest::StatusTextOf(int statusCode) {
  struct CStatusText {
    int code;
    const char* text;
  };
  static constexpr CStatusText kTexts[] = {
      {401, "401 Unauthorized"},
      {402, "402 Payment Required"},
      {403, "403 Forbidden"},
      {404, "404 Not Found"},
      {405, "405 Method Not Allowed"},
      {406, "406 Not Acceptable"},
      {407, "407 Proxy Authentication Required"},
      {408, "408 Request Timeout"},
      {409, "409 Conflict"},
      {410, "410 Gone"},
      {411, "411 Length Required"},
      {412, "412 Precondition Failed"},
      {413, "413 Request Entity Too Large"},
      {414, "414 Request-URI Too Long"},
      {415, "415 Unsupported Media Type"},
      {416, "416 Requested Range Not Satisfiable"},
      {417, "417 Expectation Failed"},
      {431, "431 Request Header Fields Too Large"},
      {500, "500 Internal Server Error"},
      {501, "501 Not Implemented"},
      {502, "502 Bad Gateway"},
      {503, "503 Service Unavailable"},
      {504, "504 Gateway Timeout"},
      {505, "505 HTTP Version Not Supported"},
  };
  for (const CStatusText& entry : kTexts)
    if (entry.code == statusCode) return entry.text;
  // Codes not in the table fall back to this text, so 418 is answered as 400. The returned
  // pointers are to literals and stay valid.
  return "400 Bad Request";
}

void QNSocketRequest::SendErrorPage(int statusCode) {
  // Code 1 asks for no page: the answer is left as it stands.
  if (statusCode == 1) return;
  const char* status = StatusTextOf(statusCode);
  QNLogTrace::GetInstance().GetStream()
      << "[SOCKETSERVER: request error: " << status << ", url " << m_rawUrl << "]\n";
  const CLunexString rawUrl = m_rawUrl;
  // The body names the status and the requested URL as plain text. The header lets caches keep the
  // page for 3600 seconds, one hour.
  SetResponse(CLunexString(status) + "\r\nURL: " + rawUrl, "text/plain",
              "Cache-Control: public, max-age=3600\r\n", CLunexString("HTTP/1.1 ") + status + "\r\n");
}

void QNSocketRequest::ReleaseHeaders() {
  // Extracting keeps each node and its text buffers for the next request. The limit bounds what a
  // connection retains after a request with very many headers; the rest is freed by clear().
  while (!m_headers.empty() && m_spareHeaders.size() < kKeptHeaderNodes)
    m_spareHeaders.push_back(m_headers.extract(m_headers.begin()));
  m_headers.clear();
}

// Run by each response setter, since the request data is not needed once its answer exists.
// Request line, path and query stay readable; headers, body and raw URL do not.
void QNSocketRequest::ClearPendingRequest() {
  m_headerText.Empty();
  ReleaseHeaders();
  m_body.clear();
  m_rawUrl.Empty();
}

// Takes the body by value, so it stays intact when the request's texts are cleared. The order
// matters: Base64 is decoded first, then the size decides about gzip, and the header is composed
// last, when the final length is known. Returns the length of header and body.
uint64_t QNSocketRequest::SetResponse(std::string body, const CLunexString& contentType,
                                      const CLunexString& extraHeader, const CLunexString& statusLine) {
  if (m_base64Body) {
    QNMemBuffer<char> decoded;
    // When decoding fails the body goes out as it was given. A null data pointer, possible for an
    // empty result, is replaced by an empty text.
    if (Base64Decode(body, decoded))
      body.assign(decoded.GetData() == nullptr ? "" : decoded.GetData(), decoded.GetLength());
    m_base64Body = false;
  }
  ClearPendingRequest();
  // A body shorter than one send block goes out uncompressed.
  if (body.size() < static_cast<size_t>(ServerSettings().tcpBlockSize)) m_gzip = false;
  bool compressed = false;
  if (m_gzip) {
    std::string packed;
    // On failure the body is untouched and compressed stays false, so the answer does not claim a
    // gzip encoding.
    compressed = GzipCompress(body, packed);
    if (compressed) body = std::move(packed);
  }
  return ComposeAnswer(body, contentType, extraHeader, statusLine, compressed);
}

// The body must not point into the request's headers, body or raw URL, nor into m_answer: on the
// direct path those are cleared or overwritten before the view is read.
uint64_t QNSocketRequest::SetResponseCopy(std::string_view body, const CLunexString& contentType,
                                          const CLunexString& extraHeader, const CLunexString& statusLine) {
  // Only a body that goes out as it stands is composed straight from the view.
  if (m_base64Body || (m_gzip && body.size() >= static_cast<size_t>(ServerSettings().tcpBlockSize)))
    return SetResponse(std::string(body), contentType, extraHeader, statusLine);
  ClearPendingRequest();
  m_gzip = false;
  return ComposeAnswer(body, contentType, extraHeader, statusLine, false);
}

uint64_t QNSocketRequest::ComposeAnswer(std::string_view body, const CLunexString& contentType,
                                        const CLunexString& extraHeader, const CLunexString& statusLine,
                                        bool compressed) {
  // The body size is passed twice: as the Content-Length and as room to reserve, so that appending
  // the body needs no new allocation.
  ComposeHeader(m_answer, statusLine, contentType, body.size(), extraHeader, compressed, body.size());
  m_headerLength = m_answer.size();
  // A HEAD answer announces the length without sending the body. With a header of 180 bytes and a
  // body of 500 the total is 680, but 180 for HEAD.
  if (!m_head) m_answer += body;
  m_totalLength = m_answer.size();
  m_bytesSent = 0;
  return m_totalLength;
}

void QNSocketRequest::SetRawResponse(std::string answer) {
  ClearPendingRequest();
  if (m_bodyFile >= 0) {
    close(m_bodyFile);
    m_bodyFile = -1;
  }
  m_answer = std::move(answer);
  // The whole text counts as header, so NextPiece sends it unchanged even if m_chunked is still
  // set.
  m_headerLength = m_totalLength = m_answer.size();
  m_bytesSent = 0;
}

// Takes over the open stream, which NextPiece reads from its current position; size must be the
// number of bytes that follow there. Only the header is placed in m_answer.
void QNSocketRequest::SetFileResponse(std::FILE* file, uint64_t size, const CLunexString& contentType,
                                      const CLunexString& extraHeader) {
  ClearPendingRequest();
  m_gzip = false;
  if (m_file != nullptr) std::fclose(m_file);
  m_file = file;
  ComposeHeader(m_answer, "HTTP/1.1 200 OK\r\n", contentType, size, extraHeader, false, 0);
  m_headerLength = m_answer.size();
  m_totalLength = m_headerLength + (m_head ? 0 : size);
  m_bytesSent = 0;
  // Nothing will be read for HEAD, so the file is closed at once; the header already states its
  // size.
  if (m_head) {
    std::fclose(m_file);
    m_file = nullptr;
  }
}

// Takes over the descriptor. It is read by offset with pread, so its own file position plays no
// part.
void QNSocketRequest::SetOpenFileResponse(int descriptor, uint64_t size, const CLunexString& contentType,
                                          const CLunexString& extraHeader) {
  ClearPendingRequest();
  m_gzip = false;
  ComposeHeader(m_answer, "HTTP/1.1 200 OK\r\n", contentType, size, extraHeader, false, 0);
  // Assigned only after ComposeHeader, which closes whatever m_bodyFile holds; set earlier, the
  // new file would be closed before its first byte was read.
  m_bodyFile = descriptor;
  m_headerLength = m_answer.size();
  m_totalLength = m_headerLength + (m_head ? 0 : size);
  m_bytesSent = 0;
  if (m_head) {
    close(m_bodyFile);
    m_bodyFile = -1;
  }
}

// Short way for a plain file answer with a fixed set of fields, without searching or sorting.
// False means that out is untouched and ComposeHeader must go the general way; both ways have to
// give the same fields in the same order.
bool QNSocketRequest::ComposeFileHeader(std::string& out, const CLunexString& statusLine,
                                        const CLunexString& contentType, uint64_t length,
                                        const CLunexString& extraHeader, bool compressed,
                                        size_t bodyReserve) {
  // A Cache-Control value with a line end in it would split into lines of its own in the text.
  if (!m_baseHeader.IsEmpty() || !extraHeader.IsEmpty() || compressed || m_download ||
      m_fileFields.cacheControl.find('\n') != std::string::npos)
    return false;
  // Three views, all valid until the header is written.
  const std::string_view date = FormatHttpDateView(std::time(nullptr));
  const std::string_view modified = FormatHttpDateView(m_fileFields.modified);
  const std::string_view expires = FormatHttpDateView(m_fileFields.expires);
  // The date must be long enough to have its line end of two bytes cut off below.
  if (date.size() < 2 || modified.empty() || expires.empty()) return false;
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof(digits), length).ptr;
  // The fields in the order the general composer gives them: descending by name.
  const CQNAnswerField fields[] = {
      {"Last-Modified", TrimHeaderBlanks(modified), {}},
      {"Expires", TrimHeaderBlanks(expires), {}},
      {"Date", date.substr(0, date.size() - 2), {}},
      {"Content-Type", contentType, {}},
      {"Content-Length", std::string_view(digits, static_cast<size_t>(end - digits)), {}},
      {"Connection", m_keepAlive ? "keep-alive" : "close", {}},
      {"Cache-Control", TrimHeaderBlanks(m_fileFields.cacheControl), {}},
  };
  WriteAnswerHeader(out, statusLine, fields, m_head ? 0 : bodyReserve);
  // What the general composer reads back from the fields it wrote.
  m_gzip = false;
  // These flags must end up as the general way would leave them for such an answer. m_keepAlive
  // needs no change, because the Connection field was written from it.
  m_chunked = false;
  m_base64Body = false;
  return true;
}

void QNSocketRequest::ComposeHeader(std::string& out, const CLunexString& statusLine,
                                    const CLunexString& contentType, uint64_t length,
                                    const CLunexString& extraHeader, bool compressed, size_t bodyReserve) {
  // The fields are views into the texts they come from (all alive until the header is written),
  // so composing costs no allocation per field; a name replaces an equal one (without case), and
  // the fields go out in descending order of their names.
  // A new answer replaces one whose body was to come from an open file.
  if (m_bodyFile >= 0) {
    close(m_bodyFile);
    m_bodyFile = -1;
  }
  // Declared out here because the fields keep views into this text until the header is written.
  CLunexString fileFieldsText;
  const CLunexString* extra = &extraHeader;
  if (m_fileFields.set) {
    // The file fields hold for one answer only. They are cleared before either way is taken, so
    // the next answer does not inherit them.
    m_fileFields.set = false;
    if (ComposeFileHeader(out, statusLine, contentType, length, extraHeader, compressed, bodyReserve)) return;
    fileFieldsText = extraHeader;
    fileFieldsText += "Last-Modified: ";
    // The formatted date brings its own line end, which is why only the Cache-Control line gets
    // one added.
    fileFieldsText += FormatHttpDate(m_fileFields.modified);
    fileFieldsText += "Expires: ";
    fileFieldsText += FormatHttpDate(m_fileFields.expires);
    fileFieldsText += "Cache-Control: ";
    fileFieldsText += m_fileFields.cacheControl;
    fileFieldsText += "\r\n";
    extra = &fileFieldsText;
  }
  std::vector<CQNAnswerField>& fields = m_answerFields;
  fields.clear();
  CLunexString date = FormatHttpDate(std::time(nullptr));
  if (date.size() >= 2) date.resize(date.size() - 2);
  // The order of these steps is the precedence. The defaults come first, the base header may
  // replace them, and the extra header may replace both. Encoding and length fields are settled
  // afterwards, so a caller's Content-Length cannot contradict the real one.
  PutAnswerField(fields, "Date", date);
  if (!contentType.IsEmpty()) PutAnswerField(fields, "Content-Type", contentType);
  PutAnswerField(fields, "Connection", m_keepAlive ? "keep-alive" : "close");
  // Moved into a local text because the base header serves one answer only, while the views into
  // it must last until the end of this method.
  const CLunexString baseHeader = std::move(m_baseHeader);
  m_baseHeader.Empty();
  PutAnswerFieldLines(fields, baseHeader);
  PutAnswerFieldLines(fields, *extra);
  if (compressed)
    PutAnswerField(fields, "Content-Encoding", "gzip");
  else
    EraseAnswerField(fields, "Content-Encoding");
  if (m_download) PutAnswerField(fields, "Content-Disposition", "attachment");
  auto equalsNoCase = [&fields](std::string_view name, std::string_view value) {
    const auto entry = FindAnswerField(fields, name);
    return entry != fields.end() && EqualsNoCaseAscii(entry->value, value);
  };
  char digits[24];
  if (equalsNoCase("Transfer-Encoding", "chunked")) {
    // With chunked encoding the chunks mark the end, and HTTP does not allow a Content-Length
    // beside it. In the other branch a Transfer-Encoding of another value is removed, since only
    // chunked framing is produced here.
    EraseAnswerField(fields, "Content-Length");
  } else {
    const auto end = std::to_chars(digits, digits + sizeof(digits), length).ptr;
    PutAnswerField(fields, "Content-Length", std::string_view(digits, static_cast<size_t>(end - digits)));
    EraseAnswerField(fields, "Transfer-Encoding");
  }
  // The flags follow the finished fields, not the wishes set before. An extra header with
  // "Connection: close" thus also turns off m_keepAlive.
  m_gzip = equalsNoCase("Content-Encoding", "gzip");
  m_chunked = equalsNoCase("Transfer-Encoding", "chunked");
  m_keepAlive = equalsNoCase("Connection", "keep-alive");
  m_base64Body = false;
  std::sort(fields.begin(), fields.end(),
            [](const CQNAnswerField& a, const CQNAnswerField& b) { return FieldKeyAfter(a.key, b.key); });
  WriteAnswerHeader(out, statusLine, fields, m_head ? 0 : bodyReserve);
  // The views would outlive the local texts they point to; clearing keeps only the vector's
  // storage for the next answer.
  fields.clear();
}

// Gives the next bytes to send without moving on; the caller reports answerBytes to AdvanceSent.
// With chunks the piece is longer than answerBytes, as framing is not counted. True with an empty
// piece means nothing to send, false that the file could not be read. A stream file moves on with
// each call, so its pieces must not be fetched twice.
bool QNSocketRequest::NextPiece(uint64_t maxBytes, double now, std::string& piece, uint64_t& answerBytes) {
  piece.clear();
  answerBytes = 0;
  if (!IsSending() || maxBytes == 0) return true;
  if (m_bytesSent == 0) m_sendStart = now;
  if (m_bytesSent < m_headerLength && (m_file != nullptr || m_bodyFile >= 0 || m_chunked)) {
    // Before a streamed file or chunks the header goes out alone, never chunk-framed; a buffered
    // answer sends header and body in the same steps.
    answerBytes = std::min<uint64_t>(maxBytes, m_headerLength - m_bytesSent);
    piece.assign(m_answer, m_bytesSent, answerBytes);
    return true;
  }
  const uint64_t left = m_totalLength - m_bytesSent;
  answerBytes = std::min<uint64_t>(maxBytes, left);
  if (m_file != nullptr && m_bytesSent >= m_headerLength) {
    piece.resize(answerBytes);
    // A short read means the announced length cannot be met, so the piece is dropped and the
    // failure reported.
    if (std::fread(piece.data(), 1, answerBytes, m_file) != answerBytes) {
      piece.clear();
      answerBytes = 0;
      return false;
    }
  } else if (m_bodyFile >= 0 && m_bytesSent >= m_headerLength) {
    piece.resize(answerBytes);
    // pread may return fewer bytes than asked for, so it is repeated until the piece is full. A
    // signal only restarts the call; 0 means the file ended before its announced size and counts
    // as a failure.
    for (uint64_t done = 0; done < answerBytes;) {
      const ssize_t got = pread(m_bodyFile, piece.data() + done, answerBytes - done,
                                static_cast<off_t>(GetBodyFileOffset() + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        piece.clear();
        answerBytes = 0;
        return false;
      }
      done += static_cast<uint64_t>(got);
    }
  } else {
    piece.assign(m_answer, m_bytesSent, answerBytes);
  }
  if (m_chunked) {
    char frame[24];
    // The chunk size is in hexadecimal with at least four digits: 300 bytes give "012c". The piece
    // that takes all that is left also carries the closing chunk of size 0.
    std::snprintf(frame, sizeof(frame), "%04llx\r\n", static_cast<unsigned long long>(answerBytes));
    piece = frame + piece + (answerBytes == left ? "\r\n0\r\n\r\n" : "\r\n");
  }
  return true;
}

// Lets an answer held whole in the buffer be sent without copying it into a piece. The view is
// empty for file and chunked answers, which must go through NextPiece, and it is valid until
// m_answer changes.
std::string_view QNSocketRequest::PendingBufferedBytes() const {
  if (!IsSending() || m_file != nullptr || m_bodyFile >= 0 || m_chunked || m_answer.size() < m_totalLength)
    return {};
  return std::string_view(m_answer).substr(m_bytesSent, m_totalLength - m_bytesSent);
}

// The unsent rest of the header alone, also for answers whose body comes from a file; empty once
// the header is out.
std::string_view QNSocketRequest::PendingHeaderBytes() const {
  if (m_bytesSent >= m_headerLength || m_answer.size() < m_headerLength) return {};
  return std::string_view(m_answer).substr(m_bytesSent, m_headerLength - m_bytesSent);
}

// Counts answer bytes, without chunk framing. True means the answer is complete and its file and
// buffer have been released, so views into the buffer must not be used afterwards.
bool QNSocketRequest::AdvanceSent(uint64_t answerBytes) {
  m_bytesSent += answerBytes;
  if (IsSending()) return false;
  AbandonAnswer();
  return true;
}

void QNSocketRequest::AbandonAnswer() {
  if (m_file != nullptr) {
    std::fclose(m_file);
    m_file = nullptr;
  }
  if (m_bodyFile >= 0) {
    close(m_bodyFile);
    m_bodyFile = -1;
  }
  // clear() would keep the capacity, so one large answer would hold its memory for as long as the
  // connection lives; swapping with an empty string frees it.
  if (m_answer.capacity() > kKeptAnswerCapacity) {
    std::string().swap(m_answer);
  } else {
    m_answer.clear();
  }
  // With all lengths at 0 nothing is left to send. m_keepAlive is not touched and can still be
  // read after the answer has ended.
  m_headerLength = m_totalLength = m_bytesSent = 0;
}
