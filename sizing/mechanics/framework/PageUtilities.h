// PageUtilities.h - how every page controller talks to the store, its session and the desktop.
//
// Free functions over the value store: the current browser session's sub-tree ("SN<n>", the
// session whose request is being served), its submit event and error line, the workflow stage,
// the project-modified flag, the catalogue's settings, temporary files and their addresses, the
// file dialog, item lists for combo and list boxes, and a few text helpers. They keep no state:
// everything lives in the store or in the application's temporary-file registry. Store writes
// create missing nodes; reads of absent keys give "" and the defaults named below.
//
// Used only on the thread that serves catalogue requests; GetSessionPath names the session of
// the request being served.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"
#include "platform/desktop/FileDialog.h"

class CLunexStringList;
class CQNContainer;
class CQNTechvalue;

// ---- Store keys ----
// The two parts joined with "."; an empty part leaves the other.
CLunexString JoinStoreKey(const CLunexString& first, const CLunexString& second);
// The key below the page's mechanics variables ("<page>.DLGDATA.DLGVARS.IDD_MECHANICS.<key>").
CLunexString MechanicsVariableKey(const CLunexString& page, const char* key);
// The session path joined with the key.
CLunexString SessionKey(const CLunexString& key);
// The text at the path, "" when absent.
CLunexString GetStoreText(const CLunexString& path);
// Sets the text at the path (missing nodes are created).
void SetStoreText(const CLunexString& path, const CLunexString& text);

// ---- Store objects ----
// False for a null container; otherwise whatever is at the path goes (with its sub-tree) and a
// copy of the container is stored there as an object node; true.
[[nodiscard]] bool SetStoreObject(const CLunexString& path, const CQNContainer* container);
// False, the container unchanged, when it is null or the path holds no container object;
// otherwise the container is cleared and takes the stored container's values; true.
[[nodiscard]] bool CopyStoreContainer(const CLunexString& path, CQNContainer* container);
// The technical-value object stored at the path (not a copy); null when there is none.
[[nodiscard]] CQNTechvalue* GetStoreTechvalue(const CLunexString& path);

// ---- Session, submit and messages ----
// Each function without a session works on the session being served (GetSessionPath); the form
// with a session path ("SN<n>") serves callers that are told which session they work for.
// "SN" and the number of the session being served; "SN0" (the catalogue's own) without a
// running catalogue system.
CLunexString GetSessionPath();
void SetSubmitEvent(const CLunexString& event);
void SetSubmitEvent(const CLunexString& session, const CLunexString& event);
// The submit event "DO_NOTHING": the page stays.
void SetSubmitEventDoNothing();
void SetSubmitEventDoNothing(const CLunexString& session);
void SetErrorMessage(const CLunexString& text);
void SetErrorMessage(const CLunexString& session, const CLunexString& text);
// The translated format with its one integer field filled in. A format that is not exactly one
// int conversion is data, not a format: it is shown as it is, a blank and the number, and one
// line goes to the log.
void SetErrorMessageFormat(int value, const CLunexString& format);
// The error line of a page (0 motion profile, 1 rotative profile, 2 relative power-on time,
// 3 VSP profile, any other index the dialog's own); a page that shows an error hides its values.
void SetPageErrorMessage(int page, const CLunexString& text);
void SetCurrentStage(const CLunexString& stage);
void SetCurrentStage(const CLunexString& session, const CLunexString& stage);
void SetAcceptCurrentDrive(bool accept);
void SetAcceptCurrentDrive(const CLunexString& session, bool accept);

// ---- Project-modified flag ----
// The old flag takes the current one, the flag becomes "MODIFIED".
void MarkProjectModified();
void MarkProjectModified(const CLunexString& session);
// The flag takes the old flag's text ("" when absent).
void RestoreProjectModifiedFlag();
void RestoreProjectModifiedFlag(const CLunexString& session);
// The flag becomes "MODIFIED" or "".
void SetProjectModified(bool modified);
void SetProjectModified(const CLunexString& session, bool modified);
// True only for the flag "MODIFIED" exactly.
bool IsProjectModified();

// ---- Settings ----
// "CATALOG.SYSTEMTYPE.ID" is "SALESVERSION" without regard to case.
bool IsSalesVersion();
// The session's "CATALOG.PROJECT_FILE_ENDING", "mkp" when empty or absent.
CLunexString GetProjectFileEnding();
// The session's "CATALOG.AXIS_FILE_ENDING", "mka" when empty or absent.
CLunexString GetAxisFileEnding();
// (The CD-mode setting is the foundation's IsInternetServerInCDMode.)

// ---- Files, addresses and windows ----
// A new unguessable file name with the extension in the folder "CATALOG.HTMLTEMP", which
// becomes the folder of the application's temporary-file registry; "" (logged) without a
// registry or when no name can be made.
CLunexString MakeTempFileName(const CLunexString& extension);
// MakeTempFileName("png"): the name under which a chart or a page writes its picture.
CLunexString MakeTempPngFileName();
// "/tmp/" and the part of the path after its last "/" or "\" (the whole path without one): the
// address under which the web server delivers the temporary folder's files; "" for "".
CLunexString MakeTempUrl(const CLunexString& path);
// The desktop's file dialog owned by the external browser's window, else the main window (each
// empty text left out, the title only when given). path becomes the chosen full path after OK,
// "" otherwise; the answer is the dialog's end code (1 OK, 2 cancel).
int ShowFileDialog(const CLunexString& filter, CLunexString& path, bool open,
                   const CLunexString& defaultExtension, const CLunexString& fileName,
                   const CLunexString& title, unsigned flags);
// The application's main window, else the desktop's.
WindowHandle GetMainWindowOrDesktop();
// Opens the path (repaired to valid UTF-8) with the desktop's opener; a failure to start it is
// logged, not reported.
void OpenWithShell(const CLunexString& path);

// ---- Texts and numbers ----
// The application text of the key in the current language (the runtime host's translation);
// the key itself when it has none.
CLunexString GetAppText(const CLunexString& key);
// GetAppText converted with Utf8ToAnsi without conversion.
CLunexString Translate(const CLunexString& key);
// Without convert, or for "": the Latin-1 form (Utf8ToLatin1; a malformed text stays as it is).
// With convert: the text itself, UTF-8 being the ANSI text here; "" when it is not valid UTF-8.
CLunexString Utf8ToAnsi(const CLunexString& text, bool convert);
// The value in its unit's display format, a blank and the unit's label in brackets; "" for null.
CLunexString FormatNumber(const CQNTechvalue* techvalue);
// Six upper-case hexadecimal digits, red first (red is the colour's low byte, then green, blue).
CLunexString FormatColorHex(uint32_t colour);
// The item list "<name>_ITEMS" below the base, rebuilt: element i gets "id" = the item and
// "text" = its application text. The selected value goes to base.name; an empty selection
// takes the first item, or leaves the value as it was for an empty list.
void FillItemList(const CLunexString& base, const CLunexStringList& items, const CLunexString& name,
                  const CLunexString& selected);
