// AOstryHaldorCatalogPages.cpp - the catalogue's own pages: main, about, update, addresses,
// languages and default units, and the texts every page shows (project, axis, version, menu).
#include "shell/app/AOstryHaldorCatalog.h"

#include <string>

#include "catalogue/store/CQNSStore.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/files/CPathFinder.h"
#include "foundation/files/FileUtil.h"
#include "host/app/CQuindleUIApp.h"
#include "mechanics/framework/PageUtilities.h"
#include "platform/files/FileSystem.h"
#include "selection-client/corvane/TechnicalDatabaseSummary.h"
#include "shell/data/AOstryHaldorDataServer.h"
#include "shell/data/AOstryHaldorPresets.h"
#include "shell/data/AOstryHaldorUnitDataServer.h"
#include "shell/data/CDefaultUnits.h"
#include "shell/data/ProgramConfiguration.h"
#include "shell/internal/SessionPage.h"
#include "shell/windows/CDisclaimerDlg.h"

namespace {

constexpr const char* kUnitsPage = "DLGDATA.DLGVARS.IDD_DEFAULT_MASSEINHEITEN";

// The application's current language; the session's while the application has none.
CLunexString CatalogPageLanguage(const CLunexString& session) {
  CQuindleUIApp* app = CQuindleUIApp::GetRunningApp();
  const CLunexString language = app != nullptr ? app->GetCurrentLanguage() : CLunexString();
  return language.IsEmpty() ? SessionText(session, "QNCURRENTLANGUAGE") : language;
}

// "<prefix> <name>", the name cut to its first keep characters and "..." when longer than limit.
CLunexString ActiveLine(const char* key, CLunexString name, size_t limit, size_t keep) {
  if (name.size() > limit) name = name.substr(0, keep) + "...";
  return GetAppText(key) + " " + name;
}

// Row and column of dimension i in the two-column grid.
CLunexString UnitsCellKey(const CLunexString& session, size_t index, const char* field) {
  CLunexString key;
  key.Format("%s.MASSEINHEITEN_DATA[%zu].%s%zu", kUnitsPage, index / 2, field, index % 2 + 1);
  return JoinStoreKey(session, key);
}

CLunexString UnitsCellKey(const CLunexString& session, size_t index, const char* field, const char* suffix) {
  return UnitsCellKey(session, index, field) + suffix;
}

// The families of one kind after their translated caption: "motors SMQ, SMP".
CLunexString TechnicalFamiliesText(const char* captionKey, const CLunexStringList& families) {
  CLunexString text = GetAppText(captionKey);
  const char* separator = " ";
  for (const CLunexString& family : families) {
    text += separator + family;
    separator = ", ";
  }
  return text;
}

// The technical database the motor search reads, as the about page names it: read from the
// file at every call, so the page names what is there now. "corvane_2003_test.db3, version 1:
// motors ...; controllers ...; supplies ...", or the file name and why it cannot be read.
// Its description of itself goes to descriptionOut in the page's language (German for "DE",
// else English), empty when it has none.
CLunexString TechnicalDatabaseText(const CLunexString& language, CLunexString& descriptionOut) {
  CTechnicalDatabaseSummary summary;
  const CLunexString path = TechnicalDatabasePath(CRuntimeContext::Instance().GetDirectory(true));
  descriptionOut.clear();
  if (!ReadTechnicalDatabaseSummary(path, summary))
    return summary.fileName + ": " + GetAppText("TEXT_TECHDB_UNREADABLE");
  descriptionOut = language == "DE" && !summary.descriptionGerman.IsEmpty() ? summary.descriptionGerman
                                                                            : summary.descriptionEnglish;
  CLunexString text = summary.fileName;
  if (summary.version > 0)
    text += ", " + GetAppText("TEXT_TECHDB_VERSION") + " " + CLunexString(std::to_string(summary.version));
  text += ": " + TechnicalFamiliesText("TEXT_TECHDB_MOTORS", summary.motorFamilies);
  text += "; " + TechnicalFamiliesText("TEXT_TECHDB_CONTROLLERS", summary.controllerFamilies);
  text += "; " + TechnicalFamiliesText("TEXT_TECHDB_SUPPLIES", summary.supplyFamilies);
  return text;
}

}  // namespace

