// CTypeCodeReplacerTest.cpp - type codes of configuration objects and the formats of their parts.
#include "configurator/model/CTypeCodeReplacer.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "catalogue/format/IFormat.h"
#include "configurator/tests/ConfiguratorTestSupport.h"

namespace {

// The object AX: SIZE a data attribute whose value is "100", VOLT one without a value, OPTS two
// child objects whose own templates are "B1" and "C2", the first with the separators "/" and ",".
class CTypeCodeTest : public ConfiguratorFixture {
protected:
  // The object side and the data side are built to match: the same attribute names in m_object and
  // m_data, and under OPTS the children in the same order, so that m_first goes with m_firstData
  // and m_second with m_secondData. Adding an attribute to one side alone would break that
  // pairing.
  void SetUp() override {
    ConfiguratorFixture::SetUp();
    // The ranges of OPTS own the children.
    m_first = new CCFGObject();
    m_second = new CCFGObject();
    m_firstData = new CCFGData("B");
    m_secondData = new CCFGData("C");
    // Each data object needs its own BISINIT mark. Without it on the root data the code comes out
    // empty, as DataNotInitialisedGivesNoCode shows.
    for (CCFGData* each : {&m_data, m_firstData, m_secondData})
      ASSERT_TRUE(each->SetValue("BISINIT", CVariant(true), nullptr));
    SetTypeCodeTemplate(*m_first, "B1");
    ASSERT_TRUE(m_first->SetValue("SEPARATOR_PARENT", CVariant("/"), nullptr));
    ASSERT_TRUE(m_first->SetValue("SEPARATOR_SISTER", CVariant(","), nullptr));
    SetTypeCodeTemplate(*m_second, "C2");
    for (const char* name : {"SIZE", "VOLT", "LEN", "CHOICE"})
      AddObjectItem(m_object, name, {{"OBJTYPE", CVariant(2)}});
    AddObjectItem(m_object, "FLAG", {{"OBJTYPE", CVariant(2)}, {"CONTROL_TYPE", CVariant("CHECK")}});
    CQNContainer* options = AddObjectItem(m_object, "OPTS", {{"OBJTYPE", CVariant(1)}});
    auto* range = new CQNRange();
    for (CCFGObject* child : {m_first, m_second})
      ASSERT_GE(range->Add(CVariant(static_cast<IQNObject*>(child))), 0);
    ASSERT_NE(options->SetRange(range, false, true), nullptr);
    ASSERT_TRUE(m_data.SetValue("SIZE", CVariant("100"), nullptr));
    // The attribute itself is not needed here.
    (void)AddConfigAttribute(m_data, "VOLT", {});
    AddChildObjectAttribute(m_data, "OPTS", {m_firstData, m_secondData});
  }

  // Sets the template afresh on each call, so one test can try several in a row. The result is
  // what BuildTypeCode returns; out is only the buffer it asks for. An empty formatText means
  // numbers appear in their plain form.
  std::string Code(const char* typeCodeTemplate, const char* formatText = "") {
    SetTypeCodeTemplate(m_object, typeCodeTemplate);
    CLunexString out;
    return m_object.BuildTypeCode(out, &m_data, formatText);
  }

