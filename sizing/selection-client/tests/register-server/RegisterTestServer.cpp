// RegisterTestServer.cpp - a stand-in for libcorvane.so whose self-registration fails on request.
//
// DllRegisterServer answers the code in REGISTER_TEST_SERVER_RESULT (hexadecimal, 0 when unset)
// and counts its calls; DllUnregisterServer always succeeds.
#include <cstdint>
#include <cstdlib>

namespace {
int g_registerCalls = 0;
}

extern "C" __attribute__((visibility("default"))) int32_t DllRegisterServer() {
  ++g_registerCalls;
  const char* result = std::getenv("REGISTER_TEST_SERVER_RESULT");
  return result == nullptr ? 0 : static_cast<int32_t>(std::strtoul(result, nullptr, 16));
}

extern "C" __attribute__((visibility("default"))) int32_t DllUnregisterServer() { return 0; }

extern "C" __attribute__((visibility("default"))) int RegisterTestServerCalls() { return g_registerCalls; }
