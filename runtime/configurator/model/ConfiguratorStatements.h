// ConfiguratorStatements.h - the statements the configurator runs on the catalogue database.
//
// The tables of configurable objects, their structure, view levels, conditions, values by
// alias, static extra information and preconditions, with the result column names the readers
// rely on. The statement texts are constants of the program; every identifier, id or alias they
// receive goes in as one SQL string literal (in single quotes, inner quotes doubled, built in one
// pass), and numbers as decimal text, so no text from the database or a page becomes SQL.
#pragma once

#include "foundation/text/CLunexString.h"

// One row per object identifier: ID, 1 (dictionary id), TYPECODE, SEPARATOR_PARENT,
// SEPARATOR_SISTER, META_SCRIPT, TEMPLATE, CDATA5, CDATA9, CFG_CONTROL.
CLunexString BuildConfigObjectQuery(const CLunexString& objectIdent);
// The distinct structure rows of the object (attributes with their GUI row, control type and
// condition complex), ordered by the absolute value of QNCR_SORT.
CLunexString BuildConfigAttributeQuery(const CLunexString& objectIdent);
// The smallest QNCR_VIEW_LEVEL of the object's rows whose absolute view level exceeds the level.
CLunexString BuildNextViewLevelQuery(const CLunexString& objectIdent, int level);
// QNCR_OBJ_IDENT (position 0) and QNCR_ID_OBJ_TYPE (position 1) of the rows of the level.
CLunexString BuildViewLevelAttributesQuery(const CLunexString& objectIdent, int level);
// Every column of QNTR_CFG_CONDITION_SET, then of QNTR_CFG_CONDITION, then SETID and CONDID, for
// the sets of the complex and their conditions, ordered by set id, set sort, condition sort.
// The left expression, operator and right expression fall at positions 8, 9 and 10.
CLunexString BuildConditionComplexQuery(const CLunexString& complexId);
// Every column of the rows of QNTR_CFG_VALUE with the alias.
CLunexString BuildValuesByAliasQuery(const CLunexString& alias);
// The static extra information valid for every object: ID ("<object>_<attribute>", the object
// empty) and ATTRIBUTE.
const char* GetStaticExtraInfoQuery();

// The rows of the set about whole attributes (QNCR_VALUE null or empty), by QNCR_SORT.
CLunexString BuildPreconditionAttributeQuery(const CLunexString& setId);
// The rows of the set about single values, by QNCR_ATTRIBUTE.
CLunexString BuildPreconditionValueQuery(const CLunexString& setId);
