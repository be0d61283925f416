// FetraTestServers.h - real HTTP servers on 127.0.0.1 for the updater's transfer tests.
//
// A server is python3 -m http.server on a folder, or support/fetra_test_server.py (status lines,
// chunked and stalled bodies, redirects, a proxy, TLS, a log of every request). Each is a child of
// the test, bound to an ephemeral port that its first output line names, bounded in requests and
// time, and ended by its id when the object goes. MakeTestCertificate makes the TLS server's
// self-signed certificate for 127.0.0.1 with libcrypto.
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/process/Process.h"
#include "platform/tests/support/ScopedEnvironment.h"
#include "updater/tests/FetraTestSupport.h"

// Debian's interpreter: the one whose standard library the scripts were written against.
inline constexpr const char* kTestPython = "/usr/bin/python3";

class CFetraTestServer {
public:
  // python3 -m http.server serving folder.
  CFetraTestServer(const CTempFolder& temp, const std::string& name, const std::string& folder)
      : CFetraTestServer(temp, name, {"-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", folder},
                         true) {}
  // The test script with its options (--max-requests, --max-seconds, --cert, --key, --proxy-auth).
  CFetraTestServer(const CTempFolder& temp, const std::string& name, std::vector<std::string> options)
      : CFetraTestServer(temp, name, ScriptArguments(temp, name, std::move(options)), true) {}
  ~CFetraTestServer() {
    if (m_pid == kNoProcess) return;
    int exitCode = 0;
    if (WaitForProcess(m_pid, 0, exitCode) == EProcessWait::TimedOut) {
      (void)TerminateProcess(m_pid);
      (void)WaitForProcess(m_pid, 10000, exitCode);
    }
  }
  CFetraTestServer(const CFetraTestServer&) = delete;
  CFetraTestServer& operator=(const CFetraTestServer&) = delete;

  int Port() const { return m_port; }
  std::string Url(const std::string& path, const std::string& scheme = "http") const {
    return scheme + "://127.0.0.1:" + std::to_string(m_port) + path;
  }
  // The script's request log, one JSON line per request.
  std::string Log() const { return ReadWholeFile(m_log); }
  const std::string& PathOfLog() const { return m_log; }
  std::string Output() const { return ReadWholeFile(m_output); }

private:
  CFetraTestServer(const CTempFolder& temp, const std::string& name,
                   const std::vector<std::string>& arguments, bool)
      : m_output(temp.PathOf(name + ".out")), m_log(temp.PathOf(name + ".log")) {
    std::vector<std::string> all = {"-u"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    m_pid = SpawnProcess(kTestPython, all, std::string(), m_output);
    if (m_pid == kNoProcess) return;
    static const std::regex kPortLine("port ([0-9]+)");
    (void)PollUntil([this] {
      std::smatch match;
      const std::string text = ReadWholeFile(m_output);
      if (!std::regex_search(text, match, kPortLine)) return false;
      m_port = std::stoi(match[1].str());
      return true;
    });
  }

  static std::vector<std::string> ScriptArguments(const CTempFolder& temp, const std::string& name,
                                                  std::vector<std::string> options) {
    std::vector<std::string> arguments = {FETRA_TEST_SERVER, "--log", temp.PathOf(name + ".log")};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
  }

  std::string m_output;
  std::string m_log;
  ProcessId m_pid = kNoProcess;
  int m_port = 0;
};

// Clears the proxy variables of the machine for the scope, so a test's requests go straight to
// its servers on loopback.
class CNoProxyEnvironment {
public:
  CNoProxyEnvironment() {
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy",
                             "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
      m_cleared.push_back(std::make_unique<CScopedEnvironment>(name, nullptr));
    }
  }

private:
  std::vector<std::unique_ptr<CScopedEnvironment>> m_cleared;
};

// A P-256 key and a self-signed certificate for the address 127.0.0.1, valid from an hour ago for
// a day, as PEM files. False when libcrypto refuses a step.
inline bool MakeTestCertificate(const std::string& certificatePath, const std::string& keyPath) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* certificate = X509_new();
  bool made = key != nullptr && certificate != nullptr;
  if (made) {
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* subject = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(certificate, subject);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* names = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
    made = names != nullptr && X509_add_ext(certificate, names, -1) == 1;
    X509_EXTENSION_free(names);
    made = made && X509_sign(certificate, key, EVP_sha256()) > 0;
  }
  if (made) {
    FILE* certificateFile = std::fopen(certificatePath.c_str(), "w");
    FILE* keyFile = std::fopen(keyPath.c_str(), "w");
    made = certificateFile != nullptr && keyFile != nullptr &&
           PEM_write_X509(certificateFile, certificate) == 1 &&
           PEM_write_PrivateKey(keyFile, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (certificateFile != nullptr) std::fclose(certificateFile);
    if (keyFile != nullptr) std::fclose(keyFile);
  }
  X509_free(certificate);
  EVP_PKEY_free(key);
  return made;
}
