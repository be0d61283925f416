// PantraBuiltins.h - the built-ins of the Pantra transform, which live in the host because the
// transform does: pantraxmlparser (one page through the transform for the calling script's
// object) and replacealiases (alias paths of a text rewritten).
#pragma once

namespace QNB {

// Registers the host's built-ins (a static library keeps their registration only when something
// references it; the application's start-up calls this). Returns how many registered.
[[nodiscard]] int LinkHostBuiltins();

}  // namespace QNB
