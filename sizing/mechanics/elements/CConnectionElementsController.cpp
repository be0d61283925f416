// CConnectionElementsController.cpp - the chain's store form, page buttons, report and pictures.
#include "mechanics/elements/CConnectionElementsController.h"

#include <memory>
#include <stdexcept>

#include "catalogue/store/CQNSStore.h"
#include "foundation/files/CPathFinder.h"
#include "foundation/text/CLunexStringList.h"
#include "mechanics/axis/IApplicationShell.h"
#include "mechanics/framework/CReportContext.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/internal/ElementPictures.h"
#include "mechanics/lines/MechanicsDataLines.h"

namespace {

constexpr const char* kElementPosition = "DLGDATA.DLGVARS.IDD_MECHANICS.ELEMENT_POSITION";
constexpr const char* kCombinationPosition = "DLGDATA.DLGVARS.IDD_MECHANICS.COMBINATION_POSITION";

std::unique_ptr<CObject> CreateConnectionElementsController() {
  return std::make_unique<CConnectionElementsController>();
}

// Index 2 under a node gives the key "CONNECTION_ELEMENT[2]" there; Load and Save both build their
// paths here, so they agree on the layout.
CLunexString ElementNode(const CLunexString& node, int index) {
  CLunexString key;
  key.Format("CONNECTION_ELEMENT[%i]", index);
  return JoinStoreKey(node, key);
}

// Any other id, an empty one included, counts as a gear, so Load gets a kind that CreateElement
// knows.
int KindOfId(const CLunexString& kindId) {
  if (kindId == "ELEMENT_BELT") return kElementBeltAndPulley;
  if (kindId == "ELEMENT_COUPLING") return kElementCoupling;
  return kElementGear;
}

// Text that does not start with a number reads as 0: as a count it loads no elements, as a
// position it means position 0.
int ReadInt(const CLunexString& path) { return std::atoi(GetStoreText(path).c_str()); }

}  // namespace

const CRuntimeClass CConnectionElementsController::kRuntimeClass = {"CConnectionElementsController", 1,
                                                                    &CreateConnectionElementsController};

CConnectionElementsController::CConnectionElementsController(const CConnectionElementsController& other)
    : CBaseController(other), m_chain(other.m_chain) {}

// The title and tooltip are built afresh from the kind's texts, so the second gear gets the gear
// title followed by " 2". Whatever title the element held before is replaced.
void CConnectionElementsController::NumberElement(CConnectionElement& element, int number) {
  CLunexString suffix;
  suffix.Format(" %i", number);
  element.SetCurrentTitle(element.GetTitle() + suffix);
  element.SetCurrentTooltip(element.GetTooltip() + suffix);
}

// The chain is emptied first, so loading replaces the elements and never adds to them.
bool CConnectionElementsController::Load(const CLunexString& node) {
  m_chain.Clear();
  const int count = ReadInt(JoinStoreKey(node, "CONNECTION_ELEMENT_COUNT"));
  // A stored count is data: only element nodes that exist become elements.
  for (int i = 0; i < count && CQNSStore::Exists(ElementNode(node, i)); ++i) {
    const CLunexString elementNode = ElementNode(node, i);
    CConnectionElement* element = CreateElement(KindOfId(GetStoreText(JoinStoreKey(elementNode, "ID"))));
    if (element == nullptr) throw std::runtime_error("CConnectionElementsController::GetNewElement() failed");
    // An element without stored values keeps its constructor values.
    (void)element->Load(elementNode);
    m_chain.InsertAt(m_chain.GetSize(), element);
    // The element is already in the chain and counts itself, so no 1 is added here as it is in
    // OnDialogEvent. This also overwrites the title and tooltip that came from the store.
    NumberElement(*element, CountKind(element->GetKind()));
  }
  return true;
}

