// ParserExpressions.cpp - function definitions, declarations and the expression levels of the
// Orbisk parser, from assignment down to primaries, member paths, calls and literals.
#include "script/engine/parser/Parser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

// One binary operator of an expression level.
struct CParserOperator {
  int32_t token;
  NodeKind kind;
  const char* key;
};

// The binary levels from the lowest (logical or) to the highest (multiplicative); the identifier
// "in" is looked for separately at the equality level.
constexpr CParserOperator kParserOr[] = {{kTokLogicalOr, NodeKind::Node_Or, "||"}};
constexpr CParserOperator kParserAnd[] = {{kTokLogicalAnd, NodeKind::Node_And, "&&"}};
constexpr CParserOperator kParserBitOr[] = {{kTokBitOr, NodeKind::Node_BitOr, "[|]"}};
constexpr CParserOperator kParserBitXor[] = {{kTokBitXor, NodeKind::Node_BitXor, "[^]"}};
constexpr CParserOperator kParserBitAnd[] = {{kTokBitAnd, NodeKind::Node_BitAnd, "[&]"}};
constexpr CParserOperator kParserEquality[] = {
    {kTokEqual, NodeKind::Node_Equal, "=="},
    {kTokNotEqual, NodeKind::Node_NotEqual, "!="},
    {kTokStrictEqual, NodeKind::Node_StrictEqual, "==="},
    {kTokStrictNotEqual, NodeKind::Node_StrictNotEqual, "!=="},
    {kTokInstanceOf, NodeKind::Node_InstanceOf, "instanceof"},
};
constexpr CParserOperator kParserRelational[] = {
    {kTokLess, NodeKind::Node_Less, "<"},
    {kTokLessEqual, NodeKind::Node_LessEqual, "<="},
    {kTokGreater, NodeKind::Node_Greater, ">"},
    {kTokGreaterEqual, NodeKind::Node_GreaterEqual, ">="},
};
constexpr CParserOperator kParserShift[] = {
    {kTokShiftLeft, NodeKind::Node_ShiftLeft, "[<<]"},
    {kTokShiftRight, NodeKind::Node_ShiftRight, "[>>]"},
    {kTokShiftRightUnsigned, NodeKind::Node_ShiftRightUnsigned, "[>>>]"},
};
constexpr CParserOperator kParserAdditive[] = {
    {kTokPlus, NodeKind::Node_Add, "add"},
    {kTokMinus, NodeKind::Node_Sub, "sub"},
    {kTokStoConcat, NodeKind::Node_StoConcat, "stoConcat"},
    {kTokStoreIndex, NodeKind::Node_StoIndex, "stoIndex"},
};
constexpr CParserOperator kParserMultiplicative[] = {
    {kTokMul, NodeKind::Node_Mul, "mul"},
    {kTokDiv, NodeKind::Node_Div, "div"},
    {kTokMod, NodeKind::Node_Mod, "mod"},
};

struct CParserLevel {
  const CParserOperator* operators;
  size_t count;
};

template <size_t N>
constexpr CParserLevel ParserLevelOf(const CParserOperator (&operators)[N]) {
  return {operators, N};
}

constexpr std::array<CParserLevel, 10> kParserLevels = {
    ParserLevelOf(kParserOr),         ParserLevelOf(kParserAnd),
    ParserLevelOf(kParserBitOr),      ParserLevelOf(kParserBitXor),
    ParserLevelOf(kParserBitAnd),     ParserLevelOf(kParserEquality),
    ParserLevelOf(kParserRelational), ParserLevelOf(kParserShift),
    ParserLevelOf(kParserAdditive),   ParserLevelOf(kParserMultiplicative),
};
constexpr int kParserEqualityLevel = 5;

// The compound assignments: the node kind and the operator node of each.
struct CParserCompound {
  int32_t token;
  NodeKind kind;
  NodeKind operatorKind;
  const char* key;
  const char* operatorKey;
};

constexpr CParserCompound kParserCompounds[] = {
    {kTokAddAssign, NodeKind::Node_CompoundAssign, NodeKind::Node_Add, "+=", "add"},
    {kTokSubAssign, NodeKind::Node_CompoundAssign, NodeKind::Node_Sub, "-=", "sub"},
    {kTokMulAssign, NodeKind::Node_CompoundAssign, NodeKind::Node_Mul, "*=", "mul"},
    {kTokDivAssign, NodeKind::Node_CompoundAssign, NodeKind::Node_Div, "/=", "div"},
    {kTokModAssign, NodeKind::Node_CompoundAssignOp, NodeKind::Node_Mod, "%=", "mod"},
    {kTokAndAssign, NodeKind::Node_CompoundAssignOp, NodeKind::Node_BitAnd, "&=", "[&]"},
    {kTokOrAssign, NodeKind::Node_CompoundAssignOp, NodeKind::Node_BitOr, "|=", "[|]"},
    {kTokXorAssign, NodeKind::Node_CompoundAssignOp, NodeKind::Node_BitXor, "^=", "[^]"},
    {kTokShiftLeftAssign, NodeKind::Node_CompoundAssignOp, NodeKind::Node_ShiftLeft, "<<=", "[<<]"},
    {kTokShiftRightAssign, NodeKind::Node_CompoundAssignOp, NodeKind::Node_ShiftRight, ">>=", "[>>]"},
    {kTokShiftRightUnsignedAssign, NodeKind::Node_CompoundAssignOp, NodeKind::Node_ShiftRightUnsigned,
     ">>>=", "[>>>]"},
};

