// ConfiguratorBuiltins.h - the built-ins whose names begin with "cfg": catalogue page scripts
// drive the product configurator of their session through them.
//
// They keep no state: everything is reached through the session's store entries CFG_THIS (the
// current configuration), CONFIGURATIONS_THIS (its current configuration object) and
// CFGDATA_THIS (its current configuration data). A missing target or attribute is never a
// script error: each built-in answers its neutral value (false, 0, an empty text or "{}").
// They live in the host because the bill-of-materials table they render is the host's.
#pragma once

#include "foundation/text/CLunexString.h"

namespace QNB {

// Registers the configurator built-ins (a static library keeps their registration only when
// something references it; the application's start-up calls this). Returns how many registered.
[[nodiscard]] int LinkConfiguratorBuiltins();

// An attribute path of a script made into the path the configuration objects read: "PARENT."
// becomes "OWNER.", "[" becomes ".RANGE." and "]" goes, each for every occurrence and in this
// order (PARENT.COLOR[RED] is OWNER.COLOR.RANGE.RED).
CLunexString NormalizeCfgPath(const CLunexString& path);

}  // namespace QNB
