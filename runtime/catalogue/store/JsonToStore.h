// JsonToStore.h - reads a JSON object or array text into the value store as data.
//
// Submitted page values that look like JSON are written into the store as a sub-tree. The text is
// only ever parsed as data (RFC 8259), never evaluated: no value of it can run script, address
// another store path or act as a format. Object members become children named by the member's
// name (interned as one name, never parsed as a path), array elements children "[0]", "[1]", ...
// Values:
//   object -> object node           array -> array node (an empty one counts as an object node)
//   string -> text                  true / false -> bool        null -> empty text
//   number -> int when written without fraction and exponent and within the 32-bit range (so
//             "42" stays the int a later GetInt or page field expects), otherwise double.
// A duplicate member name keeps its last value.
#pragma once

#include <cstddef>
#include <string_view>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/QNGeneralStorageMap.h"
#include "catalogue/store/QNSKeyList.h"
#include "foundation/FoundationLimits.h"  // kMaxJsonNestingDepth bounds the texts read here

// Texts longer than this are refused: far above any page's submitted data, small enough that
// the nodes one text can create stay a few hundred megabytes at worst.
inline constexpr size_t kMaxJsonTextSize = 8u * 1024u * 1024u;

// Member names enter the key-name table for the rest of the run, so one text may add at most this
// many names the table does not know yet (a setting, default kDefaultJsonNewNameLimit); a text
// with more is refused as a whole. Names already known, and repeats, do not count. Far above the
// names of any page's data, low enough that hostile texts cannot fill the table quickly.
inline constexpr size_t kDefaultJsonNewNameLimit = 100000;
// 0 restores the default.
void SetJsonNewNameLimit(size_t names);
size_t GetJsonNewNameLimit();

// True when the text is longer than two characters, starts with '{' or '[' and, trailing white
// space ignored, ends with the matching '}' or ']'.
bool LooksLikeJsonText(CQNSTextArg text);

// Parses the text and, when it is an object or an array, writes it as a sub-tree at the keys,
// replacing what was there. False, with nothing written and a line in the process log, for an
// empty text or key list, a syntax error, a scalar at the top, a text beyond the limits (the
// size and new names above, the nesting kMaxJsonNestingDepth), or keys that lead nowhere.
[[nodiscard]] bool ReadJsonTextIntoStore(CQNSTextArg text, const QNSKeyList& keys,
                                         QNSStorageMap& map = CQNSStore::Root());
