// CQNSTemplateXMLManager.cpp - the template-form export walk and the imports around QNBasicSAXParser.
#include "catalogue/store/CQNSTemplateXMLManager.h"

#include "catalogue/store/QNBasicSAXParser.h"
#include "catalogue/store/QNStringtable.h"
#include "foundation/FoundationLimits.h"
#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/xml/QNirrXMLParser.h"

namespace {

// The fields share one type and are filled by position in TemplateXmlKeys, so a change of order
// here must be made there too, or keys swap without a compile error.
struct CTemplateXmlKeys {
  int32_t xml;
  int32_t content;
  int32_t tagName;
  int32_t front;
  int32_t back;
  int32_t values;
  int32_t header;
  int32_t autoFormat;
  int32_t rawContent;
};

const CTemplateXmlKeys& TemplateXmlKeys() {
  // The names are interned on the first call, and C++ makes that initialisation run once even when
  // threads race to it.
  static const CTemplateXmlKeys keys = [] {
    QNStringtable& names = QNStringtable::Instance();
    return CTemplateXmlKeys{names.GetKey("XML"),    names.GetKey("CONTENT"),     names.GetKey("TAGNAME"),
                            names.GetKey("FRONT"),  names.GetKey("BACK"),        names.GetKey("VALUES"),
                            names.GetKey("HEADER"), names.GetKey("AUTO_FORMAT"), names.GetKey("RAW_CONTENT")};
  }();
  return keys;
}

// Works on a copy, so the caller can derive several children from the same parent list.
QNSKeyList TemplateXmlChild(const QNSKeyList& node, int32_t key) {
  QNSKeyList keys(node);
  keys.Append(key);
  return keys;
}

// Only an object or array node holds nodes or attributes; anything else counts as none.
int TemplateXmlChildCount(QNSStorageMap& map, const QNSKeyList& keys) {
  const int kind = map.GetKind(keys);
  return kind == kNodeObject || kind == kNodeArray ? map.GetCount(keys) : 0;
}

// A missing flag counts as false, and so does any text other than "true", such as "yes" or "1".
bool TemplateXmlFlag(QNSStorageMap& map, const QNSKeyList& keys) {
  CLunexString text;
  return map.GetString(keys, text) && text.CompareNoCase("true") == 0;
}

// The walk of one export: the document so far, the flags and the node counter.
struct CTemplateXmlExport {
  explicit CTemplateXmlExport(QNSStorageMap& storeMap) : map(storeMap) {}

  QNSStorageMap& map;
  bool autoFormat = false;
  bool rawContent = false;
  int nodeCount = 0;
  // Once set, it ends the loops of all enclosing WriteNodes calls, and WriteTemplateXml then
  // discards the partial text in out.
  bool tooDeep = false;
  CLunexString out;

