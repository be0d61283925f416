// CPreferredTypesDialog.h - the preferred-types page "IDD_VORZUGSTYPEN" of one session.
//
// The user narrows the catalogue by six conditions (cooling, motor family, drive family, motor
// size, supply, supply voltage), sees the motor and controller types that match
// ("ACTUAL_MOTORS"), moves types into or out of the working copy of the preferred types
// ("PREFERRED_MOTORS"), switches their use on or off, imports and exports them and accepts them.
// The page's values live at the page root, "DLGDATA.DLGVARS.IDD_VORZUGSTYPEN" below the session:
// per condition N the choices "N_COMBO.N_ITEMS[i]" ("id", "text") and the value N; the two lists
// "<list>_LIST.<list>_ITEMS[i]"; the lists' selections (types joined by "|"); the use check
// "VORZUGSTYPEN_BENUTZEN_CHECK" with "PREFERRED_TYPES_DISABLED" its opposite; "HIDE_IMPORT_BUTTON"
// and "HIDE_EXPORT_BUTTON"; "ERROR_MESSAGE".
//
// Invariants:
//  1. The working copy changes only by add, remove and a successful import; it becomes the
//     preferred types in force only when the drive handler takes it on accept.
//  2. A failed import or export changes nothing but the page's message.
//  3. The page shown again after its own file dialog (an "INIT" that follows an import or export
//     event) keeps its conditions, working copy and message; every other "INIT" starts from the
//     defaults.
#pragma once

#include <vector>

#include "foundation/text/CLunexString.h"
#include "motor-search/preferred/CPreferredTypes.h"

class CLunexStringList;

// The catalogue's codes the page works with, from the settings below "CATALOG.PREFERREDTYPES.":
// "MOTOR_FAMILIES" (the motor families' three-letter codes joined by "|": a type that starts with
// one is a motor type, every other a controller type), "DEFAULT_MOTOR_FAMILY",
// "DEFAULT_DRIVE_FAMILY", "DEFAULT_MOTOR_SIZE", "SIZE_FAMILY" (the motor family whose drive-family
// change refills the motor size) and "CONTROLLER_PAIR" ("first|replacement": an answer of exactly
// two controllers starting with the first asks for the types of the replacement).
struct CPreferredTypesSettings {
  std::vector<CLunexString> motorFamilies;
  CLunexString defaultMotorFamily;
  CLunexString defaultDriveFamily;
  CLunexString defaultMotorSize;
  CLunexString sizeFamily;
  CLunexString controllerPairFirst;
  CLunexString controllerPairReplacement;

  static CPreferredTypesSettings Read();
  bool IsMotorType(const CLunexString& type) const;
};

class CPreferredTypesDialog {
public:
  CPreferredTypesDialog();

  // The page's answer to an event of the session's page; true.
  bool OnDialogEvent(const CLunexString& session, const CLunexString& event);

  CPreferredTypes& GetWorkingCopy() { return m_workingCopy; }
  const CPreferredTypes& GetWorkingCopy() const { return m_workingCopy; }
  // Whether the next "INIT" shows the page again after its file dialog (invariant 3).
  bool IsReturningFromFileDialog() const { return m_fileDialogAsked; }

private:
  void SetDefaults();
  void ReadConditions(const CLunexString& root);
  void WriteConditions(const CLunexString& root) const;
  void OnConditionChanged(const CLunexString& root, const CLunexString& event);
  void FillCooling(const CLunexString& root);
  void FillMotorFamily(const CLunexString& root);
  void FillDriveFamily(const CLunexString& root);
  void FillMotorSize(const CLunexString& root);
  void FillSupply(const CLunexString& root);
  void FillSupplyVoltage(const CLunexString& root);
  void WriteActualList(const CLunexString& root);
  void WritePreferredList(const CLunexString& root) const;
  // The selection of the list split into motor and controller types, then emptied.
  void TakeSelection(const CLunexString& root, const char* list, CLunexStringList& motors,
                     CLunexStringList& controllers) const;
  void WriteUseCheck(const CLunexString& session, const CLunexString& root) const;
  void ReadUseCheck(const CLunexString& session, const CLunexString& root) const;
  void Import(const CLunexString& root);
  void Export(const CLunexString& root);

  CPreferredTypesSettings m_settings;
  CLunexString m_listKind;
  CLunexString m_cooling;
  CLunexString m_motorFamily;
  CLunexString m_driveFamily;
  CLunexString m_motorSize;
  CLunexString m_supply;
  CLunexString m_supplyVoltage;
  CPreferredTypes m_workingCopy;
  bool m_fileDialogAsked = false;
};
