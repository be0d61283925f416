// ConnectSecrets.cpp - hides the secrets of a connect string.
#include "foundation/data/ConnectSecrets.h"

#include <cctype>
#include <string>

namespace {

bool ConnectNameIsSecret(std::string name) {
  // The cast to unsigned char matters: std::toupper has undefined behaviour for negative values
  // other than EOF, which a plain char can hold.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* word : {"PWD", "PASSWORD", "PASSPHRASE", "KEY", "SECRET", "TOKEN"}) {
    if (name.find(word) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

CLunexString MaskConnectSecrets(const CLunexString& connect) {
  std::string out;
  size_t position = 0;
  while (position <= connect.size()) {
    // One pair: its name up to "=", its value up to the next ";" outside braces.
    size_t end = position;
    size_t equals = std::string::npos;
    int braces = 0;
    while (end < connect.size() && (connect[end] != ';' || braces > 0)) {
      // Only the first "=" splits the pair, so a value may itself hold "=".
      if (connect[end] == '=' && equals == std::string::npos) equals = end;
      // Braces count only after the "=". In "DSN=a;PWD={x;y};UID=b" the ";" after x is therefore
      // part of the value, and the result is "DSN=a;PWD=***;UID=b".
      if (equals != std::string::npos && end > equals) {
        if (connect[end] == '{') ++braces;
        if (connect[end] == '}' && braces > 0) --braces;
      }
      ++end;
    }
    if (equals != std::string::npos && ConnectNameIsSecret(connect.substr(position, equals - position))) {
      out.append(connect, position, equals + 1 - position);
      out += "***";
    } else {
      out.append(connect, position, end - position);
    }
    // The last pair gets no ";" here, so the result has one at its end only when the input had.
    if (end >= connect.size()) break;
    out += ';';
    position = end + 1;
  }
  return CLunexString(out);
}
