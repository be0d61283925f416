// Parser.cpp - the parser's token handling, error reports, programs, blocks and statements.
//
// Expressions and function definitions are in ParserExpressions.cpp; object and class
// declarations, instantiations, text templates, modes and includes in ParserClasses.cpp.
#include "script/engine/parser/Parser.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>

#include "foundation/log/QNLogTrace.h"
#include "script/engine/manager/ScriptErrorReport.h"
#include "script/engine/parser/ScriptSources.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

// This value is shared by the whole process. Its accesses are relaxed because it stands alone: a
// reader sees some complete mode, but nothing else written around it is ordered by it.
std::atomic<uint32_t> g_parserDefaultMode{kModeDefault};

// The message of the depth limit (design note 2 of Parser.h).
constexpr const char* kParserTooDeepMessage = "syntax error: script nested too deeply";

// Both tests read the language mode at the moment of the call. ParseSource sets that mode for each
// script it parses, so an answer holds only while that script is being parsed.
bool ParserIsFullEcma() { return (GetLanguageMode() & kModeFull) != 0; }
bool ParserIsNativeStructure() { return (GetLanguageMode() & kModeNativeStructure) != 0; }

// Offsets at which the lines of a text start: 0 and every offset after a '\n'.
std::vector<int32_t> ParserLineStarts(const char* text, int32_t length) {
  // For "a\nb\n" (length 4) the result is 0, 2, 4. The last entry equals the length and begins a
  // line with no text, which LogReport has to leave out.
  std::vector<int32_t> starts{0};
  for (int32_t i = 0; i < length; ++i) {
    if (text[i] == '\n') starts.push_back(i + 1);
  }
  return starts;
}

// The line with the given 0-based index, without its line end.
CLunexString ParserLineText(const char* text, int32_t length, const std::vector<int32_t>& starts,
                            size_t index) {
  // The index must be less than starts.size(); it is not checked here.
  const int32_t begin = starts[index];
  int32_t end = index + 1 < starts.size() ? starts[index + 1] : length;
  while (end > begin && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
  return CLunexString(text + begin, static_cast<size_t>(end - begin));
}

}  // namespace

// ---- Modes and keys --------------------------------------------------------------------------

uint32_t GetDefaultMode() noexcept { return g_parserDefaultMode.load(std::memory_order_relaxed); }

void SetDefaultMode(uint32_t mode) noexcept {
  // A value without a mode bit is ignored, so the former default stays. Bits outside kModeMask are
  // dropped.
  if ((mode & kModeMask) != 0) g_parserDefaultMode.store(mode & kModeMask, std::memory_order_relaxed);
}

void SetMode(uint32_t mode) { SetLanguageMode(mode); }

// In native mode the argument count becomes part of the key, 16 per argument: key 1000 with 2
// arguments gives 1032. In the other modes the count has no effect. The sum is unsigned so that an
// overflow wraps instead of being undefined.
int32_t CombineFunctionKey(int32_t key, int count) noexcept {
  if ((GetLanguageMode() & kModeNative) == 0) return key;
  return static_cast<int32_t>(static_cast<uint32_t>(key) + 16u * static_cast<uint32_t>(count));
}

// Undoes CombineFunctionKey, 1032 with 2 arguments giving 1000 again, but only with the same count
// and while the native bit is as it was when the key was made.
int32_t SplitFunctionKey(int32_t key, int count) noexcept {
  if ((GetLanguageMode() & kModeNative) == 0) return key;
  return static_cast<int32_t>(static_cast<uint32_t>(key) - 16u * static_cast<uint32_t>(count));
}

// ---- Nesting ---------------------------------------------------------------------------------

bool CScriptParser::EnterDepth() {
  // The counter goes up before the test, so a refused entry has been counted too. A depth equal to
  // kMaxParseDepth is still allowed. Once the parse has stopped every entry is refused, which lets
  // the recursion unwind.
  ++m_depth;
  if (m_depth <= kMaxParseDepth && !m_stopped) return true;
  StopAtDepthLimit();
  return false;
}

// Works like EnterDepth, but with a counter and a limit of its own; both limits end the parse with
// the same message.
bool CScriptParser::EnterChain() {
  ++m_chainDepth;
  if (m_chainDepth <= kMaxChainDepth && !m_stopped) return true;
  StopAtDepthLimit();
  return false;
}

void CScriptParser::StopAtDepthLimit() { StopParse(kParserTooDeepMessage); }

void CScriptParser::StopParse(const char* message) {
  // Refused entries keep calling this while the recursion unwinds, so only the first call may
  // report.
  if (m_stopped) return;
  // The report comes before the state is cleared, because it takes its place from m_tokenPosition.
  // The flag marks this one record as the error that ended the parse.
  m_reportingStop = true;
  ReportScriptError(message);
  m_reportingStop = false;
  // From here on Advance and PeekToken only give reset tokens. The parse loops run until kTokEnd,
  // so they rely on a reset token being of that kind.
  m_stopped = true;
  m_token.Reset();
  m_tokenPosition = 0;
  // The declaration scanner reads the source directly; it must see the end as well.
  if (m_source != nullptr) m_source->SetPosition(-1);
}

// ---- Construction and the parse cache --------------------------------------------------------

CScriptParser::CScriptParser(IScriptSourceResolver* resolver, IBuiltinBinder* builtins)
    : m_resolver(resolver), m_builtins(builtins) {}

// Deletes the trees that are still in the cache; those handed out by TakeProgram belong to their
// takers.
CScriptParser::~CScriptParser() { ClearParseCache(); }

