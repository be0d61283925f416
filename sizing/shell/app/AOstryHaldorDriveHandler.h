// AOstryHaldorDriveHandler.h - the axes of one browser session's project and its project-list page.
//
// The handler holds the ordered list of finished axes, the one axis being edited and the
// session's preferred types. It serves the project-list page "IDD_PROJECTLIST" (new, edit,
// delete, rename, axis files, printing), writes the axes into the project's store sub-tree
// (PROJECT.DRIVES) and reads them back, and writes the axes of the project's XML export. The
// value store keeps one handler per session (a clone, at CATALOG.DRIVE_HANDLER below it).
//
// Invariants:
//  1. An axis is either in the list or the edited copy, never both; the handler owns both.
//  2. The edited index names the list element the copy came from, -1 for a new axis or when
//     nothing is edited; it is -1 whenever there is no copy.
//  3. The pending flag is set only by a save that wrote the edited copy as an extra item; opening
//     or closing an axis clears it.
//  4. A copy enters the list only when its motor selection has a selected drive, or when it was
//     written as the extra item of a save and is then closed.
//
// Every operation takes the session path (the prefix) of the session it works for.
#pragma once

#include <iosfwd>
#include <memory>
#include <vector>

#include "catalogue/objects/IQNObject.h"

class CAxisDesignController;
class CPreferredTypes;
class CPreferredTypesDialog;

class AOstryHaldorDriveHandler : public IQNObject {
public:
  // The type id of every drive handler (0x8080).
  static constexpr int kTypeId = 32896;

  AOstryHaldorDriveHandler();
  // A deep copy: every axis, the edited copy with its index and the pending flag; the preferred
  // types are not copied.
  AOstryHaldorDriveHandler(const AOstryHaldorDriveHandler& other);
  AOstryHaldorDriveHandler& operator=(const AOstryHaldorDriveHandler&) = delete;
  ~AOstryHaldorDriveHandler() override;

  // ---- The catalogue object: a handler has no named values ----
  CLunexString GetValueText(const CLunexString& name, IFormat* format, IQNContext* context) override;
  bool GetValue(const CLunexString& name, CVariant& value, IQNContext* context) override;
  bool SetValue(const CLunexString& name, const CVariant& value, IQNContext* context) override;
  bool SetValueText(const CLunexString& name, const CLunexString& text, IQNContext* context) override;
  void ChangeUnitSystem(const CLunexString& /*unitSystem*/) override {}
  int SetProfileUnit(const CLunexString& /*profile*/, const CLunexString& /*unit*/) override { return 0; }
  CVariant GetKeyValue(IQNContext* context) override;
  CVariant GetValueCopy(const CLunexString& name, IQNContext* context) override;
  bool GetValueList(const CLunexString& name, IFormat* format, CLunexStringList& list,
                    IQNContext* context) override;

  // ---- Axes ----
  [[nodiscard]] std::unique_ptr<CAxisDesignController> CreateAxis() const;
  [[nodiscard]] std::unique_ptr<CAxisDesignController> CloneAxis(const CAxisDesignController& axis) const;
  void Clear();
  size_t GetAxisCount() const { return m_axes.size(); }
  CAxisDesignController* GetAxis(size_t index) const {
    return index < m_axes.size() ? m_axes[index].get() : nullptr;
  }
  CAxisDesignController* GetEditedAxis() const { return m_editedAxis.get(); }
  int GetEditedIndex() const { return m_editedIndex; }

  // ---- The project's store sub-tree ----
  // The axes become one per PROJECT.DRIVES.DRIVE_ITEMS[n] below DRIVE_COUNT (at most
  // kMaxProjectAxes, logged; no count: none), and nothing is edited; an axis that fails to load
  // is kept as far as it loaded (a file of an older version, an axis saved unfinished). False,
  // logged, with the handler as it was, when the count is not a whole number from 0 or an item
  // below it is missing (drive data that were cut or made by hand).
  [[nodiscard]] bool LoadFromStore(const CLunexString& prefix);
  // DRIVE_COUNT and one DRIVE_ITEMS[n] per axis; withEditedAxis adds the edited copy as the next
  // item and sets the pending flag. False (logged) when the store refused the count or an axis;
  // the others are still written.
  [[nodiscard]] bool SaveToStore(const CLunexString& prefix, bool withEditedAxis);
  // PROJECT.DRIVES rewritten from the list alone; false as SaveToStore.
  [[nodiscard]] bool SaveDrivesToProject(const CLunexString& prefix);
  // One <Axis ID="n"> element per axis, each axis writing its own content; false when an axis
  // failed (the later elements are still written, empty).
  [[nodiscard]] bool WriteAxesXml(std::ostream& stream, const CLunexString& indent);

