// BuildUnitTable.cpp - build tool: the text source of a text database to its ".dtx" file.
//
// Usage: unit_table_build <source.txt> <output.dtx>
// The sizing catalogue keeps its unit table (UNITSINPROFILE) as text; the program reads the
// scrambled file "qnunits.dtx" beside it. Exit code 0 on success, 1 with a message on stderr.
#include <fstream>
#include <iostream>
#include <sstream>

#include "foundation/data/CTextDB.h"
#include "foundation/data/TextDatabaseSource.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: unit_table_build <source.txt> <output.dtx>\n";
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    std::cerr << "unit_table_build: cannot read " << argv[1] << "\n";
    return 1;
  }
  CTextDB database;
  CLunexString error;
  if (!BuildTextDatabaseFromSource(text.str(), database, error)) {
    std::cerr << "unit_table_build: " << argv[1] << ", " << error << "\n";
    return 1;
  }
  if (!database.Save(argv[2])) {
    std::cerr << "unit_table_build: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