bool AOstryHaldorCatalog::OnMainPageEvent(const CLunexString& session, const CLunexString& event) {
  if (event != "INIT") return true;
  // A session that has no settings yet is a new one: it takes the user's settings as the first
  // one did, or its projects would save without them and its settings page would show none.
  if (m_firstStart || !CQNSStore::Exists(JoinStoreKey(session, "PROJECT.SETTINGS"))) {
    if (!LoadPresets(session)) SavePresets(session);
  }
  if (m_firstStart) {
    CDefaultUnits& units = GetDefaultUnits();
    const CLunexString ini = GetUserIniFile();
    // The maps still as the last load made them of an unchanged file need no load.
    if (!units.IsLoadedFrom(ini)) {
      const int64_t seenAt = GetWallClockNanoseconds();
      CFileVersion version;
      const bool versionKnown = GetFileVersion(ini, version);
      // A file just written is told by its bytes until it has settled: those the load read, when
      // the file held them both before and after it.
      std::string before;
      const bool beforeRead = CDefaultUnits::ReadFileBytes(ini, before);
      // Without database rows the metric and British maps stay empty: each unit is then its base unit.
      (void)units.Reload();
      // A file that cannot be written is logged; the units stay in effect for this run.
      if (!units.LoadFromIni(ini) && units.LoadBaseUnits()) (void)units.SaveToIni(ini);
      std::string after;
      const bool sameBytes = beforeRead && CDefaultUnits::ReadFileBytes(ini, after) && after == before;
      units.NoteLoadedFrom(ini, versionKnown, version, seenAt, sameBytes ? &before : nullptr);
    }
  }
  SetProgramLabel(session, false);
  UpdateProjectNameText(session);
  UpdateAxisNameText(session);
  BuildAdditionalMenuTreeBlock(session);
  SetQuickstartPath(session);
  return true;
}

bool AOstryHaldorCatalog::OnAboutPageEvent(const CLunexString& session, const CLunexString& event) {
  if (event != "INIT") return true;
  SetProgramLabel(session, false);
  const CLunexString file =
      GetDisclaimerFile(GetDataServer(), GetApplicationPathFinder(), CatalogPageLanguage(session));
  CLunexString text;
  size_t length = 0;
  std::unique_ptr<char[]> content;
  if (!file.IsEmpty() && ReadWholeFile(length, content, file)) text = CLunexString(content.get(), length);
  SetSessionText(session, "DLGDATA.DLGVARS.IDD_ABOUT.IDC_DISCLAIMER_TEXT", CrLfToBreaks(text));
  SetVersionText(JoinStoreKey(session, "DLGDATA.DLGVARS.IDD_ABOUT"));
  CLunexString description;
  SetSessionText(session, "DLGDATA.DLGVARS.IDD_ABOUT.TECHNICAL_DATABASE",
                 TechnicalDatabaseText(CatalogPageLanguage(session), description));
  SetSessionText(session, "DLGDATA.DLGVARS.IDD_ABOUT.TECHNICAL_DATABASE_DESCRIPTION", description);
  return true;
}

bool AOstryHaldorCatalog::HandleUpdatePage(const CLunexString& /*session*/, const CLunexString& /*event*/) {
  return true;
}

bool AOstryHaldorCatalog::OnAddressesPageEvent(bool& handled, const CLunexString& session,
                                               const CLunexString& event) {
  const auto replaceNode = [&session](const char* source, const char* target) {
    CQNSStore::RemoveIfPresent(JoinStoreKey(session, target));
    // An absent source leaves the target absent, as the page expects.
    (void)CQNSStore::Copy(JoinStoreKey(session, source), JoinStoreKey(session, target));
  };
  const CLunexString information = JoinStoreKey(session, "DLGDATA.ADDITIONAL_INFORMATION");
  const CLunexString backup = JoinStoreKey(session, "TMP.ADDITIONAL_INFORMATION");
  if (event == "INIT") {
    replaceNode("USER", "TMP.USER");
    replaceNode("SALES", "TMP.SALES");
    if (CQNSStore::Exists(information)) SetStoreText(backup, GetStoreText(information));
  } else if (event == "IDC_UEBERNEHMEN_BUTTON") {
    replaceNode("USER.ADDRESS", "PROJECT.SETTINGS.CLIENT");
    replaceNode("SALES.ADDRESS", "PROJECT.SETTINGS.SALES");
    replaceNode("DLGDATA.ADDITIONAL_INFORMATION", "PROJECT.SETTINGS.ADDITIONAL_INFORMATION");
    if (CQNSStore::Exists(information)) SetStoreText(information, CrLfToBreaks(GetStoreText(information)));
    SavePresets(session);
  } else if (event == "IDC_ABBRECHEN_BUTTON") {
    replaceNode("TMP.USER", "USER");
    replaceNode("TMP.SALES", "SALES");
    if (CQNSStore::Exists(backup)) SetStoreText(information, GetStoreText(backup));
  } else {
    return true;
  }
  handled = true;
  return true;
}

