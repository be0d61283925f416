// SaxXMLParserClass.cpp - the SaxXMLParser script class over the program's event parser.
#include "script/bindings/SaxXMLParserClass.h"

#include <iterator>
#include <utility>

#include "script/bindings/Functors.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/eval/RestrictedEvaluation.h"
#include "script/engine/objects/OrbiskCallback.h"
#include "script/engine/symbols/Symt.h"
#include "script/engine/values/OBVal.h"
#include "script/engine/values/ValueRuntime.h"

namespace QNB {

namespace {

// Thrown from a handler's event to end the parse when the handler left a script exception
// pending (an error inside `try`): the parser's own catch ends the parse with false.
struct CSaxHandlerExceptionPending {};

constexpr const char* kSaxHandlerNames[] = {"startElement", "endElement", "text",   "comment",
                                            "cdata",        "definition", "unknown"};

}  // namespace

IObjectBind* Bind_SaxXMLParser::Create(QNBExecContext* context, TreeNode* node, Symt* table) {
  return CreateBound(new Bind_SaxXMLParser(), context, node, table, true);
}

Bind_SaxXMLParser::Bind_SaxXMLParser() = default;
Bind_SaxXMLParser::~Bind_SaxXMLParser() = default;

bool Bind_SaxXMLParser::RegisterMethods(bool rebind) {
  if (GetTable() == nullptr) return false;
  if (!rebind) {
    static_assert(std::size(kSaxHandlerNames) == kHandlerCount);
    for (int i = 0; i < kHandlerCount; ++i) m_handlerKeys[i] = InternKey(kSaxHandlerNames[i]);
    // Only values of this one type are held, and SetValue refuses only another type.
    (void)SetValue(new QNBValue<Bind_SaxXMLParser>(this, false), false);
  }
  using Self = Bind_SaxXMLParser;
  return AddMethod("parseFile", *this, 1, MakeFunctor(this, &Self::ParseScriptFile)) &&
         AddMethod("parseString", *this, 1, MakeFunctor(this, &Self::ParseScriptString)) &&
         AddMethod("getNodeName", *this, 0, MakeFunctor(this, &Self::GetNodeName)) &&
         AddMethod("getAttrCount", *this, 0, MakeFunctor(this, &Self::GetAttrCount)) &&
         AddMethod("getAttrName", *this, 1, MakeFunctor(this, &Self::GetAttrName)) &&
         AddMethod("getAttrValue", *this, 1, MakeFunctor(this, &Self::GetAttrValue)) &&
         AddMethod("getAttrValueFromName", *this, 1, MakeFunctor(this, &Self::GetAttrValueFromName)) &&
         AddMethod("getNodeData", *this, 0, MakeFunctor(this, &Self::GetNodeData)) &&
         AddMethod("getDefinition", *this, 0, MakeFunctor(this, &Self::GetDefinition)) &&
         AddMethod("isEmptyElement", *this, 0, MakeFunctor(this, &Self::IsEmptyElementNode)) &&
         AddMethod("depth", *this, 0, MakeFunctor(this, &Self::Depth)) &&
         AddMethod("lastDepth", *this, 0, MakeFunctor(this, &Self::LastDepth)) &&
         AddMethod("setDepth", *this, 1, MakeFunctor(this, &Self::SetDepth));
}

template <class TParse>
bool Bind_SaxXMLParser::RunParse(TParse&& parse) {
  QNBExecContext* context = GetCurrentContext();
  if (context == nullptr) context = GetContext();
  // A handler that starts another parse on its own object would replace the callback that is
  // running it.
  if (context == nullptr || m_parsing) return false;
  std::unique_ptr<OrbiskCallback> callback;
  std::exception_ptr handlerError;
  {
    // The object's own script value: a new reference to its member table for the parse.
    const OBVal self(GetTable());
    m_callback = OrbiskCallback::ForObject(*context, self);
  }
  m_handlerError = nullptr;
  m_parsing = true;
  const bool parsed = parse();
  m_parsing = false;
  m_emptyElement = false;
  m_definitionNode = false;
  handlerError = std::move(m_handlerError);
  m_handlerError = nullptr;
  // Released when this returns: dropping the last reference to the object deletes it, so nothing
  // of the object is touched after this point.
  callback = std::move(m_callback);
  if (handlerError) std::rethrow_exception(handlerError);
  return parsed;
}

bool Bind_SaxXMLParser::ParseScriptFile(const CLunexString& path) {
  if (IsRestrictedEvaluationActive()) {
    LogRestrictedCall("parseFile");
    return false;
  }
  return RunParse([&] { return ParseFile(path); });
}

bool Bind_SaxXMLParser::ParseScriptString(const CLunexString& text) {
  return RunParse([&] { return ParseString(text); });
}

int Bind_SaxXMLParser::GetAttrCount() const { return m_parsing ? GetAttributeCount() : 0; }

const char* Bind_SaxXMLParser::GetAttrName(int index) const {
  return m_parsing ? GetAttributeName(index) : nullptr;
}

const char* Bind_SaxXMLParser::GetAttrValue(int index) const {
  return m_parsing ? GetAttributeValue(index) : nullptr;
}

const char* Bind_SaxXMLParser::GetAttrValueFromName(const CLunexString& name) const {
  return m_parsing ? GetAttributeValueSafe(name.c_str()) : nullptr;
}

const char* Bind_SaxXMLParser::GetNodeData() const { return m_parsing ? m_nodeData.c_str() : nullptr; }

const char* Bind_SaxXMLParser::GetDefinition() const {
  if (!m_parsing) return nullptr;
  return m_definitionNode ? m_nodeData.c_str() : "";
}

int Bind_SaxXMLParser::SetDepth(int depth) {
  m_depth = depth;
  return depth;
}

void Bind_SaxXMLParser::Dispatch(EHandler handler, const CLunexString& data, bool empty) {
  m_nodeData = data;
  m_emptyElement = empty;
  m_definitionNode = handler == kDefinition;
  if (m_callback == nullptr) return;
  try {
    // An event without a handler member is skipped, as the parse goes on without it.
    (void)m_callback->Invoke(m_handlerKeys[handler]);
  } catch (...) {
    // Kept for the end of the parse, which rethrows it; the parser's catch ends the parse now.
    m_handlerError = std::current_exception();
    throw;
  }
  const QNBExecContext* context = GetCurrentContext();
  if (context != nullptr && context->IsExceptionPending()) throw CSaxHandlerExceptionPending{};
}

void Bind_SaxXMLParser::OnElementStart(const CLunexString& name, bool empty) {
  m_nodeName = name;
  Dispatch(kStartElement, name, empty);
}

void Bind_SaxXMLParser::OnElementEnd(const CLunexString& name) {
  m_nodeName = name;
  Dispatch(kEndElement, name, false);
}

void Bind_SaxXMLParser::OnText(const CLunexString& text) { Dispatch(kText, text, false); }
void Bind_SaxXMLParser::OnComment(const CLunexString& text) { Dispatch(kComment, text, false); }
void Bind_SaxXMLParser::OnCData(const CLunexString& text) { Dispatch(kCData, text, false); }
void Bind_SaxXMLParser::OnOther(const CLunexString& text) { Dispatch(kDefinition, text, false); }
void Bind_SaxXMLParser::OnUnknown(const CLunexString& text) { Dispatch(kUnknown, text, false); }

}  // namespace QNB
