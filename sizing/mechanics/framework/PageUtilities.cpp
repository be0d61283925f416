// PageUtilities.cpp - the page utilities over the value store, the session and the desktop.
#include "mechanics/framework/PageUtilities.h"

#include <string_view>

#include "catalogue/objects/CQNContainer.h"
#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/app/CRuntimeContext.h"
#include "foundation/files/CTmpFiles.h"
#include "foundation/files/Utf8Conv.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CLunexStringList.h"
#include "foundation/text/FormatCheck.h"
#include "foundation/text/StoreKeys.h"
#include "host/app/CQuindleUIApp.h"
#include "host/catalog/CQNCatalogSystem.h"
#include "mechanics/framework/MechanicsStoreNames.h"
#include "platform/desktop/Windows.h"
#include "platform/process/Process.h"
#include "platform/text/Unicode.h"

namespace {

// Turns the page controllers' requests into reads and writes of text and object nodes in the value
// store, most of them below the path of the session being served. Functions without a session
// argument fetch that path and hand over to the form that takes one, so the key of each such
// setting is built in one place. The remaining functions reach the temporary-file registry, the
// desktop and the translated texts. The modified flag is the one pair with an order:
// MarkProjectModified saves the state that RestoreProjectModifiedFlag brings back.
constexpr const char* kProjectModifiedFlagKey = "DLGDATA.DLGVARS.PROJECT_MODIFIED_FLAG";
constexpr const char* kOldProjectModifiedFlagKey = "DLGDATA.DLGVARS.OLD_PROJECT_MODIFIED_FLAG";
constexpr const char* kProjectModified = "MODIFIED";

// The base path of a page's error line, by page index; any other index is the dialog's own.
constexpr const char* kPageErrorBases[] = {
    "DLGDATA.DLGVARS.IDD_MOTION_PROFILE",
    "DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTATIVE",
    "DLGDATA.DLGVARS.IDD_RELATIVE_ONTIME",
    "DLGDATA.DLGVARS.IDD_MOTION_PROFILE_VSP",
};

// A session setting, or the fallback when it is empty or absent.
CLunexString SessionSettingOr(const char* key, const char* fallback) {
  // The key is looked up below the session, as in "SN3.CATALOG.AXIS_FILE_ENDING", not at the
  // catalogue's own "CATALOG." node.
  const CLunexString text = GetStoreText(SessionKey(key));
  return text.IsEmpty() ? CLunexString(fallback) : text;
}

bool IsValidUtf8Text(std::string_view text) {
  size_t position = 0;
  char32_t code = 0;
  while (position < text.size()) {
    // The decoder moves position past each character it accepts, which is what ends the loop. An
    // empty text counts as valid.
    if (!DecodeUtf8CodePoint(text, position, code)) return false;
  }
  return true;
}

}  // namespace

CLunexString JoinStoreKey(const CLunexString& first, const CLunexString& second) {
  return CLunexString(JoinKey(first.c_str(), second.c_str()).GetString());
}

CLunexString MechanicsVariableKey(const CLunexString& page, const char* key) {
  // For the page "SN3" and the key "X" this gives "SN3.DLGDATA.DLGVARS.IDD_MECHANICS.X".
  return JoinStoreKey(JoinStoreKey(page, kMechanicsVariables), key);
}

CLunexString SessionKey(const CLunexString& key) { return JoinStoreKey(GetSessionPath(), key); }

CLunexString GetStoreText(const CLunexString& path) {
  // An absent key reads as the empty text.
  return CQNSStore::GetStringOr(path, "");
}

void SetStoreText(const CLunexString& path, const CLunexString& text) {
  // The page keys are plain paths below a session or "CATALOG.": the store creates the nodes.
  (void)CQNSStore::SetString(path, text);
}

bool SetStoreObject(const CLunexString& path, const CQNContainer* container) {
  // Tested before the removal below, so a null container does not cost the store its present node.
  if (container == nullptr) return false;
  // Whatever was there, a sub-tree included, gives way to the copy.
  (void)CQNSStore::Remove(path);
  // The last argument asks the store for its own copy, so the caller keeps ownership of the
  // container and may change it afterwards.
  return CQNSStore::SetObject(path, const_cast<CQNContainer*>(container), true);
}

