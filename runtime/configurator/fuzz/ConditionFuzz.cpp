// ConditionFuzz.cpp - libFuzzer target for the configurator's conditions read from the database.
//
// The rows of a condition complex come from the catalogue database: set id, condition id, left
// expression, operator and right expression are texts of the catalogue. Here a data server serves
// the input's rows to the condition server as the complex query's result (no database), and the
// complex is evaluated against configuration data with numbers, texts and attributes with ranges,
// a session with settings, and an owner. The input, split at 0x1E: the complex id, then one row
// per piece with its fields split at 0x1F (set id, condition id, left, operator, right); its first
// byte, when it is below 0x20, holds switches instead (bit 0: unassigned attributes count as
// true; bit 1: the complex is also evaluated without context). Checked: nothing crashes or
// hangs; the complex holds one set per run of rows with one set id, a set id seen before gives
// the set filed then, and one condition id is one condition wherever it appears; an evaluation
// gives the same result again and is the OR of the sets, each the AND of its conditions; and the
// dump, which pages evaluate as a script literal, reads back as one literal with the complex id,
// every condition's left side, operator and right side and every result. Inputs are cut at 4096
// bytes.
#include "configurator/model/CCondition.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/dataserver/CDataServer.h"
#include "catalogue/objects/CContextInfo.h"
#include "catalogue/objects/CQNAttribute.h"
#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNRange.h"
#include "catalogue/store/CQNSStore.h"
#include "configurator/model/CCFGData.h"
#include "configurator/model/CConfiguratorSwitches.h"
#include "configurator/model/CQNConditionServer.h"
#include "foundation/data/IRecSet.h"

namespace {

constexpr size_t kConditionFuzzMaxInput = 4096;
constexpr char kConditionFuzzRowEnd = '\x1e';
constexpr char kConditionFuzzFieldEnd = '\x1f';

// The complex query's columns: the set's four, the condition's seven (left, operator and right
// at 8, 9 and 10), then the set and condition ids under the names the loader asks for.
constexpr const char* kConditionFuzzFields[] = {
    "QNCR_ID",    "QNCR_ID_CONDITION_COMPLEX",
    "QNCR_SORT",  "QNCR_NOTE",
    "QNCR_ID",    "QNCR_ID_CONDITION_SET",
    "QNCR_SORT",  "QNCR_NOTE",
    "QNCR_LEFT",  "QNCR_OPERATOR",
    "QNCR_RIGHT", "SETID",
    "CONDID",
};
constexpr int kConditionFuzzFieldCount = static_cast<int>(std::size(kConditionFuzzFields));

void ConditionFuzzCheck(bool condition, int line) {
  if (condition) return;
  std::fprintf(stderr, "ConditionFuzz.cpp: check of line %d failed\n", line);
  std::abort();
}

using CConditionFuzzRow = std::vector<CLunexString>;

// The rows of one query as a record set: texts only, a forward cursor.
class CConditionFuzzRecSet : public IRecSet {
public:
  using IRecSet::GetFieldNr;
  using IRecSet::GetVal;
  using IRecSet::SetVal;

  explicit CConditionFuzzRecSet(const std::vector<CConditionFuzzRow>& rows) : m_rows(rows) {}

  bool Open(CDBConnection*, bool, const char*) override { return true; }
  bool Open(CDBConnection*, const char*, int, uint32_t) override { return true; }
  bool Open(int, const char*, uint32_t) override { return true; }
  void Move(int32_t n, int16_t direction) override {
    m_cursor = MoveCursorRow(m_cursor, static_cast<int32_t>(m_rows.size()), n, direction);
  }
  int32_t GetCount() override { return static_cast<int32_t>(m_rows.size()); }
  int32_t GetNumRecs() override { return static_cast<int32_t>(m_rows.size()); }
  int32_t GetPosition() override { return m_cursor; }
  int16_t GetNumFields() override { return static_cast<int16_t>(kConditionFuzzFieldCount); }
  void GoTop() override { m_cursor = 0; }
  void MoveNext() override { ++m_cursor; }
  void Next() override { ++m_cursor; }
  void Skip(int32_t n) override { m_cursor += n; }
  void Delete() override {}
  bool IsEof() override { return m_cursor < 0 || static_cast<size_t>(m_cursor) >= m_rows.size(); }
  int GetFieldNr(const CLunexString& name) override {
    for (int field = 0; field < kConditionFuzzFieldCount; ++field) {
      if (name == kConditionFuzzFields[field]) return field;
    }
    return -1;
  }
  CString GetFieldName(int index) override {
    return index >= 0 && index < kConditionFuzzFieldCount ? CString(kConditionFuzzFields[index]) : CString();
  }
  bool SetVal(int, const CLunexString&) override { return false; }
  bool GetVal(int index, CLunexString& value) override {
    value.clear();
    if (IsEof() || index < 0 || index >= kConditionFuzzFieldCount) return false;
    value = m_rows[static_cast<size_t>(m_cursor)][static_cast<size_t>(index)];
    return true;
  }
  int GetFieldType(int index) override {
    return index >= 0 && index < kConditionFuzzFieldCount ? kFieldTypeText : kFieldTypeNone;
  }
  bool GetBool(int) override { return false; }
  char GetChar(int) override { return 0; }
  int16_t GetShort(int) override { return 0; }
  int GetInt(int) override { return 0; }
  int32_t GetLong(int) override { return 0; }
  float GetFloat(int) override { return 0; }
  double GetDouble(int) override { return 0; }
  CString GetString(int index) override {
    CLunexString value;
    return GetVal(index, value) ? CString(value.c_str()) : CString();
  }
  void Clear() override { m_cursor = 0; }
  CLunexStringList* GetCurrentRow() override { return nullptr; }

private:
  std::vector<CConditionFuzzRow> m_rows;
  int32_t m_cursor = 0;
};

// Answers every query with the input's rows, as the catalogue database answers the complex query.
class CConditionFuzzDataServer : public CDataServer {
public:
  explicit CConditionFuzzDataServer(const std::vector<CConditionFuzzRow>& rows) : m_rows(rows) {}

