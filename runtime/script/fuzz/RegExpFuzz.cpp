// RegExpFuzz.cpp - libFuzzer target for the RegExp class's loops over matches.
//
// Patterns and texts both come from catalogue scripts and from what users type. The first byte
// picks the flag letters and the split limit, the rest up to the first zero byte is the pattern,
// after it the text (cut at 512 bytes in all). Checked under the kit's match limits: every loop
// (exec until null, _match, _split, _replace with group references) ends, nothing crashes, and
// _split never gives more pieces than the limit allows.
#include "script/bindings/RegExpClass.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/log/QNLogTrace.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/OBVal.h"

namespace {

constexpr size_t kRegExpFuzzMaxInput = 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  if (size > kRegExpFuzzMaxInput) size = kRegExpFuzzMaxInput;
  // The kit logs patterns that do not compile and stopped matches; the log is not under test.
  QNLogTrace::GetInstance().Disable();
  std::string letters;
  for (int bit = 0; bit < 6; ++bit) {
    if ((data[0] & (1 << bit)) != 0) letters.push_back("smgirx"[bit]);
  }
  const int64_t limit = (data[0] & 0x40) != 0 ? 3 : -1;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t zero = rest.find('\0');
  const CLunexString pattern(rest.substr(0, zero));
  const CLunexString text(zero == std::string::npos ? std::string() : rest.substr(zero + 1));

  QNB::Bind_RegExp expression;
  expression.Compile(pattern, CLunexString(letters));
  (void)expression.Test(text);
  (void)expression.Search(text);
  // exec walks the list once and then answers null; the list has at most one entry per byte
  // position and group, so more calls than that mean it never ended.
  for (size_t calls = 0; expression.Exec(text).IsObject(); ++calls) {
    if (calls > (text.size() + 1) * 64) std::abort();
  }
  (void)expression.Match(text);
  const QNB::OBVal pieces = expression.Split(text, limit);
  if (!pieces.IsObject() || (limit > 0 && pieces.GetObject()->Count() > limit)) std::abort();
  // A text replacement with group references ("$1" may name a group the pattern lacks, which
  // PCRE2 refuses and the text comes back).
  QNB::OBVal arguments(static_cast<Symt*>(new QNB::ArgSymt(false, QNB::InternKey("Array"))));
  QNB::OBVal textValue(text);
  QNB::OBVal replacement(CLunexString("<$0|$1>"));
  (void)arguments.GetObject()->Set(0, &textValue, 0);
  (void)arguments.GetObject()->Set(1, &replacement, 0);
  if (!expression.Replace(static_cast<QNB::ArgSymt&>(*arguments.GetObject())).IsString()) std::abort();
  return 0;
}