  CCFGObject* m_first = nullptr;
  CCFGObject* m_second = nullptr;
  CCFGData* m_firstData = nullptr;
  CCFGData* m_secondData = nullptr;
  CCFGObject m_object;
  CCFGData m_data{"AX"};
};

TEST_F(CTypeCodeTest, TemplatesExpandAsWritten) {
  // In the first row SIZE gives "-100", VOLT has no value and takes its dash with it, and OPTS
  // gives the parent separator "/" followed by "B1", the sister separator "," and "C2". The second
  // row shows that $SIZE$ outside a "{{...}}" placeholder yields nothing, while "$$" stands for
  // one dollar sign.
  const std::pair<const char*, const char*> rows[] = {
      {"AX{{-($SIZE$)}}{{-($VOLT$)}}{{($OPTS$)}}", "AX-100/B1,C2"},
      {"AX-$SIZE$", "AX-"},
      {"A$$B", "A$B"},
      {"X{{}}Y", "X{{Y"},
      {"Z{{x}}", "Z"},
      {"{{($SIZE$)}}", "100"},
      {"L1<BR>L2<br>", "L1\nL2\n"},
  };
  for (const auto& [typeCodeTemplate, expected] : rows) {
    SCOPED_TRACE(typeCodeTemplate);
    EXPECT_EQ(Code(typeCodeTemplate), expected);
  }
}

TEST_F(CTypeCodeTest, DisabledExcludedAndUnsetAttributesDropTheirWholePlaceholder) {
  EXPECT_EQ(Code("AX{{-($SIZE$)}}"), "AX-100");
  // The exclusion is taken back before the attribute is disabled, so the last empty result of this
  // block comes from disabling alone.
  ASSERT_TRUE(m_object.SetAttrTypeCodeExcluded("SIZE", true));
  EXPECT_EQ(Code("AX{{-($SIZE$)}}"), "AX");
  ASSERT_TRUE(m_object.SetAttrTypeCodeExcluded("SIZE", false));
  ASSERT_TRUE(m_object.SetAttrDisable("SIZE", true));
  EXPECT_EQ(Code("AX{{-($SIZE$)}}"), "AX");

  // A check box contributes while it is selected.
  CQNAttribute* flag = AddConfigAttribute(m_data, "FLAG", {});
  // The value is given before the flag is selected, so the first expectation shows that a value
  // alone does not make a check box contribute.
  ASSERT_TRUE(flag->SetValueText("RAW", "F", nullptr));
  EXPECT_EQ(Code("AX{{+($FLAG$)}}"), "AX");
  ASSERT_TRUE(flag->SetFlags(CVariant::kFlagSelected, true));
  EXPECT_EQ(Code("AX{{+($FLAG$)}}"), "AX+F");
}

TEST_F(CTypeCodeTest, ChildrenWithoutCodesLeaveTheParentSeparatorAlone) {
  // Both children still exist but yield empty codes. The parent separator "/" is written all the
  // same, and no "," follows it.
  SetTypeCodeTemplate(*m_first, "");
  SetTypeCodeTemplate(*m_second, "");
  EXPECT_EQ(Code("AX{{($OPTS$)}}"), "AX/");
}

TEST_F(CTypeCodeTest, DataNotInitialisedGivesNoCode) {
  // Only the root data loses its mark. Even the literal "AX" of the template disappears, not just
  // the placeholder.
  ASSERT_TRUE(m_data.SetValue("BISINIT", CVariant(false), nullptr));
  EXPECT_EQ(Code("AX{{-($SIZE$)}}"), "");
}

TEST_F(CTypeCodeTest, StoreTypeCodeLeavesTheCodesInTheObjects) {
  SetTypeCodeTemplate(m_object, "AX{{($OPTS$)}}");
  CLunexString out;
  // Storing works through the tree: the object keeps its full code in XTYPECODE and the child
  // keeps its own part there.
  EXPECT_EQ(m_object.StoreTypeCode(out, &m_data), "AX/B1,C2");
  EXPECT_EQ(m_object.GetValueText("XTYPECODE", nullptr, nullptr), "AX/B1,C2");
  EXPECT_EQ(m_second->GetValueText("XTYPECODE", nullptr, nullptr), "C2");
  // With a format the children are built, not stored.
  ASSERT_TRUE(m_second->SetValue("XTYPECODE", CVariant(""), nullptr));
  // The child's XTYPECODE was emptied just before, so the last check can tell a rebuilt code from
  // a stored one. No number occurs in this template, so the format leaves the text as it was.
  EXPECT_EQ(m_object.BuildTypeCode(out, &m_data, "%.2f"), "AX/B1,C2");
  EXPECT_EQ(m_second->GetValueText("XTYPECODE", nullptr, nullptr), "");
}

TEST_F(CTypeCodeTest, ValueTemplatesReferToOtherAttributesAndNumbersTakeTheFormat) {
  // The chosen value's extra information holds the template "-($LEN$)mm".
  ASSERT_TRUE(m_data.SetValue("LEN", CVariant(2.31), nullptr));
  CQNAttribute* choice = AddConfigAttribute(m_data, "CHOICE", {});
  auto* value = new CQNAttribute();
  ASSERT_TRUE(value->SetValue("RAW", CVariant("c"), nullptr));
  auto* extraInfo = new CQNContainer();
  auto* valueTemplate = new CQNAttribute();
  ASSERT_TRUE(valueTemplate->SetValue("RAW", CVariant("-($LEN$)mm"), nullptr));
  ASSERT_TRUE(extraInfo->AddChild("TYPECODE", valueTemplate));
  ASSERT_TRUE(value->SetExInfo(extraInfo, true));
  CVariant element(static_cast<IQNObject*>(value));
  element.SetSelected(true);
  auto* range = dynamic_cast<CQNRange*>(choice->GetRange());
  ASSERT_GE(range->Add(element), 0);
  ASSERT_TRUE(value->SetOwner(range));
  // The RAW text "c" equals the RAW of the list's value, which ties the attribute to the value
  // that carries the template.
  ASSERT_TRUE(choice->SetValueText("RAW", "c", nullptr));

  EXPECT_EQ(Code("AX{{($CHOICE$)}}"), "AX-2.31mm");
  // The template of the value stands in for "c", and LEN is then looked up in the data. The format
  // reaches that inner number too: ">" rounds 2.31 up to 2.4, and "<" below rounds it down to 2.3.
  EXPECT_EQ(Code("AX{{($CHOICE$)}}", ">%.1f"), "AX-2.4mm");
  EXPECT_EQ(Code("AX{{/($LEN$)}}", "<%.1f"), "AX/2.3");
}

// ---- Formats ---------------------------------------------------------------------------------

class CTypeCodeFormatTest : public ConfiguratorFixture {};

// Without an object or data the replacer can expand no template, so only its number format is
// exercised here.
std::string FormatTypeCodeNumber(const char* formatText, double number) {
  CTypeCodeReplacer replacer(nullptr, nullptr, true);
  // SetFormat always succeeds; a bad format falls back to the plain one, which the tests compare.
  (void)replacer.SetFormat(formatText);
  CLunexString out;
  return replacer.GetFormat()->FormatValue(out, CVariant(number));
}

TEST_F(CTypeCodeFormatTest, FormatsRoundAndRefuseAnythingButOneNumber) {
  // The row ">%f" rounds up at the six decimals that %f has by default, so 2.0000001 becomes
  // 2.000001. Refused rows show the number in its plain form, 2.5.
  struct {
    const char* format;
    double number;
    const char* expected;
    bool refused;
  } rows[] = {
      {">%.1f", 2.31, "2.4", false},         {"<%.1f", 2.31, "2.3", false}, {"%.2f", 2.5, "2.50", false},
      {">%f", 2.0000001, "2.000001", false}, {"%s", 2.5, "2.5", true},      {"%n", 2.5, "2.5", true},
      {"%.1f%.1f", 2.5, "2.5", true},        {">%d", 2.5, "2.5", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.format);
    EXPECT_EQ(FormatTypeCodeNumber(row.format, row.number), row.expected);
    // The line searched for holds the row's own format in quotes, and the formats all differ, so a
    // refusal logged for another row cannot satisfy this check.
    const std::string line = std::string("type-code format \"") + row.format + "\"";
    EXPECT_EQ(LogText().find(line) != std::string::npos, row.refused);
  }
}

TEST_F(CTypeCodeFormatTest, NumbersFollowTheLanguageOnTheirOwnThreadOnly) {
  const locale_t probe = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(0));
  if (probe == locale_t(0)) GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (tools/install-deps.sh)";
  freelocale(probe);
  CRuntimeContext::Instance().SetNumberLocale("de_DE.UTF-8");
  // The main thread waits for this flag before it starts formatting, so that the two loops can
  // overlap.
  std::atomic<bool> started{false};
  // The other thread only counts its mismatches; they are compared after the join, when the count
  // is final.
  std::atomic<int> otherMismatches{0};
  std::thread other([&] {
    started = true;
    for (int i = 0; i < 2000; ++i) {
      char text[16];
      std::snprintf(text, sizeof text, "%.2f", 2.5);
      if (std::string(text) != "2.50") ++otherMismatches;
    }
  });
  while (!started) std::this_thread::yield();
  int mismatches = 0;
  for (int i = 0; i < 200; ++i) {
    if (FormatTypeCodeNumber("%.2f", 2.5) != "2,50") ++mismatches;
  }
  other.join();
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(otherMismatches, 0);
}

}  // namespace
