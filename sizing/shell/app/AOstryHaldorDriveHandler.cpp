// AOstryHaldorDriveHandler.cpp - axes, axis files and the project-list page of one session.
#include "shell/app/AOstryHaldorDriveHandler.h"

#include <charconv>
#include <ostream>
#include <sstream>

#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/CQNSirrXMLManager.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/log/QNLogTrace.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/framework/PageUtilities.h"
#include "motor-search/preferred/CPreferredTypesDialog.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileTransfer.h"
#include "shell/ShellLimits.h"
#include "shell/app/ReportPrinting.h"
#include "shell/internal/SessionPage.h"

namespace {

// These paths are relative. JoinStoreKey puts the session's prefix in front of them, so handlers
// of different sessions work below different nodes of the same store.
constexpr const char* kDrivesNode = "PROJECT.DRIVES";
// FillProjectList builds the same path from two pieces, "DLGDATA.DLGVARS.IDD_PROJECTLIST" and
// "DRIVES". The spellings must stay equal, or names would be read from rows that are never filled.
constexpr const char* kRowsNode = "DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVES";
constexpr const char* kSelectedRowKey = "DLGDATA.DLGVARS.IDD_PROJECTLIST.DRIVE_SELECTED";
// Staging node for one axis on its way from or to an axis file. LoadAxisFile and SaveAxisFile both
// empty it before and after use.
constexpr const char* kAxisScratch = "TMP.AXIS";
// Open dialog: file and path must exist, hide read-only, prompt on overwrite; save: without
// the first.
constexpr unsigned kAxisOpenFlags = 0x1806;
// The open value without its 0x1000 bit, so that a file which does not exist yet can be named.
constexpr unsigned kAxisSaveFlags = 0x806;

// A text that is a whole number from 0 and nothing else.
bool ParseWholeCount(const CLunexString& text, int& count) {
  // The end pointer lets the last line demand that the whole text was consumed. "12" gives 12;
  // "12a" stops early, "" and " 5" do not parse, "-3" parses but fails the sign test. A rejected
  // text may already have changed count, as "12a" leaves 12 there, so a caller must not use count
  // after false.
  const char* end = text.c_str() + text.size();
  const auto [next, error] = std::from_chars(text.c_str(), end, count);
  return error == std::errc() && next == end && count >= 0;
}

// Builds the key of one array element: "PROJECT.DRIVES", "DRIVE_ITEMS" and 2 give
// "PROJECT.DRIVES.DRIVE_ITEMS[2]". The index counts from 0.
CLunexString DriveItemKey(const char* node, const char* array, size_t index) {
  CLunexString key;
  key.Format("%s.%s[%zu]", node, array, index);
  return key;
}

// The page variables of the axis pages that a new or opened axis starts without.
constexpr const char* kAxisPageNodes[] = {
    "IDD_APPLICATION_SELECTION", "IDD_MECHANICS",       "IDD_MOTION_PROFILE", "IDD_MOTION_PROFILE_ROTATIVE",
    "IDD_MOTION_PROFILE_WINDER", "IDD_RELATIVE_ONTIME", "IDD_MOTORSEARCH",    "IDD_DIRECT_SELECTION",
};

}  // namespace

// The preferred types exist from construction on, because GetPreferredTypes and
// OnPreferredTypesEvent dereference the pointer without a test. InitPreferredTypes loads them in a
// separate step.
AOstryHaldorDriveHandler::AOstryHaldorDriveHandler()
    : m_preferredTypes(std::make_unique<CPreferredTypes>()) {}

// The axes are held by unique_ptr, so a copy must clone each of them. The preferred-types page is
// left null here and is made when the new handler first needs it.
AOstryHaldorDriveHandler::AOstryHaldorDriveHandler(const AOstryHaldorDriveHandler& other)
    : IQNObject(other),
      m_editedIndex(other.m_editedIndex),
      m_pending(other.m_pending),
      m_preferredTypes(std::make_unique<CPreferredTypes>()) {
  for (const auto& axis : other.m_axes) m_axes.push_back(CloneAxis(*axis));
  if (other.m_editedAxis) m_editedAxis = CloneAxis(*other.m_editedAxis);
}

// Defined here and not in the header, where the axis and preferred-types classes are only
// declared: unique_ptr needs the complete types to delete them.
AOstryHaldorDriveHandler::~AOstryHaldorDriveHandler() = default;