bool AOstryHaldorCatalog::OnLanguagesPageEvent(bool& handled, const CLunexString& session,
                                               const CLunexString& event) {
  const char* languagesKey = "DLGDATA.DLGVARS.IDD_LANGUAGES.LANGUAGES";
  if (event == "INIT") {
    CLunexString language = SessionText(session, "QNCURRENTLANGUAGE");
    if (!language.IsEmpty()) SetSessionText(session, languagesKey, language.MakeUpper());
  } else if (event == "IDC_UEBERNEHMEN_BUTTON") {
    CLunexString language = SessionText(session, languagesKey);
    if (!language.IsEmpty()) SetLanguage(session, language.MakeUpper());
  } else if (event != "IDC_ABBRECHEN_BUTTON") {
    return true;
  }
  handled = true;
  return true;
}

bool AOstryHaldorCatalog::OnDefaultUnitsPageEvent(bool& handled, const CLunexString& session,
                                                  const CLunexString& event) {
  if (event == "INIT" || event == "IDC_DEFAULT_METRISCH_BUTTON" || event == "IDC_DEFAULT_BRITISCH_BUTTON") {
    handled = FillDefaultUnitsPage(session, event);
  } else if (event == "IDC_UEBERNEHMEN_BUTTON") {
    // A file that cannot be written is logged; the units stay in effect for this run.
    if (ApplyDefaultUnitsPage(session)) (void)GetDefaultUnits().SaveToIni(GetUserIniFile());
    handled = true;
  } else if (event == "IDC_ABBRECHEN_BUTTON") {
    handled = true;
  }
  return true;
}

bool AOstryHaldorCatalog::FillDefaultUnitsPage(const CLunexString& session, const CLunexString& event) {
  const CLunexString language = CatalogPageLanguage(session);
  CTextPairList dimensions;
  if (!GetUnitDataServer().ReadDimensions(dimensions, language) || dimensions.empty()) return false;
  const CLunexString page = JoinStoreKey(session, kUnitsPage);
  CQNSStore::RemoveIfPresent(JoinStoreKey(page, "MASSEINHEITEN_DATA"));
  // A refused count leaves the grid unread on accept (ApplyDefaultUnitsPage reads 0 rows).
  (void)CQNSStore::SetInt(JoinStoreKey(page, "DIMENSION_COUNT"), static_cast<int>(dimensions.size()));
  CDefaultUnits& units = GetDefaultUnits();
  for (size_t index = 0; index < dimensions.size(); ++index) {
    const CLunexString& dimension = dimensions[index].first;
    SetStoreText(UnitsCellKey(session, index, "DIMENSION"), dimensions[index].second);
    SetStoreText(UnitsCellKey(session, index, "DIMENSION", "_ID"), dimension);
    CTextPairList dimensionUnits;
    // A dimension without units gets an empty choice.
    (void)GetUnitDataServer().ReadUnitsOfDimension(dimensionUnits, dimension, language);
    CLunexString items;
    for (const auto& unit : dimensionUnits) {
      if (!items.IsEmpty()) items += "|";
      items += unit.first + "=" + unit.second;
    }
    SetStoreText(UnitsCellKey(session, index, "UNIT", "_COMBOBOX_ITEMS"), items);
    CLunexString unit;
    if (event == "INIT") {
      unit = units.GetUnit(dimension);
    } else {
      unit = units.GetSystemUnit(event == "IDC_DEFAULT_METRISCH_BUTTON", dimension);
    }
    SetStoreText(UnitsCellKey(session, index, "UNIT"), unit);
  }
  if (dimensions.size() % 2 == 1) {
    const size_t empty = dimensions.size();
    SetStoreText(UnitsCellKey(session, empty, "DIMENSION"), "");
    SetStoreText(UnitsCellKey(session, empty, "UNIT"), "");
    SetStoreText(UnitsCellKey(session, empty, "UNIT", "_COMBOBOX_ITEMS"), "");
  }
  for (size_t row = 0; row < (dimensions.size() + 1) / 2; ++row) {
    CLunexString key;
    key.Format("MASSEINHEITEN_DATA[%zu]", row);
    SetStoreText(JoinStoreKey(JoinStoreKey(page, key), "style"), "");
    SetStoreText(JoinStoreKey(JoinStoreKey(page, key), "userdata"), "");
  }
  return true;
}