  // ---- The project-list page ----
  int GetSelectedIndex(const CLunexString& prefix) const;
  void SetSelectedIndex(const CLunexString& prefix, int index);
  // The selected axis (an index outside the list counts as 0) becomes the edited copy; false
  // for an empty list.
  [[nodiscard]] bool OpenSelectedAxis(const CLunexString& prefix);
  // The edited copy's name, else the selected row's NAME, else the translation of "unnamed".
  CLunexString GetCurrentAxisName(const CLunexString& prefix) const;
  void CommitEditedAxis(const CLunexString& prefix);
  bool FinishSelection(const CLunexString& prefix);
  bool CloseCurrentAxis(const CLunexString& prefix);
  bool NewAxis(const CLunexString& prefix);
  [[nodiscard]] bool EditAxis(const CLunexString& prefix);
  [[nodiscard]] bool DeleteAxis(const CLunexString& prefix);
  // The axis a delete question named (its index and name) removed, whatever axis is selected now:
  // the selection stays on its axis. False, removing nothing, when the list no longer has that
  // axis there.
  [[nodiscard]] bool DeleteAskedAxis(const CLunexString& prefix, int index, const CLunexString& name);
  bool RenameFromProjectList(const CLunexString& prefix);
  // An axis file read into a new axis; the page error "ERROR_OPEN_AXIS" when it cannot be read.
  // True (the server mode reads the chosen entry and loads nothing).
  [[nodiscard]] bool LoadAxisFile(const CLunexString& prefix);
  // The selected axis as an axis file. False with "MSG_SELECT_AXIS" without a valid selection,
  // and with "ERROR_SAVE_FILE" (logged) when the file was not written; true otherwise, also
  // when the dialog was cancelled.
  [[nodiscard]] bool SaveAxisFile(const CLunexString& prefix);
  [[nodiscard]] bool PrintAxis(const CLunexString& prefix, bool preview);
  // False for an empty project; one axis prints itself; several need the report engine, which
  // is not available (false).
  [[nodiscard]] bool PrintProject(const CLunexString& prefix, bool preview);
  bool FillProjectList(const CLunexString& prefix);
  void ClearAxisPages(const CLunexString& prefix);
  [[nodiscard]] bool CheckApplicationSelection(const CLunexString& prefix);
  // The page events of the project list, the preferred types and the axis's pages.
  [[nodiscard]] virtual bool OnDialogEvent(bool& handled, const CLunexString& prefix,
                                           const CLunexString& event, const CLunexString& dialog);

  // ---- Preferred types ----
  // The page "IDD_VORZUGSTYPEN", made on first use.
  virtual CPreferredTypesDialog& GetPreferredTypesPage();
  // The accepted preferred types, which the motor filters keep to while their use is on.
  const CPreferredTypes& GetPreferredTypes() const { return *m_preferredTypes; }
  // The page's event: "INIT" gives the page a working copy of the accepted types (not when the
  // page comes back from its own file dialog), accept takes the working copy back.
  [[nodiscard]] bool OnPreferredTypesEvent(const CLunexString& prefix, const CLunexString& event);
  // The default preferred-types file into the accepted types. When there is no such file, the
  // program folder's "DefaultPreferredTypes.ipt" is copied there first; a file that is there is
  // never replaced, even one that does not read (the read's failure is logged, naming the file,
  // and the types stay empty).
  void InitPreferredTypes();

private:
  // The selected index when it names an axis of the list, else -1 after DO_NOTHING and the page
  // error "MSG_SELECT_AXIS".
  [[nodiscard]] int CheckedSelection(const CLunexString& prefix);
  void WriteAxisPageTypes(const CLunexString& prefix, CAxisDesignController& axis);

  std::vector<std::unique_ptr<CAxisDesignController>> m_axes;
  std::unique_ptr<CAxisDesignController> m_editedAxis;
  int m_editedIndex = -1;
  bool m_pending = false;
  std::unique_ptr<CPreferredTypes> m_preferredTypes;
  std::unique_ptr<CPreferredTypesDialog> m_preferredTypesPage;
};

// The product's drive handler: the catalogue object's copy and type id.
class CMekastoDriveHandler : public AOstryHaldorDriveHandler {
public:
  CMekastoDriveHandler() = default;
  CMekastoDriveHandler(const CMekastoDriveHandler&) = default;
  IQNObject* Clone() const override { return new CMekastoDriveHandler(*this); }
  int GetTypeId() const override { return kTypeId; }
};