// Names that "instanceof" takes as a key constant in native mode.
constexpr const char* kParserInstanceOfNames[] = {"Object", "Array", "String", "Number", "Function"};

bool ParserIsFull() { return (GetLanguageMode() & kModeFull) != 0; }

// The operator the token is at a level from the minimum up, the highest level first, with its
// level; null when there is none. The identifier "in" is the in-operator of the equality level.
[[gnu::noinline]] const CParserOperator* ParserFindOperator(const Token& token, int minimumLevel,
                                                            int& level) {
  static constexpr CParserOperator kInOperator{kTokIdentifier, NodeKind::Node_In, "in"};
  for (int candidate = static_cast<int>(kParserLevels.size()) - 1; candidate >= minimumLevel; --candidate) {
    const CParserLevel& operators = kParserLevels[static_cast<size_t>(candidate)];
    for (size_t i = 0; i < operators.count; ++i) {
      if (operators.operators[i].token == token.kind) {
        level = candidate;
        return &operators.operators[i];
      }
    }
    if (candidate == kParserEqualityLevel && token.kind == kTokIdentifier && token.text == "in") {
      level = candidate;
      return &kInOperator;
    }
  }
  return nullptr;
}

bool ParserIsPathNameChar(char ch) {
  return std::isalnum(static_cast<unsigned char>(ch)) != 0 || ch == '_' || ch == '$';
}

[[gnu::noinline]] bool ParserIsLengthName(const TreeNode* segment) {
  return segment->KeyName() == "length" || segment->KeyName() == "lengthUtf8";
}

[[gnu::noinline]] bool ParserIsPathText(const CLunexString& text) {
  return text.find_first_of(".[") != std::string::npos || text.find("::") != std::string::npos ||
         text.find("->") != std::string::npos;
}

// The index after the ']' that closes the '[' at open (nesting counted); the text's length when
// none does.
size_t ParserMatchingBracket(const CLunexString& text, size_t open) {
  int nesting = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '[') ++nesting;
    if (text[i] == ']' && --nesting == 0) return i + 1;
  }
  return text.size();
}

// A member name of digits only is an index key; other names are interned.
[[gnu::noinline]] void ParserSetNameKey(TreeNode* node, const CLunexString& name) {
  if (!name.empty() && name.size() <= 9 && name.find_first_not_of("0123456789") == std::string::npos) {
    node->SetKey(std::stoi(name));
  } else {
    node->SetKey(name);
  }
}

bool ParserIsKind(const TreeNode* node, NodeKind kind) {
  return node != nullptr && node->GetEvaluatorMember() == kind;
}

}  // namespace

// ---- Function definitions --------------------------------------------------------------------

TreeNode* CScriptParser::ParseFunctionRest(TreeNode* definition) {
  TreeNode* parameters = NewIdList();
  definition->AddChild(parameters);
  Expect(static_cast<TokenKind>('('));
  while (m_token.kind == kTokIdentifier) {
    parameters->AddChild(NewIdentifier(m_token.text));
    Advance();
    if (m_token.kind != ',') break;
    Advance();
  }
  Expect(static_cast<TokenKind>(')'));
  definition->AddChild(ParseBlock(true, false));
  return definition;
}

TreeNode* CScriptParser::ParseNamedFunction(int32_t textStart) {
  const int32_t row = m_tokenPosition;
  const bool named = m_token.kind == kTokIdentifier;
  const int32_t nameKey = named ? InternKey(m_token.text.c_str(), m_token.text.GetLength()) : 0;
  if (named) Advance();
  TreeNode* definition = NewNode(NodeKind::Node_FunctionDef, nullptr, TreeNode::kFlagValueNode);
  definition->AddChild(NewNode(NodeKind::Node_Identifier));
  ParseFunctionRest(definition);
  auto* function = new Node_Function(row, textStart, m_previousEnd < 0 ? textStart : m_previousEnd);
  function->AddChild(definition);
  if (named) {
    // A named function is a variable holding an anonymous function that takes the name's key.
    function->SetKey(nameKey);
    TreeNode* declaration = NewNode(NodeKind::Node_Var, "var");
    declaration->SetRow(row);
    TreeNode* name = NewNode(NodeKind::Node_Identifier);
    name->SetKey(nameKey);
    declaration->AddChild(name);
    declaration->AddChild(function);
    return declaration;
  }
  if (m_token.kind != '(') return function;
  // Called at once.
  TreeNode* call = NewNode(NodeKind::Node_CallValue);
  Advance();
  TreeNode* arguments = NewIdList();
  ParseArguments(arguments);
  Expect(static_cast<TokenKind>(')'));
  call->AddChild(function);
  call->AddChild(arguments);
  return call;
}

TreeNode* CScriptParser::ParseFunctionKeyword() {
  const int32_t textStart = TokenStart();
  Advance();
  const bool named = m_token.kind == kTokIdentifier;
  TreeNode* function = ParseNamedFunction(textStart);
  TreeNode* hoisting = named && ParserIsFull() && m_source != nullptr ? m_hoisting.Top() : nullptr;
  if (hoisting == nullptr) return function;
  function->AddFlags(TreeNode::kFlagValueUnused);
  hoisting->AddChild(function);
  return new Node_NOOP(function->GetRow());
}

// ---- Declarations ----------------------------------------------------------------------------

