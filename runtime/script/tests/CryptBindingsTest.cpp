// CryptBindingsTest.cpp - the Crypt script class: keys of its own per object, texts and container
// files, and its refusal in restricted evaluations.
#include "script/bindings/CryptClass.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/crypt/QNCryptCompress.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/values/OBVal.h"
#include "script/tests/BuiltinsRunFixture.h"

namespace {

// Runs short scripts that create Crypt objects and compares the echoed text with the expected
// string. Run evaluates a script, m_folder supplies the real files the scripts read and write, and
// m_log holds the log lines that some tests count. The last test calls m_executer itself, because
// it has to choose between restricted and unrestricted evaluation.
class CryptClassTest : public CBuiltinsRunFixture<testing::Test> {};

TEST_F(CryptClassTest, AKeyOfAnInvalidLengthIsRefusedAndTheOldOneKept) {
  // Equal text under an equal key gives equal output, so comparing the encryption before and after
  // the refused setKey shows that the key did not change.
  EXPECT_EQ(
      Run("c = new Crypt(); before = c.encrypt(\"text\"); echo c.setKey(\"0123456789abcdef\", 100), \"|\", "
          "c.getLastErrorMsg(), \"|\", c.encrypt(\"text\") == before;"),
      "0|invalid key length (128,192,256)|1");
}

TEST_F(CryptClassTest, TextsGoThroughHexadecimalWithEachObjectsOwnKey) {
  // The 32 hexadecimal digits are 16 bytes: the five characters of "hello" are filled up to one
  // block. An empty text stays empty.
  EXPECT_EQ(Run("c = new Crypt(); h = c.encrypt(\"hello\"); echo h.length(), \"|\", c.decrypt(h), \"|\", "
                "c.encrypt(\"\") == \"\";"),
            "32|hello|1");
  // The key of b is set after that of a, so a shared key would show here: b must fail on h while a
  // still reads it.
  EXPECT_EQ(
      Run("a = new Crypt(); b = new Crypt(); a.setKey(\"first key\", 128); b.setKey(\"second key\", 256); "
          "h = a.encrypt(\"secret\"); echo b.decrypt(h) == \"secret\", a.decrypt(h), "
          "b.decrypt(b.encrypt(\"other\"));"),
      "0secretother");
  // The decrypted bytes end at the first zero byte.
  const QNCryptCompress codec;
  // The length 5 is passed explicitly because the text holds a zero byte. The script's new object
  // decrypts it without setKey, so both sides rely on the same default key, and the length is 2,
  // for "ab".
  const CLunexString hex = codec.EncryptToHex(reinterpret_cast<const unsigned char*>("ab\0cd"), 5);
  EXPECT_EQ(Run("c = new Crypt(); echo c.decrypt(\"" + std::string(hex) + "\").length();"), "2");
}

TEST_F(CryptClassTest, ContainerFilesReadBackOnlyWithTheirKey) {
  const std::string container = m_folder.Str("text.lx");
  const std::string plain = m_folder.Write("plain.txt", "just text, no container\n");
  const std::string script =
      "w = new Crypt(); w.setKey(\"container key\", 192); "
      "echo w.writeFile(\"" +
      container + "\", \"payload\"), \"|\", w.readFile(\"" + container + "\"), \"|\", w.isCryptedFile(\"" +
      container +
      "\", true), \"|\", "
      "w.isCryptedFile(\"" +
      plain +
      "\", false), \"|\"; "
      "r = new Crypt(); r.setKey(\"another key\", 192); echo r.readFile(\"" +
      container + "\") == \"\", \"|\", r.getLastErrorMsg();";
  // The fifth field is the comparison with "": a wrong key yields an empty text, and only
  // getLastErrorMsg tells why.
  EXPECT_EQ(Run(script), "1|payload|1|0|1|checksum error (wrong key?): " + container);
}

TEST_F(CryptClassTest, FilesAreEncryptedIntoAContainerAndBack) {
  const std::string plain = m_folder.Write("plain.txt", "line one\nline two\n");
  const std::string container = m_folder.Str("plain.lx");
  const std::string back = m_folder.Str("back.txt");
  const std::string missing = m_folder.Str("missing.txt");
  // The three successes print "111"; the missing source comes last, so its message is the one
  // read.
  EXPECT_EQ(Run("c = new Crypt(); echo c.encryptFile(\"" + plain + "\", \"" + container +
                "\"), c.isCryptedFile(\"" + container + "\", true), c.decryptFile(\"" + container + "\", \"" +
                back + "\"), \"|\", c.encryptFile(\"" + missing + "\", \"" + container +
                "\"), \"|\", c.getLastErrorMsg();"),
            "111|0|file open error (read): " + missing);
  EXPECT_EQ(m_folder.Read("back.txt"), "line one\nline two\n");
}

TEST_F(CryptClassTest, OperationModesOtherThanEcbAreRecordedWithALogLine) {
  // Mode names are case-sensitive: "cbc" gives the only 0. The final 1 shows that the output is
  // still the same as before the mode calls.
  EXPECT_EQ(Run("c = new Crypt(); h = c.encrypt(\"abc\"); echo c.setOperationMode(\"CBC\"), "
                "c.setOperationMode(\"CFB\"), c.setOperationMode(\"ECB\"), c.setOperationMode(\"cbc\"), "
                "c.encrypt(\"abc\") == h;"),
            "11101");
  EXPECT_EQ(m_log.Count("[ORBISK: Crypt.setOperationMode: \"CBC\" is recorded, the codec encrypts in ECB]"),
            1);
  // One line each for CBC and CFB; neither ECB nor the refused "cbc" adds one.
  EXPECT_EQ(m_log.Count("the codec encrypts in ECB]"), 2);
}

TEST_F(CryptClassTest, RestrictedEvaluationsCannotMakeOne) {
  QNBExecContext context(nullptr, "S1", nullptr, "");
  QNB::SetMode(QNB::kModeEcmaWord);
  const auto eval = [&](const char* text, bool restricted) {
    QNB::OBVal result;
    // A failed evaluation gets its own marker, so it can't be mistaken for an empty result.
    if (!m_executer->EvalString(text, &context, result, false, restricted)) return std::string("<failed>");
    return std::string(result.GetString());
  };
  // A text that names the class is refused whole; a function it calls cannot make one either.
  EXPECT_EQ(eval("c = new Crypt(); 1", true), "<failed>");
  EXPECT_EQ(m_log.Count("[ORBISK: eval error: restricted function 'Crypt']\n"), 1);
  (void)eval("function made() { c = new Crypt(); return \"after\" } 1", false);
  // The function runs on after the refused "new" and returns "after" either way, so only the log
  // count tells the two calls apart.
  EXPECT_EQ(eval("made()", true), "after");
  EXPECT_EQ(m_log.Count("[ORBISK: eval error: restricted class 'Crypt']\n"), 1);
  EXPECT_EQ(eval("made()", false), "after");
  // The count covers the whole test: still 1 means that the unrestricted call added no refusal.
  EXPECT_EQ(m_log.Count("[ORBISK: eval error: restricted class 'Crypt']\n"), 1);
  EXPECT_EQ(m_log.Count("unknown member function"), 0);
}

}  // namespace
