// ParserFuzz.cpp - libFuzzer target for the Orbisk parser.
//
// Script files and texts for EvalString reach the parser from catalogues, the table SCRIPTS and
// programs that assemble them. The first byte picks the source kind (a script file or an
// evaluated text) and the mode the parse starts in; the rest (cut at 64 KiB, long enough for
// comma lists and operator chains to show what they cost) is the text, with its own "#mode("
// directive possibly. A binder that binds some names exercises the built-in call layouts.
// Checked: the parse ends on every input without a crash, a leak or an overflowing stack (the
// depth limits), every tree can be walked, errors stay within their records, and every node
// made is deleted again.
#include "script/engine/parser/Parser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "script/engine/parser/ScriptSources.h"
#include "script/engine/values/OBVal.h"

namespace {

constexpr size_t kParserFuzzMaxInput = 65536;

void ParserFuzzCheck(bool condition) {
  if (!condition) std::abort();
}

// A stand-in for a built-in call evaluator.
class CParserFuzzCall final : public QNB::ICallable {
public:
  CParserFuzzCall* Clone() const override { return new CParserFuzzCall; }
  const char* TypeName() const noexcept override { return "UserFnCall"; }
  void Invoke(QNBExecContext*, TreeNode*, QNB::OBVal*) override {}
};

// Binds every call with an even number of arguments, and "a.b" as a dotted name.
class CParserFuzzBinder final : public QNB::IBuiltinBinder {
public:
  QNB::ICallable* CreateBuiltinCall(int32_t, int argCount) override {
    return argCount % 2 == 0 ? new CParserFuzzCall : nullptr;
  }
  int32_t FindDottedName(int64_t dottedKey) override {
    const uint64_t ab = (static_cast<uint64_t>(static_cast<uint32_t>(QNB::InternKey("a"))) << 32) +
                        static_cast<uint64_t>(static_cast<int64_t>(QNB::InternKey("b")));
    return dottedKey == static_cast<int64_t>(ab) ? QNB::InternKey("a.b") : 0;
  }
};

// Dump indents every line by its node's depth, so its text grows with the square of an operator
// chain's length; longer inputs are walked node by node instead.
constexpr size_t kParserFuzzDumpLimit = 4096;

void ParserFuzzWalk(const TreeNode* root, size_t textSize) {
  if (root == nullptr) return;
  if (textSize <= kParserFuzzDumpLimit) {
    const CLunexString dump = root->Dump();
    ParserFuzzCheck(!dump.empty());
    return;
  }
  std::vector<const TreeNode*> pending{root};
  while (!pending.empty()) {
    const TreeNode* node = pending.back();
    pending.pop_back();
    for (const TreeNode* child : node->GetChildren()) {
      if (child != nullptr) pending.push_back(child);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t options = data[0];
  ++data;
  --size;
  if (size > kParserFuzzMaxInput) size = kParserFuzzMaxInput;
  const std::string text(reinterpret_cast<const char*>(data), size);

  static const uint32_t kModes[] = {QNB::kModeDefault, QNB::kModeEcmaWord, QNB::kModeFullEcmaWord};
  const uint32_t mode = kModes[(options & 0x03) % 3];
  QNB::SetDefaultMode(mode);
  QNB::SetMode(mode);
  const int liveBefore = TreeNode::LiveNodeCount();
  {
    CParserFuzzBinder binder;
    QNB::CScriptParser parser(nullptr, &binder);
    parser.SetErrorHandler([](const QNB::CScriptErrorRecord& error) { ParserFuzzCheck(error.row >= 0); });
    if ((options & 0x04) == 0) {
      auto source = parser.MakeScriptSource("fuzz.b", QNB::NormalizeScriptText(text));
      ParserFuzzCheck(source != nullptr);
      ParserFuzzWalk(parser.ParseSource(*source), size);
    } else {
      // As EvalString reads a text: ';' is a token, the statements form one block.
      QNB::CScriptSource source(text.c_str(), static_cast<int>(text.size()));
      parser.SetSource(&source);
      parser.Advance();
      TreeNode* block = parser.ParseBlock(false, true);
      ParserFuzzWalk(block, size);
      TreeNode::DeleteTree(block);
      parser.SetSource(nullptr);
    }
    ParserFuzzCheck(parser.GetErrors().size() <= QNB::kMaxErrorRecords);
  }
  // The parser deletes its cache; no node of the parse may be left.
  ParserFuzzCheck(TreeNode::LiveNodeCount() == liveBefore);
  QNB::SetDefaultMode(QNB::kModeDefault);
  QNB::SetMode(QNB::kModeDefault);
  return 0;
}
