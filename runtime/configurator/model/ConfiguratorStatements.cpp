// ConfiguratorStatements.cpp - the statement texts of the configurator's tables.
#include "configurator/model/ConfiguratorStatements.h"

#include <string>

#include "foundation/data/CSQLBuilder.h"

namespace {

// Each statement ends where its value goes in; the literal is appended, so nothing inserted is
// ever read as part of the statement text again.
constexpr const char* kConfigObjectStatement =
    "SELECT QNTR_CFG_OBJECT.QNCR_IDENT AS ID, QNTR_CFG_OBJECT.QNCR_DICT_ID AS \"1\", "
    "QNTR_CFG_OBJECT.QNCR_DICT_ID_TYPECODE AS TYPECODE, "
    "QNTR_CFG_OBJECT.QNCR_SEPARATOR_PARENT AS SEPARATOR_PARENT, "
    "QNTR_CFG_OBJECT.QNCR_SEPARATOR_SISTER AS SEPARATOR_SISTER, "
    "QNTR_CFG_OBJECT.QNCR_CFG_META_SCRIPT AS META_SCRIPT, QNTR_CFG_OBJECT.QNCR_IDENT_TEMPLATE AS TEMPLATE, "
    "QNTR_CFG_OBJECT.QNCR_CDATA5 AS CDATA5, QNTR_CFG_OBJECT.QNCR_CDATA9 AS CDATA9, "
    "QNTR_CFG_OBJECT_GUI.QNCR_CFG_CONTROL AS CFG_CONTROL "
    "FROM QNTR_CFG_OBJECT LEFT OUTER JOIN QNTR_CFG_OBJECT_GUI "
    "ON QNTR_CFG_OBJECT.QNCR_IDENT = QNTR_CFG_OBJECT_GUI.QNCR_IDENT_CFG_OBJECT "
    "WHERE QNTR_CFG_OBJECT.QNCR_IDENT = ";

// The left joins keep a structure row that has no GUI row, control type or condition complex; the
// columns concerned are then NULL. The control type is reached through the GUI row, so it is
// missing whenever that row is. DISTINCT merges only fully equal rows, so an attribute with two
// matching complexes appears twice, with different CONDID values.
constexpr const char* kConfigAttributeStatement =
    "SELECT DISTINCT QNTR_CFG_OBJECT_STRUCTURE.QNCR_OBJ_IDENT AS ATTRIBUTE, "
    "QNTR_CFG_OBJECT_STRUCTURE.QNCR_ID_OBJ_TYPE AS OBJTYPE, "
    "QNTR_CFG_OBJECT_STRUCTURE.QNCR_SUB_CFG_OBJECT AS PROTOTYPE, "
    "QNTR_CFG_OBJECT_STRUCTURE.QNCR_CARD_MIN AS CARD_MIN, QNTR_CFG_OBJECT_STRUCTURE.QNCR_CARD_MAX AS "
    "CARD_MAX, "
    "QNTR_CFG_OBJECT_STRUCTURE.QNCR_BOOL_REQUIRED AS REQUIRED, "
    "QNTR_CFG_OBJECT_STRUCTURE.QNCR_BOOL_AUTOSELECTED AS AUTOSELECTED, "
    "QNTR_CFG_OBJECT_STRUCTURE.QNCR_VIEW_LEVEL AS VIEW_LEVEL, "
    "QNTR_CFG_REF_CONTROL_TYPE.QNCR_IDENT AS CONTROL_TYPE, "
    "QNTR_CFG_OBJECT_STRUCTURE_GUI.QNCR_STYLE_FORMAT AS CTRLSEQUENCE, "
    "QNTR_CFG_OBJECT_STRUCTURE_GUI.QNCR_IDENT_IMAGE_ATTRIBUTE AS IMAGE_ATTRIBUTE, "
    "QNTR_CFG_OBJECT_STRUCTURE_GUI.QNCR_BOOL_VALUES_IMAGE AS VALUES_IMAGE, "
    "QNTR_CFG_OBJECT_STRUCTURE_GUI.QNCR_ID_SORT_VALUES_BY AS SORT_VALUES_BY, "
    "QNTR_CFG_OBJECT_STRUCTURE_GUI.QNCR_CONTROL_IDC AS CONTROL_IDC, "
    "QNTR_CFG_OBJECT_STRUCTURE.QNCR_SORT AS QNCR_SORT, QNTR_CFG_CONDITION_COMPLEX.QNCR_ID AS CONDID, "
    "QNTR_CFG_OBJECT_STRUCTURE.QNCR_IDENT_CFG_ATTRIBUTE_GROUP AS AGROUP, "
    "QNTR_CFG_OBJECT_STRUCTURE_GUI.QNCR_HTML_FNAM AS INFOFILE, "
    "QNTR_CFG_OBJECT_STRUCTURE.QNCR_MIN_VALUE AS MIN_VALUE, "
    "QNTR_CFG_OBJECT_STRUCTURE.QNCR_MAX_VALUE AS MAX_VALUE, "
    "QNTR_CFG_OBJECT_STRUCTURE.QNCR_BDATA5 AS BDATA5, QNTR_CFG_OBJECT_STRUCTURE.QNCR_BDATA9 AS BDATA9, "
    "QNTR_CFG_OBJECT_STRUCTURE.QNCR_CFG_CONTROL AS CFG_CONTROL "
    "FROM QNTR_CFG_OBJECT_STRUCTURE "
    "LEFT JOIN QNTR_CFG_OBJECT_STRUCTURE_GUI "
    "ON QNTR_CFG_OBJECT_STRUCTURE.QNCR_IDENT_CFG_OBJECT = "
    "QNTR_CFG_OBJECT_STRUCTURE_GUI.QNCR_IDENT_CFG_OBJECT "
    "AND QNTR_CFG_OBJECT_STRUCTURE.QNCR_OBJ_IDENT = QNTR_CFG_OBJECT_STRUCTURE_GUI.QNCR_OBJ_IDENT "
    "LEFT JOIN QNTR_CFG_REF_CONTROL_TYPE "
    "ON QNTR_CFG_REF_CONTROL_TYPE.QNCR_ID = QNTR_CFG_OBJECT_STRUCTURE_GUI.QNCR_ID_CONTROL_TYPE "
    "LEFT OUTER JOIN QNTR_CFG_CONDITION_COMPLEX "
    "ON QNTR_CFG_OBJECT_STRUCTURE.QNCR_IDENT_CFG_OBJECT = QNTR_CFG_CONDITION_COMPLEX.QNCR_IDENT_CFG_OBJECT "
    "AND QNTR_CFG_OBJECT_STRUCTURE.QNCR_OBJ_IDENT = QNTR_CFG_CONDITION_COMPLEX.QNCR_OBJ_IDENT "
    "AND QNTR_CFG_OBJECT_STRUCTURE.QNCR_ID_OBJ_TYPE = QNTR_CFG_CONDITION_COMPLEX.QNCR_ID_OBJ_TYPE "
    "WHERE QNTR_CFG_OBJECT_STRUCTURE.QNCR_IDENT_CFG_OBJECT = ";
// Sorting ignores the sign, so -3 stands between 2 and 4. The leading space separates the clause
// from the literal before it.
constexpr const char* kConfigAttributeOrder = " ORDER BY abs(QNTR_CFG_OBJECT_STRUCTURE.QNCR_SORT)";

// The comparison is strict, so with stored levels 1, 2 and 4 a call for level 1 gives 2. When no
// row qualifies, min still returns one row, holding NULL.
constexpr const char* kNextViewLevelStatement =
    "SELECT min(QNCR_VIEW_LEVEL) FROM QNTR_CFG_OBJECT_STRUCTURE "
    "WHERE abs(QNCR_VIEW_LEVEL) > ";
// Continues a WHERE clause that is already open, so it can only follow a level value. Both view
// level queries use it.
constexpr const char* kViewLevelObjectCondition = " AND QNCR_IDENT_CFG_OBJECT = ";

constexpr const char* kViewLevelAttributesStatement =
    "SELECT QNCR_OBJ_IDENT, QNCR_ID_OBJ_TYPE FROM QNTR_CFG_OBJECT_STRUCTURE "
    "WHERE QNCR_VIEW_LEVEL = ";

// A set without conditions gives no row, because the two tables are joined by equality. Both
// tables bring a column QNCR_ID, and the aliases SETID and CONDID keep the two apart.
constexpr const char* kConditionComplexStatement =
    "SELECT QNTR_CFG_CONDITION_SET.*, QNTR_CFG_CONDITION.*, QNTR_CFG_CONDITION_SET.QNCR_ID AS SETID, "
    "QNTR_CFG_CONDITION.QNCR_ID AS CONDID FROM QNTR_CFG_CONDITION_SET, QNTR_CFG_CONDITION "
    "WHERE QNTR_CFG_CONDITION.QNCR_ID_CONDITION_SET = QNTR_CFG_CONDITION_SET.QNCR_ID "
    "AND QNTR_CFG_CONDITION_SET.QNCR_ID_CONDITION_COMPLEX = ";
// Ordering by set first keeps the conditions of one set together; within a set they follow their
// sort number without its sign.
constexpr const char* kConditionComplexOrder =
    " ORDER BY QNTR_CFG_CONDITION_SET.QNCR_ID, abs(QNTR_CFG_CONDITION_SET.QNCR_SORT), "
    "abs(QNTR_CFG_CONDITION.QNCR_SORT)";

constexpr const char* kValuesByAliasStatement = "SELECT * FROM QNTR_CFG_VALUE WHERE QNCR_ALIAS = ";

// Only rows without an object identifier are read, so the ID for attribute COLOR is "_COLOR". The
// ifnull is needed because joining text to NULL would make the whole ID NULL.
constexpr const char* kStaticExtraInfoStatement =
    "SELECT ifnull(ZC_IDENT_CFG_OBJECT, '') || '_' || ZC_ATTRIBUTE AS ID, ZC_ATTRIBUTE AS ATTRIBUTE "
    "FROM Z_CFG_ADATA WHERE ZC_IDENT_CFG_OBJECT IS NULL OR ZC_IDENT_CFG_OBJECT = ''";

// The parentheses matter: AND binds tighter than OR, so without them rows with a NULL value would
// be returned for every set.
constexpr const char* kPreconditionAttributeStatement =
    "SELECT * FROM QNTR_PRECONDITIONS WHERE (QNCR_VALUE IS NULL OR QNCR_VALUE = '') AND QNCR_ID = ";
constexpr const char* kPreconditionAttributeOrder = " ORDER BY QNCR_SORT";

// The counterpart of the attribute statement: each row of a set has either an empty or a filled
// value, so it is found by exactly one of the two.
constexpr const char* kPreconditionValueStatement =
    "SELECT * FROM QNTR_PRECONDITIONS WHERE QNCR_VALUE IS NOT NULL AND QNCR_VALUE <> '' AND QNCR_ID = ";
// Keeps the rows of one attribute next to each other.
constexpr const char* kPreconditionValueOrder = " ORDER BY QNCR_ATTRIBUTE";

// The text values of all queries below pass through here, so the builders add no quotes of their
// own.
CLunexString Literal(const CLunexString& text) { return CSQLBuilder::QuoteText(text); }

CLunexString DecimalText(int number) { return CLunexString(std::to_string(number)); }

}  // namespace