TreeNode* CScriptParser::ParseDeclaration(NodeKind kind) {
  TreeNode* declaration = NewNode(kind);
  declaration->SetKey(m_token.text);
  bool constant = kind == NodeKind::Node_Const;
  // The tokens of a declaration list are read with ';' significant.
  const bool skip = m_source->GetSkipSemicolons();
  m_source->SetSkipSemicolons(false);
  Advance();
  if (!constant && m_token.kind == kTokConst) {
    constant = true;
    Advance();
  }
  for (;;) {
    TreeNode* name = ParseConditional();
    if (!IsPlainIdentifier(name)) {
      TreeNode::DeleteTree(name);
      m_source->SetSkipSemicolons(skip);
      return DeclarationError(declaration);
    }
    TreeNode* value = nullptr;
    if (m_token.kind == kTokAssign) {
      Advance();
      value = ParseExpression();
    } else {
      value = NewUndefined();
    }
    if (constant) value->AddFlags(TreeNode::kFlagConstDeclaration);
    if (value->GetKey() == 0) value->SetKey(name->GetKey());
    declaration->AddChild(name);
    declaration->AddChild(value);
    if (kind == NodeKind::Node_Let) ++m_letCount;
    if (m_token.kind != ',') break;
    Advance();
  }
  m_source->SetSkipSemicolons(skip);
  return declaration;
}

TreeNode* CScriptParser::DeclarationError(TreeNode* declaration) {
  return SyntaxErrorNode("id expected", declaration);
}

TreeNode* CScriptParser::NewUndefined() const { return NewConst(OBVal(InternKey("undefined"), false)); }

// ---- Assignment and conditional --------------------------------------------------------------

TreeNode* CScriptParser::ParseExpression() { return ParseAssignment(); }

TreeNode* CScriptParser::ParseAssignment() {
  CDepthGuard guard(*this);
  if (!guard.Entered()) return NewNode(NodeKind::Node_Error, nullptr, TreeNode::kFlagValueNode);
  switch (m_token.kind) {
    case kTokConst:
      return ParseDeclaration(NodeKind::Node_Const);
    case kTokVar:
      return ParseDeclaration(NodeKind::Node_Var);
    case kTokLet:
      return ParseDeclaration(NodeKind::Node_Let);
    case kTokEnd:
      return ParseMissingExpression();
    default:
      break;
  }
  const bool startsWithIdentifier = m_token.kind == kTokIdentifier;
  const bool target =
      startsWithIdentifier || m_token.kind == kTokSessionData || m_token.kind == kTokSessionObject;
  const int32_t firstEnd = m_token.end;
  TreeNode* node = ParseConditional();
  if (!target) return ParseMemberAccess(node);
  if (startsWithIdentifier && !ParserIsFull() && IsPlainIdentifier(node) && m_token.kind == kTokIdentifier &&
      m_source->SameLine(firstEnd, TokenStart())) {
    return ParseTypedDeclaration(node);
  }
  return ParseAssignmentTail(node);
}

TreeNode* CScriptParser::ParseTypedDeclaration(TreeNode* className) {
  // A class name and a variable name on one line: the class name's own node is not kept.
  const CLunexString name = className->KeyName();
  TreeNode::DeleteTree(className);
  TreeNode* instance = ParseInstantiation(m_token.text, name, false);
  return instance != nullptr ? instance : NewUnknown();
}

TreeNode* CScriptParser::ParseAssignmentTail(TreeNode* target) {
  if (m_token.kind == kTokAssign) {
    TreeNode* assign = NewNode(NodeKind::Node_Assign, "=");
    Advance();
    assign->AddChild(target);
    assign->AddChild(ParseExpression());
    return assign;
  }
  for (const CParserCompound& compound : kParserCompounds) {
    if (m_token.kind != compound.token) continue;
    TreeNode* assign = NewNode(compound.kind, compound.key);
    Advance();
    assign->AddChild(target);
    // The value of a compound assignment is a conditional expression: "x += y = 3" stops at '='.
    assign->AddChild(ParseConditional());
    assign->AddChild(NewNode(compound.operatorKind, compound.operatorKey));
    return assign;
  }
  return ParseMemberAccess(target);
}

TreeNode* CScriptParser::ParseConditional() {
  TreeNode* condition = ParseBinary(0);
  if (m_token.kind != '?') return condition;
  TreeNode* node = NewNode(NodeKind::Node_Conditional, "?");
  Advance();
  node->AddChild(condition);
  node->AddChild(ParseExpression());
  Expect(static_cast<TokenKind>(':'));
  node->AddChild(ParseExpression());
  return node;
}

// ---- Binary levels ---------------------------------------------------------------------------

TreeNode* CScriptParser::ParseBinary(int minimumLevel) {
  // Precedence climbing over the level table: the right operand of an operator of level L takes
  // only operators above L, and the loop goes on with operators of any level from the minimum
  // up, so every level stays left-associative at one program frame per operator.
  TreeNode* left = ParseUnary();
  int nested = 0;
  for (;;) {
    int level = 0;
    const CParserOperator* found = ParserFindOperator(m_token, minimumLevel, level);
    if (found == nullptr) break;
    // Each operator of a chain nests the tree one level deeper, though not the parser.
    ++nested;
    if (!EnterChain()) break;
    TreeNode* node = NewNode(found->kind, found->key);
    Advance();
    TreeNode* right = nullptr;
    if (found->kind == NodeKind::Node_StoIndex) {
      right = ParseExpression();
      Expect(static_cast<TokenKind>(']'));
    } else {
      if (found->kind == NodeKind::Node_InstanceOf) right = ParseInstanceOfName();
      if (right == nullptr) right = ParseBinary(level + 1);
    }
    node->AddChild(left);
    node->AddChild(right);
    left = node;
  }
  LeaveChain(nested);
  return left;
}

