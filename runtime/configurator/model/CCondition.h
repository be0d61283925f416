// CCondition.h - the configurator's rules: conditions, condition sets and condition complexes.
//
// A rule is a condition complex: the OR of condition sets, each the AND of single conditions of
// the form left operand, operator, right operand. Complexes, sets and conditions are filed by
// their database ids in the condition server (CQNConditionServer), which owns them; a set lists
// its conditions and a complex its sets without owning them, so one condition may serve several
// sets. A complex is read from the database when it is first evaluated and never again once it
// holds a set; an empty complex counts as true and is asked again at every evaluation.
//
// Invariants:
//  1. The right constant of a condition is parsed once, at its first evaluation, in the type of
//     the left value seen then; later evaluations compare against that parsed value.
//  2. The loaded operator never changes; the effective operator is reset to it at the start of
//     every evaluation and only the operand resolution turns it into set membership (7, 8).
#pragma once

#include <vector>

#include "catalogue/objects/CVariant.h"
#include "catalogue/objects/IQNObject.h"
#include "foundation/text/CLunexString.h"

class CDBRecSet;
class CQNConditionServer;
class IQNContext;

// Everything that can be evaluated in an expression context.
class IQNCondition {
public:
  virtual ~IQNCondition() = default;
  // The rule's result in the context (null: none).
  [[nodiscard]] virtual bool Evaluate(IQNContext* context) = 0;
  // Evaluates, then writes a JavaScript-style literal of the rule and its results into out
  // (replacing what it held) and answers it.
  virtual CLunexString Dump(CLunexString& out, IQNContext* context) = 0;
};

class CCondition : public IQNCondition {
public:
  // Operator codes; texts not in the operator table load as kEqual.
  static constexpr int kEqual = 0;
  static constexpr int kLess = 1;
  static constexpr int kLessOrEqual = 2;
  static constexpr int kGreater = 3;
  static constexpr int kGreaterOrEqual = 4;
  static constexpr int kNotEqual = 5;
  static constexpr int kLike = 6;
  // Set by operand resolution for a multi-valued left attribute only.
  static constexpr int kSelectedIn = 7;
  static constexpr int kNotSelectedIn = 8;

  // Fills the process-wide operator table on first use.
  CCondition();

  [[nodiscard]] bool Evaluate(IQNContext* context) override;
  // "\t{ cond: '<left> <operator> <right>', val: <true|false> },\n" with the loaded operator's text;
  // in the expressions (and a complex's id) a backslash goes before every backslash and quote and
  // control characters become \u00XX, so the literal reads back as the texts whatever they hold.
  CLunexString Dump(CLunexString& out, IQNContext* context) override;
  // The comparison by the effective operator. A left side without a value is true against
  // "_undefined_" with "=" and against anything else with "!=" (always, while the switch for
  // unassigned attributes is on); a present left side against "_undefined_" only with "!="; a
  // right side without a value is always true. LIKE searches the left text for the right one as
  // a regular expression; 7 and 8 test whether the value is selected in the range on either side.
  [[nodiscard]] virtual bool Compare(const CVariant& left, const CVariant& right);
  // Resolves an operand text in the context: a "%NAME%" session setting, a value of the current
  // configuration data CFGDATA_THIS, or a value below the session. False, value untouched or
  // empty, when none of them exists.
  [[nodiscard]] virtual bool ResolveOperand(const CLunexString& text, CVariant& value, IQNContext* context);
  // Reads the condition from the current row: left expression, operator text and right
  // expression at the positions 8, 9 and 10. False at the end of the record set.
  [[nodiscard]] virtual bool Load(CDBRecSet& recordSet);

  const CLunexString& GetLeftExpression() const { return m_leftExpression; }
  const CLunexString& GetRightExpression() const { return m_rightExpression; }
  int GetOperator() const { return m_operator; }
  bool IsRightConstant() const { return m_rightIsConstant; }

  // The code of an operator text as the table has it (upper case); kEqual for an unknown text.
  static int OperatorCode(const CLunexString& operatorText);
  // The operator's text in dumps ("==", "<", "<=", ">", ">=", "!=", "like", "?").
  static const char* OperatorDumpText(int code);

private:
  CLunexString m_leftExpression;
  CLunexString m_rightExpression;
  CVariant m_rightConstant;
  bool m_rightIsConstant = true;
  bool m_rightIsUndefined = false;
  bool m_rightParsed = false;
  int m_operator = kEqual;
  int m_effectiveOperator = kEqual;
};

// The AND of its conditions, in order; an empty set is true.
class CConditionSet : public IQNCondition {
public:
  [[nodiscard]] bool Evaluate(IQNContext* context) override;
  CLunexString Dump(CLunexString& out, IQNContext* context) override;
  void Append(CCondition* condition) { m_conditions.push_back(condition); }
  const std::vector<CCondition*>& GetConditions() const { return m_conditions; }

private:
  std::vector<CCondition*> m_conditions;
};

// The OR of its sets, in order. A complex without sets asks its server to load it at every
// evaluation and counts as true while that fails.
class CConditionComplex : public IQNCondition, public IIdentifiable {
public:
  // The server loads the complex's rows; it outlives the complex (it owns it).
  CConditionComplex(const CLunexString& id, CQNConditionServer* server) : m_id(id), m_server(server) {}

  [[nodiscard]] bool Evaluate(IQNContext* context) override;
  // The empty text when the complex holds no set and cannot be loaded.
  CLunexString Dump(CLunexString& out, IQNContext* context) override;
  CLunexString GetId() const override { return m_id; }
  [[nodiscard]] bool SetId(const CLunexString& id) override;

  void Append(CConditionSet* set) { m_sets.push_back(set); }
  const std::vector<CConditionSet*>& GetSets() const { return m_sets; }

private:
  // Loads the sets when there are none yet; false when the complex stays empty.
  [[nodiscard]] bool EnsureLoaded();

  CLunexString m_id;
  CQNConditionServer* m_server;
  std::vector<CConditionSet*> m_sets;
};

// The condition an attribute carries (IQNObject::GetCondition), as the configurator files it:
// always a complex. Null for an object without one.
IQNCondition* GetObjectCondition(const IQNObject* object);
