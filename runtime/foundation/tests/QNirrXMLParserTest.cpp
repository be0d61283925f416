// QNirrXMLParserTest.cpp - tests of the XML event parser and its four byte sources.
#include "foundation/xml/QNirrXMLParser.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "foundation/crypt/QNCryptCompress.h"
#include "foundation/tests/support/LoggedFolderTest.h"
#include "foundation/xml/QNirrXMLReaders.h"

namespace {

// Writes every event as a short token, so a whole parse reads as one line.
class CXmlEventTrace : public irr::io::QNirrXMLParser {
public:
  // Attributes are read here because they are available only during the start event. The start tag
  // of r in the sample document gives "S(r@0 a=1 b=x&y)": depth 0 for the root and the entity
  // already decoded.
  void OnElementStart(const CLunexString& name, bool empty) override {
    m_trace += "S(" + Plain(name) + (empty ? ",empty" : "") + "@" + std::to_string(GetDepth());
    for (int index = 0; index < GetAttributeCount(); ++index) {
      m_trace += std::string(" ") + GetAttributeName(index) + "=" + GetAttributeValue(index);
    }
    m_trace += ")";
    // The throw comes after the token is written, so the trace still shows the element whose
    // handler failed.
    if (name == m_throwOn) throw std::runtime_error("handler failure");
  }
  // The depth at the end event equals the one at the start event: t gives S(t@1) and E(t@1). A
  // self-closed element has no end event, only the "empty" mark at its start.
  void OnElementEnd(const CLunexString& name) override {
    m_trace += "E(" + Plain(name) + "@" + std::to_string(GetDepth()) + ")";
  }
  void OnText(const CLunexString& text) override { m_trace += "T(" + Plain(text) + ")"; }
  void OnComment(const CLunexString& text) override { m_trace += "C(" + Plain(text) + ")"; }
  void OnCData(const CLunexString& text) override { m_trace += "D(" + Plain(text) + ")"; }
  void OnUnknown(const CLunexString& text) override { m_trace += "U(" + Plain(text) + ")"; }
  void OnOther(const CLunexString& text) override { m_trace += "O(" + Plain(text) + ")"; }
  static const std::string& Plain(const CLunexString& text) { return text; }

  std::string m_trace;
  // Empty means no throw, since no element has an empty name.
  std::string m_throwOn;
};

// Holds one node of each kind the trace can show, plus entities in an attribute and in a text. The
// declaration and the line break behind it produce no event, so the expected trace begins with the
// DOCTYPE.
const char kXmlTraceDocument[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE r>"
    "<r a=\"1\" b=\"x&amp;y\"><e/><t>one &lt;two&gt;</t><!--note--><c><![CDATA[<raw>]]></c><?pi data?></r>";
const char kXmlTraceExpected[] =
    "U(DOCTYPE r)S(r@0 a=1 b=x&y)S(e,empty@1)S(t@1)T(one <two>)E(t@1)C(note)S(c@1)D(<raw>)E(c@1)"
    "O(pi data)E(r@0)";

class QNirrXMLParserTest : public LoggedFolderTest {
protected:
  QNirrXMLParserTest() : LoggedFolderTest("xmlparser") {}

  // A failed ASSERT here leaves only this helper, not the calling test. The result of gzclose is
  // checked as well because the last compressed bytes are written there.
  void WriteGzip(const std::string& path, const std::string& bytes) {
    gzFile file = gzopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())),
              static_cast<int>(bytes.size()));
    ASSERT_EQ(gzclose(file), Z_OK);
  }
};

TEST_F(QNirrXMLParserTest, EventsOfEveryNodeKindInDocumentOrder) {
  CXmlEventTrace parser;
  EXPECT_TRUE(parser.ParseString(kXmlTraceDocument));
  EXPECT_EQ(parser.m_trace, kXmlTraceExpected);
  // -1 stands for "outside the root", as the root itself has depth 0.
  EXPECT_EQ(parser.GetDepth(), -1);
  EXPECT_EQ(parser.GetLastStartDepth(), -1);
}

