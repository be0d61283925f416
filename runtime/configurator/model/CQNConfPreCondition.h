// CQNConfPreCondition.h - preconditions: whether an attribute takes part in a generated page.
//
// A precondition set (rows of QNTR_PRECONDITIONS with one id) names attributes, optionally
// single values, a condition type and a condition text. The type picks a handler that judges
// the text: the simple handler (empty type) reads it as a boolean or evaluates a "**." text as
// a script expression; the script handler ("SCRIPT") runs a script file of the catalogue's
// scripts folder and tests its result. A precondition object lives for one page build:
// construct, Load, then CheckEntry for each attribute entry in order.
//
// Process-wide, built at the first construction and kept: the handler table and the column
// positions of the precondition table. Used on the one catalogue thread, not locked.
#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "catalogue/objects/CContextInfo.h"
#include "foundation/text/CLunexString.h"

class IQNObject;

// One row of a set: value (empty for a row about the attribute), condition type, condition text.
struct CPreConditionEntry {
  CLunexString value;
  CLunexString conditionType;
  CLunexString condition;
};

class IPreCondition {
public:
  virtual ~IPreCondition() = default;
  // Reads the set; a result below 1 means that the set has no rows.
  virtual int Load(const CLunexString& setId) = 0;
  virtual bool IsValueAllowed(const CLunexString& attribute, const CLunexString& value,
                              IQNObject* object) = 0;
};

class IPreConditionHandler {
public:
  virtual ~IPreConditionHandler() = default;
  [[nodiscard]] virtual bool Check(const CLunexString& condition, IQNObject* object, IQNContext* context) = 0;
};

// A boolean text ("1" and "true" allow) or a "**." script expression whose truth decides.
class CSimplePreConditionHandler : public IPreConditionHandler {
public:
  [[nodiscard]] bool Check(const CLunexString& condition, IQNObject* object, IQNContext* context) override;
};

// The condition text names a script file of the scripts folder; its source evaluated in the
// context must give "1". Only a plain file name is read: a text with a path separator, ".." or
// an absolute path is refused with a log line, and so is a missing file.
class CBasicScriptPreConditionHandler : public IPreConditionHandler {
public:
  // The folder script names are read from, with its separator.
  static constexpr const char* kScriptFolder = ".\\scripts\\";
  static constexpr const char* kScriptExtension = ".b";

  [[nodiscard]] bool Check(const CLunexString& condition, IQNObject* object, IQNContext* context) override;

private:
  // Kept empty: the script is read again at every check.
  CLunexString m_cachePrefix;
};

class CQNConfPreCondition : public IPreCondition {
public:
  using CAttributeEntry = std::pair<CLunexString, std::unique_ptr<CPreConditionEntry>>;

  // The context's session is the given text.
  explicit CQNConfPreCondition(const CLunexString& session);
  ~CQNConfPreCondition() override = default;
  CQNConfPreCondition(const CQNConfPreCondition&) = delete;
  CQNConfPreCondition& operator=(const CQNConfPreCondition&) = delete;

  // Replaces every entry with the rows of the set: the number of attribute rows when there are
  // no value rows, else the number of value rows. A failed query counts as no rows.
  int Load(const CLunexString& setId) override;
  // True for any arguments: value rows are kept but never consulted.
  bool IsValueAllowed(const CLunexString& attribute, const CLunexString& value, IQNObject* object) override;
  // Check with the entry's condition type and text; without a context the precondition's own.
  [[nodiscard]] virtual bool CheckEntry(const CPreConditionEntry& entry, IQNObject* object,
                                        IQNContext* context);
  // The handler registered under the exact type judges the text; a type without one allows.
  [[nodiscard]] virtual bool Check(const CLunexString& conditionType, const CLunexString& condition,
                                   IQNObject* object, IQNContext* context);

  const std::vector<CAttributeEntry>& GetAttributeEntries() const { return m_attributeEntries; }
  CContextInfo& GetContext() { return m_context; }

private:
  std::map<CLunexString, std::vector<std::unique_ptr<CPreConditionEntry>>> m_valueEntries;
  std::vector<CAttributeEntry> m_attributeEntries;
  CLunexString m_session;
  CContextInfo m_context;
};
