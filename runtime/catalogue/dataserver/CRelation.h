// CRelation.h - a set of hierarchy nodes relative to one node, as the SQL text that selects them.
//
// A relation names children, the parent, siblings or descendants (all, leaves only, non-leaves
// only, classes only, or within a band of distances) of a node of the catalogue's class
// hierarchy. It runs nothing: GetSQL gives the query on QNTR_HIERARCHY (one row per edge) or
// QNTR_SHIERARCHY (the transitive closure) that selects the ids of those nodes.
//
// Invariants:
// 1. The node id enters the text only as the inside of an SQL string literal, with every
//    apostrophe doubled, and is inserted in one pass: nothing inserted is scanned again.
// 2. The exclusion list is inserted as it stands; whoever fills it writes a comma-separated list
//    of SQL string literals (CSQLBuilder::QuoteText of each id).
// 3. Kind names are compared byte-wise (case-sensitive); an unknown name means TR_CHILD.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"

class CRelation {
public:
  // The kinds. Kind 7 (children that have children) has no name and is reached by number only.
  enum ERelationKind : int {
    TR_CHILD = 0,
    TR_LEAVES = 1,
    TR_PARENT = 2,
    // Not a query: the text is the node id itself.
    TR_ANCESTORS = 3,
    // Descendants at a distance from the minimum to the maximum, both included.
    TR_DESCENDANTS = 4,
    TR_DESCENDANTSNONLEAVES = 5,
    TR_SIBLINGS = 6,
    TR_DESCENDANTSNONMATS = 8,
    TR_CHILDNONMATS = 9,
  };
  static constexpr int kKindCount = 10;

  // The kind as given (any number; one outside 0 to 9 gives empty texts), distances 0, no
  // exclusions.
  explicit CRelation(int kind = TR_CHILD);
  // The kind of the name (TR_CHILD for a name not in the table) and the distances read as
  // decimal integers: leading blanks, an optional sign, the leading digits; 0 when there are no
  // digits, clamped to the 32-bit range.
  CRelation(const CLunexString& kindName, const CLunexString& minDistance, const CLunexString& maxDistance);
  CRelation(const CRelation&) = default;
  CRelation& operator=(const CRelation&) = default;
  virtual ~CRelation() = default;

  // The query text of the relation for the node (see the header comment); empty for a kind
  // outside 0 to 9.
  CLunexString GetSQL(const CLunexString& nodeId) const;

  int GetKind() const { return m_kind; }
  int32_t GetMinDistance() const { return m_minDistance; }
  int32_t GetMaxDistance() const { return m_maxDistance; }
  void SetDistances(int32_t minDistance, int32_t maxDistance) {
    m_minDistance = minDistance;
    m_maxDistance = maxDistance;
  }

  // The kind of a name; TR_CHILD for a name the table lacks.
  static int KindOfName(const CLunexString& kindName);
  // The query template of a kind; empty outside 0 to 9.
  static const CLunexString& QueryTemplate(int kind);

  // Empty, or a comma-separated list of SQL string literals of ids to leave out.
  void SetExclusionList(const CLunexString& list) { m_exclusionList = list; }
  const CLunexString& GetExclusionList() const { return m_exclusionList; }

private:
  CLunexString m_exclusionList;
  int m_kind = TR_CHILD;
  int32_t m_minDistance = 0;
  int32_t m_maxDistance = 0;
};
