// CAxisDesignController.cpp - the axis's controllers: creation, pairing, load, save and routing.
#include "mechanics/axis/CAxisDesignController.h"

#include <ostream>

#include "catalogue/store/CQNSirrXMLManager.h"
#include "foundation/log/QNLogTrace.h"
#include "mechanics/axis/IMotorSelection.h"

namespace {

// Builds an axis's three sub-controllers from class names and passes storing, report and summary
// requests on to them. CreateControllers looks each class up in its registry, and PairControllers
// then gives the motor selection plain pointers to the mechanics and motion profile. Load reads
// the class names first, because the controllers must exist before their own state can be read.
// Save and Load stop at the first controller that fails. Questions about the drive go through
// GetMotorSelection, which turns a missing controller or a missing interface into one null check.
constexpr const char* kDirectSelectionClass = "CDirectSelectionController";

std::unique_ptr<CObject> CreateAxisDesignController() { return std::make_unique<CAxisDesignController>(); }

// A null controller matches no name, not even an empty one, so an axis without a motion profile
// never counts as unchanged in CreateControllers.
bool HasClass(const std::unique_ptr<CBaseController>& controller, const CLunexString& name) {
  return controller != nullptr && controller->GetClassName() == name;
}

bool IsRegisteredIn(const ControllerRegistry& registry, const CLunexString& name) {
  return registry.find(name) != registry.end();
}

}  // namespace

const CRuntimeClass CAxisDesignController::kRuntimeClass = {"CAxisDesignController", 1,
                                                            &CreateAxisDesignController};

// The name is filled in only when the base has no "AxisName" value yet.
CAxisDesignController::CAxisDesignController() {
  if (!HasValue("AxisName")) SetAxisName(GetAppText("unnamed"));
}

// Each clone gets this axis as its owner, since the source's controllers belong to the other axis.
// Pairing comes last, when all three clones exist, so the motor selection is given this axis's
// mechanics and motion profile and not those of the source.
CAxisDesignController::CAxisDesignController(const CAxisDesignController& other) : CBaseController(other) {
  const auto cloneOf = [this](const std::unique_ptr<CBaseController>& source) {
    std::unique_ptr<CBaseController> copy(source != nullptr ? source->Clone() : nullptr);
    if (copy != nullptr) copy->SetOwner(this);
    return copy;
  };
  m_motionProfile = cloneOf(other.m_motionProfile);
  m_mechanics = cloneOf(other.m_mechanics);
  m_motorSelection = cloneOf(other.m_motorSelection);
  PairControllers();
}

CAxisDesignController::~CAxisDesignController() { DeleteControllers(); }

CBaseController* CAxisDesignController::Clone() const { return new CAxisDesignController(*this); }

// The cast gives null both for an absent controller and for one that does not implement
// IMotorSelection, so callers need only one test.
IMotorSelection* CAxisDesignController::GetMotorSelection() const {
  return dynamic_cast<IMotorSelection*>(m_motorSelection.get());
}

// Hands over raw pointers without ownership, null for an absent controller. It has to run again
// whenever one of the three is replaced.
void CAxisDesignController::PairControllers() {
  if (IMotorSelection* motorSelection = GetMotorSelection()) {
    motorSelection->SetControllers(m_mechanics.get(), m_motionProfile.get());
  }
}

// An unknown name, a null registry entry, a class without a create function, an object that is no
// CBaseController and an exception all end in the same logged null. An object of the wrong type is
// destroyed with its unique_ptr.
std::unique_ptr<CBaseController> CAxisDesignController::CreateController(const ControllerRegistry& registry,
                                                                         const CLunexString& name) {
  const auto found = registry.find(name);
  std::unique_ptr<CBaseController> controller;
  if (found != registry.end() && found->second != nullptr && found->second->create != nullptr) {
    try {
      std::unique_ptr<CObject> created = found->second->create();
      if (auto* asController = dynamic_cast<CBaseController*>(created.get())) {
        // The controller pointer taken just above owns the object now.
        (void)created.release();
        controller.reset(asController);
      }
    } catch (...) {
      // Whatever the class's creation throws stays here: the creation has failed.
      controller.reset();
    }
  }
  if (controller == nullptr) {
    QNLogTrace::GetInstance().GetStream()
        << "CAxisDesignController::CreateControllers() cannot create " << name << "\n";
    return nullptr;
  }
  controller->SetOwner(this);
  return controller;
}

