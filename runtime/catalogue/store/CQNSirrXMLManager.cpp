// CQNSirrXMLManager.cpp - the store XML export (an explicit work list over the tree) and the
// load and save entries for plain, container, gzip and string sources.
#include "catalogue/store/CQNSirrXMLManager.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/store/CQNSirrXMLParser.h"
#include "catalogue/store/CXMLSerializator.h"
#include "catalogue/store/QNStringtable.h"
#include "catalogue/store/StoreValues.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/crypt/QNCryptCompress.h"
#include "foundation/crypt/ZlibLibrary.h"
#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/text/Unicode.h"

namespace {

// A double as printf's "%.<precision>g" writes it in the "C" locale.
CLunexString StoreXmlNumberText(double value, int precision) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
  return CLunexString(buffer, static_cast<size_t>(result.ptr - buffer));
}

// Whether the text holds a C0 control character other than tab, line feed and carriage return:
// XML 1.0 has no form for them (not even a character reference), so the reader would refuse the
// file. Line feed and carriage return never reach the file raw, the store escapes write them.
bool StoreXmlHasControlCharacter(std::string_view text) {
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') return true;
  }
  return false;
}

// Whether the valid UTF-8 sequence for code stands in the file as it is: XML 1.0 has no form for
// U+FFFE and U+FFFF (a character reference neither), so their bytes take the byte escape.
bool StoreXmlWritesCharacter(char32_t code) { return code != 0xFFFE && code != 0xFFFF; }

// The escaped text as it goes into the file: every character of strict UTF-8 (four-byte ones
// included) as it is, and each other byte from 0x80 (a Latin-1 byte, a lone continuation byte, a
// cut-off, overlong or surrogate form) as "\\x" and two upper-case hex digits, which the reader
// turns back into that byte (CQNSirrXMLParser::UnescapeStoreText). A repair to other characters
// would read back as another text or name; this form reads back byte for byte. The escapes
// before it doubled every backslash, so no "\\x" of the text can be taken for one.
CLunexString StoreXmlWritableBytes(CLunexString text) {
  const std::string_view view(text);
  size_t pos = 0;
  char32_t code = 0;
  while (pos < view.size()) {
    const size_t start = pos;
    if (!DecodeUtf8CodePoint(view, pos, code) || !StoreXmlWritesCharacter(code)) {
      pos = start;
      break;
    }
  }
  if (pos == view.size()) return text;  // the common case: nothing to escape, nothing copied

  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  CLunexString out(view.data(), pos);
  out.reserve(view.size() + 16);
  while (pos < view.size()) {
    const size_t start = pos;
    if (DecodeUtf8CodePoint(view, pos, code) && StoreXmlWritesCharacter(code)) {
      out.append(view.substr(start, pos - start));
      continue;
    }
    // One byte at a time: the bytes after a bad lead byte may start a character of their own.
    // A valid character XML cannot hold has all its bytes escaped.
    const size_t end = pos > start ? pos : start + 1;
    for (size_t at = start; at < end; ++at) {
      const auto byte = static_cast<unsigned char>(view[at]);
      out += "\\x";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0x0F];
    }
    pos = end;
  }
  return out;
}

// The state of one export: the document so far, and the first reason it cannot be read back.
struct CStoreXmlExport {
  CLunexString out;
  CLunexString failure;

  // Escaped, with the bytes that are no UTF-8 in their escape: the form of every text, unit,
  // profile and target in the file. A text XML cannot hold records the failure (with the node's
  // path) and writes nothing.
  CLunexString Text(const CLunexString& text, const CLunexString& nodePath) {
    return Escaped(text, nodePath, false);
  }
  // A member name as an item name (CQNSirrXMLManager::EscapeStoreName).
  CLunexString Name(const CLunexString& name, const CLunexString& nodePath) {
    return Escaped(name, nodePath, true);
  }

  CLunexString Escaped(const CLunexString& text, const CLunexString& nodePath, bool name) {
    if (StoreXmlHasControlCharacter(text)) {
      if (failure.empty()) {
        failure = (name ? "the name of '" : "the value at '") + nodePath +
                  "' holds a control character XML 1.0 cannot hold";
      }
      return CLunexString();
    }
    return StoreXmlWritableBytes(name ? CQNSirrXMLManager::EscapeStoreName(text)
                                      : CQNSirrXMLManager::EscapeStoreText(text));
  }
};

