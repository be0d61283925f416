// QNCryptCompressTest.cpp - tests of the encrypted and compressed container and the hex texts.
//
// Expected cipher texts and containers were made outside this code: the AES vectors are the
// published ECB examples, the others come from the openssl command line and zlib's compress.
#include "foundation/crypt/CCryptedFile.h"
#include "foundation/crypt/QNCryptCompress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/log/QNLogTrace.h"
#include "platform/framework/CString.h"
#include "platform/tests/support/TempFolder.h"

namespace {

// "Hello" under the built-in key and under "0123456789abcdef" (openssl enc -aes-128-ecb -nopad).
const char kHelloDefaultKeyHex[] = "a6e35be979366f7e9d2b532e3888ada8";
const char kHelloOtherKeyHex[] = "20cff95086c35d686e3f3d9914ac9271";
// Sixteen characters, which is a full 128-bit key and also the length that SetContainerKey
// accepts.
const char kOtherKey[] = "0123456789abcdef";

// Takes two digits at a time and ignores an odd last one. std::stoi throws on a pair that does not
// begin with a hex digit, so a typing error in a test constant ends the test.
std::string CryptTestFromHex(const std::string& hex) {
  std::string bytes;
  for (size_t pos = 0; pos + 1 < hex.size(); pos += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(pos, 2), nullptr, 16));
  }
  return bytes;
}

// Binary, so that containers compare byte for byte. A missing file gives an empty string and no
// error.
std::string CryptTestReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

void CryptTestWriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Reads a little-endian word by starting at the highest byte: C6 C8 CA CC gives 0xCCCAC8C6. The
// cast to unsigned char keeps bytes from 0x80 up from being sign-extended into the higher bits.
// The four bytes must exist.
uint32_t CryptTestWordAt(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (int index = 3; index >= 0; --index)
    value = value << 8 | static_cast<unsigned char>(bytes[offset + index]);
  return value;
}

// The counterpart of CryptTestWordAt, used to forge header fields in place; it does not make the
// string longer.
void CryptTestSetWordAt(std::string& bytes, size_t offset, uint32_t value) {
  for (int index = 0; index < 4; ++index) bytes[offset + index] = static_cast<char>(value >> (8 * index));
}

// Decodes a file and checks the contract of DecodeFile on the way. An empty result can mean a
// failure or an empty content, so callers have to look at decoded.
std::string CryptTestDecoded(QNCryptCompress& crypt, const std::string& path, bool& decoded) {
  std::unique_ptr<char[]> buffer;
  // Starts at a wrong value so that a failing DecodeFile has to set it to 0 itself.
  size_t length = 99;
  decoded = crypt.DecodeFile(path, buffer, length);
  if (!decoded) {
    EXPECT_EQ(buffer.get(), nullptr);
    EXPECT_EQ(length, 0u);
    return std::string();
  }
  // The buffer holds one byte more than length, a closing NUL, so it can also be read as a C
  // string.
  EXPECT_EQ(buffer[length], '\0');
  return std::string(buffer.get(), length);
}

// A fresh folder per test, removed afterwards; the default key and the scrambled reader are
// restored whatever a test changed.
class QNCryptCompressTest : public testing::Test {
protected:
  // The key and the reader belong to the process, not to one object. Without this reset a changed
  // key would reach every test that runs afterwards.
  void TearDown() override {
    ResetContainerKey();
    SetScrambledFileReader(nullptr);
  }
  std::string PathOf(const std::string& name) const { return m_folder + "/" + name; }

  CTempFolder m_tempFolder{"qncrypt"};
  // Takes its value from m_tempFolder and must therefore be declared after it.
  const std::string m_folder = m_tempFolder.Path();
};

// The containers show the layout the other tests rely on: magic at 0, plain checksum at 10, file
// checksum at 14, padding at 18, plain length at 22 and the payload from 26. The last four are
// little-endian words. Empty input still compresses to eight bytes, so its padding field is 8.
TEST_F(QNCryptCompressTest, ContainersMadeElsewhereReadAndWriteByteForByte) {
  // zlib.compress at the default level, zero-padded, AES-128-ECB with the built-in key.
  struct CGolden {
    const char* name;
    std::string plain;
    std::string containerHex;
  };
  const CGolden goldens[] = {
      {"eight letters", "abcdefgh",
       "4c584352595054303031c6c8caccd4b481cb00000000080000004a2c2c0970278788d9f39236416d3b03"},
      {"empty input, one padded block", "",
       "4c58435259505430303100000000867eda3d080000000000000001cd3652747474821e4ac3d1f3f26b97"},
  };
  for (const CGolden& golden : goldens) {
    SCOPED_TRACE(golden.name);
    const std::string container = CryptTestFromHex(golden.containerHex);
    CryptTestWriteFile(PathOf("made-elsewhere"), container);
    // The object keeps the built-in key, which is the one the golden containers were made with.
    QNCryptCompress crypt;
    bool decoded = false;
    EXPECT_EQ(CryptTestDecoded(crypt, PathOf("made-elsewhere"), decoded), golden.plain);
    EXPECT_TRUE(decoded);

    ASSERT_TRUE(crypt.EncodeToFile(golden.plain.size(), golden.plain.data(), PathOf("made-here")));
    // Reading alone would accept other encodings of the same text; the comparison of bytes also
    // fixes how the file is written.
    EXPECT_EQ(CryptTestReadFile(PathOf("made-here")), container);
  }
  // The plain checksum of "abcdefgh": 0x64636261 + 0x68676665.
  EXPECT_EQ(CryptTestWordAt(CryptTestFromHex(goldens[0].containerHex), 10), 0xCCCAC8C6u);
}