// The tree stays the property of the cache, so the pointer is good only until the entry is
// cleared, or until whoever takes the entry deletes it.
TreeNode* CScriptParser::FindProgram(const CLunexString& path) const {
  auto it = m_parseCache.find(path);
  return it == m_parseCache.end() ? nullptr : it->second;
}

// Hands the tree over: the entry leaves the cache and the caller must delete the tree. Returns
// null when the path has no entry.
TreeNode* CScriptParser::TakeProgram(const CLunexString& path) {
  auto it = m_parseCache.find(path);
  if (it == m_parseCache.end()) return nullptr;
  TreeNode* program = it->second;
  m_parseCache.erase(it);
  return program;
}

// Pointers obtained from FindProgram or ParseSource and not taken over dangle after this.
void CScriptParser::ClearParseCache() {
  for (auto& entry : m_parseCache) TreeNode::DeleteTree(entry.second);
  m_parseCache.clear();
}

// Resets what belongs to one parse. Errors, the error count, the parse cache, the breakpoints and
// the spare hoisting blocks are kept, so they carry on over all the scripts of a ParseSource call.
void CScriptParser::SetSource(CScriptSource* source) {
  m_source = source;
  m_token.Reset();
  m_peek.Reset();
  m_tokenPosition = 0;
  m_previousEnd = 0;
  m_depth = 0;
  m_chainDepth = 0;
  // The line table is recognised by the address and length of its text. Another text could lie at
  // the same address with the same length, so the table must be forgotten here.
  m_placedText = nullptr;
  m_placedStarts.clear();
  m_stopped = false;
  m_unterminatedTemplates = 0;
  m_letCount = 0;
  m_hoisting.Clear();
  ResetBraceCounts();
}

// ---- Tokens ----------------------------------------------------------------------------------

void CScriptParser::Advance() {
  if (m_source == nullptr || m_stopped) {
    m_token.Reset();
    m_tokenPosition = 0;
    return;
  }
  // The position before reading is where the previous token ended. GiveBackToken returns to it,
  // and TokenStart falls back on it.
  m_previousEnd = m_source->GetPosition();
  ReadToken(*m_source, m_token, false);
  m_tokenPosition = m_token.end;
}

// Reads one token with ';' reported as a token of its own, then restores the former setting, so
// only this single read is affected.
void CScriptParser::AdvanceSignificant() {
  if (m_source == nullptr) {
    Advance();
    return;
  }
  const bool skip = m_source->GetSkipSemicolons();
  m_source->SetSkipSemicolons(false);
  Advance();
  m_source->SetSkipSemicolons(skip);
}

// Looks one token ahead without touching m_token or m_previousEnd. The result lives in m_peek, so
// the next call overwrites what an earlier reference shows.
const Token& CScriptParser::PeekToken() {
  m_peek.Reset();
  if (m_source == nullptr || m_stopped) return m_peek;
  const int position = m_source->GetPosition();
  ReadToken(*m_source, m_peek, true);
  m_source->SetPosition(position);
  return m_peek;
}

// Tokens record only their end. For a word the start is the end less the text's length: a 4-letter
// word ending at 14 starts at 10. For other tokens the end of the previous token is used, which
// may lie before blanks, and a negative value counts as 0.
int32_t CScriptParser::TokenStart() const {
  const bool hasWord = m_token.kind == kTokIdentifier || IsKeywordToken(m_token.kind) ||
                       m_token.kind == kTokLogicalAnd || m_token.kind == kTokLogicalOr;
  if (hasWord && !m_token.text.empty() && m_token.end >= m_token.text.GetLength()) {
    return m_token.end - m_token.text.GetLength();
  }
  return m_previousEnd < 0 ? 0 : m_previousEnd;
}

// Moves only the source back, by one token. m_token still holds the token given back, until the
// next Advance reads it again.
void CScriptParser::GiveBackToken() {
  if (m_source != nullptr && !m_stopped) m_source->SetPosition(m_previousEnd);
}

// Tries the token's own text, then the fixed spelling of its kind, then the kind itself, since a
// one-character token has its character code as its kind. If none fits, the text is empty.
CLunexString CScriptParser::CurrentTokenText() const {
  if (!m_token.text.empty()) return m_token.text;
  if (const char* spelling = TokenSpelling(m_token.kind)) return spelling;
  if (m_token.kind > 0 && m_token.kind < 256)
    return CLunexString(std::string(1, static_cast<char>(m_token.kind)));
  return CLunexString();
}

CLunexString CScriptParser::DescribeExpected(TokenKind kind) const {
  switch (kind) {
    case kTokEnd:
      return "end of file";
    case kTokError:
      return "error token";
    case kTokIdentifier:
      return "identifier";
    case kTokNumber:
      return "Number";
    case kTokString:
      return "'String'";
    case kTokMember:
      return "'.' (member op.)";
    case kTokSemicolon:
      return "';' (semicolon)";
    case kTokSessionData:
      return "'*.' (session data)";
    case kTokSessionObject:
      return "'**.' or _session()";
    case kTokStoreIndex:
      return "'~[' (store array concat)";
    default:
      break;
  }
  // The remaining kinds are shown in quotes, such as ')' for a parenthesis. A kind with neither a
  // spelling nor a character code gives an empty pair of quotes.
  CLunexString quoted = "'";
  if (const char* spelling = TokenSpelling(kind)) {
    quoted += spelling;
  } else if (kind > 0 && kind < 256) {
    quoted += static_cast<char>(kind);
  }
  quoted += "'";
  return quoted;
}

