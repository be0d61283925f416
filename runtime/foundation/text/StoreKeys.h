// StoreKeys.h - building dotted store keys and indexed keys.
//
// Store keys are dotted paths; an array element is the key followed by "[", the index and "]".
// The page and store code mixes CLunexString with the window framework's CString, so some
// helpers take and give the one, some the other. A DotJoin of two string literals picks the
// CLunexString version; MakeIndexedKey(key, 0) picks the integer version.
#pragma once

#include "foundation/text/CLunexString.h"
#include "platform/framework/CString.h"

// a empty gives b; b empty gives a; otherwise a + "." + b.
CString JoinKey(const CString& a, const CString& b);
// In place on path: an empty key leaves it; an empty path becomes the key; otherwise path
// becomes path + "." + key.
void PrefixKey(const CString& key, CString& path);

// a + "." + b, always with the dot, even when a part is empty.
CLunexString DotJoin(const CLunexString& a, const CLunexString& b);
CLunexString DotJoin(const char* a, const CLunexString& b);
CString DotJoin(const CString& a, const CLunexString& b);

// key + "[" + index + "]".
CLunexString MakeIndexedKey(const CLunexString& key, const CLunexString& index);
CLunexString MakeIndexedKey(const CLunexString& key, int index);

// A CString of the text (a null text gives an empty one); an empty CString.
CString MakeCString(const char* text);
CString MakeEmptyCString();
// A new CString with the character appended.
CString AppendChar(const CString& text, char ch);
// Replaces every character whose first byte is oldChar by newChar, stepping over UTF-8
// characters whole, so a continuation byte never matches. Returns the count; old equal to new
// or an empty text changes nothing and returns 0.
int CStringReplaceChar(CString& text, char oldChar, char newChar);