TEST_F(QNCryptCompressTest, RoundTripsKeepBytesAndLength) {
  std::string mixed;
  // The pattern is fixed, so a failure can be repeated. The largest product, 99999 * 7919, stays
  // below the limit of a 32-bit int.
  for (int index = 0; index < 100000; ++index) mixed += static_cast<char>((index * 7919 + index / 13) & 0xFF);
  struct CRoundTrip {
    const char* name;
    std::string plain;
    int bits;
    int level;
  };
  // The sizes lie around the block length of 16. Level -1 is zlib's default, 0 stores without
  // compressing and 9 compresses most.
  const CRoundTrip cases[] = {
      {"empty", "", 128, -1},
      {"one byte", "x", 128, -1},
      {"NUL bytes inside", std::string("a\0b\0\0c", 6), 192, 9},
      {"sixteen bytes", "0123456789abcdef", 256, 1},
      {"seventeen bytes", "0123456789abcdefg", 128, 0},
      {"100 KB of mixed bytes", mixed, 256, 6},
      {"1 MB of zeros", std::string(1 << 20, '\0'), 128, 9},
  };
  for (const CRoundTrip& roundTrip : cases) {
    SCOPED_TRACE(roundTrip.name);
    QNCryptCompress crypt;
    // The text has exactly 32 bytes, so it fills a 256-bit key, and the shorter lengths use its
    // beginning.
    ASSERT_TRUE(crypt.SetKey("a key of thirty-two bytes, or so", roundTrip.bits));
    crypt.SetCompressionLevel(roundTrip.level);
    const std::string path = PathOf("round-trip.lxc");
    ASSERT_TRUE(crypt.EncodeToFile(roundTrip.plain.size(), roundTrip.plain.data(), path));

    const std::string container = CryptTestReadFile(path);
    // The header of 26 bytes and one cipher block of 16 make 42, the smallest container there is,
    // even for empty input.
    ASSERT_GE(container.size(), 42u);
    EXPECT_EQ(container.substr(0, 10), "LXCRYPT001");
    EXPECT_EQ((container.size() - 26) % 16, 0u);
    // A padding of 16 would mean a block of nothing but filling, which the writer never adds.
    EXPECT_LT(CryptTestWordAt(container, 18), 16u);
    // The header holds the length before compression, not the size of the payload.
    EXPECT_EQ(CryptTestWordAt(container, 22), roundTrip.plain.size());

    bool decoded = false;
    EXPECT_EQ(CryptTestDecoded(crypt, path, decoded), roundTrip.plain);
    EXPECT_TRUE(decoded);
    EXPECT_TRUE(crypt.IsCryptedFile(path, true));
  }
}

TEST_F(QNCryptCompressTest, FileAndStringFormsRoundTrip) {
  QNCryptCompress crypt;
  const std::string source = PathOf("source.xml");
  // The length 29 is given because of the NUL inside. The file functions must keep all 29 bytes,
  // while the string reader below ends after 16.
  const std::string plain("<data>\n  <item/>\0tail</data>\n", 29);
  CryptTestWriteFile(source, plain);
  ASSERT_TRUE(crypt.EncryptFile(source, PathOf("crypted")));
  ASSERT_TRUE(crypt.DecryptFile(PathOf("crypted"), PathOf("decrypted.xml")));
  EXPECT_EQ(CryptTestReadFile(PathOf("decrypted.xml")), plain);

  // The string reader stops at the first NUL of the decoded bytes.
  CLunexString text("left over");
  ASSERT_TRUE(crypt.ReadFileToString(PathOf("crypted"), text));
  EXPECT_EQ(text, "<data>\n  <item/>");

  ASSERT_TRUE(crypt.WriteStringToFile(CLunexString("from a string"), PathOf("string")));
  // The framework string has an overload of its own, which must write a container that reads back
  // in the same way.
  ASSERT_TRUE(crypt.WriteStringToFile(CString("from a framework string"), PathOf("framework")));
  ASSERT_TRUE(crypt.ReadFileToString(PathOf("string"), text));
  EXPECT_EQ(text, "from a string");
  ASSERT_TRUE(crypt.ReadFileToString(PathOf("framework"), text));
  EXPECT_EQ(text, "from a framework string");

  CryptTestWriteFile(PathOf("not a container"), "plain");
  EXPECT_FALSE(crypt.ReadFileToString(PathOf("not a container"), text));
  // A failure empties the target, so no text from an earlier read can be taken for the content of
  // this file.
  EXPECT_EQ(text, "");
}