TreeNode* CScriptParser::ParseInstanceOfName() {
  // In native mode the class names of the built-in kinds are key constants.
  if ((GetLanguageMode() & kModeNative) == 0 || m_token.kind != kTokIdentifier ||
      std::find(std::begin(kParserInstanceOfNames), std::end(kParserInstanceOfNames), m_token.text) ==
          std::end(kParserInstanceOfNames)) {
    return nullptr;
  }
  TreeNode* name = NewConst(OBVal(InternKey(m_token.text.c_str(), m_token.text.GetLength())));
  Advance();
  return name;
}

// ---- Unary and prefix levels -----------------------------------------------------------------

TreeNode* CScriptParser::ParseUnary() {
  CDepthGuard guard(*this);
  if (!guard.Entered()) return NewNode(NodeKind::Node_Error, nullptr, TreeNode::kFlagValueNode);
  if (m_token.kind == kTokNot) {
    TreeNode* node = NewNode(NodeKind::Node_Not, "!");
    Advance();
    node->AddChild(ParseUnary());
    return node;
  }
  if (m_token.kind == kTokStoConcat || m_token.kind == kTokBitNot) {
    // Bit-not takes a prefix-level operand, so "~~x" and "~!x" are errors.
    TreeNode* node = NewNode(NodeKind::Node_BitNot, "[~]");
    Advance();
    node->AddChild(ParsePrefix());
    return node;
  }
  return ParsePrefix();
}

TreeNode* CScriptParser::ParsePrefix() {
  CDepthGuard guard(*this);
  if (!guard.Entered()) return NewNode(NodeKind::Node_Error, nullptr, TreeNode::kFlagValueNode);
  switch (static_cast<int>(m_token.kind)) {
    case '(':
      return ParseParenthesized();
    case kTokPlus:
      Advance();
      return ParsePrefix();
    case kTokMinus:
      return ParseNegation();
    case kTokBracket:
      return ParseMemberAccess(ParseArrayLiteral());
    case kTokBlockOpen:
      return ParseMemberAccess(ParseObjectLiteral());
    case kTokDelete:
      return ParseDelete();
    case kTokNew:
      return ParseNew();
    case kTokTypeOf:
      return ParseTypeOf();
    default:
      return ParsePrimary();
  }
}

TreeNode* CScriptParser::ParseParenthesized() {
  Advance();
  TreeNode* node = ParseExpression();
  if (m_token.kind == ',') {
    // There is no comma operator. The list is one error, reported at its first ',', and is
    // read to its end in one pass as an argument list would be (each element left to fail on
    // its own would cost a report and a recovery per element).
    (void)Expect(static_cast<TokenKind>(')'));
    while (m_token.kind == ',' && !m_stopped) {
      Advance();
      TreeNode::DeleteTree(ParseAssignment());
    }
  }
  Expect(static_cast<TokenKind>(')'));
  // "(f)(a)(b)": calls of the computed value.
  int nested = 0;
  while (m_token.kind == '(') {
    ++nested;
    if (!EnterDepth()) break;
    TreeNode* call = NewNode(NodeKind::Node_CallValue);
    Advance();
    TreeNode* arguments = NewIdList();
    ParseArguments(arguments);
    Expect(static_cast<TokenKind>(')'));
    call->AddChild(node);
    call->AddChild(arguments);
    node = call;
  }
  LeaveDepth(nested);
  return ParseMemberAccess(node);
}

TreeNode* CScriptParser::ParseNegation() {
  TreeNode* negate = NewNode(NodeKind::Node_Negate, "sub");
  Advance();
  TreeNode* operand = ParsePrefix();
  if (dynamic_cast<Node_ConstValue*>(operand) == nullptr) {
    negate->AddChild(operand);
    return negate;
  }
  return FoldNegation(negate, operand);
}

TreeNode* CScriptParser::FoldNegation(TreeNode* negate, TreeNode* constant) {
  // Folded with the rule Node_Negate applies at run time: 0 - operand.
  OBVal negated(0);
  negated.Sub(static_cast<Node_ConstValue*>(constant)->GetConstant());
  TreeNode* folded = new Node_ConstValue(negate->GetRow(), negated);
  TreeNode::DeleteTree(constant);
  delete negate;
  return folded;
}

TreeNode* CScriptParser::ParseDelete() {
  TreeNode* arguments = NewIdList();
  const bool skip = m_source->GetSkipSemicolons();
  m_source->SetSkipSemicolons(false);
  Advance();
  if (m_token.kind == '(') {
    m_source->SetSkipSemicolons(skip);
    Advance();
    ParseArguments(arguments);
    Expect(static_cast<TokenKind>(')'));
  } else {
    // Up to the end of the statement, ';' significant there; a following ';' is consumed.
    ParseArguments(arguments);
    m_source->SetSkipSemicolons(skip);
    if (m_token.kind == kTokSemicolon) Advance();
  }
  return MakeCall(InternKey("delete"), arguments, arguments->GetRow());
}

TreeNode* CScriptParser::ParseNew() {
  const int32_t row = m_tokenPosition;
  Advance();
  if (m_token.kind != kTokIdentifier) {
    Expect(kTokIdentifier);
    return NewUnknown();
  }
  const CLunexString className = m_token.text;
  if (className == "Number" || className == "String" || className == "Boolean") return ParsePrimary();
  TreeNode* instance = ParseInstantiation("__TEMP_PARAM__", className, true);
  if (instance == nullptr) return NewUnknown();
  TreeNode* node = NewNode(NodeKind::Node_New, "new");
  node->SetRow(row);
  node->AddChild(instance);
  return ParseMemberAccess(node);
}

