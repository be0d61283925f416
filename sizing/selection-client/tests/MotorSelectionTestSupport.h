// MotorSelectionTestSupport.h - a motor-selection controller of the tests whose factories give a
// scripted filter, tester, search data and cache, and whose library request can be scripted;
// the shell services of a motor search as the tests set them.
#pragma once

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/text/CLunexStringList.h"
#include "motion/evaluation/CSearchReport.h"
#include "selection-client/data/CDrive.h"
#include "selection-client/data/CDrives.h"
#include "selection-client/filters/ABaseFilter.h"
#include "selection-client/motor-selection/CMotorSelectionController.h"
#include "selection-client/search/ABaseTechnicalTester.h"
#include "selection-client/search/ACachedTechnicalSearchData.h"
#include "selection-client/search/IDirectSelectionServices.h"

// The motor inertia the cache was computed with; -1 for the simulated drive.
class CScriptedCache : public ABaseTechnicalSearchDataCache {
public:
  explicit CScriptedCache(double inertia) : m_inertia(inertia) {}
  ABaseTechnicalSearchDataCache* Clone() const override { return new CScriptedCache(*this); }
  void Trace(const CLunexString& name, CSearchReport& report) const override { report.AddLine(name); }
  bool IsEqual(const ABaseTechnicalSearchDataCache* other) const override {
    const auto* scripted = dynamic_cast<const CScriptedCache*>(other);
    return scripted != nullptr && scripted->m_inertia == m_inertia;
  }
  double m_inertia;
};

// Search data whose motion profile is detailed unless told otherwise.
class CScriptedSearchData : public ACachedTechnicalSearchData {
public:
  CScriptedSearchData* Clone() const override { return new CScriptedSearchData(*this); }
  void TraceGlobalValues(CSearchReport& report) const override { report.AddLine(" Global values"); }
  bool TraceMotionProfile(const CBaseController* profile, CSearchReport& report) override {
    report.AddLine(" Motionprofile is detailed.");
    return profile != nullptr && detailed;
  }
  bool HasWeightMoment() const override { return false; }
  ABaseTechnicalSearchDataCache* CreateCache() const override { return new CScriptedCache(0); }
  bool detailed = true;
};

// The rotary list's filter with the choices and offered types the tests give it.
class CScriptedFilter : public ABaseFilter {
public:
  ABaseFilter* Clone() const override { return new CScriptedFilter(*this); }
  bool Load(const CLunexString& path) override { return LoadCommon(path); }
  bool Save(const CLunexString& path) override { return SaveCommon(path); }
  bool ReadDialog(const CLunexString&) override { return true; }
  bool WriteDialog(const CLunexString&) override { return true; }
  CLunexString GetListName() const override { return "ROTATIVE"; }
  void SetDriveFamily(const char* family) { m_driveFamily = family; }
  // A supply tolerance and a load factor the filter's check accepts.
  void AcceptChecks() {
    m_voltageTolerance = "0";
    m_loadFactor = "100";
  }
  // The user's motor, controller and controller family, and the types the controls offer.
  void Choose(const char* motor, const char* controller, const char* controllerType,
              std::initializer_list<const char*> motors, std::initializer_list<const char*> controllers = {},
              const char* family = "QTM") {
    m_motorType = motor;
    m_controller = controller;
    m_controllerType = controllerType;
    m_motorFamily = family;
    m_motorSize = "_ALL_";
    m_motorTypeList.Clear();
    for (const char* type : motors) m_motorTypeList.Add(type);
    m_searchControllerList.Clear();
    for (const char* type : controllers) m_searchControllerList.Add(type);
  }
};

// Passes every drive except those whose motor it is told to fail; the cache key is the motor.
class CScriptedTester : public ABaseTechnicalTester {
public:
  CScriptedTester(CMotorSelectionController* controller, ABaseFilter* filter, ABaseTechnicalSearchData* data,
                  const std::set<std::string>& failing)
      : ABaseTechnicalTester(controller, filter, data), m_failing(failing) {}
  CLunexString GetDriveId(const CDrive* drive) const override {
    return drive != nullptr ? drive->GetMotor() : CLunexString(ACachedTechnicalSearchData::kSimulatedDriveId);
  }
  bool Test(char& digit, SpeedPointLists& points, CWorkingPointsData& table,
            ABaseTechnicalSearchDataCache* cache, CSearchReport& report) override {
    return TestCurvesOnly(digit, points, table, cache, report);
  }
  bool TestCurvesOnly(char& digit, SpeedPointLists&, CWorkingPointsData&, ABaseTechnicalSearchDataCache*,
                      CSearchReport& report) override {
    digit = '0';
    if (m_failing.count(std::string(GetDrive()->GetMotor())) == 0) return true;
    report.SetReasonForCurrentDrive(3, 0x10);
    return false;
  }
  bool GetUtilization(double& continuous, double& maximum, const SpeedPointLists&,
                      const CWorkingPointsData&) override {
    continuous = 40;
    maximum = 90;
    return true;
  }

private:
  std::set<std::string> m_failing;
};

