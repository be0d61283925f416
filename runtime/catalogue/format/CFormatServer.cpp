// CFormatServer.cpp - the registry of shared formatters.
#include "catalogue/format/CFormatServer.h"

#include "catalogue/format/IFormat.h"

// Keeps one owned formatter per name: Get tries Find first and, on a miss, hands a new
// CFormatString to Register, which stores it.
CFormatServer::CFormatServer() = default;

// Defined here, where IFormat is a complete type, as unique_ptr needs for deleting.
CFormatServer::~CFormatServer() = default;

IFormat* CFormatServer::Find(const CLunexString& name) const {
  auto found = m_formats.find(name);
  return found != m_formats.end() ? found->second.get() : nullptr;
}

IFormat* CFormatServer::Register(const CLunexString& name, IFormat* format) {
  if (name.IsEmpty() || format == nullptr) return nullptr;
  std::unique_ptr<IFormat>& slot = m_formats[name];
  // Resetting a unique_ptr to the pointer it already holds would delete the formatter just being
  // registered.
  if (slot.get() != format) slot.reset(format);
  return format;
}

IFormat* CFormatServer::Get(const CLunexString& formatText) {
  if (formatText.IsEmpty()) return nullptr;
  if (IFormat* found = Find(formatText)) return found;
  return Register(formatText, new CFormatString(formatText));
}

bool CFormatServer::Remove(const CLunexString& name) { return m_formats.erase(name) > 0; }

bool CFormatServer::Refresh() { return true; }

IFormat* CFormatServer::GetFormat(const CLunexString& formatText) { return Get(formatText); }