bool CopyStoreContainer(const CLunexString& path, CQNContainer* container) {
  if (container == nullptr) return false;
  IQNObject* stored = nullptr;
  if (!CQNSStore::GetObject(path, stored)) return false;
  // An object of another class at the path gives null here. Every test comes before the Clear, so
  // each failure leaves the caller's values as they were.
  const auto* storedContainer = dynamic_cast<const CQNContainer*>(stored);
  if (storedContainer == nullptr) return false;
  container->Clear();
  *container = *storedContainer;
  return true;
}

CQNTechvalue* GetStoreTechvalue(const CLunexString& path) {
  IQNObject* stored = nullptr;
  if (!CQNSStore::GetObject(path, stored)) return nullptr;
  // The object still belongs to the store: a change made through the pointer changes the stored
  // value, and the pointer ends with the node, for instance when SetStoreObject replaces it.
  return dynamic_cast<CQNTechvalue*>(stored);
}

CLunexString GetSessionPath() {
  // Zero remains when no application runs or it has no catalogue system. The number is asked for
  // at each call, so a path kept from one request can name the wrong session in the next.
  int number = 0;
  if (CQuindleUIApp* app = CQuindleUIApp::GetRunningApp()) {
    if (CQNCatalogSystem* catalogSystem = app->GetCatalogSystem())
      number = catalogSystem->GetCurrentSessionNumber();
  }
  CLunexString path;
  path.Format("SN%d", number);
  return path;
}

void SetSubmitEvent(const CLunexString& event) { SetSubmitEvent(GetSessionPath(), event); }

void SetSubmitEvent(const CLunexString& session, const CLunexString& event) {
  SetStoreText(JoinStoreKey(session, "QNSUBMITEVENT"), event);
}

void SetSubmitEventDoNothing() { SetSubmitEventDoNothing(GetSessionPath()); }

void SetSubmitEventDoNothing(const CLunexString& session) { SetSubmitEvent(session, "DO_NOTHING"); }

void SetErrorMessage(const CLunexString& text) { SetErrorMessage(GetSessionPath(), text); }

void SetErrorMessage(const CLunexString& session, const CLunexString& text) {
  SetStoreText(JoinStoreKey(session, "DLGDATA.DLGVARS.ERROR_MESSAGE"), text);
}

void SetErrorMessageFormat(int value, const CLunexString& format) {
  CLunexString text;
  // The message is data, and a conversion that does not match the single int would make Format
  // read an argument that was never passed. With value 5, "Axis %d missing" gives "Axis 5
  // missing", while "Axis missing" fails the test and gives "Axis missing 5".
  if (IsSafeFormat(format.c_str(), {EFormatArgKind::Int})) {
    text.Format(format.c_str(), value);
  } else {
    // The message is now an argument and no longer the format, so percent signs in it are shown as
    // plain characters.
    text.Format("%s %d", format.c_str(), value);
    QNLogTrace::GetInstance().GetStream()
        << "SetErrorMessageFormat() the message is no format of one integer: " << format << "\n";
  }
  SetErrorMessage(text);
}

void SetPageErrorMessage(int page, const CLunexString& text) {
  // The size is cast to int so that a negative page compares as negative and takes the fallback
  // instead of indexing the table.
  const bool known = page >= 0 && page < static_cast<int>(std::size(kPageErrorBases));
  // The fallback base leads to the same ERROR_MESSAGE key that SetErrorMessage writes, but only
  // this function also sets the two hide flags.
  const CLunexString base = SessionKey(known ? kPageErrorBases[page] : "DLGDATA.DLGVARS");
  SetStoreText(JoinStoreKey(base, "ERROR_MESSAGE"), text);
  // The two flags are always opposite: a text shows the error line and hides the values, and an
  // empty text does the reverse, so passing "" is how a page gets its values back.
  SetStoreText(JoinStoreKey(base, "HIDE_ERRORMESSAGE"), text.IsEmpty() ? "true" : "false");
  SetStoreText(JoinStoreKey(base, "HIDE_VALUES"), text.IsEmpty() ? "false" : "true");
}

void SetCurrentStage(const CLunexString& stage) { SetCurrentStage(GetSessionPath(), stage); }

