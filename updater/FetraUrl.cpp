// FetraUrl.cpp - source normalisation and the cache-busting query.
#include "updater/FetraUrl.h"

#include "updater/FetraFiles.h"

#include "platform/files/FileSystem.h"

#include <cstdio>

// Turns source text into a fetchable URL, decides whether a URL gets a random query and builds it,
// and derives a file name from a URL. The functions keep no state; only the caller's generator
// advances.
std::string NormalizeUrl(const std::string& source) {
  std::string text = source;
  if (text.rfind("file:///", 0) == 0) {
    for (char& ch : text) {
      if (ch == '\\') ch = '/';
    }
    return text;
  }
  const size_t scheme = text.find("://");
  if (text.empty() || (scheme != std::string::npos && scheme >= 2) || !PathEntryExists(text)) return text;
  const std::string full = NormalizePath(text, false);
  // An absolute path here starts with "/", which completes "file://" to "file:///".
  return "file://" + full;
}

bool WantsCacheBustingQuery(const std::string& url) {
  return (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) &&
         url.find('?') == std::string::npos;
}

std::string CacheBustingQuery(std::minstd_rand0& random) {
  // One draw per statement fixes the order, so equal seeds give equal queries. Doubles hold the
  // product, which can pass 64 bits: three draws below 2^31 stay below 2^93, at most 28 digits.
  const double first = static_cast<double>(random());
  const double second = static_cast<double>(random()) * first;
  const double third = static_cast<double>(random()) * second;
  char text[400];
  std::snprintf(text, sizeof(text), "?%.0f", third);
  return text;
}

std::string DownloadFileName(const std::string& url) {
  std::string path = url.substr(0, url.find_first_of("?#"));
  const size_t scheme = path.find("://");
  if (scheme != std::string::npos) path.erase(0, scheme + 3);
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? std::string() : path.substr(slash + 1);
  // A URL with no path ("http://host") names its host, not a file.
  if (slash == std::string::npos && scheme == std::string::npos) name = path;
  // "." and ".." would name folders, not a file.
  if (name.empty() || name == "." || name == "..") return "download";
  return name;
}
