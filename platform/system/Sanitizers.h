// Sanitizers.h - whether this build runs under AddressSanitizer.
//
// GCC names AddressSanitizer with __SANITIZE_ADDRESS__, clang with __has_feature: code that
// poisons memory of its own or asks the sanitizer's allocator tests MEKASTO_ADDRESS_SANITIZER.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define MEKASTO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MEKASTO_ADDRESS_SANITIZER 1
#endif
#endif
