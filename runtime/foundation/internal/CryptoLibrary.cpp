// CryptoLibrary.cpp - binding libcrypto by its installed name.
#include "foundation/internal/CryptoLibrary.h"

#include <string>

#include "foundation/log/SystemLibraryLog.h"

namespace {

// The name libcrypto's version 3 is installed under; the functions bound here keep their
// signatures across that version.
constexpr const char* kCryptoLibraryName = "libcrypto.so.3";

// The bound library, or nullptr with the reason in the log.
const SCryptoLibrary* LoadCryptoLibrary() {
  static SCryptoLibrary functions{};
  const auto bindAll = [](const auto& bind) {
    bind("EVP_aes_128_ecb", functions.Aes128Ecb);
    bind("EVP_aes_192_ecb", functions.Aes192Ecb);
    bind("EVP_aes_256_ecb", functions.Aes256Ecb);
    bind("EVP_CIPHER_CTX_new", functions.CipherContextNew);
    bind("EVP_CIPHER_CTX_free", functions.CipherContextFree);
    bind("EVP_CipherInit_ex", functions.CipherInit);
    bind("EVP_CIPHER_CTX_set_padding", functions.CipherContextSetPadding);
    bind("EVP_CipherUpdate", functions.CipherUpdate);
  };
  return BindSystemLibraryOrLog("Crypto: no library", kCryptoLibraryName, bindAll) ? &functions : nullptr;
}

}  // namespace

const SCryptoLibrary* CryptoLibrary() {
  static const SCryptoLibrary* const library = LoadCryptoLibrary();
  return library;
}
