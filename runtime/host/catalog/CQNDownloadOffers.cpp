// CQNDownloadOffers.cpp - the session's offered files and the answer to a download request.
#include "host/catalog/CQNDownloadOffers.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

#include "foundation/files/Utf8Conv.h"
#include "foundation/log/QNLogTrace.h"
#include "host/server/QNAccessLog.h"
#include "host/server/QNSocketRequest.h"
#include "platform/files/FileSystem.h"
#include "platform/system/SystemInfo.h"
#include "platform/text/Unicode.h"

namespace {

// Keeps the files each browser session may download and turns a token from a request back into one
// of them. Offer stores a path and name under a slot and hands out a random token, MakeDownloadUrl
// puts it into a link, and AnswerDownloadRequest looks it up with Find and passes the opened file
// to the request. The offers live in one process-wide table whose lock is not recursive, so no
// table method may call another while holding it.
constexpr size_t kDownloadTokenBytes = 16;

struct CSlotOffer {
  CLunexString token;
  CQNDownloadOffers::COffer offer;
};

// Session path -> slot -> offer.
struct CDownloadTable {
  std::mutex lock;
  std::map<CLunexString, std::map<CLunexString, CSlotOffer>> sessions;
};

CDownloadTable& DownloadTable() {
  static CDownloadTable table;
  return table;
}

CLunexString NewDownloadToken() {
  unsigned char bytes[kDownloadTokenBytes];
  // Without random bytes the token stays empty, which Offer takes as failure and never stores.
  if (!FillRandomBytes(bytes, sizeof bytes)) return {};
  CLunexString token;
  BytesToHex(static_cast<int>(sizeof bytes), bytes, token);
  return token;
}

bool IsUnreservedUrlByte(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
         byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

// Every byte but the unreserved ones as "%XX", so the text travels unchanged in a query or a
// header's extended value.
std::string PercentEncodeBytes(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    // The byte must be unsigned before the shift, as a negative char would index outside the
    // digits. 0xC3 gives 12 and 3, so "%C3".
    const auto byte = static_cast<unsigned char>(ch);
    if (IsUnreservedUrlByte(byte)) {
      out += ch;
    } else {
      out += '%';
      out += kDigits[byte >> 4];
      out += kDigits[byte & 0x0F];
    }
  }
  return out;
}

// The name as a quoted-string of plain ASCII: one '_' for every character that would not stand
// there safely.
std::string AsciiFallbackName(std::string_view name) {
  std::string out;
  size_t position = 0;
  while (position < name.size()) {
    // The decoder moves position past the whole character, so the loop has no step of its own and
    // a two-byte character gives one '_': "Maß.xml" becomes "Ma_.xml".
    const char32_t code = DecodeUtf8CodePointOrReplacement(name, position);
    const bool plain = code >= 0x20 && code < 0x7F && code != '"' && code != '\\';
    out += plain ? static_cast<char>(code) : '_';
  }
  return out.empty() ? std::string("download") : out;
}

CLunexString DownloadContentType(const CLunexString& name) {
  // Only the text after the last dot counts: "a.XML" is XML, while "a.xml.zip" and a name without
  // a dot are plain bytes.
  const size_t dot = name.rfind('.');
  if (dot != CLunexString::npos && CLunexString(name.substr(dot + 1)).CompareNoCase("xml") == 0)
    return "application/xml";
  return "application/octet-stream";
}

void LogDownloadRefusal(const CLunexString& sessionPath, const char* reason) {
  QNLogTrace::GetInstance().GetStream()
      << "[SOCKETSERVER: download for '" << sessionPath << "' not answered: " << reason << "]\n";
}

}  // namespace

CLunexString CQNDownloadOffers::Offer(const CLunexString& sessionPath, const CLunexString& slot,
                                      const CLunexString& path, const CLunexString& name) {
  if (sessionPath.IsEmpty() || slot.IsEmpty() || path.IsEmpty()) return {};
  CDownloadTable& table = DownloadTable();
  std::lock_guard<std::mutex> guard(table.lock);
  // Creates the session's entry when it has none. The reference holds only under the lock, since
  // another thread may erase the session.
  std::map<CLunexString, CSlotOffer>& slots = table.sessions[sessionPath];
  const auto existing = slots.find(slot);
  if (existing != slots.end() && existing->second.offer.path == path && existing->second.offer.name == name)
    return existing->second.token;
  CLunexString token = NewDownloadToken();
  if (token.IsEmpty()) {
    QNLogTrace::GetInstance().GetStream()
        << "[SOCKETSERVER: no random bytes for a download of " << path << "]\n";
    // The slot's previous offer goes too, so its old token stops answering although no new one
    // replaces it.
    slots.erase(slot);
    return {};
  }
  slots[slot] = CSlotOffer{token, COffer{path, name}};
  return token;
}