void SetCurrentStage(const CLunexString& session, const CLunexString& stage) {
  SetStoreText(JoinStoreKey(session, "DLGDATA.DLGVARS.CURRENT_STAGE"), stage);
}

void SetAcceptCurrentDrive(bool accept) { SetAcceptCurrentDrive(GetSessionPath(), accept); }

void SetAcceptCurrentDrive(const CLunexString& session, bool accept) {
  SetStoreText(JoinStoreKey(session, "DLGDATA.DLGVARS.ACCEPT_CURRENT_DRIVE"), accept ? "ACCEPT" : "REJECT");
}

void MarkProjectModified() { MarkProjectModified(GetSessionPath()); }

void MarkProjectModified(const CLunexString& session) {
  // The old flag must be saved before the next call overwrites the current one. Only one earlier
  // state is kept: from "", one mark followed by a restore gives "" again, but after two marks the
  // old flag is itself "MODIFIED" and the restore changes nothing.
  SetStoreText(JoinStoreKey(session, kOldProjectModifiedFlagKey),
               GetStoreText(JoinStoreKey(session, kProjectModifiedFlagKey)));
  SetProjectModified(session, true);
}

void RestoreProjectModifiedFlag() { RestoreProjectModifiedFlag(GetSessionPath()); }

void RestoreProjectModifiedFlag(const CLunexString& session) {
  // The old flag is left in place, so a second restore gives the same result as the first.
  SetStoreText(JoinStoreKey(session, kProjectModifiedFlagKey),
               GetStoreText(JoinStoreKey(session, kOldProjectModifiedFlagKey)));
}

void SetProjectModified(bool modified) { SetProjectModified(GetSessionPath(), modified); }

void SetProjectModified(const CLunexString& session, bool modified) {
  SetStoreText(JoinStoreKey(session, kProjectModifiedFlagKey), modified ? kProjectModified : "");
}

bool IsProjectModified() { return GetStoreText(SessionKey(kProjectModifiedFlagKey)) == kProjectModified; }

bool IsSalesVersion() {
  CLunexString text;
  // This key has no session in front of it, so the answer is the same for every session. An absent
  // key means false.
  return CQNSStore::GetString("CATALOG.SYSTEMTYPE.ID", text) && text.CompareNoCase("SALESVERSION") == 0;
}

CLunexString GetProjectFileEnding() { return SessionSettingOr("CATALOG.PROJECT_FILE_ENDING", "mkp"); }

CLunexString GetAxisFileEnding() { return SessionSettingOr("CATALOG.AXIS_FILE_ENDING", "mka"); }

CLunexString MakeTempFileName(const CLunexString& extension) {
  CTmpFiles* tmpFiles = GetApplicationTmpFiles();
  if (tmpFiles == nullptr) {
    QNLogTrace::GetInstance().GetStream() << "MakeTempFileName() no temporary-file registry\n";
    return {};
  }
  // The folder is set on the shared registry, so it also applies to names made there later, until
  // it is set again.
  const CLunexString folder = GetStoreText("CATALOG.HTMLTEMP");
  // A folder that does not exist leaves the registry's own; the name is made there.
  if (!folder.IsEmpty()) (void)tmpFiles->SetTempDir(folder);
  return tmpFiles->CreateTempName(extension);
}

CLunexString MakeTempPngFileName() { return MakeTempFileName("png"); }

CLunexString MakeTempUrl(const CLunexString& path) {
  if (path.IsEmpty()) return {};
  // Both separators are searched, so "C:\work\a.png" and "/work/a.png" each give "/tmp/a.png". A
  // path that ends in a separator gives just "/tmp/".
  const size_t separator = path.find_last_of("/\\");
  return CLunexString("/tmp/") +
         (separator == CLunexString::npos ? path : CLunexString(path.substr(separator + 1)));
}

WindowHandle GetMainWindowOrDesktop() {
  // The headless application has no main window of its own.
  return GetDesktopWindow();
}

