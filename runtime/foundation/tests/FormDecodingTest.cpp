// FormDecodingTest.cpp - tests of the URL and hexadecimal decoders and the URL-encoded form parsers.
#include "foundation/web/FormDecoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CUrlDecodeCase {
  const char* text;
  bool plusIsBlank;
  std::string expected;
};

TEST(FormDecodingTest, UrlDecodeTable) {
  const CUrlDecodeCase cases[] = {
      {"a+b%20c", true, "a b c"},
      {"a+b%20c", false, "a+b c"},  // "%20" is a blank either way
      {"%41%6a%4A", false, "AjJ"},
      {"100%", false, "100"},  // an escape cut off by the end ends the decoding
      {"x%4", false, "x"},
      {"%zz%41", false, "%zzA"},  // not an escape: copied
      {"%4G!", false, "%4G!"},
      {"%00", false, std::string(1, '\0')},
      {"", true, ""},
  };
  for (const CUrlDecodeCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UrlDecode(c.text, c.plusIsBlank), c.expected);
  }
}

struct CPairCase {
  const char* piece;
  const char* name;
  const char* value;
};

struct CPercentPairCase {
  const char* piece;
  bool plusIsBlank;
  const char* name;
  const char* value;
};

TEST(FormDecodingTest, DecodePercentPairTable) {
  const CPercentPairCase cases[] = {
      {"na%6De=v%3Dal+ue", false, "name", "v=al+ue"},  // "+" stays, a decoded "=" is data
      {"%3D=x", false, "=", "x"},
      {"a=b=c", false, "a", "b=c"},
      {"alone", false, "alone", ""},
      {"a=%4", false, "a", ""},
      {"=v", false, "", "v"},
      {"%2=x", false, "%2", "x"},  // "%2=" is no escape: "%" is copied, "=" splits
      // As a browser writes a form: "+" is a blank, "%2B" the plus sign itself.
      {"first+name=Acme+Drives+%2B+Co", true, "first name", "Acme Drives + Co"},
      {"a=++%2B%2b", true, "a", "  ++"},
  };
  for (const CPercentPairCase& c : cases) {
    SCOPED_TRACE(c.piece);
    CLunexString name = "old name";
    CLunexString value = "old value";
    DecodePercentPair(c.piece, name, value, c.plusIsBlank);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(value, c.value);
  }
}

TEST(FormDecodingTest, DecodeHexPairTable) {
  const CPairCase cases[] = {
      {"6e616d65=76616c", "name", "val"},
      {"4A4b=", "JK", ""},
      {"=41", "", "A"},
      {"41=4243X", "A", "BC"},  // a trailing single character ends the decoding
      {"41=42zz43", "A", "B"},  // so does a pair that is not hexadecimal
      {"414=42", "A", ""},
      {"", "", ""},
  };
  for (const CPairCase& c : cases) {
    SCOPED_TRACE(c.piece);
    CLunexString name = "old name";
    CLunexString value = "old value";
    DecodeHexPair(c.piece, name, value);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(value, c.value);
  }
}

TEST(FormDecodingTest, UrlEncodedFormCollectsArraysAndKeepsFirstValues) {
  // x[]=a, x[]=b, x[]=c, n=1, n=2, flag=, written as hexadecimal pairs.
  const CLunexString body = "785b5d=61&785b5d=62&785b5d=63&6e=31&6e=32&&666c6167=";
  CFormValueMap values;
  ASSERT_TRUE(ParseUrlEncodedForm(body, values));
  const CFormValueMap expected = {{"x[0]", "a"},    {"x[1]", "b"}, {"x[2]", "c"},
                                  {"x_COUNT", "2"}, {"n", "1"},    {"flag", ""}};
  EXPECT_EQ(values, expected);
}

TEST(FormDecodingTest, UrlEncodedFormRefusesSubmittedCounters) {
  // x_COUNT=abc, then x[]=v: the counter holds no index, so the element is dropped.
  CFormValueMap values;
  EXPECT_FALSE(ParseUrlEncodedForm("785f434f554e54=616263&785b5d=76", values));
  EXPECT_EQ(values.count("x[1]") + values.count("x[0]"), 0u);
  EXPECT_EQ(values["x_COUNT"], "abc");

  // A counter far beyond what a body may hold cannot push an index into the store.
  values.clear();
  EXPECT_FALSE(ParseUrlEncodedForm("785f434f554e54=39393939393939&785b5d=76", values));
  EXPECT_EQ(values.size(), 1u);
}

