// TextRows.h - the row lists the shell's data servers fill: text pairs and text triples.
#pragma once

#include <vector>

#include "foundation/text/CLunexString.h"

struct CTextPair {
  CLunexString first;
  CLunexString second;
  bool operator==(const CTextPair&) const = default;
};

struct CTextTriple {
  CLunexString first;
  CLunexString second;
  CLunexString third;
  bool operator==(const CTextTriple&) const = default;
};

using CTextPairList = std::vector<CTextPair>;
using CTextTripleList = std::vector<CTextTriple>;
