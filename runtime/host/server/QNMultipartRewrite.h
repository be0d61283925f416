// QNMultipartRewrite.h - makes every binary part of a multipart form body travel as Base64.
//
// Submitted bodies reach the scripts as texts, which end at a 0 byte; a file upload is therefore
// rewritten before the form reader sees it: each part with a Content-Type gets a
// "Content-Encoding:" line ("base64", its content encoded, or empty for a "text/" type, content
// kept). Everything else stays byte for byte.
#pragma once

#include <string>

// Rewrites the body into out and answers true when at least one part was rewritten; false (out
// untouched) when the body is no multipart body (at least 2 bytes, starting with "--", holding
// "\r\n") or no part qualified. Parts: after the boundary line and "\r\n" up to the next "\r\n"
// + boundary line; a boundary line followed by "-" ends them. A part whose header end or closing
// delimiter is missing ends the walk; a part without Content-Type or with empty content is kept.
[[nodiscard]] bool RewriteMultipartBody(const std::string& body, std::string& out);
