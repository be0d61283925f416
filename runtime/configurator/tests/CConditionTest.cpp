// CConditionTest.cpp - complexes, sets and single conditions over the fixture catalogue.
#include "configurator/model/CCondition.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/objects/CContextInfo.h"
#include "configurator/tests/ConfiguratorTestSupport.h"
#include "foundation/data/CSQLBuilder.h"
#include "foundation/data/IRecSet.h"
#include "foundation/log/ServerMessages.h"

namespace {

// Evaluates and dumps conditions against one data object, both loaded from the fixture's catalogue
// and built from single rows. The context ties the data object, reachable as CFGDATA_THIS, to a
// session name, and operands are looked up through it. Single conditions go through LoadCondition,
// which selects literals into a row, so the real Load path is used without a catalogue entry.
// Values are set on the data before Evaluate or Dump is called, since both work on the current
// state.
class CConditionTest : public ConfiguratorFixture {
protected:
  void SetUp() override {
    ConfiguratorFixture::SetUp();
    m_context.ObjectRef("CFGDATA_THIS") = &m_data;
    m_context.SetSession(&m_session);
  }

  // A condition loaded from a row that holds the three texts at the positions 8, 9 and 10.
  void LoadCondition(CCondition& condition, const std::string& left, const std::string& op,
                     const std::string& right) {
    CDBRecSet row;
    const CLunexString sql = "SELECT 0, 0, 0, 0, 0, 0, 0, 0, " + CSQLBuilder::QuoteText(left) + ", " +
                             CSQLBuilder::QuoteText(op) + ", " + CSQLBuilder::QuoteText(right);
    // The assertion macros return from a void function, which is why the condition is filled
    // through a reference instead of being returned.
    ASSERT_EQ(m_dbServer.Select(m_dbServer.GetStandardDB(), sql, row, true, false), 1);
    ASSERT_TRUE(condition.Load(row));
  }

  // Each call loads a fresh condition. That matters because a condition keeps the type its right
  // constant took at its first evaluation, so a reused one could carry over an earlier result
  // type.
  bool Evaluate(const std::string& left, const std::string& op, const std::string& right) {
    CCondition condition;
    LoadCondition(condition, left, op, right);
    return condition.Evaluate(&m_context);
  }

