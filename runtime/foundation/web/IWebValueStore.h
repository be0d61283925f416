// IWebValueStore.h - the value store as the web utilities read and write it.
//
// The value store lives in the catalogue library, above the foundation, so the submitted dialog
// variables reach it, and the page helpers read it, through this interface. The catalogue
// implements it over its global store. Paths are the store's dotted paths with "[n]" indices.
// Nothing that passes through here is ever evaluated: texts are stored as texts, and a text that
// looks like a JSON object or array is read by the store's data-only JSON reader.
#pragma once

#include "foundation/text/CLunexString.h"

class IWebValueStore {
public:
  virtual ~IWebValueStore() = default;

  // The value at the path as text. False, text untouched, when nothing is stored there.
  [[nodiscard]] virtual bool GetText(const CLunexString& path, CLunexString& text) = 0;
  // The number of children of the node at the path; 0 when it has none or the path names nothing.
  virtual int GetCount(const CLunexString& path) = 0;
  // Stores the text through the store's text setter: missing object nodes are created and an
  // existing value keeps its kind and reads the text. False when the path leads nowhere.
  [[nodiscard]] virtual bool SetText(const CLunexString& path, const CLunexString& text) = 0;
  // Removes the node and its sub-tree; a path that names nothing changes nothing.
  virtual void Remove(const CLunexString& path) = 0;
  // Parses the text with the data-only JSON reader and writes the object or array it holds as a
  // sub-tree at the path, replacing what was there. False, with nothing written, when the text is
  // no valid JSON object or array (the reader logs why).
  [[nodiscard]] virtual bool ReadJsonIntoStore(const CLunexString& path, const CLunexString& text) = 0;
};
