// MarloMain.cpp - the program marlo: the firmware tool's main window served as a page.
//
//   marlo [--port N] [--no-browser] [switches ...]     (marlo --help lists the switches)
//
// The window runs on the program's one loop; the HTTP server's requests for the page are posted
// to that loop and answered once the handler they ran has ended or reached its next wait, with
// the page as it then stands. The address printed carries a random token; the first page sets it
// as a cookie, and a request without it is refused (403).
#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "MarloPage.h"
#include "MarloProgramLimits.h"
#include "catalogue/store/CQNSStore.h"
#include "firmware-tool/CMarloMain.h"
#include "firmware-tool/MarloLimits.h"
#include "firmware-tool/MarloSettings.h"
#include "foundation/web/FormDecoding.h"
#include "host/server/QNRequestHost.h"
#include "host/server/QNSocketRequest.h"
#include "host/server/QNSocketServer.h"
#include "platform/framework/CWinApp.h"
#include "platform/process/Process.h"
#include "platform/process/StopSignals.h"
#include "platform/serial/SerialPort.h"
#include "platform/system/SystemInfo.h"

namespace {

// OnEvent compares an incoming event with these two names and passes a different one on to the
// window, so a window event must not reuse either of them.
constexpr const char* kPageEvent = "marlo-page";
constexpr const char* kStopEvent = "marlo-stop";
constexpr const char* kTokenCookie = "marlo-token";
constexpr int kPortTries = 20;
constexpr int kTokenBytes = 16;

constexpr const char* kHelp =
    "usage: marlo [--port N] [--no-browser] [switches ...]\n"
    "\n"
    "Serves the firmware tool's window on 127.0.0.1 (port N or the next free one; without --port\n"
    "one the system chooses), prints its address and opens it in the browser when a display\n"
    "exists (--no-browser only prints it).\n"
    "\n"
    "Switches (any case):\n"
    "  /DEBUG                 the menu Seriell-Test, the protocol log Marlo.prt\n"
    "  /ALL, /ALL_            the PC-card page and the menu Konvertieren (/ALL_ with Seriell-Test)\n"
    "  /QUE                   the menu item Kommentar\n"
    "  /V1                    drives of the first protocol version\n"
    "  /COM<n>                the port (COM1 to COM4)\n"
    "  /BAUD<rate>            the rate (9600 to 115200)\n"
    "  /@<file>               a parameter file: silent conversion or join, with /SI: download\n"
    "  /SI:<file>             download of an image file after connecting, unattended\n"
    "  /CONNECT_TARGET=<file> /CONNECT_SOURCE=<a,b,...> [FIRMWARE=<name>]\n"
    "                         joins image files into the target (.IBF, else a container)\n"
    "  <file>.IBF, <file>.IBC opens the file and offers its modules for sending\n"
    "\n"
    "Exit codes: 0 normal end or the unattended job done; 1 a file named on the command line\n"
    "missing; 2 a conversion or join failed; 3 the unattended download did not complete.\n";

// One page request, handed from the server's thread to the loop and answered there.
struct CPageRequest {
  // The server's thread fills post, download and fields before it queues the request, and nothing
  // changes them afterwards. The answer members (contentType, extraHeader, page, done) are written
  // by the answering side under lock.
  bool post = false;
  bool download = false;  // the backup file, not the page
  std::string contentType = "text/html; charset=utf-8";
  // Complete header lines, each with its own CRLF, because the text is appended directly to the
  // cookie and cache headers.
  std::string extraHeader;
  std::map<std::string, std::string> fields;
  std::mutex lock;
  std::condition_variable signal;
  bool done = false;
  std::string page;
};

// Splits text at '&' and each piece at its first '=', then decodes both halves. "a=1&b" gives
// a="1" and b="". Empty pieces, as after a trailing '&', are skipped. A repeated name keeps its
// last value, also across two calls on the same map.
void AddFormFields(const std::string& text, std::map<std::string, std::string>& fields) {
  size_t at = 0;
  while (at <= text.size()) {
    const size_t end = std::min(text.find('&', at), text.size());
    const std::string piece = text.substr(at, end - at);
    const size_t equal = piece.find('=');
    if (!piece.empty()) {
      const CLunexString name = UrlDecode(CLunexString(piece.substr(0, equal).c_str()), true);
      const CLunexString value = equal == std::string::npos
                                     ? CLunexString()
                                     : UrlDecode(CLunexString(piece.substr(equal + 1).c_str()), true);
      fields[std::string(name.c_str())] = value.c_str();
    }
    // With no further '&', end is text.size(), so this steps past it and ends the loop.
    at = end + 1;
  }
}

// The token of the Cookie header; empty without one.
std::string CookieToken(const std::string& header) {
  // The '=' belongs to the search text, so a cookie whose name merely starts the same does not
  // match.
  const std::string name = std::string(kTokenCookie) + "=";
  size_t at = 0;
  while ((at = header.find(name, at)) != std::string::npos) {
    // The name must start the header or follow a space or ';', otherwise the tail of a longer
    // cookie name would match. In "a=1; marlo-token=ab; b=2" the name is found at 5 and the next
    // ';' at 19, so the value is 19 - 5 - 12 = 2 characters long.
    if (at == 0 || header[at - 1] == ' ' || header[at - 1] == ';') {
      const size_t end = header.find(';', at);
      return header.substr(at + name.size(),
                           end == std::string::npos ? std::string::npos : end - at - name.size());
    }
    at += name.size();
  }
  return {};
}

// Collects the differing bits of the whole text instead of returning at the first mismatch, so the
// time taken does not tell how many leading characters were right. Only a wrong length returns
// early.
bool SameToken(const std::string& given, const std::string& token) {
  if (given.size() != token.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < token.size(); ++i) difference |= static_cast<unsigned char>(given[i] ^ token[i]);
  return difference == 0;
}

// Joins two threads. The server's thread enters ExecuteHostRequest, queues a request, posts an
// event and blocks. The loop's thread takes the request in OnEvent, runs its handler and hands
// over the page from OnIdle. The window and page handlers therefore run on the loop's thread,
// while m_lock guards the handover. Once the loop is over, AnswerAllEnded releases what still
// waits.
class CMarloApp : public CWinApp, public IQNRequestHost {
public:
  // main is given port and page when it is built, so it is declared after them and destroyed
  // before them.
  CTermiosPort port;
  CMarloPage page{*this};
  std::unique_ptr<CMarloMain> main;
  // Set once before the server starts; both threads then read it without a lock.
  std::string token;