// On a mismatch the error is reported and the token is left in place, so the caller goes on with
// the same token. The node, if given, takes the token's text as its key even then.
bool CScriptParser::Expect(TokenKind kind, TreeNode* node) {
  if (node != nullptr && !m_token.text.empty()) node->SetKey(m_token.text);
  if (m_token.kind != kind) {
    ReportScriptError("Syntax error, expected: " + DescribeExpected(kind));
    return false;
  }
  // Braces are counted only here, and only when they are accepted. ParseProgram compares the two
  // counts at the end, so code that skips a brace with a plain Advance leaves it out of the
  // balance.
  if (kind == kTokBlockOpen) ++m_openBraces;
  if (kind == kTokBlockClose) {
    ++m_closeBraces;
    // The token after a closing '}' is read with ';' significant.
    AdvanceSignificant();
  } else {
    Advance();
  }
  return true;
}

// ---- Nodes -----------------------------------------------------------------------------------

TreeNode* CScriptParser::NewNode(NodeKind kind, const char* keyName, uint32_t flags) const {
  // The node is placed at the end of the current token. If it is made after its construct has been
  // read, that is too late in the text, and the caller has to correct the row.
  auto* node = new TreeNode(m_tokenPosition, kind);
  if (keyName != nullptr) node->SetKey(keyName);
  node->AddFlags(flags);
  return node;
}

TreeNode* CScriptParser::NewConst(const OBVal& value) const {
  return new Node_ConstValue(m_tokenPosition, value);
}

TreeNode* CScriptParser::NewIdentifier(const CLunexString& name) const {
  TreeNode* node = NewNode(NodeKind::Node_Identifier);
  if (!name.empty()) node->SetKey(name);
  return node;
}

TreeNode* CScriptParser::NewIdList() const {
  return NewNode(NodeKind::Node_IdList, nullptr, TreeNode::kFlagValueNode);
}

TreeNode* CScriptParser::NewUnknown(uint32_t flags) const {
  return NewNode(NodeKind::Node_Unknown, nullptr, flags);
}

// The result is never null: without a binder, or when the binder knows no such call, a default
// node is made instead. It has no position of its own, which is why the row is set for both cases.
TreeNode* CScriptParser::NewBuiltinCall(const char* name, int argCount, const CLunexString& keyName) {
  ICallable* callable = nullptr;
  if (m_builtins != nullptr) {
    callable = m_builtins->CreateBuiltinCall(CombineFunctionKey(InternKey(name), argCount), argCount);
  }
  TreeNode* node = callable != nullptr ? new TreeNode(m_tokenPosition, callable) : new TreeNode();
  node->SetRow(m_tokenPosition);
  node->SetKey(keyName);
  return node;
}

// Null gives false, and so does an identifier node that has children.
bool CScriptParser::IsPlainIdentifier(const TreeNode* node) {
  return node != nullptr && node->GetEvaluatorMember() == NodeKind::Node_Identifier &&
         node->GetChildCount() == 0;
}

// Takes over the node and deletes it; null is allowed. The row is read before the deletion so that
// the error node stands where the failed construct stood, or at the current token if there was
// none.
TreeNode* CScriptParser::SyntaxErrorNode(const CLunexString& message, TreeNode* node) {
  ReportScriptError(message);
  const int32_t row = node != nullptr ? node->GetRow() : m_tokenPosition;
  TreeNode::DeleteTree(node);
  TreeNode* error = NewNode(NodeKind::Node_Error, nullptr, TreeNode::kFlagValueNode);
  error->SetRow(row);
  return error;
}

// ---- Errors ----------------------------------------------------------------------------------

void CScriptParser::ClearErrors() {
  m_errors.clear();
  // Setting the count back also lets the next two reports into the log again when no handler is
  // set.
  m_errorCount = 0;
}

void CScriptParser::ReportScriptError(const CLunexString& message) {
  ReportScriptErrorAt(message, m_tokenPosition);
}

// Needs scriptName and position to be filled in already. Row and column count from 1; 0 in both
// means that no place could be given.
void CScriptParser::PlaceInText(CScriptErrorRecord& record) const {
  record.row = 0;
  record.column = 0;
  if (m_source == nullptr) return;
  const char* text = nullptr;
  int32_t length = 0;
  // The text stored under the script's name has precedence; the source's own text serves only when
  // there is none.
  auto stored = m_source->GetTexts().find(record.scriptName);
  if (stored != m_source->GetTexts().end()) {
    text = stored->second.c_str();
    length = stored->second.GetLength();
  } else if (m_source->GetText() != nullptr) {
    text = m_source->GetText();
    length = m_source->GetLength();
  }
  if (text == nullptr) return;
  // Many errors in one long text cost one scan of it.
  if (text != m_placedText || length != m_placedLength) {
    m_placedStarts = ParserLineStarts(text, length);
    m_placedText = text;
    m_placedLength = length;
  }
  const std::vector<int32_t>& starts = m_placedStarts;
  // A text of a single line gets no row, and neither does a position outside the text.
  if (starts.size() < 2 || record.position < 0 || record.position > length) return;
  // The first line start beyond the position is found, and the line before it is the one wanted.
  // In "ab\ncd" the starts are 0 and 3; position 4 gives index 1, so row 2 and column 4 - 3 + 1 =
  // 2.
  const auto line = std::upper_bound(starts.begin(), starts.end(), record.position) - starts.begin() - 1;
  record.row = static_cast<int32_t>(line) + 1;
  record.column = record.position - starts[static_cast<size_t>(line)] + 1;
}

