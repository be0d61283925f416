// TestControllers.h - registrable page controllers of the tests: mechanics "A" and "B" (and
// "THROWS" and "EMPTY", which cannot be created), motion profiles "P1" and "P2", motor selections
// "M1" and "CDirectSelectionController".
//
// Each keeps its state with ReadData/WriteData, answers its report sections and records the page
// events it receives in the process-wide event log, "<class>:<event>" entries in order.
#pragma once

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/axis/IMotionProfileKind.h"
#include "mechanics/axis/IMotorSelection.h"
#include "mechanics/framework/CBaseController.h"

// Gives tests small controllers and the registry entries to create them, so that creation, page
// events, reports and motor selection can be tried without real calculations. Each runtime class
// descriptor names a create function, and that function passes the same descriptor to the new
// controller, so one C++ type can stand for several registered classes. Dialog events go to a
// single process-wide log kept in a function-local static. RegisterTestControllerClasses fills the
// three registries and then empties that log, so a test calls it before it triggers the events it
// wants to check.
inline std::vector<std::string>& TestControllerEvents() {
  static std::vector<std::string> events;
  return events;
}

// The identity comes from the descriptor given to the constructor, not from the C++ type: A and B
// are both plain CTestController objects.
class CTestController : public CBaseController {
public:
  explicit CTestController(const CRuntimeClass* runtimeClass) : m_runtimeClass(runtimeClass) {}
  const CRuntimeClass* GetRuntimeClass() const override { return m_runtimeClass; }
  // The copy shares the descriptor, and the caller owns the returned raw pointer.
  CBaseController* Clone() const override { return new CTestController(*this); }
  bool Load(const CLunexString& node) override { return ReadData(node); }
  bool Save(const CLunexString& node) override { return WriteData(node); }
  // Leaves the name of the requested section in the controller's own data, where a test can read
  // it back, and writes nothing to the report.
  bool WriteReportSection(CReportContext& /*context*/, const CLunexString& section) override {
    SetString("LAST_SECTION", section);
    return true;
  }
  CLunexString GetApplicationKey() const override { return "COMMON"; }
  // Returns true but leaves handled as the caller set it.
  bool OnDialogEvent(bool& /*handled*/, const CLunexString& /*session*/, const CLunexString& event,
                     const CLunexString& /*dialog*/) override {
    TestControllerEvents().push_back(GetClassName() + ":" + event);
    return true;
  }

private:
  // Not owned; the descriptors below live as long as the program, so clones can share the pointer.
  const CRuntimeClass* m_runtimeClass;
};

class CTestMotionProfile : public CTestController, public IMotionProfileKind {
public:
  using CTestController::CTestController;
  // Needed again here, because the inherited Clone would copy only the CTestController part and
  // lose the IMotionProfileKind side.
  CBaseController* Clone() const override { return new CTestMotionProfile(*this); }
  CLunexString GetProfileKind() const override { return "LINEAR"; }
};

// Most answers come from the public fields, which a test sets directly instead of running a drive
// search.
class CTestMotorSelection : public CTestController, public IMotorSelection {
public:
  using CTestController::CTestController;
  // The clone's controller and details pointers refer to the same objects as the original's.
  CBaseController* Clone() const override { return new CTestMotorSelection(*this); }
  void SetControllers(CBaseController* mechanics, CBaseController* motionProfile) override {
    m_mechanics = mechanics;
    m_motionProfile = motionProfile;
  }
  // M1 and the direct selection share this C++ type, so the class name is what tells them apart.
  bool IsDirectSelection() const override { return GetClassName() == "CDirectSelectionController"; }
  bool HasSelectedDrive() override { return m_selected; }
  // Without m_hasDetails the caller's texts stay untouched.
  bool GetDriveTexts(DriveTexts& texts) override {
    if (!m_hasDetails) return false;
    texts = m_texts;
    return true;
  }
  CLunexString GetSearchListType() override { return "ROTATIVE"; }
  CLunexString GetSummaryText() override { return "summary"; }
  CDetailsAssistent* GetDetailsAssistant() override { return m_details; }
  bool WriteShortDescription(std::ostream& stream, const CLunexString& indent) override {
    stream << indent << "<Drive/>\n";
    return true;
  }
  // Not owned; null until SetControllers stores the pair it is given.
  CBaseController* m_mechanics = nullptr;
  CBaseController* m_motionProfile = nullptr;
  // A selected drive, and a details assistant that names it with the texts.
  bool m_selected = false;
  // Separate from m_selected, so a test can have a selected drive that offers no texts.
  bool m_hasDetails = false;
  DriveTexts m_texts;
  // The details assistant the axis's printout asks for its drive blocks; not owned.
  CDetailsAssistent* m_details = nullptr;
};

