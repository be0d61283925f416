// ParserClasses.cpp - the parts of the Orbisk front end beyond plain statements: "#mode(" and
// "#include", object and class declarations, instantiations and text templates.
//
// Declarations and templates are read with the declaration scanner over the parser's source;
// the parser takes over for member bodies, declaration lists and template insertions and gives
// back the token it read beyond them, so scanner and token reader share one position. Errors of
// the scanner and of the member parsing arrive as CDeclarationError and end the declaration
// with one "ORBISK Object Error" report.
#include "script/engine/parser/Parser.h"

#include <cctype>
#include <memory>

#include "foundation/files/CUtf8FindFiles.h"
#include "foundation/files/CUtf8PathStat.h"
#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/text/AsciiText.h"
#include "script/engine/lexer/DeclarationScanner.h"
#include "script/engine/parser/ScriptSources.h"
#include "script/engine/values/OBVal.h"

namespace QNB {

namespace {

bool ClassesIsMarkerChar(int ch) { return ch != 0 && (std::isalnum(ch) != 0 || ch == '_'); }

struct ClassesTreeDeleter {
  void operator()(TreeNode* node) const { TreeNode::DeleteTree(node); }
};
using ClassesTreePtr = std::unique_ptr<TreeNode, ClassesTreeDeleter>;

}  // namespace

// ---- Modes -----------------------------------------------------------------------------------

uint32_t ReadModeDirective(const CLunexString& text) {
  const size_t directive = text.find("#mode(");
  if (directive == std::string::npos || (directive != 0 && text[directive - 1] != '\n'))
    return GetDefaultMode();
  const size_t name = directive + 6;
  const std::string_view mode = std::string_view(text).substr(name);
  if (StartsWithNoCaseAscii(mode, "full-ecma")) return kModeFullEcmaWord;
  if (StartsWithNoCaseAscii(mode, "ecma")) return kModeEcmaWord;
  return kModeDefault;
}

// ---- Includes --------------------------------------------------------------------------------

void CScriptParser::CollectIncludes(const CLunexString& text, const CLunexString& folder,
                                    std::vector<CLunexString>& names) {
  static constexpr char kDirective[] = "#include ";
  size_t position = 0;
  while ((position = text.find(kDirective, position)) != std::string::npos) {
    const bool lineStart = position == 0 || text[position - 1] == '\n';
    position += sizeof kDirective - 1;
    if (!lineStart) continue;
    while (position < text.size() && (text[position] == ' ' || text[position] == '\t')) ++position;
    if (position >= text.size() || (text[position] != '"' && text[position] != '<')) continue;
    const size_t close = text.find_first_of("\">\n", position + 1);
    if (close == std::string::npos || text[close] == '\n') continue;
    CLunexString name = text.substr(position + 1, close - position - 1);
    position = close + 1;
    if (name.empty()) continue;
    name.Replace('\\', '/');
    if (name.Find('*') < 0) {
      // A file beside the including script wins over the script search.
      if (!folder.empty() && CheckFilePath(folder + "/" + name, kCheckPathReadable)) {
        CUtf8PathStat file(folder + "/" + name, 0);
        file.QualifyPath();
        names.push_back(file.GetUtf8());
      } else {
        names.push_back(name);
      }
      continue;
    }
    if (folder.empty()) continue;
    CUtf8FindFiles find;
    for (bool more = find.FindFile(folder + "/" + name); more;) {
      more = find.FindNextFile();
      if (find.IsDots() || find.IsDirectory() || find.IsSystem()) continue;
      names.push_back(find.GetFilePath());
    }
  }
}

bool CScriptParser::AddScriptToSource(CScriptSource& source, const CLunexString& name,
                                      const CLunexString& text) {
  CLunexString path;
  CLunexString scriptText = text;
  bool resolved = false;
  if (scriptText.empty()) {
    resolved = m_resolver != nullptr && m_resolver->Resolve(name, scriptText, path);
    if (!resolved) return false;
  } else {
    resolved = m_resolver != nullptr && m_resolver->ResolvePath(name, path);
    if (!resolved) path = name.empty() ? CLunexString(CScriptSource::kTempScriptName) : name;
  }
  if (scriptText.empty()) return false;
  if (source.GetIncludeDepth() >= kMaxIncludeDepth) {
    QNLogTrace::GetInstance().GetStream() << "[ORBISK: include nesting deeper than " << kMaxIncludeDepth
                                          << " levels, '" << path << "' not included]\n";
    return false;
  }

  source.SetIncludeDepth(source.GetIncludeDepth() + 1);
  // Stored before its includes are looked at, so that a cycle finds it present and ends.
  source.AddText(path, scriptText);
  CLunexString folder;
  const int separator = FindLastSeparator(path);
  if (resolved && separator > 0) folder = path.Left(separator);
  std::vector<CLunexString> includes;
  CollectIncludes(scriptText, folder, includes);
  for (const CLunexString& include : includes) {
    CLunexString includePath;
    CLunexString includeText;
    if (m_resolver == nullptr || !m_resolver->Resolve(include, includeText, includePath)) continue;
    if (includePath == path || source.HasText(includePath)) continue;
    // An include without text adds nothing; the others are still added.
    (void)AddScriptToSource(source, includePath, includeText);
  }
  source.AppendName(path);
  source.SetIncludeDepth(source.GetIncludeDepth() - 1);
  return true;
}

// ---- Errors ----------------------------------------------------------------------------------

void CScriptParser::ReportDeclarationError(const CLunexString& message) {
  const CLunexString name =
      m_source != nullptr ? m_source->GetCurrentName() : CLunexString(CScriptSource::kTempScriptName);
  ReportScriptError("ORBISK Object Error: " + message + " ( source=" + name + " )\n");
}

// ---- Object and class declarations -----------------------------------------------------------

void CScriptParser::ParseMemberFunction(const CLunexString& memberName, uint32_t flags,
                                        TreeNode* functionMarker, const CLunexString& declaredName) {
  // The parser reads "(" parameters ")" and the body from the scanner's position.
  Advance();
  TreeNode* entry = NewBuiltinCall("script_obj", 0, declaredName);
  TreeNode* name = NewNode(NodeKind::Node_Identifier);
  name->SetKey(memberName);
  name->AddFlags(flags);
  entry->AddChild(name);
  // The last declared member comes first.
  functionMarker->AddChildFirst(entry);
  ParseFunctionRest(name);
  GiveBackToken();
}

void CScriptParser::ParseMemberDeclaration(CDeclarationScanner& scanner, const CLunexString& word,
                                           bool isStatic, TreeNode* dataBlock) {
  // The keyword is read again as a token, and the list up to its ';' by the parser.
  scanner.Unread(word);
  Advance();
  TreeNode* declaration = ParseDeclaration(word == "const" ? NodeKind::Node_Const : NodeKind::Node_Var);
  declaration->AddFlags(TreeNode::kFlagValueUnused | (isStatic ? TreeNode::kFlagStaticMember : 0));
  dataBlock->AddChild(declaration);
  if (m_token.kind != kTokSemicolon) GiveBackToken();
}

TreeNode* CScriptParser::ParseObjectDeclaration() {
  ClassesTreePtr object;
  try {
    TokLexerReader reader(m_source);
    CDeclarationScanner scanner(reader);
    CLunexString name;
    scanner.ReadWord(name);
    scanner.SetIdentifierCharacters("_,~");

    TreeNode* declaration = NewBuiltinCall("script_obj", 0, name);
    object.reset(NewNode(NodeKind::Node_StaticObject, nullptr, TreeNode::kFlagValueUnused));
    object->SetKey(name);
    object->AddChild(declaration);
    TreeNode* bodyMarker = NewIdentifier("script_obj_body");
    bodyMarker->AddChild(NewIdList());
    TreeNode* dataPart = NewBuiltinCall("script_obj", 0, name);
    auto* dataBlock = new Node_Block(m_tokenPosition, NodeKind::Node_StatementList);
    dataBlock->SetKey("script_obj_data");
    TreeNode* parents = NewIdList();
    parents->SetKey("parent list");
    dataPart->AddChild(dataBlock);
    dataPart->AddChild(parents);
    TreeNode* functionPart = NewBuiltinCall("script_obj", 0, name);
    TreeNode* functionMarker = NewIdentifier("script_obj_fn");
    functionPart->AddChild(functionMarker);
    declaration->AddChild(bodyMarker);
    declaration->AddChild(dataPart);
    declaration->AddChild(functionPart);

    // Parents: after ':' or "extends", up to the block; ',' and the words public, private and
    // extends are skipped.
    if (!scanner.IsBlockOpen()) {
      CLunexString token;
      const int kind = scanner.NextToken(token, true);
      const bool hasParents = (kind == CDeclarationScanner::kCharacter && token == ":") ||
                              (kind == CDeclarationScanner::kIdentifier && token == "extends");
      if (!hasParents) throw CDeclarationError("Missing '{' or 'begin'!");
      while (!scanner.IsBlockOpen()) {
        const int parentKind = scanner.NextToken(token, true);
        if (parentKind == CDeclarationScanner::kCharacter && token == ",") continue;
        if (parentKind == CDeclarationScanner::kIdentifier &&
            (token == "public" || token == "private" || token == "extends")) {
          continue;
        }
        if (parentKind != CDeclarationScanner::kIdentifier)
          throw CDeclarationError("error in object parent list");
        TreeNode* parent = NewIdentifier(token);
        parents->AddChild(parent);
      }
    }

    while (!scanner.IsBlockClose()) {
      CLunexString word;
      scanner.ReadWord(word);
      if (word == "var" || word == "const") {
        ParseMemberDeclaration(scanner, word, false, dataBlock);
      } else if (word == "static") {
        CLunexString what;
        scanner.ReadWord(what);
        if (what == "var") {
          ParseMemberDeclaration(scanner, what, true, dataBlock);
        } else if (what == "function") {
          CLunexString memberName;
          scanner.ReadWord(memberName);
          ParseMemberFunction(memberName, TreeNode::kFlagStaticMember, functionMarker, name);
        } else {
          throw CDeclarationError("syntax error! var/function expected");
        }
      } else if (word == "function") {
        CLunexString memberName;
        scanner.ReadWord(memberName);
        uint32_t flags = 0;
        if (memberName == "get" || memberName == "set") {
          // "get" and "set" mark an accessor only when a name follows.
          const int position = reader.GetPosition();
          CLunexString accessor;
          if (scanner.NextToken(accessor, true) == CDeclarationScanner::kIdentifier) {
            flags = memberName == "get" ? TreeNode::kFlagGetter : TreeNode::kFlagSetter;
            memberName = accessor;
          } else {
            reader.SetPosition(position);
          }
        }
        ParseMemberFunction(memberName, flags, functionMarker, name);
      } else if (word == "public" || word == "protected" || word == "private") {
        CLunexString colon;
        if (scanner.NextToken(colon, true) != CDeclarationScanner::kCharacter || colon != ":") {
          throw CDeclarationError("syntax error! ':' expected");
        }
      } else if (word == "override") {
        // No meaning of its own.
      } else if (word[0] == '~') {
        ParseMemberFunction("_" + word.Mid(1), 0, functionMarker, name);
      } else {
        bool meta = false;
        if (word == "meta") {
          const int position = reader.GetPosition();
          CLunexString next;
          if (scanner.NextToken(next, true) == CDeclarationScanner::kIdentifier && next == "function") {
            CLunexString memberName;
            scanner.ReadWord(memberName);
            ParseMemberFunction("meta " + memberName, 0, functionMarker, name);
            meta = true;
          } else {
            reader.SetPosition(position);
          }
        }
        if (!meta) {
          scanner.SkipWhiteSpaceAndComments();
          int count = 0;
          const char* rest = reader.Remaining(count);
          if (count == 0 || rest[0] != '(') throw CDeclarationError("syntax error! '(' expected");
          ParseMemberFunction(word, 0, functionMarker, name);
        }
      }
    }
  } catch (const CDeclarationError& error) {
    ReportDeclarationError(error.what());
    return nullptr;
  }
  return object.release();
}

// ---- Instantiations --------------------------------------------------------------------------

TreeNode* CScriptParser::ParseInstantiation(const CLunexString& variableName, const CLunexString& className,
                                            bool isNew) {
  TreeNode* call = NewBuiltinCall("script_obj", 0, className);
  TreeNode* classNode = NewIdentifier(className);
  TreeNode* variable = NewIdentifier(variableName);
  call->AddChild(classNode);
  call->AddChild(variable);
  CPathResult path;
  if (isNew && className.Find('.') >= 0) {
    // The class reached by a path: the path becomes the variable node's child.
    if (ParsePath(path)) variable->AddChild(path.root);
  } else {
    Advance();
  }
  TreeNode* arguments = NewIdList();
  if (m_token.kind == '(') {
    Advance();
    ParseArguments(arguments);
    Expect(static_cast<TokenKind>(')'));
  }
  classNode->AddChild(arguments);
  return call;
}

// ---- Text templates --------------------------------------------------------------------------

TreeNode* CScriptParser::ParseTextTemplate() {
  ClassesTreePtr concat(NewNode(NodeKind::Node_Concat));
  const bool dollarStartsNames = m_source != nullptr && m_source->GetDollarStartsNames();
  try {
    if (m_source == nullptr) throw CDeclarationError("No lexer!");
    TokLexerReader reader(m_source);
    CDeclarationScanner scanner(reader);
    // Quotes are plain text here and "\$" is the only escape; other backslashes stay.
    scanner.SetEscapeLetters("$");
    scanner.SetEscapeReplacements("$");

    // The end marker: the identifier characters right after the '<'s, or the one character
    // there when it is none (so a blank right after them is itself the marker).
    while (m_source->CharAt(reader.GetPosition()) == '<') reader.ReadChar();
    CLunexString marker;
    while (ClassesIsMarkerChar(m_source->CharAt(reader.GetPosition()))) {
      marker.push_back(static_cast<char>(reader.ReadChar()));
    }
    if (marker.empty() && !reader.AtEnd()) marker.push_back(static_cast<char>(reader.ReadChar()));
    const bool markerEndsInDollar = !marker.empty() && marker.back() == '$';

    m_source->SetDollarStartsNames(false);
    for (;;) {
      CLunexString piece;
      if (!scanner.ReadText(piece, '$', marker)) {
        // No marker: the last piece runs to the end of the text, and the parser reads it again
        // as script code from its start.
        if (!piece.empty()) concat->AddChild(NewConst(OBVal(piece)));
        if (++m_unterminatedTemplates > kMaxUnterminatedTemplates) {
          StopParse("syntax error: too many text templates without end marker");
        }
        break;
      }
      const int position = reader.GetPosition();
      const bool atInsertion = !markerEndsInDollar && position > 0 && m_source->CharAt(position - 1) == '$';
      if (!piece.empty()) concat->AddChild(NewConst(OBVal(piece)));
      if (!atInsertion) break;
      // "$" expression "$": the token read after the expression is its closing '$'.
      Advance();
      concat->AddChild(ParseExpression());
      if (m_token.kind == kTokEnd || IsStopped()) break;
    }
  } catch (const CDeclarationError& error) {
    if (m_source != nullptr) m_source->SetDollarStartsNames(dollarStartsNames);
    ReportDeclarationError(error.what());
    return nullptr;
  }
  if (m_source != nullptr) m_source->SetDollarStartsNames(dollarStartsNames);
  Advance();
  return concat.release();
}

}  // namespace QNB