// Writes the count, then an id and the values for each index, which is what Load reads back. Nodes
// left from a longer chain are not removed here; the count keeps Load from reaching them.
bool CConnectionElementsController::Save(const CLunexString& node) {
  CLunexString count;
  count.Format("%d", m_chain.GetSize());
  SetStoreText(JoinStoreKey(node, "CONNECTION_ELEMENT_COUNT"), count);
  // An element that could not be stored makes the save fail; the others are still written.
  bool ok = true;
  for (int i = 0; i < m_chain.GetSize(); ++i) {
    const CLunexString elementNode = ElementNode(node, i);
    CConnectionElement* element = m_chain.GetAt(i);
    SetStoreText(JoinStoreKey(elementNode, "ID"), element->GetKindId());
    // Save stands left of the && on purpose: the other way round, one failure would skip storing
    // all later elements.
    ok = element->Save(elementNode) && ok;
  }
  return ok;
}

bool CConnectionElementsController::WriteReportSection(CReportContext& context,
                                                       const CLunexString& /*section*/) {
  return WriteReportSection(context.GetRows());
}

bool CConnectionElementsController::WriteReportSection(ReportRows& rows) const {
  for (int i = 0; i < m_chain.GetSize(); ++i) {
    const CConnectionElement* element = m_chain.GetAt(i);
    rows.push_back({"**TITLE**", element->GetCurrentTitle()});
    // An element without report rows adds none; its title row stays.
    (void)element->AddReportLines(rows);
  }
  // An empty chain still gives the section one row.
  if (m_chain.GetSize() == 0) rows.push_back({Translate("No ConnectionElements"), ""});
  return true;
}

// Page positions run against the chain: position 0 is the last element, and index = count -
// position - 1. Each button turns the stored position into an index, changes the chain and then
// leaves a matching position in the store.
bool CConnectionElementsController::OnDialogEvent(bool& handled, const CLunexString& page,
                                                  const CLunexString& event, const CLunexString& dialog) {
  // For a foreign dialog handled is left as the caller set it.
  if (!IsElementsDialog(dialog)) return false;
  const int kind = ReadInt(JoinStoreKey(page, kElementPosition));
  const int position = ReadInt(JoinStoreKey(page, kCombinationPosition));
  const int count = m_chain.GetSize();
  const bool before = event == "IDC_VORHER_BUTTON";
  const bool after = event == "IDC_NACHHER_BUTTON";
  const bool remove = event == "IDC_ELEMENT_LOESCHEN_BUTTON";
  bool answer = false;
  if (before || after) {
    // An unknown kind gives no element, so nothing is inserted and the answer stays false.
    if (CConnectionElement* element = CreateElement(kind)) {
      // The new element is not in the chain yet, hence the 1 added to the count of its kind.
      NumberElement(*element, CountKind(element->GetKind()) + 1);
      // With 3 elements and position 0 the selected element has index 2. Before inserts at 3,
      // behind it in the chain; after inserts at 2 and pushes it to 3. A negative position means
      // no selection and gives -1, which appends.
      const int index = position < 0 ? -1 : (before ? count - position : count - position - 1);
      m_chain.InsertAt(index, element);  // out of range appends
      answer = true;
    }
    // After an insertion at index 2 in a chain of now 4, the new element has position 4 - 2 - 1 =
    // 1, so moving on by one selects it. For before, the unchanged position already points to the
    // new element.
    if (after && position >= 0) {
      CLunexString moved;
      moved.Format("%d", position + 1);
      SetStoreText(JoinStoreKey(page, kCombinationPosition), moved);
    }
  } else if (remove) {
    answer = m_chain.RemoveAt(count - position - 1);
    // No selection remains after a removal; otherwise the old position would point to a neighbour.
    SetStoreText(JoinStoreKey(page, kCombinationPosition), "-1");
  } else {
    // A click on the image is answered with true and changes nothing in the chain.
    answer = event == "IDC_MECHANICS_IMAGE";
  }
  // The three buttons count as handled even when they changed nothing, so handled can be true
  // while the answer is false.
  handled = answer || before || after || remove;
  return answer;
}

