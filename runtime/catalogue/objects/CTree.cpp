// CTree.cpp - the tree and map instantiations the data server uses.
#include "catalogue/objects/CTree.h"

template class CTree<CQNContainer*>;
template class CPtrMap<CLunexString, CQNContainer>;
