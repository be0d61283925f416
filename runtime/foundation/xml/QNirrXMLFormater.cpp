// QNirrXMLFormater.cpp - the pretty-printer's handlers and its file handling.
#include "foundation/xml/QNirrXMLFormater.h"

#include <cstring>

#include "foundation/files/FileUtil.h"
#include "foundation/log/QNLogTrace.h"

namespace irr::io {

namespace {

bool IsFormaterInlineElement(const CLunexString& name) {
  return name == "br" || name == "sub" || name == "sup";
}

bool IsFormaterVoidElement(const CLunexString& name) {
  return name == "link" || name == "meta" || name == "input" || name == "img" || name == "option";
}

// The text before the first ">" counts as prolog only when it is a declaration or document type;
// a document that begins with its root element has none (the parse writes that element).
bool IsFormaterProlog(const CLunexString& text) {
  const size_t start = text.find_first_not_of(" \t\r\n");
  return start != std::string::npos && start + 1 < text.size() && text[start] == '<' &&
         (text[start + 1] == '?' || text[start + 1] == '!');
}

}  // namespace

QNirrXMLFormater::~QNirrXMLFormater() = default;

bool QNirrXMLFormater::Format(const CLunexString& inPath, const CLunexString& outPath, bool escape) {
  m_escape = escape;
  m_noBreak = false;
  m_html = false;
  m_justOpened = false;
  m_afterMarkup = false;
  m_inlineSettlePending = false;
  m_pendingInline.Empty();
  m_lastText.Empty();
  m_openElements.clear();
  m_prolog.Empty();

  std::FILE* input = FOpenUtf8(inPath, "rb");
  if (input == nullptr) return false;
  for (int ch = std::fgetc(input); ch != EOF; ch = std::fgetc(input)) {
    m_prolog += static_cast<char>(ch);
    if (ch == '>') break;
  }
  std::fclose(input);
  if (!IsFormaterProlog(m_prolog)) m_prolog.Empty();

  // The output is put together in memory and replaces the file whole, so a failed write leaves
  // the previous file as it was.
  m_output.Empty();
  Write(m_prolog);
  m_html = m_prolog.Find("HTML") >= 0;
  bool result = ParseFile(inPath);
  if (!WriteFileVerified(outPath, m_output.data(), m_output.size())) {
    QNLogTrace::GetInstance().GetStream() << "QNirrXMLFormater::Format(): cannot write '" << outPath << "'\n";
    result = false;
  }
  m_output.Empty();
  return result;
}

CLunexString QNirrXMLFormater::IndentationText() const {
  CLunexString text;
  if (m_noBreak) return text;
  text += '\n';
  for (size_t level = 1; level < m_openElements.size(); ++level) text += '\t';
  return text;
}

void QNirrXMLFormater::Write(const CLunexString& text) { m_output += text; }

CLunexString QNirrXMLFormater::Escaped(const CLunexString& text) {
  CLunexString copy(text);
  return m_escape ? EscapeXml(copy) : copy;
}

void QNirrXMLFormater::SettleInlineElement() {
  if (!m_inlineSettlePending) return;
  m_inlineSettlePending = false;
  m_lastStartDepth = m_depth;
}

void QNirrXMLFormater::OnElementStart(const CLunexString& name, bool empty) {
  SettleInlineElement();
  bool writeEmpty = empty;
  if (m_html) {
    if (IsFormaterInlineElement(name)) {
      m_pendingInline += "<" + name + ">";
      if (empty) {
        // No end follows: the loop lowers the depth itself.
        if (name != "br") m_pendingInline += "</" + name + ">";
        m_inlineSettlePending = true;
      } else {
        --m_depth;
      }
      return;
    }
    if (IsFormaterVoidElement(name)) writeEmpty = true;
    if (name == "nobr") {
      Write(IndentationText());
      m_noBreak = true;
    }
  }

  m_openElements.push_back(name);
  CLunexString tag = IndentationText();
  tag += '<';
  tag += name;
  for (int index = 0; index < GetAttributeCount(); ++index) {
    tag += ' ';
    tag += GetAttributeName(index);
    tag += "=\"";
    tag += Escaped(GetAttributeValue(index));
    tag += '"';
  }
  if (writeEmpty) {
    tag += "/>";
    m_openElements.pop_back();
    m_justOpened = false;
    // A void element written self-closed whose end tag still follows: that end writes nothing.
    if (!empty) m_voidEndsPending.push_back(name);
  } else {
    tag += '>';
    m_pendingInline.Empty();
    m_justOpened = true;
  }
  Write(tag);
  m_afterMarkup = false;
  m_lastText.Empty();
}

void QNirrXMLFormater::OnElementEnd(const CLunexString& name) {
  SettleInlineElement();
  if (m_html) {
    if (name == "sub" || name == "sup") {
      m_pendingInline += "</" + name + ">";
      ++m_depth;
      return;
    }
    if (name == "br") {
      ++m_depth;
      return;
    }
    if (!m_voidEndsPending.empty() && m_voidEndsPending.back() == name) {
      m_voidEndsPending.pop_back();
      return;
    }
  }

  bool popped = false;
  while (!m_openElements.empty() && m_openElements.back() != name) {
    m_openElements.pop_back();
    popped = true;
  }
  if (m_justOpened && m_depth == m_lastStartDepth && !popped) {
    Write(m_pendingInline + "</" + name + ">");
  } else {
    Write(IndentationText() + "</" + name + ">");
  }
  m_justOpened = false;
  m_afterMarkup = false;
  if (!m_openElements.empty()) m_openElements.pop_back();
  if (m_html && name == "nobr") m_noBreak = false;
}

void QNirrXMLFormater::OnText(const CLunexString& text) {
  SettleInlineElement();
  bool inlined = false;
  if (m_justOpened && m_depth == m_lastStartDepth) {
    // Escaped piece by piece, so the inline markup of br, sub and sup stays markup.
    m_pendingInline += Escaped(text);
    inlined = true;
  } else {
    m_justOpened = false;
  }
  // Inline text is written with its end tag; writing it here as well would double it.
  if (m_afterMarkup || (m_noBreak && !inlined)) {
    Write(text);
  } else {
    m_lastText = text;
  }
}

void QNirrXMLFormater::WriteMarkup(const char* open, const CLunexString& text, const char* close) {
  if (m_depth < 0) return;
  if (!m_afterMarkup) Write(m_lastText);
  Write(open + text + close);
  m_afterMarkup = true;
  m_justOpened = false;
}

void QNirrXMLFormater::OnComment(const CLunexString& text) {
  SettleInlineElement();
  WriteMarkup("<!--", text, "-->");
}

void QNirrXMLFormater::OnCData(const CLunexString& text) {
  SettleInlineElement();
  WriteMarkup("<![CDATA[", text, "]]>");
}

}  // namespace irr::io
