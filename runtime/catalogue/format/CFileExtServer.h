// CFileExtServer.h - shared lists of file extensions, one per comma-separated extension text.
//
// File-system reference operators name the extensions they accept as one text ("jpg,png"); the
// data server keeps this server beside the format server so that each distinct text is split
// once. The lists belong to the server and stay valid, unchanged, as long as it lives.
#pragma once

#include <map>

#include "foundation/text/CLunexString.h"
#include "foundation/text/CLunexStringList.h"

class CFileExtServer {
public:
  // Null for an empty text; otherwise the list of the text's comma-separated pieces, empty pieces
  // kept ("jpg,,png" gives "jpg", "", "png"), made on the first request for that text.
  const CLunexStringList* GetExtensions(const CLunexString& extensionText);

private:
  std::map<CLunexString, CLunexStringList> m_lists;
};
