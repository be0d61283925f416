// PantraBuiltins.h - the built-ins of the Pantra transform, which live in the host because the
// transform does: pantraxmlparser (one page through the transform for the calling script's
// object), replacealiases (alias paths of a text rewritten), numbershape (where a text's leading
// number has its decimal sign, for the numbers the transform shows in the page's sign),
// selectoptions (the options of a combo box from its list of entries), copytablecolumns (a
// stored table's rows copied with their cells in another order, for the table a page shows) and
// copyitems (a stored list of entries joined into a combo box's items).
#pragma once

namespace QNB {

// Registers the host's built-ins (a static library keeps their registration only when something
// references it; the application's start-up calls this). Returns how many registered.
[[nodiscard]] int LinkHostBuiltins();

}  // namespace QNB
