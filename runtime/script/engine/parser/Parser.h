// Parser.h - QNB::CScriptParser, the Orbisk parser: script texts into syntax trees.
//
// A hand-written recursive-descent parser with one token of look-ahead plus a peek at the token
// after it. It reads a CScriptSource (Lexer.h) and builds TreeNode trees in the layouts of
// TreeNode.h; object and class declarations and text templates are read with the declaration
// scanner over the same source. The script manager owns one parser; parsing runs under its
// global script lock, so a parser is never used by two threads at once.
//
// Design notes:
//  1. Syntax errors never stop a parse. Each is counted, recorded (GetErrors) and reported, and
//     the tree holds a Node_Unknown or Node_Error where the error was. Every loop of the parser
//     consumes a token or ends, so any input ends the parse.
//  2. Depth limits: nesting of statements, blocks and expressions, and the length of chains that
//     nest tree nodes (member paths, calls of computed values), count against kMaxParseDepth;
//     the operators of binary-operator chains, which the parser reads in a loop but which nest
//     the tree, count against kMaxChainDepth. Hitting either reports "syntax error: script
//     nested too deeply" once and ends the parse as if the text ended there, so neither the
//     parser nor a later walk of the tree can exhaust the stack.
//     Text templates without end marker are limited the same way (kMaxUnterminatedTemplates).
//  3. Every node is placed at the token position current at its creation: the source offset just
//     after the current token, 0 once the end of the text was read.
//  4. Programs parsed by ParseSource go into the parse cache, which owns them and deletes them
//     with the parser (or ClearParseCache); a tree taken out with TakeProgram belongs to the
//     caller.
//  5. The mode word (OBVal.h) decides the program structure (native: main block, functions
//     without "function"), the keyword set (Lexer.h), typed declarations and hoisting. ParseSource
//     applies each script's "#mode(" directive before parsing it.
//
// Layouts the parser adds to those of TreeNode.h:
//  - Member paths ("a.b[i].c", "x->y", "A::b") are a chain of Node_Identifier segments, each the
//    last child of the one before. An index segment is a Node_IdList keyed "index" whose first
//    child is the index expression; the next segment, if any, is its second child. "A::b" gives
//    the segments A, "parent_call", b, and "_global" in front when A is the first segment.
//  - A built-in call node (a call of a registered built-in, bound at parse time) has the
//    built-in's evaluator and key and the argument expressions as its children. Without a binder
//    (IBuiltinBinder), or for names it does not know, calls resolve at run time (Node_Call); the
//    "script_obj" nodes of declarations then carry no evaluator.
//  - A session variable ("*." name) is a Node_SessionVar with a Node_Identifier keyed by the
//    whole name and a Node_Value holding the integer 0.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/text/CLunexString.h"
#include "script/ScriptLimits.h"
#include "script/engine/lexer/Lexer.h"
#include "script/engine/tree/PtrStack.h"
#include "script/engine/tree/TreeNode.h"

