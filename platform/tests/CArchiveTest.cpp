// CArchiveTest.cpp - the archive's byte forms, object tags and its refusal of broken data.
#include "platform/framework/CArchive.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Joins the runs in the order given, so an expected stream can mix bytes written as numbers with
// the output of TextBytes. {0x03, 0x00, 0x05} followed by TextBytes("A;B;C") gives 8 bytes.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Gives one byte per character with no length in front and no terminator. The caller has to write
// the length bytes itself, as in {0x0A, 0x00} before the ten letters of "CProbeItem".
Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A small object with one 32-bit field.
class CProbeItem : public CObject {
public:
  static const CRuntimeClass kClass;
  // The default value is needed by the factory in kClass, which makes the object without
  // arguments. On a load, Serialize fills in the real value afterwards.
  explicit CProbeItem(uint32_t value = 0) : m_value(value) {}
  const CRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  // One function serves both directions, so the two branches must handle the same fields in the
  // same order. A field added to only one of them would shift whatever follows in the stream.
  void Serialize(CArchive& archive) override {
    if (archive.IsStoring()) {
      archive.WriteDWord(m_value);
    } else {
      // The archive keeps its first error; the tests check Failed() after the whole load.
      (void)archive.ReadDWord(m_value);
    }
  }
  uint32_t m_value;
};
// The name and the schema number go into the stream the first time an object of the class is
// stored: 0xFFFF, schema 01 00, name length 0A 00, then the ten letters. Changing either one
// breaks the expected bytes in the tests below.
const CRuntimeClass CProbeItem::kClass = {"CProbeItem", 1,
                                          [] { return std::unique_ptr<CObject>(new CProbeItem); }};

// A second class, schema 3, without fields.
class CProbeMark : public CObject {
public:
  // The schema differs from the 1 of the other two classes, so the tag bytes 03 00 in the tests
  // show that the number really comes from the class. With no Serialize of its own, the object
  // adds nothing after its tag.
  static const CRuntimeClass kClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &kClass; }
};
const CRuntimeClass CProbeMark::kClass = {"Mark", 3, [] { return std::unique_ptr<CObject>(new CProbeMark); }};

// An object that holds one optional child object of any allowed class.
class CProbeNest : public CObject {
public:
  static const CRuntimeClass kClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  // Storing or loading the child goes back into the archive from within the outer object's own
  // call. A chain of these objects therefore nests one call per level, which is what
  // NestingIsBounded counts.
  void Serialize(CArchive& archive) override {
    if (archive.IsStoring()) {
      archive.WriteObject(m_child.get());
    } else {
      // The archive keeps its first error; the tests check Failed() after the whole load.
      (void)archive.ReadObject(m_child);
    }
  }
  // Owns the child. When it is empty, WriteObject gets a null pointer and stores the two zero
  // bytes of the "no object" tag, which ends a chain.
  std::unique_ptr<CObject> m_child;
};
const CRuntimeClass CProbeNest::kClass = {"Nest", 1, [] { return std::unique_ptr<CObject>(new CProbeNest); }};

TEST(CArchiveTest, IntegersAreLittleEndian) {
  CArchive store;
  store.WriteByte(0x7A);
  store.WriteWord(0xABCD);
  store.WriteDWord(0x11223344);
  // A negative number is stored as its two's complement: -2 is 0xFFFFFFFE, so the bytes are FE FF
  // FF FF.
  store.WriteInt32(-2);
  const Bytes expected = {0x7A, 0xCD, 0xAB, 0x44, 0x33, 0x22, 0x11, 0xFE, 0xFF, 0xFF, 0xFF};
  ASSERT_EQ(store.GetStoredBytes(), expected);

  CArchive load(expected.data(), expected.size());
  uint8_t byte = 0;
  uint16_t word = 0;
  uint32_t dword = 0;
  int32_t signedValue = 0;
  // The reads must follow the order of the writes, because the stream carries no type marks for
  // plain integers. They take 1 + 2 + 4 + 4 = 11 bytes, the whole input, which the check of
  // GetRemaining confirms.
  ASSERT_TRUE(load.ReadByte(byte) && load.ReadWord(word) && load.ReadDWord(dword) &&
              load.ReadInt32(signedValue));
  EXPECT_EQ(byte, 0x7A);
  EXPECT_EQ(word, 0xABCD);
  EXPECT_EQ(dword, 0x11223344u);
  EXPECT_EQ(signedValue, -2);
  EXPECT_EQ(load.GetRemaining(), 0u);
  EXPECT_FALSE(load.Failed());
}