// The value element of a leaf; false for a value that has none (nothing is written).
bool AppendStoreXmlValue(IQNGeneralValue& value, const CLunexString& nodePath, CStoreXmlExport& state) {
  CLunexString& out = state.out;
  switch (value.GetKind()) {
    case kNodeTechvalue: {
      const CQNTechvalue* technical = GetStoredTechvalue(&value);
      if (technical == nullptr) return false;
      const CLunexString unit = technical->GetUnit();
      out += "<value type=\"3\" unit=\"" + state.Text(unit, nodePath) + "\" profile=\"" +
             state.Text(technical->GetUnitProfile(), nodePath) + "\">" +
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
      out += "<value type=\"7\">" + state.Text(AsStoreValue<CQNSTextValue>(&value)->Get(), nodePath) +
             "</value>\n";
      return true;
    case kNodeObjectRef: {
      CLunexString form;
      out += GetStoreSerializator().Serialize(form, AsStoreValue<CQNSObjectValue>(&value)->Get());
      return true;
    }
    case kNodeAlias:
      // The alias element ends without a line feed.
      out += "<value type=\"30\" absolute=\"false\">" +
             state.Text(CLunexString(AsStoreValue<CQNSAliasValue>(&value)->Get().GetTargetText().Str()),
                        nodePath) +
             "</value>";
      return true;
    default:
      return false;
  }
}

// One node whose children are being written: its map, the next child, the text its array
// elements put in front of their index ("L" for L[0], "[2]" for the elements of a nested array
// [2], empty for the exported node itself), whether an item element is open, and its store path
// (for the log).
struct CStoreXmlExportFrame {
  const QNSStorageMap* map;
  std::map<int32_t, std::unique_ptr<IQNGeneralValue>>::const_iterator next;
  CLunexString elementPrefix;
  bool closesItem;
  CLunexString path;
};

// Array elements are named with the array's name and their index ("L[0]"); an array node gets no
// element of its own, unless it is itself an array element: then it is an item named like any
// element ("GRID[0]"), and its elements carry its index in front of their own ("[0][1]"), so the
// reader finds their place below it. The exported node's own elements are "[0]", "[1]", ...
void AppendStoreXmlChildren(const QNSStorageMap& root, const CLunexString& rootPath, CStoreXmlExport& state) {
  CLunexString& out = state.out;
  std::vector<CStoreXmlExportFrame> frames;
  frames.push_back({&root, root.GetChildren().begin(), CLunexString(), false, rootPath});
  while (!frames.empty() && state.failure.empty()) {
    CStoreXmlExportFrame& frame = frames.back();
    if (frame.next == frame.map->GetChildren().end()) {
      if (frame.closesItem) out += "</item>\n";
      frames.pop_back();
      continue;
    }
    const int32_t key = frame.next->first;
    IQNGeneralValue* value = frame.next->second.get();
    ++frame.next;
    if (value == nullptr) continue;

    const CLunexString index = "[" + CLunexString(std::to_string(key)) + "]";
    CLunexString path = frame.path;
    CLunexString name;
    if (key >= 0) {
      path += index;
      name = frame.elementPrefix + index;
    } else {
      // "*" keeps its hash id but is never entered in the table, so its text is given here.
      const CLunexString keyName =
          key == QNStringtable::kStarKey ? CLunexString("*") : QNStringtable::Instance().GetName(key);
      if (!path.empty()) path += '.';
      path += keyName;
      name = state.Name(keyName, path);
    }
    if (auto* node = AsStoreValue<CQNSNodeValue>(value)) {
      const QNSStorageMap& childMap = node->Map();
      const bool isArray = childMap.GetNodeKind() == kNodeArray;
      const bool ownItem = !isArray || key >= 0;
      if (ownItem) out += "<item name=\"" + name + "\">\n";
      const CLunexString prefix = !isArray ? CLunexString() : key >= 0 ? index : name;
      frames.push_back({&childMap, childMap.GetChildren().begin(), prefix, ownItem, path});
      continue;
    }
    out += "<item name=\"" + name + "\">\n";
    // A value XML cannot hold has been reported where it was met; the item stays empty.
    (void)AppendStoreXmlValue(*value, path, state);
    out += "</item>\n";
  }
}

void LogStoreXmlExportError(CQNSTextArg storePath, const CLunexString& fileName) {
  QNLogTrace::GetInstance().GetStream()
      << "[CQNSirrXMLManager: export error, '" << storePath.View() << "' to '" << fileName << "']\n";
}

// The text as one gzip member, as zlib's gzip writer makes it (default level, no name, zero
// time); false when zlib is missing (the reason is in the log) or fails.
bool CompressStoreXmlGzip(const CLunexString& text, std::string& compressed) {
  const SZlibLibrary* zlib = ZlibLibrary();
  z_stream stream{};
  constexpr int kGzipWindowBits = MAX_WBITS + 16;
  if (zlib == nullptr || zlib->DeflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8,
                                            Z_DEFAULT_STRATEGY) != Z_OK)
    return false;
  // zlib counts its input in unsigned ints: large texts go in pieces.
  constexpr size_t kPiece = size_t{1} << 30;
  constexpr size_t kOutputChunk = 65536;
  size_t offset = 0;
  int result = Z_OK;
  while (result == Z_OK) {
    if (stream.avail_in == 0 && offset < text.size()) {
      const size_t count = std::min(kPiece, text.size() - offset);
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data() + offset));
      stream.avail_in = static_cast<uInt>(count);
      offset += count;
    }
    const size_t start = compressed.size();
    compressed.resize(start + kOutputChunk);
    stream.next_out = reinterpret_cast<Bytef*>(compressed.data() + start);
    stream.avail_out = static_cast<uInt>(kOutputChunk);
    result = zlib->Deflate(&stream, offset == text.size() ? Z_FINISH : Z_NO_FLUSH);
    compressed.resize(start + kOutputChunk - stream.avail_out);
  }
  zlib->DeflateEnd(&stream);
  return result == Z_STREAM_END;
}