CLunexString AOstryHaldorDriveHandler::GetValueText(const CLunexString&, IFormat*, IQNContext*) { return {}; }
bool AOstryHaldorDriveHandler::GetValue(const CLunexString&, CVariant&, IQNContext*) { return false; }
bool AOstryHaldorDriveHandler::SetValue(const CLunexString&, const CVariant&, IQNContext*) { return false; }
bool AOstryHaldorDriveHandler::SetValueText(const CLunexString&, const CLunexString&, IQNContext*) {
  return false;
}
CVariant AOstryHaldorDriveHandler::GetKeyValue(IQNContext*) { return CVariant(); }
CVariant AOstryHaldorDriveHandler::GetValueCopy(const CLunexString&, IQNContext*) { return CVariant(); }
bool AOstryHaldorDriveHandler::GetValueList(const CLunexString&, IFormat*, CLunexStringList&, IQNContext*) {
  return false;
}

std::unique_ptr<CAxisDesignController> AOstryHaldorDriveHandler::CreateAxis() const {
  return std::make_unique<CAxisDesignController>();
}

// The copy is an object of its own, so an edit can be given up by resetting m_editedAxis while the
// list element stays in its place.
std::unique_ptr<CAxisDesignController> AOstryHaldorDriveHandler::CloneAxis(
    const CAxisDesignController& axis) const {
  return std::make_unique<CAxisDesignController>(axis);
}

void AOstryHaldorDriveHandler::Clear() {
  m_axes.clear();
  m_editedAxis.reset();
  m_editedIndex = -1;
}

// Works in two passes: first the count and the presence of every item are checked, then the axes
// are loaded into a local list. Members change only after both, which is how a refused project
// leaves the present axes and the edited copy alone.
bool AOstryHaldorDriveHandler::LoadFromStore(const CLunexString& prefix) {
  QNLogTrace& log = QNLogTrace::GetInstance();
  // A project without the count has no axes; a count that is there must be one.
  const CLunexString countKey = JoinStoreKey(prefix, "PROJECT.DRIVES.DRIVE_COUNT");
  int count = 0;
  CLunexString countText;
  if (CQNSStore::GetString(countKey, countText) && !ParseWholeCount(countText, count)) {
    log.GetStream() << "AOstryHaldorDriveHandler::LoadFromStore() the axis count below " << prefix
                    << " is not a count: no axis is read\n";
    return false;
  }
  // The cut comes before the presence check, so items beyond the limit are neither required nor
  // loaded.
  if (count > kMaxProjectAxes) {
    log.GetStream() << "AOstryHaldorDriveHandler::LoadFromStore() " << count << " axes, only the first "
                    << kMaxProjectAxes << " are read\n";
    count = kMaxProjectAxes;
  }
  const auto itemKey = [&prefix](int index) {
    return JoinStoreKey(prefix, DriveItemKey(kDrivesNode, "DRIVE_ITEMS", static_cast<size_t>(index)));
  };
  // Every save writes an item for each axis it counts: a missing one means the data were cut.
  for (int index = 0; index < count; ++index) {
    if (CQNSStore::Exists(itemKey(index))) continue;
    log.GetStream() << "AOstryHaldorDriveHandler::LoadFromStore() axis " << index << " of " << count
                    << " is missing below " << prefix << ": no axis is read\n";
    return false;
  }
  std::vector<std::unique_ptr<CAxisDesignController>> axes;
  axes.reserve(static_cast<size_t>(count));
  for (int index = 0; index < count; ++index) {
    std::unique_ptr<CAxisDesignController> axis = CreateAxis();
    // A partly loaded axis is still appended. Skipping it would shift the later axes, and list
    // positions would no longer match the item numbers.
    if (!axis->Load(itemKey(index)))
      log.GetStream() << "AOstryHaldorDriveHandler::LoadFromStore() axis " << index << " loaded in part\n";
    axes.push_back(std::move(axis));
  }
  // From here on nothing can fail. Clear also drops the edited copy, whose index referred to the
  // old list.
  Clear();
  m_axes = std::move(axes);
  return true;
}