void CScriptParser::LogReport(const CScriptErrorRecord& record) const {
  std::vector<CReportLine> lines;
  // A row above 0 means that PlaceInText found a text by this same lookup, so the text pointer
  // below is not null. Without a row the report goes out with no lines of the script.
  if (record.row > 0 && m_source != nullptr) {
    auto stored = m_source->GetTexts().find(record.scriptName);
    const char* text = stored != m_source->GetTexts().end() ? stored->second.c_str() : m_source->GetText();
    const int32_t length =
        stored != m_source->GetTexts().end() ? stored->second.GetLength() : m_source->GetLength();
    const std::vector<int32_t> starts = ParserLineStarts(text, length);
    for (int delta = -kReportContextLines; delta <= kReportContextLines; ++delta) {
      // The index is signed and may fall before the first line: for row 1 and delta -1 it is -1,
      // and the line is left out.
      const int64_t index = static_cast<int64_t>(record.row) - 1 + delta;
      // The offset after the text's final '\n' starts no line of its own.
      if (index < 0 || index >= static_cast<int64_t>(starts.size()) ||
          starts[static_cast<size_t>(index)] >= length) {
        continue;
      }
      CReportLine line;
      line.number = static_cast<int>(index + 1);
      line.isErrorLine = delta == 0;
      line.text = ParserLineText(text, length, starts, static_cast<size_t>(index));
      lines.push_back(std::move(line));
    }
  }
  QNLogTrace::GetInstance().GetStream() << FormatReportLogBlock(
      BuildSyntaxReport(record.scriptName, record.message, record.row, record.column, lines));
}

void CScriptParser::ReportScriptErrorAt(const CLunexString& message, int32_t position) {
  // The count rises for every error, also for those no longer recorded, so it can exceed the
  // number of records.
  const int countBefore = m_errorCount++;
  CScriptErrorRecord record;
  record.message = message;
  record.scriptName =
      m_source != nullptr ? m_source->GetCurrentName() : CLunexString(CScriptSource::kTempScriptName);
  record.position = position;
  record.endsParse = m_reportingStop;
  PlaceInText(record);
  // Only the list of records is bounded; a handler still receives the errors beyond the limit.
  if (m_errors.size() < kMaxErrorRecords) m_errors.push_back(record);
  // A handler replaces the log. Without one, only the first two errors since the count was last
  // cleared are logged, those with countBefore 0 and 1.
  if (m_errorHandler) {
    m_errorHandler(record);
  } else if (countBefore <= 1) {
    LogReport(record);
  }
}

// ---- Whole sources ---------------------------------------------------------------------------

int32_t CScriptParser::ScriptKeyOf(const CLunexString& path) const {
  // The resolver decides on the key if there is one. Otherwise the name is interned in lower case,
  // so names that differ only in case share a key.
  if (m_resolver != nullptr) return m_resolver->ScriptKey(path);
  CLunexString lower = path;
  lower.MakeLower();
  return InternKey(lower.c_str(), lower.GetLength());
}

void CScriptParser::FillScriptNames(TreeNode* program, const std::vector<CLunexString>& names) {
  // Child 1 is the name list that ParseProgram adds first. The error node it returns for
  // unbalanced braces has no such child, so it gets no names.
  TreeNode* list = program->GetChild(1);
  if (list == nullptr) return;
  for (const CLunexString& name : names) {
    TreeNode* constant = new Node_ConstValue(list->GetRow(), OBVal(name));
    constant->SetSource(ScriptKeyOf(name), false);
    list->AddChild(constant);
  }
}

std::shared_ptr<CScriptSource> CScriptParser::MakeScriptSource(const CLunexString& name,
                                                               const CLunexString& text) {
  auto source = std::make_shared<CScriptSource>(name);
  // Null tells the caller that the script could not be added to the source.
  if (!AddScriptToSource(*source, name, text)) return nullptr;
  source->SelectCurrentName();
  return source;
}

// Parses the scripts in the order of the name list and returns the tree of the last one reached.
// The cache owns that tree and those of the scripts before it; a caller that wants to keep one
// must use TakeProgram.
TreeNode* CScriptParser::ParseSource(CScriptSource& source) {
  // The names are copied because PopName below changes the source's own list while this loop is
  // running.
  const std::deque<CLunexString> names = source.GetNames();
  if (names.empty()) return nullptr;
  const std::vector<CLunexString> allNames(names.begin(), names.end());
  TreeNode* root = nullptr;
  source.SelectCurrentName();
  for (size_t i = 0; i < names.size(); ++i) {
    const CLunexString& path = names[i];
    const bool last = i + 1 == names.size();
    // A cached script is not read again, and then the language mode is not set for it either.
    root = FindProgram(path);
    if (root == nullptr) {
      auto text = source.GetTexts().find(path);
      // A name without a stored text is parsed as an empty script.
      const CLunexString scriptText = text != source.GetTexts().end() ? text->second : CLunexString();
      // The mode comes first, since both the choice of grammar and the flags of the nodes depend
      // on it. ParseProgram in turn expects the first token to have been read already.
      SetMode(ReadModeDirective(scriptText));
      SetSource(&source);
      Advance();
      root = ParseProgram();
      if (last) {
        FillScriptNames(root, allNames);
      } else {
        // An included script names its own include list, itself last.
        CScriptSource own(path);
        std::vector<CLunexString> ownNames;
        if (AddScriptToSource(own, path, scriptText))
          ownNames.assign(own.GetNames().begin(), own.GetNames().end());
        FillScriptNames(root, ownNames);
      }
      // An error node is cached as well, so a script with unbalanced braces is not parsed again
      // until its entry is taken or cleared.
      m_parseCache[path] = root;
    }
    // Moves the source on to the next script, whether this one was parsed or came from the cache.
    // Error reports and the program's script key use the current name, so it must keep in step
    // with the loop.
    if (!last && !source.PopName()) break;
  }
  return root;
}

// ---- Programs --------------------------------------------------------------------------------