TEST(FormDecodingTest, FormDataSplitsAtAmpersandsNotStartingReferences) {
  CFormValueMap values;
  ASSERT_TRUE(ParseFormData("a=1&b=x&#38;y&#x26;z&c=%26+&a=2", values));
  const CFormValueMap expected = {{"a", "1"}, {"b", "x&#38;y&#x26;z"}, {"c", "&+"}};
  EXPECT_EQ(values, expected);
}

// "+" is a blank in a URL-encoded body only when the caller says the body is one; a multipart
// body keeps it in every case, since a browser sends a field's bytes there as they are.
TEST(FormDecodingTest, FormDataReadsPlusAsBlankOnlyWhenAskedAndNeverInMultipart) {
  const CLunexString urlEncoded = "company=Acme+Drives&note=a%2Bb";
  const CLunexString multipart =
      "--b\r\nContent-Disposition: form-data; name=\"company\"\r\n\r\nAcme+Drives\r\n--b--\r\n";
  for (const bool plusIsBlank : {false, true}) {
    SCOPED_TRACE(plusIsBlank);
    CFormValueMap values;
    ASSERT_TRUE(ParseFormData(urlEncoded, values, plusIsBlank));
    EXPECT_EQ(values["company"], plusIsBlank ? "Acme Drives" : "Acme+Drives");
    EXPECT_EQ(values["note"], "a+b");
    values.clear();
    ASSERT_TRUE(ParseFormData(multipart, values, plusIsBlank));
    EXPECT_EQ(values["company"], "Acme+Drives");
  }
}

TEST(FormDecodingTest, FormUrlEncodedTypeIsTheMediaTypeBeforeItsParameters) {
  const struct {
    const char* contentType;
    bool urlEncoded;
  } cases[] = {
      {"application/x-www-form-urlencoded", true},
      {"Application/X-WWW-Form-UrlEncoded; charset=UTF-8", true},
      {" application/x-www-form-urlencoded\t;charset=utf-8", true},
      {"multipart/form-data; boundary=b", false},
      {"text/plain", false},
      {"application/x-www-form-urlencodedx", false},
      {"", false},
      {";", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contentType);
    EXPECT_EQ(IsFormUrlEncodedType(c.contentType), c.urlEncoded);
  }
}

struct CFormKindCase {
  const char* body;
  const char* key;
  const char* value;
};

TEST(FormDecodingTest, FormDataTellsMultipartFromUrlEncoded) {
  const CFormKindCase cases[] = {
      // No "=" at all, a boundary line: multipart.
      {"--b\r\nContent-Disposition: form-data\r\n\r\nv\r\n--b--", "", ""},
      // The first "=" lies in the part header: multipart.
      {"--b\r\nContent-Disposition: form-data; name=\"f\"\r\n\r\nx=y\r\n--b--", "f", "x=y"},
      // A "=" but no blank line: URL-encoded.
      {"--a=b&c=d", "--a", "b"},
      // The first "=" comes after the blank line: URL-encoded.
      {"--b\r\nx\r\n\r\nv=1", "--b\r\nx\r\n\r\nv", "1"},
      // Too short for multipart.
      {"--", "--", ""},
  };
  for (const CFormKindCase& c : cases) {
    SCOPED_TRACE(c.body);
    CFormValueMap values;
    // The cases check the kind of each stored value, not whether the whole body decoded.
    (void)ParseFormData(c.body, values);
    if (*c.key == '\0') {
      EXPECT_TRUE(values.empty());
      continue;
    }
    ASSERT_EQ(values.count(c.key), 1u);
    EXPECT_EQ(values[c.key], c.value);
  }
}

TEST(FormDecodingTest, BodiesBeyondTheLimitsAreRefused) {
  CFormValueMap values;
  const CLunexString huge(std::string(kMaxFormBodySize + 1, 'a'));
  EXPECT_FALSE(ParseFormData(huge, values));
  EXPECT_FALSE(ParseUrlEncodedForm(huge, values));
  EXPECT_TRUE(values.empty());

  // One piece more than allowed: the first kMaxFormFields are kept, the call says it stopped.
  CLunexString many;
  for (size_t i = 0; i <= kMaxFormFields; ++i) many += 'k' + std::to_string(i) + "=v&";
  EXPECT_FALSE(ParseFormData(many, values));
  EXPECT_EQ(values.size(), kMaxFormFields);
  EXPECT_EQ(values.count("k" + std::to_string(kMaxFormFields)), 0u);
}

}  // namespace
