// CRelation.cpp - the kind tables of relations and the building of their query texts.
#include "catalogue/dataserver/CRelation.h"

#include <array>
#include <climits>
#include <map>
#include <string>

#include "foundation/data/CSQLBuilder.h"

namespace {

struct CRelationKindRow {
  int kind;
  // Null for the kind that has no name.
  const char* name;
  const char* queryTemplate;
  // The column the exclusion clause restricts; null for the kinds that take none.
  const char* exclusionColumn;
};

// The first "%s" is the node id (inside an SQL string literal, except for the ancestors, whose
// text is the id itself); the last "%s" takes the exclusion clause.
constexpr std::array<CRelationKindRow, CRelation::kKindCount> kRelationKinds = {{
    {CRelation::TR_CHILD, "TR_CHILD",
     "SELECT QNCR_CHILD FROM QNTR_HIERARCHY WHERE QNCR_PARENT='%s' %s ORDER BY QNCR_SORT", "QNCR_CHILD"},
    {CRelation::TR_LEAVES, "TR_LEAVES",
     "SELECT QNCR_DESCENDANT FROM QNTR_SHIERARCHY WHERE QNCR_PARENT='%s' AND QNCR_ISLEAVE=1 %s ORDER BY "
     "QNCR_INDEX",
     "QNCR_DESCENDANT"},
    {CRelation::TR_PARENT, "TR_PARENT", "SELECT QNCR_PARENT FROM QNTR_HIERARCHY WHERE QNCR_CHILD='%s'",
     nullptr},
    {CRelation::TR_ANCESTORS, "TR_ANCESTORS", "%s", "QNCR_CHILD"},
    {CRelation::TR_DESCENDANTS, "TR_DESCENDANTS",
     "SELECT QNCR_DESCENDANT FROM QNTR_SHIERARCHY WHERE QNCR_PARENT='%s' AND QNCR_DISTANCE >= %ld AND "
     "QNCR_DISTANCE <= %ld %s ORDER BY QNCR_INDEX",
     "QNCR_DESCENDANT"},
    {CRelation::TR_DESCENDANTSNONLEAVES, "TR_DESCENDANTSNONLEAVES",
     "SELECT QNCR_DESCENDANT FROM QNTR_SHIERARCHY WHERE QNCR_PARENT='%s' AND QNCR_ISLEAVE=0 %s ORDER BY "
     "QNCR_INDEX",
     "QNCR_DESCENDANT"},
    {CRelation::TR_SIBLINGS, "TR_SIBLINGS",
     "SELECT QNCR_CHILD FROM QNTR_HIERARCHY WHERE QNCR_PARENT in (SELECT QNCR_PARENT FROM QNTR_HIERARCHY "
     "WHERE "
     "QNCR_CHILD='%s') AND QNCR_CHILD != '%s' %s ORDER BY QNCR_SORT",
     "QNCR_CHILD"},
    {7, nullptr,
     "SELECT QNCR_DESCENDANT FROM QNTR_SHIERARCHY WHERE QNCR_PARENT='%s' AND QNCR_DISTANCE = 1 AND "
     "QNCR_ISLEAVE = 0 "
     "%s ORDER BY QNCR_INDEX",
     "QNCR_DESCENDANT"},
    {CRelation::TR_DESCENDANTSNONMATS, "TR_DESCENDANTSNONMATS",
     "SELECT QNCR_DESCENDANT FROM QNTR_SHIERARCHY WHERE QNCR_PARENT='%s' AND QNCR_DESCENDANT IN (SELECT "
     "QNCR_CHILD "
     "FROM QNTR_HIERARCHY WHERE QNCR_TYPE='CLASS') %s ORDER BY QNCR_INDEX",
     "QNCR_DESCENDANT"},
    {CRelation::TR_CHILDNONMATS, "TR_CHILDNONMATS",
     "SELECT QNCR_CHILD FROM QNTR_HIERARCHY WHERE QNCR_PARENT='%s' AND QNCR_TYPE='CLASS' %s ORDER BY "
     "QNCR_INDEX",
     "QNCR_CHILD"},
}};

// The name and query tables, made once for the whole program on first use.
struct CRelationTables {
  std::map<CLunexString, int> names;
  std::map<int, CLunexString> queries;
};

const CRelationTables& RelationTables() {
  static const CRelationTables tables = [] {
    CRelationTables made;
    for (const CRelationKindRow& row : kRelationKinds) {
      if (row.name != nullptr) made.names.emplace(row.name, row.kind);
      made.queries.emplace(row.kind, row.queryTemplate);
    }
    return made;
  }();
  return tables;
}

// Replaces the "%s" and "%ld" places of the template, in order, by the arguments; one pass, so
// no inserted text is read as a place. Places without an argument become empty.
CLunexString RelationFillTemplate(const CLunexString& pattern,
                                  std::initializer_list<CLunexString> arguments) {
  CLunexString result;
  result.reserve(pattern.size() + 64);
  auto argument = arguments.begin();
  size_t at = 0;
  while (at < pattern.size()) {
    const size_t place = pattern.find('%', at);
    if (place == std::string::npos) {
      result.append(pattern, at, std::string::npos);
      break;
    }
    result.append(pattern, at, place - at);
    size_t length = 0;
    if (pattern.compare(place, 2, "%s") == 0)
      length = 2;
    else if (pattern.compare(place, 3, "%ld") == 0)
      length = 3;
    if (length == 0) {
      result += '%';
      at = place + 1;
      continue;
    }
    if (argument != arguments.end()) result += *argument++;
    at = place + length;
  }
  return result;
}

int32_t RelationParseDistance(const CLunexString& text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r' ||
                              text[at] == '\v' || text[at] == '\f')) {
    ++at;
  }
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
    if (value > static_cast<int64_t>(INT32_MAX) + 1) value = static_cast<int64_t>(INT32_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) value = INT32_MAX;
  return static_cast<int32_t>(value);
}

}  // namespace

