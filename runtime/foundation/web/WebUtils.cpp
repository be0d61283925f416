// WebUtils.cpp - dialog variables, store references, the headless file dialog, port probes, the
// user's language and the working-set size.
#include "foundation/web/WebUtils.h"

#include "platform/text/AsciiText.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>

#include "foundation/FoundationLimits.h"
#include "foundation/files/Utf8Conv.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/StoreKeys.h"
#include "foundation/web/IWebValueStore.h"
#include "platform/files/FileSystem.h"
#include "platform/net/Sockets.h"

namespace {

// ---- store paths ----

// The store's key joining: an empty part gives the other one, else both with a "." between.
CLunexString WebJoinKey(const CLunexString& a, const CLunexString& b) {
  // JoinKey works on CString, so both parts are converted on the way in and the joined key on the
  // way out.
  return CLunexString(JoinKey(CString(a), CString(b)).Str());
}

// A fixed set of six characters, so the result does not depend on the process locale, and a
// negative char from a UTF-8 byte simply matches none of them.
bool WebIsWhiteSpace(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

// Longer than two characters, starting with "{" or "[" and, trailing white space aside, ending
// with the matching bracket: the texts handed to the JSON reader instead of being stored as text.
bool WebLooksLikeJson(std::string_view text) {
  // The length test comes first because front() needs a non-empty text. It also keeps "{}" and
  // "[]" as plain text.
  if (text.size() <= 2 || (text.front() != '{' && text.front() != '[')) return false;
  size_t end = text.size();
  while (end > 0 && WebIsWhiteSpace(text[end - 1])) --end;
  if (end == 0) return false;
  // Only the outer brackets are compared: "[1, 2] " passes and "{1]" does not. What lies between
  // them is left to the JSON reader, which may still refuse it. For "{  " the trimming stops at
  // the opening bracket, which does not match "}".
  return text[end - 1] == (text.front() == '{' ? '}' : ']');
}

// The name is shown with every control character as "?", so that a submitted name can neither
// forge a log line nor cut the line short.
void WebLogRefusedName(const CLunexString& name, const char* reason) {
  CLunexString shown = name;
  for (char& ch : shown) {
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and would
    // be turned into "?" too.
    if (static_cast<unsigned char>(ch) < 0x20) ch = '?';
  }
  QNLogTrace::GetInstance().Printf("[DialogVarsToStore: variable \"%s\" refused: %s]\n", shown.c_str(),
                                   reason);
}

// ---- language ids ----

struct CWebLanguageEntry {
  int id;
  const char* code;
};

// Windows primary-language ids and their ISO 639-1 codes.
constexpr CWebLanguageEntry kWebLanguages[] = {
    {1, "ar"},  {2, "bg"},  {3, "ca"},  {4, "zh"},  {5, "cs"},  {6, "da"},  {7, "de"},  {8, "el"},
    {9, "en"},  {10, "es"}, {11, "fi"}, {12, "fr"}, {13, "he"}, {14, "hu"}, {15, "is"}, {16, "it"},
    {17, "ja"}, {18, "ko"}, {19, "nl"}, {20, "no"}, {21, "pl"}, {22, "pt"}, {24, "ro"}, {25, "ru"},
    {26, "hr"}, {27, "sk"}, {28, "sq"}, {29, "sv"}, {30, "th"}, {31, "tr"}, {32, "ur"}, {33, "id"},
    {34, "uk"}, {35, "be"}, {36, "sl"}, {37, "et"}, {38, "lv"}, {39, "lt"}, {41, "fa"}, {42, "vi"},
    {43, "hy"}, {44, "az"}, {45, "eu"}, {47, "mk"}, {54, "af"}, {55, "ka"}, {56, "fo"}, {57, "hi"},
    {62, "ms"}, {63, "kk"}, {64, "ky"}, {65, "sw"}, {67, "uz"}, {68, "tt"}, {69, "bn"}, {70, "pa"},
    {71, "gu"}, {72, "or"}, {73, "ta"}, {74, "te"}, {75, "kn"}, {76, "ml"}, {77, "as"}, {78, "mr"},
    {80, "mn"}, {86, "gl"}, {89, "sd"}, {96, "ks"}, {97, "ne"}, {101, "dv"}};

// Windows files Norwegian Bokmål and Nynorsk under the one id of "no"; the locales here name them.
constexpr CWebLanguageEntry kWebLanguageAliases[] = {{20, "nb"}, {20, "nn"}};

// The Windows primary-language bits of a language id.
constexpr int kWebPrimaryLanguageMask = 0x3FF;

// The comparison is exact, so the code must be in lower case, as WebLocaleLanguage delivers it.
// The result 0 stands for no known language.
int WebLanguageIdOfCode(std::string_view code) {
  for (const CWebLanguageEntry& entry : kWebLanguages)
    if (code == entry.code) return entry.id;
  // The aliases are kept out of the main table so that the way back stays unique: "nb" and "nn"
  // give 20, while LanguageCodeOfId(20) gives "no".
  for (const CWebLanguageEntry& entry : kWebLanguageAliases)
    if (code == entry.code) return entry.id;
  return 0;
}

// The language part of a locale name ("de_DE.UTF-8", "pt-BR", "sr@latin"): its leading letters,
// in lower case.
CLunexString WebLocaleLanguage(std::string_view locale) {
  CLunexString language;
  for (const char ch : locale) {
    // Stops at the first character that is not an ASCII letter, so "pt-BR" gives "pt". "C.UTF-8"
    // gives "c", which no table holds and which therefore ends as id 0.
    if (!(ch >= 'a' && ch <= 'z') && !(ch >= 'A' && ch <= 'Z')) break;
    language += ToLowerAscii(ch);
  }
  return language;
}

// ---- file dialog ----

std::atomic<Utf8FileDialogHandler> g_fileDialogHandler{nullptr};

CLunexString WebRepairedUtf8(const CLunexString& text) {
  CLunexString repaired = text;
  MakeValidUtf8(repaired);
  return repaired;
}

// What FindFreeLocalPort grants the system to release a probed port before the caller binds it.
constexpr auto kWebPortReleaseWait = std::chrono::milliseconds(100);

}  // namespace

namespace {

// Calls the test on the segments in order until one passes. Empty segments are passed too:
// "a[ROOT].b" is split into "a", "ROOT", "" and "b".
template <class TTest>
bool WebAnySegment(std::string_view path, TTest test) {
  size_t start = 0;
  // The "<=" lets an empty last segment be tested after a trailing separator. Once a segment
  // reaches the end of the path, start becomes size + 1 and the loop ends.
  while (start <= path.size()) {
    size_t end = path.find_first_of(".[]", start);
    if (end == std::string_view::npos) end = path.size();
    if (test(path.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

// Only a whole segment in this exact case counts, so "a.ROOT" is found while "ROOTS" and "root"
// are not.
bool PathHasRootSegment(std::string_view path) {
  return WebAnySegment(path, [](std::string_view segment) { return segment == "ROOT"; });
}

bool PathHasRootOrStarSegment(std::string_view path) {
  return WebAnySegment(path, [](std::string_view segment) { return segment == "ROOT" || segment == "*"; });
}

size_t DropSubmittedControlCharacters(CLunexString& text) {
  size_t kept = 0;
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') continue;
    // Compacts the text in place. The write position never passes the read position, so no
    // character is overwritten before it has been read; the leftover tail is cut off by the resize
    // below.
    text[kept++] = ch;
  }
  const size_t dropped = text.size() - kept;
  text.resize(kept);
  return dropped;
}

bool HasSubmittedControlCharacter(std::string_view text) {
  for (const char ch : text) {
    if (static_cast<unsigned char>(ch) < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') return true;
  }
  return false;
}

// ---- dialog variables and store references ----

bool DialogVarsToStore(const CFormValueMap& pairs, const CLunexString& basePath,
                       const CLunexString& dialogName, bool keep, IWebValueStore& store) {
  // This must stay ahead of the Remove below, since a "*" or "ROOT" segment could make the removed
  // node something other than the dialog's own.
  if (PathHasRootOrStarSegment(dialogName)) {
    WebLogRefusedName(dialogName, "the dialog name addresses the store's root or the base path itself");
    return false;
  }
  const CLunexString dialogNode = WebJoinKey(basePath, dialogName);
  // With an empty dialog name the node equals the base path, so removing it would delete
  // everything below the base.
  if (!dialogName.empty() && !keep) store.Remove(dialogNode);

  // Once false it stays false, but the loop goes on: one refused or failed pair does not keep the
  // others from being written.
  bool complete = true;
  for (const auto& [name, submitted] : pairs) {
    CLunexString value = submitted;
    if (const size_t dropped = DropSubmittedControlCharacters(value); dropped != 0) {
      QNLogTrace::GetInstance().Printf(
          "[DialogVarsToStore: variable \"%s\": %zu control characters dropped]\n", name.c_str(), dropped);
    }
    if (name.empty()) {
      WebLogRefusedName(name, "empty name");
      complete = false;
      continue;
    }
    if (HasSubmittedControlCharacter(name)) {
      WebLogRefusedName(name, "the name holds a control character");
      complete = false;
      continue;
    }
    if (PathHasRootSegment(name)) {
      WebLogRefusedName(name, "the name addresses the store's root");
      complete = false;
      continue;
    }
    // For base "B", the name "*.user.name" is written to "B.user.name", whether or not a dialog
    // name is given. A bare "*." is too short for this branch and is handled as an ordinary name.
    if (name.size() > 2 && name.compare(0, 2, "*.") == 0) {
      if (basePath.empty()) {
        WebLogRefusedName(name, "no base path to keep it below");
        complete = false;
        continue;
      }
      if (!store.SetText(WebJoinKey(basePath, name.Mid(2)), value)) complete = false;
      continue;
    }
    // Without a dialog name there is no node for ordinary variables. They are passed over without
    // a log line and do not turn the result false.
    if (dialogName.empty()) continue;
    const CLunexString path = WebJoinKey(dialogNode, name);
    // The reader runs only for values with matching brackets. When it refuses one, control falls
    // through to SetText, so malformed JSON is kept as text and still counts as written.
    if (WebLooksLikeJson(value) && store.ReadJsonIntoStore(path, value)) continue;
    if (!store.SetText(path, value)) complete = false;
  }
  return complete;
}

void ResolveStoreReference(CLunexString& text, const CLunexString& basePath, const CLunexString& language,
                           IWebValueStore& store, GuiTextTranslator translator) {
  // Needed before back(), which has no defined result on an empty text.
  if (text.empty()) return;
  CLunexString value;
  if (text.back() == '$') {
    CLunexString reference = text;
    reference.Trim('$');
    CLunexString first;
    CLunexString rest = reference;
    // With base "B", "$A.b.c$" is split into "A" and "b.c" and looks up "B.A.b.c". Without a dot,
    // first stays empty and the join leaves it out, so "name$" looks up "B.name".
    const size_t dot = reference.find('.');
    if (dot != std::string::npos) {
      first = reference.substr(0, dot);
      rest = reference.substr(dot + 1);
    }
    if (store.GetText(WebJoinKey(WebJoinKey(basePath, first), rest), value)) text = value;
  } else {
    const size_t leading = text.find_first_not_of('$');
    const size_t dollar = leading == std::string::npos ? std::string::npos : text.find('$', leading);
    if (dollar != std::string::npos) {
      // With base "B", "$unit$.name" gives the entry "unit". If "B.IT.unit" holds "T", the text
      // becomes the value at "B.T.name". The part after the "$" is appended as it stands, so it
      // has to bring its own dot.
      const CLunexString entry = text.substr(leading, dollar - leading);
      CLunexString target;
      if (store.GetText(WebJoinKey(WebJoinKey(basePath, "IT"), entry), target) &&
          store.GetText(WebJoinKey(basePath, target) + CLunexString(text.substr(dollar + 1)), value))
        text = value;
    }
  }
  // Runs for plain texts and unresolved references as well, the latter with their "$" characters
  // still in place.
  if (translator != nullptr) text = translator(text, language);
}

// ---- file dialog ----

int FileDialogUtf8(bool open, const CLunexString& defaultExtension, const CLunexString& fileName,
                   const CLunexString& filter, const CLunexString& initialFolder, int flags,
                   CLunexString& result) {
  result.clear();
  // Loaded once, so the handler that is tested is also the one called, even if another thread
  // replaces it meanwhile.
  const Utf8FileDialogHandler handler = g_fileDialogHandler.load();
  if (handler == nullptr) {
    QNLogTrace::GetInstance().Printf(
        "[FileDialogUtf8: no desktop for the %s dialog, answered as cancelled]\n", open ? "open" : "save");
    return kFileDialogCancel;
  }
  CFileDialogRequest request;
  request.open = open;
  request.defaultExtension = WebRepairedUtf8(defaultExtension);
  request.fileName = WebRepairedUtf8(fileName);
  request.filter = WebRepairedUtf8(filter);
  request.initialFolder = WebRepairedUtf8(initialFolder);
  request.flags = flags;

  std::string workingFolder;
  // The working folder belongs to the whole process, and a handler may change it while the dialog
  // is open. If it cannot be read here, nothing is put back afterwards.
  const bool haveWorkingFolder = GetCurrentFolder(workingFolder);
  const int answer = handler(request, result);
  MakeValidUtf8(result);
  if (haveWorkingFolder && !SetCurrentFolder(workingFolder))
    QNLogTrace::GetInstance().Printf("[FileDialogUtf8: the working folder %s could not be restored]\n",
                                     workingFolder.c_str());
  return answer;
}

void SetFileDialogHandler(Utf8FileDialogHandler handler) { g_fileDialogHandler.store(handler); }

// ---- local ports ----

bool FindFreeLocalPort(int& port) {
  if (port < 0 || port > kMaxTcpPort) return false;
  const int bound = ProbeLocalPort(port);
  if (bound < 0) return false;
  // Assigned only after a successful probe, which is what leaves the caller's port unchanged on
  // failure. For a port of 0 this is where the system's choice reaches the caller.
  port = bound;
  std::this_thread::sleep_for(kWebPortReleaseWait);
  return true;
}

int CheckLocalPort(int port) {
  // 0 must not reach the loop, because FindFreeLocalPort would take it as a request for a port of
  // the system's choice.
  if (port <= 0 || port >= kMaxTcpPort) return port;
  for (int candidate = port; candidate < kMaxTcpPort; ++candidate) {
    // A copy, because FindFreeLocalPort writes to its argument. Failed probes return before its
    // wait, so a search over many taken ports pays the 100 ms only once.
    int probed = candidate;
    if (FindFreeLocalPort(probed)) return probed;
  }
  QNLogTrace::GetInstance().Printf("[CheckLocalPort: no free port from %d upwards]\n", port);
  return port;
}

// ---- user's language and the process ----

int GetUserUILanguageId() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string locale;
    if (!GetEnvironmentValue(variable, locale) || locale.empty()) continue;
    // The first variable with a value decides, even when its language has no id: LC_ALL "C" with
    // LANG "de_DE.UTF-8" gives 0, not 7.
    return WebLanguageIdOfCode(WebLocaleLanguage(locale));
  }
  return 0;
}

CLunexString GetUserUILanguageCode() { return LanguageCodeOfId(GetUserUILanguageId()); }

CLunexString LanguageCodeOfId(int languageId) {
  // Strips the sub-language bits: 1031 (0x407, German in Germany) becomes 7 and gives "de".
  const int primary = languageId & kWebPrimaryLanguageMask;
  for (const CWebLanguageEntry& entry : kWebLanguages)
    if (entry.id == primary) return entry.code;
  return "C";
}

size_t GetWorkingSetSize() {
  std::FILE* file = std::fopen("/proc/self/statm", "re");
  if (file == nullptr) return 0;
  unsigned long long totalPages = 0;
  unsigned long long residentPages = 0;
  // The first two fields of statm are the total and the resident size, both counted in pages, not
  // bytes.
  const int read = std::fscanf(file, "%llu %llu", &totalPages, &residentPages);
  std::fclose(file);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (read != 2 || pageSize <= 0) return 0;
  // For example, 2,560 resident pages of 4,096 bytes give 10,485,760 bytes.
  return static_cast<size_t>(residentPages) * static_cast<size_t>(pageSize);
}