// Writes over what is stored and removes nothing, so items beyond the new count survive from an
// earlier, longer save. SaveDrivesToProject removes the node first for that reason.
bool AOstryHaldorDriveHandler::SaveToStore(const CLunexString& prefix, bool withEditedAxis) {
  // The edited copy counts only when it is asked for and exists. With three axes in the list the
  // count becomes 4, the list fills items 0 to 2 and the copy goes to DRIVE_ITEMS[3].
  const bool extra = withEditedAxis && m_editedAxis != nullptr;
  // An axis the store refuses fails the save; the others are still written.
  bool ok = CQNSStore::SetInt(JoinStoreKey(prefix, "PROJECT.DRIVES.DRIVE_COUNT"),
                              static_cast<int>(m_axes.size() + (extra ? 1 : 0)));
  if (!ok) {
    QNLogTrace::GetInstance().GetStream()
        << "AOstryHaldorDriveHandler::SaveToStore() the store refuses the axis count below " << prefix
        << "\n";
  }
  // The lambda can only turn ok to false, so one refusal decides the result even when later axes
  // are stored.
  const auto saveAxis = [&prefix, &ok](CAxisDesignController& axis, size_t index) {
    if (axis.Save(JoinStoreKey(prefix, DriveItemKey(kDrivesNode, "DRIVE_ITEMS", index)))) return;
    QNLogTrace::GetInstance().GetStream()
        << "AOstryHaldorDriveHandler::SaveToStore() axis " << index << " not stored below " << prefix << "\n";
    ok = false;
  };
  for (size_t index = 0; index < m_axes.size(); ++index) saveAxis(*m_axes[index], index);
  if (extra) {
    saveAxis(*m_editedAxis, m_axes.size());
    // CloseCurrentAxis reads this flag: it then moves the copy into the list instead of dropping
    // it.
    m_pending = true;
  }
  return ok;
}

bool AOstryHaldorDriveHandler::SaveDrivesToProject(const CLunexString& prefix) {
  // Without the removal a list that shrank from three axes to two would leave DRIVE_ITEMS[2]
  // behind in the project data.
  CQNSStore::RemoveIfPresent(JoinStoreKey(prefix, kDrivesNode));
  return SaveToStore(prefix, false);
}

bool AOstryHaldorDriveHandler::WriteAxesXml(std::ostream& stream, const CLunexString& indent) {
  bool allWritten = true;
  for (size_t index = 0; index < m_axes.size(); ++index) {
    stream << indent << "<Axis ID=\"" << index << "\">\n";
    // After the first failure allWritten stays false and the remaining axes are no longer asked,
    // while the surrounding tags are still written, so the elements stay balanced.
    if (allWritten) allWritten = m_axes[index]->WriteShortDescription(stream, indent);
    stream << indent << "</Axis>\n";
  }
  return allWritten;
}

int AOstryHaldorDriveHandler::GetSelectedIndex(const CLunexString& prefix) const {
  return CVariant(SessionText(prefix, kSelectedRowKey)).ToInt();
}

// The index is kept as text in the session's page variables, not in the handler. A change of the
// list therefore has to adjust it separately, as DeleteAxis does.
void AOstryHaldorDriveHandler::SetSelectedIndex(const CLunexString& prefix, int index) {
  CLunexString text;
  text.Format("%d", index);
  SetSessionText(prefix, kSelectedRowKey, text);
}

// Guards the operations that need an existing axis: delete, save to file and print. With three
// axes 0 to 2 pass, while -1 and 3 are refused. Callers return false on -1 and may use any other
// result as a list index without a further test.
int AOstryHaldorDriveHandler::CheckedSelection(const CLunexString& prefix) {
  const int index = GetSelectedIndex(prefix);
  if (index >= 0 && static_cast<size_t>(index) < m_axes.size()) return index;
  SetSubmitEventDoNothing(prefix);
  SetSessionError(prefix, "MSG_SELECT_AXIS");
  return -1;
}

void AOstryHaldorDriveHandler::WriteAxisPageTypes(const CLunexString& prefix, CAxisDesignController& axis) {
  axis.WriteSearchListType(prefix);
  axis.WriteMotionProfileType(prefix);
}

// Unlike CheckedSelection, this does not refuse an index outside the list but falls back to the
// first axis. Only an empty list makes it fail, and then the present copy stays.
bool AOstryHaldorDriveHandler::OpenSelectedAxis(const CLunexString& prefix) {
  if (m_axes.empty()) return false;
  int index = GetSelectedIndex(prefix);
  if (index < 0 || static_cast<size_t>(index) >= m_axes.size()) index = 0;
  // Replaces a copy that is already held without committing it. EditAxis calls CommitEditedAxis
  // first for this reason.
  m_editedAxis = CloneAxis(*m_axes[static_cast<size_t>(index)]);
  m_editedAxis->WriteSelectionType(prefix);
  WriteAxisPageTypes(prefix, *m_editedAxis);
  // The corrected index is kept, not the one read from the session, so that CommitEditedAxis puts
  // the copy back over the element it was cloned from.
  m_editedIndex = index;
  m_pending = false;
  return true;
}

