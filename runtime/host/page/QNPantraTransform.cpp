// QNPantraTransform.cpp - the Pantra transform: tables, the run, the element handlers and the
// template language.
#include "host/page/QNPantraTransform.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/QNSKeyList.h"
#include "catalogue/store/QNStringtable.h"
#include "foundation/files/CTmpFiles.h"
#include "foundation/files/FileUtil.h"
#include "foundation/files/Utf8Conv.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/xml/QNirrXMLFormater.h"
#include "host/internal/CatalogSettings.h"
#include "host/page/CXMLSAXBuilder.h"
#include "host/page/PageNumbers.h"
#include "host/services/IQNHostServices.h"
#include "script/builtins/BuiltinArgs.h"
#include "script/engine/objects/OrbiskCallback.h"
#include "script/engine/values/OBVal.h"

namespace irr::io {

namespace {

// Copies a page through, or parses it as XML and writes the markup that the PANTRA store tables
// give for its elements. Transform settles the mode and the output, Prepare loads the tables and
// opens the parse, and the stage hands chunks to Feed, which writes or parses them. The element
// handlers gather a start tag's attributes into member texts, ExpandTemplate turns these into
// start and end markup, and the end markup waits on m_endMarkup for its end tag. Output goes
// through Write to a file or a string, and a failed file write is remembered until the end.
constexpr const char kPantraReplaceTable[] = "PANTRA.REPLACE_TABLE";
// The chunks of one page are parsed inside this element: a build-only page holds one top element
// for each control built, and an XML document may have only one.
constexpr const char kPantraPageStart[] = "<pantra-page>";
constexpr const char kPantraPageEnd[] = "</pantra-page>";

// Digits are left out, so "%h1%" in a template is no placeholder and stays as plain text.
bool PantraIsNameChar(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_'; }

CLunexString PantraLower(CLunexString text) {
  text.MakeLower();
  return text;
}

// The fragment with every "%v%" replaced by the value.
CLunexString PantraFragment(CLunexString fragment, const CLunexString& value) {
  fragment.Replace("%v%", value.c_str());
  return fragment;
}

// Whether the path "<node>.<name>" reads as the node's keys followed by the child's key alone:
// a name (not an index) that holds no separator, is not "*" and cannot restart the path.
bool PantraNameIsOneKey(int32_t key, const CLunexString& name) {
  return key < 0 && !name.empty() && name.find_first_of(".[]") == CLunexString::npos && name != "*" &&
         name != "ROOT";
}

// The children of the store node as (key name, value text); an absent node gives none. A child
// is read as its path "<node>.<name>" reads, walked from the node's keys where that path is the
// node's keys and the child's key.
void PantraLoadTable(const char* node, std::map<CLunexString, CLunexString>& table) {
  // A second run on the same object loads the tables again, and a mapping that has gone from the
  // store must not linger.
  table.clear();
  CQNSStore& store = CQNSStore::Root();
  const QNSKeyList nodeKeys(node);
  const int count = store.GetCount(nodeKeys);
  for (int index = 0; index < count; ++index) {
    int32_t key = 0;
    if (!store.GetKeyAt(nodeKeys, index, key)) continue;
    const CLunexString& name = QNStringtable::Instance().GetName(key);
    // A child that has no text view reads as the empty text.
    CLunexString text;
    if (PantraNameIsOneKey(key, name)) {
      QNSKeyList childKeys(nodeKeys);
      childKeys.Append(key);
      if (!store.GetValueText(childKeys, text, nullptr)) text.clear();
    } else {
      text = CQNSStore::GetStringOr(QNB::JoinStorePath(node, name), "");
    }
    table[name] = std::move(text);
  }
}

// Null means that the key is missing, which differs from a key stored with an empty text:
// OnElementStart takes the style or event branch for the latter too. The pointer aims into the
// table and is good until the entry is erased or the table is cleared.
const CLunexString* PantraFind(const std::map<CLunexString, CLunexString>& table, const CLunexString& key) {
  const auto found = table.find(key);
  return found == table.end() ? nullptr : &found->second;
}

}  // namespace

QNPantraTransform::QNPantraTransform() = default;

QNPantraTransform::~QNPantraTransform() {
  // Transform sets m_output back to null after closing it, so a file is still open here only when
  // a run was cut short, for instance by an exception.
  if (m_output != nullptr) std::fclose(m_output);
}

// Both file names may change for the caller: when "page.xml" is missing, the input becomes
// "page.html", and an output name ending in "xml" follows it. The result is false when the output
// cannot be opened, the stage fails, the document does not end properly, or writing, closing or
// formatting fails.
bool QNPantraTransform::Transform(CLunexString& inFile, CLunexString& outFile, const CLunexString& dialogId,
                                  const CLunexString& sessionPath, QNB::TextMap& variables,
                                  OrbiskCallback* callback, const QNB::TextSet* requestNames,
                                  CLunexString* pageText) {
  // A missing ".xml" input stands for the ".html" page of the same name.
  if (std::FILE* in = FOpenUtf8(inFile, "rb")) {
    std::fclose(in);
    m_inputSwapped = false;
  } else if (inFile.ends_with("xml")) {
    m_inputSwapped = true;
    inFile = inFile.Left(inFile.GetLength() - 3) + "html";
    if (outFile.ends_with("xml")) {
      outFile = outFile.Left(outFile.GetLength() - 3) + "html";
      // A file that cannot be registered is only left behind at the end; the page still answers.
      if (CTmpFiles* tmpFiles = GetApplicationTmpFiles())
        (void)tmpFiles->Register(CTmpFiles::kDefaultFileSet, outFile);
    }
  }
  m_callback = callback;
  const bool htmlOut = outFile.ends_with("htm") || outFile.ends_with("html");
  const bool htmlIn = inFile.ends_with("htm") || inFile.ends_with("html");
  // "a.xml" to "a.html" is transformed; "a.html" to "a.html" and "a.xml" to "a.xml" are copied. A
  // swapped input ends in "html" by now, so it is copied as well. Prepare depends on this flag, so
  // it has to be set first.
  m_passThrough = !(htmlOut && !htmlIn);
  Prepare();
  m_utf8Screen = CatalogText("CATALOG.ENCODING.SCREEN").CompareNoCase("utf-8") == 0;

  // Full formatting writes a temporary page that the formatter rewrites into the out file.
  CLunexString writtenFile = outFile;
  // The temporary name differs from the out file's, since the formatter reads one and writes the
  // other: "page.htm" gives "page.tmp.htm" and "page.html" gives "page.html.tmp.htm".
  if (m_fullFormatting) {
    while (writtenFile.ends_with(".htm")) writtenFile = writtenFile.Left(writtenFile.GetLength() - 4);
    writtenFile += ".tmp.htm";
  }
  // With full formatting the formatter works from file to file, so even a caller who wants the
  // text gets it by way of the out file, read back at the end.
  const bool toMemory = pageText != nullptr && !m_fullFormatting;
  if (toMemory) {
    pageText->clear();
    m_outputText = pageText;
  } else {
    m_output = FOpenUtf8(writtenFile, "wb");
  }
  if (m_output == nullptr && m_outputText == nullptr) {
    QNLogTrace::GetInstance().GetStream()
        << "QNPantraTransform::Transform(): cannot write " << writtenFile << "\n";
    // The transform has failed already; the open pieces are closed as far as they go.
    if (HasOpenPieces()) (void)EndPieces();
    return false;
  }
  m_writeFailed = false;
  // These prefixes have to go out before the stage runs, because Write can only append. A page
  // bound for the formatter gets neither of them.
  if (!m_fullFormatting) {
    if (!m_passThrough && m_utf8Screen) Write("\xEF\xBB\xBF");
    if (m_passThrough && outFile.ends_with("xml")) Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  }

  // The stage feeds the chunks; in transform mode they form one document.
  bool result = false;
  {
    CXMLSAXBuilder stage(*this, sessionPath, variables, m_passThrough, dialogId, requestNames);
    result = stage.Run(inFile);
  }
  if (HasOpenPieces()) {
    // This closes the element that Prepare opened. Both results are taken before they are
    // combined, so EndPieces still runs when the end tag fails to parse. It also has to happen
    // while the output is open, as the handlers may write during it.
    const bool ended = ParsePiece(kPantraPageEnd);
    const bool parsed = EndPieces();
    result = result && ended && parsed;
  }

  // Closing flushes what is still buffered, so a full disk may show up only here, and the result
  // counts as a write result. Output to memory has no file, and the test must come first to keep
  // fclose away from a null pointer.
  const bool closed = toMemory || std::fclose(m_output) == 0;
  m_output = nullptr;
  m_outputText = nullptr;
  if (!closed || m_writeFailed) {
    QNLogTrace::GetInstance().GetStream()
        << "QNPantraTransform::Transform(): writing " << writtenFile << " failed\n";
    result = false;
  }
  // The formatter must come after the close, when the temporary page is complete on disk.
  if (m_fullFormatting) {
    QNirrXMLFormater formater;
    if (!formater.Format(writtenFile, outFile, false)) result = false;
    (void)RemoveFileUtf8(writtenFile);  // a leftover is a temporary file like any other
    if (pageText != nullptr) {
      pageText->clear();
      (void)ReadTextFile(outFile, *pageText);  // a page the formatter did not write is empty
    }
  }
  m_startText = CLunexString();
  m_endText = CLunexString();
  // The callback belongs to the caller and may be gone after this call, so the pointer is not
  // kept.
  m_callback = nullptr;
  return result;
}

// Needs m_callback and m_passThrough from Transform. The replace table is loaded in both modes,
// because Feed applies it to a copied page whose input was swapped; the rest serves the element
// handlers and is skipped for a copied page.
void QNPantraTransform::Prepare() {
  LoadReplaceTable(CLunexString());
  if (m_passThrough) return;
  m_nothingWritten = true;
  m_startText.reserve(kExpansionBufferSize);
  m_endText.reserve(kExpansionBufferSize);
  // -1 stands for no suppression, as 0 is the depth of a real element. Like the end markup below,
  // it may hold leftovers of a run that stopped halfway, which would put the end tags of this page
  // out of step.
  m_suppressDepth = -1;
  m_cdataPending = false;
  m_endMarkup.clear();
  m_autoPosition = m_callback != nullptr && m_callback->GetMember(QNB::InternKey("m_bAutoStyle")).ToBool();
  const CLunexString formatting = CatalogText("CATALOG.UI.FORMATOUTPUT");
  // "full" turns on both the formatter and the indentation, "false" turns off both, and any other
  // setting indents without the formatter.
  m_fullFormatting = formatting.CompareNoCase("full") == 0;
  m_indent = formatting.CompareNoCase("false") != 0;
  PantraLoadTable("PANTRA.MAP_COMPONENTS", m_components);
  PantraLoadTable("PANTRA.MAP_ATTRIBUTES", m_attributeMap);
  PantraLoadTable("PANTRA.MAP_STYLES", m_styleMap);
  PantraLoadTable("PANTRA.MAP_EVENTS", m_eventMap);
  PantraLoadTable("PANTRA.MAP_STANDARDS", m_standards);
  PantraLoadTable("PANTRA.SPECIAL_COMPONENTS", m_specialComponents);
  PantraLoadTable("PANTRA.CELL_COMPONENTS", m_cellComponents);
  m_cellSign = m_callback != nullptr ? m_callback->GetMember(QNB::InternKey("m_decimalSign")).GetString()
                                     : CLunexString();
  // Opens the parse that Feed continues and Transform ends. The page element takes depth 0, which
  // is why the handlers ignore that depth and subtract one from the others.
  BeginPieces();
  (void)ParsePiece(kPantraPageStart);  // a start tag alone cannot fail
}

// Appends to m_replaceList without clearing it, so the pairs of several tables apply together, in
// the order they were loaded. An empty name stands for the default table.
void QNPantraTransform::LoadReplaceTable(const CLunexString& tableName) {
  const CLunexString node = tableName.empty() ? CLunexString(kPantraReplaceTable) : tableName;
  const int count = CQNSStore::GetCount(node);
  CLunexString index;
  for (int position = 0; position < count; ++position) {
    if (!CQNSStore::GetKeyAt(node, position, index)) continue;
    const CLunexString element = node + "[" + index + "]";
    m_replaceList.emplace_back(CatalogText(element + ".SEARCH"), CatalogText(element + ".REPLACE"));
  }
}

// The pairs run one after another on the same text, so a later pair also sees what an earlier one
// put in: with "a" to "b" and then "b" to "c", an "a" ends as "c". The order of the list therefore
// matters.
void QNPantraTransform::ApplyReplaceTable(CLunexString& text) const {
  for (const auto& [search, replace] : m_replaceList) {
    // An empty search text matches nowhere.
    if (!search.empty()) text.Replace(search.c_str(), replace.c_str());
  }
}

CLunexString& QNPantraTransform::ReplaceAliases(CLunexString& text, bool fileTable) {
  const CLunexString tableName = fileTable ? "PANTRA.FILE.REPLACE_TABLE" : "PANTRA.RELATIVE.REPLACE_TABLE";
  if (!CQNSStore::Exists(tableName)) {
    CLunexString programFolder;
    if (const IQNHostServices* app = GetHostServices()) programFolder = app->GetDirectory(true);
    programFolder.Replace('/', '\\');
    const int count = CQNSStore::GetCount("CATALOG.ALIAS");
    CLunexString index;
    for (int position = 0; position < count; ++position) {
      if (!CQNSStore::GetKeyAt("CATALOG.ALIAS", position, index)) continue;
      const CLunexString alias = "CATALOG.ALIAS[" + index + "]";
      CLunexString path = CatalogText(alias + ".PATH");
      if (!fileTable) {
        // The folder is cut out by plain text comparison, so both paths need the same slashes at
        // this point. They become forward slashes afterwards, for both tables.
        path.Replace('/', '\\');
        if (!programFolder.empty()) path.Replace(programFolder.c_str(), "");
      }
      path.Replace('\\', '/');
      const CLunexString element = tableName + "[" + index + "]";
      if (!CQNSStore::SetString(element + ".SEARCH", "/" + CatalogText(alias + ".NAME") + "/") ||
          !CQNSStore::SetString(element + ".REPLACE", path + "/")) {
        QNLogTrace::GetInstance().GetStream()
            << "QNPantraTransform::ReplaceAliases(): cannot store " << element << "\n";
      }
    }
  }
  LoadReplaceTable(tableName);
  ApplyReplaceTable(text);
  return text;
}

// For a copied page the answer is true even if the write fails; Transform learns of that from
// m_writeFailed. The text is copied only when it has to change, and fed points to whichever
// version is to be used.
bool QNPantraTransform::Feed(const CLunexString& text) {
  const IQNHostServices* app = GetHostServices();
  CLunexString repaired;
  const CLunexString* fed = &text;
  if (app != nullptr && app->IsDynamicTranslation() && m_utf8Screen) {
    repaired = text;
    (void)MakeValidUtf8(repaired);  // false only tells that it had to repair
    fed = &repaired;
  }
  if (m_passThrough) {
    if (m_inputSwapped) {
      if (fed != &repaired) {
        repaired = text;
        fed = &repaired;
      }
      // No element handler runs for a copied page, so the replacements that OnElementStart makes
      // in its markup are made on the chunk here.
      ApplyReplaceTable(repaired);
    }
    Write(*fed);
    return true;
  }
  return ParsePiece(*fed);
}

void QNPantraTransform::Write(const CLunexString& text) {
  if (m_outputText != nullptr) {
    *m_outputText += text;
    return;
  }
  if (m_output == nullptr || text.empty()) return;
  // Callers get no result, so a short write is remembered until Transform checks it after closing
  // the file.
  if (std::fwrite(text.data(), 1, text.size(), m_output) != text.size()) m_writeFailed = true;
}

void QNPantraTransform::WriteIndentation(int depth, bool lineFeed) {
  CLunexString indentation;
  if (lineFeed) indentation += '\n';
  // A negative depth counts as 0, since the cast would turn it into a huge length. Depth 2 with a
  // line feed gives one line feed and two tabs.
  indentation.append(static_cast<size_t>(depth > 0 ? depth : 0), '\t');
  Write(indentation);
}

// These members describe one element and are shared by OnElementStart and ExpandTemplate, so
// anything left over would appear in the next element. An element without a component relies on
// this too: it writes its start and end text empty.
void QNPantraTransform::ClearElement() {
  m_givenValues.clear();
  m_mappedAttributes.clear();
  m_mappedStyles.clear();
  m_attributesText.clear();
  m_eventsText.clear();
  m_stylesText.clear();
  m_startText.clear();
  m_endText.clear();
}

void QNPantraTransform::OnElementStart(const CLunexString& elementName, bool empty) {
  if (GetDepth() == 0) return;  // the page element around the chunks
  const int depth = GetDepth() - 1;
  ClearElement();
  // Elements below the suppressed one are dropped. The first start at its own depth or above ends
  // the suppression: after one at depth 2, a child at depth 3 is skipped and the next sibling is
  // written.
  if (m_suppressDepth != -1) {
    if (depth > m_suppressDepth) return;
    m_suppressDepth = -1;
  }

  const CLunexString name = PantraLower(elementName);
  if (const CLunexString* component = PantraFind(m_components, name)) {
    // A copy, because the special method or a heading may change the pattern for this one element
    // while the table serves the whole page.
    CLunexString pattern = *component;
    // A cell element follows the cell rules here; it runs no special method.
    const CLunexString* cellHeading = m_callback != nullptr ? PantraFind(m_cellComponents, name) : nullptr;
    const CLunexString* specialMethod = PantraFind(m_specialComponents, name);
    const bool special = specialMethod != nullptr && m_callback != nullptr && cellHeading == nullptr;
    bool heading = false;
    if (special) {
      // The script method works through members of its object: these three are set once, ATTR,
      // VALUE and IDX before each call. It runs once per attribute, so not at all for an element
      // without any. ATTR and VALUE are read back after a successful call, COMPONENT after the
      // loop.
      m_callback->SetMember(QNB::InternKey("COMPONENT"), QNB::OBVal(pattern));
      m_callback->SetMember(QNB::InternKey("EMPTY_ELEMENT"), QNB::OBVal(empty));
      m_callback->SetMember(QNB::InternKey("LENGTH"), QNB::OBVal(GetAttributeCount()));
    }
    bool positioned = false;
    for (int index = 0; index < GetAttributeCount(); ++index) {
      CLunexString attribute = PantraLower(GetAttributeName(index));
      CLunexString value = GetAttributeValue(index);
      if (attribute == "preventoutput" && value.CompareNoCase("true") == 0) {
        // Nothing has been written or pushed for this element yet, so returning drops it whole,
        // whatever attributes came before. An empty element has no children to hold back and sets
        // no depth.
        if (!empty && m_suppressDepth == -1) m_suppressDepth = depth;
        return;
      }
      if (m_autoPosition && !positioned && (attribute == "top" || attribute == "left")) {
        // Added once, even when both "top" and "left" are given, and ahead of their own fragments.
        // The table entry lets a selection block in the template name it like any mapped style.
        positioned = true;
        m_stylesText += "position:absolute;";
        m_mappedStyles["position"] = "position:absolute;";
      }
      if (cellHeading != nullptr) {
        if (attribute == "text") value = PageNumberInSign(value, m_cellSign);
        if (attribute == "style" && value == "head") heading = true;
      } else if (special) {
        m_callback->SetMember(QNB::InternKey("ATTR"), QNB::OBVal(attribute));
        m_callback->SetMember(QNB::InternKey("VALUE"), QNB::OBVal(value));
        m_callback->SetMember(QNB::InternKey("IDX"), QNB::OBVal(index));
        if (m_callback->Invoke(QNB::InternKey(specialMethod->c_str()))) {
          attribute = m_callback->GetMember(QNB::InternKey("ATTR")).GetString();
          value = m_callback->GetMember(QNB::InternKey("VALUE")).GetString();
        }
      }
      // The first table that knows the attribute decides. Styles and events are asked before the
      // test for empty and "false", so they produce their fragment for such values too.
      if (const CLunexString* style = PantraFind(m_styleMap, attribute)) {
        const CLunexString fragment = PantraFragment(*style, value);
        m_stylesText += fragment;
        m_mappedStyles[attribute] = fragment;
      } else if (const CLunexString* event = PantraFind(m_eventMap, attribute)) {
        const CLunexString fragment = PantraFragment(*event, value);
        m_eventsText += fragment + " ";
        m_mappedAttributes[attribute] = fragment;
      } else if (value.empty() || value == "false") {
        // An unmapped value that says nothing produces nothing.
      } else if (const CLunexString* mapped = PantraFind(m_attributeMap, attribute)) {
        const CLunexString fragment = PantraFragment(*mapped, value);
        m_attributesText += fragment + " ";
        m_mappedAttributes[attribute] = fragment;
      } else if (pattern.Find((" " + attribute + "=").c_str()) < 0) {
        // Reached when no table knows the attribute and the template does not write it itself;
        // otherwise the tag would carry it twice.
        const CLunexString fragment = attribute + "=\"" + value + "\"";
        m_attributesText += fragment + " ";
        m_mappedAttributes[attribute] = fragment;
      }
      // Kept for attributes that produced no text as well, so that a placeholder in the template
      // can still ask for the value by name.
      m_givenValues[attribute] = value;
    }
    if (special) pattern = m_callback->GetMember(QNB::InternKey("COMPONENT")).GetString();
    if (heading) {
      // For an element "td" whose cell entry is "th", the tag names in the pattern change from one
      // to the other. This precedes the expansion, so that text from attribute values is not
      // touched.
      pattern.Replace(("<" + name + " ").c_str(), ("<" + *cellHeading + " ").c_str());
      pattern.Replace(("</" + name + ">").c_str(), ("</" + *cellHeading + ">").c_str());
    }
    ExpandTemplate(pattern);
    ApplyReplaceTable(m_startText);
    if (!m_endText.empty()) ApplyReplaceTable(m_endText);
  }

  if (m_indent) {
    // The first element gets no line feed, so the page does not begin with an empty line.
    WriteIndentation(depth, !m_nothingWritten);
    m_nothingWritten = false;
  }
  if (empty) {
    Write(m_startText);
    Write(m_endText);
  } else {
    Write(m_startText);
    // Pushed even when it is empty, so that the stack holds one entry for each open element that
    // is not suppressed and OnElementEnd pops the right one.
    m_endMarkup.push_back(m_endText);
  }
}

void QNPantraTransform::OnElementEnd(const CLunexString& /*name*/) {
  if (m_endMarkup.empty() || GetDepth() == 0) return;
  const int depth = GetDepth() - 1;
  if (m_suppressDepth != -1) {
    // A suppressed element pushed nothing, so neither its end nor the ends below it may pop. The
    // first end at a smaller depth belongs to an element that was written, and lifts the
    // suppression.
    if (depth >= m_suppressDepth) return;
    m_suppressDepth = -1;
  }
  if (m_indent && depth != GetLastStartDepth()) WriteIndentation(depth, true);
  Write(m_endMarkup.back());
  m_endMarkup.pop_back();
}

// Text reaches the output only where a template asked for it with "cdata_value". The request is
// used up by the first piece, which goes out as it is, between the start markup already written
// and the waiting end markup.
void QNPantraTransform::OnCData(const CLunexString& text) {
  if (!m_cdataPending) return;
  m_cdataPending = false;
  Write(text);
}

// Splits the pattern into m_startText and m_endText. "components" and "cdata_value" switch the
// output to the end text, and nothing switches it back: with an id of "a", "[%id%|%components%]"
// gives the start "[a|" and the end "]".
void QNPantraTransform::ExpandTemplate(const CLunexString& pattern) {
  CLunexString* output = &m_startText;
  // The text read since the last placeholder, block or mark: pattern[pendingStart, position). It is
  // written in one piece when it ends, not character by character.
  const std::string_view text(pattern);
  size_t pendingStart = 0;
  bool inPlaceholder = false;
  const size_t length = text.size();
  for (size_t position = 0; position < length; ++position) {
    const char ch = text[position];
    if (ch == '%') {
      const std::string_view pending = text.substr(pendingStart, position - pendingStart);
      pendingStart = position + 1;
      if (!inPlaceholder) {
        output->append(pending);
        inPlaceholder = true;
        continue;
      }
      inPlaceholder = false;
      if (pending == "attributes") {
        *output += m_attributesText;
      } else if (pending == "events") {
        *output += m_eventsText;
      } else if (pending == "styles") {
        *output += m_stylesText;
      } else if (pending == "components") {
        output = &m_endText;
      } else if (pending == "cdata_value") {
        m_cdataPending = true;
        output = &m_endText;
      } else {
        // A value given on the element wins over the standard one. A name found in neither table
        // leaves nothing behind, and nor does the empty name in "%%".
        const CLunexString name(pending.data(), pending.size());
        if (const CLunexString* given = PantraFind(m_givenValues, name)) {
          *output += *given;
        } else if (const CLunexString* standard = PantraFind(m_standards, name)) {
          *output += *standard;
        }
      }
      continue;
    }
    // This test comes before the one for "{", so a brace directly after an open "%" is plain text
    // and starts no block.
    if (inPlaceholder && !PantraIsNameChar(ch)) {
      // Not a placeholder after all ("50%;"): the text stays as written.
      *output += '%';
      output->append(text.substr(pendingStart, position + 1 - pendingStart));
      pendingStart = position + 1;
      inPlaceholder = false;
      continue;
    }
    if (ch == '{') {
      output->append(text.substr(pendingStart, position - pendingStart));
      pendingStart = position + 1;
      const size_t close = pattern.find('}', position + 1);
      if (close == std::string::npos) continue;  // the "{" is dropped
      ExpandSelectionBlock(pattern.substr(position + 1, close - position - 1), *output);
      // The loop goes on after the closing brace, so the block's content is not scanned for
      // placeholders. The first "}" ends a block, and blocks cannot nest.
      position = close;
      pendingStart = close + 1;
      continue;
    }
  }
  // The pattern ended inside a placeholder, as "100%" does, so the percent sign that was held back
  // is written after all.
  if (inPlaceholder) *output += '%';
  output->append(text.substr(std::min(pendingStart, length)));
}

// Reads "table:name;name;!name", where the table is "attributes" or "styles". Results are cached
// by the block's text, since the same templates come up again for many elements.
const QNPantraTransform::CSelection& QNPantraTransform::ParseSelection(const CLunexString& block) {
  const auto cached = m_selectionCache.find(block);
  if (cached != m_selectionCache.end()) return cached->second;
  CSelection selection;
  const size_t colon = block.find(':');
  const CLunexString table = block.substr(0, colon);
  selection.attributes = table == "attributes";
  selection.styles = table == "styles";
  if (colon != std::string::npos) {
    size_t start = colon + 1;
    while (start <= block.size()) {
      size_t end = block.find(';', start);
      if (end == std::string::npos) end = block.size();
      CLunexString entry;
      bool negated = false;
      for (size_t position = start; position < end; ++position) {
        // The mark counts anywhere in the entry, while blanks remain part of the name.
        if (block[position] == '!') {
          negated = true;
        } else {
          entry += block[position];
        }
      }
      // Empty entries, as after a final ";", must not shift the balance.
      if (!entry.empty()) {
        selection.entries[entry] = negated;
        selection.balance += negated ? -1 : 1;
      }
      start = end + 1;
    }
  }
  return m_selectionCache.emplace(block, std::move(selection)).first->second;
}

void QNPantraTransform::ExpandSelectionBlock(const CLunexString& block, CLunexString& output) {
  const CSelection& selection = ParseSelection(block);
  if (!selection.attributes && !selection.styles) return;
  // Fragments of events are in m_mappedAttributes too, so an "attributes" block covers them as
  // well.
  const CTextTable& fragments = selection.attributes ? m_mappedAttributes : m_mappedStyles;
  for (const auto& [name, fragment] : fragments) {
    const bool named = selection.entries.count(name) != 0;
    // The balance decides for the whole list. "attributes:id;name" has 2 and writes just those
    // two, "styles:!position" has -1 and writes all but that one, and a plain "styles" has 0 and
    // writes everything. In a mixed list the majority rules: "!a;!b;c" has -1 and leaves out all
    // three.
    if ((selection.balance > 0 && !named) || (selection.balance < 0 && named)) continue;
    output += fragment;
    if (selection.attributes) output += ' ';
  }
}

}  // namespace irr::io
