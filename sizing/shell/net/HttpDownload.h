// HttpDownload.h - one small text resource fetched over HTTP or HTTPS, with a connection trace.
//
// GetHttpFile sends one GET (libcurl, one easy handle per call) and appends the answer's body to
// a text. Every call appends an entry to the trace "LogConnection.txt" of the working folder
// (the per-user state folder when the working folder refuses the file, said in one line of the
// process log): the URL, the request's steps, the answer's headers and status, the size read.
//
// The GET is bounded in time, since its caller blocks the thread that serves every catalogue
// session: connecting may take "CATALOG.HTTP.CONNECT_TIMEOUT_SEC" seconds (default 5), the whole
// exchange "CATALOG.HTTP.TIMEOUT_SEC" (default 15). The proxy is "CATALOG.HTTP.PROXY" (with the
// hosts of "CATALOG.HTTP.PROXY_BYPASS" reached directly), else the environment's proxy
// variables as libcurl reads them. A proxy that asks for authentication (407) gets one more
// request with "CATALOG.HTTP.PROXY_USER" and "CATALOG.HTTP.PROXY_PASSWORD", else with the user
// and password of the environment's proxy address. Neither the user name nor the password is
// ever written to the trace or the process log.
#pragma once

#include "foundation/text/CLunexString.h"

// The results of GetHttpFile below 0.
inline constexpr int kHttpNotAnHttpUrl = -1;
inline constexpr int kHttpNoSession = -2;
inline constexpr int kHttpNoConnection = -3;
inline constexpr int kHttpNoRequest = -4;
inline constexpr int kHttpSendFailed = -5;  // also: host unknown or unreachable, TLS check failed,
                                            // no answer within the time-out
inline constexpr int kHttpReadFailed = -6;  // the body broke off or ran out of time
inline constexpr int kHttpAccessDenied = -9;
inline constexpr int kHttpProxyAuthenticationFailed = -10;

// The download's settings, read from the value store by ReadHttpDownloadSettings.
struct CHttpDownloadSettings {
  int connectTimeoutSeconds = 5;
  int timeoutSeconds = 15;
  CLunexString proxy;  // empty: the environment's proxy variables
  CLunexString proxyBypass;
  CLunexString proxyUser;
  CLunexString proxyPassword;
};

// The settings under "CATALOG.HTTP."; a time-out that is absent or below 1 keeps its default.
CHttpDownloadSettings ReadHttpDownloadSettings();

// Appends the body of the answer to a GET of the URL to output (never clearing it) and returns
// the number of bytes received, or one of the negative results above: -1 (nothing opened, only
// the trace written) for an empty URL or one that begins neither with "http://" nor with
// "https://" (case-sensitive); -5 when no answer arrived; -9 for a 401, before or after the
// proxy retry; -10 when the proxy still answers 407 after the retry; -6 when the body broke off.
// Each chunk of the body (at most the answer's Content-Length, at most kHttpMaxChunkSize of
// ShellLimits.h) is appended only up to its first zero byte, while the count takes its whole
// length. A body that broke off (-6) leaves what arrived before appended; any other negative
// result appends nothing.
[[nodiscard]] int GetHttpFile(CLunexString& output, const CLunexString& url);
[[nodiscard]] int GetHttpFile(CLunexString& output, const CLunexString& url,
                              const CHttpDownloadSettings& settings);

// Splits an "http://" or "https://" URL into its server (with any port) and its path from the
// first "/" after the server; without such a "/" the path is empty. A URL of fewer than 9
// characters gives two empty texts. A scheme other than "https://" is taken as 7 characters long.
void SplitUrl(const CLunexString& url, CLunexString& server, CLunexString& path);

// The text percent-encoded for a query value: every byte except the unreserved characters of
// RFC 3986 (letters, digits, "-", ".", "_", "~") as "%XX". Empty when the encoder fails.
CLunexString PercentEncodeQueryValue(const CLunexString& text);
