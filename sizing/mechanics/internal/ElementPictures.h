// ElementPictures.h - the picture file of a mechanics drawing part, from the application
// database's picture rows and the application's path finder.
#pragma once

#include "foundation/text/CLunexString.h"

// The row of the id for the mechanic (or "ALL") gives the connection points; the answer is
// whether its picture file was found along the path finder, path then its full name. False
// without a path finder, a shell or a row. picture, when given, receives the row's picture name.
[[nodiscard]] bool FindElementPicture(const CLunexString& id, const CLunexString& mechanic,
                                      CLunexString& path, int& left, int& right,
                                      CLunexString* picture = nullptr);