// The length prefix grows in three steps: one byte up to 254, then 0xFF and a 16-bit word, then
// 0xFF, 0xFFFF and a 32-bit number. Length 255 cannot use the single byte, since 0xFF announces
// the longer form, so it becomes FF FF 00. The cases sit on both sides of each switch.
TEST(CArchiveTest, StringLengthForms) {
  struct Case {
    size_t length;
    Bytes prefix;
  } cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {0xFFFD, {0xFF, 0xFD, 0xFF}},
      // 0xFFFE marks a wide string, so from that length on the 32-bit form is used.
      {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string text(c.length, 'x');
    // A different last character makes a load that is shifted or cut by one byte show up in the
    // comparison. The empty case is left out because back() on an empty string is undefined.
    if (!text.empty()) text.back() = 'z';
    CArchive store;
    store.WriteString(text);
    const Bytes& stored = store.GetStoredBytes();
    ASSERT_EQ(stored.size(), c.prefix.size() + c.length);
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + static_cast<long>(c.prefix.size())), c.prefix);

    CArchive load(stored.data(), stored.size());
    CString back;
    ASSERT_TRUE(load.ReadString(back));
    EXPECT_EQ(back.Str(), text);
    EXPECT_EQ(load.GetRemaining(), 0u);
  }
}