TEST_F(QNirrXMLParserTest, EverySourceKindDeliversTheSameEvents) {
  const std::string plain = PathOf("plain.xml");
  const std::string zipped = PathOf("zipped.zxml");
  const std::string container = PathOf("container.xml");
  WriteBytes(plain, kXmlTraceDocument);
  WriteGzip(zipped, kXmlTraceDocument);
  QNCryptCompress writer;
  ASSERT_TRUE(writer.WriteStringToFile(CLunexString(kXmlTraceDocument), container));
  // Makes sure the container is really encoded. If its bytes began like the plain text, the
  // container case would prove no more than the plain file case.
  ASSERT_NE(ReadBytes(container).substr(0, 10), std::string(kXmlTraceDocument).substr(0, 10));

  // Reading uses a second codec object, so the decoding cannot lean on state left over from
  // writing.
  QNCryptCompress codec;
  struct {
    const char* label;
    std::function<bool(CXmlEventTrace&)> parse;
  } cases[] = {
      {"plain file", [&](CXmlEventTrace& p) { return p.ParseFile(plain); }},
      {"gzip file", [&](CXmlEventTrace& p) { return p.ParseCompressedFile(zipped); }},
      {"container", [&](CXmlEventTrace& p) { return p.ParseEncryptedFile(container, &codec); }},
      {"plain file with codec", [&](CXmlEventTrace& p) { return p.ParseEncryptedFile(plain, &codec); }},
      {"plain file without codec", [&](CXmlEventTrace& p) { return p.ParseEncryptedFile(plain, nullptr); }},
      {"string", [&](CXmlEventTrace& p) { return p.ParseString(kXmlTraceDocument); }},
  };
  // All six ways must give the same trace. A plain file given to ParseEncryptedFile is read as it
  // is, with or without a codec.
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.label);
    CXmlEventTrace parser;
    EXPECT_TRUE(entry.parse(parser));
    EXPECT_EQ(parser.m_trace, kXmlTraceExpected);
  }
  // A container read as a plain file is no XML.
  CXmlEventTrace raw;
  EXPECT_FALSE(raw.ParseEncryptedFile(container, nullptr));
}

TEST_F(QNirrXMLParserTest, PiecesCutAnywhereDeliverTheEventsOfTheWholeText) {
  const std::string document = kXmlTraceDocument;
  // Every cut: inside a start tag, an attribute value, an entity, a comment, a CDATA section.
  for (size_t cut = 0; cut <= document.size(); ++cut) {
    SCOPED_TRACE(cut);
    CXmlEventTrace parser;
    parser.BeginPieces();
    EXPECT_TRUE(parser.ParsePiece(std::string_view(document).substr(0, cut)));
    EXPECT_TRUE(parser.ParsePiece(std::string_view(document).substr(cut)));
    EXPECT_TRUE(parser.EndPieces());
    EXPECT_EQ(parser.m_trace, kXmlTraceExpected);
    EXPECT_EQ(parser.GetDepth(), -1);
  }
  // The depth carries over: after the first piece the parser is inside r and t.
  CXmlEventTrace inside;
  inside.BeginPieces();
  EXPECT_TRUE(inside.ParsePiece("<r><t>"));
  EXPECT_TRUE(inside.ParsePiece("x"));
  // r has depth 0 and t has depth 1; both are still open between the pieces.
  EXPECT_EQ(inside.GetDepth(), 1);
  EXPECT_TRUE(inside.ParsePiece("</t></r>"));
  EXPECT_TRUE(inside.EndPieces());
  EXPECT_EQ(inside.m_trace, "S(r@0)S(t@1)T(x)E(t@1)E(r@0)");
}