CLunexString AOstryHaldorDriveHandler::GetCurrentAxisName(const CLunexString& prefix) const {
  if (m_editedAxis) return m_editedAxis->GetAxisName();
  // The selection is used as text: "2" leads to the NAME of row [2]. A row without a stored name
  // falls through to the translated default.
  const CLunexString selected = SessionText(prefix, kSelectedRowKey);
  if (!selected.IsEmpty()) {
    CLunexString name;
    if (CQNSStore::GetString(JoinStoreKey(prefix, CLunexString(kRowsNode) + "[" + selected + "].NAME"), name))
      return name;
  }
  return GetAppText("unnamed");
}

// Ends the editing in any case. A copy with a selected drive replaces its origin, or is appended
// when it has none; a copy without a selected drive is dropped and the list stays unchanged.
// Callers that start another axis call this first.
void AOstryHaldorDriveHandler::CommitEditedAxis(const CLunexString& prefix) {
  if (m_editedAxis && m_editedAxis->HasSelectedDrive()) {
    if (m_editedIndex >= 0 && static_cast<size_t>(m_editedIndex) < m_axes.size()) {
      auto& place = m_axes[static_cast<size_t>(m_editedIndex)];
      // The list element's name wins, because a rename on the project list is made there. The copy
      // may still carry the name from when it was opened.
      m_editedAxis->SetAxisName(place->GetAxisName());
      // The former axis is destroyed by this assignment, so pointers obtained from GetAxis for
      // this index are invalid afterwards.
      place = std::move(m_editedAxis);
    } else {
      m_axes.push_back(std::move(m_editedAxis));
    }
    // The store's copy is written again by every project save, which reports a refusal;
    // SaveToStore logs this one.
    (void)SaveDrivesToProject(prefix);
  }
  m_editedAxis.reset();
  m_editedIndex = -1;
}

bool AOstryHaldorDriveHandler::FinishSelection(const CLunexString& prefix) {
  CommitEditedAxis(prefix);
  SetProjectModified(prefix, true);
  SetCurrentStage(prefix, "SELECTION_FINISHED");
  return true;
}

// Closing without a pending save discards the copy, and the axis it was cloned from stays in the
// list as it was. Only a pending copy is kept, by appending it.
bool AOstryHaldorDriveHandler::CloseCurrentAxis(const CLunexString& prefix) {
  if (m_pending && m_editedAxis) {
    m_axes.push_back(std::move(m_editedAxis));
    // The store's copy is written again by every project save, which reports a refusal;
    // SaveToStore logs this one.
    (void)SaveDrivesToProject(prefix);
  }
  m_pending = false;
  m_editedAxis.reset();
  m_editedIndex = -1;
  SetCurrentStage(prefix, "SELECTION_PROJECT_LIST");
  RestoreProjectModifiedFlag(prefix);
  return true;
}

// The previous copy is committed before anything else, since m_editedAxis is overwritten below.
// The new axis lives outside the list, with index -1, until a commit or a pending close appends
// it.
bool AOstryHaldorDriveHandler::NewAxis(const CLunexString& prefix) {
  CommitEditedAxis(prefix);
  ClearAxisPages(prefix);
  m_editedAxis = CreateAxis();
  m_editedIndex = -1;
  m_pending = false;
  // No row stands for the new axis yet, so an action that needs a selected axis is refused by
  // CheckedSelection until a row is chosen.
  SetSelectedIndex(prefix, -1);
  SetProjectModified(prefix, true);
  SetAcceptCurrentDrive(prefix, false);
  SetSessionText(prefix, "DLGDATA.DLGVARS.NO_APPLICATION_CHANGING", "false");
  WriteAxisPageTypes(prefix, *m_editedAxis);
  // A direct selection's axis gets its direct-selection controller here: its page is the next.
  m_editedAxis->ApplySelectionType(prefix);
  m_editedAxis->WriteInitialSelection(prefix);
  return true;
}

// The commit comes before the selection is read and may append an axis, so the index is checked
// against the list as it is afterwards. The commit stands even when no axis can be opened.
bool AOstryHaldorDriveHandler::EditAxis(const CLunexString& prefix) {
  CommitEditedAxis(prefix);
  ClearAxisPages(prefix);
  if (!OpenSelectedAxis(prefix)) {
    SetSubmitEventDoNothing(prefix);
    SetSessionError(prefix, "MSG_SELECT_AXIS");
    return false;
  }
  SetAcceptCurrentDrive(prefix, false);
  // The opposite of NewAxis, which sets "false": here an existing axis is opened again.
  SetSessionText(prefix, "DLGDATA.DLGVARS.NO_APPLICATION_CHANGING", "true");
  m_editedAxis->WriteInitialSelection(prefix);
  MarkProjectModified(prefix);
  return true;
}

