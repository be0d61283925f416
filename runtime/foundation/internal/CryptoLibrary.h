// CryptoLibrary.h - the few libcrypto functions the foundation calls, bound on first use.
//
// AES is needed by some runs only, while linking libcrypto makes the dynamic linker map it and
// resolve its thousands of symbols at every start of every program built on the foundation.
// The functions keep libcrypto's own types, so a call reads as it would against the linked
// library.
#pragma once

#include <openssl/evp.h>

struct SCryptoLibrary {
  decltype(&EVP_aes_128_ecb) Aes128Ecb;
  decltype(&EVP_aes_192_ecb) Aes192Ecb;
  decltype(&EVP_aes_256_ecb) Aes256Ecb;
  decltype(&EVP_CIPHER_CTX_new) CipherContextNew;
  decltype(&EVP_CIPHER_CTX_free) CipherContextFree;
  decltype(&EVP_CipherInit_ex) CipherInit;
  decltype(&EVP_CIPHER_CTX_set_padding) CipherContextSetPadding;
  decltype(&EVP_CipherUpdate) CipherUpdate;
};

// The bound functions, loaded on the first call from any thread. nullptr when libcrypto cannot
// be loaded or lacks one of them; the first such call writes the reason to the process log.
const SCryptoLibrary* CryptoLibrary();