TreeNode* CScriptParser::ParseTypeOf() {
  TreeNode* node = NewNode(NodeKind::Node_TypeOf, "typeof");
  const bool skip = m_source->GetSkipSemicolons();
  m_source->SetSkipSemicolons(false);
  Advance();
  if (m_token.kind == '(') {
    // The operand in parentheses is a primary, as without them: a name, a path, a call or a
    // literal; an operator inside (typeof (a == b)) is a syntax error at the operator.
    m_source->SetSkipSemicolons(skip);
    Advance();
    node->AddChild(ParsePrimary());
    Expect(static_cast<TokenKind>(')'));
  } else {
    node->AddChild(ParsePrimary());
    m_source->SetSkipSemicolons(skip);
  }
  return node;
}

// ---- Primaries -------------------------------------------------------------------------------

TreeNode* CScriptParser::ParseEngineCall(NodeKind kind, const char* keyName, bool nameFirst) {
  TreeNode* node = NewNode(kind, keyName);
  Advance();
  Expect(static_cast<TokenKind>('('));
  if (nameFirst) {
    node->AddChild(ParseExpression());
    if (m_token.kind == ',') {
      Advance();
      ParseArguments(node);
    }
  } else {
    ParseArguments(node);
  }
  Expect(static_cast<TokenKind>(')'));
  return node;
}

TreeNode* CScriptParser::ParsePrimary() {
  CDepthGuard guard(*this);
  if (!guard.Entered()) return NewNode(NodeKind::Node_Error, nullptr, TreeNode::kFlagValueNode);
  switch (m_token.kind) {
    case kTokNumber:
    case kTokString:
    case kTokTrue:
    case kTokFalse:
    case kTokNull:
    case kTokUndefined:
    case kTokNaN:
    case kTokInfinity:
      return ParseMemberAccess(ParseLiteral());
    case kTokDiv:
      return ParseRegExp();
    case kTokShiftLeft:
      return ParseTemplateOrUnknown();
    case kTokIncrement:
    case kTokDecrement:
      return ParsePreIncrement();
    case kTokSessionData:
      return ParseSessionData();
    case kTokSessionObject:
      return ParseSessionObject();
    case kTokFunction:
      return ParseFunctionKeyword();
    case kTokScriptExec:
    case kTokVersion:
    case kTokEchoBuffer:
    case kTokStartProfiling:
    case kTokStopProfiling:
    case kTokFunctionExec:
      return ParseEngineForm();
    case kTokIdentifier:
      return ParseIdentifierExpression();
    case kTokEnd:
      return ParseMissingExpression();
    default:
      return ParseIllegalToken();
  }
}

TreeNode* CScriptParser::ParseLiteral() {
  TreeNode* node = nullptr;
  switch (m_token.kind) {
    case kTokNumber:
      node = NewConst(m_token.value);
      break;
    case kTokString:
      node = NewConst(OBVal(m_token.text));
      break;
    case kTokTrue:
      node = NewConst(OBVal(true));
      break;
    case kTokFalse:
      node = NewConst(OBVal(false));
      break;
    case kTokNull:
      node = NewConst(OBVal(InternKey("null"), false));
      break;
    case kTokUndefined:
      node = NewConst(OBVal(InternKey("undefined"), false));
      break;
    case kTokNaN:
      node = NewConst(OBVal(std::numeric_limits<double>::quiet_NaN()));
      break;
    default:
      node = NewConst(OBVal(std::numeric_limits<double>::infinity()));
      break;
  }
  Advance();
  return node;
}

TreeNode* CScriptParser::ParseMissingExpression() {
  ReportScriptError("syntax error in expression!");
  return NewUnknown();
}

TreeNode* CScriptParser::ParseIllegalToken() {
  ReportScriptError("Illegal char/token in expression: '" + CurrentTokenText() + "'");
  TreeNode* unknown = NewUnknown(TreeNode::kFlagValueNode);
  Advance();
  return unknown;
}

TreeNode* CScriptParser::ParseTemplateOrUnknown() {
  TreeNode* concat = ParseTextTemplate();
  if (concat != nullptr) return concat;
  // After a declaration error the parser goes on at the scanner's position.
  TreeNode* unknown = NewUnknown();
  if (m_source != nullptr) unknown->SetRow(m_source->GetOffset());
  return unknown;
}

TreeNode* CScriptParser::ParsePreIncrement() {
  const bool increment = m_token.kind == kTokIncrement;
  TreeNode* pre = NewNode(NodeKind::Node_PreIncrement, increment ? "++" : "--");
  Advance();
  TreeNode* operand = ParsePrimary();
  if (ParserIsKind(operand, NodeKind::Node_Unknown)) {
    delete pre;
    return operand;
  }
  pre->AddChild(operand);
  pre->AddChild(NewConst(OBVal(increment ? 1 : -1)));
  pre->AddChild(NewNode(NodeKind::Node_IncOp, "++"));
  return pre;
}

TreeNode* CScriptParser::ParseSessionData() {
  TreeNode* session = NewNode(NodeKind::Node_SessionVar, "*.");
  Advance();
  if (m_token.kind != kTokIdentifier) {
    Expect(kTokIdentifier);
    return session;
  }
  session->AddChild(NewIdentifier(m_token.text));
  session->AddChild(new Node_Value(OBVal(0)));
  Advance();
  return session;
}