  int32_t SelectRows(CDBConnection*, const CLunexString&, CDBRecSet& handle) override {
    handle.SetRecSet(new CConditionFuzzRecSet(m_rows));
    return static_cast<int32_t>(m_rows.size());
  }

private:
  const std::vector<CConditionFuzzRow>& m_rows;
};

// The configuration data the conditions read, made once: numbers, a text, a multi-valued
// attribute with one of three elements selected, attributes with one selected and one unselected
// element, and an owner; the session holds a setting, a value and an object of its own.
struct CConditionFuzzWorld {
  CCFGData data{"DATA"};
  CQNContainer owner;
  CLunexString session = "SN1";
  CContextInfo context;
};

void ConditionFuzzAddAttribute(CCFGData& data, const char* name, std::vector<const char*> values,
                               int selected, uint32_t flags) {
  auto* attribute = new CQNAttribute();
  auto* range = new CQNRange();
  for (const char* value : values) ConditionFuzzCheck(range->Add(CVariant(value)) >= 0, __LINE__);
  if (selected >= 0)
    ConditionFuzzCheck(range->GetElement(selected)->SetStateFlags(CVariant::kFlagSelected, true), __LINE__);
  ConditionFuzzCheck(attribute->SetRange(range, false, true) != nullptr, __LINE__);
  ConditionFuzzCheck(attribute->SetFlags(flags, true), __LINE__);
  ConditionFuzzCheck(data.AddChild(name, attribute), __LINE__);
}

CConditionFuzzWorld& ConditionFuzzWorld() {
  static CConditionFuzzWorld* world = [] {
    auto* made = new CConditionFuzzWorld();
    ConditionFuzzCheck(made->data.SetValue("N", CVariant(3), nullptr), __LINE__);
    ConditionFuzzCheck(made->data.SetValue("D", CVariant(2.5), nullptr), __LINE__);
    ConditionFuzzCheck(made->data.SetValue("T", CVariant("xaby"), nullptr), __LINE__);
    ConditionFuzzAddAttribute(made->data, "M", {"m1", "m2", "m3"}, 1, CQNAttribute::kFlagMultiValued);
    ConditionFuzzAddAttribute(made->data, "S", {"s1"}, 0, 0);
    ConditionFuzzAddAttribute(made->data, "U", {"u1"}, -1, 0);
    ConditionFuzzCheck(made->owner.SetValue("A", CVariant(1), nullptr), __LINE__);
    ConditionFuzzCheck(made->data.SetOwner(&made->owner), __LINE__);
    ConditionFuzzCheck(CQNSStore::SetString("SN1.CFGSETTINGS.LANG", "de"), __LINE__);
    ConditionFuzzCheck(CQNSStore::SetInt("SN1.V", 5), __LINE__);
    auto* stored = new CQNContainer();
    ConditionFuzzCheck(stored->SetValue("K", CVariant("k7"), nullptr), __LINE__);
    ConditionFuzzCheck(CQNSStore::SetObject("SN1.OBJ", stored, false), __LINE__);
    made->context.ObjectRef("CFGDATA_THIS") = &made->data;
    made->context.SetSession(&made->session);
    return made;
  }();
  return *world;
}

// Reads the dump back as the pages' script would: a strict reader of exactly the layout written,
// whose quoted texts may hold no raw control character and no quote or backslash unescaped.
class CConditionFuzzDumpReader {
public:
  explicit CConditionFuzzDumpReader(std::string_view text) : m_text(text) {}