  // IQNRequestHost, on the server's thread under its lock.
  bool ExecuteHostRequest(EQNHostRequestKind kind, QNSocketRequest& request) override {
    if (kind != EQNHostRequestKind::CatalogueRequest) return false;
    const std::string path = request.GetPath().c_str();
    if (path != "/marlo" && path != "/" && path != "/marlo/backup") return false;
    auto pending = std::make_shared<CPageRequest>();
    pending->download = path == "/marlo/backup";
    // A request for the backup never counts as a post, whatever its method, so it runs no page
    // handler and its body is not read.
    pending->post = !request.IsGet() && !pending->download;
    AddFormFields(request.GetQuery().c_str(), pending->fields);
    // The body comes after the query, so a field present in both keeps the body's value.
    if (pending->post) AddFormFields(request.GetBody(), pending->fields);
    const std::string cookie = CookieToken(request.GetHeader("Cookie").c_str());
    // Either proof is enough. The printed address carries the token as a query field, and the
    // answer to it sets the cookie that later requests bring along.
    const bool byCookie = SameToken(cookie, token);
    const auto given = pending->fields.find("token");
    const bool byField = given != pending->fields.end() && SameToken(given->second, token);
    // Refused before queueing, so such a request never reaches the loop or a handler.
    if (!byCookie && !byField) {
      request.SendErrorPage(403);
      return true;
    }
    {
      // Testing m_ended and queueing happen under one lock. AnswerAllEnded thus either finds the
      // request in the queue or has already set m_ended; in between, a request would be left
      // waiting until its timeout.
      std::lock_guard<std::mutex> guard(m_lock);
      if (m_ended) {
        (void)request.SetResponse(CMarloPage::RenderEnded(), "text/html; charset=utf-8", CLunexString(),
                                  CLunexString());
        return true;
      }
      m_requests.push_back(pending);
    }
    // Posted after the push, so that the loop finds the request when the event arrives. Each event
    // takes one request from the queue.
    PostEvent(kPageEvent);
    std::unique_lock<std::mutex> wait(pending->lock);
    // The predicate also covers an answer given before this wait began. After a timeout the
    // request is not withdrawn: its handler may still run, and the shared pointer keeps the object
    // alive for the late answer.
    if (!pending->signal.wait_for(wait, std::chrono::milliseconds(kMaxPageAnswerWaitMs),
                                  [&] { return pending->done; })) {
      request.SendErrorPage(503);
      return true;
    }
    const std::string cookieHeader = std::string("Set-Cookie: ") + kTokenCookie + "=" + token +
                                     "; Path=/; HttpOnly; SameSite=Strict\r\nCache-Control: no-store\r\n" +
                                     pending->extraHeader;
    (void)request.SetResponse(pending->page, CLunexString(pending->contentType.c_str()),
                              CLunexString(cookieHeader.c_str()), CLunexString());
    return true;
  }
  bool RunTemplateFunction(const CLunexString&, const CLunexString&, QNSocketRequest&,
                           CLunexString&) override {
    return false;  // the firmware tool's files have no template functions
  }
  unsigned GetSessionCount() override { return 0; }