TEST_F(QNCryptCompressTest, TextEncryptionMatchesPublishedVectors) {
  // The ECB examples of NIST SP 800-38A, first block, for each key length.
  struct CVector {
    int bits;
    const char* keyHex;
    const char* cipherHex;
  };
  const CVector vectors[] = {
      {128, "2b7e151628aed2a6abf7158809cf4f3c", "3ad77bb40d7a3660a89ecaf32466ef97"},
      {192, "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", "bd334f1d6e45f25ff712a214571fa5cc"},
      {256, "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
       "f3eed1bdb5d2a03c064b5a7e3db181f8"},
  };
  // One full block, so the cipher text is as long as the published one, with no padding added.
  const std::string plain = CryptTestFromHex("6bc1bee22e409f96e93d7e117393172a");
  for (const CVector& vector : vectors) {
    SCOPED_TRACE(vector.bits);
    QNCryptCompress crypt;
    // The keys are raw bytes passed as text. SetKey ends a key at its first NUL, so a vector whose
    // key contains a zero byte could not be added here.
    ASSERT_TRUE(crypt.SetKey(CryptTestFromHex(vector.keyHex), vector.bits));
    // The byte form takes pointer and length, so binary data with a NUL could pass through it;
    // EncryptString is meant for text.
    EXPECT_EQ(crypt.EncryptToHex(reinterpret_cast<const unsigned char*>(plain.data()), plain.size()),
              vector.cipherHex);
    EXPECT_EQ(crypt.DecryptString(vector.cipherHex), plain);
    // Upper-case digits read the same.
    CLunexString upper(vector.cipherHex);
    EXPECT_EQ(crypt.DecryptString(upper.MakeUpper()), plain);
  }

  QNCryptCompress crypt;
  EXPECT_EQ(crypt.EncryptString("Hello"), kHelloDefaultKeyHex);
  // A short key is zero-padded: "abc" is the key 61 62 63 00 ... 00.
  ASSERT_TRUE(crypt.SetKey("abc", 128));
  EXPECT_EQ(crypt.EncryptString("Hello"), "4306b5c67f9c502fae7d8fcf61781d4e");
  // The key ends at its first NUL and at the key length.
  ASSERT_TRUE(crypt.SetKey(std::string("abc\0zzz", 7), 128));
  EXPECT_EQ(crypt.EncryptString("Hello"), "4306b5c67f9c502fae7d8fcf61781d4e");
  // Bytes beyond the key length are ignored, so a long text and its first sixteen characters are
  // the same 128-bit key.
  ASSERT_TRUE(crypt.SetKey(std::string(kOtherKey) + "anything after the sixteenth byte", 128));
  EXPECT_EQ(crypt.EncryptString("Hello"), kHelloOtherKeyHex);
}

TEST_F(QNCryptCompressTest, TextEncryptionPadsToBlocksAndStopsAtNul) {
  QNCryptCompress crypt;
  struct CText {
    std::string plain;
    size_t hexDigits;
  };
  // Each begun block of 16 bytes gives 32 hex digits. Sixteen letters need one block and no extra
  // one for padding, seventeen need two, and an empty text gives no digits at all.
  const CText texts[] = {{"", 0}, {"a", 32}, {"sixteen letters!", 32}, {"seventeen letters", 64}};
  for (const CText& text : texts) {
    SCOPED_TRACE(text.plain);
    CLunexString hex = crypt.EncryptString(text.plain);
    EXPECT_EQ(hex.size(), text.hexDigits);
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The cipher text does not hold the length: the filling zeros vanish because decryption ends
    // at the first NUL.
    EXPECT_EQ(crypt.DecryptString(hex), text.plain);
  }
  EXPECT_EQ(crypt.DecryptString(""), "");
  // Equal blocks give equal cipher blocks: no chaining.
  CLunexString twice = crypt.EncryptString("0123456789abcdef0123456789abcdef");
  EXPECT_EQ(twice.substr(0, 32), twice.substr(32, 32));
  // Decryption ends at the first NUL, inside the text as well as in the padding.
  EXPECT_EQ(crypt.DecryptString(crypt.EncryptString(std::string("ab\0cd", 5))), "ab");
  // A bad pair ends the bytes; a partial last block counts as filled with zero bytes.
  const std::string hello(kHelloDefaultKeyHex);
  // The pair "zz" is no hex number, so the second block after it is not read and the text is
  // "Hello" once.
  EXPECT_EQ(crypt.DecryptString(hello + "zz" + hello), "Hello");
  // Ten digits are five bytes; with 22 zeros they make the 32 digits of one full block, and both
  // forms must decrypt alike.
  EXPECT_EQ(crypt.DecryptString(hello.substr(0, 10)),
            crypt.DecryptString(hello.substr(0, 10) + std::string(22, '0')));
}