namespace QNB {

class CDeclarationScanner;
class IScriptSourceResolver;

// ---- Language modes --------------------------------------------------------------------------

// Mode bit of the native program structure (main block, function definitions without the
// keyword); the other bits are those of OBVal.h.
inline constexpr uint32_t kModeNativeStructure = 0x80000000;

// The mode a script's text asks for: the first "#mode(" of the text counts when it stands at the
// very start or right after a '\n'; "full-ecma" after it (case-insensitive) gives
// kModeFullEcmaWord, "ecma" kModeEcmaWord, anything else kModeDefault. Without a counting
// directive the default mode (GetDefaultMode) applies.
uint32_t ReadModeDirective(const CLunexString& text);
// Applies a mode word (SetLanguageMode: its top four bits; a word without any of them changes
// nothing). The function keys of CombineFunctionKey follow the mode in force.
void SetMode(uint32_t mode);
// The process-wide default mode word (kModeDefault at start); the settings copy the mode word
// into it once the configured mode is applied.
uint32_t GetDefaultMode() noexcept;
void SetDefaultMode(uint32_t mode) noexcept;
// The key of a callable with a given argument count: in native mode (kModeNative)
// key + 16 x count, in the ECMA modes the key itself. SplitFunctionKey is its inverse.
int32_t CombineFunctionKey(int32_t key, int count) noexcept;
int32_t SplitFunctionKey(int32_t key, int count) noexcept;

// ---- What the parser asks of the script manager ----------------------------------------------

// The built-in tables the parser binds calls to at parse time.
class IBuiltinBinder {
public:
  virtual ~IBuiltinBinder() = default;
  // A new evaluator (owned by the caller) for a call of the built-in found under the combined key
  // (CombineFunctionKey of its name key and argCount) for argCount arguments; null when there is
  // none.
  virtual ICallable* CreateBuiltinCall(int32_t combinedKey, int argCount) = 0;
  // The key of the whole name of a built-in with a dotted name ("String.fromCharCode") for
  // (key of the part before the '.' << 32) + key of the part after it; 0 when there is none.
  virtual int32_t FindDottedName(int64_t dottedKey) = 0;
};

// One reported syntax error.
struct CScriptErrorRecord {
  CLunexString message;     // as reported ("id expected", "Syntax error, expected: ')'" ...)
  CLunexString scriptName;  // current name of the source ("__TEMP_SCRIPT__" for plain texts)
  int32_t position = 0;     // byte offset in the script's normalised text
  int32_t row = 0;          // 1-based line; 0 when the position cannot be placed
  int32_t column = 0;       // 1-based column; 0 when the position cannot be placed
  bool endsParse = false;   // a limit was hit: the parse ended there and the tree is cut short
};

// ---- The parser ------------------------------------------------------------------------------

class CScriptParser {
public:
  // Both are optional and not owned. Without a resolver includes resolve to nothing and script
  // keys are the key ids of the lower-cased names; without a binder no call is bound at parse
  // time.
  explicit CScriptParser(IScriptSourceResolver* resolver = nullptr, IBuiltinBinder* builtins = nullptr);
  // Deletes the trees of the parse cache.
  ~CScriptParser();
  CScriptParser(const CScriptParser&) = delete;
  CScriptParser& operator=(const CScriptParser&) = delete;

  // -- Sources and whole scripts --

  // A source for a script: the script and, first, every script it includes (AddScriptToSource),
  // its first name selected. The text is the script's normalised text (NormalizeScriptText), or
  // empty to have the resolver load it. Null when the script has no text.
  std::shared_ptr<CScriptSource> MakeScriptSource(const CLunexString& name, const CLunexString& text);
  // Adds a script and (before it, depth-first in directive order) the scripts its "#include"
  // directives name, each once; a script including itself or an earlier one ends the cycle
  // there. The text is the given one or, when that is empty, the resolver's. False, with
  // nothing added, when the script has no text. Directives that do not resolve are skipped.
  [[nodiscard]] bool AddScriptToSource(CScriptSource& source, const CLunexString& name,
                                       const CLunexString& text);
  // Parses every script of the source in order (includes first), each in the mode its text asks
  // for, and enters each program into the parse cache under its name; a program already cached
  // is reused. Returns the program of the last script (the one the source was made for), or
  // null for a source without names.
  TreeNode* ParseSource(CScriptSource& source);

  // The cached program of a script path, or null; it stays owned by the cache.
  TreeNode* FindProgram(const CLunexString& path) const;
  // Removes a program from the cache and hands it to the caller; null when none is cached.
  [[nodiscard]] TreeNode* TakeProgram(const CLunexString& path);
  // Deletes every cached program.
  void ClearParseCache();

  // -- The grammar, over the current source --

  // Makes the source current (not owned) and resets the brace counts, the depth, the stopped
  // state and the hoisting blocks. The first token is not read yet: call Advance.
  void SetSource(CScriptSource* source);
  CScriptSource* GetSource() const noexcept { return m_source; }
  // Full-ecma hoisting blocks of the program being parsed, innermost on top. Blocks a parse
  // leaves behind are deleted when the next source is set or the parser goes.
  PtrStack<TreeNode>& GetHoistingStack() noexcept { return m_hoisting; }