  // Answers what waits once the loop has ended.
  void AnswerAllEnded() {
    // Answer takes the request's own lock while m_lock is held here. The order is m_lock first,
    // then the request; the other paths release m_lock before they touch a request's lock, and
    // must go on doing so to avoid a deadlock.
    std::lock_guard<std::mutex> guard(m_lock);
    m_ended = true;
    if (m_answering) Answer(m_answering, CMarloPage::RenderEnded());
    m_answering.reset();
    for (auto& pending : m_requests) Answer(pending, CMarloPage::RenderEnded());
    m_requests.clear();
  }

protected:
  void OnTimer(unsigned id) override {
    if (main) (void)main->OnTimer(id);  // the window's and its engine's timers only
  }
  void OnEvent(const std::string& event) override {
    if (event == kStopEvent) {
      if (main) (void)main->Close(true);  // as "Beenden" answered "Ja"
      return;
    }
    if (event != kPageEvent) {
      if (main) (void)main->OnEvent(event);  // the window's own events
      return;
    }
    std::shared_ptr<CPageRequest> pending;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      if (m_requests.empty()) return;
      pending = m_requests.front();
      m_requests.pop_front();
      // Set before the handler runs, because a handler that waits lets idle rounds happen inside
      // it, and those must already find the request to answer.
      m_answering = pending;
    }
    // The answer waits for the next idle round: the handler has then ended or waits.
    if (pending->post) page.Post(pending->fields);
  }
  bool OnIdle(long /*count*/) override {
    AnswerNow();
    return false;
  }

private:
  // The page as it stands goes to the request that waits for it.
  void AnswerNow() {
    std::shared_ptr<CPageRequest> pending;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      // The swap empties m_answering, so later idle rounds find nothing and a request is not
      // answered twice.
      pending.swap(m_answering);
    }
    if (!pending || !main) return;
    // Brings the controls up to date first, so that the page rendered below shows the state the
    // handler left.
    main->UpdateControls();
    if (pending->download && !main->IsClosed() && AnswerBackup(pending)) return;
    Answer(pending, main->IsClosed() ? CMarloPage::RenderEnded() : page.Render(token));
  }
  // The backup file the page offers, whole, as an attachment; false when there is none (the
  // request then gets the page).
  [[nodiscard]] bool AnswerBackup(const std::shared_ptr<CPageRequest>& pending) {
    const std::string file = main->BackupFile();
    if (file.empty()) return false;
    std::ifstream in(file, std::ios::binary);
    std::string bytes;
    char buffer[65536];
    // The last, shorter block makes read fail but still leaves its size in gcount. A file of 70000
    // bytes gives 65536, then 4464, then 0, which ends the loop.
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0) {
      bytes.append(buffer, static_cast<size_t>(in.gcount()));
      if (bytes.size() > kMaxImageBytes) return false;  // no image is larger: not ours to serve
    }
    std::string name = std::filesystem::path(file).filename().string();
    // The name goes into a quoted header value. A quote or backslash would upset the quoting, and
    // a line break would begin a new header line, so a"b.IBF is sent as ab.IBF.
    std::erase_if(name, [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; });
    {
      // This block must end before Answer is called, which locks the same mutex again.
      std::lock_guard<std::mutex> guard(pending->lock);
      pending->contentType = "application/octet-stream";
      pending->extraHeader = "Content-Disposition: attachment; filename=\"" + name + "\"\r\n";
    }
    Answer(pending, std::move(bytes));
    return true;
  }
  static void Answer(const std::shared_ptr<CPageRequest>& pending, std::string html) {
    // done changes under the lock the waiting thread uses for its test, so the wake-up cannot fall
    // between that test and its sleep.
    std::lock_guard<std::mutex> guard(pending->lock);
    pending->page = std::move(html);
    pending->done = true;
    pending->signal.notify_all();
  }

  // Guards the three members below, which both threads use.
  std::mutex m_lock;
  std::deque<std::shared_ptr<CPageRequest>> m_requests;
  std::shared_ptr<CPageRequest> m_answering;
  bool m_ended = false;
};

// Writes each random byte as two hex digits, high half first: 0xA7 becomes "a7", and 16 bytes give
// 32 characters. The result is empty when no random bytes are to be had.
std::string MakeToken() {
  unsigned char bytes[kTokenBytes];
  if (!FillRandomBytes(bytes, sizeof(bytes))) return {};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const unsigned char byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

}  // namespace

