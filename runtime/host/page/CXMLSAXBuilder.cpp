// CXMLSAXBuilder.cpp - the collection stage: filtering, table attributes, re-serialisation,
// expansion and the chunked hand-over.
#include "host/page/CXMLSAXBuilder.h"

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"
#include "host/internal/CatalogSettings.h"
#include "host/page/CXMLDialogVarsTransformer.h"
#include "host/page/QNPantraTransform.h"
#include "host/services/IQNHostServices.h"
#include "script/builtins/BuiltinArgs.h"

namespace {

bool StageIsTableElement(const CLunexString& name) {
  if (name.size() < 5) return false;
  return name.Right(5).CompareNoCase("table") == 0;
}

}  // namespace

CXMLSAXBuilder::CXMLSAXBuilder(irr::io::QNPantraTransform& transform, const CLunexString& sessionPath,
                               QNB::TextMap& variables, bool passThrough, const CLunexString& dialogId,
                               const QNB::TextSet* requestNames)
    : m_transform(transform),
      m_buildOnlyKey(QNB::JoinStorePath(sessionPath, "PANTRATRANSFORM.BUILD_ONLY")),
      m_nodeAttributeKey(QNB::JoinStorePath(sessionPath, "PANTRATRANSFORM.NODE_ATTR")),
      m_passThrough(passThrough) {
  SetSessionPath(sessionPath);
  SetDialogName(dialogId);
  SetVariables(&variables);
  SetRequestVariableNames(requestNames);
  m_utf8Screen = CatalogEqualsNoCase(ApplySessionSettings(variables), "utf-8");

  m_buildAll = !(CQNSStore::Exists(m_buildOnlyKey) && CQNSStore::GetCount(m_buildOnlyKey) > 0);
  m_buildDepth = m_buildAll ? 0 : -1;

  IQNHostServices* app = GetHostServices();
  m_expander.reset(app != nullptr ? app->CreateTableBuilder(sessionPath, variables, dialogId, true)
                                  : new CXMLDialogVarsTransformer(sessionPath, variables, dialogId, true));
  m_expander->SetMarkUnresolvedKeys(false);
  if (requestNames != nullptr) m_expander->SetRequestVariableNames(requestNames);

  m_collected.reserve(kBufferSize);
  m_expanded.reserve(kBufferSize);
}

CXMLSAXBuilder::~CXMLSAXBuilder() = default;

bool CXMLSAXBuilder::Run(const CLunexString& inFile) {
  m_collected.clear();
  bool result = false;
  if (inFile.ends_with("htm") || inFile.ends_with("html")) {
    CLunexString text;
    (void)ReadTextFile(inFile, text);  // an unreadable page is fed as the empty text
    result = ExpandAndFeed(text);
  } else {
    result = ParseFile(inFile);
    // The collected part of a page whose parse failed is still shown.
    if (!m_collected.empty()) (void)ExpandAndFeed(m_collected);
    m_collected.clear();
  }
  // Both lists describe this one build; absent nodes are fine.
  if (!m_buildAll) CQNSStore::RemoveIfPresent(m_buildOnlyKey);
  CQNSStore::RemoveIfPresent(m_nodeAttributeKey);
  return result;
}

bool CXMLSAXBuilder::ExpandAndFeed(const CLunexString& text) {
  m_expander->SetMarkUnresolvedKeys(false);
  m_expanded = text;
  m_expander->ExpandTemplate(m_expanded);
  return m_transform.Feed(m_expanded);
}

void CXMLSAXBuilder::OnElementStart(const CLunexString& name, bool empty) {
  if (m_buildDepth == -1) {
    const CLunexString id = GetAttributeValueSafe("id");
    if (id.empty() || !CQNSStore::Exists(QNB::JoinStorePath(m_buildOnlyKey, id))) return;
    // A non-empty element is built with its subtree, an empty one alone.
    if (!empty) m_buildDepth = GetDepth();
  }

  const bool table = StageIsTableElement(name);
  CLunexString nodePath;
  if (table) {
    const CLunexString id = GetAttributeValueSafe("id");
    nodePath = id.empty() ? m_nodeAttributeKey : QNB::JoinStorePath(m_nodeAttributeKey, id);
  }

  m_collected += '<';
  m_collected += name;
  m_collected += ' ';
  for (int index = 0; index < GetAttributeCount(); ++index) {
    const CLunexString attribute = GetAttributeName(index);
    CLunexString value = GetAttributeValue(index);
    if (table) {
      CLunexString expanded = value;
      // The number of passes is not needed.
      (void)m_expander->ExpandDollarPasses(expanded);
      CLunexString key = attribute;
      key.MakeUpper();
      const CLunexString path = QNB::JoinStorePath(nodePath, key);
      if (!CQNSStore::SetString(path, expanded)) {
        QNLogTrace::GetInstance().GetStream() << "CXMLSAXBuilder: cannot store " << path << "\n";
      }
    }
    if (m_passThrough) EscapeXml(value);
    m_collected += attribute;
    m_collected += "=\"";
    m_collected += value;
    m_collected += "\" ";
  }
  m_collected += empty ? "/>" : ">";
}

void CXMLSAXBuilder::OnElementEnd(const CLunexString& name) {
  const int depth = GetDepth();
  if (depth < 0 || m_buildDepth == -1) return;
  const bool subtreeEnds = !m_buildAll && depth == m_buildDepth;
  if (depth == 0 && name.CompareNoCase("dialog") == 0) {
    m_collected += CatalogText(QNB::JoinStorePath(m_sessionPath, "ADD_TO_DIALOG"));
  }
  m_collected += "</";
  m_collected += name;
  m_collected += '>';
  if (subtreeEnds) m_buildDepth = -1;
  if (m_collected.size() > kChunkSize) {
    // The chunk's answer is the transform's to keep; the page's result is the parse's.
    (void)ExpandAndFeed(m_collected);
    m_collected.clear();
  }
}

void CXMLSAXBuilder::OnText(const CLunexString& text) {
  if (GetDepth() >= 0 && m_buildDepth != -1) m_collected += text;
}

void CXMLSAXBuilder::OnCData(const CLunexString& text) {
  m_collected += "<![CDATA[";
  m_collected += text;
  m_collected += "]]>";
}
