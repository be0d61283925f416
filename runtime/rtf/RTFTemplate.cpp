// RTFTemplate.cpp - construction, loading, joining and writing of RTF template documents.
#include "rtf/RTFTemplate.h"

#include <cctype>
#include <functional>
#include <string_view>

#include "catalogue/store/CQNSStore.h"
#include "foundation/data/CDBServer.h"
#include "foundation/data/IRecSet.h"
#include "foundation/files/CTmpFiles.h"
#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileTransfer.h"
#include "rtf/IRTFTemplateServices.h"
#include "rtf/RtfLimits.h"

namespace {

constexpr std::string_view kReferenceOpening = "{docitemref#";
// A reference is the opening, two 8-digit hexadecimal key ids and "}" ("{docitemref#%08x%08x}").
constexpr size_t kReferenceLength = kReferenceOpening.size() + 16 + 1;

// The length of the picture reference at pos, or 0 when the text there is none. Only the exact
// form counts: the reference names a file, and a document is outside input.
size_t RtfReferenceLength(const CLunexString& document, size_t pos) {
  if (document.compare(pos, kReferenceOpening.size(), kReferenceOpening) != 0) return 0;
  if (pos + kReferenceLength > document.size()) return 0;
  for (size_t n = pos + kReferenceOpening.size(); n < pos + kReferenceLength - 1; ++n) {
    if (std::isxdigit(static_cast<unsigned char>(document[n])) == 0) return 0;
  }
  return document[pos + kReferenceLength - 1] == '}' ? kReferenceLength : 0;
}

// Hands each piece of the document to the sink in order: plain runs as they are, each picture
// reference as the content of its file in the folder. A reference whose file cannot be read
// stays as it is with keepMissing, else ends the walk with false; so does a sink that refuses.
bool ForEachRtfPiece(const CLunexString& document, const CLunexString& folder,
                     const std::function<bool(std::string_view)>& sink, bool keepMissing) {
  const std::string_view text(document);
  size_t copied = 0;
  size_t pos = folder.empty() ? CLunexString::npos : document.find(kReferenceOpening);
  while (pos != CLunexString::npos) {
    const size_t length = RtfReferenceLength(document, pos);
    if (length != 0) {
      CLunexString content;
      if (ReadTextFile(folder + "/" + CLunexString(document.substr(pos, length)) + ".txt", content)) {
        if (!sink(text.substr(copied, pos - copied)) || !sink(content)) return false;
        copied = pos + length;
      } else if (!keepMissing) {
        return false;
      }
    }
    pos = document.find(kReferenceOpening, pos + 1);
  }
  return sink(text.substr(copied));
}

CLunexString RtfRecordText(CDBRecSet& rows, const char* column) {
  CLunexString value;
  // A missing column reads as the empty text.
  (void)rows.GetVal(CLunexString(column), value);
  return value;
}

}  // namespace

RTFTemplate::RTFTemplate(IRTFTemplateServices* services, const CLunexString& storeBasePath,
                         const TextMap* dialogVariables)
    : m_storeBasePath(storeBasePath), m_dialogVariables(dialogVariables), m_services(services) {
  // A fixed pattern that compiles; were it refused, no format would count as a number format.
  (void)RegexCompile("%.?[0-9]*[f,g]", m_numberFormatPattern);
  CLunexString encoding;
  if (CQNSStore::GetString("CATALOG.ENCODING.RTF", encoding)) m_utf8 = encoding.CompareNoCase("utf-8") == 0;
  m_document.reserve(kRTFDocumentReserve);
  LoadVariableTable();
}

void RTFTemplate::LoadVariableTable() {
  CDBServer* server = m_services != nullptr ? m_services->GetDatabaseServer() : nullptr;
  if (server == nullptr) return;
  CDBRecSet rows;
  CLunexString query;
  query.Format("SELECT * FROM %s", "QNTR_EXTERNAL_VARS");
  if (server->Select(server->GetStandardDB(), query, rows, true, false) > 0) {
    m_fromExternalVarsTable = true;
    for (rows.GoTop(); !rows.IsEof(); rows.MoveNext()) {
      m_variables[RtfRecordText(rows, "QNCR_VARIABLE")] = {
          RtfRecordText(rows, "QNCR_PROG_CONTEXT"), RtfRecordText(rows, "QNCR_PROG_VAR"),
          RtfRecordText(rows, "QNCR_FORMAT"), RtfRecordText(rows, "QNCR_FLAG")};
    }
    return;
  }
  if (server->Select(server->GetStandardDB(), "SELECT * FROM EXTERNAL_VARS", rows, true, false) <= 0) return;
  for (rows.GoTop(); !rows.IsEof(); rows.MoveNext()) {
    m_variables[RtfRecordText(rows, "variable")] = {RtfRecordText(rows, "prog_context"),
                                                    RtfRecordText(rows, "prog_var"),
                                                    RtfRecordText(rows, "format"), CLunexString()};
  }
}

