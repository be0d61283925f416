// ValueMethods.h - the registration of the value methods (x.name(arguments)).
//
// The methods register themselves during static initialisation (Callables.h); the engine's
// start-up references LinkValueMethods so that a static link keeps them.
#pragma once

namespace QNB {

// The number of value methods registered here.
int LinkValueMethods();

}  // namespace QNB