// Returns a new element with constructor values, or null for a kind outside the enumeration;
// callers must test for null.
CConnectionElement* CConnectionElementsController::CreateElement(int kind) const {
  switch (kind) {
    case kElementGear:
      return new CGear;
    case kElementBeltAndPulley:
      return new CBeltAndPulley;
    case kElementCoupling:
      return new CCoupling;
    default:
      return nullptr;
  }
}

bool CConnectionElementsController::AddElementLines(MechanicsDataLines& lines) const {
  // With position -1 this index equals the chain size, so no line is marked as selected.
  const int selected = GetSelectedElementIndex();
  // Adding input lines always succeeds.
  for (int i = 0; i < m_chain.GetSize(); ++i) (void)m_chain.GetAt(i)->AddInputLines(lines, i == selected);
  return true;
}

// Each element finds its own lines by the identity in their ids, so the order of the lines in the
// collection need not follow the chain.
bool CConnectionElementsController::ReadElementLines(const MechanicsDataLines& lines) {
  // Reading the page always succeeds; an element without lines keeps its values.
  for (int i = 0; i < m_chain.GetSize(); ++i) (void)m_chain.GetAt(i)->ReadPage(lines);
  return true;
}

int CConnectionElementsController::GetSelectedPosition() const {
  return ReadInt(JoinStoreKey(GetSessionPath(), kCombinationPosition));
}

// The same reversal as in OnDialogEvent: with 3 elements, position 0 gives index 2 and position 2
// gives index 0. The result can lie outside the chain, so check it before using it as an index.
int CConnectionElementsController::GetSelectedElementIndex() const {
  return m_chain.GetSize() - GetSelectedPosition() - 1;
}

bool CConnectionElementsController::IsElementsDialog(const CLunexString& dialog) const {
  return dialog == "IDD_MECHANICS" || dialog == "IDD_MECHANICS_ROLLER_FEED";
}

bool CConnectionElementsController::GetElementTooltips(CLunexStringList& tooltips) const {
  m_chain.GetCurrentTooltips(tooltips);
  return tooltips.GetSize() > 0;
}

// Stops at the first element that fails, so the error message on the page is the one that element
// set. An empty chain passes.
bool CConnectionElementsController::ValidateElements() const {
  for (int i = 0; i < m_chain.GetSize(); ++i) {
    if (!m_chain.GetAt(i)->Validate()) return false;
  }
  return true;
}

bool CConnectionElementsController::GetElementPicture(int kind, CLunexString& path, int& left,
                                                      int& right) const {
  // Here path, left and right keep the caller's values, whereas another unknown kind clears them
  // below.
  if (GetApplicationPathFinder() == nullptr || kind == -1) return false;
  // Indexed by the kind number, so the order must match ConnectionElementKind; a new kind needs an
  // entry here and a wider range check.
  static constexpr const char* kPictureIds[] = {"GEAR", "BELT", "COUPLING"};
  if (kind < 0 || kind > 2) {
    path.Empty();
    left = 0;
    right = 0;
    return false;
  }
  return FindElementPicture(kPictureIds[kind], "ALL", path, left, right);
}

// Works in two steps: the shell supplies the picture's file name and the left and right values,
// then the path finder looks for that file.
bool FindElementPicture(const CLunexString& id, const CLunexString& mechanic, CLunexString& path, int& left,
                        int& right, CLunexString* picture) {
  CPathFinder* pathFinder = GetApplicationPathFinder();
  IApplicationShell* shell = GetApplicationShell();
  CLunexString name;
  // The order matters: the shell is asked only once both pointers are known not to be null.
  if (pathFinder == nullptr || shell == nullptr ||
      !shell->GetElementPictureInfo(id, mechanic, left, right, name)) {
    return false;
  }
  // The name is handed out before the search, so the caller gets it even when the file is not
  // found.
  if (picture != nullptr) *picture = name;
  return pathFinder->FindFileInPaths(name, path, 1, nullptr);
}