TreeNode* CScriptParser::ParseSessionObject() {
  TreeNode* session = NewNode(NodeKind::Node_SessionObject, "**");
  Advance();
  if (m_token.kind == kTokMember) {
    // "**.x = 1" is evaluated inside the session object.
    Advance();
    session->AddChild(ParseExpression());
  }
  return session;
}

TreeNode* CScriptParser::ParseEngineForm() {
  switch (m_token.kind) {
    case kTokScriptExec:
      return ParseEngineCall(NodeKind::Node_ScriptExec, "scriptexec", true);
    case kTokVersion: {
      TreeNode* version = NewNode(NodeKind::Node_Version, "orbiskversion");
      Advance();
      if (m_token.kind == '(') {
        Advance();
        ParseArguments(version);
        Expect(static_cast<TokenKind>(')'));
      }
      return version;
    }
    case kTokEchoBuffer: {
      TreeNode* echo = NewNode(NodeKind::Node_EchoBuffer, "echoBuffer");
      Advance();
      Expect(static_cast<TokenKind>('('));
      if (m_token.kind != ')') echo->AddChild(ParseExpression());
      Expect(static_cast<TokenKind>(')'));
      return echo;
    }
    case kTokFunctionExec: {
      TreeNode* exec = NewNode(NodeKind::Node_FunctionExec, "functionexec");
      Advance();
      Expect(static_cast<TokenKind>('('));
      exec->AddChild(ParseExpression());
      if (m_token.kind == ',') Advance();
      // The call of the function whose name the first argument gives.
      TreeNode* call = NewNode(NodeKind::Node_Call);
      call->AddChild(NewIdentifier(CLunexString()));
      call->AddChild(NewIdentifier(CLunexString()));
      TreeNode* arguments = NewIdList();
      ParseArguments(arguments);
      call->AddChild(arguments);
      exec->AddChild(call);
      Expect(static_cast<TokenKind>(')'));
      return exec;
    }
    default: {
      // startProfiling, stopProfiling: the arguments are kept and nothing is done.
      TreeNode* noop = new Node_NOOP(m_tokenPosition);
      noop->SetKey(m_token.text);
      Advance();
      Expect(static_cast<TokenKind>('('));
      ParseArguments(noop);
      Expect(static_cast<TokenKind>(')'));
      return noop;
    }
  }
}

TreeNode* CScriptParser::ParseRegExp() {
  TreeNode* node = NewNode(NodeKind::Node_RegExp);
  CLunexString pattern;
  for (;;) {
    const int ch = m_source->ReadChar();
    if (ch == 0 || ch == '/') break;
    pattern.push_back(static_cast<char>(ch));
    if (ch == '\\') {
      const int escaped = m_source->ReadChar();
      if (escaped == 0) break;
      pattern.push_back(static_cast<char>(escaped));
    }
  }
  node->AddChild(NewConst(OBVal(pattern)));
  if (std::isalpha(m_source->PeekChar(false)) != 0) {
    // The flags are read here character by character: the token reader would take a member
    // access after them ("/x/g.test(s)") into one identifier, as it does for a store path.
    CLunexString flags;
    for (int ch = m_source->ReadChar(); ch != 0; ch = m_source->ReadChar()) {
      if (std::isalnum(ch) == 0 && ch != '_') {
        m_source->Unget();
        break;
      }
      flags.push_back(static_cast<char>(ch));
    }
    node->AddChild(NewConst(OBVal(flags)));
  }
  Advance();
  return ParseMemberAccess(node);
}

// ---- Identifiers, paths and calls ------------------------------------------------------------

TreeNode* CScriptParser::MakeCall(int32_t nameKey, TreeNode* arguments, int32_t row) {
  const int count = arguments->GetChildCount();
  ICallable* builtin = m_builtins != nullptr
                           ? m_builtins->CreateBuiltinCall(CombineFunctionKey(nameKey, count), count)
                           : nullptr;
  if (builtin != nullptr) {
    auto* call = new TreeNode(row, builtin);
    call->SetKey(nameKey);
    const std::vector<TreeNode*> children = arguments->GetChildren();
    for (TreeNode* child : children) {
      // The node is a child of the list, so it comes off.
      (void)arguments->RemoveChild(child);
      call->AddChild(child);
    }
    delete arguments;
    return call;
  }
  // Resolved at run time: name, empty object, arguments.
  TreeNode* call = NewNode(NodeKind::Node_Call);
  call->SetRow(row);
  call->SetKey(nameKey);
  TreeNode* name = NewNode(NodeKind::Node_Identifier);
  name->SetRow(row);
  name->SetKey(nameKey);
  call->AddChild(name);
  TreeNode* object = NewNode(NodeKind::Node_Identifier);
  object->SetRow(row);
  call->AddChild(object);
  call->AddChild(arguments);
  return call;
}

void CScriptParser::ParseArguments(TreeNode* list) {
  if (m_token.kind == ')') return;
  for (;;) {
    list->AddChild(ParseAssignment());
    if (m_token.kind != ',') break;
    Advance();
  }
}

TreeNode* CScriptParser::ParsePostfixStep(TreeNode* target) {
  if (m_token.kind != kTokIncrement && m_token.kind != kTokDecrement) return target;
  const bool increment = m_token.kind == kTokIncrement;
  TreeNode* node = NewNode(NodeKind::Node_CompoundAssign, increment ? "++" : "--");
  Advance();
  node->AddChild(target);
  node->AddChild(NewConst(OBVal(increment ? 1 : -1)));
  node->AddChild(NewNode(NodeKind::Node_IncOp, "++"));
  return node;
}