CLunexString RTFTemplate::GetReferenceFolder() const {
  CTmpFiles* tempFiles = m_services != nullptr ? m_services->GetTempFiles() : nullptr;
  return tempFiles != nullptr ? tempFiles->GetTempDir() : CLunexString();
}

CLunexString RTFTemplate::GetDocument(bool expand) const {
  if (!expand) return m_document;
  CLunexString expanded;
  expanded.reserve(m_document.size() + m_outsidePictureSize);
  // Missing references stay and the sink takes every piece: the walk always completes.
  (void)ForEachRtfPiece(
      m_document, GetReferenceFolder(),
      [&expanded](std::string_view piece) {
        expanded.append(piece);
        return true;
      },
      true);
  return expanded;
}

void RTFTemplate::SetDocument(const CLunexString& text) {
  Clear(true);
  m_document = text;
  MarkRowIterators(m_document);
}

bool RTFTemplate::Read(const CLunexString& path) {
  Clear(true);
  if (!ReadTextFile(path, m_document)) {
    m_document.clear();
    QNLogTrace::GetInstance().GetStream() << "[RTFTemplate: read error: '" << path << "']\n";
    return false;
  }
  MarkRowIterators(m_document);
  return true;
}

bool RTFTemplate::ReadTemplate(const CLunexString& path, ERTFTemplateCut& cut) {
  if (!Read(path)) return false;
  cut = CutTemplateBody(m_document);
  return cut == ERTFTemplateCut::Cut;
}

void RTFTemplate::Clear(bool emptyDocument) {
  m_outsidePictureSize = 0;
  if (emptyDocument) m_document.clear();
}

bool RTFTemplate::Replace(const CLunexString& search, const CLunexString& replacement) {
  if (search.empty()) return false;
  const size_t found = m_document.find(search);
  if (found == CLunexString::npos) return false;
  m_document.replace(found, search.size(), replacement);
  return true;
}

bool RTFTemplate::AppendDocument(const RTFTemplate& other, bool pageBreak, const CLunexString& separator) {
  const size_t last = m_document.rfind('}');
  if (last == CLunexString::npos) return false;
  m_document.erase(last);
  if (pageBreak) m_document += "\r\n\\page \r\n";
  if (!separator.empty()) m_document += "\r\n" + separator + " \r\n";
  const bool noHeader = StoreValue("TEMP.NO_RTF_HEADER") == "NO_RTF_HEADER";
  m_document += noHeader ? other.m_document : other.GetBody();
  m_document += "\r\n}\r\n";
  m_outsidePictureSize += other.m_outsidePictureSize;
  // A document appended to itself already holds its pictures.
  if (&other != this) m_linkedPictures.insert(other.m_linkedPictures.begin(), other.m_linkedPictures.end());
  return true;
}

bool RTFTemplate::Write(const CLunexString& path) {
  CLunexString shownPath = path;
  // The count of separators turned does not matter.
  (void)shownPath.Replace('/', '\\');
  bool picturesCopied = true;
  if (!m_linkedPictures.empty()) {
    const size_t separator = shownPath.rfind('\\');
    CLunexString folder = "rtfpics";
    if (separator != CLunexString::npos) {
      CLunexString baseName = shownPath.substr(separator + 1);
      const size_t dot = baseName.rfind('.');
      if (dot != CLunexString::npos) baseName.erase(dot);
      folder = CLunexString(shownPath.substr(0, separator + 1)) + baseName;
    }
    CLunexString fieldFolder = folder;
    // The counts of replacements do not matter: a document without the mark links no folder.
    (void)fieldFolder.Replace("\\", "\\\\\\\\");
    (void)m_document.Replace("~~PICTUREFOLDER~~", fieldFolder.c_str());
    CLunexString systemFolder = folder;
    // The count of separators turned does not matter.
    (void)systemFolder.Replace('\\', '/');
    // An existing folder is fine; a missing one that cannot be made fails the copies below.
    (void)CreateFolderAtPath(systemFolder);
    for (const auto& [source, target] : m_linkedPictures) {
      CLunexString systemSource = source;
      // The count of separators turned does not matter.
      (void)systemSource.Replace('\\', '/');
      if (!CopyFileAtPath(systemSource, systemFolder + "/" + target, false)) {
        QNLogTrace::GetInstance().GetStream() << "[RTFTemplate: picture copy error: '" << source << "']\n";
        picturesCopied = false;
      }
    }
  }
  // The document is put together first and replaces the file whole: a reference that cannot be
  // expanded or a failed write leaves the previous report as it was.
  std::string document;
  bool written = ForEachRtfPiece(
      m_document, GetReferenceFolder(),
      [&document](std::string_view piece) {
        document += piece;
        return true;
      },
      false);
  written = written && WriteFileVerified(shownPath, document.data(), document.size());
  // The document itself may be complete while a picture it links is missing; that is no success.
  written = written && picturesCopied;
  if (!written)
    QNLogTrace::GetInstance().GetStream() << "[RTFTemplate: write error: '" << shownPath << "']\n";
  return written;
}