  // The context holds pointers to the data and the session, so both are declared before it and are
  // destroyed after it.
  CCFGData m_data{"DATA"};
  CLunexString m_session = "SN1";
  CContextInfo m_context;
};

TEST_F(CConditionTest, ComplexIsTheOrOfSetsAndSetsStopAtTheirFirstFalseCondition) {
  // With X = 2 the second set is the true one. The first must fail early and the third must be
  // skipped, which the log shows further down.
  ASSERT_TRUE(m_data.SetValue("X", CVariant(2), nullptr));
  CRuntimeContext::Instance().SetCatalogDebug(true);
  // Headless, a message box goes to the process log.
  EnableServerMessage("CFG_RULES", kServerMessageBox);
  CConditionComplex* complex = Conditions().GetCondition("C_OR");
  ASSERT_EQ(complex->GetSets().size(), 3u);
  EXPECT_EQ(complex->GetSets()[0]->GetConditions().size(), 2u);
  EXPECT_TRUE(complex->Evaluate(&m_context));
  // An unknown operand that is evaluated does write its warning.
  EXPECT_FALSE(Evaluate("UNSEEN_CONTROL", "=", "1"));
  EnableServerMessage("CFG_RULES", 0);
  // Neither the condition after the first false one nor the set after the true one ran: an
  // unknown left operand would have written its warning.
  const std::string log = LogText();
  EXPECT_NE(log.find("left-hand expression (UNSEEN_CONTROL) not found"), std::string::npos) << log;
  EXPECT_EQ(log.find("UNSEEN_AFTER_FALSE"), std::string::npos) << log;
  EXPECT_EQ(log.find("UNSEEN_THIRD_SET"), std::string::npos) << log;
  // With X = 3 no set is true.
  ASSERT_TRUE(m_data.SetValue("X", CVariant(3), nullptr));
  EXPECT_FALSE(complex->Evaluate(&m_context));
}

TEST_F(CConditionTest, AComplexWithoutRowsIsTrueAndIsAskedAgain) {
  CConditionComplex* complex = Conditions().GetOrCreateComplex("NO_ROWS");
  EXPECT_TRUE(complex->Evaluate(&m_context));
  EXPECT_TRUE(complex->Evaluate(&m_context));
  // Two evaluations cause two queries: a complex that found no rows is not remembered as loaded
  // and asks the database again.
  EXPECT_EQ(StatementsWith("QNCR_ID_CONDITION_COMPLEX = 'NO_ROWS'"), 2);
  CLunexString dump = "old";
  // The returned dump is empty although the string held "old" before, so the earlier content does
  // not survive.
  EXPECT_EQ(complex->Dump(dump, &m_context), "");

  // An id is a literal: a quote in it cannot widen the query to every set.
  const CLunexString hostile = "x' OR '1'='1";
  CConditionComplex* other = Conditions().GetOrCreateComplex(hostile);
  EXPECT_FALSE(Conditions().LoadComplex(hostile, *other));
  EXPECT_TRUE(other->GetSets().empty());
  // The quotes are doubled inside the literal, so the whole text is compared as one id and no row
  // is found.
  EXPECT_EQ(StatementsWith("= 'x'' OR ''1''=''1'"), 1);
}

TEST_F(CConditionTest, UnassignedLeftOperand) {
  struct Case {
    const char* op;
    const char* right;
    bool expected;
    bool expectedWhenIgnored;
  };
  // Without ignoring, an unassigned value equals "_undefined_" in either case of letters and
  // differs from "5". With ignoring switched on, the condition holds whatever the operator and the
  // right side are.
  const Case cases[] = {
      {"=", "_undefined_", true, true},
      {"!=", "_UNDEFINED_", false, true},
      {"!=", "5", true, true},
      {"=", "5", false, true},
  };
  for (bool ignoring : {false, true}) {
    CConfiguratorSwitches::SetIgnoreUnassignedAttributes(ignoring);
    for (const Case& testCase : cases) {
      SCOPED_TRACE(std::string(testCase.op) + " " + testCase.right + (ignoring ? " ignoring" : ""));
      EXPECT_EQ(Evaluate("UNASSIGNED", testCase.op, testCase.right),
                ignoring ? testCase.expectedWhenIgnored : testCase.expected);
    }
  }
  // A present left side against "_undefined_": only "!=" holds.
  CConfiguratorSwitches::SetIgnoreUnassignedAttributes(false);
  ASSERT_TRUE(m_data.SetValue("X", CVariant(5), nullptr));
  EXPECT_TRUE(Evaluate("X", "!=", "_undefined_"));
  EXPECT_FALSE(Evaluate("X", "=", "_undefined_"));
}

TEST_F(CConditionTest, OperatorsAndOperands) {
  ASSERT_TRUE(m_data.SetValue("N", CVariant(3), nullptr));
  ASSERT_TRUE(m_data.SetValue("T", CVariant("xaby"), nullptr));
  ASSERT_TRUE(m_data.SetValue("U", CVariant("xab"), nullptr));
  ASSERT_TRUE(m_data.SetValue("P", CVariant("Q"), nullptr));
  // P holds "Q" and the attribute Q holds "R". So "$Q$" is looked up and compares "Q" with "R",
  // which is false, while a bare Q is the text itself and matches.
  ASSERT_TRUE(m_data.SetValue("Q", CVariant("R"), nullptr));
  ASSERT_TRUE(m_data.SetValue("NINE", CVariant(9), nullptr));
  // The language is stored below the session name the context carries, which is where %lang% is
  // looked up, in either case of letters.
  ASSERT_TRUE(CQNSStore::SetString("SN1.CFGSETTINGS.LANG", "de"));
  // Two entries give the owner a SIZE of 2, which both PARENT.SIZE and OWNER.SIZE must return.
  CQNContainer owner;
  ASSERT_TRUE(owner.SetValue("A", CVariant(1), nullptr));
  ASSERT_TRUE(owner.SetValue("B", CVariant(2), nullptr));
  ASSERT_TRUE(m_data.SetOwner(&owner));
  struct Case {
    const char* left;
    const char* op;
    const char* right;
    bool expected;
  };
  // An unknown operator such as FOO acts as equality: 3 matches and 4 does not. LIKE searches
  // inside the text, so "ab" is found in "xaby", while "^ab" is tied to the start and fails on
  // "xab". 9 < 10 holds because the numbers are compared; as texts "9" would sort after "10". A
  // right reference that is not found leaves the condition true.
  const Case cases[] = {
      {"N", "=<", "3", true},
      {"N", "=<", "2", false},
      {"N", "FOO", "3", true},
      {"N", "FOO", "4", false},
      {"N", "log_ge", "3", true},
      {"N", "<>", "3", false},
      {"T", "LIKE", "ab", true},
      {"U", "like", "^ab", false},
      {"P", "=", "$Q$", false},
      {"P", "=", "Q", true},
      {"%lang%", "=", "de", true},
      {"%LANG%", "=", "en", false},
      {"PARENT.SIZE", "=", "2", true},
      {"OWNER.SIZE", "=", "2", true},
      {"PARENT.SIZE", "=", "$OWNER.SIZE$", true},
      {"NINE", "<", "10", true},
      {"N", "=", "$MISSING$", true},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(std::string(testCase.left) + " " + testCase.op + " " + testCase.right);
    EXPECT_EQ(Evaluate(testCase.left, testCase.op, testCase.right), testCase.expected);
  }
  // The owner is a local object and the data belongs to the fixture, so the link is cut before the
  // owner goes out of scope.
  ASSERT_TRUE(m_data.SetOwner(nullptr));
  CQNSStore::RemoveIfPresent("SN1");
}

TEST_F(CConditionTest, DumpsShowTheLoadedOperator) {
  ASSERT_TRUE(m_data.SetValue("A", CVariant("x"), nullptr));
  CCondition condition;
  LoadCondition(condition, "A", "=", "B");
  CLunexString dump;
  EXPECT_EQ(condition.Dump(dump, &m_context), "\t{ cond: 'A == B', val: false },\n");
  CCondition lessOrEqual;
  LoadCondition(lessOrEqual, "A", "=<", "x");
  EXPECT_EQ(lessOrEqual.Dump(dump, &m_context), "\t{ cond: 'A <= x', val: true },\n");
  CCondition unknown;
  LoadCondition(unknown, "PARENT.A", "FOO", "$PARENT.B$");
  // The dump shows the operator that is applied, so FOO appears as "==". PARENT is written as
  // OWNER, and the dollar signs of the reference are gone.
  EXPECT_EQ(unknown.Dump(dump, &m_context), "\t{ cond: 'OWNER.A == OWNER.B', val: false },\n");

  ASSERT_TRUE(m_data.SetValue("X", CVariant(2), nullptr));
  CConditionComplex* complex = Conditions().GetCondition("C_OR");
  // The last condition of a set loses its trailing comma, while the set keeps its own because
  // another set may follow.
  EXPECT_EQ(complex->GetSets()[1]->Dump(dump, &m_context),
            "{\ncondset:\n[\n\t{ cond: 'X == 2', val: true }\n],\nval: true\n},\n");
}

TEST_F(CConditionTest, DumpedTextsCannotEndOrBreakTheirLiteral) {
  // The page evaluates the dump as script: a quote, a backslash or a line end of the catalogue's
  // texts is escaped, so the literal holds the whole text.
  struct Case {
    const char* left;
    const char* right;
    const char* expected;
  };
  const Case cases[] = {
      {"NAME", "it's", "\t{ cond: 'NAME == it\\'s', val: false },\n"},
      {"PATH", "C:\\dir\\", "\t{ cond: 'PATH == C:\\\\dir\\\\', val: false },\n"},
      {"A\"B", "line\nnext\r\t", "\t{ cond: 'A\\\"B == line\\u000anext\\u000d\\u0009', val: false },\n"},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.right);
    CCondition condition;
    LoadCondition(condition, testCase.left, "=", testCase.right);
    CLunexString dump;
    EXPECT_EQ(condition.Dump(dump, &m_context), testCase.expected);
  }

