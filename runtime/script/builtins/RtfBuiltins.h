// RtfBuiltins.h - the built-ins that make RTF documents from templates under names of a run.
#pragma once

class IRTFTemplateServices;

namespace QNB {

// Registers rtfread ... utf8tortf (once, in the order of its table); the number registered.
int LinkRtfBuiltins();

// The services every template of a script run uses: translations, the locale, the database and
// the temporary files of whichever built-ins' host is installed when a template asks.
IRTFTemplateServices& GetScriptRtfServices();

}  // namespace QNB