bool CScriptParser::AppendPathSegment(CPathResult& path, TreeNode* segment) {
  // Each segment nests the tree one level deeper; the levels are given back by ParsePath.
  ++path.nested;
  if (!EnterDepth()) {
    TreeNode::DeleteTree(segment);
    return false;
  }
  if (path.root == nullptr) {
    path.root = segment;
  } else {
    path.last->AddChild(segment);
  }
  path.lastParent = path.last;
  path.last = segment;
  ++path.segments;
  return true;
}

TreeNode* CScriptParser::NewPathSegment(const CLunexString& text, size_t start, size_t length) const {
  TreeNode* segment = NewNode(NodeKind::Node_Identifier);
  ParserSetNameKey(segment, text.substr(start, length));
  return segment;
}

bool CScriptParser::StartPathAtGlobal(CPathResult& path) {
  ++path.nested;
  if (!EnterDepth()) return false;
  TreeNode* global = NewIdentifier("_global");
  global->AddChild(path.root);
  path.lastParent = global;
  path.root = global;
  ++path.segments;
  return true;
}

bool CScriptParser::ParsePathIndex(CPathResult& path, const CLunexString& text, int32_t base,
                                   size_t& position) {
  TreeNode* index = NewNode(NodeKind::Node_IdList, "index", TreeNode::kFlagValueNode);
  m_source->SetPosition(base + static_cast<int32_t>(position) + 1);
  Advance();
  index->AddChild(ParseExpression());
  size_t after = 0;
  bool ended = false;
  bool overran = false;
  if (m_token.kind == ']') {
    after = static_cast<size_t>(m_token.end - base);
  } else {
    ended = m_token.kind == kTokEnd;
    Expect(static_cast<TokenKind>(']'));
    after = ParserMatchingBracket(text, position);
    // An index that read beyond the path's token has taken that text: the path ends, and the
    // token reader goes on at the token the index could not use, never behind it (reading the
    // same text again at every nested path would take exponential time).
    const int32_t reached = m_previousEnd;
    if (!ended && reached > base + text.GetLength()) {
      path.resume = std::max(path.resume, reached);
      overran = true;
    }
  }
  if (path.root == nullptr) {
    // A path never starts with "[" (the token reader makes no such identifier); keep the
    // expression all the same.
    path.root = index;
    path.last = index;
    path.segments = 1;
  } else if (!AppendPathSegment(path, index)) {
    return false;
  }
  if (ended || IsStopped()) {
    path.ended = true;
    return false;
  }
  if (overran) return false;
  path.resume = std::max(path.resume, base + static_cast<int32_t>(after));
  position = after;
  return true;
}

bool CScriptParser::ParsePath(CPathResult& path) {
  // The token's text is read again from its start; index expressions are parsed from the
  // source at their offsets, and the token reader goes on after the whole path.
  const CLunexString text = m_token.text;
  const int32_t base = m_token.end - text.GetLength();
  path.resume = m_token.end;
  size_t i = 0;
  while (i < text.size()) {
    const size_t start = i;
    while (i < text.size() && ParserIsPathNameChar(text[i])) ++i;
    if (i > start && !AppendPathSegment(path, NewPathSegment(text, start, i - start))) break;
    if (i >= text.size()) break;
    if (text[i] == '.') {
      ++i;
    } else if (text[i] == '-' && i + 1 < text.size() && text[i + 1] == '>') {
      i += 2;
    } else if (text[i] == ':' && i + 1 < text.size() && text[i + 1] == ':') {
      // The segment before names a class; as the first segment the path starts at "_global".
      if (path.segments == 1 && !StartPathAtGlobal(path)) break;
      if (path.root == nullptr || !AppendPathSegment(path, NewIdentifier("parent_call"))) break;
      i += 2;
    } else if (text[i] == '[') {
      if (!ParsePathIndex(path, text, base, i)) break;
    } else {
      ++i;
    }
  }
  LeaveDepth(path.nested);
  path.nested = 0;
  if (!path.ended && !IsStopped()) {
    m_source->SetPosition(path.resume);
    Advance();
  }
  return path.root != nullptr;
}

TreeNode* CScriptParser::ParseIdentifierExpression() {
  return ParserIsPathText(m_token.text) && !IsMathCall() ? ParsePathExpression() : ParseNameExpression();
}

bool CScriptParser::IsMathCall() {
  // "Math.max(...)" calls the built-in "max".
  const CLunexString& text = m_token.text;
  return text.compare(0, 5, "Math.") == 0 && text.size() > 5 &&
         text.find_first_of(".[:-", 5) == std::string::npos && PeekToken().kind == '(';
}

TreeNode* CScriptParser::NewNameNode() {
  return NewIdentifier(IsMathCall() ? m_token.text.Mid(5) : m_token.text);
}

TreeNode* CScriptParser::ParseNameExpression() {
  TreeNode* name = NewNameNode();
  Advance();
  if (m_token.kind != '(') return ParseMemberAccess(ParsePostfixStep(name));
  const int32_t key = name->GetKey();
  const int32_t row = name->GetRow();
  delete name;
  Advance();
  TreeNode* arguments = NewIdList();
  ParseArguments(arguments);
  Expect(static_cast<TokenKind>(')'));
  return ParseMemberAccess(MakeCall(key, arguments, row));
}

