// CFormatServer.h - the registry of shared formatters, one per format text.
//
// Attributes and technical values that name a format text share one formatter for it; the data
// server keeps this registry and hands them out. The server owns every formatter registered in it
// and deletes it when it is replaced, removed or when the server goes away; the users of a
// formatter never delete it.
#pragma once

#include <map>
#include <memory>

#include "foundation/text/CLunexString.h"

class IFormat;

class CFormatServer {
public:
  CFormatServer();
  // Deletes every registered formatter.
  virtual ~CFormatServer();
  CFormatServer(const CFormatServer&) = delete;
  CFormatServer& operator=(const CFormatServer&) = delete;

  // The formatter registered under the name, or null.
  virtual IFormat* Find(const CLunexString& name) const;
  // Registers the formatter under the name, deleting the one registered before under it (unless
  // it is the same formatter), and answers it. An empty name or a null formatter registers
  // nothing and answers null; the caller then keeps its formatter. A formatter belongs to one
  // name only: registering it under a second name would let the server delete it twice.
  virtual IFormat* Register(const CLunexString& name, IFormat* format);
  // The formatter registered under the format text; when there is none, a new CFormatString for
  // the text, registered under it. Null for an empty text.
  virtual IFormat* Get(const CLunexString& formatText);
  // Deletes the formatter and its entry; false when the name is not registered.
  [[nodiscard]] virtual bool Remove(const CLunexString& name);
  // Nothing to refresh: the registry holds no state that a reload could change. Always true.
  [[nodiscard]] virtual bool Refresh();
  // The same as Get.
  virtual IFormat* GetFormat(const CLunexString& formatText);

private:
  std::map<CLunexString, std::unique_ptr<IFormat>> m_formats;
};