TEST_F(QNCryptCompressTest, KeyLengthsAndModes) {
  QNCryptCompress crypt;
  // Only 128, 192 and 256 are accepted; neighbouring, negative and zero lengths are refused and
  // not rounded to a valid one.
  for (int bits : {100, 0, 64, 127, 512, -128}) {
    SCOPED_TRACE(bits);
    EXPECT_FALSE(crypt.SetKey(kOtherKey, bits));
    EXPECT_EQ(crypt.GetLastErrorMsg(), "invalid key length (128,192,256)");
    EXPECT_EQ(crypt.EncryptString("Hello"), kHelloDefaultKeyHex);  // the old key stays
  }

  struct CMode {
    const char* name;
    bool known;
  };
  // The name must match exactly: lower case and a blank at the end are both refused.
  const CMode modes[] = {{"ECB", true},  {"CBC", true},   {"CFB", true}, {"cbc", false},
                         {"OFB", false}, {"CBC ", false}, {"", false}};
  for (const CMode& mode : modes) {
    SCOPED_TRACE(mode.name);
    EXPECT_EQ(crypt.SetOperationMode(mode.name), mode.known);
    EXPECT_EQ(crypt.EncryptString("Hello"), kHelloDefaultKeyHex);  // stored only
  }
  ASSERT_TRUE(crypt.SetOperationMode("CBC"));
  ASSERT_TRUE(crypt.WriteStringToFile(CLunexString("abcdefgh"), PathOf("cbc")));
  // With "CBC" set, the container equals the golden one for "abcdefgh". Letting the mode take
  // effect would change the bytes and make existing containers unreadable.
  EXPECT_EQ(CryptTestReadFile(PathOf("cbc")),
            CryptTestFromHex(
                "4c584352595054303031c6c8caccd4b481cb00000000080000004a2c2c0970278788d9f39236416d3b03"));
}

TEST_F(QNCryptCompressTest, EveryErrorTextNamesThePath) {
  QNCryptCompress writer;
  const std::string good = PathOf("good.lxc");
  ASSERT_TRUE(writer.WriteStringToFile(CLunexString("some text to keep secret"), good));
  const std::string tiny = PathOf("tiny.lxc");
  // Two bytes do not fill one 32-bit word of the checksum, so this container shows that a wrong
  // key is noticed without its help.
  ASSERT_TRUE(writer.WriteStringToFile(CLunexString("ab"), tiny));
  // The device exists on Linux but perhaps not elsewhere; without it the write error part is left
  // out.
  const bool haveDevFull = access("/dev/full", W_OK) == 0;

  using CAction = std::function<bool(QNCryptCompress&, std::string&)>;
  struct CErrorCase {
    const char* name;
    const char* message;
    CAction action;  // sets the path the message must name
  };
  // Each action returns the result of the call that has to fail and stores the path that the
  // message must end with. For the write errors that is the target, for all the others the file
  // that was read.
  const std::vector<CErrorCase> cases = {
      {"missing container", "file open error (read): ",
       [&](QNCryptCompress& crypt, std::string& path) {
         path = PathOf("missing.lxc");
         std::unique_ptr<char[]> buffer;
         size_t length = 0;
         return crypt.DecodeFile(path, buffer, length);
       }},
      {"missing source of EncryptFile", "file open error (read): ",
       [&](QNCryptCompress& crypt, std::string& path) {
         path = PathOf("missing.txt");
         return crypt.EncryptFile(path, PathOf("target"));
       }},
      {"plain XML", "unknown file format: ",
       [&](QNCryptCompress& crypt, std::string& path) {
         path = PathOf("plain.xml");
         CryptTestWriteFile(path, "<?xml version=\"1.0\"?>\n<data><item name=\"A\"/></data>\n");
         return crypt.DecryptFile(path, PathOf("out"));
       }},
      {"41 bytes after the magic", "unknown file format: ",
       [&](QNCryptCompress& crypt, std::string& path) {
         path = PathOf("short.lxc");
         // Ten bytes of magic and 31 more make 41, one byte below the smallest container.
         CryptTestWriteFile(path, "LXCRYPT001" + std::string(31, '\x01'));
         CLunexString text;
         return crypt.ReadFileToString(path, text);
       }},
      {"one payload byte changed", "checksum error (file): ",
       [&](QNCryptCompress& crypt, std::string& path) {
         path = PathOf("changed.lxc");
         std::string bytes = CryptTestReadFile(good);
         // Offset 30 lies in the payload, which starts at 26. The file checksum notices the change
         // before anything is decrypted, hence another message than for a wrong key.
         bytes[30] = static_cast<char>(bytes[30] ^ 0x40);
         CryptTestWriteFile(path, bytes);
         CLunexString text;
         return crypt.ReadFileToString(path, text);
       }},
      {"another key", "checksum error (wrong key?): ",
       [&](QNCryptCompress& crypt, std::string& path) {
         path = good;
         // EXPECT_TRUE and not ASSERT_TRUE, because the fatal form can only be used in functions
         // that return void.
         EXPECT_TRUE(crypt.SetKey(kOtherKey, 128));
         CLunexString text;
         return crypt.ReadFileToString(path, text);
       }},
      {"another key, plain data too short for a checksum", "checksum error (wrong key?): ",
       [&](QNCryptCompress& crypt, std::string& path) {
         path = tiny;
         EXPECT_TRUE(crypt.SetKey(kOtherKey, 128));
         CLunexString text;
         return crypt.ReadFileToString(path, text);
       }},
      {"target folder missing", "file open error (write): ",
       [&](QNCryptCompress& crypt, std::string& path) {
         path = PathOf("no/such/folder/out.lxc");
         return crypt.WriteStringToFile(CLunexString("text"), path);
       }},
      {"DecryptFile target folder missing", "file open error (write): ",
       [&](QNCryptCompress& crypt, std::string& path) {
         path = PathOf("no/such/folder/out.txt");
         return crypt.DecryptFile(good, path);
       }},
      {"level zlib rejects", "data compression error: ",
       [&](QNCryptCompress& crypt, std::string& path) {
         path = PathOf("level.lxc");
         // zlib takes levels from -1 to 9. SetCompressionLevel itself does not report the bad one;
         // it shows when data is compressed.
         crypt.SetCompressionLevel(42);
         return crypt.WriteStringToFile(CLunexString("text"), path);
       }},
  };
  for (const CErrorCase& errorCase : cases) {
    SCOPED_TRACE(errorCase.name);
    // A fresh object for each case, so neither the message nor a key or level set by an earlier
    // case can carry over.
    QNCryptCompress crypt;
    std::string path;
    EXPECT_FALSE(errorCase.action(crypt, path));
    // The action has to run in a statement of its own before this one, because it fills path.
    EXPECT_EQ(crypt.GetLastErrorMsg(), errorCase.message + path);
  }

  // A full device takes the open but not the bytes.
  if (haveDevFull) {
    QNCryptCompress crypt;
    EXPECT_FALSE(crypt.WriteStringToFile(CLunexString("text"), "/dev/full"));
    EXPECT_EQ(crypt.GetLastErrorMsg(), "write error: /dev/full");
    EXPECT_FALSE(crypt.DecryptFile(good, "/dev/full"));
    EXPECT_EQ(crypt.GetLastErrorMsg(), "write error: /dev/full");
  }

  // A later success leaves the last error as it was.
  QNCryptCompress crypt;
  CLunexString text;
  EXPECT_FALSE(crypt.ReadFileToString(PathOf("missing.lxc"), text));
  ASSERT_TRUE(crypt.ReadFileToString(good, text));
  EXPECT_EQ(text, "some text to keep secret");
  // The text is not cleared by a success, so it says nothing about the latest call. Callers must
  // go by the return value.
  EXPECT_EQ(crypt.GetLastErrorMsg(), "file open error (read): " + PathOf("missing.lxc"));
}

