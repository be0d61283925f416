// SessionPage.h - the page state of one named browser session: its keys, messages and files.
//
// Private to the shell. The page helpers of the mechanics library address the session whose
// request is being served; the catalogue and the drive handler are told which session they work
// for, so every key here is taken below the session path the caller passes. Server-mode files
// live in the folder "projects" of the program folder; their names stay relative
// ("projects/<name>"), as the project list of the catalogue database keeps them.
#pragma once

#include "foundation/text/CLunexString.h"

// ---- Keys below the session ----
CLunexString SessionText(const CLunexString& session, const char* key);
void SetSessionText(const CLunexString& session, const char* key, const CLunexString& text);
// The page's error line ("DLGDATA.DLGVARS.ERROR_MESSAGE") becomes the translation of the key.
void SetSessionError(const CLunexString& session, const char* key);
void ClearSessionError(const CLunexString& session);
// The submit event, the stage and the project-modified flag of a named session are set through
// the session forms of the page utilities (SetSubmitEventDoNothing, SetCurrentStage,
// SetProjectModified, MarkProjectModified, RestoreProjectModifiedFlag).

// ---- Settings ----
// The session's "CATALOG.PROJECT_FILE_ENDING", else the catalogue's, else "zav".
CLunexString SessionProjectFileEnding(const CLunexString& session);
// The same for "CATALOG.AXIS_FILE_ENDING", else "mka".
CLunexString SessionAxisFileEnding(const CLunexString& session);

// ---- Server-mode files ----
// The file of a relative name in the program folder. Only a name of the form
// "projects/<file>" (either separator) whose real path lies inside the real "projects" folder is
// answered; anything else ("..", absolute paths, links out, a missing file) gives "" and one log
// line: such a name counts as unreadable.
[[nodiscard]] CLunexString ResolveServerProjectFile(const CLunexString& relativeName);
// The full path of the program folder's "projects", where the file dialog page keeps the files
// it offers; made when it is missing (a folder that cannot be made is logged, its listing empty).
CLunexString ProjectFolderPath();
// A new file "projects/project__NNNNNNNN.<ending>": four digits of the time in seconds and four
// of the C library's generator, created empty and exclusively, so that no existing file is ever
// taken; a name that exists is drawn again (a bounded number of times). "" (logged) when no
// file could be created, e.g. without the folder "projects". absolutePath gets the full path.
[[nodiscard]] CLunexString CreateServerProjectFile(const CLunexString& ending, CLunexString& absolutePath);
// Removes the file at the full path when it is an empty regular file: what CreateServerProjectFile
// made for a save that then failed. Left, it would stand in the project list as a project that
// cannot be opened. A file that holds anything is never touched.
void RemoveUnwrittenServerFile(const CLunexString& absolutePath);
// The local time now in the strftime format (the "C" locale's names).
CLunexString FormatLocalTime(const char* format);
// Today's date for PROJECT.SETTINGS.SAVEDATE: "%d.%m.%Y" for the language "de" (any case),
// else "%A, %B %d, %Y".
CLunexString FormatSaveDate(const CLunexString& language);
// Whether the chosen file name ends with the ending: a name not longer than it is no choice
// (false), one that does not end in it exactly (letter case counts) shows the message box of
// the message key and is dropped (false).
[[nodiscard]] bool IsChosenFileWithEnding(const CLunexString& path, const CLunexString& ending,
                                          const char* messageKey);
// Every carriage-return line-feed pair replaced by "<br>".
CLunexString CrLfToBreaks(const CLunexString& text);
// The translation of the filter key with its first two "%s" places filled with the ending (the
// translation is catalogue data: nothing else in it is read as a format).
CLunexString FileFilter(const char* key, const CLunexString& ending);
// The desktop's file dialog with the working folder kept as it was; the chosen path, "" when
// cancelled.
CLunexString ChooseFileInDialog(bool open, const CLunexString& filter, const CLunexString& extension,
                                const CLunexString& fileName, const CLunexString& title, unsigned flags);