// Counts have two forms: a 16-bit word, or the word 0xFFFF followed by 32 bits. The value 0xFFFF
// is itself the marker, so it already needs the long form, while 0xFFFE still fits the short one.
// 0x12345 becomes FF FF and then 45 23 01 00.
TEST(CArchiveTest, CountForms) {
  struct Case {
    uint32_t count;
    Bytes encoded;
  } cases[] = {
      {0, {0x00, 0x00}},
      {0xFFFE, {0xFE, 0xFF}},
      {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {0x12345, {0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    CArchive store;
    store.WriteCount(c.count);
    EXPECT_EQ(store.GetStoredBytes(), c.encoded);

    // A count reads back only when that many one-byte elements follow.
    Bytes data = c.encoded;
    data.resize(data.size() + c.count, 0);
    CArchive load(data.data(), data.size());
    // Starts at 1 so that the case with count 0 proves the read really sets the value.
    uint32_t count = 1;
    ASSERT_TRUE(load.ReadCount(count, 1));
    EXPECT_EQ(count, c.count);
  }
}

TEST(CArchiveTest, StringArrayRoundTrip) {
  const std::vector<CString> strings = {"A;B;C", "", "1;;3"};
  CArchive store;
  store.WriteStringArray(strings);
  const Bytes expected = Concat({{0x03, 0x00, 0x05}, TextBytes("A;B;C"), {0x00, 0x04}, TextBytes("1;;3")});
  ASSERT_EQ(store.GetStoredBytes(), expected);

  CArchive load(expected.data(), expected.size());
  // The old entry shows that a load replaces the contents of the vector instead of adding to them.
  std::vector<CString> back = {"old"};
  ASSERT_TRUE(load.ReadStringArray(back));
  EXPECT_EQ(back, strings);
}

// A wide string starts with FF FE FF, then a length that counts 16-bit units, not bytes or
// characters. The pair D83D DE00 has length 2 and gives one character: 0x10000 + (0x3D << 10) +
// 0x200 = 0x1F600, four bytes in UTF-8. Half a pair on its own becomes the replacement character
// U+FFFD.
TEST(CArchiveTest, WideStringsBecomeUtf8) {
  struct Case {
    const char* what;
    Bytes data;
    // Null in the last case, whose 257 units are all zero. A comparison with a C string would stop
    // at the first zero, so only the length is checked there.
    const char* expected;
  } cases[] = {
      {"latin", {0xFF, 0xFE, 0xFF, 0x02, 'h', 0x00, 0xE4, 0x00}, "h\xC3\xA4"},
      {"pair", {0xFF, 0xFE, 0xFF, 0x02, 0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},
      {"lone surrogate", {0xFF, 0xFE, 0xFF, 0x01, 0x00, 0xDC}, "\xEF\xBF\xBD"},
      {"word length", Concat({{0xFF, 0xFE, 0xFF, 0xFF, 0x01, 0x01}, Bytes(2 * 257, 0x00)}), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CArchive load(c.data.data(), c.data.size());
    CString text;
    ASSERT_TRUE(load.ReadString(text));
    if (c.expected != nullptr) {
      EXPECT_EQ(text.Str(), c.expected);
    } else {
      EXPECT_EQ(text.GetLength(), 257);
    }
    EXPECT_EQ(load.GetRemaining(), 0u);
  }
}

// Classes and objects share one numbering that starts at 1, and a null object takes no number. A
// new class is written as 0xFFFF with schema and name, a known class as 0x8000 plus its index
// (class 1 gives 01 80), and a known object as its bare index. Storing and loading must count in
// the same way, or later references point to the wrong entry.
TEST(CArchiveTest, ObjectTagsNameTheClassOnceThenRefer) {
  CProbeItem first(7);
  CProbeItem second(8);
  CProbeMark mark;
  CArchive store;
  store.WriteObject(&first);
  store.WriteObject(&second);
  store.WriteObject(nullptr);
  store.WriteObject(&mark);
  store.WriteObject(&first);  // the same object again: a reference to its index
  const Bytes expected = Concat({
      {0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00},
      TextBytes("CProbeItem"),
      {0x07, 0x00, 0x00, 0x00},              // class 1, object 2
      {0x01, 0x80, 0x08, 0x00, 0x00, 0x00},  // object 3
      {0x00, 0x00},                          // none
      {0xFF, 0xFF, 0x03, 0x00, 0x04, 0x00},
      TextBytes("Mark"),  // class 4, object 5
      {0x02, 0x00},       // object 2 again
  });
  ASSERT_EQ(store.GetStoredBytes(), expected);

  CArchive load(expected.data(), expected.size());
  load.AllowClass(CProbeItem::kClass);
  load.AllowClass(CProbeMark::kClass);
  std::unique_ptr<CProbeItem> item;
  ASSERT_TRUE(load.ReadObjectAs(item));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->m_value, 7u);
  ASSERT_TRUE(load.ReadObjectAs(item));
  EXPECT_EQ(item->m_value, 8u);
  ASSERT_TRUE(load.ReadObjectAs(item));
  EXPECT_EQ(item, nullptr);
  // A Mark is not a CProbeItem.
  EXPECT_FALSE(load.ReadObjectAs(item));
  EXPECT_EQ(load.GetError(), EArchiveError::BadClass);
}

TEST(CArchiveTest, IndexesFromTheBigTagOn) {
  // Class 1 and objects 2 .. 0x7FFF: the last one's index needs the big tag.
  std::vector<std::unique_ptr<CProbeItem>> items;
  CArchive store;
  // The class takes index 1 and the 0x7FFE items take 2 to 0x7FFF. A 16-bit tag has 15 bits for
  // the index, and the word 0x7FFF is used up as the mark of the big tag, so index 0x7FFF is the
  // first that needs 32 bits.
  for (uint32_t i = 0; i < 0x7FFE; ++i) {
    items.push_back(std::make_unique<CProbeItem>(i));
    store.WriteObject(items.back().get());
  }
  const size_t before = store.GetStoredBytes().size();
  CProbeMark firstMark;
  CProbeMark secondMark;
  store.WriteObject(&firstMark);          // class 0x8000, object 0x8001
  store.WriteObject(&secondMark);         // class 0x8000 again, by the big class tag
  store.WriteObject(items.back().get());  // object 0x7FFF again, by the big object tag
  // Only the bytes after the items are compared. In the big form the class flag moves to the top
  // bit of the 32-bit number: class 0x8000 gives 0x80008000, stored as 00 80 00 80, while object
  // 0x7FFF gives FF 7F 00 00.
  const Bytes tail(store.GetStoredBytes().begin() + static_cast<long>(before), store.GetStoredBytes().end());
  const Bytes expected = Concat({{0xFF, 0xFF, 0x03, 0x00, 0x04, 0x00},
                                 TextBytes("Mark"),
                                 {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x80},
                                 {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00}});
  EXPECT_EQ(tail, expected);

  // Everything up to the repeated object reads back; the repeat is refused.
  const Bytes& data = store.GetStoredBytes();
  CArchive load(data.data(), data.size());
  load.AllowClass(CProbeItem::kClass);
  load.AllowClass(CProbeMark::kClass);
  std::unique_ptr<CObject> object;
  for (uint32_t i = 0; i < 0x7FFE; ++i) ASSERT_TRUE(load.ReadObject(object)) << i;
  EXPECT_EQ(static_cast<CProbeItem*>(object.get())->m_value, 0x7FFDu);
  ASSERT_TRUE(load.ReadObject(object));
  ASSERT_TRUE(load.ReadObject(object));
  EXPECT_NE(dynamic_cast<CProbeMark*>(object.get()), nullptr);
  // The store side may write the same object twice, but the load side hands each object to a
  // single owner, a unique_ptr, and cannot give it out a second time. The reference is therefore
  // an error of its own, distinct from a bad index.
  EXPECT_FALSE(load.ReadObject(object));
  EXPECT_EQ(load.GetError(), EArchiveError::SharedObject);
}

TEST(CArchiveTest, BrokenDataIsRefused) {
  // The tag of a new class, which takes index 1, so the object that follows it takes index 2. The
  // cases below build on this: 0x8002 then names an object where a class is needed, and 0x0002
  // names an object already read.
  const Bytes itemClass = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}, TextBytes("CProbeItem")});
  enum class EReader { String, StringArray, Objects };
  struct Case {
    const char* what;
    EReader reader;
    Bytes data;
    EArchiveError expected;
  } cases[] = {
      {"cut string", EReader::String, {0x0A, 'a', 'b', 'c'}, EArchiveError::EndOfData},
      {"cut length word", EReader::String, {0xFF, 0x10}, EArchiveError::EndOfData},
      {"64-bit string length",
       EReader::String,
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0},
       EArchiveError::EndOfData},
      {"huge wide string",
       EReader::String,
       {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0},
       EArchiveError::EndOfData},
      {"huge string array",
       EReader::StringArray,
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00},
       EArchiveError::EndOfData},
      {"cut string array",
       EReader::StringArray,
       {0x02, 0x00, 0x01, 'a', 0x05, 'b'},
       EArchiveError::EndOfData},
      {"unknown class", EReader::Objects, Concat({{0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00}, TextBytes("Other")}),
       EArchiveError::BadClass},
      {"long class name", EReader::Objects, Concat({{0xFF, 0xFF, 0x01, 0x00, 0x40, 0x00}, Bytes(64, 'A')}),
       EArchiveError::BadClass},
      {"other schema", EReader::Objects,
       Concat({{0xFF, 0xFF, 0x02, 0x00, 0x0A, 0x00}, TextBytes("CProbeItem"), {0, 0, 0, 0}}),
       EArchiveError::BadSchema},
      {"class index not taken", EReader::Objects, {0x05, 0x80, 0, 0, 0, 0}, EArchiveError::BadIndex},
      {"class index 0", EReader::Objects, {0x00, 0x80}, EArchiveError::BadIndex},
      {"object index as class", EReader::Objects, Concat({itemClass, {1, 0, 0, 0}, {0x02, 0x80, 0, 0, 0, 0}}),
       EArchiveError::BadIndex},
      {"object index not taken", EReader::Objects, {0x09, 0x00}, EArchiveError::BadIndex},
      {"object read before", EReader::Objects, Concat({itemClass, {1, 0, 0, 0}, {0x02, 0x00}}),
       EArchiveError::SharedObject},
      {"cut object", EReader::Objects, Concat({itemClass, {1, 0}}), EArchiveError::EndOfData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CArchive load(c.data.data(), c.data.size());
    load.AllowClass(CProbeItem::kClass);
    if (c.reader == EReader::String) {
      // The old text, like the old array entry below, shows that a failed read empties its target
      // and leaves neither earlier nor partial contents.
      CString text = "old";
      EXPECT_FALSE(load.ReadString(text));
      EXPECT_TRUE(text.IsEmpty());
    } else if (c.reader == EReader::StringArray) {
      std::vector<CString> strings = {"old"};
      EXPECT_FALSE(load.ReadStringArray(strings));
      EXPECT_TRUE(strings.empty());
    } else {
      std::unique_ptr<CObject> object;
      // Reads until one object fails, because some cases begin with a good one: "object read
      // before" loads object 2 and fails on the reference after it. If the data ran out without an
      // error, the flag would stay true and the check below would fail.
      bool read = true;
      while (read && load.GetRemaining() > 0) read = load.ReadObject(object);
      EXPECT_FALSE(read);
      // Holds also where an earlier round had loaded an object: the failed read clears the
      // pointer.
      EXPECT_EQ(object, nullptr);
    }
    EXPECT_EQ(load.GetError(), c.expected);
    // The first error sticks: later reads fail and give zero.
    uint16_t word = 7;
    EXPECT_FALSE(load.ReadWord(word));
    EXPECT_EQ(word, 0);
    EXPECT_EQ(load.GetError(), c.expected);
  }
}