TreeNode* CScriptParser::ParsePathExpression() {
  CPathResult path;
  if (!ParsePath(path)) return NewUnknown();
  const bool plainLast = ParserIsKind(path.last, NodeKind::Node_Identifier) && path.lastParent != nullptr;
  if (m_token.kind == '(') return ParseMemberAccess(ParsePathCall(path, plainLast));
  if (plainLast && ParserIsLengthName(path.last)) return ParseMemberAccess(ParseLengthCall(path));
  return ParseMemberAccess(ParsePostfixStep(path.root));
}

TreeNode* CScriptParser::ParseLengthCall(CPathResult& path) {
  // "s.length" is a call of that member; "s.length = n" passes n to it.
  // The last segment is a child of its parent, so it comes off.
  (void)path.lastParent->RemoveChild(path.last);
  // The call stands at its path: the parser has read the token after it already.
  TreeNode* call = NewNode(NodeKind::Node_Call);
  call->SetRow(path.last->GetRow());
  call->SetKey(path.last->GetKey());
  TreeNode* arguments = NewIdList();
  arguments->SetRow(path.last->GetRow());
  if (m_token.kind == kTokAssign) {
    Advance();
    arguments->AddChild(ParseExpression());
  }
  call->AddChild(path.last);
  call->AddChild(path.root);
  call->AddChild(arguments);
  return call;
}

TreeNode* CScriptParser::ParsePathCall(CPathResult& path, bool plainLast) {
  // The call stands at its path, not after its ')'.
  const int32_t row = path.last->GetRow();
  Advance();
  TreeNode* arguments = NewIdList();
  ParseArguments(arguments);
  Expect(static_cast<TokenKind>(')'));
  if (path.segments == 2 && plainLast && ParserIsKind(path.root, NodeKind::Node_Identifier) &&
      m_builtins != nullptr) {
    // A built-in with a dotted name ("String.fromCharCode").
    const uint64_t dotted = (static_cast<uint64_t>(static_cast<uint32_t>(path.root->GetKey())) << 32) +
                            static_cast<uint64_t>(static_cast<int64_t>(path.last->GetKey()));
    const int32_t fullKey = m_builtins->FindDottedName(static_cast<int64_t>(dotted));
    if (fullKey != 0) {
      TreeNode::DeleteTree(path.root);
      return MakeCall(fullKey, arguments, row);
    }
  }
  if (!plainLast) {
    TreeNode* call = NewNode(NodeKind::Node_CallValue);
    call->SetRow(row);
    call->AddChild(path.root);
    call->AddChild(arguments);
    return call;
  }
  // A method call: member, object path, arguments.
  // The last segment is a child of its parent, so it comes off.
  (void)path.lastParent->RemoveChild(path.last);
  TreeNode* call = NewNode(NodeKind::Node_Call);
  call->SetRow(row);
  call->SetKey(path.last->GetKey());
  call->AddChild(path.last);
  call->AddChild(path.root);
  call->AddChild(arguments);
  return call;
}

TreeNode* CScriptParser::ParseMemberAccess(TreeNode* node) {
  int nested = 0;
  while (m_token.kind == kTokMember) {
    ++nested;
    if (!EnterDepth()) break;
    TreeNode* member = NewNode(NodeKind::Node_Member);
    Advance();
    member->AddChild(node);
    if (m_token.kind == kTokIdentifier) member->AddChild(ParseIdentifierExpression());
    node = member;
  }
  LeaveDepth(nested);
  return node;
}

// ---- Literals --------------------------------------------------------------------------------

TreeNode* CScriptParser::ParseElement() {
  if (m_token.kind == kTokNumber || m_token.kind == kTokString) {
    // A literal right before ',', '}' or ']' is taken without the expression levels.
    const TokenKind next = PeekToken().kind;
    if (next == ',' || next == kTokBlockClose || next == ']') return ParseLiteral();
  }
  return ParseAssignment();
}

TreeNode* CScriptParser::ParseArrayLiteral() {
  TreeNode* array = NewNode(NodeKind::Node_ArrayLiteral, "JSONArray");
  Advance();
  while (m_token.kind != ']' && m_token.kind != kTokEnd) {
    if (m_token.kind == ',') {
      array->AddChild(NewUndefined());
      Advance();
      continue;
    }
    array->AddChild(ParseElement());
    if (m_token.kind != ',') break;
    Advance();
  }
  Expect(static_cast<TokenKind>(']'));
  return array;
}

TreeNode* CScriptParser::ParseObjectLiteral() {
  TreeNode* object = NewNode(NodeKind::Node_ObjectLiteral, "JSONObject");
  Expect(kTokBlockOpen);
  while (m_token.kind != kTokBlockClose && m_token.kind != kTokEnd) {
    TreeNode* name = NewNode(NodeKind::Node_Identifier);
    if ((m_token.kind == kTokIdentifier || IsKeywordToken(m_token.kind) || m_token.kind == kTokString) &&
        !m_token.text.empty()) {
      name->SetKey(m_token.text);
    } else if (m_token.kind == kTokNumber && m_token.value.IsInteger() && m_token.value.ToInt() >= 0) {
      name->SetKey(m_token.value.ToInt());
    } else {
      delete name;
      Expect(kTokIdentifier);
      break;
    }
    Advance();
    Expect(static_cast<TokenKind>(':'));
    name->AddChild(ParseElement());
    object->AddChild(name);
    if (m_token.kind != ',') break;
    Advance();
  }
  Expect(kTokBlockClose);
  return object;
}

}  // namespace QNB