  // Appends the elements of one XML array to out in key order and calls itself for child nodes.
  // With autoFormat, a node A holding a node B with CONTENT "x" gives a line break, <A>, a line
  // break and one tab, <B>x</B>, a line break and </A>.
  void WriteNodes(const QNSKeyList& array, int depth) {
    const CTemplateXmlKeys& keys = TemplateXmlKeys();
    const int count = TemplateXmlChildCount(map, array);
    for (int position = 0; position < count && !tooDeep; ++position) {
      int32_t key = 0;
      if (!map.GetKeyAt(array, position, key)) continue;
      const QNSKeyList node = TemplateXmlChild(array, key);
      // The reader would refuse the document; the walk's own stack stays bounded too.
      if (depth >= kMaxXmlElementDepth) {
        // Top-level nodes have depth 0, so exactly kMaxXmlElementDepth levels pass. The test sits
        // inside the loop, so an element on the last level that has no children is still accepted.
        tooDeep = true;
        return;
      }
      CLunexString tagName;
      (void)map.GetString(TemplateXmlChild(node, keys.tagName), tagName);  // a missing name writes as ""
      CLunexString content;
      // Presence is kept apart from the text itself: a node with an empty CONTENT is written as a
      // start and end tag, one without CONTENT as a self-closing element.
      const bool hasContent = map.GetString(TemplateXmlChild(node, keys.content), content);
      if (hasContent && !rawContent) irr::io::QNirrXMLParser::EscapeXmlMarkup(content);

      // Text placed before the end tag when the node has children. It is local to each call, so
      // the recursion cannot disturb it.
      CLunexString closing;
      if (autoFormat) {
        // The same break and indent serve the start and the end tag, which therefore line up;
        // depth 2 gives a line break and two tabs. A top-level element also begins with the break,
        // which separates it from the trimmed header.
        closing = "\n";
        closing.append(static_cast<size_t>(depth), '\t');
        out += closing;
      } else {
        // FRONT and BACK go out unescaped whatever rawContent says, so any markup in them becomes
        // part of the document.
        CLunexString front;
        if (map.GetString(TemplateXmlChild(node, keys.front), front)) out += front;
        (void)map.GetString(TemplateXmlChild(node, keys.back),
                            closing);  // no BACK: nothing before the end tag
      }

      out += '<';
      out += tagName;
      const QNSKeyList values = TemplateXmlChild(node, keys.values);
      const int valueCount = TemplateXmlChildCount(map, values);
      QNStringtable& names = QNStringtable::Instance();
      for (int valuePosition = 0; valuePosition < valueCount; ++valuePosition) {
        int32_t valueKey = 0;
        if (!map.GetKeyAt(values, valuePosition, valueKey)) continue;
        CLunexString value;
        (void)map.GetString(TemplateXmlChild(values, valueKey), value);  // a node without text writes ""
        out += ' ';
        // The attribute name is the child's key name, written as it stands; only the value is
        // escaped.
        out += names.GetName(valueKey);
        out += "=\"";
        // The escaping works on the local copy, so the text in the store stays unchanged.
        out += irr::io::QNirrXMLParser::EscapeXmlMarkup(value);
        out += '"';
      }

      const QNSKeyList children = TemplateXmlChild(node, keys.xml);
      // Child nodes take precedence: a node that has both children and CONTENT is written with the
      // children only.
      if (TemplateXmlChildCount(map, children) == 0) {
        if (hasContent) {
          out += '>';
          out += content;
          out += "</";
          out += tagName;
          out += '>';
        } else {
          out += "/>";
        }
      } else {
        out += '>';
        // After a too-deep stop below, the end tag is still appended and the node still counted,
        // which has no effect because the document is dropped.
        WriteNodes(children, depth + 1);
        out += closing;
        out += "</";
        out += tagName;
        out += '>';
      }
      ++nodeCount;
    }
  }
};

// The document of the template at the path; false (logged) when it nests too deep.
bool WriteTemplateXml(CQNSTextArg sourcePath, const CLunexString& targetFile, QNSStorageMap& map,
                      CLunexString& out) {
  QNLogTrace& log = QNLogTrace::GetInstance();
  log.GetStream() << "EXPORT XML: source=" << sourcePath.View() << "  target file=" << targetFile << "\n";
  const CTemplateXmlKeys& keys = TemplateXmlKeys();
  const QNSKeyList source(sourcePath);
  CTemplateXmlExport walk(map);
  walk.autoFormat = TemplateXmlFlag(map, TemplateXmlChild(source, keys.autoFormat));
  walk.rawContent = TemplateXmlFlag(map, TemplateXmlChild(source, keys.rawContent));
  CLunexString header;
  if (map.GetString(TemplateXmlChild(source, keys.header), header)) {
    header.TrimRight('\r');
    header.TrimRight('\n');
    walk.out = header;
  }
  // An invalid path contributes no nodes but is not a failure; only excessive depth makes this
  // function return false.
  if (source.IsValid()) walk.WriteNodes(TemplateXmlChild(source, keys.xml), 0);
  if (walk.tooDeep) {
    log.GetStream() << "EXPORT XML: nodes nested deeper than " << kMaxXmlElementDepth << " under '"
                    << sourcePath.View() << "'\n";
    return false;
  }
  log.GetStream() << "xml nodes #" << walk.nodeCount << "\n";
  // The output is assigned only on success, so after a failure the caller's text is as it was.
  out = std::move(walk.out);
  return true;
}

// Parses with the template reader and stores the result only when the whole source was read.
template <class TParse>
int ImportTemplateXml(const CLunexString& sourceFile, CQNSTextArg targetPath, bool upperCase,
                      QNSStorageMap& map, TParse parse) {
  QNLogTrace& log = QNLogTrace::GetInstance();
  log.GetStream() << "IMPORT XML: source file=" << sourceFile << "  target=" << targetPath.View() << "\n";
  const QNSKeyList target(targetPath);
  // The parser only collects here; the store is not touched until Apply, which is what lets a
  // failed parse leave the target alone.
  QNBasicSAXParser parser(target, upperCase);
  const bool parsed = parse(parser);
  // Logged before the result is tested, so a failed parse also reports how many elements it had
  // counted.
  log.GetStream() << "xml nodes #" << parser.GetElementCount() << "\n";
  if (!parsed) return -1;
  const CTemplateXmlKeys& keys = TemplateXmlKeys();
  // The conditions run left to right and stop at the first refusal, with Apply last. Settings
  // stored before a refusal stay in the store. The values chosen make a later export of this tree
  // indent its elements and escape CONTENT.
  if (!target.IsValid() ||
      !map.SetString(TemplateXmlChild(target, keys.header), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>") ||
      !map.SetString(TemplateXmlChild(target, keys.autoFormat), "true") ||
      !map.SetString(TemplateXmlChild(target, keys.rawContent), "false") || !parser.Apply(map)) {
    log.GetStream() << "IMPORT XML: the store refuses nodes under '" << targetPath.View() << "'\n";
    return -1;
  }
  return 0;
}

}  // namespace

// These accessors hand out the very keys the export walk looks up, so code that builds a template
// with them matches what WriteNodes reads.
int32_t CQNSTemplateXMLManager::KeyXml() { return TemplateXmlKeys().xml; }
int32_t CQNSTemplateXMLManager::KeyContent() { return TemplateXmlKeys().content; }
int32_t CQNSTemplateXMLManager::KeyTagName() { return TemplateXmlKeys().tagName; }
int32_t CQNSTemplateXMLManager::KeyFront() { return TemplateXmlKeys().front; }
int32_t CQNSTemplateXMLManager::KeyBack() { return TemplateXmlKeys().back; }
int32_t CQNSTemplateXMLManager::KeyValues() { return TemplateXmlKeys().values; }

bool CQNSTemplateXMLManager::ExportXML(CQNSTextArg sourcePath, const CLunexString& targetFile,
                                       QNSStorageMap& map) {
  CLunexString document;
  // The document is built completely in memory before the file is opened, so a template that nests
  // too deep leaves an existing file untouched.
  if (!WriteTemplateXml(sourcePath, targetFile, map, document)) return false;
  if (!WriteTextFile(document, targetFile)) {
    QNLogTrace::GetInstance().GetStream() << "EXPORT XML: cannot write '" << targetFile << "'\n";
    return false;
  }
  return true;
}

// An empty result is not proof of failure: a template with neither header nor nodes also gives
// empty text, and only the log tells the two apart.
CLunexString CQNSTemplateXMLManager::ExportXMLString(CQNSTextArg sourcePath, QNSStorageMap& map) {
  CLunexString document;
  if (!WriteTemplateXml(sourcePath, CLunexString(), map, document)) document.Empty();
  return document;
}

int CQNSTemplateXMLManager::ImportXML(const CLunexString& sourceFile, CQNSTextArg targetPath, bool upperCase,
                                      QNSStorageMap& map) {
  // The lambda captures by reference, which holds because ImportTemplateXml calls it before
  // returning and does not keep it.
  return ImportTemplateXml(sourceFile, targetPath, upperCase, map,
                           [&](QNBasicSAXParser& parser) { return parser.ParseFile(sourceFile); });
}

int CQNSTemplateXMLManager::ImportXMLString(const CLunexString& text, CQNSTextArg targetPath, bool upperCase,
                                            QNSStorageMap& map) {
  return ImportTemplateXml(CLunexString(), targetPath, upperCase, map,
                           [&](QNBasicSAXParser& parser) { return parser.ParseString(text); });
}