bool AOstryHaldorCatalog::ApplyDefaultUnitsPage(const CLunexString& session) {
  // Optional store read: without a grid the count is 0 and nothing is applied.
  const int count =
      CQNSStore::GetIntOr(JoinStoreKey(JoinStoreKey(session, kUnitsPage), "DIMENSION_COUNT"), 0);
  if (count <= 0) return false;
  for (size_t index = 0; index < static_cast<size_t>(count); ++index) {
    GetDefaultUnits().SetUnit(GetStoreText(UnitsCellKey(session, index, "DIMENSION", "_ID")),
                              GetStoreText(UnitsCellKey(session, index, "UNIT")));
  }
  return true;
}

void AOstryHaldorCatalog::SetLanguage(const CLunexString& session, const CLunexString& language) {
  SetSessionText(session, "QNCURRENTLANGUAGE", language);
  if (CQuindleUIApp* app = CQuindleUIApp::GetRunningApp()) app->SetLanguage(language);
  SetSessionText(session, "AKTUELLE_MASKE", "");
  SetSubmitEvent(session, "");
  UpdateAxisNameText(session);
  UpdateProjectNameText(session);
  SetQuickstartPath(session);
  SavePresets(session);
}

void AOstryHaldorCatalog::UpdateProjectNameText(const CLunexString& session) {
  SetSessionText(session, "DLGDATA.DLGVARS.PROJECT_NAME",
                 ActiveLine("ActiveProject", GetProjectName(session), 35, 32));
}

void AOstryHaldorCatalog::UpdateAxisNameText(const CLunexString& session) {
  SetSessionText(session, "DLGDATA.DLGVARS.AXIS_NAME",
                 ActiveLine("ActiveAxis", GetCurrentAxisName(session), 28, 26));
}

void AOstryHaldorCatalog::SetVersionText(const CLunexString& dialogVariables) {
  const CLunexString catalogueVersion = GetStoreText("CATALOG.INTERNAL.CATVERSION");
  const CLunexString text =
      !catalogueVersion.IsEmpty()
          ? GetAppText("ProgramVersion") + " " + catalogueVersion
          : GetAppText("DBVersion") + " " + GetProgramConfiguration().driveBaseDatabaseVersion;
  SetStoreText(JoinStoreKey(dialogVariables, "DBVERSION"), text);
}

void AOstryHaldorCatalog::BuildAdditionalMenuTreeBlock(const CLunexString& session) {
  CTextTripleList links;
  CLunexString block;
  if (GetDataServer().ReadAdditionalNavigationLinks(links)) {
    for (const CTextTriple& link : links) {
      CLunexString line;
      line.Format("<treeitem id=\"%s\" label=\"%s\" url=\"javascript: showURL('%s')\" />\n",
                  link.first.c_str(), GetAppText(link.second).c_str(), link.third.c_str());
      block += line;
    }
  }
  SetSessionText(session, "DLGDATA.DLGVARS.ADDITIONAL_MENUTREE_BLOCK", block);
}

void AOstryHaldorCatalog::SetQuickstartPath(const CLunexString& session) {
  CLunexString file;
  if (!GetDataServer().GetQuickstartPath(file) || file.IsEmpty()) file = "Quickstart_CaldrinSize.pdf";
  SetSessionText(session, "DLGDATA.DLGVARS.DOCPATH_QUICKSTART", "/Quickstart/" + file);
}