TEST_F(QNCryptCompressTest, TruncatedAndHostileContainersFailCleanly) {
  QNCryptCompress crypt;
  std::string plain;
  for (int line = 0; line < 40; ++line) plain += "line " + std::to_string(line * line) + " of the text\n";
  const std::string good = PathOf("good.lxc");
  ASSERT_TRUE(crypt.EncodeToFile(plain.size(), plain.data(), good));
  const std::string container = CryptTestReadFile(good);
  // More than 74 bytes make sure that the cuts to 42 and 50 really shorten the container, and that
  // dropping a whole block still leaves more than the smallest size.
  ASSERT_GT(container.size(), 74u);

  struct CDamage {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* message;
  };
  // Builds a damage function that cuts the container to the given length.
  const auto cutTo = [](size_t length) { return [length](std::string& bytes) { bytes.resize(length); }; };
  // The messages show the order of the checks. Size and magic come first. A damaged payload or an
  // impossible padding or plain length gives the file message. A plain length wrong by one passes
  // that stage and is found only after decoding, so the file checksum does not cover that field.
  const std::vector<CDamage> damages = {
      {"empty file", cutTo(0), "unknown file format: "},
      {"cut inside the magic", cutTo(9), "unknown file format: "},
      {"magic only", cutTo(10), "unknown file format: "},
      {"cut inside the header", cutTo(25), "unknown file format: "},
      {"header only", cutTo(26), "unknown file format: "},
      {"header and 15 bytes", cutTo(41), "unknown file format: "},
      {"header and one block", cutTo(42), "checksum error (file): "},
      {"cut inside a block", cutTo(50), "checksum error (file): "},
      {"last byte missing", cutTo(container.size() - 1), "checksum error (file): "},
      {"last block missing", cutTo(container.size() - 16), "checksum error (file): "},
      {"padding 16", [](std::string& bytes) { CryptTestSetWordAt(bytes, 18, 16); },
       "checksum error (file): "},
      {"padding huge", [](std::string& bytes) { CryptTestSetWordAt(bytes, 18, 0xFFFFFFFF); },
       "checksum error (file): "},
      {"plain length huge", [](std::string& bytes) { CryptTestSetWordAt(bytes, 22, 0xFFFFFFFF); },
       "checksum error (file): "},
      {"plain length one more", [&](std::string& bytes) { CryptTestSetWordAt(bytes, 22, plain.size() + 1); },
       "checksum error (wrong key?): "},
      {"plain length one less", [&](std::string& bytes) { CryptTestSetWordAt(bytes, 22, plain.size() - 1); },
       "checksum error (wrong key?): "},
      {"plain checksum changed", [](std::string& bytes) { bytes[10] = static_cast<char>(bytes[10] + 1); },
       "checksum error (wrong key?): "},
      {"magic changed", [](std::string& bytes) { bytes[9] = '2'; }, "unknown file format: "},
  };
  for (const CDamage& damage : damages) {
    SCOPED_TRACE(damage.name);
    // Each damage starts from the intact container, so the cases do not add up.
    std::string bytes = container;
    damage.damage(bytes);
    const std::string path = PathOf("damaged.lxc");
    CryptTestWriteFile(path, bytes);
    // Starts as true so that the failure has to be reported by the call.
    bool decoded = true;
    CryptTestDecoded(crypt, path, decoded);
    EXPECT_FALSE(decoded);
    EXPECT_EQ(crypt.GetLastErrorMsg(), damage.message + path);
  }
}

