// MathBuiltins.h - the number functions of the script language.
#pragma once

#include <cstdint>

namespace QNB {

// Seeds the calling thread's generator of rand and random (the text-template engine seeds it
// with the time of day when it makes a template); a thread never seeded starts from seed 1.
void SeedScriptRandom(uint32_t seed) noexcept;

// Registers sin ... random (once, in the order of the group's table); the number registered.
int LinkMathBuiltins();

}  // namespace QNB
