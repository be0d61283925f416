// ShellLanguage.h - the application's current language and its translation, as the shell's
// data servers read them.
//
// Private to the shell. Without a running application the language is "" and every text is its
// own translation.
#pragma once

#include "foundation/text/CLunexString.h"

CLunexString GetApplicationLanguage();
// The text in the language through the application's translation; the text itself when there
// is none.
CLunexString TranslateApplicationText(const CLunexString& text, const CLunexString& language);