// Without keep, the axis is left as it is only if all three classes match; otherwise all three are
// rebuilt. With keep, the mechanics and motion profile are judged separately: if only the motion
// profile's class changes, the mechanics object stays with its values, while the motion profile
// and the motor selection are made new and paired with it.
bool CAxisDesignController::CreateControllers(const CLunexString& mechanics,
                                              const CLunexString& motionProfile,
                                              const CLunexString& motorSelection, bool keep) {
  if (motorSelection.IsEmpty()) return false;
  bool renewMechanics = true;
  bool renewMotionProfile = true;
  if (!keep) {
    if (HasClass(m_mechanics, mechanics) && HasClass(m_motionProfile, motionProfile) &&
        HasClass(m_motorSelection, motorSelection)) {
      return true;
    }
  } else {
    // Editing an existing axis: what the user entered for an unchanged class survives.
    renewMechanics = !HasClass(m_mechanics, mechanics);
    renewMotionProfile = !HasClass(m_motionProfile, motionProfile);
    if (!renewMechanics && !renewMotionProfile) return true;
  }
  bool created = true;
  // An empty class name leaves the slot null and still counts as success. After a failure the
  // later steps are skipped.
  if (renewMechanics) {
    m_mechanics.reset();
    if (!mechanics.IsEmpty())
      created = (m_mechanics = CreateController(GetMechanicsControllerRegistry(), mechanics)) != nullptr;
  }
  if (created && renewMotionProfile) {
    m_motionProfile.reset();
    if (!motionProfile.IsEmpty()) {
      created = (m_motionProfile = CreateController(GetMotionProfileControllerRegistry(), motionProfile)) !=
                nullptr;
    }
  }
  // Every path that gets here has renewed the mechanics or the motion profile, so the motor
  // selection is always made new as well.
  if (created) {
    m_motorSelection.reset();
    created = (m_motorSelection = CreateController(GetMotorSelectionControllerRegistry(), motorSelection)) !=
              nullptr;
  }
  // All or nothing: even a mechanics controller that keep had spared is dropped here.
  if (!created) {
    DeleteControllers();
    return false;
  }
  PairControllers();
  return true;
}

bool CAxisDesignController::CreateDirectSelection() {
  m_mechanics.reset();
  m_motionProfile.reset();
  if (HasClass(m_motorSelection, kDirectSelectionClass)) return true;
  m_motorSelection = CreateController(GetMotorSelectionControllerRegistry(), kDirectSelectionClass);
  if (m_motorSelection == nullptr) {
    DeleteControllers();
    return false;
  }
  // The IDs change only once the new controller exists, so a failed creation leaves the former
  // ones in place.
  SetString("MECHANIC_ID", "");
  SetString("MOTION_PROFILE_ID", "");
  SetString("MOTOR_SELECTION_ID", kDirectSelectionClass);
  return true;
}

void CAxisDesignController::DeleteControllers() {
  m_motionProfile.reset();
  m_mechanics.reset();
  m_motorSelection.reset();
}

bool CAxisDesignController::IsMechanicsControllerRegistered(const CLunexString& name) {
  return IsRegisteredIn(GetMechanicsControllerRegistry(), name);
}

bool CAxisDesignController::IsMotionProfileControllerRegistered(const CLunexString& name) {
  return IsRegisteredIn(GetMotionProfileControllerRegistry(), name);
}

bool CAxisDesignController::IsMotorSelectionControllerRegistered(const CLunexString& name) {
  return IsRegisteredIn(GetMotorSelectionControllerRegistry(), name);
}

// The class IDs come from the named values, not from the controllers. Texts already stored stay in
// the store when a later controller fails.
bool CAxisDesignController::Save(const CLunexString& node) {
  SetStoreText(JoinStoreKey(node, "AXIS_NAME"), GetAxisName());
  SetStoreText(JoinStoreKey(node, "AXIS_DATA.MECHANICS_ID"), GetText("MECHANIC_ID"));
  SetStoreText(JoinStoreKey(node, "AXIS_DATA.MOTION_PROFILE_ID"), GetText("MOTION_PROFILE_ID"));
  SetStoreText(JoinStoreKey(node, "AXIS_DATA.MOTOR_SELECTION_ID"), GetText("MOTOR_SELECTION_ID"));
  bool ok = true;
  if (m_mechanics != nullptr) ok = m_mechanics->Save(JoinStoreKey(node, "AXIS_DATA.MECHANICS"));
  if (ok && m_motionProfile != nullptr)
    ok = m_motionProfile->Save(JoinStoreKey(node, "AXIS_DATA.MOTION_PROFILE"));
  if (ok && m_motorSelection != nullptr) {
    ok = m_motorSelection->Save(JoinStoreKey(node, "AXIS_DATA.MOTOR_SELECTION"));
  }
  return ok;
}

bool CAxisDesignController::Load(const CLunexString& node) {
  SetAxisName(GetStoreText(JoinStoreKey(node, "AXIS_NAME")));
  const CLunexString mechanics = GetStoreText(JoinStoreKey(node, "AXIS_DATA.MECHANICS_ID"));
  const CLunexString motionProfile = GetStoreText(JoinStoreKey(node, "AXIS_DATA.MOTION_PROFILE_ID"));
  const CLunexString motorSelection = GetStoreText(JoinStoreKey(node, "AXIS_DATA.MOTOR_SELECTION_ID"));
  // With keep false, an axis whose three classes already match keeps its controller objects, and
  // the loads below run on those same objects. The name has been replaced by now, even if creation
  // fails.
  if (!CreateControllers(mechanics, motionProfile, motorSelection, false)) return false;
  // Set only after creation succeeded, so the IDs do not name classes that could not be made.
  SetString("MECHANIC_ID", mechanics);
  SetString("MOTION_PROFILE_ID", motionProfile);
  SetString("MOTOR_SELECTION_ID", motorSelection);
  bool ok = true;
  if (m_mechanics != nullptr) ok = m_mechanics->Load(JoinStoreKey(node, "AXIS_DATA.MECHANICS"));
  if (ok && m_motionProfile != nullptr)
    ok = m_motionProfile->Load(JoinStoreKey(node, "AXIS_DATA.MOTION_PROFILE"));
  return ok && m_motorSelection != nullptr &&
         m_motorSelection->Load(JoinStoreKey(node, "AXIS_DATA.MOTOR_SELECTION"));
}