  TreeNode* ParseProgram();
  TreeNode* ParseBlock(bool collapse, bool open);
  TreeNode* ParseStatement();
  // The assignment level.
  TreeNode* ParseExpression();
  TreeNode* ParseAssignment();
  TreeNode* ParseConditional();
  TreeNode* ParsePrimary();

  // Reads the next token into the current token; the token position follows it.
  void Advance();
  // The token after the current one; the source is put back.
  const Token& PeekToken();
  const Token& GetToken() const noexcept { return m_token; }
  int32_t GetTokenPosition() const noexcept { return m_tokenPosition; }
  // When the current token is the expected kind, counts it when it is '{' or '}' and advances;
  // otherwise reports "Syntax error, expected: " + the kind's description and stays. With a
  // node, the node's key is first set from the current token's text. The report is counted in
  // the parser's errors, which fail the parse, so callers need not check the result.
  bool Expect(TokenKind kind, TreeNode* node = nullptr);
  // Reports the message, deletes node (with its subtree) when given and returns a new Node_Error
  // at the node's position, else at the token position.
  TreeNode* SyntaxErrorNode(const CLunexString& message, TreeNode* node);

  int GetOpenBraceCount() const noexcept { return m_openBraces; }
  int GetCloseBraceCount() const noexcept { return m_closeBraces; }
  void ResetBraceCounts() noexcept { m_openBraces = m_closeBraces = 0; }

  // -- Declarations, instantiations and templates --

  // At an identifier "class" or "object": the declaration up to its closing "}" or "end",
  // wrapped in its Node_StaticObject; null after a reported declaration error. The current token
  // is not advanced past the declaration.
  TreeNode* ParseObjectDeclaration();
  // A "new" (the current token the class name) or a typed declaration (the current token the
  // variable name) with its optional arguments.
  TreeNode* ParseInstantiation(const CLunexString& variableName, const CLunexString& className, bool isNew);
  // At "<<": the template as a Node_Concat; null after a reported declaration error.
  TreeNode* ParseTextTemplate();
  // Reports "ORBISK Object Error: " + message + " ( source=" + current script name + " )\n".
  void ReportDeclarationError(const CLunexString& message);

  // -- Errors --

  // Counts, records and reports a syntax error at the token position (or at the given one).
  // Without an error handler the first two counted errors are written to the process log as
  // "[ORBISK: " + 37 '*' + "\n" + report + "]\n"; the report holds "Orbisk error in file ",
  // the message, the position and the lines around it.
  void ReportScriptError(const CLunexString& message);
  void ReportScriptErrorAt(const CLunexString& message, int32_t position);
  // Takes over the reporting of every counted error (recording and counting stay).
  void SetErrorHandler(std::function<void(const CScriptErrorRecord&)> handler) {
    m_errorHandler = std::move(handler);
  }
  int GetErrorCount() const noexcept { return m_errorCount; }
  void SetErrorCount(int count) noexcept { m_errorCount = count; }
  // The first kMaxErrorRecords errors since the last ClearErrors.
  const std::vector<CScriptErrorRecord>& GetErrors() const noexcept { return m_errors; }
  void ClearErrors();

  // Breakpoints named by "breakpoint" statements: key of the name -> script path.
  const std::map<int32_t, CLunexString>& GetBreakpoints() const noexcept { return m_breakpoints; }

private:
  // Counts one level of parser recursion for its scope; Entered is false when the level is over
  // the limit (the parse has then been stopped).
  class CDepthGuard {
  public:
    explicit CDepthGuard(CScriptParser& parser) : m_parser(parser), m_entered(parser.EnterDepth()) {}
    ~CDepthGuard() { m_parser.LeaveDepth(); }
    CDepthGuard(const CDepthGuard&) = delete;
    CDepthGuard& operator=(const CDepthGuard&) = delete;
    bool Entered() const noexcept { return m_entered; }