// The ratio bound lets a header of a few hundred kilobytes of payload claim hundreds of megabytes;
// the absolute limit refuses that claim before anything is allocated, and it is a setting.
TEST_F(QNCryptCompressTest, DeclaredPlainLengthAboveTheLimitIsRefused) {
  QNCryptCompress crypt;
  // Noise hardly compresses, so the payload stays near 400 KiB. Multiplied by 1032 that allows
  // about 403 MiB, and the claim of 300 MiB below passes the ratio check. Text that compresses
  // well would fail that check first and leave the limit untested.
  std::string noise(400 * 1024, '\0');
  uint32_t state = 12345;
  for (char& byte : noise) {
    // A generator with a fixed start value gives the same noise in every run. The arithmetic is
    // unsigned, so the wrap-around is well defined, and the highest byte is used because the low
    // bits of such a generator repeat early.
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 24);
  }
  const std::string path = PathOf("claims.lxc");
  ASSERT_TRUE(crypt.EncodeToFile(noise.size(), noise.data(), path));
  std::string bytes = CryptTestReadFile(path);
  CryptTestSetWordAt(bytes, 22, 300u << 20);  // within 1032 times the payload, above 256 MiB
  CryptTestWriteFile(path, bytes);
  bool decoded = true;
  CryptTestDecoded(crypt, path, decoded);
  EXPECT_FALSE(decoded);
  EXPECT_EQ(crypt.GetLastErrorMsg(), "checksum error (file): " + path);

  // A lower limit refuses an intact container that is larger; 0 restores the default.
  const std::string small = PathOf("small.lxc");
  const std::string text(5000, 'x');
  ASSERT_TRUE(crypt.EncodeToFile(text.size(), text.data(), small));
  // The limit itself is still allowed: 5000 bytes are refused at 4999 and accepted at 5000.
  SetContainerDecodeLimit(4999);
  CryptTestDecoded(crypt, small, decoded);
  EXPECT_FALSE(decoded);
  SetContainerDecodeLimit(5000);
  CryptTestDecoded(crypt, small, decoded);
  EXPECT_TRUE(decoded);
  // The limit holds for the whole process and TearDown does not touch it, so the test has to set
  // it back itself.
  SetContainerDecodeLimit(0);
  EXPECT_EQ(GetContainerDecodeLimit(), kDefaultContainerDecodeLimit);
}

TEST_F(QNCryptCompressTest, RecognisingContainers) {
  QNCryptCompress crypt;
  const std::string container = PathOf("good.lxc");
  ASSERT_TRUE(crypt.WriteStringToFile(CLunexString("<data/>"), container));
  QNCryptCompress other;
  ASSERT_TRUE(other.SetKey(kOtherKey, 128));
  const std::string otherKeyContainer = PathOf("other.lxc");
  ASSERT_TRUE(other.WriteStringToFile(CLunexString("<other/>"), otherKeyContainer));
  CryptTestWriteFile(PathOf("plain.xml"), "<?xml version=\"1.0\"?><data/>");
  // Ten bytes of magic and sixteen zeros are a complete header without payload, enough for the
  // quick check but not for the full one. The next file is one byte shorter and fails both.
  CryptTestWriteFile(PathOf("header26"), "LXCRYPT001" + std::string(16, '\0'));
  CryptTestWriteFile(PathOf("header25"), "LXCRYPT001" + std::string(15, '\0'));

  // quick is the answer from the header alone, full the one that also needs the content to decode
  // with the object's key. autoResult is -1 for a decoded container, 1 for a file taken as it
  // stands and 0 for a file that cannot be read. A null autoText means that the raw bytes of the
  // file are expected.
  struct CFile {
    std::string path;
    bool quick;
    bool full;
    int autoResult;
    const char* autoText;
  };
  const CFile files[] = {
      {container, true, true, -1, "<data/>"},
      {otherKeyContainer, true, false, 1, nullptr},  // read as it stands
      {PathOf("plain.xml"), false, false, 1, "<?xml version=\"1.0\"?><data/>"},
      {PathOf("header26"), true, false, 1, nullptr},
      {PathOf("header25"), false, false, 1, nullptr},
      {PathOf("missing"), false, false, 0, ""},
  };
  for (const CFile& file : files) {
    SCOPED_TRACE(file.path);
    EXPECT_EQ(crypt.IsCryptedFile(file.path, false), file.quick);
    EXPECT_EQ(crypt.IsCryptedFile(file.path, true), file.full);
    // Filled beforehand so that the missing file shows that the target is emptied and not left
    // alone.
    CLunexString text("left over");
    EXPECT_EQ(ReadFileAutoDecrypt(file.path, text), file.autoResult);
    EXPECT_EQ(text, file.autoText != nullptr ? std::string(file.autoText) : CryptTestReadFile(file.path));
  }
}

