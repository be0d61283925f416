// CQNSirrXMLManager.cpp - the store XML export (an explicit work list over the tree) and the
// load and save entries for plain, container, gzip and string sources.
#include "catalogue/store/CQNSirrXMLManager.h"

#include <unistd.h>
#include <zlib.h>

#include <charconv>
#include <cstdio>
#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/store/CQNSirrXMLParser.h"
#include "catalogue/store/CXMLSerializator.h"
#include "catalogue/store/QNStringtable.h"
#include "catalogue/store/StoreValues.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/files/FileUtil.h"
#include "foundation/files/QNCryptCompress.h"
#include "foundation/files/QNLogTrace.h"
#include "foundation/files/Utf8Conv.h"

namespace {

// A double as printf's "%.<precision>g" writes it in the "C" locale.
CLunexString StoreXmlNumberText(double value, int precision) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
  return CLunexString(buffer, static_cast<size_t>(result.ptr - buffer));
}

// Escaped and made valid UTF-8: the form of every text, name, unit and target in the file.
CLunexString StoreXmlAttributeText(const CLunexString& text) {
  CLunexString out = CQNSirrXMLManager::EscapeStoreText(text);
  MakeValidUtf8(out);
  return out;
}

// The value element of a leaf; false for a value that has none (nothing is written).
bool AppendStoreXmlValue(IQNGeneralValue& value, CLunexString& out) {
  switch (value.GetKind()) {
    case kNodeTechvalue: {
      const CQNTechvalue* technical = GetStoredTechvalue(&value);
      if (technical == nullptr) return false;
      const CLunexString unit = technical->GetUnit();
      out += "<value type=\"3\" unit=\"" + StoreXmlAttributeText(unit) + "\" profile=\"" +
             StoreXmlAttributeText(technical->GetUnitProfile()) + "\">" +
             StoreXmlNumberText(technical->GetValue(unit), 10) + "</value>\n";
      return true;
    }
    case kNodeBool:
      out += AsStoreValue<CQNSBoolValue>(&value)->Get() ? "<value type=\"4\">true</value>\n"
                                                        : "<value type=\"4\">false</value>\n";
      return true;
    case kNodeInt:
      out += "<value type=\"5\">" + std::to_string(AsStoreValue<CQNSIntValue>(&value)->Get()) + "</value>\n";
      return true;
    case kNodeDouble:
      out += "<value type=\"6\">" + StoreXmlNumberText(AsStoreValue<CQNSDoubleValue>(&value)->Get(), 15) +
             "</value>\n";
      return true;
    case kNodeText:
      out += "<value type=\"7\">" + StoreXmlAttributeText(AsStoreValue<CQNSTextValue>(&value)->Get()) + "</value>\n";
      return true;
    case kNodeObjectRef: {
      CLunexString form;
      out += GetStoreSerializator().Serialize(form, AsStoreValue<CQNSObjectValue>(&value)->Get());
      return true;
    }
    case kNodeAlias:
      // The alias element ends without a line feed.
      out += "<value type=\"30\" absolute=\"false\">" +
             StoreXmlAttributeText(CLunexString(AsStoreValue<CQNSAliasValue>(&value)->Get().GetTargetText().Str())) + "</value>";
      return true;
    default:
      return false;
  }
}

// One node whose children are being written: its map, the next child, the name it is written
// under (array elements put it in front of their index) and whether an item element is open.
struct CStoreXmlExportFrame {
  const QNSStorageMap* map;
  std::map<int32_t, std::unique_ptr<IQNGeneralValue>>::const_iterator next;
  CLunexString name;
  bool closesItem;
};

void AppendStoreXmlChildren(const QNSStorageMap& root, const CLunexString& rootName, CLunexString& out) {
  std::vector<CStoreXmlExportFrame> frames;
  frames.push_back({&root, root.GetChildren().begin(), rootName, false});
  while (!frames.empty()) {
    CStoreXmlExportFrame& frame = frames.back();
    if (frame.next == frame.map->GetChildren().end()) {
      if (frame.closesItem) out += "</item>\n";
      frames.pop_back();
      continue;
    }
    const int32_t key = frame.next->first;
    IQNGeneralValue* value = frame.next->second.get();
    ++frame.next;

    CLunexString name;
    if (key >= 0) {
      name = frame.name;
      name += "[" + std::to_string(key) + "]";
    } else {
      name = QNStringtable::Instance().GetName(key);
    }
    if (name.empty()) {
      QNLogTrace::GetInstance().GetStream() << "[ExportXMLNode: export error, empty sub-path (id = " << key << ")]\n";
      continue;
    }
    if (value == nullptr) continue;
    if (auto* node = AsStoreValue<CQNSNodeValue>(value)) {
      const QNSStorageMap& childMap = node->Map();
      // An array writes no element of its own: its elements are named after it.
      const bool isArray = childMap.GetNodeKind() == kNodeArray;
      if (!isArray) out += "<item name=\"" + StoreXmlAttributeText(name) + "\">\n";
      frames.push_back({&childMap, childMap.GetChildren().begin(), name, !isArray});
      continue;
    }
    out += "<item name=\"" + StoreXmlAttributeText(name) + "\">\n";
    (void)AppendStoreXmlValue(*value, out);
    out += "</item>\n";
  }
}

void LogStoreXmlExportError(CQNSTextArg storePath, const CLunexString& fileName) {
  QNLogTrace::GetInstance().GetStream() << "[CQNSirrXMLManager: export error, '" << storePath.View() << "' to '"
                                        << fileName << "']\n";
}