TEST_F(QNirrXMLParserTest, PiecesOfABadOrUnfinishedDocumentFail) {
  StartLog();
  CXmlEventTrace unfinished;
  unfinished.BeginPieces();
  // True from ParsePiece only says that nothing is wrong so far. That r was never closed shows up
  // in EndPieces.
  EXPECT_TRUE(unfinished.ParsePiece("<r><a/>"));
  EXPECT_FALSE(unfinished.EndPieces());
  EXPECT_EQ(unfinished.m_trace, "S(r@0)S(a,empty@1)");
  EXPECT_NE(StopLog().find("parse error in node #2"), std::string::npos);

  CXmlEventTrace broken;
  broken.BeginPieces();
  EXPECT_TRUE(broken.ParsePiece("<r><a>"));
  // The end tag does not match the open a. From here on the failure sticks: the next piece is
  // refused although "<c/>" is well formed, and no further event is delivered.
  EXPECT_FALSE(broken.ParsePiece("</b></r>"));
  EXPECT_FALSE(broken.ParsePiece("<c/>"));
  EXPECT_FALSE(broken.EndPieces());
  EXPECT_EQ(broken.m_trace, "S(r@0)S(a@1)");
  EXPECT_FALSE(broken.HasOpenPieces());

  // Pieces are refused unless BeginPieces was called first.
  CXmlEventTrace none;
  EXPECT_FALSE(none.ParsePiece("<r/>"));
  EXPECT_FALSE(none.EndPieces());
  EXPECT_EQ(none.m_trace, "");
}

TEST_F(QNirrXMLParserTest, ASourceLargerThanOneReadStreamsWhole) {
  std::string document = "<list>";
  // Roughly 20 bytes per item add up to about 99 KB for the whole document.
  for (int index = 0; index < 5000; ++index) document += "<i n=\"" + std::to_string(index) + "\">text</i>";
  document += "</list>";
  WriteBytes(PathOf("large.xml"), document);
  struct CCounter : irr::io::QNirrXMLParser {
    void OnElementStart(const CLunexString& name, bool) override {
      // The count advances only when n equals it, so order matters as well as number. If the item
      // with n=7 were lost, the count would stay at 7 to the end.
      if (name == "i" && GetAttributeValueSafe("n") == std::to_string(m_count)) ++m_count;
    }
    int m_count = 0;
  } counter;
  EXPECT_TRUE(counter.ParseFile(PathOf("large.xml")));
  EXPECT_EQ(counter.m_count, 5000);
}

// The node number in the log line counts element starts, not all events: "<a><b>x</b>" delivers
// four events and reports #2. Text without any markup fails at #0. An empty document and a lone
// declaration also answer false, but without a log line.
TEST_F(QNirrXMLParserTest, OutcomesAndLogLinesOfBadInput) {
  struct {
    const char* label;
    std::string document;
    bool result;
    std::string trace;
    std::string logLine;  // empty: no log line at all
  } cases[] = {
      {"single self-closed element", "<only/>", true, "S(only,empty@0)", ""},
      {"empty document", "", false, "", ""},
      {"declaration only", "<?xml version=\"1.0\"?>", false, "", ""},
      {"mismatched end tag", "<a><b></a>", false, "S(a@0)S(b@1)",
       "QNirrXMLParser::execParser(): parse error in node #2\n"},
      {"truncated document", "<a><b>x</b>", false, "S(a@0)S(b@1)T(x)E(b@1)",
       "QNirrXMLParser::execParser(): parse error in node #2\n"},
      {"garbage", "no xml at all", false, "", "QNirrXMLParser::execParser(): parse error in node #0\n"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.label);
    StartLog();
    CXmlEventTrace parser;
    EXPECT_EQ(parser.ParseString(entry.document), entry.result);
    EXPECT_EQ(parser.m_trace, entry.trace);
    const std::string log = StopLog();
    // For the quiet rows the parser's name must be absent from the log altogether, not just this
    // particular message.
    if (entry.logLine.empty()) {
      EXPECT_EQ(log.find("execParser"), std::string::npos) << log;
    } else {
      EXPECT_NE(log.find(entry.logLine), std::string::npos) << log;
    }
  }
}