  private:
    CScriptParser& m_parser;
    bool m_entered;
  };
  // The member path of one identifier token (layouts above): the root segment, the last one and
  // its parent (null for a one-segment path), and the number of segments.
  struct CPathResult {
    TreeNode* root = nullptr;
    TreeNode* last = nullptr;
    TreeNode* lastParent = nullptr;
    int segments = 0;
    int nested = 0;      // depth levels taken while the path is read
    int32_t resume = 0;  // where the token reader goes on after the path
    bool ended = false;  // an index expression ran into the end of the text
  };

  // Tokens and nesting.
  void AdvanceSignificant();
  int32_t TokenStart() const;
  void GiveBackToken();
  [[nodiscard]] bool EnterDepth();
  void LeaveDepth(int levels = 1) noexcept { m_depth -= levels; }
  [[nodiscard]] bool EnterChain();
  void LeaveChain(int levels) noexcept { m_chainDepth -= levels; }
  void StopAtDepthLimit();
  void StopParse(const char* message);
  bool IsStopped() const noexcept { return m_stopped; }
  CLunexString DescribeExpected(TokenKind kind) const;
  CLunexString CurrentTokenText() const;

  // Nodes.
  TreeNode* NewNode(NodeKind kind, const char* keyName = nullptr, uint32_t flags = 0) const;
  TreeNode* NewConst(const OBVal& value) const;
  TreeNode* NewIdentifier(const CLunexString& name) const;
  TreeNode* NewIdList() const;
  TreeNode* NewUnknown(uint32_t flags = 0) const;
  TreeNode* NewBuiltinCall(const char* name, int argCount, const CLunexString& keyName);
  // The call of a name with the argument list (taken over), placed at row: just after the
  // name, since the parser is past the ')' when it makes the node.
  TreeNode* MakeCall(int32_t nameKey, TreeNode* arguments, int32_t row);
  static bool IsPlainIdentifier(const TreeNode* node);

  // The functions on the recursion path of nested statements and expressions keep no
  // temporaries of their own; the rarer cases live in helpers marked noinline, so that the
  // compiler does not fold their locals into every recursive frame (the stack a nesting level
  // costs decides how deep kMaxParseDepth may be).

  // Statements (Parser.cpp).
  TreeNode* ParseStatementKeyword();
  [[gnu::noinline]] TreeNode* ParseMisplacedBrace();
  TreeNode* NewStatementNode(NodeKind kind);
  TreeNode* ParseOutputStatement(NodeKind kind);
  TreeNode* ParseIf();
  TreeNode* ParseConditionAndBlock(NodeKind kind);
  TreeNode* ParseDo();
  TreeNode* ParseFor();
  TreeNode* ParseLabel(NodeKind kind);
  TreeNode* ParseReturn();
  TreeNode* ParseJump(NodeKind kind);
  TreeNode* ParseTry();
  TreeNode* ParseThrow();
  TreeNode* ParseDebug();
  [[gnu::noinline]] TreeNode* ParseBreakpoint();
  TreeNode* ParseExpressionList();
  void FinishProgram(TreeNode* program, TreeNode* body);
  void SetMainBlock(TreeNode* program, TreeNode* definition, TreeNode*& mainBlock);
  void PushHoistingBlock();
  void PopHoistingBlock(TreeNode* block);
  void FillScriptNames(TreeNode* program, const std::vector<CLunexString>& names);
  int32_t ScriptKeyOf(const CLunexString& path) const;
  void PlaceInText(CScriptErrorRecord& record) const;
  void LogReport(const CScriptErrorRecord& record) const;