int ShowFileDialog(const CLunexString& filter, CLunexString& path, bool open,
                   const CLunexString& defaultExtension, const CLunexString& fileName,
                   const CLunexString& title, unsigned flags) {
  SFileDialogRequest request;
  // A dialog opened while the external browser shows the pages belongs to the browser's window.
  CQuindleUIApp* app = CQuindleUIApp::GetRunningApp();
  // Without a running application there is no browser to ask, and the dialog falls back to the
  // main window or desktop as its owner.
  const ProcessId browser = app != nullptr ? app->GetBrowserProcess() : kNoProcess;
  request.owner = browser != kNoProcess ? FindProcessWindow(browser) : GetMainWindowOrDesktop();
  request.open = open;
  request.defaultExtension = defaultExtension;
  request.fileName = fileName;
  request.filter = filter;
  request.title = title;
  request.flags = flags;
  std::string chosen;
  // The two arguments select the desktop's own ShowFileDialog, so this is not a recursive call.
  const int result = ShowFileDialog(request, chosen);
  // The caller's path is overwritten on cancel as well, so a name from an earlier dialog cannot
  // pass for a new choice.
  path = result == kFileDialogOk ? CLunexString(chosen) : CLunexString();
  return result;
}

void OpenWithShell(const CLunexString& path) {
  // The repair works in place, so it is done on a copy and the caller's text stays as it was.
  CLunexString repaired = path;
  // A text that needed repairing is still opened, as repaired.
  (void)MakeValidUtf8(repaired);
  if (!OpenDocument(repaired)) {
    QNLogTrace::GetInstance().GetStream() << "OpenWithShell() cannot open " << repaired << "\n";
  }
}

CLunexString GetAppText(const CLunexString& key) {
  return CRuntimeContext::Instance().GetTranslatedText(key);
}

CLunexString Translate(const CLunexString& key) { return Utf8ToAnsi(GetAppText(key), false); }

CLunexString Utf8ToAnsi(const CLunexString& text, bool convert) {
  // The flag reads the other way round from what one expects: false changes the bytes and true
  // only checks them. An "é" held as the two bytes C3 A9 becomes the single byte E9 with false and
  // keeps both bytes with true.
  if (!convert || text.IsEmpty()) {
    CLunexString latin1;
    // Whether every character fitted in 8 bits does not matter here.
    (void)Utf8ToLatin1(text, latin1);
    return latin1;
  }
  return IsValidUtf8Text(text) ? text : CLunexString();
}

CLunexString FormatNumber(const CQNTechvalue* techvalue) {
  if (techvalue == nullptr) return {};
  return FormatTechValueText(*techvalue, GetUnitFormatTable(), true, true);
}

CLunexString FormatColorHex(uint32_t colour) {
  CLunexString text;
  // Red is in the low byte but is printed first, so 0x112233 gives "332211". Two digits per part
  // keep leading zeros, and the bits above the low 24 are ignored.
  text.Format("%02X%02X%02X", colour & 0xFFu, (colour >> 8) & 0xFFu, (colour >> 16) & 0xFFu);
  return text;
}

void FillItemList(const CLunexString& base, const CLunexStringList& items, const CLunexString& name,
                  const CLunexString& selected) {
  // The old list goes as a whole before the new one is written. If five items were overwritten by
  // three, elements 3 and 4 would otherwise still be in the list.
  const CLunexString listKey = JoinStoreKey(base, name + "_ITEMS");
  // Checked to exist just before; removal of an existing node succeeds.
  if (CQNSStore::Exists(listKey)) (void)CQNSStore::Remove(listKey);
  for (int i = 0; i < items.GetSize(); ++i) {
    CLunexString element;
    // Indexes start at 0 and have no gaps: for the name "UNIT" the first item's id is at
    // "UNIT_ITEMS[0].id" below the base.
    element.Format("%s_ITEMS[%i]", name.c_str(), i);
    const CLunexString elementKey = JoinStoreKey(base, element);
    SetStoreText(JoinStoreKey(elementKey, "id"), items[i]);
    SetStoreText(JoinStoreKey(elementKey, "text"), GetAppText(items[i]));
  }
  const CLunexString selectedKey = JoinStoreKey(base, name);
  // The selection is written as given and not looked up among the items, so the caller must pass
  // an id that is in the list.
  if (!selected.IsEmpty()) {
    SetStoreText(selectedKey, selected);
  } else if (items.GetSize() > 0) {
    SetStoreText(selectedKey, items[0]);
  }
}
