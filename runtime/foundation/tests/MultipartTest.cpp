// MultipartTest.cpp - tests of the multipart form parser.
#include "foundation/web/Multipart.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MultipartTest, FileAndEncodingLinesGiveCompanionEntries) {
  // The parser gets no boundary argument and takes the delimiter "--XyZ" from the first line of
  // the body. In the upload part "filename" stands before "name", so a plain search for "name="
  // would hit the wrong attribute. Header names come in mixed case, and the blanks before "base64"
  // must be dropped.
  const CLunexString body =
      "--XyZ\r\n"
      "Content-Disposition: form-data; name=\"title\"\r\n"
      "\r\n"
      "Pump 7\r\n"
      "--XyZ\r\n"
      "content-disposition: form-data; filename=\"a b.txt\"; name=\"upload\"\r\n"
      "Content-Type: text/plain\r\n"
      "CONTENT-ENCODING:   base64\r\n"
      "\r\n"
      "QUJD\r\n"
      "--XyZ\r\n"
      "Content-Disposition: form-data; name=\"empty\"\r\n"
      "\r\n"
      "\r\n"
      "--XyZ--\r\n";
  CFormValueMap values;
  ASSERT_TRUE(ParseMultipartForm(body, values));
  // Comparing the whole map also shows that Content-Type makes no entry and that the base64 text
  // "QUJD" is handed on undecoded.
  const CFormValueMap expected = {{"title", "Pump 7"},
                                  {"upload", "QUJD"},
                                  {"upload__filename", "a b.txt"},
                                  {"upload__encoding", "base64"},
                                  {"empty", ""}};
  EXPECT_EQ(values, expected);
}

// The length 6 is given because a bare literal would end at its NUL: a, NUL, b, CR, LF, c.
TEST(MultipartTest, ValuesKeepEveryByte) {
  // A NUL byte, a line break and a boundary look-alike not followed by "\r\n" or "-" all belong
  // to the value.
  const std::string value = std::string("a\0b\r\nc", 6) + "\r\n--Bx tail";
  // The closing "--B--" has no line break after it and still ends the form properly.
  const CLunexString body =
      "--B\r\nContent-Disposition: form-data; name=\"bin\"\r\n\r\n" + value + "\r\n--B--";
  CFormValueMap values;
  ASSERT_TRUE(ParseMultipartForm(body, values));
  EXPECT_EQ(values["bin"], value);
}

TEST(MultipartTest, MalformedPartsAreSkippedAndTheRestIsRead) {
  const CLunexString body =
      "--B\r\n"
      "Content-Disposition: form-data; name=\"noblank\"\r\n"  // header never ends inside the part
      "--B\r\n"
      "Content-Disposition: form-data; name=\"open\r\n"  // quote not closed on the line
      "\r\n"
      "lost\r\n"
      "--B\r\n"
      "X-Other: name=\"not-a-disposition\"\r\n"
      "\r\n"
      "nameless\r\n"
      "--B\r\n"
      "Content-Disposition: form-data; name=\"good\"\r\n"
      "\r\n"
      "kept\r\n"
      "--B\r\n"
      "Content-Disposition: form-data; name=\"good\"\r\n"
      "\r\n"
      "second\r\n"
      "--B--";
  CFormValueMap values;
  ASSERT_TRUE(ParseMultipartForm(body, values));
  // Both last parts are named "good" and the first one wins. The broken parts before them neither
  // make entries nor turn the result into a failure.
  const CFormValueMap expected = {{"good", "kept"}};
  EXPECT_EQ(values, expected);
}

TEST(MultipartTest, BodiesThatAreNotWholeAreErrors) {
  struct CCase {
    const char* body;
    // What the map holds although the parser returns false: entries read before the fault stay in
    // it.
    CFormValueMap expected;
  };
  const CCase cases[] = {
      {"no boundary", {}},
      {"--B without a line break", {}},
      {"-", {}},
      // The last part has no delimiter after it: its name comes with an empty value.
      {"--B\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--B\r\n"
       "Content-Disposition: form-data; name=\"b\"\r\n\r\ncut off",
       {{"a", "1"}, {"b", ""}}},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.body);
    CFormValueMap values;
    EXPECT_FALSE(ParseMultipartForm(c.body, values));
    EXPECT_EQ(values, c.expected);
  }
}

TEST(MultipartTest, TooManyPartsStopTheParser) {
  CLunexString body = "--B";
  // The "<=" makes one part more than the limit. Each round ends with the delimiter that opens the
  // next part, so appending "--" after the loop closes the form. The names differ, so the map's
  // size counts the parts accepted.
  for (size_t i = 0; i <= kMaxFormFields; ++i)
    body += "\r\nContent-Disposition: form-data; name=\"f" + std::to_string(i) + "\"\r\n\r\nv\r\n--B";
  body += "--";
  CFormValueMap values;
  EXPECT_FALSE(ParseMultipartForm(body, values));
  EXPECT_EQ(values.size(), kMaxFormFields);
}

}  // namespace
