// FetraUrl.h - the source text as the dialog shows and fetches it, and the cache-busting query.
#pragma once

#include <random>
#include <string>

// A text starting "file:///" gets "/" for every "\". An empty text, one with "://" at index 2
// or later, or one that names nothing on disk stays as it is. Any other text is a local path of
// an existing file or folder: made absolute, with "file://" in front (so "/u/a.7z" becomes
// "file:///u/a.7z") and "/" for every "\".
std::string NormalizeUrl(const std::string& source);

// Whether the URL starts "http://" or "https://" and has no "?" yet: such a URL gets the query.
[[nodiscard]] bool WantsCacheBustingQuery(const std::string& url);

// "?" and the product of three numbers drawn from the generator, without decimals: a query no
// cache has seen. The generator is seeded by the caller (with the time).
std::string CacheBustingQuery(std::minstd_rand0& random);

// The file name a download of the URL gets when no target is named: the last segment of its path
// (without query or fragment), "download" when that is empty.
std::string DownloadFileName(const std::string& url);