  bool Expect(std::string_view part) {
    if (m_text.substr(m_position, part.size()) != part) return false;
    m_position += part.size();
    return true;
  }
  bool AtEnd() const { return m_position == m_text.size(); }
  bool Bool(bool& value) {
    if (Expect("true")) {
      value = true;
      return true;
    }
    value = false;
    return Expect("false");
  }
  // A single-quoted text, the opening quote already read, up to and with its closing quote.
  bool Quoted(CLunexString& value) {
    value.clear();
    while (m_position < m_text.size()) {
      const char ch = m_text[m_position++];
      if (ch == '\'') return true;
      if (static_cast<unsigned char>(ch) < 0x20) return false;
      if (ch != '\\') {
        value += ch;
        continue;
      }
      if (m_position >= m_text.size()) return false;
      const char escaped = m_text[m_position++];
      if (escaped == '\\' || escaped == '\'' || escaped == '"') {
        value += escaped;
      } else if (escaped == 'u' && m_position + 4 <= m_text.size()) {
        unsigned code = 0;
        for (int digit = 0; digit < 4; ++digit) {
          const char hex = m_text[m_position++];
          code *= 16;
          if (hex >= '0' && hex <= '9') {
            code += static_cast<unsigned>(hex - '0');
          } else if (hex >= 'a' && hex <= 'f') {
            code += static_cast<unsigned>(hex - 'a' + 10);
          } else {
            return false;
          }
        }
        if (code > 0xFF) return false;
        value += static_cast<char>(code);
      } else {
        return false;
      }
    }
    return false;
  }

private:
  std::string_view m_text;
  size_t m_position = 0;
};

// The complex's dump against the complex: its id, and for every set and condition the text and
// the result evaluated before.
void ConditionFuzzCheckDump(const CLunexString& dump, const CLunexString& complexId,
                            const CConditionComplex& complex, bool complexValue,
                            const std::vector<bool>& setValues,
                            const std::map<CCondition*, bool>& conditionValues) {
  CConditionFuzzDumpReader reader(dump);
  ConditionFuzzCheck(reader.Expect("{\ncondcompl:\n[\n"), __LINE__);
  for (size_t setIndex = 0; setIndex < complex.GetSets().size(); ++setIndex) {
    if (setIndex > 0) ConditionFuzzCheck(reader.Expect(",\n"), __LINE__);
    ConditionFuzzCheck(reader.Expect("{\ncondset:\n[\n"), __LINE__);
    const std::vector<CCondition*>& conditions = complex.GetSets()[setIndex]->GetConditions();
    for (size_t index = 0; index < conditions.size(); ++index) {
      const CCondition& condition = *conditions[index];
      if (index > 0) ConditionFuzzCheck(reader.Expect(",\n"), __LINE__);
      CLunexString text;
      bool value = false;
      ConditionFuzzCheck(reader.Expect("\t{ cond: '") && reader.Quoted(text), __LINE__);
      ConditionFuzzCheck(text == condition.GetLeftExpression() + " " +
                                     CCondition::OperatorDumpText(condition.GetOperator()) + " " +
                                     condition.GetRightExpression(),
                         __LINE__);
      ConditionFuzzCheck(reader.Expect(", val: ") && reader.Bool(value) && reader.Expect(" }"), __LINE__);
      ConditionFuzzCheck(value == conditionValues.at(conditions[index]), __LINE__);
    }
    bool value = false;
    ConditionFuzzCheck(reader.Expect("\n],\nval: ") && reader.Bool(value) && reader.Expect("\n}"), __LINE__);
    ConditionFuzzCheck(value == setValues[setIndex], __LINE__);
  }
  CLunexString ident;
  bool value = false;
  ConditionFuzzCheck(reader.Expect("\n],\nident: '") && reader.Quoted(ident) && ident == complexId, __LINE__);
  ConditionFuzzCheck(reader.Expect(",\nval: ") && reader.Bool(value) && value == complexValue, __LINE__);
  ConditionFuzzCheck(reader.Expect("\n},\n") && reader.AtEnd(), __LINE__);
}

// The sets and conditions the loader must have made of the rows: one set per run of one set id,
// the set filed first for an id seen in an earlier run; in a new set one condition per run of
// one condition id, the same one wherever the id appears.
void ConditionFuzzCheckStructure(const std::vector<CConditionFuzzRow>& rows,
                                 const CConditionComplex& complex) {
  const std::vector<CConditionSet*>& sets = complex.GetSets();
  std::map<CLunexString, CConditionSet*> setsById;
  std::map<CLunexString, CCondition*> conditionsById;
  std::map<CCondition*, CLunexString> idsOfConditions;
  size_t setIndex = 0;
  for (size_t row = 0; row < rows.size();) {
    const CLunexString& setId = rows[row][11];
    size_t runEnd = row;
    while (runEnd < rows.size() && rows[runEnd][11] == setId) ++runEnd;
    ConditionFuzzCheck(setIndex < sets.size(), __LINE__);
    CConditionSet* set = sets[setIndex++];
    auto [filed, isNew] = setsById.emplace(setId, set);
    ConditionFuzzCheck(filed->second == set, __LINE__);
    if (isNew) {
      size_t conditionIndex = 0;
      for (size_t member = row; member < runEnd;) {
        const CLunexString& conditionId = rows[member][12];
        while (member < runEnd && rows[member][12] == conditionId) ++member;
        ConditionFuzzCheck(conditionIndex < set->GetConditions().size(), __LINE__);
        CCondition* condition = set->GetConditions()[conditionIndex++];
        auto [known, isNewCondition] = conditionsById.emplace(conditionId, condition);
        ConditionFuzzCheck(known->second == condition, __LINE__);
        auto [idOf, isNewObject] = idsOfConditions.emplace(condition, conditionId);
        ConditionFuzzCheck(idOf->second == conditionId, __LINE__);
      }
      ConditionFuzzCheck(conditionIndex == set->GetConditions().size(), __LINE__);
    }
    row = runEnd;
  }
  ConditionFuzzCheck(setIndex == sets.size(), __LINE__);
}

std::vector<CLunexString> ConditionFuzzSplit(const CLunexString& text, char separator) {
  std::vector<CLunexString> pieces;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == CLunexString::npos) end = text.size();
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kConditionFuzzMaxInput) size = kConditionFuzzMaxInput;
  CLunexString input(reinterpret_cast<const char*>(data), size);
  int switches = 0;
  if (!input.empty() && static_cast<unsigned char>(input[0]) < 0x20) {
    switches = input[0];
    input.erase(0, 1);
  }
  const std::vector<CLunexString> pieces = ConditionFuzzSplit(input, kConditionFuzzRowEnd);
  const CLunexString complexId = pieces[0];
  std::vector<CConditionFuzzRow> rows;
  for (size_t index = 1; index < pieces.size(); ++index) {
    std::vector<CLunexString> fields = ConditionFuzzSplit(pieces[index], kConditionFuzzFieldEnd);
    fields.resize(5);
    const CLunexString& setId = fields[0];
    const CLunexString& conditionId = fields[1];
    rows.push_back({setId, complexId, "1", "", conditionId, setId, "1", "", fields[2], fields[3], fields[4],
                    setId, conditionId});
  }

  CConditionFuzzWorld& world = ConditionFuzzWorld();
  CConfiguratorSwitches::SetIgnoreUnassignedAttributes((switches & 1) != 0);
  CConditionFuzzDataServer dataServer(rows);
  CQNConditionServer server(dataServer);
  CConditionComplex* complex = server.GetCondition(complexId);
  ConditionFuzzCheck(complex != nullptr && complex->GetId() == complexId, __LINE__);
  ConditionFuzzCheck(complex->GetSets().empty() == rows.empty(), __LINE__);
  if (rows.empty()) {
    CLunexString dump = "kept";
    ConditionFuzzCheck(complex->Evaluate(&world.context) && complex->Dump(dump, &world.context).empty(),
                       __LINE__);
    return 0;
  }
  ConditionFuzzCheckStructure(rows, *complex);

  std::map<CCondition*, bool> conditionValues;
  std::vector<bool> setValues;
  bool anySet = false;
  for (CConditionSet* set : complex->GetSets()) {
    bool all = true;
    for (CCondition* condition : set->GetConditions()) {
      // An operator text outside the table loads as "=".
      ConditionFuzzCheck(
          condition->GetOperator() >= CCondition::kEqual && condition->GetOperator() <= CCondition::kLike,
          __LINE__);
      const bool value = condition->Evaluate(&world.context);
      ConditionFuzzCheck(condition->Evaluate(&world.context) == value, __LINE__);
      conditionValues[condition] = value;
      all = all && value;
    }
    ConditionFuzzCheck(set->Evaluate(&world.context) == all, __LINE__);
    setValues.push_back(all);
    anySet = anySet || all;
  }
  const bool complexValue = complex->Evaluate(&world.context);
  ConditionFuzzCheck(complexValue == anySet, __LINE__);
  CLunexString dump = "replaced";
  const CLunexString answered = complex->Dump(dump, &world.context);
  ConditionFuzzCheck(answered == dump, __LINE__);
  ConditionFuzzCheckDump(dump, complexId, *complex, complexValue, setValues, conditionValues);
  // Run for the faults the sanitizers find; the answer was checked above.
  if ((switches & 2) != 0) (void)complex->Evaluate(nullptr);
  return 0;
}