bool WriteStoreXmlGzip(const CLunexString& fileName, const CLunexString& text) {
  std::FILE* file = FOpenUtf8(fileName, "wb");
  if (file == nullptr) return false;
  const int descriptor = dup(fileno(file));
  std::fclose(file);
  if (descriptor < 0) return false;
  gzFile stream = gzdopen(descriptor, "wb");
  if (stream == nullptr) {
    close(descriptor);
    return false;
  }
  bool written = true;
  // gzwrite takes an unsigned count: large texts go in pieces.
  constexpr size_t kPiece = size_t{1} << 30;
  for (size_t offset = 0; offset < text.size() && written; offset += kPiece) {
    const size_t count = std::min(kPiece, text.size() - offset);
    written = gzwrite(stream, text.data() + offset, static_cast<unsigned>(count)) == static_cast<int>(count);
  }
  const bool closed = gzclose(stream) == Z_OK;
  return written && closed;
}

}  // namespace

CLunexString CQNSirrXMLManager::EscapeStoreText(const CLunexString& text) {
  CLunexString out;
  out.reserve(text.size());
  for (const char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += ch; break;
    }
  }
  return out;
}

bool CQNSirrXMLManager::ExportXML(CQNSTextArg storePath, CLunexString& out, QNSStorageMap& map) {
  const QNSKeyList keys(storePath);
  IQNGeneralValue* node = nullptr;
  if (!keys.IsEmpty()) {
    node = keys.IsValid() ? map.FindNode(keys, false, false) : nullptr;
    if (node == nullptr) {
      QNLogTrace::GetInstance().GetStream() << "CQNSStore::ExportXML(): Error: " << storePath.View() << " not found.\n";
      return false;
    }
  }
  // The path is escaped like a name only where it holds markup, so the attribute stays well-formed.
  CLunexString pathText(std::string(storePath.View()));
  MakeValidUtf8(pathText);
  pathText.Replace("&", "&amp;");
  pathText.Replace("\"", "&quot;");
  pathText.Replace("<", "&lt;");
  pathText.Replace(">", "&gt;");
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data path=\"" + pathText + "\" version=\"" +
         kRuntimeVersionText + "\" build=\"" + kRuntimeBuildText + "\">\n";
  if (node == nullptr) {
    AppendStoreXmlChildren(map, CLunexString(), out);
  } else if (auto* childNode = AsStoreValue<CQNSNodeValue>(node)) {
    const CLunexString ownName = keys.Back() < 0 ? QNStringtable::Instance().GetName(keys.Back()) : CLunexString();
    AppendStoreXmlChildren(childNode->Map(), ownName, out);
  } else {
    (void)AppendStoreXmlValue(*node, out);
  }
  out += "</data>\n";
  return true;
}

bool CQNSirrXMLManager::QNSaveStoreXML(CQNSTextArg storePath, const CLunexString& fileName, bool encrypted,
                                       QNSStorageMap& map) {
  CLunexString document;
  bool saved = ExportXML(storePath, document, map);
  if (saved) {
    if (encrypted) {
      QNCryptCompress codec;
      saved = codec.WriteStringToFile(document, fileName);
    } else {
      saved = WriteTextFile(document, fileName);
    }
  }
  if (!saved) LogStoreXmlExportError(storePath, fileName);
  return saved;
}

bool CQNSirrXMLManager::QNSaveStoreZXML(CQNSTextArg storePath, const CLunexString& fileName, QNSStorageMap& map) {
  CLunexString document;
  const bool saved = ExportXML(storePath, document, map) && WriteStoreXmlGzip(fileName, document);
  if (!saved) LogStoreXmlExportError(storePath, fileName);
  return saved;
}

namespace {

// Removes the target, parses into it, and removes it again when the parse fails.
template <class TParse>
bool LoadStoreXmlInto(CQNSTextArg storePath, QNSStorageMap& map, TParse parse) {
  const QNSKeyList keys(storePath);
  if (!keys.IsValid()) return false;
  (void)map.Remove(keys);
  bool loaded = false;
  {
    CQNSirrXMLParser parser(storePath, map);
    loaded = parse(parser);
  }
  if (!loaded) (void)map.Remove(keys);
  return loaded;
}

}  // namespace

bool CQNSirrXMLManager::QNLoadStoreXML(const CLunexString& fileName, CQNSTextArg storePath, bool encrypted,
                                       QNSStorageMap& map) {
  const bool loaded = LoadStoreXmlInto(storePath, map, [&](CQNSirrXMLParser& parser) {
    if (!encrypted) return parser.ParseFile(fileName);
    QNCryptCompress codec;
    return parser.ParseEncryptedFile(fileName, &codec);
  });
  if (!loaded) {
    QNLogTrace::GetInstance().GetStream() << "[CQNSirrXMLManager: import error, '" << fileName << "' to '"
                                          << storePath.View() << "']\n";
  }
  return loaded;
}

bool CQNSirrXMLManager::QNLoadStoreZXML(const CLunexString& fileName, CQNSTextArg storePath, QNSStorageMap& map) {
  return LoadStoreXmlInto(storePath, map, [&](CQNSirrXMLParser& parser) { return parser.ParseCompressedFile(fileName); });
}

bool CQNSirrXMLManager::QNLoadStoreXMLString(CQNSTextArg storePath, const CLunexString& xml, QNSStorageMap& map) {
  return LoadStoreXmlInto(storePath, map, [&](CQNSirrXMLParser& parser) { return parser.ParseString(xml); });
}