// Makes the program-wide tables on the first relation, before any query reads them.
CRelation::CRelation(int kind) : m_kind(kind) { (void)RelationTables(); }

CRelation::CRelation(const CLunexString& kindName, const CLunexString& minDistance,
                     const CLunexString& maxDistance)
    : m_kind(KindOfName(kindName)),
      m_minDistance(RelationParseDistance(minDistance)),
      m_maxDistance(RelationParseDistance(maxDistance)) {}

int CRelation::KindOfName(const CLunexString& kindName) {
  const auto& names = RelationTables().names;
  const auto found = names.find(kindName);
  return found == names.end() ? TR_CHILD : found->second;
}

const CLunexString& CRelation::QueryTemplate(int kind) {
  static const CLunexString none;
  const auto& queries = RelationTables().queries;
  const auto found = queries.find(kind);
  return found == queries.end() ? none : found->second;
}

CLunexString CRelation::GetSQL(const CLunexString& nodeId) const {
  if (m_kind < 0 || m_kind >= kKindCount) return CLunexString();
  const CRelationKindRow& row = kRelationKinds[static_cast<size_t>(m_kind)];
  const CLunexString& pattern = QueryTemplate(m_kind);
  if (m_kind == TR_ANCESTORS) return nodeId;
  CLunexString clause;
  if (!m_exclusionList.empty() && row.exclusionColumn != nullptr) {
    clause = CLunexString("AND ") + row.exclusionColumn + " NOT IN (" + m_exclusionList + ")";
  }
  const CLunexString literalInside = CSQLBuilder::DoubleQuotes(nodeId);
  switch (m_kind) {
    case TR_DESCENDANTS:
      return RelationFillTemplate(
          pattern, {literalInside, std::to_string(m_minDistance), std::to_string(m_maxDistance), clause});
    case TR_SIBLINGS:
      return RelationFillTemplate(pattern, {literalInside, literalInside, clause});
    case TR_PARENT:
      return RelationFillTemplate(pattern, {literalInside});
    default:
      return RelationFillTemplate(pattern, {literalInside, clause});
  }
}