bool AOstryHaldorDriveHandler::DeleteAxis(const CLunexString& prefix) {
  const int index = CheckedSelection(prefix);
  if (index < 0) return false;
  m_axes.erase(m_axes.begin() + index);
  // The store's copy is written again by every project save, which reports a refusal;
  // SaveToStore logs this one.
  (void)SaveDrivesToProject(prefix);
  SetProjectModified(prefix, true);
  // A copy of the deleted axis must go too, or a later commit would overwrite whichever axis moved
  // into that place. If a later axis is being edited, its index drops by one: editing 3 and
  // deleting 1 leaves 2. A new axis has -1 and is not affected.
  if (index == m_editedIndex) {
    m_editedAxis.reset();
    m_editedIndex = -1;
  } else if (m_editedIndex > index) {
    // The copy's origin moved up with the later axes.
    --m_editedIndex;
  }
  // Only deleting the last row leaves the selection beyond the end: with three axes, deleting
  // index 2 moves it to 1. Otherwise the index stays and now names the axis that followed.
  if (static_cast<size_t>(index) == m_axes.size() && !m_axes.empty())
    SetSelectedIndex(prefix, static_cast<int>(m_axes.size()) - 1);
  return true;
}

bool AOstryHaldorDriveHandler::DeleteAskedAxis(const CLunexString& prefix, int index,
                                               const CLunexString& name) {
  // Index and name must both match, as the list may have changed between the question and the
  // answer. The range tests come first and protect the element access.
  if (index < 0 || static_cast<size_t>(index) >= m_axes.size() || m_axes[index]->GetAxisName() != name)
    return false;
  // DeleteAxis works on the selection, so the asked axis is selected for the call and the user's
  // choice is put back afterwards. With four axes, 3 selected and 1 asked, three axes remain and
  // the choice becomes 2; a choice of 0 stays 0.
  const int selected = GetSelectedIndex(prefix);
  SetSelectedIndex(prefix, index);
  if (!DeleteAxis(prefix)) return false;
  // Another axis chosen since the question keeps its choice, moved up with the later axes.
  if (selected != index && selected >= 0 && static_cast<size_t>(selected) <= m_axes.size())
    SetSelectedIndex(prefix, selected > index ? selected - 1 : selected);
  return true;
}

// Takes the names from the page's rows into the axes. The selected row is compared with all
// others; if its name occurs twice, the rows carrying that name are skipped and their axes keep
// their old names, while the other rows are still taken over. OnDialogEvent then refills the table
// from the axes, which shows the kept names again.
bool AOstryHaldorDriveHandler::RenameFromProjectList(const CLunexString& prefix) {
  const int selected = GetSelectedIndex(prefix);
  const auto rowName = [&prefix](size_t row, CLunexString& name) {
    CLunexString key;
    key.Format("%s[%zu].NAME", kRowsNode, row);
    return CQNSStore::GetString(JoinStoreKey(prefix, key), name);
  };
  CLunexString selectedName;
  const bool hasSelectedName = selected >= 0 && rowName(static_cast<size_t>(selected), selectedName);
  bool duplicate = false;
  for (size_t row = 0; row < m_axes.size() && hasSelectedName; ++row) {
    CLunexString name;
    if (static_cast<int>(row) != selected && rowName(row, name) && name == selectedName) duplicate = true;
  }
  if (duplicate) SetSessionError(prefix, "MSG_DoubleAxisNames");
  // A name that changed is a change of the project: closing then asks before it is lost.
  bool renamed = false;
  for (size_t row = 0; row < m_axes.size(); ++row) {
    CLunexString name;
    // A row without a stored name leaves its axis's name alone instead of emptying it.
    if (!rowName(row, name)) continue;
    if (duplicate && name == selectedName) continue;
    // The comparison has to come before SetAxisName, after which both names would be equal.
    renamed = renamed || m_axes[row]->GetAxisName() != name;
    m_axes[row]->SetAxisName(name);
  }
  // The edited copy is a separate object, and GetCurrentAxisName asks it before the rows, so it
  // has to receive the new name as well.
  if (!duplicate && hasSelectedName && selected == m_editedIndex && m_editedAxis)
    m_editedAxis->SetAxisName(selectedName);
  if (renamed) SetProjectModified(prefix, true);
  return true;
}