void CScriptParser::PushHoistingBlock() {
  // Hoisting blocks are needed for each braced block in full mode but often stay empty, so unused
  // ones are kept and given out again.
  TreeNode* block = m_spareInitBlocks.Pop();
  if (block == nullptr) {
    block = new Node_BlockInit(m_tokenPosition);
  } else {
    // A spare block keeps nothing of its last use but must carry the mode of this parse.
    block->SetFlags((block->GetFlags() & ~TreeNode::kFlagModeMask) |
                    (GetLanguageMode() & TreeNode::kFlagModeMask));
    block->SetRow(m_tokenPosition);
  }
  m_hoisting.Push(block);
}

void CScriptParser::PopHoistingBlock(TreeNode* block) {
  TreeNode* hoisted = m_hoisting.Pop();
  if (hoisted == nullptr) return;
  // A block with content goes in front of the statements, so the hoisted functions precede the
  // code that uses them. An empty one returns to the spares and leaves no trace in the tree.
  if (hoisted->GetChildCount() > 0) {
    block->AddChildFirst(hoisted);
  } else {
    m_spareInitBlocks.Push(hoisted);
  }
}

// Takes over the definition in either case. The first main block stays; a second is reported and
// deleted. Afterwards the program's children are the name list, the main block and the body.
void CScriptParser::SetMainBlock(TreeNode* program, TreeNode* definition, TreeNode*& mainBlock) {
  if (mainBlock != nullptr) {
    ReportScriptError("syntax error: second main block in " + m_source->GetCurrentName());
    TreeNode::DeleteTree(definition);
    return;
  }
  // The placeholder and the body come off; the main block goes between the name list and the
  // body.
  TreeNode* placeholder = program->GetChild(2);
  TreeNode* body = program->GetChild(3);
  // Both are children of the program node, so they come off.
  (void)program->RemoveChild(placeholder);
  (void)program->RemoveChild(body);
  TreeNode::DeleteTree(placeholder);
  program->AddChild(definition);
  program->AddChild(body);
  mainBlock = definition;
}

// Starts at the current token and stops at a '}' or the end of the text. The program node always
// has three children: the name list, a placeholder that the main block may replace, and the body.
TreeNode* CScriptParser::ParseProgram() {
  const bool fullEcma = ParserIsFullEcma();
  const bool nativeStructure = ParserIsNativeStructure();
  TreeNode* program = NewNode(NodeKind::Node_Program, "program", TreeNode::kFlagValueNode);
  program->AddChild(NewIdList());
  program->AddChild(NewUnknown());
  auto* body = new Node_Block(m_tokenPosition, NodeKind::Node_StatementList);
  body->SetKey("block");
  program->AddChild(body);
  ResetBraceCounts();
  m_letCount = 0;
  if (fullEcma) PushHoistingBlock();

  TreeNode* mainBlock = nullptr;
  bool sawTopBrace = false;
  int32_t lastStatementRow = -1;
  while (m_token.kind != kTokBlockClose && m_token.kind != kTokEnd) {
    if (m_token.kind == kTokBlockOpen) {
      // With native structure the first top-level '{' opens the main block. It becomes a function
      // definition with an empty name and no parameters, so it has the same three children as a
      // named main.
      if (nativeStructure && !sawTopBrace && mainBlock == nullptr) {
        sawTopBrace = true;
        TreeNode* definition = NewNode(NodeKind::Node_FunctionDef, nullptr, TreeNode::kFlagValueNode);
        definition->AddChild(NewIdentifier(CLunexString()));
        definition->AddChild(NewIdList());
        definition->AddChild(ParseBlock(false, true));
        SetMainBlock(program, definition, mainBlock);
      } else {
        body->AddChild(ParseBlock(true, false));
      }
      continue;
    }
    if (m_token.kind == kTokSemicolon) {
      Advance();
      continue;
    }
    if (m_token.kind == kTokFunction) {
      // Must be taken before Advance, which replaces the "function" token; the function's text
      // begins at that word.
      const int32_t textStart = TokenStart();
      Advance();
      // "function main" is not handled here. With the token now on main, control falls through to
      // the branch below, as if the keyword had not been written.
      if (m_token.kind != kTokMain) {
        TreeNode* definition = ParseNamedFunction(textStart);
        definition->AddFlags(TreeNode::kFlagValueUnused);
        TreeNode* hoisting = fullEcma ? m_hoisting.Top() : nullptr;
        // In full mode the definition moves to the hoisting block at the front. Otherwise it stays
        // at its place in the body, wrapped in a Node_ExecMute.
        if (hoisting != nullptr) {
          hoisting->AddChild(definition);
        } else {
          auto* mute = new Node_ExecMute(definition->GetRow());
          mute->AddFlags(TreeNode::kFlagValueUnused);
          mute->AddChild(definition);
          body->AddChild(mute);
        }
        continue;
      }
    }
    if (m_token.kind == kTokMain) {
      TreeNode* definition = NewNode(NodeKind::Node_FunctionDef, nullptr, TreeNode::kFlagValueNode);
      definition->AddChild(NewIdentifier(m_token.text));
      Advance();
      ParseFunctionRest(definition);
      // The name is already a child, so three children mean that ParseFunctionRest added its two.
      // Anything else is an incomplete definition and is dropped.
      if (definition->GetChildCount() == 3) {
        SetMainBlock(program, definition, mainBlock);
      } else {
        TreeNode::DeleteTree(definition);
      }
      continue;
    }
    // These two words are ordinary identifiers recognised by their text, so they must be tested
    // before the native branch below, which takes an identifier for a function name.
    if (m_token.kind == kTokIdentifier && (m_token.text == "class" || m_token.text == "object")) {
      if (TreeNode* declaration = ParseObjectDeclaration()) {
        body->AddChild(declaration);
        lastStatementRow = declaration->GetRow();
      }
      // Runs even when no declaration came back, so the loop moves on from the word in either
      // case.
      Advance();
      continue;
    }
    // With native structure a top-level function needs no keyword: its name alone begins the
    // definition.
    if (m_token.kind == kTokIdentifier && nativeStructure) {
      TreeNode* definition = ParseNamedFunction(TokenStart());
      definition->AddFlags(TreeNode::kFlagValueUnused);
      auto* mute = new Node_ExecMute(definition->GetRow());
      mute->AddFlags(TreeNode::kFlagValueUnused);
      mute->AddChild(definition);
      body->AddChild(mute);
      continue;
    }
    TreeNode* statement = ParseStatement();
    lastStatementRow = statement->GetRow();
    body->AddChild(statement);
  }
  FinishProgram(program, body);
  // A missing '}' is never counted, and a surplus one ends the loop and is counted by
  // FinishProgram. The script "a = 1; }" therefore arrives here with 0 against 1.
  if (m_openBraces != m_closeBraces) {
    char message[96];
    std::snprintf(message, sizeof message, "Bracket/block error: %d x {   but   %d x }", m_openBraces,
                  m_closeBraces);
    // At the end of the text the token position may be negative. The last statement's row then
    // serves, and 1 if there was no statement.
    int32_t position = m_tokenPosition;
    if (position < 0) position = lastStatementRow;
    if (position < 0) position = 1;
    ReportScriptErrorAt(message, position);
    // The script key is saved before the tree is deleted, so the error node can still be traced to
    // its script.
    const int32_t scriptId = program->GetSource();
    TreeNode::DeleteTree(program);
    program = NewNode(NodeKind::Node_Error, nullptr, TreeNode::kFlagValueNode);
    program->SetSource(scriptId, false);
  }
  return program;
}

