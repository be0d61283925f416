// LocalServerHtml.h - rewriting static HTML pages for the local web server in CD mode.
//
// Pages on a catalogue CD were written for the online server: their links point at
// "/varmik/varmik.php", their forms post to "index.php", and their folders carry the catalogue's
// alias names. Before such a page is served locally it is rewritten once: the first link or form
// target goes to the local server on 127.0.0.1 at the port of "CATALOG.PORT", and every alias
// folder ("/NAME/" or "/NAME\") becomes the folder the alias stands for. The alias table comes
// from the store array "CATALOG.ALIAS" (fields "NAME" and "PATH") and is read once per process.
#pragma once

#include <utility>
#include <vector>

#include "foundation/text/CLunexString.h"

class IWebValueStore;

// The host name the rewritten addresses use: the loopback address the local server listens on.
inline constexpr char kLocalServerHostName[] = "127.0.0.1";

class CLocalServerHtmlRewriter {
public:
  // Reads the alias table from the store: for each element of "CATALOG.ALIAS" with a non-empty
  // NAME, "/" NAME "/" and "/" NAME "\" both stand for its PATH (every "\" turned into "/")
  // followed by "/". An element without a NAME is passed over; "//" would match every address.
  explicit CLocalServerHtmlRewriter(IWebValueStore& store);

  // Rewrites the file in place and answers true:
  //  1. The page address is "http://" kLocalServerHostName ":" port "/varmik.lnso", the form
  //     target `action="http://` kLocalServerHostName ":" port `/pantra.php"`, with the port
  //     read from the store's "CATALOG.PORT" at each call.
  //  2. The file is read line by line (split at line feeds; a line keeps a carriage return it
  //     ends with) and written to a new file beside it. When "CATALOG.ENCODING.SCREEN"
  //     is "utf-8", the UTF-8 byte-order mark is written first unless the first line starts with
  //     it. Until one replacement has happened, a line has "/varmik/varmik.php" replaced by the
  //     page address, or, when that is not in the line, `action="index.php"` by the form target.
  //     Every alias pattern is replaced in every line; each line is written with a line feed.
  //  3. The new file then takes the old one's name (WriteFileVerified, FileUtil.h).
  // False, with a line in the process log and the file unchanged, when "CATALOG.PORT" holds no
  // port from 1 to 65535, or when the file cannot be read, the new file not be written or not be
  // renamed (the new file is then removed).
  [[nodiscard]] bool Rewrite(const CLunexString& path, IWebValueStore& store) const;

  // Pattern and replacement, two for each alias, in the order of the store array.
  const std::vector<std::pair<CLunexString, CLunexString>>& GetAliasPatterns() const {
    return m_aliasPatterns;
  }

private:
  std::vector<std::pair<CLunexString, CLunexString>> m_aliasPatterns;
};

// Rewrites the file with the process's rewriter, whose alias table is read from the store on the
// first call (once, whichever thread comes first; the others wait for it). See Rewrite.
[[nodiscard]] bool RewriteHtmlForLocalServer(const CLunexString& path, IWebValueStore& store);
