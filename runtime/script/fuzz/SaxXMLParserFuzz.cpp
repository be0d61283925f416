// SaxXMLParserFuzz.cpp - libFuzzer target for the SaxXMLParser class's events.
//
// Scripts parse documents from catalogues and from what users send. The input (cut at 16 KiB:
// every event runs a script function) is parsed through a script's parser object whose handlers
// only count, and by the plain event parser beside it. Checked: both give the same result and
// the same events (starts, ends, and the other nodes together), the object is idle again
// afterwards (both depths -1), and nothing crashes or leaks.
#include "script/bindings/SaxXMLParserClass.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/log/QNLogTrace.h"
#include "foundation/xml/QNirrXMLParser.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/values/OBVal.h"

namespace {

constexpr size_t kSaxFuzzMaxInput = 16 * 1024;

void SaxFuzzCheck(bool condition) {
  if (!condition) std::abort();
}

// The plain parser's count of the same events.
class CSaxFuzzCounter final : public irr::io::QNirrXMLParser {
public:
  void OnElementStart(const CLunexString& /*name*/, bool /*empty*/) override { ++starts; }
  void OnElementEnd(const CLunexString& /*name*/) override { ++ends; }
  void OnText(const CLunexString& /*text*/) override { ++others; }
  void OnComment(const CLunexString& /*text*/) override { ++others; }
  void OnCData(const CLunexString& /*text*/) override { ++others; }
  void OnUnknown(const CLunexString& /*text*/) override { ++others; }
  void OnOther(const CLunexString& /*text*/) override { ++others; }

  int starts = 0;
  int ends = 0;
  int others = 0;
};

// One executer, context and parser object for the whole run; never destroyed.
struct SSaxFuzzScript {
  QNBExecuter executer;
  QNBExecContext context{nullptr, "", nullptr, ""};
  QNB::OBVal object;
  QNB::Bind_SaxXMLParser* parser = nullptr;
};

int SaxFuzzEvalInt(SSaxFuzzScript& script, const char* text) {
  QNB::OBVal result;
  SaxFuzzCheck(script.executer.EvalString(text, &script.context, result, false, false));
  return result.ToInt();
}

SSaxFuzzScript& SaxFuzzScript() {
  static SSaxFuzzScript* const script = [] {
    auto* made = new SSaxFuzzScript();
    QNB::SetMode(QNB::kModeEcmaWord);
    SaxFuzzCheck(made->executer.EvalString(
        "p = new SaxXMLParser();\n"
        "p.startElement = function() { starts++ }; p.endElement = function() { ends++ };\n"
        "p.text = function() { others++ }; p.comment = function() { others++ };\n"
        "p.cdata = function() { others++ }; p.definition = function() { others++ };\n"
        "p.unknown = function() { others++ }; p",
        &made->context, made->object, false, false));
    made->parser = dynamic_cast<QNB::Bind_SaxXMLParser*>(QNB::GetBoundObject(made->object));
    SaxFuzzCheck(made->parser != nullptr);
    return made;
  }();
  return *script;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kSaxFuzzMaxInput) size = kSaxFuzzMaxInput;
  // The parser logs what it refuses; the log is not under test.
  QNLogTrace::GetInstance().Disable();
  SSaxFuzzScript& script = SaxFuzzScript();
  const CLunexString document(reinterpret_cast<const char*>(data), size);
  (void)SaxFuzzEvalInt(script, "starts = 0; ends = 0; others = 0; 0");
  const bool parsed = script.parser->ParseScriptString(document);
  SaxFuzzCheck(script.parser->Depth() == -1 && script.parser->LastDepth() == -1);

  CSaxFuzzCounter counter;
  SaxFuzzCheck(counter.ParseString(document) == parsed);
  SaxFuzzCheck(SaxFuzzEvalInt(script, "starts") == counter.starts);
  SaxFuzzCheck(SaxFuzzEvalInt(script, "ends") == counter.ends);
  SaxFuzzCheck(SaxFuzzEvalInt(script, "others") == counter.others);
  return 0;
}
