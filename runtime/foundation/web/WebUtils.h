// WebUtils.h - the dialog variables into the store, store references in GUI texts, the file
// dialog, local ports, the user's interface language and the process's working-set size.
//
// The web front end and the script built-ins call these. Submitted values are data: they are
// stored as texts, a value that looks like a JSON object or array goes through the store's
// data-only JSON reader (never through the script interpreter), and a submitted name that would
// leave the node it is meant for is refused and logged. The decoders of the submitted bodies are
// in FormDecoding.h and Multipart.h, Base64 and the HTML escaping in TextEncodings.h.
#pragma once

#include <cstddef>
#include <string_view>

#include "foundation/text/CLunexString.h"
#include "foundation/web/FormDecoding.h"
#include "platform/desktop/FileDialog.h"

class IWebValueStore;

// ---- dialog variables and store references ----

// Whether a store path has a segment "ROOT" (between ".", "[" and "]"). The store reads such a
// segment near the start of a path as a jump to its root, so a submitted name joined to a short
// base could escape it; a submitted name never needs the segment, so it is refused wherever it
// stands.
bool PathHasRootSegment(std::string_view path);
// Whether a path names the store's root, or leaves out a part it seems to name: a segment "ROOT"
// (see above) or "*" (the store drops it, so a base or dialog name "*" stands for the node above).
// Base paths and dialog names with such a segment are refused.
bool PathHasRootOrStarSegment(std::string_view path);

// Drops the C0 control characters other than tab, line feed and carriage return from a submitted
// text (XML 1.0 cannot hold them, so a store holding one could not be saved and read back);
// answers how many were dropped. The callers log a line when it is not 0.
size_t DropSubmittedControlCharacters(CLunexString& text);
// Whether a submitted name holds one of those control characters. A name cannot drop them as a
// value does (it would address another node), and a store name holding one could not be saved,
// so the writers of submitted names refuse it (logged).
bool HasSubmittedControlCharacter(std::string_view text);

// Writes submitted dialog variables into the store.
//  1. The dialog's node is the base path joined with the dialog name. With a dialog name and keep
//     off, that node is removed first, so the dialog's variables are replaced as a whole.
//  2. A name longer than two characters that starts with "*." addresses a path below the base:
//     the value is stored as text at the base path joined with the rest of the name.
//  3. Any other name, only when the dialog name is not empty: a value that looks like a JSON
//     object or array (longer than two characters, starting with "{" or "[" and ending, trailing
//     white space aside, with the matching "}" or "]") is written as a sub-tree at the dialog node
//     joined with the name by the store's JSON reader; any other value, and one the reader
//     refuses, is stored there as text.
// Refused with a line in the process log, and left out: an empty name, a name with a control
// character (HasSubmittedControlCharacter), a name with a "ROOT"
// segment (the store would read it as a jump to its root), and a "*." name when the base path is
// empty (it would address the whole store). A dialog name with a "ROOT" or "*" segment refuses the
// whole call before anything is removed (with "*" the dialog node would be the base path itself).
// Control characters are dropped from every value (DropSubmittedControlCharacters, logged). True
// when every pair was written.
[[nodiscard]] bool DialogVarsToStore(const CFormValueMap& pairs, const CLunexString& basePath,
                                     const CLunexString& dialogName, bool keep, IWebValueStore& store);

// The runtime host's translation of a GUI text into a language (empty: the current language). An
// untranslated text comes back unchanged.
using GuiTextTranslator = CLunexString (*)(const CLunexString& text, const CLunexString& language);

// Resolves a store reference in a GUI text, then translates it. An empty text stays empty.
// A text ending in "$" is a reference: the "$" characters at both ends are removed, the rest is
// split at its first "." into a first part and the rest (no "." gives an empty first part), and
// when the store has a value at the base path joined with the first part and the rest, the text
// becomes that value. A text not ending in "$" that holds a "$" after its leading "$" characters
// is an indirect reference: the part before that "$" names an entry under "IT" (base path, "IT"
// and the part joined with "."); when it exists, its value joined to the base path and followed
// by the text after that "$" names the store value that becomes the text. A reference that names
// nothing leaves the text as it was. The result then goes through the translator when one is given.
void ResolveStoreReference(CLunexString& text, const CLunexString& basePath, const CLunexString& language,
                           IWebValueStore& store, GuiTextTranslator translator);

// ---- file dialog ----

// The answers of the file dialog are the desktop's: kFileDialogOk and kFileDialogCancel.

// What a file dialog is asked to show; every text is valid UTF-8.
struct CFileDialogRequest {
  bool open = true;  // an open dialog, else a save dialog
  CLunexString defaultExtension;
  CLunexString fileName;       // the name offered at first
  CLunexString filter;         // "Text|*.txt|All|*.*", "|"-separated pairs of label and pattern
  CLunexString initialFolder;  // empty: the dialog's own choice
  int flags = 0;               // the caller's dialog flags, passed on untouched
};

// Shows the dialog and answers kFileDialogOk with the chosen path in result, or kFileDialogCancel.
using Utf8FileDialogHandler = int (*)(const CFileDialogRequest& request, CLunexString& result);

// The open or save dialog. The texts are repaired as UTF-8 and handed to the installed handler;
// its answer is returned and the chosen path, repaired, is the result. The working folder is put
// back to what it was before the dialog. The program runs without a desktop unless a GUI installs
// a handler: the dialog then writes a line to the process log and answers kFileDialogCancel with
// an empty result, which every caller already treats as "the user chose nothing".
int FileDialogUtf8(bool open, const CLunexString& defaultExtension, const CLunexString& fileName,
                   const CLunexString& filter, const CLunexString& initialFolder, int flags,
                   CLunexString& result);

// Installs the handler of FileDialogUtf8; null restores the headless answer. Any thread.
void SetFileDialogHandler(Utf8FileDialogHandler handler);

// ---- local ports ----

// Probes the port on 127.0.0.1: a TCP socket without address reuse (so a port any other socket
// holds is refused) is bound to it (0 lets the system choose), listens, the bound port is read
// back into port, the socket is closed and the call waits 100 ms, so the port is released before
// the caller takes it. False, port unchanged, when any step fails or the port is outside
// 0 to 65535; the socket is closed in every case.
[[nodiscard]] bool FindFreeLocalPort(int& port);

// The first port from the given one upwards that FindFreeLocalPort can bind on 127.0.0.1. A port
// of 0 or less, or of 65535 or more, is returned unchanged without a probe; so is the given port,
// with a line in the process log, when no port up to 65534 is free.
int CheckLocalPort(int port);

// ---- user's language and the process ----

// The user's interface language as a Windows language id of which only the primary-language bits
// are kept (7 German, 9 English, 12 French), taken from the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty ("de_DE.UTF-8" gives 7). 0, the neutral language, when none is set or
// its language has no id ("C", "POSIX").
int GetUserUILanguageId();

// The ISO 639-1 code of GetUserUILanguageId's language ("de" for 7); "C" for an id without one.
CLunexString GetUserUILanguageCode();

// The ISO 639-1 code of a Windows primary-language id (1 to 101, sub-language bits ignored); "C"
// for an id that has none.
CLunexString LanguageCodeOfId(int languageId);

// The resident memory of the own process in bytes; 0 when it cannot be read.
size_t GetWorkingSetSize();
