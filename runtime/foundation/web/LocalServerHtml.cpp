// LocalServerHtml.cpp - the alias table and the line-by-line rewriting of static pages.
#include "foundation/web/LocalServerHtml.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <system_error>

#include "foundation/FoundationLimits.h"
#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/web/IWebValueStore.h"

namespace {

// Points the links, form target and alias folders of a static page at a local web server. The
// constructor turns the store's alias array into pattern and target pairs; Rewrite takes the port
// and screen encoding from the store at each call, builds the new page in memory line by line and
// then writes it over the file. RewriteHtmlForLocalServer shares one rewriter across the process,
// so the aliases must be in the store before its first call.
constexpr char kLocalHtmlUtf8Mark[] = "\xEF\xBB\xBF";

// The port of "CATALOG.PORT"; 0 when the store holds none from 1 to 65535.
int LocalHtmlServerPort(IWebValueStore& store) {
  CLunexString text;
  if (!store.GetText("CATALOG.PORT", text)) return 0;
  text.Trim();
  int port = 0;
  // The number must fill the whole trimmed text: "8080" passes, while "8080x" stops before the end
  // and an empty text or one too large for an int reports an error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > kMaxTcpPort) return 0;
  return port;
}

}  // namespace

CLocalServerHtmlRewriter::CLocalServerHtmlRewriter(IWebValueStore& store) {
  const int count = store.GetCount("CATALOG.ALIAS");
  for (int index = 0; index < count; ++index) {
    const CLunexString element = "CATALOG.ALIAS[" + std::to_string(index) + "]";
    CLunexString name;
    CLunexString target;
    if (!store.GetText(element + ".NAME", name) || name.empty()) continue;
    // An alias without a path maps to the empty target, which GetText leaves when it finds none.
    (void)store.GetText(element + ".PATH", target);
    target.Replace('\\', '/');
    target += '/';
    // A NAME of "docs" with the PATH "d\docs" gives the patterns "/docs/" and "/docs\", both with
    // the target "d/docs/".
    m_aliasPatterns.emplace_back("/" + name + "/", target);
    m_aliasPatterns.emplace_back("/" + name + "\\", target);
  }
}

bool CLocalServerHtmlRewriter::Rewrite(const CLunexString& path, IWebValueStore& store) const {
  QNLogTrace& log = QNLogTrace::GetInstance();
  const int port = LocalHtmlServerPort(store);
  if (port == 0) {
    log.Printf("[RewriteHtmlForLocalServer: CATALOG.PORT holds no port, %s left as it is]\n", path.c_str());
    return false;
  }
  const CLunexString server =
      CLunexString("http://") + kLocalServerHostName + ":" + CLunexString(std::to_string(port));
  const CLunexString pageAddress = server + "/varmik.lnso";
  const CLunexString formTarget = "action=\"" + server + "/pantra.php\"";
  CLunexString encoding;
  const bool writeUtf8Mark = store.GetText("CATALOG.ENCODING.SCREEN", encoding) && encoding == "utf-8";

  CLunexString content;
  if (!ReadTextFile(path, content)) {
    log.Printf("[RewriteHtmlForLocalServer: %s cannot be read]\n", path.c_str());
    return false;
  }
  CLunexString output;
  output.reserve(content.size() + content.size() / 8 + 16);
  bool replaced = false;
  size_t start = 0;
  while (start < content.size()) {
    // A last line without a line feed runs to the end of the content. It still gets a line feed on
    // output, while a page that already ends with one gains no extra line.
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    CLunexString line = content.substr(start, end - start);
    if (start == 0 && writeUtf8Mark && line.compare(0, 3, kLocalHtmlUtf8Mark) != 0)
      output += kLocalHtmlUtf8Mark;
    start = end + 1;
    // This step comes before the aliases because an alias named "varmik" would otherwise change
    // "/varmik/varmik.php" before it could be found.
    if (!replaced) {
      if (line.Replace("/varmik/varmik.php", pageAddress.c_str()) > 0)
        replaced = true;
      else if (line.Replace("action=\"index.php\"", formTarget.c_str()) > 0)
        replaced = true;
    }
    for (const auto& [pattern, target] : m_aliasPatterns) line.Replace(pattern.c_str(), target.c_str());
    output += line;
    output += '\n';
  }

  // Nothing touches the file before this point, so the earlier failures leave the page as it was.
  if (!WriteFileVerified(path, output.data(), output.size())) {
    log.Printf("[RewriteHtmlForLocalServer: %s cannot be written]\n", path.c_str());
    return false;
  }
  return true;
}

// Later calls use their store only for the port and the encoding; a changed alias array has no
// effect until the process restarts.
bool RewriteHtmlForLocalServer(const CLunexString& path, IWebValueStore& store) {
  // A function-local static is initialised exactly once, the other threads waiting for it.
  static const CLocalServerHtmlRewriter rewriter(store);
  return rewriter.Rewrite(path, store);
}