void CScriptParser::FinishProgram(TreeNode* program, TreeNode* body) {
  // Matches the push at the start of ParseProgram, which is made in full mode only.
  if (ParserIsFullEcma() && !m_hoisting.IsEmpty()) PopHoistingBlock(body);
  // Top-level let declarations are scoped by the program's body.
  if (m_letCount > 0) {
    // The cast requires the body to be a Node_Block, as ParseProgram creates it.
    static_cast<Node_Block*>(body)->SetLetCount(m_letCount);
    m_letCount = 0;
  }
  program->SetSource(ScriptKeyOf(m_source->GetCurrentName()), true);
  // Takes the '}' at which the program loop stopped. For a native main block "{ a() }" this is the
  // brace that ParseBlock left, and counting it here brings the balance to 1 and 1.
  if (m_token.kind == kTokBlockClose) Expect(kTokBlockClose);
}

// ---- Blocks ----------------------------------------------------------------------------------

TreeNode* CScriptParser::ParseBlock(bool collapse, bool open) {
  // The result is never null. With collapse set, a block of one child and no let declarations is
  // replaced by that child. With open set, the '{' may be missing without an error.
  CDepthGuard guard(*this);
  auto* block = new Node_Block(m_tokenPosition);
  block->SetKey("block");
  // Nothing has been read or counted yet, so the empty block can be returned without undoing
  // anything.
  if (!guard.Entered()) return block;
  // Each block counts its own let declarations; the enclosing block's count resumes after it.
  const int outerLets = m_letCount;
  m_letCount = 0;
  bool braced = true;
  if (open) {
    if (m_token.kind == kTokBlockOpen) Expect(kTokBlockOpen);
  } else if (m_token.kind == kTokBlockOpen) {
    Expect(kTokBlockOpen);
  } else if (m_token.kind == kTokBlockClose || m_token.kind == kTokEnd) {
    // The token is not a '{', so this call only reports the error. The token stays, and the block
    // remains empty.
    Expect(kTokBlockOpen);
    braced = false;
  } else {
    // A single statement without braces. Its ';' is taken along, so that in "if (a) b; else c" the
    // caller finds the else next.
    block->AddChild(ParseStatement());
    if (m_token.kind == kTokSemicolon) Advance();
    braced = false;
  }

  if (braced) {
    const bool fullEcma = ParserIsFullEcma();
    if (fullEcma) PushHoistingBlock();
    for (;;) {
      if (m_token.kind == kTokBlockClose || m_token.kind == kTokEnd) {
        // This is the only way out of the loop, so each pushed hoisting block is popped again, at
        // the end of the text too.
        if (fullEcma) PopHoistingBlock(block);
        if (!open) {
          Expect(kTokBlockClose);
        } else if (!ParserIsNativeStructure() && m_token.kind == kTokBlockClose) {
          Expect(kTokBlockClose);
        }
        break;
      }
      if (m_token.kind == kTokBlockOpen) {
        block->AddChild(ParseBlock(collapse, false));
      } else if (m_token.kind == kTokSemicolon) {
        Advance();
      } else {
        block->AddChild(ParseStatement());
      }
    }
  }

  const int lets = m_letCount;
  m_letCount = outerLets;
  // A block with let declarations is their scope, so it is kept even if it has only one child.
  if (lets > 0) {
    block->SetLetCount(lets);
  } else if (collapse && block->GetChildCount() == 1) {
    TreeNode* only = block->GetChild(1);
    // The node is a child of the block, so it comes off.
    (void)block->RemoveChild(only);
    // The child has been detached, so deleting the block does not touch it.
    delete block;
    only->AddFlags(TreeNode::kFlagValueUnused);
    return only;
  }
  return block;
}

// ---- Statements ------------------------------------------------------------------------------