  // Functions and expressions (ParserExpressions.cpp).
  TreeNode* ParseFunctionRest(TreeNode* definition);
  TreeNode* ParseNamedFunction(int32_t textStart);
  TreeNode* ParseFunctionKeyword();
  TreeNode* ParseDeclaration(NodeKind kind);
  [[gnu::noinline]] TreeNode* DeclarationError(TreeNode* declaration);
  [[gnu::noinline]] TreeNode* NewUndefined() const;
  [[gnu::noinline]] TreeNode* ParseTypedDeclaration(TreeNode* className);
  TreeNode* ParseAssignmentTail(TreeNode* target);
  TreeNode* ParseBinary(int minimumLevel);
  [[gnu::noinline]] TreeNode* ParseInstanceOfName();
  TreeNode* ParseUnary();
  TreeNode* ParsePrefix();
  TreeNode* ParseParenthesized();
  TreeNode* ParseNegation();
  [[gnu::noinline]] TreeNode* FoldNegation(TreeNode* negate, TreeNode* constant);
  [[gnu::noinline]] TreeNode* ParseLiteral();
  [[gnu::noinline]] TreeNode* ParseMissingExpression();
  [[gnu::noinline]] TreeNode* ParseIllegalToken();
  [[gnu::noinline]] TreeNode* ParseTemplateOrUnknown();
  TreeNode* ParsePreIncrement();
  [[gnu::noinline]] TreeNode* ParseSessionData();
  TreeNode* ParseSessionObject();
  TreeNode* ParseEngineForm();
  TreeNode* ParseEngineCall(NodeKind kind, const char* keyName, bool nameFirst);
  TreeNode* ParseIdentifierExpression();
  bool IsMathCall();
  [[gnu::noinline]] TreeNode* NewNameNode();
  TreeNode* ParseNameExpression();
  TreeNode* ParsePathExpression();
  TreeNode* ParsePathCall(CPathResult& path, bool plainLast);
  TreeNode* ParseMemberAccess(TreeNode* node);
  TreeNode* ParsePostfixStep(TreeNode* target);
  [[nodiscard]] bool ParsePath(CPathResult& path);
  [[nodiscard]] bool AppendPathSegment(CPathResult& path, TreeNode* segment);
  [[gnu::noinline]] TreeNode* NewPathSegment(const CLunexString& text, size_t start, size_t length) const;
  [[gnu::noinline]] bool StartPathAtGlobal(CPathResult& path);
  [[nodiscard]] bool ParsePathIndex(CPathResult& path, const CLunexString& text, int32_t base,
                                    size_t& position);
  TreeNode* ParseLengthCall(CPathResult& path);
  void ParseArguments(TreeNode* list);
  TreeNode* ParseElement();
  TreeNode* ParseArrayLiteral();
  TreeNode* ParseObjectLiteral();
  TreeNode* ParseRegExp();
  TreeNode* ParseDelete();
  TreeNode* ParseNew();
  TreeNode* ParseTypeOf();

  // Declarations (ParserClasses.cpp).
  void ParseMemberFunction(const CLunexString& memberName, uint32_t flags, TreeNode* functionMarker,
                           const CLunexString& declaredName);
  void ParseMemberDeclaration(CDeclarationScanner& scanner, const CLunexString& word, bool isStatic,
                              TreeNode* dataBlock);
  void CollectIncludes(const CLunexString& text, const CLunexString& folder,
                       std::vector<CLunexString>& names);

  IScriptSourceResolver* m_resolver;
  IBuiltinBinder* m_builtins;
  CScriptSource* m_source = nullptr;
  Token m_token;
  Token m_peek;
  int32_t m_tokenPosition = 0;
  int32_t m_previousEnd = 0;  // source position before the current token was read
  int m_openBraces = 0;
  int m_closeBraces = 0;
  int m_letCount = 0;
  int m_depth = 0;
  int m_chainDepth = 0;
  // The line starts of the text errors were last placed in (PlaceInText).
  mutable const char* m_placedText = nullptr;
  mutable int32_t m_placedLength = 0;
  mutable std::vector<int32_t> m_placedStarts;
  bool m_stopped = false;
  bool m_reportingStop = false;  // the error being reported is the one StopParse ends the parse with
  int m_unterminatedTemplates = 0;
  int m_errorCount = 0;
  std::vector<CScriptErrorRecord> m_errors;
  std::function<void(const CScriptErrorRecord&)> m_errorHandler;
  PtrStack<TreeNode> m_hoisting;
  PtrStack<TreeNode> m_spareInitBlocks;
  std::map<CLunexString, TreeNode*> m_parseCache;
  std::map<int32_t, CLunexString> m_breakpoints;
};

}  // namespace QNB
