// CBaseController.h - the base of every workflow-page controller: named values and fixed operations.
//
// A controller holds its inputs as named values (upper-case ids, case-sensitive) in a container
// that owns every child object stored in it, offers typed getters and setters over them, and has
// one list of virtual operations through which the axis, the pages, the project file and the
// report drive every controller alike. Controllers that a registry creates by class name declare
// a run-time class (the framework's record of name and create function).
//
// Invariants:
//  1. The owner is the controller that holds this one (the axis); it is never owned through this
//     pointer and is null after construction and after copy construction.
//  2. The store keeps its own copy of the values written by WriteData: later changes reach it only
//     with the next WriteData.
//
// Used on the thread that serves catalogue requests only; no lock.
#pragma once

#include <iosfwd>

#include "catalogue/objects/CQNContainer.h"
#include "foundation/text/CLunexString.h"
#include "platform/framework/CArchive.h"

class CReportContext;
class CVariant;

class CBaseController : public CObject {
public:
  CBaseController() = default;
  // The named values are copied (child objects too); the owner stays null.
  CBaseController(const CBaseController& other);
  CBaseController& operator=(const CBaseController&) = delete;
  // The named values and their child objects go.
  ~CBaseController() override;

  // A new copy of this controller, made by the concrete class's copy constructor.
  [[nodiscard]] virtual CBaseController* Clone() const = 0;
  // Whether the name is held; the value place is not written.
  [[nodiscard]] virtual bool QueryValue(CLunexString name, CVariant& value) const;
  // The held value as a double ("." as decimal point whatever the locale; a text that is no
  // number gives 0); false and the output untouched when the name is not held.
  [[nodiscard]] virtual bool GetDouble(const CLunexString& name, double& value) const;
  // The held value as an integer (doubles truncated, texts by their leading digits); false and
  // the output untouched when the name is not held.
  [[nodiscard]] virtual bool GetInt(const CLunexString& name, int& value) const;
  // The held value as text (doubles without trailing zeros, integers in decimal, booleans
  // "true"/"false"); false and the output untouched when the name is not held.
  [[nodiscard]] virtual bool GetString(const CLunexString& name, CLunexString& value) const;
  // The held value as text; "" when the name is not held.
  virtual CLunexString GetText(const CLunexString& name) const;
  // Each setter stores a value of its own type under the name, whatever was there before.
  virtual void SetDouble(const CLunexString& name, double value);
  virtual void SetInt(const CLunexString& name, int value);
  virtual void SetString(const CLunexString& name, const CLunexString& value);
  virtual bool HasValue(const CLunexString& name) const;
  // The controller's part of the project's XML description; writes nothing here, true.
  [[nodiscard]] virtual bool WriteShortDescription(std::ostream& stream, const CLunexString& indent);
  // The controller's state from and to the store below the node.
  [[nodiscard]] virtual bool Load(const CLunexString& node) = 0;
  [[nodiscard]] virtual bool Save(const CLunexString& node) = 0;
  // Fills one section of the printed report.
  [[nodiscard]] virtual bool WriteReportSection(CReportContext& context, const CLunexString& section) = 0;
  // "COMMON" for most controllers; special applications answer their own key.
  virtual CLunexString GetApplicationKey() const = 0;
  // Reacts to an event of a page; sets handled when the event is consumed.
  [[nodiscard]] virtual bool OnDialogEvent(bool& handled, const CLunexString& session,
                                           const CLunexString& event, const CLunexString& dialog) = 0;

  // The name of the run-time class; "" without one.
  CLunexString GetClassName() const;
  // The named values replaced by the container stored at node.DATA; false, values unchanged,
  // when no container is stored there.
  [[nodiscard]] bool ReadData(const CLunexString& node);
  // A copy of the named values stored at node.DATA, replacing what was there; true.
  [[nodiscard]] bool WriteData(const CLunexString& node);

  CBaseController* GetOwner() const { return m_owner; }
  void SetOwner(CBaseController* owner) { m_owner = owner; }

protected:
  // The held entry of the name, null when it is not held.
  [[nodiscard]] const CVariant* FindValue(const CLunexString& name) const;
  // Replaces the entry of the name (deleting an owned object held there).
  void StoreValue(const CLunexString& name, const CVariant& value);

  CQNContainer m_values;

private:
  CBaseController* m_owner = nullptr;
};
