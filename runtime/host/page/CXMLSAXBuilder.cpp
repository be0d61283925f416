// CXMLSAXBuilder.cpp - the collection stage: filtering, table attributes, re-serialisation,
// expansion and the chunked hand-over.
#include "host/page/CXMLSAXBuilder.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"
#include "host/HostLimits.h"
#include "host/internal/CatalogSettings.h"
#include "host/page/CXMLDialogVarsTransformer.h"
#include "host/page/QNPantraTransform.h"
#include "host/services/IQNHostServices.h"
#include "platform/files/FileSystem.h"
#include "script/builtins/BuiltinArgs.h"

namespace {

// Compares the last five characters without regard to case, so "SubTable" matches and a name
// shorter than five characters never does.
bool StageIsTableElement(const CLunexString& name) {
  if (name.size() < 5) return false;
  return name.Right(5).CompareNoCase("table") == 0;
}

// The successful parse of one version of a page file.
struct CKeptPageParse {
  CFileVersion version;
  std::vector<CXMLSAXBuilder::CPageEvent> events;
};

// The kept parses by path; shared, so that a replay holds its list while another run replaces it.
struct CKeptPageParses {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const CKeptPageParse>> byPath;
};

// The static is built on the first call. The reference is handed out unlocked, so a caller must
// take the mutex before it touches byPath.
CKeptPageParses& KeptPageParses() {
  static CKeptPageParses parses;
  return parses;
}

// Added to the clock reading in CollectFile, so zero leaves the real time in force. It is atomic
// because it is read and set without the mutex.
std::atomic<int64_t> g_settledClockOffset{0};

// A path holds one version at most: an entry whose version differs is erased here and the caller
// parses anew. The returned pointer keeps its list alive after the lock is released, even if the
// entry is then replaced or cleared.
std::shared_ptr<const CKeptPageParse> FindKeptPageParse(const std::string& path,
                                                        const CFileVersion& version) {
  CKeptPageParses& parses = KeptPageParses();
  const std::lock_guard<std::mutex> lock(parses.mutex);
  const auto found = parses.byPath.find(path);
  if (found == parses.byPath.end()) return nullptr;
  if (found->second->version == version) return found->second;
  parses.byPath.erase(found);
  return nullptr;
}

void KeepPageParse(const std::string& path, std::shared_ptr<const CKeptPageParse> parse) {
  CKeptPageParses& parses = KeptPageParses();
  const std::lock_guard<std::mutex> lock(parses.mutex);
  // At the limit a new path empties the whole map instead of choosing one entry to drop. Replacing
  // a known path does not grow the map, so it leaves the other entries alone.
  if (parses.byPath.size() >= kMaxKeptPageParses && parses.byPath.find(path) == parses.byPath.end()) {
    parses.byPath.clear();
  }
  parses.byPath[path] = std::move(parse);
}

}  // namespace

void CXMLSAXBuilder::SetSettledClockOffsetForTests(int64_t nanoseconds) {
  g_settledClockOffset = nanoseconds;
}

// Counts entries as they stand. One whose file has since changed still counts until its path is
// looked up again.
size_t CXMLSAXBuilder::GetKeptPageCount() {
  CKeptPageParses& parses = KeptPageParses();
  const std::lock_guard<std::mutex> lock(parses.mutex);
  return parses.byPath.size();
}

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

  // A missing list and an empty one both mean that the whole page is built. The choice is made
  // once, while the list still exists, since a filtered Run removes it at its end.
  m_buildAll = !(CQNSStore::Exists(m_buildOnlyKey) && CQNSStore::GetCount(m_buildOnlyKey) > 0);
  // With no filter the depth stays 0 for the whole run, because only a filtered build sets it back
  // to -1 in HandleEnd.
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
    result = CollectFile(inFile);
    // The collected part of a page whose parse failed is still shown.
    if (!m_collected.empty()) (void)ExpandAndFeed(m_collected);
    m_collected.clear();
  }
  // Both lists describe this one build; absent nodes are fine.
  if (!m_buildAll) CQNSStore::RemoveIfPresent(m_buildOnlyKey);
  // Must follow the last ExpandAndFeed, since the table builders need the published attributes
  // while the text is expanded.
  CQNSStore::RemoveIfPresent(m_nodeAttributeKey);
  return result;
}

