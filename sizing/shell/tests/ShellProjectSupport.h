// ShellProjectSupport.h - axes for the project tests: a motor selection whose drive the test sets,
// and a project of named axes written into a session's store.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>

#include "catalogue/store/CQNSStore.h"
#include "catalogue/store/CQNSirrXMLManager.h"
#include "foundation/app/CRuntimeContext.h"
#include "mechanics/axis/ControllerRegistries.h"
#include "mechanics/axis/IMotorSelection.h"
#include "mechanics/framework/CBaseController.h"
#include "mechanics/framework/PageUtilities.h"
#include "shell/app/CMekastoCatalog.h"

// A motor selection that has a selected drive while its value "DRIVE" is not empty; it keeps
// its values with the axis and describes the drive in the export.
class CShellTestDrive : public CBaseController, public IMotorSelection {
public:
  static const CRuntimeClass kRuntimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  CBaseController* Clone() const override { return new CShellTestDrive(*this); }
  bool Load(const CLunexString& node) override {
    // The named values are all a test drive has; a node without them leaves it empty.
    (void)ReadData(node);
    return true;
  }
  bool Save(const CLunexString& node) override { return WriteData(node); }
  bool WriteReportSection(CReportContext& /*context*/, const CLunexString& /*section*/) override {
    return false;
  }
  CLunexString GetApplicationKey() const override { return "COMMON"; }
  bool OnDialogEvent(bool& /*handled*/, const CLunexString& /*session*/, const CLunexString& /*event*/,
                     const CLunexString& /*dialog*/) override {
    return true;
  }
  void SetControllers(CBaseController* /*mechanics*/, CBaseController* /*motionProfile*/) override {}
  bool IsDirectSelection() const override { return false; }
  bool HasSelectedDrive() override { return !GetText("DRIVE").IsEmpty(); }
  CLunexString GetSearchListType() override { return "ROTATIVE"; }
  CLunexString GetSummaryText() override { return GetText("DRIVE"); }
  bool WriteShortDescription(std::ostream& stream, const CLunexString& indent) override {
    stream << indent << "<Drive>" << CQNSirrXMLManager::EscapeStoreText(GetText("DRIVE")) << "</Drive>\n";
    return true;
  }
};

inline std::unique_ptr<CObject> CreateShellTestDrive() { return std::make_unique<CShellTestDrive>(); }
inline const CRuntimeClass CShellTestDrive::kRuntimeClass = {"CShellTestDrive", 1, &CreateShellTestDrive};

// A motor selection the store refuses and that cannot describe itself: the fault a save and an
// export must report.
class CShellUnstorableDrive : public CShellTestDrive {
public:
  static const CRuntimeClass kRuntimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  CBaseController* Clone() const override { return new CShellUnstorableDrive(*this); }
  bool Save(const CLunexString& /*node*/) override { return false; }
  bool WriteShortDescription(std::ostream& /*stream*/, const CLunexString& /*indent*/) override {
    return false;
  }
};

inline std::unique_ptr<CObject> CreateShellUnstorableDrive() {
  return std::make_unique<CShellUnstorableDrive>();
}
inline const CRuntimeClass CShellUnstorableDrive::kRuntimeClass = {"CShellUnstorableDrive", 1,
                                                                   &CreateShellUnstorableDrive};

inline void RegisterShellTestDrive() {
  RegisterControllerClass(GetMotorSelectionControllerRegistry(), CShellTestDrive::kRuntimeClass);
  RegisterControllerClass(GetMotorSelectionControllerRegistry(), CShellUnstorableDrive::kRuntimeClass);
}

// PROJECT.DRIVES of the session: one axis per name, each with a selected drive "D<n>".
inline void WriteShellTestAxes(const std::string& session, std::initializer_list<const char*> names) {
  // False only when the node was absent.
  (void)CQNSStore::Remove(session + ".PROJECT.DRIVES");
  int index = 0;
  for (const char* name : names) {
    const std::string item = session + ".PROJECT.DRIVES.DRIVE_ITEMS[" + std::to_string(index) + "]";
    SetStoreText(item + ".AXIS_NAME", name);
    SetStoreText(item + ".AXIS_DATA.MECHANICS_ID", "");
    SetStoreText(item + ".AXIS_DATA.MOTION_PROFILE_ID", "");
    SetStoreText(item + ".AXIS_DATA.MOTOR_SELECTION_ID", "CShellTestDrive");
    CShellTestDrive drive;
    drive.SetString("DRIVE", 'D' + std::to_string(index));
    // A session path takes every value; the tests read the axes back.
    (void)drive.WriteData(item + ".AXIS_DATA.MOTOR_SELECTION");
    ++index;
  }
  // As above.
  (void)CQNSStore::SetInt(session + ".PROJECT.DRIVES.DRIVE_COUNT", index);
}

// The product's catalogue with the user INI file a test names, in place of the running
// application's.
class CShellTestCatalog : public CMekastoCatalog {
public:
  explicit CShellTestCatalog(std::string iniFile) : m_iniFile(std::move(iniFile)) {}

protected:
  CLunexString GetUserIniFile() const override { return m_iniFile; }

private:
  std::string m_iniFile;
};

// CD mode as the catalogue's setting "CATALOG.INTERNETSERVERINCDMODE" says (absent or "true"),
// for the time of a test without a running application.
class CShellCDModeScope {
public:
  CShellCDModeScope() { CRuntimeContext::Instance().SetCDModeProbe(&IsCDModeSetting); }
  ~CShellCDModeScope() { CRuntimeContext::Instance().SetCDModeProbe(nullptr); }
  CShellCDModeScope(const CShellCDModeScope&) = delete;
  CShellCDModeScope& operator=(const CShellCDModeScope&) = delete;

private:
  static bool IsCDModeSetting() {
    const CLunexString text = GetStoreText("CATALOG.INTERNETSERVERINCDMODE");
    return text.IsEmpty() || text == "true";
  }
};