TreeNode* CScriptParser::ParseStatement() {
  CDepthGuard guard(*this);
  // Callers use the result without a null test, so a refused entry still gives a node.
  if (!guard.Entered()) return NewNode(NodeKind::Node_Error, nullptr, TreeNode::kFlagValueNode);
  // A statement stands at its first token. Its node is often made later (an assignment at its
  // '=', a call after its ')', when the parser may be on the next statement's first token
  // already), so error reports and the debugger would place it there.
  const int32_t start = m_tokenPosition;
  TreeNode* statement = nullptr;
  // ParseProgram and ParseBlock deal with braces themselves before they come here, so this branch
  // serves other callers.
  if (m_token.kind == kTokBlockOpen || m_token.kind == kTokBlockClose) {
    statement = ParseMisplacedBrace();
  } else {
    statement = ParseStatementKeyword();
    if (statement == nullptr) statement = ParseExpression();
  }
  statement->SetRow(start);
  statement->AddFlags(TreeNode::kFlagValueUnused);
  return statement;
}

TreeNode* CScriptParser::ParseMisplacedBrace() {
  TreeNode* unknown = nullptr;
  if (m_token.kind == kTokBlockOpen) {
    ReportScriptError("Begin without matching end");
    unknown = NewUnknown();
  } else {
    ReportScriptError("Incorrect statement :" + m_token.text);
    unknown = NewUnknown(TreeNode::kFlagValueUnused);
  }
  // Without this step a caller's loop would meet the same brace again and never end. The brace is
  // not counted.
  Advance();
  return unknown;
}

TreeNode* CScriptParser::ParseExpressionList() {
  TreeNode* first = ParseAssignment();
  // A lone expression is returned as it is. Only a comma makes a block: "i = 0, j = 1" gives one
  // with two children.
  if (m_token.kind != ',') return first;
  auto* list = new Node_Block(m_tokenPosition);
  list->SetKey("block");
  list->AddChild(first);
  while (m_token.kind == ',') {
    Advance();
    list->AddChild(ParseAssignment());
  }
  return list;
}

TreeNode* CScriptParser::ParseFor() {
  // The keyword's key is saved now because the node is made only after further tokens have been
  // read.
  const int32_t keyword = m_token.key;
  Advance();
  if (m_token.kind == kTokIdentifier && !ParserIsFullEcma()) {
    // for i = start to end [step s] body
    TreeNode* loop = NewNode(NodeKind::Node_ForTo);
    loop->SetKey(keyword);
    loop->AddChild(NewIdentifier(m_token.text));
    Advance();
    Expect(kTokAssign);
    loop->AddChild(ParseExpression());
    Expect(kTokTo);
    loop->AddChild(ParseExpression());
    // The step is optional and stands before the body, so the node has four children without it
    // and five with it. The body is the last in both cases.
    if (m_token.kind == kTokStep) {
      Advance();
      loop->AddChild(ParseExpression());
    }
    loop->AddChild(ParseBlock(true, false));
    return loop;
  }

  // for (init; condition; step) body  or  for (target in collection) body, the header read with
  // ';' significant and "in" a keyword while the init is read.
  const bool skip = m_source->GetSkipSemicolons();
  // Both settings must be in force before the '(' is accepted, since Expect reads the token after
  // it, the first of the header.
  m_source->SetSkipSemicolons(false);
  m_source->SetInIsKeyword(true);
  Expect(static_cast<TokenKind>('('));
  TreeNode* init = m_token.kind == kTokSemicolon ? new Node_NOOP(m_tokenPosition) : ParseExpressionList();
  // The token after the init has been read by now, so an "in" there has already been recognised
  // and the collection is read normally.
  m_source->SetInIsKeyword(false);
  TreeNode* loop = nullptr;
  if (m_token.kind == kTokIn) {
    Advance();
    loop = NewNode(NodeKind::Node_ForIn);
    loop->AddChild(init);
    loop->AddChild(ParseExpression());
  } else {
    loop = NewNode(NodeKind::Node_For);
    loop->AddChild(init);
    Expect(kTokSemicolon);
    loop->AddChild(m_token.kind == kTokSemicolon ? NewConst(OBVal(true)) : ParseExpression());
    Expect(kTokSemicolon);
    loop->AddChild(m_token.kind == ')' ? new Node_NOOP(m_tokenPosition) : ParseExpressionList());
  }
  loop->SetKey(keyword);
  // Restored before the ')' is accepted, because Expect then reads the body's first token, which
  // belongs to the former setting.
  m_source->SetSkipSemicolons(skip);
  Expect(static_cast<TokenKind>(')'));
  loop->AddChild(ParseBlock(true, false));
  return loop;
}

// The keyword must still be the current token: the node takes its position and text from it before
// Advance moves on.
TreeNode* CScriptParser::NewStatementNode(NodeKind kind) {
  TreeNode* node = NewNode(kind);
  node->SetKey(m_token.text);
  Advance();
  return node;
}

TreeNode* CScriptParser::ParseOutputStatement(NodeKind kind) {
  TreeNode* node = NewStatementNode(kind);
  node->AddChild(ParseExpression());
  while (m_token.kind == ',') {
    Advance();
    node->AddChild(ParseExpression());
  }
  return node;
}

TreeNode* CScriptParser::ParseIf() {
  TreeNode* node = NewStatementNode(NodeKind::Node_If);
  node->AddChild(ParseExpression());
  node->AddChild(ParseBlock(true, false));
  // An else goes to the nearest if, as the innermost call sees it first. After a braced block ';'
  // is significant, so in "if (a) { b }; else c" the else is not taken here.
  if (m_token.kind == kTokElse) {
    Advance();
    node->AddChild(ParseBlock(true, false));
  }
  return node;
}