// An object without a GUI row still gives its row, with CFG_CONTROL as NULL; an unknown identifier
// gives none.
CLunexString BuildConfigObjectQuery(const CLunexString& objectIdent) {
  return kConfigObjectStatement + Literal(objectIdent);
}

CLunexString BuildConfigAttributeQuery(const CLunexString& objectIdent) {
  return kConfigAttributeStatement + Literal(objectIdent) + kConfigAttributeOrder;
}

// The level goes in as a bare number because it is compared with the result of abs(). Level 2
// yields "abs(QNCR_VIEW_LEVEL) > 2", followed by the object condition.
CLunexString BuildNextViewLevelQuery(const CLunexString& objectIdent, int level) {
  return kNextViewLevelStatement + DecimalText(level) + kViewLevelObjectCondition + Literal(objectIdent);
}

// The level is matched with its sign: 3 does not find rows stored as -3, so a level read through
// BuildNextViewLevelQuery has to be passed on unchanged.
CLunexString BuildViewLevelAttributesQuery(const CLunexString& objectIdent, int level) {
  // The level is compared as its decimal text.
  return kViewLevelAttributesStatement + Literal(DecimalText(level)) + kViewLevelObjectCondition +
         Literal(objectIdent);
}

CLunexString BuildConditionComplexQuery(const CLunexString& complexId) {
  return kConditionComplexStatement + Literal(complexId) + kConditionComplexOrder;
}

CLunexString BuildValuesByAliasQuery(const CLunexString& alias) {
  return kValuesByAliasStatement + Literal(alias);
}

// No value goes into this statement, so the constant itself is returned; it lives as long as the
// program and must not be freed.
const char* GetStaticExtraInfoQuery() { return kStaticExtraInfoStatement; }

CLunexString BuildPreconditionAttributeQuery(const CLunexString& setId) {
  return kPreconditionAttributeStatement + Literal(setId) + kPreconditionAttributeOrder;
}

// Takes the same set identifier as BuildPreconditionAttributeQuery; both queries are needed to
// read a whole set.
CLunexString BuildPreconditionValueQuery(const CLunexString& setId) {
  return kPreconditionValueStatement + Literal(setId) + kPreconditionValueOrder;
}
