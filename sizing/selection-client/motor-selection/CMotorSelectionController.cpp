// CMotorSelectionController.cpp - the answers of a motor-selection controller without a
// selection.
#include "selection-client/motor-selection/CMotorSelectionController.h"

#include "mechanics/axis/CAxisDesignController.h"

bool CMotorSelectionController::Load(const CLunexString& /*node*/) { return true; }

bool CMotorSelectionController::Save(const CLunexString& /*node*/) { return true; }

bool CMotorSelectionController::WriteReportSection(CReportContext& /*context*/,
                                                   const CLunexString& /*section*/) {
  return false;
}

bool CMotorSelectionController::WriteReportRows(std::vector<CLunexStringList>& /*rows*/,
                                                const CLunexString& /*section*/) {
  return false;
}

bool CMotorSelectionController::OnDialogEvent(bool& /*handled*/, const CLunexString& /*session*/,
                                              const CLunexString& /*event*/, const CLunexString& /*dialog*/) {
  return false;
}

CDrives* CMotorSelectionController::Search(CSearchReport& /*report*/) { return nullptr; }

bool CMotorSelectionController::StagedBuildTechnicalSearchData(CLunexString& /*errorText*/, bool& /*stop*/,
                                                               const CLunexString& /*session*/) {
  return false;
}

bool CMotorSelectionController::FinishSearch(CLunexString& /*errorFile*/, int& /*selectedRow*/,
                                             const CLunexString& /*session*/) {
  return false;
}

ABaseDCBusCalculator* CMotorSelectionController::CreateDCBusCalculator(
    ABaseTechnicalSearchData* /*searchData*/, CDrive* /*drive*/, ABaseFilter* /*filter*/,
    ABaseTechnicalSearchDataCache* /*cache*/) {
  return nullptr;
}

void CMotorSelectionController::WriteMotorList(const CLunexString& /*session*/) {}

void CMotorSelectionController::RemoveMotorList(const CLunexString& /*session*/) {}

CLunexString CMotorSelectionController::GetPreselectionErrorText(int /*code*/) { return CLunexString(); }

int32_t CMotorSelectionController::PreselectWithFilter(CLunexString& /*motors*/) { return 0; }

CDrives* CMotorSelectionController::StagedSearch(CLunexString& /*message*/, bool& /*headersSet*/,
                                                 bool& /*cancelled*/, bool& /*stop*/,
                                                 const CLunexString& /*session*/,
                                                 const CLunexString& /*motorType*/) {
  return nullptr;
}

CAxisDesignController* CMotorSelectionController::GetAxisController() const {
  return dynamic_cast<CAxisDesignController*>(GetOwner());
}