bool CXMLSAXBuilder::CollectFile(const CLunexString& inFile) {
  const std::string& path = inFile;
  CFileVersion version;
  // The version is taken before the file is read, so that it can be compared with the one found
  // after the parse. Without a version the page is neither looked up nor kept.
  const bool versionKnown = GetFileVersion(path, version);
  if (versionKnown) {
    if (const std::shared_ptr<const CKeptPageParse> kept = FindKeptPageParse(path, version)) {
      // The replay answers as the parse did: a handler's failure ends it with the parse's line.
      int elements = 0;
      bool result = true;
      try {
        // Events go straight to Handle, so a replay records nothing. The depth fields are set for
        // each event as a parse would leave them, and a start is counted before it is handled, so
        // an element whose handling throws is included in the logged number.
        for (const CPageEvent& event : kept->events) {
          m_depth = event.depth;
          if (event.kind == CPageEvent::EKind::Start) {
            ++elements;
            m_lastStartDepth = event.depth;
          }
          Handle(event);
        }
      } catch (...) {
        LogParseError(elements);
        result = false;
      }
      m_depth = -1;
      m_lastStartDepth = -1;
      return result;
    }
  }
  // Read before the parse starts: a time taken after a long parse could make a file written just
  // before it look settled.
  const int64_t seenAt = GetWallClockNanoseconds() + g_settledClockOffset;
  auto parse = std::make_shared<CKeptPageParse>();
  m_recording = &parse->events;
  const bool result = ParseFile(inFile);
  m_recording = nullptr;
  // Kept only when the file had settled before it was read and was the same file after it.
  CFileVersion after;
  // A failed parse is not kept, so the next run parses the file again. If the file was replaced
  // during the parse, the versions differ and the list is dropped, though this run still uses what
  // it collected.
  if (result && versionKnown && version.size <= kMaxKeptPageFileBytes &&
      IsFileVersionSettled(version, seenAt) && GetFileVersion(path, after) && after == version) {
    parse->version = version;
    KeepPageParse(path, std::move(parse));
  }
  return result;
}

bool CXMLSAXBuilder::ExpandAndFeed(const CLunexString& text) {
  m_expander->SetMarkUnresolvedKeys(false);
  // Expansion rewrites its argument in place, so it works on a separate buffer and the caller's
  // text, often m_collected, stays as it was until the caller clears it.
  m_expanded = text;
  m_expander->ExpandTemplate(m_expanded);
  return m_transform.Feed(m_expanded);
}

