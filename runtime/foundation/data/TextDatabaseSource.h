// TextDatabaseSource.h - a text database (".dtx") made from a plain text source.
//
// A catalogue keeps the text of its text databases under version control and has the build
// write the scrambled ".dtx" file from it. The source is line-based (LF or CR LF):
//   # a comment            lines starting with "#", and blank lines, are skipped
//   [NAME]                 starts the table NAME
//   A;B;C                  the first line after it is the table's column list
//   1;2;3                  every further line is one row, as many ";"-separated fields as columns
// Rows are taken as they stand (no quoting, no trimming): a field cannot hold ";" or a line end.
#pragma once

#include "foundation/text/CLunexString.h"

class CTextDB;

// Fills the database with the tables of the source, after Clear. False, with the line number and
// the reason in error and the database emptied again, when a row comes before any table, a table
// has an empty name or no column list, or a row has another number of fields than its columns.
[[nodiscard]] bool BuildTextDatabaseFromSource(const CLunexString& source, CTextDB& database,
                                               CLunexString& error);