// while, switch: keyword, expression, block.
TreeNode* CScriptParser::ParseConditionAndBlock(NodeKind kind) {
  TreeNode* node = NewStatementNode(kind);
  node->AddChild(ParseExpression());
  node->AddChild(ParseBlock(true, false));
  return node;
}

TreeNode* CScriptParser::ParseDo() {
  TreeNode* node = NewStatementNode(NodeKind::Node_DoWhile);
  // The body is the first child and the condition the second, the reverse of a while node.
  node->AddChild(ParseBlock(true, false));
  Expect(kTokWhile);
  node->AddChild(ParseExpression());
  return node;
}

TreeNode* CScriptParser::ParseLabel(NodeKind kind) {
  TreeNode* node = NewStatementNode(kind);
  // Only a case has a value child. The statements after the label are not its children; they
  // follow it as siblings in the enclosing block.
  if (kind == NodeKind::Node_Case) node->AddChild(ParseExpression());
  Expect(static_cast<TokenKind>(':'));
  return node;
}

TreeNode* CScriptParser::ParseReturn() {
  TreeNode* node = NewNode(NodeKind::Node_Return);
  node->SetKey(m_token.text);
  // The token after "return" is read with ';' significant: "return;" has no value, and a '}'
  // ends the statement and is left to the block.
  AdvanceSignificant();
  if (m_token.kind == kTokSemicolon) {
    Advance();
  } else if (m_token.kind != kTokBlockClose && m_token.kind != kTokEnd) {
    node->AddChild(ParseExpression());
  }
  return node;
}

// break, continue: an optional count in parentheses.
TreeNode* CScriptParser::ParseJump(NodeKind kind) {
  TreeNode* node = NewStatementNode(kind);
  // "break(2)" gives a node with one child, a plain "break" a node with none.
  if (m_token.kind == '(') {
    Advance();
    node->AddChild(ParseExpression());
    Expect(static_cast<TokenKind>(')'));
  }
  return node;
}

TreeNode* CScriptParser::ParseTry() {
  TreeNode* node = NewStatementNode(NodeKind::Node_Try);
  node->AddChild(ParseBlock(true, false));
  Expect(kTokCatch);
  Expect(static_cast<TokenKind>('('));
  // Made before Expect reads on and replaces the token. Without an identifier a nameless node
  // fills the place and the next line reports the error, so the catch block remains the third
  // child.
  node->AddChild(NewIdentifier(m_token.kind == kTokIdentifier ? m_token.text : CLunexString()));
  Expect(kTokIdentifier);
  Expect(static_cast<TokenKind>(')'));
  node->AddChild(ParseBlock(true, false));
  if (m_token.kind == kTokFinally) {
    Advance();
    node->AddChild(ParseBlock(true, false));
  }
  return node;
}

// throw: one value.
TreeNode* CScriptParser::ParseThrow() {
  TreeNode* node = NewStatementNode(NodeKind::Node_Throw);
  node->AddChild(ParseExpression());
  return node;
}

TreeNode* CScriptParser::ParseDebug() {
  TreeNode* node = NewStatementNode(NodeKind::Node_Debug);
  Expect(static_cast<TokenKind>('('));
  node->AddChild(ParseExpression());
  if (m_token.kind == ',') {
    Advance();
    node->AddChild(ParseExpression());
  }
  Expect(static_cast<TokenKind>(')'));
  return node;
}

TreeNode* CScriptParser::ParseBreakpoint() {
  TreeNode* node = NewStatementNode(NodeKind::Node_Breakpoint);
  Expect(static_cast<TokenKind>('('));
  if (m_token.kind == kTokString) {
    // The name is the node's value and enters the breakpoint table with the script's path.
    node->SetValue(OBVal(m_token.text));
    // The table is keyed by the breakpoint's name, so a second breakpoint of the same name
    // replaces the path of the first.
    m_breakpoints[InternKey(m_token.text.c_str(), m_token.text.GetLength())] = m_source->GetCurrentName();
  }
  // Reports an error if the name is missing; the node then has no value and the table no entry.
  Expect(kTokString);
  if (m_token.kind == ',') {
    Advance();
    node->AddChild(ParseExpression());
  }
  Expect(static_cast<TokenKind>(')'));
  return node;
}

// The statements that start with a keyword; null for an expression statement. The helpers keep
// their temporaries out of this frame, which lies on the recursion path of nested statements.
TreeNode* CScriptParser::ParseStatementKeyword() {
  switch (m_token.kind) {
    case kTokAlert:
      return ParseOutputStatement(NodeKind::Node_Alert);
    case kTokEcho:
      return ParseOutputStatement(NodeKind::Node_Echo);
    case kTokIf:
      return ParseIf();
    case kTokWhile:
      return ParseConditionAndBlock(NodeKind::Node_While);
    case kTokSwitch:
      return ParseConditionAndBlock(NodeKind::Node_Switch);
    case kTokDo:
      return ParseDo();
    case kTokFor:
      return ParseFor();
    case kTokCase:
      return ParseLabel(NodeKind::Node_Case);
    case kTokDefault:
      return ParseLabel(NodeKind::Node_Default);
    case kTokReturn:
      return ParseReturn();
    case kTokBreak:
      return ParseJump(NodeKind::Node_Break);
    case kTokContinue:
      return ParseJump(NodeKind::Node_Continue);
    case kTokTry:
      return ParseTry();
    case kTokThrow:
      return ParseThrow();
    case kTokDebug:
      return ParseDebug();
    case kTokBreakpoint:
      return ParseBreakpoint();
    default:
      // ParseStatement takes null as the sign to parse an expression. No token has been consumed
      // at this point, so the expression starts at the same one.
      return nullptr;
  }
}

}  // namespace QNB