// The order of the tests decides when a name fits several: "Motion Profile Values" goes to the
// motion profile, because "Values" is tested last.
bool CAxisDesignController::WriteReportSection(CReportContext& context, const CLunexString& section) {
  CBaseController* target = nullptr;
  if (section.Find("Mechanics") >= 0) {
    target = m_mechanics.get();
  } else if (section.Find("Motion Profile") >= 0) {
    target = m_motionProfile.get();
  } else if (section.Find("Motor") >= 0 || section.Find("Values") >= 0) {
    target = m_motorSelection.get();
  }
  return target != nullptr && target->WriteReportSection(context, section);
}

// The name is escaped because it is free text placed between tags. Both lines are already in the
// stream when a missing motor selection makes the result false.
bool CAxisDesignController::WriteShortDescription(std::ostream& stream, const CLunexString& indent) {
  const CLunexString deeper = indent + "\t";
  stream << deeper << "<Comment>" << CQNSirrXMLManager::EscapeStoreText(GetAxisName()) << "</Comment>\n";
  stream << deeper << "<Quantity>1</Quantity>\n";
  return m_motorSelection != nullptr && m_motorSelection->WriteShortDescription(stream, deeper);
}

bool CAxisDesignController::IsDirectSelection() const {
  IMotorSelection* motorSelection = GetMotorSelection();
  return motorSelection != nullptr && motorSelection->IsDirectSelection();
}

bool CAxisDesignController::HasSelectedDrive() const {
  IMotorSelection* motorSelection = GetMotorSelection();
  return motorSelection != nullptr && motorSelection->HasSelectedDrive();
}

CLunexString CAxisDesignController::GetMotorSelectionSummary() const {
  IMotorSelection* motorSelection = GetMotorSelection();
  return motorSelection != nullptr ? motorSelection->GetSummaryText() : CLunexString();
}

CDetailsAssistent* CAxisDesignController::GetDetailsAssistant() const {
  IMotorSelection* motorSelection = GetMotorSelection();
  return motorSelection != nullptr ? motorSelection->GetDetailsAssistant() : nullptr;
}

namespace {

AxisPrinter g_axisPrinter = nullptr;

}  // namespace

void SetAxisPrinter(AxisPrinter printer) { g_axisPrinter = printer; }

// The error text is cleared before the printer is checked, so an old message goes away even when
// no printer is installed. The window is not used.
bool CAxisDesignController::Print(WindowHandle /*window*/) {
  SetErrorMessage("");
  return g_axisPrinter != nullptr && g_axisPrinter(*this, false);
}

bool CAxisDesignController::PrintPreview(WindowHandle /*window*/) {
  SetErrorMessage("");
  return g_axisPrinter != nullptr && g_axisPrinter(*this, true);
}

// Both outcomes write the same five drive keys, so writing a row again replaces all the drive
// texts of the previous call.
bool CAxisDesignController::WriteSummaryRow(const CLunexString& row) {
  SetStoreText(JoinStoreKey(row, "NAME"), GetAxisName());
  SetStoreText(JoinStoreKey(row, "userdata"), "");
  SetStoreText(JoinStoreKey(row, "style"), "");
  IMotorSelection* motorSelection = GetMotorSelection();
  DriveTexts texts;
  if (motorSelection != nullptr && motorSelection->HasSelectedDrive() &&
      motorSelection->GetDriveTexts(texts)) {
    SetStoreText(JoinStoreKey(row, "MOTOR"), texts.motor);
    SetStoreText(JoinStoreKey(row, "SERIES"), texts.series);
    SetStoreText(JoinStoreKey(row, "REGULATOR"), texts.controller);
    SetStoreText(JoinStoreKey(row, "ADDITIONAL"), texts.additional);
    SetStoreText(JoinStoreKey(row, "COOLING"), texts.cooling);
    return true;
  }
  // Without a selected drive, or without an assistant to name it, the row shows the unfinished
  // texts.
  static constexpr const char* kUnfinishedTexts[][2] = {
      {"MOTOR", "UNFINISHED_MOTOR"},         {"SERIES", "UNFINISHED_SERIES"},
      {"REGULATOR", "UNFINISHED_REGULATOR"}, {"ADDITIONAL", "UNFINISHED_ADDITIONAL"},
      {"COOLING", "UNFINISHED_COOLING"},
  };
  // Each pair is a row key and the key of its translated text: "MOTOR" receives the application
  // text of "UNFINISHED_MOTOR".
  for (const auto& [key, textKey] : kUnfinishedTexts)
    SetStoreText(JoinStoreKey(row, key), GetAppText(textKey));
  return true;
}