bool AOstryHaldorDriveHandler::LoadAxisFile(const CLunexString& prefix) {
  const CLunexString ending = SessionAxisFileEnding(prefix);
  if (!IsInternetServerInCDMode()) {
    // The server mode names the chosen list entry, but what it should load is not settled.
    const CLunexString selection = SessionText(prefix, "PROJECT.SETTINGS.SEL_PROJEKT");
    QNLogTrace::GetInstance().GetStream()
        << "[PROJECTS: the server mode loads no axis file (entry '" << selection << "')]\n";
    return true;
  }
  const CLunexString path = ChooseFileInDialog(true, FileFilter("AxisFilterString", ending), ending, "",
                                               GetAppText("IDC_LADEN_BUTTON"), kAxisOpenFlags);
  // A cancelled dialog or a file that fails this test ends the call with true, before the scratch
  // node or the list is touched.
  if (!IsChosenFileWithEnding(path, ending, "InsertAxisFile")) return true;
  const CLunexString scratch = JoinStoreKey(prefix, kAxisScratch);
  // Leftovers of an earlier transfer would otherwise mix with the values of this file.
  CQNSStore::RemoveIfPresent(scratch);
  // The second reader is tried only when the first one refuses the file. The error is shown when
  // both fail.
  if (CQNSirrXMLManager::QNLoadStoreXML(path, scratch, true) ||
      CQNSirrXMLManager::QNLoadStoreZXML(path, scratch)) {
    std::unique_ptr<CAxisDesignController> axis = CreateAxis();
    // As in LoadFromStore, an axis that loads in part is kept as far as it loaded.
    if (!axis->Load(scratch)) {
      QNLogTrace::GetInstance().GetStream()
          << "AOstryHaldorDriveHandler::LoadAxisFile() " << path << " loaded in part\n";
    }
    m_axes.push_back(std::move(axis));
    SetProjectModified(prefix, true);
    // The store's copy is written again by every project save, which reports a refusal;
    // SaveToStore logs this one.
    (void)SaveDrivesToProject(prefix);
    // The axis has been read into its own object and the project node rewritten, so the staging
    // data are no longer needed.
    CQNSStore::RemoveIfPresent(scratch);
    SetCurrentStage(prefix, "SELECTION_PROJECT_LIST");
  } else {
    CQNSStore::RemoveIfPresent(scratch);
    SetSessionError(prefix, "ERROR_OPEN_AXIS");
  }
  return true;
}

// With the file dialog the user picks the path and may cancel, which is no error. In server mode
// CreateServerProjectFile supplies both the name, which is left in the session, and the path.
bool AOstryHaldorDriveHandler::SaveAxisFile(const CLunexString& prefix) {
  const int index = CheckedSelection(prefix);
  if (index < 0) return false;
  const CLunexString ending = SessionAxisFileEnding(prefix);
  CLunexString path;
  if (IsInternetServerInCDMode()) {
    path = ChooseFileInDialog(false, FileFilter("AxisFilterString", ending), ending, "",
                              GetAppText("IDC_ANTRIEB_SPEICHERN_BUTTON"), kAxisSaveFlags);
    if (path.IsEmpty()) return true;
  } else {
    const CLunexString name = CreateServerProjectFile(ending, path);
    if (name.IsEmpty()) {
      SetSessionError(prefix, "ERROR_SAVE_FILE");
      return false;
    }
    SetSessionText(prefix, "TEMP.SAVE_FILENAME", name);
    SetSessionText(prefix, "PROJECT.SETTINGS.SAVEDATE",
                   FormatSaveDate(SessionText(prefix, "QNCURRENTLANGUAGE")));
  }
  const CLunexString scratch = JoinStoreKey(prefix, kAxisScratch);
  CQNSStore::RemoveIfPresent(scratch);
  // The file is written only when the axis stored itself completely in the scratch node, so a
  // partly stored axis never reaches a file.
  const bool saved = m_axes[static_cast<size_t>(index)]->Save(scratch) &&
                     CQNSirrXMLManager::QNSaveStoreXML(scratch, path, false);
  CQNSStore::RemoveIfPresent(scratch);
  if (saved) return true;
  QNLogTrace::GetInstance().GetStream() << "[PROJECTS: the axis file " << path << " was not written]\n";
  // Only the server's own file is cleaned up after a failure. A path the user chose in the dialog
  // is left as it is.
  if (!IsInternetServerInCDMode()) RemoveUnwrittenServerFile(path);
  SetSessionError(prefix, "ERROR_SAVE_FILE");
  return false;
}

