// CQNDownloadOffers.h - files the program wrote for a browser session, offered to it as downloads.
//
// A page links to "/download?sessionid=<id>&file=<token>". The token is what the program handed
// out when it offered the file: 32 hex digits from the random source, valid only together with
// the session it was offered to. A download request never names a path; whatever it carries, only
// a file an offer holds can be answered, and it is answered as an attachment under the name the
// offer gave.
//
// Invariants:
//  1. Each session holds at most one offer per slot ("export", "project": names the program's own
//     code chooses). An offer of another file in a slot withdraws the slot's previous token, so a
//     session can fetch only the files its pages show now; offering the same file again keeps the
//     token, so a page rebuilt at every request links to the same address.
//  2. A session that ends loses its offers (WithdrawSession).
//  3. The table has its own lock; offers are made and answered on the catalogue thread, under
//     the server lock, but the lock keeps the table sound for any caller.
#pragma once

#include "foundation/text/CLunexString.h"

class QNSocketRequest;

// The request path of a download.
inline constexpr const char* kDownloadRequestPath = "/download";

class CQNDownloadOffers {
public:
  struct COffer {
    CLunexString path;  // the file's full path
    CLunexString name;  // the name the browser is told to save it under
  };

  // Offers the file to the session under the slot and answers its token; the slot's token when
  // it already offers the same path under the same name. "" (logged) when no random bytes can be
  // had, or the session path, slot or path is empty: then nothing is offered.
  [[nodiscard]] static CLunexString Offer(const CLunexString& sessionPath, const CLunexString& slot,
                                          const CLunexString& path, const CLunexString& name);
  // Takes the slot's offer back (nothing happens without one).
  static void Withdraw(const CLunexString& sessionPath, const CLunexString& slot);
  // Takes every offer of the session back.
  static void WithdrawSession(const CLunexString& sessionPath);
  // The offer of the session under that token; false for any other token or session.
  [[nodiscard]] static bool Find(const CLunexString& sessionPath, const CLunexString& token, COffer& offer);
};

// The address a page links to: the download path with the session id and the token, both
// URL-encoded.
CLunexString MakeDownloadUrl(const CLunexString& sessionId, const CLunexString& token);

// The header line "Content-Disposition: attachment; ..." for the name, with its line end: a
// plain ASCII fallback name (a character beyond ASCII, a control character, '"' and '\' become
// '_') and the UTF-8 name percent-encoded as filename*=UTF-8''.
CLunexString ContentDispositionAttachment(const CLunexString& name);

// Answers a download request of the session (its store path) for the token: the offered file,
// whole, as an attachment. False (logged) when the session offers nothing under the token or the
// file is no longer a readable regular file: the caller then answers 404.
[[nodiscard]] bool AnswerDownloadRequest(QNSocketRequest& request, const CLunexString& sessionPath,
                                         const CLunexString& token);