// Builds the window, starts the server, then runs the loop on this thread until the window closes.
// Failures before the window starts return 2; afterwards the window's own exit code is returned.
int main(int argc, char** argv) {
  int port = 0;
  bool openBrowser = true;
  std::vector<std::string> switches;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "/?") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (argument == "--no-browser") {
      openBrowser = false;
    } else if (argument == "--port" && i + 1 < argc) {
      port = std::atoi(argv[++i]);
      if (port < 0 || port > 65535) {
        std::fprintf(stderr, "marlo: --port %s is no port\n", argv[i]);
        return 2;
      }
    } else {
      switches.push_back(argument);
    }
  }
  CStopSignalWatch stops;
  const std::string program = GetExecutablePath();
  const std::filesystem::path folder = std::filesystem::path(program).parent_path();
  const std::string title = std::filesystem::path(program).stem().string();

  CMarloApp app;
  app.token = MakeToken();
  // An empty token must not get through: SameToken would find it equal to the empty text
  // CookieToken returns for a request without a cookie.
  if (app.token.empty()) {
    std::fprintf(stderr, "marlo: no random source for the page token\n");
    return 2;
  }
  app.main = std::make_unique<CMarloMain>(
      app, app.port, app.page, CMarloEnvironment{program, switches, GetIniFileName(program, title)});
  // Window and page refer to each other. The page exists first and is handed to the window's
  // constructor, so it learns of the window only here.
  app.page.Attach(*app.main);

  // The chain stops at the first setting that cannot be stored, and the program then ends before a
  // server exists.
  const bool stored =
      CQNSStore::SetString("CATALOG.SOCKETSERVER.DOCUMENT_ROOT", (folder / "marlo-html").string().c_str()) &&
      CQNSStore::SetBool("CATALOG.CDSOCKETMODE", true) &&
      CQNSStore::SetInt("CATALOG.SOCKETSERVER.THREADS", 1) &&
      CQNSStore::SetString("CATALOG.SOCKETSERVER.MAX_REQUEST_BODY",
                           std::to_string(kMaxPageBodyBytes).c_str()) &&
      CQNSStore::SetString("MIMETYPE.HTML.TYPE", "text/html") &&
      CQNSStore::SetString("MIMETYPE.CSS.TYPE", "text/css");
  if (!stored) {
    std::fprintf(stderr, "marlo: the server's settings could not be stored\n");
    return 2;
  }
  // Set before the server starts, so that its first request already finds the host. It points to a
  // local object and is therefore cleared again on both ways out below.
  SetRequestHost(&app);
  QNSocketServer server;
  bool listening = false;
  // With --port 8000 the ports 8000 to 8019 are tried in turn. Port 0 leaves the choice to the
  // system, so one attempt is enough.
  for (int attempt = 0; attempt < kPortTries && !listening; ++attempt) {
    server.SetPort(port == 0 ? 0 : port + attempt);
    listening = server.Start() == 0;
    if (port == 0) break;
  }
  if (!listening) {
    SetRequestHost(nullptr);
    std::fprintf(stderr, "marlo: no free port to serve the window on\n");
    return 2;
  }
  // The port is asked of the server, as it may differ from the one requested.
  const std::string address =
      "http://127.0.0.1:" + std::to_string(server.GetPort()) + "/marlo?token=" + app.token;
  std::printf("Marlo: %s\n", address.c_str());
  // Output to a pipe or file is buffered, and the address must be readable while the program still
  // runs.
  std::fflush(stdout);

  app.main->Start();
  if (openBrowser && (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr)) {
    if (!OpenDocument(address))
      std::fprintf(stderr, "marlo: the browser did not start; open %s\n", address.c_str());
  }
  std::atomic<bool> ending{false};
  // Turns a stop signal into an event, so that the window is closed on the loop's thread and not
  // on this one. The limited wait lets the thread notice ending even when no signal comes.
  std::thread stopWatch([&] {
    while (!ending.load()) {
      if (stops.WaitFor(200)) {
        (void)stops.TakeSignal();
        app.PostEvent(kStopEvent);
      }
    }
  });
  // The window may already be closed when Start returns; the loop is then not entered.
  if (!app.main->IsClosed()) (void)app.Run();
  ending = true;
  // The thread uses stops, app and ending by reference, so it must be over before they go out of
  // scope.
  stopWatch.join();
  // Comes before the shutdown, so that a server thread blocked in ExecuteHostRequest gets its
  // closing page at once instead of sitting out its timeout.
  app.AnswerAllEnded();
  server.Shutdown();
  SetRequestHost(nullptr);
  // Read before the window is destroyed on the next line.
  const int exitCode = app.main->ExitCode();
  app.main.reset();
  return exitCode;
}