// Declared ahead because each descriptor holds the address of its create function, while the body
// of that function needs the descriptor.
inline std::unique_ptr<CObject> CreateTestMechanicsA();
inline std::unique_ptr<CObject> CreateTestMechanicsB();
inline std::unique_ptr<CObject> CreateTestProfileP1();
inline std::unique_ptr<CObject> CreateTestProfileP2();
inline std::unique_ptr<CObject> CreateTestMotorM1();
inline std::unique_ptr<CObject> CreateTestDirectSelection();

// A mechanics class whose creation throws, and one whose create function makes no controller.
inline std::unique_ptr<CObject> CreateThrowingController() { throw std::runtime_error("no memory"); }
inline std::unique_ptr<CObject> CreateNoController() { return nullptr; }
// These two need no forward declaration, as their create functions do not refer back to a
// descriptor.
inline const CRuntimeClass kTestThrowingMechanics = {"THROWS", 1, &CreateThrowingController};
inline const CRuntimeClass kTestEmptyMechanics = {"EMPTY", 1, &CreateNoController};

// Being inline, each constant has one address across all test sources, so descriptor pointers stay
// comparable.
inline const CRuntimeClass kTestMechanicsA = {"A", 1, &CreateTestMechanicsA};
inline const CRuntimeClass kTestMechanicsB = {"B", 1, &CreateTestMechanicsB};
inline const CRuntimeClass kTestProfileP1 = {"P1", 1, &CreateTestProfileP1};
inline const CRuntimeClass kTestProfileP2 = {"P2", 1, &CreateTestProfileP2};
inline const CRuntimeClass kTestMotorM1 = {"M1", 1, &CreateTestMotorM1};
inline const CRuntimeClass kTestDirectSelection = {"CDirectSelectionController", 1,
                                                   &CreateTestDirectSelection};

inline std::unique_ptr<CObject> CreateTestMechanicsA() {
  return std::make_unique<CTestController>(&kTestMechanicsA);
}
inline std::unique_ptr<CObject> CreateTestMechanicsB() {
  return std::make_unique<CTestController>(&kTestMechanicsB);
}
// P1 and P2 differ only in their descriptor; both report the kind LINEAR.
inline std::unique_ptr<CObject> CreateTestProfileP1() {
  return std::make_unique<CTestMotionProfile>(&kTestProfileP1);
}
inline std::unique_ptr<CObject> CreateTestProfileP2() {
  return std::make_unique<CTestMotionProfile>(&kTestProfileP2);
}
inline std::unique_ptr<CObject> CreateTestMotorM1() {
  return std::make_unique<CTestMotorSelection>(&kTestMotorM1);
}
inline std::unique_ptr<CObject> CreateTestDirectSelection() {
  return std::make_unique<CTestMotorSelection>(&kTestDirectSelection);
}

// Every test class but "M2" in its registry, and the event log emptied.
inline void RegisterTestControllerClasses() {
  RegisterControllerClass(GetMechanicsControllerRegistry(), kTestMechanicsA);
  RegisterControllerClass(GetMechanicsControllerRegistry(), kTestMechanicsB);
  // Registered like the usable classes, because their failure shows only when an instance is
  // created.
  RegisterControllerClass(GetMechanicsControllerRegistry(), kTestThrowingMechanics);
  RegisterControllerClass(GetMechanicsControllerRegistry(), kTestEmptyMechanics);
  RegisterControllerClass(GetMotionProfileControllerRegistry(), kTestProfileP1);
  RegisterControllerClass(GetMotionProfileControllerRegistry(), kTestProfileP2);
  RegisterControllerClass(GetMotorSelectionControllerRegistry(), kTestMotorM1);
  RegisterControllerClass(GetMotorSelectionControllerRegistry(), kTestDirectSelection);
  // Drops events left by an earlier test in the same process.
  TestControllerEvents().clear();
}