// An object takes the container key when it is made. Changing the setting affects later objects
// only, so it has to be set before the first object that should use it.
TEST_F(QNCryptCompressTest, DefaultKeyIsASetting) {
  QNCryptCompress before;
  const std::string path = PathOf("default-key.lxc");
  ASSERT_TRUE(before.WriteStringToFile(CLunexString("written with the built-in key"), path));

  ASSERT_TRUE(SetContainerKey(kOtherKey));
  QNCryptCompress after;
  EXPECT_EQ(after.EncryptString("Hello"), kHelloOtherKeyHex);
  CLunexString text;
  EXPECT_FALSE(after.ReadFileToString(path, text));
  EXPECT_EQ(after.GetLastErrorMsg(), "checksum error (wrong key?): " + path);
  CLunexString autoText;
  // The result 1 means that the container could not be decoded under the new key and was returned
  // raw; this is no error to the caller.
  EXPECT_EQ(ReadFileAutoDecrypt(path, autoText), 1);              // its fresh object takes the setting too
  EXPECT_EQ(before.EncryptString("Hello"), kHelloDefaultKeyHex);  // objects keep their key

  for (const char* refused : {"", "fifteen bytes!!", "seventeen bytes!!"}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(SetContainerKey(refused));
    // A new object each time, because only a new one shows whether the refused key changed the
    // setting.
    EXPECT_EQ(QNCryptCompress().EncryptString("Hello"), kHelloOtherKeyHex);
  }

  ResetContainerKey();
  QNCryptCompress reset;
  EXPECT_EQ(reset.EncryptString("Hello"), kHelloDefaultKeyHex);
  ASSERT_TRUE(reset.ReadFileToString(path, text));
  EXPECT_EQ(text, "written with the built-in key");
}

TEST_F(QNCryptCompressTest, ErrorsAreLoggedWithoutTheKey) {
  const std::string logPath = PathOf("log.txt");
  // Any log instance left from earlier is dropped, so that this test's entries go to its own file.
  QNLogTrace::Destroy();
  QNLogTrace::GetInstance().SetFileName(logPath);
  QNLogTrace::GetInstance().Enable();

  const char secret[] = "SecretKeyText-42";
  ASSERT_TRUE(SetContainerKey(secret));
  // Begins with the same word as the other key, so that the one search for "Secret" below covers
  // both.
  EXPECT_FALSE(SetContainerKey("SecretButTooLongForTheKey"));
  QNCryptCompress crypt;
  ASSERT_TRUE(crypt.SetKey(secret, 128));
  // The key is a good one and only the length is wrong; the message must name the allowed lengths
  // and not the key.
  EXPECT_FALSE(crypt.SetKey(secret, 100));
  const std::string container = PathOf("c.lxc");
  ASSERT_TRUE(crypt.WriteStringToFile(CLunexString("text"), container));
  QNCryptCompress other;
  ASSERT_TRUE(other.SetKey("another key text", 128));
  CLunexString text;
  EXPECT_FALSE(other.ReadFileToString(container, text));
  // The log is taken down before its file is read, so that the entries are complete.
  QNLogTrace::Destroy();

  const std::string log = CryptTestReadFile(logPath);
  EXPECT_NE(log.find("[QNCryptCompress: checksum error (wrong key?): " + container + "]"), std::string::npos);
  EXPECT_NE(log.find("[QNCryptCompress: invalid key length (128,192,256)]"), std::string::npos);
  EXPECT_EQ(log.find("Secret"), std::string::npos);
  EXPECT_EQ(log.find("another key"), std::string::npos);
}

// The reader stands in for the scrambled-file format: it records what it was asked and returns a
// fixed content.
size_t g_scrambledMaxLength = 0;
// Set by the test before it decodes. It is a global because the reader is a free function and has
// no other way to get at the test's data.
std::string g_scrambledContent;
bool CryptTestScrambledReader(const CLunexString&, size_t maxLength, CLunexString& out) {
  g_scrambledMaxLength = maxLength;
  // Hands over the whole content even if it is longer than maxLength, so that the test can see
  // whether the caller cuts it.
  out = g_scrambledContent;
  return true;
}
bool CryptTestFailingScrambledReader(const CLunexString&, size_t, CLunexString&) { return false; }