void CQNDownloadOffers::Withdraw(const CLunexString& sessionPath, const CLunexString& slot) {
  CDownloadTable& table = DownloadTable();
  std::lock_guard<std::mutex> guard(table.lock);
  const auto session = table.sessions.find(sessionPath);
  if (session == table.sessions.end()) return;
  session->second.erase(slot);
  if (session->second.empty()) table.sessions.erase(session);
}

void CQNDownloadOffers::WithdrawSession(const CLunexString& sessionPath) {
  CDownloadTable& table = DownloadTable();
  std::lock_guard<std::mutex> guard(table.lock);
  table.sessions.erase(sessionPath);
}

bool CQNDownloadOffers::Find(const CLunexString& sessionPath, const CLunexString& token, COffer& offer) {
  if (token.IsEmpty()) return false;
  CDownloadTable& table = DownloadTable();
  std::lock_guard<std::mutex> guard(table.lock);
  const auto session = table.sessions.find(sessionPath);
  if (session == table.sessions.end()) return false;
  for (const auto& [slot, entry] : session->second) {
    if (entry.token == token) {
      // Copied under the lock, so the caller can open the file after its release. Without a match,
      // offer stays untouched.
      offer = entry.offer;
      return true;
    }
  }
  return false;
}

CLunexString MakeDownloadUrl(const CLunexString& sessionId, const CLunexString& token) {
  // Encoding keeps a '&' or '=' inside a value from splitting the query; hex tokens pass through
  // unchanged.
  return CLunexString(std::string(kDownloadRequestPath) + "?sessionid=" + PercentEncodeBytes(sessionId) +
                      "&file=" + PercentEncodeBytes(token));
}

CLunexString ContentDispositionAttachment(const CLunexString& name) {
  // For "Maß.xml" this gives filename="Ma_.xml" and filename*=UTF-8''Ma%C3%9F.xml. A line break in
  // the name becomes '_' and "%0A" or "%0D", so it cannot end the header line.
  return CLunexString("Content-Disposition: attachment; filename=\"" + AsciiFallbackName(name) +
                      "\"; filename*=UTF-8''" + PercentEncodeBytes(name) + "\r\n");
}

bool AnswerDownloadRequest(QNSocketRequest& request, const CLunexString& sessionPath,
                           const CLunexString& token) {
  CQNDownloadOffers::COffer offer;
  if (!CQNDownloadOffers::Find(sessionPath, token, offer)) {
    LogDownloadRefusal(sessionPath, "the session offers no file under that token");
    return false;
  }
  const int descriptor = open(ToSystemPath(offer.path).c_str(), O_RDONLY | O_CLOEXEC);
  CPathStatus status;
  // The checks run on the open descriptor, not the path, so the file checked is the file sent even
  // if the path is replaced meanwhile. A folder can open for reading but fails the regular-file
  // test.
  if (descriptor < 0 || !StatOpenFile(descriptor, status) || (status.mode & kPathModeRegular) == 0) {
    if (descriptor >= 0) close(descriptor);
    LogDownloadRefusal(sessionPath, "the offered file is gone");
    return false;
  }
  std::FILE* file = fdopen(descriptor, "rb");
  if (file == nullptr) {
    // A failed fdopen leaves the descriptor to this function; after a successful one the stream
    // owns it, and closing both would be a double close.
    close(descriptor);
    LogDownloadRefusal(sessionPath, "the offered file does not open");
    return false;
  }
  const CLunexString header = ContentDispositionAttachment(offer.name) +
                              "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n";
  request.SetFileResponse(file, static_cast<uint64_t>(status.size), DownloadContentType(offer.name), header);
  WriteAccessLog(request.GetClientAddress(), request.GetRequestLine(), 200, status.size);
  return true;
}
