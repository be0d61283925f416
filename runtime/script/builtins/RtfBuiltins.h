// RtfBuiltins.h - the built-ins that make RTF documents from templates under names of a run.
#pragma once

namespace QNB {

// Registers rtfread ... utf8tortf (once, in the order of its table); the number registered.
int LinkRtfBuiltins();

}  // namespace QNB