TEST_F(QNCryptCompressTest, ScrambledFilesGoToTheirReader) {
  // A gzip header of ten bytes, then the marker word 1050 (0x041A), then data.
  const std::string scrambled =
      std::string("\x1F\x8B\x08\0\0\0\0\0\0\x03", 10) + "\x1A\x04" + "scrambled data";
  CryptTestWriteFile(PathOf("units.dtx"), scrambled);
  // The same header with 0x1B where the marker has 0x1A, so an ordinary gzip file is not taken for
  // a scrambled one.
  CryptTestWriteFile(PathOf("plain.gz"), std::string("\x1F\x8B\x08\0\0\0\0\0\0\x03\x1B\x04", 12));
  // Ends after the first byte of the marker, so the test for it must not read past the end.
  CryptTestWriteFile(PathOf("short"), std::string("0123456789\x1A", 11));
  // The size is also the answer to whether the file is scrambled: 0 stands for an unmarked, too
  // short or missing file alike.
  EXPECT_EQ(GetScrambledFileSize(PathOf("units.dtx")), static_cast<int64_t>(scrambled.size()));
  EXPECT_EQ(GetScrambledFileSize(PathOf("plain.gz")), 0);
  EXPECT_EQ(GetScrambledFileSize(PathOf("short")), 0);
  EXPECT_EQ(GetScrambledFileSize(PathOf("missing")), 0);

  QNCryptCompress crypt;
  bool decoded = false;
  CryptTestDecoded(crypt, PathOf("units.dtx"), decoded);
  EXPECT_FALSE(decoded);  // the text-database reader refuses the broken deflate stream
  EXPECT_EQ(crypt.GetLastErrorMsg(), "file open error (read): " + PathOf("units.dtx"));

  SetScrambledFileReader(CryptTestScrambledReader);
  g_scrambledContent = std::string(4000, 'u');  // more than 128 times the 26-byte file
  // The file has 10 + 2 + 14 = 26 bytes, so the limit is 128 * 26 = 3328, and of the 4000 letters
  // only that many come back.
  EXPECT_EQ(CryptTestDecoded(crypt, PathOf("units.dtx"), decoded), std::string(128 * scrambled.size(), 'u'));
  EXPECT_TRUE(decoded);
  EXPECT_EQ(g_scrambledMaxLength, 128 * scrambled.size());

  // Four plain bytes whose checksum is 1050 put the marker at offset 10 of a container, which must
  // still read as a container.
  const std::string marked("\x1A\x04\0\0", 4);
  // The four bytes are the little-endian word 0x0000041A, which is 1050. As the only word it is
  // also the checksum, and the header stores it at offset 10.
  ASSERT_TRUE(crypt.EncodeToFile(marked.size(), marked.data(), PathOf("marked.lxc")));
  EXPECT_NE(GetScrambledFileSize(PathOf("marked.lxc")), 0);
  EXPECT_EQ(CryptTestDecoded(crypt, PathOf("marked.lxc"), decoded), marked);
  EXPECT_TRUE(decoded);

  // A reader that reports failure must lead to the same message as a file that cannot be opened.
  SetScrambledFileReader(CryptTestFailingScrambledReader);
  CryptTestDecoded(crypt, PathOf("units.dtx"), decoded);
  EXPECT_FALSE(decoded);
  EXPECT_EQ(crypt.GetLastErrorMsg(), "file open error (read): " + PathOf("units.dtx"));
}

// Short files that carry the marker at offset 10, read by the real text-database reader. A file
// without gzip framing is the header word followed by the scrambled archive as it stands, so one
// that also starts with 1050 is an intact file of that layout; the marker alone is not.
TEST_F(QNCryptCompressTest, ShortFilesWithTheMarkerAreReadOrRefusedByTheTextDatabaseLayout) {
  struct CCase {
    const char* name;
    std::string file;
    bool decoded;
    std::string plain;
  };
  // The word 1050 stands here twice: at the start, where this layout has its header word, and at
  // offset 10, where the marker is looked for.
  const std::string unframed("\x1A\x04\x00\x1A\x04\x00\x00\xF2\x00\xF2\x1A\x04\x00\x00", 14);
  // The expected text is the file without its two-byte header word, each byte XORed with the
  // scramble value. XOR undoes itself, so the same step would scramble it again.
  std::string unscrambled = unframed.substr(2);
  for (char& byte : unscrambled) byte = static_cast<char>(byte ^ CCryptedFile::kScrambleValue);
  const CCase cases[] = {
      {"unframed.dtx", unframed, true, unscrambled},
      {"marker-only.dtx", std::string("bbcdefghij\x1A\x04xx", 14), false, ""},
      {"framed-empty.dtx", std::string("\x1F\x8B\x08\0\0\0\0\0\0\x03\x1A\x04", 12), false, ""},
  };
  // No reader is set in this test, so the files go to the built-in one.
  QNCryptCompress crypt;
  for (const CCase& test : cases) {
    SCOPED_TRACE(test.name);
    CryptTestWriteFile(PathOf(test.name), test.file);
    // Makes sure that the file is recognised by its marker; otherwise a refusal could come from
    // the container check and prove nothing about the reader.
    ASSERT_NE(GetScrambledFileSize(PathOf(test.name)), 0);
    // Starts as the opposite of what is expected, so the comparison below holds only if the call
    // has set it.
    bool decoded = !test.decoded;
    EXPECT_EQ(CryptTestDecoded(crypt, PathOf(test.name), decoded), test.plain);
    EXPECT_EQ(decoded, test.decoded);
    if (!test.decoded) {
      EXPECT_EQ(crypt.GetLastErrorMsg(), "file open error (read): " + PathOf(test.name));
    }
  }
}

}  // namespace
