// CXMLDialogVarsTransformer.cpp - the dialog-template expander.
#include "host/page/CXMLDialogVarsTransformer.h"

CXMLDialogVarsTransformer::CXMLDialogVarsTransformer(const CLunexString& sessionPath, QNB::TextMap& variables,
                                                     const CLunexString& dialogName, bool markUnresolvedKeys)
    : m_sessionPath(sessionPath),
      m_variables(variables),
      m_dialogName(dialogName),
      m_markUnresolvedKeys(markUnresolvedKeys) {}

CXMLDialogVarsTransformer::~CXMLDialogVarsTransformer() = default;

bool CXMLDialogVarsTransformer::AddDialogOnload(CLunexString& /*text*/) { return true; }

// The least form until the content kinds land: a variable's value, else the placeholder stays.
bool CXMLDialogVarsTransformer::GetReplacement(const CLunexString& key, CLunexString& value,
                                               void* /*context*/) {
  const auto found = m_variables.find(key);
  if (found == m_variables.end()) {
    return false;
  }
  value = found->second;
  return true;
}