bool WriteStoreXmlGzip(const CLunexString& fileName, const CLunexString& text) {
  std::string compressed;
  return CompressStoreXmlGzip(text, compressed) &&
         WriteFileVerified(fileName, compressed.data(), compressed.size());
}

}  // namespace

namespace {

// The store escapes of texts; for names also the characters the path grammar reads.
CLunexString EscapeStoreXmlText(std::string_view text, bool name) {
  CLunexString out;
  out.reserve(text.size());
  for (const char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '.':
      case '[':
      case ']':
        if (name) out += '\\';
        out += ch;
        break;
      case '\t':
        // An attribute value reads a tab as a blank: names keep theirs behind a backslash.
        out += name ? "\\t" : "\t";
        break;
      default:
        out += ch;
        break;
    }
  }
  return out;
}

}  // namespace

CLunexString CQNSirrXMLManager::EscapeStoreText(const CLunexString& text) {
  return EscapeStoreXmlText(text, false);
}

CLunexString CQNSirrXMLManager::EscapeStoreName(const CLunexString& name) {
  // A name the path grammar drops or reads as a jump to the root gets the mark in front.
  if (name.empty() || name == "ROOT" || name == "*")
    return CLunexString(kStoreNameMark) + EscapeStoreXmlText(name, true);
  return EscapeStoreXmlText(name, true);
}