TEST(CArchiveTest, NestingIsBounded) {
  // Stores a chain of the given number of objects. The root counts as the first level, so the loop
  // starts at 1 and adds levels - 1 children.
  auto nestedBytes = [](int levels) {
    CProbeNest root;
    CProbeNest* inner = &root;
    for (int i = 1; i < levels; ++i) {
      inner->m_child = std::make_unique<CProbeNest>();
      inner = static_cast<CProbeNest*>(inner->m_child.get());
    }
    CArchive store;
    store.WriteObject(&root);
    return store.GetStoredBytes();
  };
  // The limit itself is still allowed and only one level more is refused, so the two halves of the
  // test fix the exact boundary.
  const Bytes allowed = nestedBytes(kMaxArchiveObjectDepth);
  CArchive deepEnough(allowed.data(), allowed.size());
  deepEnough.AllowClass(CProbeNest::kClass);
  std::unique_ptr<CObject> object;
  EXPECT_TRUE(deepEnough.ReadObject(object));
  EXPECT_EQ(deepEnough.GetRemaining(), 0u);

  const Bytes tooDeep = nestedBytes(kMaxArchiveObjectDepth + 1);
  CArchive load(tooDeep.data(), tooDeep.size());
  load.AllowClass(CProbeNest::kClass);
  EXPECT_FALSE(load.ReadObject(object));
  // The pointer still held the whole tree from the first load, and the refused load drops it.
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(load.GetError(), EArchiveError::TooDeep);
}

TEST(CArchiveTest, ClassesMustBeAllowedAndModesKept) {
  CProbeItem item(1);
  CArchive store;
  store.WriteObject(&item);
  const Bytes data = store.GetStoredBytes();
  CArchive load(data.data(), data.size());
  std::unique_ptr<CObject> object;
  // The data is well formed, but AllowClass was not called on this archive. A class name in the
  // stream is not enough to get an object made.
  EXPECT_FALSE(load.ReadObject(object));
  EXPECT_EQ(load.GetError(), EArchiveError::BadClass);

  uint8_t byte = 0;
  EXPECT_FALSE(store.ReadByte(byte));
  EXPECT_EQ(store.GetError(), EArchiveError::WrongMode);
  CArchive loadOnly(data.data(), data.size());
  // The write gives no result that is checked here, so the misuse shows only in GetError. Code
  // that stores has to ask for the error at the end.
  loadOnly.WriteWord(1);
  EXPECT_EQ(loadOnly.GetError(), EArchiveError::WrongMode);
}

}  // namespace
