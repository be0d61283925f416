// QNBExecuterAddOn.h - the named objects one script run keeps: record sets and text templates.
//
// The database and text-template built-ins open objects under names a script chooses and find
// them again by name in later calls of the same run. The execution context owns one add-on and
// destroys it when the run ends, so nothing a script opened outlives its run.
//
// Invariants:
//  1. Each map owns its objects and destroys them through their virtual destructors.
//  2. ReleaseObjects destroys every object (record sets first, then templates) and keeps the
//     names, each then standing for no object; the destructor releases and then forgets them.
#pragma once

#include <map>
#include <memory>

#include "foundation/text/CLunexString.h"

class IRecSet;

// A text template a script keeps open under a name (the RTF built-ins' templates derive from it).
class IQNBTextTemplate {
public:
  virtual ~IQNBTextTemplate() = default;
};

// The add-on interface of an execution context.
class IQNBExecuterAddOn {
public:
  virtual ~IQNBExecuterAddOn() = default;
  // Has no use yet; kept so that the interface keeps its shape.
  virtual void Reserved() {}
  virtual void ReleaseObjects() = 0;
};

class QNBExecuterAddOn final : public IQNBExecuterAddOn {
public:
  QNBExecuterAddOn();
  ~QNBExecuterAddOn() override;
  QNBExecuterAddOn(const QNBExecuterAddOn&) = delete;
  QNBExecuterAddOn& operator=(const QNBExecuterAddOn&) = delete;

  void ReleaseObjects() override;

  // The slot of the name, made empty when the name is new; the add-on owns what it holds.
  std::unique_ptr<IRecSet>& RecordSetSlot(const CLunexString& name);
  std::unique_ptr<IQNBTextTemplate>& TextTemplateSlot(const CLunexString& name);
  // The object kept under the name, or null.
  IRecSet* FindRecordSet(const CLunexString& name) const;
  IQNBTextTemplate* FindTextTemplate(const CLunexString& name) const;
  // How many names each map holds (also names whose object was released).
  size_t RecordSetNameCount() const noexcept { return m_recordSets.size(); }
  size_t TextTemplateNameCount() const noexcept { return m_textTemplates.size(); }

private:
  std::map<CLunexString, std::unique_ptr<IRecSet>> m_recordSets;
  std::map<CLunexString, std::unique_ptr<IQNBTextTemplate>> m_textTemplates;
};