bool AOstryHaldorDriveHandler::PrintAxis(const CLunexString& prefix, bool preview) {
  const int index = CheckedSelection(prefix);
  if (index < 0) return false;
  CAxisDesignController& axis = *m_axes[static_cast<size_t>(index)];
  const WindowHandle window = GetMainWindowOrDesktop();
  return preview ? axis.PrintPreview(window) : axis.Print(window);
}

bool AOstryHaldorDriveHandler::PrintProject(const CLunexString& /*prefix*/, bool preview) {
  if (m_axes.empty()) return false;
  const WindowHandle window = GetMainWindowOrDesktop();
  if (m_axes.size() == 1) return preview ? m_axes[0]->PrintPreview(window) : m_axes[0]->Print(window);
  // The report gets plain pointers; the list keeps ownership, so they hold only as long as the
  // list is not changed.
  std::vector<CAxisDesignController*> axes;
  for (const auto& axis : m_axes) axes.push_back(axis.get());
  return PrintProjectReport(axes, preview);
}

// Rebuilds the table from the list. The old rows are removed first, as a shorter list would
// otherwise leave its former last rows visible. POS is the index plus one: axis 0 shows as 1.
bool AOstryHaldorDriveHandler::FillProjectList(const CLunexString& prefix) {
  CQNSStore::RemoveIfPresent(JoinStoreKey(prefix, kRowsNode));
  for (size_t index = 0; index < m_axes.size(); ++index) {
    const CLunexString row =
        JoinStoreKey(prefix, DriveItemKey("DLGDATA.DLGVARS.IDD_PROJECTLIST", "DRIVES", index));
    // The table is only shown: a refused cell stays empty.
    (void)CQNSStore::SetInt(JoinStoreKey(row, "POS"), static_cast<int>(index) + 1);
    // The table is only shown: a row the store refuses shows empty cells.
    (void)m_axes[index]->WriteSummaryRow(row);
  }
  return true;
}

void AOstryHaldorDriveHandler::ClearAxisPages(const CLunexString& prefix) {
  for (const char* page : kAxisPageNodes) {
    const CLunexString node = JoinStoreKey(prefix, CLunexString("DLGDATA.DLGVARS.") + page);
    if (!CQNSStore::Exists(node)) continue;
    // Removing the node also deletes the selected motion phase, so the two profile pages get it
    // back as "0". A page that had no node is skipped above and gets none.
    CQNSStore::RemoveIfPresent(node);
    if (CLunexString(page) == "IDD_MOTION_PROFILE" || CLunexString(page) == "IDD_MOTION_PROFILE_ROTATIVE")
      SetStoreText(JoinStoreKey(node, "MOTION_PHASE_SELECTED"), "0");
  }
}

bool AOstryHaldorDriveHandler::CheckApplicationSelection(const CLunexString& prefix) {
  return m_editedAxis != nullptr && m_editedAxis->CheckApplicationSelection(prefix);
}