// The test controller: scripted strategy objects; the library request scripted when candidates
// or a failure are given, the worker's otherwise.
class CScriptedMotorSelection : public CMotorSelectionController {
public:
  static const CRuntimeClass kRuntimeClass;
  const CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  CBaseController* Clone() const override { return new CScriptedMotorSelection(*this); }

  ABaseFilter* CreateFilter() override { return new CScriptedFilter(); }
  ABaseTechnicalTester* CreateTester(ABaseFilter* filter, ABaseTechnicalSearchData* data) override {
    return new CScriptedTester(this, filter, data, failingMotors);
  }
  ABaseTechnicalSearchData* CreateTechnicalSearchData() override {
    auto* data = new CScriptedSearchData();
    data->detailed = detailedProfile;
    return data;
  }
  ABaseTechnicalSearchDataCache* CalculateDriveCache(ACachedTechnicalSearchData*, CDrive* drive, ABaseFilter*,
                                                     const CLunexString&, CSearchReport&) override {
    ++cacheCalculations;
    return new CScriptedCache(drive != nullptr ? drive->GetAttribute("J").ToDouble() : -1);
  }
  bool GetRequiredValues(double& maximum, double& rated, ACachedTechnicalSearchData*) override {
    maximum = requiredMaximum;
    rated = requiredRated;
    return requiredMaximum > 0;
  }
  CScriptedFilter& Filter() { return *static_cast<CScriptedFilter*>(GetFilter()); }
  // Scripted candidates: (motor, controller, inertia J).
  void ScriptCandidates(std::initializer_list<std::tuple<const char*, const char*, const char*>> rows) {
    scripted = true;
    candidates.clear();
    for (const auto& row : rows) candidates.push_back(row);
  }

  bool scripted = false;
  // When set, a scripted request answers with this array of the library's, converted as the
  // library's answer is; not owned.
  SAFEARRAY* scriptedAnswer = nullptr;
  bool failRequest = false;
  // The library's error text of a failed request.
  std::string requestError = "scripted request failed";
  bool detailedProfile = true;
  std::vector<std::tuple<std::string, std::string, std::string>> candidates;
  std::set<std::string> failingMotors;
  int cacheCalculations = 0;
  int requests = 0;
  double requiredMaximum = 0;
  double requiredRated = 0;

protected:
  bool FindCandidates(CDrives& found, const CCorvaneParameters& parameters, const CLunexString& motors,
                      const CLunexString& controllers, CLunexString& error) override {
    ++requests;
    if (!scripted)
      return CMotorSelectionController::FindCandidates(found, parameters, motors, controllers, error);
    if (failRequest) {
      error = requestError.c_str();
      return false;
    }
    if (scriptedAnswer != nullptr) return found.FromSafeArray(scriptedAnswer, parameters.listKind, false);
    CLunexStringList headers;
    for (const char* header : {"Motor", "Regelgeraet", "Versorgung", "J"}) headers.Add(header);
    found.SetHeaders(headers);
    for (const auto& [motor, controller, inertia] : candidates) {
      auto* drive = new CDrive();
      drive->SetString("Motor", motor.c_str());
      drive->SetString("Regelgeraet", controller.c_str());
      drive->SetString("Versorgung", "SUP1");
      drive->SetString("J", inertia.c_str());
      found.Append(drive);
    }
    return true;
  }
};

inline std::unique_ptr<CObject> CreateScriptedMotorSelection() {
  return std::make_unique<CScriptedMotorSelection>();
}
inline const CRuntimeClass CScriptedMotorSelection::kRuntimeClass = {"CScriptedMotorSelection", 1,
                                                                     &CreateScriptedMotorSelection};

// The shell's answers of a motor search: the program's preselection switch and the default
// headers of the rotary list, as SIMULATED_DRIVE_HEADERS holds them.
class CSearchTestServices : public IDirectSelectionServices {
public:
  bool ReadDefaultHeaders(CLunexStringList& headers, const CLunexString&) override {
    headers.Clear();
    return false;
  }
  bool ReadSearchHeaders(CLunexStringList& headers, const CLunexString& listName) override {
    headers.Clear();
    if (listName != "ROTATIVE") return false;
    for (const char* header : {"Motor", "Regelgeraet", "Mmax"}) headers.Add(header);
    return true;
  }
  bool UsePreselection() override { return usePreselection; }
  int32_t PreselectMotors(const CCorvaneParameters&, const ABaseFilter&, CLunexString&,
                          const CLunexStringList&, double, double, double) override {
    return 0;
  }
  void FinishSelection(const CLunexString&) override {}
  bool usePreselection = false;
};

// Counts what a search asks of the progress and cancels after the given number of questions.
class CCountingProgress : public IDirectSelectionProgress {
public:
  void Prepare(const CLunexString&, const CLunexString&, const CLunexString&) override { ++prepared; }
  void SetRange(int32_t) override {}
  void SetPosition(int32_t) override {}
  void SetText(const CLunexString& text) override { texts.push_back(std::string(text)); }
  void EnableCancel(bool) override {}
  void Show() override {}
  bool IsCancelled() override { return ++questions > cancelAfter; }
  void Stop() override { ++stopped; }
  int prepared = 0, stopped = 0, questions = 0, cancelAfter = 1000000;
  std::vector<std::string> texts;
};
