// RangeMessage.h - the message of a profile page that tells the interval a value must lie in.
//
// The translation of a range message (or of a message naming one limit) is a printf pattern with
// one "%s" per value. Translations
// are data: a pattern that is not exactly that many "%s" (and "%%") is never used as a format but
// shown plainly, the translated text unchanged, ": " and the values separated by "; ". In either
// form each two-character sequence of a backslash and "n" becomes a line break.
#pragma once

#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "foundation/text/CLunexString.h"

// The translation of the message id with the values, each formatted as the page shows a number
// with its unit. One to four values fill a pattern; any other count is shown plainly.
CLunexString FormatRangeMessage(const CLunexString& messageId, const std::vector<CQNTechvalue>& values);