TEST_F(QNirrXMLParserTest, MissingFileFailsQuietly) {
  StartLog();
  CXmlEventTrace parser;
  EXPECT_FALSE(parser.ParseFile(PathOf("absent.xml")));
  EXPECT_FALSE(parser.ParseCompressedFile(PathOf("absent.zxml")));
  QNCryptCompress codec;
  EXPECT_FALSE(parser.ParseEncryptedFile(PathOf("absent.xml"), &codec));
  EXPECT_EQ(parser.m_trace, "");
  // A file that cannot be opened is told apart from a bad document: the result is false in both
  // cases, but the parse error line belongs to the bad document only.
  EXPECT_EQ(StopLog().find("execParser"), std::string::npos);
}

TEST_F(QNirrXMLParserTest, HandlerExceptionStopsTheParse) {
  StartLog();
  CXmlEventTrace parser;
  parser.m_throwOn = "b";
  // The exception does not reach the caller; it is turned into the result false and the usual log
  // line. The element b was counted before its handler ran, hence node #2, and c is never
  // delivered.
  EXPECT_FALSE(parser.ParseString("<a><b/><c/></a>"));
  EXPECT_EQ(parser.m_trace, "S(a@0)S(b,empty@1)");
  EXPECT_NE(StopLog().find("QNirrXMLParser::execParser(): parse error in node #2\n"), std::string::npos);
  // The parser is usable again afterwards.
  parser.m_throwOn.clear();
  // The trace belongs to the test class and keeps growing over several parses, so it is cleared by
  // hand.
  parser.m_trace.clear();
  EXPECT_TRUE(parser.ParseString("<a/>"));
}

// 1000 levels parse; the next one ends the parse as a parse error, with no event of it delivered.
TEST_F(QNirrXMLParserTest, NestingBeyondTheLimitIsAParseError) {
  // Ties the literals 999, 1000 and 1001 and the log texts below to the constant; a changed limit
  // stops the build here instead of failing further down.
  static_assert(kMaxXmlElementDepth == 1000);
  auto nested = [](int levels) {
    std::string document;
    for (int level = 0; level < levels; ++level) document += "<d>";
    for (int level = 0; level < levels; ++level) document += "</d>";
    return document;
  };
  struct CDepthProbe : irr::io::QNirrXMLParser {
    void OnElementStart(const CLunexString&, bool) override { m_deepest = std::max(m_deepest, GetDepth()); }
    int m_deepest = -1;
  };
  CDepthProbe fits;
  EXPECT_TRUE(fits.ParseString(nested(1000)));
  // Depth starts at 0, so the 1000th level is 999.
  EXPECT_EQ(fits.m_deepest, 999);

  StartLog();
  CDepthProbe deeper;
  EXPECT_FALSE(deeper.ParseString(nested(1001)));
  EXPECT_EQ(deeper.m_deepest, 999);
  const std::string log = StopLog();
  EXPECT_NE(log.find("elements nested deeper than 1000\n"), std::string::npos) << log;
  // The refused element is not counted, unlike one whose handler throws: 1000 starts were
  // delivered and the number is 1000.
  EXPECT_NE(log.find("QNirrXMLParser::execParser(): parse error in node #1000\n"), std::string::npos) << log;
}