// Routes an event by its dialog: preferred types first, then the project list, then the edited
// axis. On the project list the result is always true and handled tells whether the action
// succeeded. Table events open the selected axis before a rename, so that the rename also reaches
// the fresh copy. The table is refilled after every list event, whatever its outcome.
bool AOstryHaldorDriveHandler::OnDialogEvent(bool& handled, const CLunexString& prefix,
                                             const CLunexString& event, const CLunexString& dialog) {
  if (dialog == "IDD_VORZUGSTYPEN") return OnPreferredTypesEvent(prefix, event);
  bool result = true;
  if (dialog == "IDD_PROJECTLIST") {
    if (event == "INIT") {
      SetSessionText(prefix, "DLGDATA.DLGVARS.NO_APPLICATION_CHANGING", "false");
      SetSessionText(prefix, "DLGDATA.DLGVARS.REPORT_PDF", "");
      handled = true;
    } else if (event == "IDC_ANTRIEB_NEU_BUTTON") {
      handled = NewAxis(prefix);
    } else if (event == "IDC_ANTRIEBSBERECHNUNG_BUTTON" || event == "IDC_DIREKTE_ANTRIEBSAUSWAHL_BUTTON") {
      // Stored before NewAxis runs, because NewAxis applies the selection type for this session
      // path.
      SetSessionText(prefix, "DLGDATA.DLGVARS.SELECTION_TYPE",
                     event == "IDC_ANTRIEBSBERECHNUNG_BUTTON" ? "FULL_AXIS" : "DIRECT");
      handled = NewAxis(prefix);
    } else if (event == "IDC_BEARBEITEN_BUTTON") {
      handled = EditAxis(prefix);
    } else if (event == "IDC_LOESCHEN_BUTTON") {
      handled = DeleteAxis(prefix);
    } else if (event == "IDC_LADEN_BUTTON") {
      handled = LoadAxisFile(prefix);
    } else if (event == "IDC_ANTRIEB_SPEICHERN_BUTTON") {
      handled = SaveAxisFile(prefix);
    } else if (event == "IDC_DRUCKEN_BUTTON" || event == "IDC_DRUCKANSICHT_BUTTON") {
      handled = PrintAxis(prefix, event == "IDC_DRUCKANSICHT_BUTTON");
    } else if (event == "IDC_PROJEKT_DRUCKEN_BUTTON" || event == "IDC_PROJEKT_DRUCKVORSCHAU_BUTTON") {
      handled = PrintProject(prefix, event == "IDC_PROJEKT_DRUCKVORSCHAU_BUTTON");
    } else if (event.Find("IDC_DRIVES_TABLE") >= 0) {
      // An empty list has no axis to open; the rename below works on the rows alone.
      (void)OpenSelectedAxis(prefix);
      // Always true.
      if (event.Find("_EDIT") >= 0) (void)RenameFromProjectList(prefix);
    } else if (event == "EXIT") {
      handled = true;
    } else if (event != "IDC_NEU_BUTTON" && event != "IDC_OEFFNEN_BUTTON") {
      // Reached by unknown events. The two buttons excluded by the condition leave handled as the
      // caller passed it.
      handled = false;
    }
    // Always true.
    (void)FillProjectList(prefix);
    return result;
  }
  // Cancel closes the axis except on dialogs whose name contains one of these two texts; there the
  // event goes on to the axis itself.
  if (event == "IDC_ABBRECHEN_BUTTON" && dialog.Find("IDD_CALCULATION") < 0 &&
      dialog.Find("IDD_TYPISCHE") < 0) {
    // Always true.
    (void)CloseCurrentAxis(prefix);
    handled = true;
  }
  // The axis sees only what is still unhandled. After a cancel above there is no edited axis left
  // to ask.
  if (!handled && m_editedAxis) result = m_editedAxis->OnDialogEvent(handled, prefix, event, dialog);
  return result;
}

CPreferredTypesDialog& AOstryHaldorDriveHandler::GetPreferredTypesPage() {
  if (!m_preferredTypesPage) m_preferredTypesPage = std::make_unique<CPreferredTypesDialog>();
  return *m_preferredTypesPage;
}

bool AOstryHaldorDriveHandler::OnPreferredTypesEvent(const CLunexString& prefix, const CLunexString& event) {
  CPreferredTypesDialog& page = GetPreferredTypesPage();
  // The page edits a working copy, so leaving it without accepting changes nothing here. Coming
  // back from its file dialog also sends "INIT", and a fresh copy would then discard the edits
  // made so far.
  if (event == "INIT" && !page.IsReturningFromFileDialog()) page.GetWorkingCopy() = *m_preferredTypes;
  const bool result = page.OnDialogEvent(prefix, event);
  // Taken over only after the page has processed the event, so that changes it makes to its
  // working copy while accepting are included.
  if (event == "IDC_UEBERNEHMEN_BUTTON") *m_preferredTypes = page.GetWorkingCopy();
  return result;
}

void AOstryHaldorDriveHandler::InitPreferredTypes() {
  const CLunexString file = GetPreferredTypesFilePath();
  // The copy is attempted only when the file is absent. A failed copy does not end the method, and
  // loading is tried in every case.
  if (!PathEntryExists(ToSystemPath(file))) {
    const CLunexString programFile =
        CRuntimeContext::Instance().GetDirectory(true) + "DefaultPreferredTypes.ipt";
    CLunexString message;
    // Without a folder or a copy the types stay empty; the read below logs that.
    if (EnsurePreferredTypesDirectory(file, message) &&
        !CopyFileAtPath(programFile.c_str(), file.c_str(), true))
      QNLogTrace::GetInstance().GetStream()
          << "AOstryHaldorDriveHandler::InitPreferredTypes(): " << programFile << " not copied to " << file
          << "\n";
  }
  // A failed read leaves the types empty and has logged the file and the reason.
  (void)m_preferredTypes->LoadDefault();
}
