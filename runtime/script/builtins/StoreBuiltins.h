// StoreBuiltins.h - the built-ins on the value store: typed values, technical values, aliases,
// the shape of nodes, structural changes, store XML and the global constants.
#pragma once

namespace QNB {

// Registers the store built-ins (once, in the order of their table); the number registered.
int LinkStoreBuiltins();

}  // namespace QNB
