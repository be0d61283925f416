// ObjBuiltins.h - the registration of the built-in functions on objects (objecttype,
// objectsize, copyobject, Object.fromJSON, _global, ...).
//
// They register themselves during static initialisation; the engine's start-up references
// LinkObjectBuiltins so that a static link keeps them.
#pragma once

namespace QNB {

// The number of object built-ins registered here.
int LinkObjectBuiltins();

}  // namespace QNB