bool CQNSirrXMLManager::ExportXML(CQNSTextArg storePath, CLunexString& out, QNSStorageMap& map) {
  const QNSKeyList keys(storePath);
  IQNGeneralValue* node = nullptr;
  if (!keys.IsEmpty()) {
    node = keys.IsValid() ? map.FindNode(keys, false, false) : nullptr;
    if (node == nullptr) {
      QNLogTrace::GetInstance().GetStream()
          << "CQNSStore::ExportXML(): Error: " << storePath.View() << " not found.\n";
      return false;
    }
  }
  // The path is escaped like a name only where it holds markup, so the attribute stays well-formed.
  const CLunexString rootPath(std::string(storePath.View()));
  CLunexString pathText = StoreXmlWritableBytes(rootPath);
  pathText.Replace("&", "&amp;");
  pathText.Replace("\"", "&quot;");
  pathText.Replace("<", "&lt;");
  pathText.Replace(">", "&gt;");
  CStoreXmlExport state;
  if (StoreXmlHasControlCharacter(pathText))
    state.failure = "the path holds a control character XML 1.0 cannot hold";
  state.out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<data path=\"" + pathText + "\" version=\"" +
              kRuntimeVersionText + "\" build=\"" + kRuntimeBuildText + "\">\n";
  if (node == nullptr) {
    AppendStoreXmlChildren(map, rootPath, state);
  } else if (auto* childNode = AsStoreValue<CQNSNodeValue>(node)) {
    AppendStoreXmlChildren(childNode->Map(), rootPath, state);
  } else {
    // A value XML cannot hold has been reported where it was met.
    (void)AppendStoreXmlValue(*node, rootPath, state);
  }
  state.out += "</data>\n";
  // What the reader refuses for any other reason (nesting beyond its depth limit, an object whose
  // form it cannot take back) is found by reading the document once with the store's own reader,
  // into a scratch map that goes with it (the reader logs why).
  if (state.failure.empty()) {
    QNSStorageMap scratch;
    CQNSirrXMLParser reader(storePath, scratch, map);
    if (!reader.ParseString(state.out) || reader.HasFailed())
      state.failure = "the store XML reader refuses the document";
  }
  if (!state.failure.empty()) {
    QNLogTrace::GetInstance().GetStream()
        << "[CQNSirrXMLManager: export error, '" << storePath.View() << "': " << state.failure << "]\n";
    return false;
  }
  out += state.out;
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

bool CQNSirrXMLManager::QNSaveStoreZXML(CQNSTextArg storePath, const CLunexString& fileName,
                                        QNSStorageMap& map) {
  CLunexString document;
  const bool saved = ExportXML(storePath, document, map) && WriteStoreXmlGzip(fileName, document);
  if (!saved) LogStoreXmlExportError(storePath, fileName);
  return saved;
}

namespace {

// Parses the whole source into a map of its own, then puts what it read in place of the target.
// A parse that fails leaves the target as it was.
template <class TParse>
bool LoadStoreXmlInto(CQNSTextArg storePath, QNSStorageMap& map, TParse parse) {
  const QNSKeyList keys(storePath);
  if (!keys.IsValid()) return false;
  QNSStorageMap parsed;
  bool loaded = false;
  {
    CQNSirrXMLParser parser(storePath, parsed, map);
    // A document read to its end may still have held what the reader could not take.
    loaded = parse(parser) && !parser.HasFailed();
  }
  if (!loaded) return false;
  if (keys.IsEmpty()) {
    std::vector<int32_t> children;
    for (const auto& child : parsed.GetChildren()) children.push_back(child.first);
    for (const int32_t key : children) map.SetChild(key, parsed.TakeChild(key));
    return true;
  }
  // There may be nothing stored there; either way the path is empty now.
  (void)map.Remove(keys);
  QNSKeyList last(keys);
  QNSStorageMap* holder = nullptr;
  if (parsed.Locate(last, holder, false, false) != kLocateFound) return true;
  std::unique_ptr<IQNGeneralValue> value = holder->TakeChild(last.Back());
  return value == nullptr || map.SetValue(keys, value, true);
}

// A failed file import is logged the same way for plain, encrypted and compressed files.
bool LoggedImport(bool loaded, const CLunexString& fileName, CQNSTextArg storePath) {
  if (!loaded) {
    QNLogTrace::GetInstance().GetStream()
        << "[CQNSirrXMLManager: import error, '" << fileName << "' to '" << storePath.View() << "']\n";
  }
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
  return LoggedImport(loaded, fileName, storePath);
}

bool CQNSirrXMLManager::QNLoadStoreZXML(const CLunexString& fileName, CQNSTextArg storePath,
                                        QNSStorageMap& map) {
  const bool loaded = LoadStoreXmlInto(
      storePath, map, [&](CQNSirrXMLParser& parser) { return parser.ParseCompressedFile(fileName); });
  return LoggedImport(loaded, fileName, storePath);
}

bool CQNSirrXMLManager::QNLoadStoreXMLString(CQNSTextArg storePath, const CLunexString& xml,
                                             QNSStorageMap& map) {
  return LoadStoreXmlInto(storePath, map, [&](CQNSirrXMLParser& parser) { return parser.ParseString(xml); });
}