// A gzip file that inflates beyond the bound, or a container whose plain text does, is no
// document: the parse reports nothing of it and fails with the parse error line; below the bound
// the same files parse.
TEST_F(QNirrXMLParserTest, InflatingSourcesStopAtTheSizeBound) {
  std::string big = "<r>";
  // 3 MiB of blanks against a bound of 1 MiB puts the limit in the middle of the text, long after
  // the start tag of r.
  big += std::string(size_t{3} << 20, ' ');
  big += "<e/></r>";
  WriteGzip(PathOf("bomb.zxml"), big);
  // A container compresses as well as gzip does: 3 MiB of blanks take a few kilobytes.
  QNCryptCompress writer;
  ASSERT_TRUE(writer.WriteStringToFile(CLunexString(big), PathOf("bomb.dat")));
  // The file itself is far smaller than the 1 MiB bound, so only a check on the inflated size can
  // stop it.
  ASSERT_LT(ReadBytes(PathOf("bomb.zxml")).size(), size_t{64} << 10);
  QNCryptCompress codec;
  struct {
    const char* label;
    std::function<bool(CXmlEventTrace&)> parse;
    const char* reason;
  } cases[] = {
      {"gzip", [&](CXmlEventTrace& p) { return p.ParseCompressedFile(PathOf("bomb.zxml")); },
       "inflates beyond"},
      {"container", [&](CXmlEventTrace& p) { return p.ParseEncryptedFile(PathOf("bomb.dat"), &codec); },
       "decodes beyond"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.label);
    // The bound is a static setting that holds for both kinds of source, containers included.
    QNirrZXML::QNirrZXMLReader::SetMaxInflatedSize(size_t{1} << 20);
    StartLog();
    CXmlEventTrace parser;
    EXPECT_FALSE(entry.parse(parser));
    // Even the start of r, which lies within the first bytes, is not delivered: the size is
    // settled before the first event.
    EXPECT_EQ(parser.m_trace, "");
    const std::string log = StopLog();
    EXPECT_NE(log.find(entry.reason), std::string::npos) << log;
    EXPECT_NE(log.find("QNirrXMLParser::execParser(): parse error in node #0\n"), std::string::npos) << log;

    // With 0 the 3 MiB document parses whole. The setting outlives the parser, so it has to be put
    // back before the next row and the next test; the checks above are EXPECTs, which do not leave
    // the loop early.
    QNirrZXML::QNirrZXMLReader::SetMaxInflatedSize(0);
    CXmlEventTrace whole;
    EXPECT_TRUE(entry.parse(whole));
    // Only the beginning is compared, which leaves open how the long run of blanks is reported.
    EXPECT_EQ(whole.m_trace.substr(0, 5), "S(r@0");
  }
}

TEST_F(QNirrXMLParserTest, ExternalEntitiesAreNeverRead) {
  // The content is in capitals and the file name in small letters, so a file name that turns up in
  // the trace does not count as a hit.
  WriteBytes(PathOf("secret.txt"), "SECRET");
  const std::string document =
      "<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + PathOf("secret.txt") + "\">]><r>&x;</r>";
  CXmlEventTrace parser;
  // The parser may refuse the document; the file's text must not appear either way.
  (void)parser.ParseString(document);
  EXPECT_EQ(parser.m_trace.find("SECRET"), std::string::npos) << parser.m_trace;
}

TEST_F(QNirrXMLParserTest, AttributeAccessOutsideTheRange) {
  struct CProbe : irr::io::QNirrXMLParser {
    void OnElementStart(const CLunexString&, bool) override {
      // Access by index answers null on both sides of the range, while access by name answers an
      // empty string for an unknown name and can go straight into std::string. Names are
      // case-sensitive: "K" does not find "k".
      m_ok = GetAttributeCount() == 1 && GetAttributeName(1) == nullptr && GetAttributeValue(-1) == nullptr &&
             std::string(GetAttributeValueSafe("missing")).empty() &&
             std::string(GetAttributeValueSafe("k")) == "v" &&
             std::string(GetAttributeValueSafe("K")).empty();
    }
    // Starts as false, so the test also fails if the handler is never called.
    bool m_ok = false;
  } probe;
  EXPECT_TRUE(probe.ParseString("<a k=\"v\"/>"));
  EXPECT_TRUE(probe.m_ok);
  // The attributes are gone once the parse is over.
  EXPECT_EQ(probe.GetAttributeCount(), 0);
}

TEST_F(QNirrXMLParserTest, EscapeXmlReplacesTheFourMarkupCharacters) {
  irr::io::QNirrXMLParser parser;
  // Text that is already escaped gets escaped again: "e&amp;" becomes "e&amp;amp;", so a second
  // call on the same text would change it once more. The ampersands that the replacements bring in
  // must not be replaced themselves, or "<" would end up as "&amp;lt;".
  CLunexString text = "a&b\"c<d>e&amp;";
  EXPECT_EQ(parser.EscapeXml(text), "a&amp;b&quot;c&lt;d&gt;e&amp;amp;");
  // The argument is rewritten in place, and the return value has the same content.
  EXPECT_EQ(text, "a&amp;b&quot;c&lt;d&gt;e&amp;amp;");
}

}  // namespace