  CCondition condition;
  LoadCondition(condition, "N", "=", "1");
  CConditionSet set;
  set.Append(&condition);
  // The complex's own id goes through the same escaping as the operands, which the quote and the
  // line end in this id show.
  CConditionComplex complex("O'NEIL\n", nullptr);
  complex.Append(&set);
  CLunexString dump;
  EXPECT_EQ(complex.Dump(dump, &m_context),
            "{\ncondcompl:\n[\n{\ncondset:\n[\n\t{ cond: 'N == 1', val: false }\n],\nval: false\n}\n],\n"
            "ident: 'O\\'NEIL\\u000a',\nval: false\n},\n");
}

TEST_F(CConditionTest, TheRightConstantTakesTheTypeOfTheFirstLeftValue) {
  ASSERT_TRUE(m_data.SetValue("V", CVariant("9"), nullptr));
  CCondition condition;
  LoadCondition(condition, "V", "<", "10");
  // Text first: "9" sorts after "10".
  EXPECT_FALSE(condition.Evaluate(&m_context));
  ASSERT_TRUE(m_data.SetValue("V", CVariant(9), nullptr));
  // The constant stays the text "10", so the comparison stays a text comparison.
  EXPECT_FALSE(condition.Evaluate(&m_context));
  // A new condition meets the number 9 at its first evaluation, so "10" is taken as a number and 9
  // < 10 holds.
  CCondition numeric;
  LoadCondition(numeric, "V", "<", "10");
  EXPECT_TRUE(numeric.Evaluate(&m_context));
}

TEST_F(CConditionTest, ABacktrackingLikePatternEndsWithinTheKitsLimitsAndDoesNotMatch) {
  // The closing "b" keeps the pattern from reaching the end of the text, and the ways to split the
  // run of 40 letters double with each letter, so an unlimited matcher would practically not
  // finish.
  ASSERT_TRUE(m_data.SetValue("S", CVariant(CLunexString(std::string(40, 'a') + "b")), nullptr));
  EXPECT_FALSE(Evaluate("S", "LIKE", "(a+)+$"));
  // A pattern that does not compile matches nothing.
  EXPECT_FALSE(Evaluate("S", "LIKE", "(a"));
}

}  // namespace
