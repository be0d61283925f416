// QNBExecuterAddOn.cpp - the named objects of one script run.
#include "script/builtins/QNBExecuterAddOn.h"

#include "foundation/data/IRecSet.h"

namespace {

template <class TObject>
TObject* AddOnFind(const std::map<CLunexString, std::unique_ptr<TObject>>& objects,
                   const CLunexString& name) {
  // Unlike operator[], find adds no entry, so asking for an unknown name leaves the name counts
  // unchanged.
  const auto found = objects.find(name);
  return found != objects.end() ? found->second.get() : nullptr;
}

template <class TObject>
void AddOnRelease(std::map<CLunexString, std::unique_ptr<TObject>>& objects) {
  // Entries are emptied, not erased, so a slot reference handed out earlier stays valid.
  for (auto& entry : objects) entry.second.reset();
}

}  // namespace

// Defined here because the header only forward-declares IRecSet, and unique_ptr needs the complete
// type to delete it.
QNBExecuterAddOn::QNBExecuterAddOn() = default;

// Left to implicit member destruction, m_textTemplates, declared last, would go before
// m_recordSets.
QNBExecuterAddOn::~QNBExecuterAddOn() {
  ReleaseObjects();
  m_recordSets.clear();
  m_textTemplates.clear();
}

void QNBExecuterAddOn::ReleaseObjects() {
  AddOnRelease(m_recordSets);
  AddOnRelease(m_textTemplates);
}

std::unique_ptr<IRecSet>& QNBExecuterAddOn::RecordSetSlot(const CLunexString& name) {
  // Adding other names later does not move the slot, since std::map nodes stay in place.
  return m_recordSets[name];
}

std::unique_ptr<IQNBTextTemplate>& QNBExecuterAddOn::TextTemplateSlot(const CLunexString& name) {
  return m_textTemplates[name];
}

IRecSet* QNBExecuterAddOn::FindRecordSet(const CLunexString& name) const {
  return AddOnFind(m_recordSets, name);
}

IQNBTextTemplate* QNBExecuterAddOn::FindTextTemplate(const CLunexString& name) const {
  return AddOnFind(m_textTemplates, name);
}