void CXMLSAXBuilder::HandleStart(const CPageEvent& event) {
  const CLunexString& name = event.text;
  const bool empty = event.empty;
  // While elements are skipped, only one whose id is in the list gets past this block. Inside a
  // kept subtree the depth is no longer -1, so descendants are taken without an id check.
  if (m_buildDepth == -1) {
    const CLunexString id = event.Attribute("id");
    if (id.empty() || !CQNSStore::Exists(QNB::JoinStorePath(m_buildOnlyKey, id))) return;
    // A non-empty element is built with its subtree, an empty one alone.
    if (!empty) m_buildDepth = event.depth;
  }

  const bool table = StageIsTableElement(name);
  CLunexString nodePath;
  if (table) {
    const CLunexString id = event.Attribute("id");
    // Tables without an id share the list's root node, so a later one overwrites attributes of the
    // same name from an earlier one.
    nodePath = id.empty() ? m_nodeAttributeKey : QNB::JoinStorePath(m_nodeAttributeKey, id);
  }

  m_collected += '<';
  m_collected += name;
  m_collected += ' ';
  for (const auto& [attributeName, attributeValue] : event.attributes) {
    const CLunexString attribute = attributeName;
    CLunexString value = attributeValue;
    if (table) {
      // Only the stored copy is expanded here. The collected text keeps its placeholders until
      // ExpandAndFeed, and the store receives the value before any XML escaping.
      CLunexString expanded = value;
      // The number of passes is not needed.
      (void)m_expander->ExpandDollarPasses(expanded);
      CLunexString key = attribute;
      // Keys are stored in upper case, so "width" and "Width" end up under the same key, WIDTH.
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

void CXMLSAXBuilder::HandleEnd(const CPageEvent& event) {
  const CLunexString& name = event.text;
  const int depth = event.depth;
  if (depth < 0 || m_buildDepth == -1) return;
  // For an element kept from depth 3, ends at depth 4 or 5 leave the subtree open and the end at
  // depth 3 closes it.
  const bool subtreeEnds = !m_buildAll && depth == m_buildDepth;
  // The session's extra markup goes in before the closing tag, so it becomes the last content of
  // the outermost dialog. In a filtered build that skips the dialog element, the return above
  // means nothing is added.
  if (depth == 0 && name.CompareNoCase("dialog") == 0) {
    m_collected += CatalogText(QNB::JoinStorePath(m_sessionPath, "ADD_TO_DIALOG"));
  }
  m_collected += "</";
  m_collected += name;
  m_collected += '>';
  // Reset only after the end tag is written, so the kept element is closed before skipping
  // resumes.
  if (subtreeEnds) m_buildDepth = -1;
  // Checked only at a kept element's end, so a cut never falls inside a tag. Whatever is left
  // below the limit is fed by Run.
  if (m_collected.size() > kChunkSize) {
    // The chunk's answer is the transform's to keep; the page's result is the parse's.
    (void)ExpandAndFeed(m_collected);
    m_collected.clear();
  }
}

void CXMLSAXBuilder::Handle(const CPageEvent& event) {
  switch (event.kind) {
    case CPageEvent::EKind::Start:
      HandleStart(event);
      break;
    case CPageEvent::EKind::End:
      HandleEnd(event);
      break;
    case CPageEvent::EKind::Text:
      if (event.depth >= 0 && m_buildDepth != -1) m_collected += event.text;
      break;
    case CPageEvent::EKind::CData:
      m_collected += "<![CDATA[";
      m_collected += event.text;
      m_collected += "]]>";
      break;
  }
}

// Builds the event itself instead of calling Record, because a start also carries its attributes
// and the empty flag. Names and values are copied, since a recorded event outlives this callback.
void CXMLSAXBuilder::OnElementStart(const CLunexString& name, bool empty) {
  CPageEvent event;
  event.kind = CPageEvent::EKind::Start;
  event.empty = empty;
  event.depth = GetDepth();
  event.text = name;
  const int count = GetAttributeCount();
  event.attributes.reserve(static_cast<size_t>(count));
  for (int index = 0; index < count; ++index)
    event.attributes.emplace_back(GetAttributeName(index), GetAttributeValue(index));
  HandleStart(event);
  if (m_recording != nullptr) m_recording->push_back(std::move(event));
}

// A parser's event is handled as its replay is, and recorded while the parse is to be kept.
void CXMLSAXBuilder::Record(CPageEvent::EKind kind, const CLunexString& text) {
  CPageEvent event;
  event.kind = kind;
  event.depth = GetDepth();
  event.text = text;
  // Handling comes before recording because the push moves the event away. If handling throws, the
  // event is not recorded.
  Handle(event);
  if (m_recording != nullptr) m_recording->push_back(std::move(event));
}

void CXMLSAXBuilder::OnElementEnd(const CLunexString& name) { Record(CPageEvent::EKind::End, name); }
void CXMLSAXBuilder::OnText(const CLunexString& text) { Record(CPageEvent::EKind::Text, text); }
void CXMLSAXBuilder::OnCData(const CLunexString& text) { Record(CPageEvent::EKind::CData, text); }
