// QNirrXMLFormaterTest.cpp - tests of the XML pretty-printer.
#include "foundation/xml/QNirrXMLFormater.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/tests/support/LoggedFolderTest.h"

namespace {

class QNirrXMLFormaterTest : public LoggedFolderTest {
protected:
  QNirrXMLFormaterTest() : LoggedFolderTest("xmlformat") {}

  // Formats the document and answers the output ("<failed>" when Format said false).
  std::string Formatted(const std::string& document, bool escape) {
    // Every call uses the same two files, so the table tests overwrite the input of the row
    // before. On failure out.xml is not read, which keeps output left by an earlier row from
    // passing as a result.
    WriteBytes(PathOf("in.xml"), document);
    irr::io::QNirrXMLFormater formater;
    if (!formater.Format(PathOf("in.xml"), PathOf("out.xml"), escape)) return "<failed>";
    return ReadBytes(PathOf("out.xml"));
  }
};

// An element that holds only text stays on one line; a child element starts a new line with one
// tab per level, and then the parent's end tag gets its own line. In "<p>a<b>c</b></p>" the "a" is
// lost because b follows it directly, while a comment in between gets it written first. The line
// break before the root comes even without a declaration, so that output starts with "\n".
TEST_F(QNirrXMLFormaterTest, LayoutOfElementsTextsAndMarkup) {
  const std::string decl = "<?xml version=\"1.0\"?>";
  struct {
    const char* label;
    std::string input;
    std::string output;
  } cases[] = {
      {"text-only element on one line", decl + "<p>a</p>", decl + "\n<p>a</p>"},
      {"text before a child is dropped", decl + "<p>a<b>c</b></p>", decl + "\n<p>\n\t<b>c</b>\n</p>"},
      {"text before a comment survives", decl + "<p>a<!--k--><b>c</b></p>",
       decl + "\n<p>a<!--k-->\n\t<b>c</b>\n</p>"},
      {"cdata keeps its section", decl + "<p><![CDATA[x<y]]></p>", decl + "\n<p><![CDATA[x<y]]>\n</p>"},
      {"one tab per level", decl + "<r>\n  <a>\n    <b>1</b>\n  </a>\n  <c/>\n</r>",
       decl + "\n<r>\n\t<a>\n\t\t<b>1</b>\n\t</a>\n\t<c/>\n</r>"},
      {"attributes are kept in order", decl + "<r x=\"1\" y=\"2\"/>", decl + "\n<r x=\"1\" y=\"2\"/>"},
      {"no declaration: nothing copied twice", "<r><a>1</a></r>", "\n<r>\n\t<a>1</a>\n</r>"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.label);
    EXPECT_EQ(Formatted(entry.input, false), entry.output);
  }
}

// The input entities reach the formatter decoded, so the flag decides whether they are encoded
// again: "x&lt;y" comes back as it was with true and as "x<y" with false.
TEST_F(QNirrXMLFormaterTest, EscapeFlagAppliesToAttributesAndInlineText) {
  const std::string input = "<?xml version=\"1.0\"?><r a=\"x&lt;y\"><p>1 &amp; 2</p></r>";
  EXPECT_EQ(Formatted(input, true), "<?xml version=\"1.0\"?>\n<r a=\"x&lt;y\">\n\t<p>1 &amp; 2</p>\n</r>");
  EXPECT_EQ(Formatted(input, false), "<?xml version=\"1.0\"?>\n<r a=\"x<y\">\n\t<p>1 & 2</p>\n</r>");
}

// The word HTML in the prolog switches these rules on. A br becomes a bare "<br>" inside the
// running text, with its end tag swallowed, whereas img is closed as "/>" even if the input had a
// separate end tag. The nobr element starts at column 0, without the tab its level would call for.
TEST_F(QNirrXMLFormaterTest, HtmlInlineAndVoidElements) {
  const std::string doctype = "<!DOCTYPE HTML>";
  struct {
    const char* label;
    std::string input;
    std::string output;
  } cases[] = {
      {"br joins the text, attributes dropped", doctype + "<p>a<br class=\"x\"/>b</p>",
       doctype + "\n<p>a<br>b</p>"},
      {"br with an end tag", doctype + "<p>a<br></br>b</p>", doctype + "\n<p>a<br>b</p>"},
      {"sub and sup stay inline", doctype + "<p>m<sup>2</sup> H<sub>2</sub>O</p>",
       doctype + "\n<p>m<sup>2</sup> H<sub>2</sub>O</p>"},
      {"void elements self-closed", doctype + "<html><img src=\"i.png\"></img><p>t</p></html>",
       doctype + "\n<html>\n\t<img src=\"i.png\"/>\n\t<p>t</p>\n</html>"},
      {"nobr writes without breaks", doctype + "<div><nobr><a>1</a><b>2</b></nobr></div>",
       doctype + "\n<div>\n<nobr><a>1</a><b>2</b></nobr>\n</div>"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.label);
    EXPECT_EQ(Formatted(entry.input, false), entry.output);
  }
  // Without "HTML" in the prolog br is an ordinary element.
  EXPECT_EQ(Formatted("<?xml version=\"1.0\"?><p>a<br/></p>", false),
            "<?xml version=\"1.0\"?>\n<p>\n\t<br/>\n</p>");
}

// The input has to be opened before the output is created, or a failed call would leave an empty
// out.xml behind.
TEST_F(QNirrXMLFormaterTest, UnreadableInputWritesNothing) {
  irr::io::QNirrXMLFormater formater;
  EXPECT_FALSE(formater.Format(PathOf("absent.xml"), PathOf("out.xml"), false));
  EXPECT_FALSE(std::filesystem::exists(PathOf("out.xml")));
}

TEST_F(QNirrXMLFormaterTest, BrokenInputFails) {
  EXPECT_EQ(Formatted("<?xml version=\"1.0\"?><a><b></a>", false), "<failed>");
}

}  // namespace
