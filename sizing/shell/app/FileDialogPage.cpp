// FileDialogPage.cpp - the handler that turns the file dialog into two page requests, and the
// checks of what the page offers and accepts.
#include "shell/app/FileDialogPage.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "foundation/log/QNLogTrace.h"
#include "platform/text/Unicode.h"
#include "shell/ShellLimits.h"

namespace {

// Bridges a file dialog that expects its answer at once and a browser page that answers later. One
// locked state holds two independent things: a kept request, which AnswerFileDialogFromPage stores
// and TakeFileDialogRequest hands out, and an armed answer, which ArmFileDialogAnswer stores and
// the next dialog uses up. The functions at the end check typed names and list the files to choose
// from.
struct CFileDialogPageState {
  std::mutex lock;
  bool armed = false;
  int code = kFileDialogCancel;
  std::string path;
  bool kept = false;
  SFileDialogRequest request;
};

CFileDialogPageState& FileDialogPageState() {
  static CFileDialogPageState state;
  return state;
}

bool IsDialogControlCharacter(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

}  // namespace

void InstallFileDialogPage() { SetFileDialogHandler(&AnswerFileDialogFromPage); }

int AnswerFileDialogFromPage(const SFileDialogRequest& request, std::string& path) {
  CFileDialogPageState& state = FileDialogPageState();
  const std::lock_guard<std::mutex> guard(state.lock);
  // An armed answer wins over keeping the request and serves one dialog: a second dialog in the
  // same event finds nothing armed and is kept as a new request.
  if (state.armed) {
    state.armed = false;
    const int code = state.code;
    path = code == kFileDialogOk ? state.path : std::string();
    state.path.clear();
    return code;
  }
  // One page at a time: a second dialog of the same event is asked for once the first is answered.
  if (!state.kept) {
    state.kept = true;
    state.request = request;
  }
  path.clear();
  return kFileDialogCancel;
}

bool TakeFileDialogRequest(SFileDialogRequest& request) {
  CFileDialogPageState& state = FileDialogPageState();
  const std::lock_guard<std::mutex> guard(state.lock);
  if (!state.kept) return false;
  state.kept = false;
  request = state.request;
  return true;
}

void ArmFileDialogAnswer(int code, const std::string& path) {
  CFileDialogPageState& state = FileDialogPageState();
  const std::lock_guard<std::mutex> guard(state.lock);
  // Arming again replaces an answer not yet used; a kept request is left alone.
  state.armed = true;
  state.code = code;
  state.path = code == kFileDialogOk ? path : std::string();
}

void ResetFileDialogPage() {
  CFileDialogPageState& state = FileDialogPageState();
  const std::lock_guard<std::mutex> guard(state.lock);
  state.armed = false;
  state.path.clear();
  state.kept = false;
}

EDialogFileNameRefusal CheckDialogFileName(const std::string& name) {
  // The order of the checks decides the reason reported: "../a" is refused as Separator, not
  // ParentFolder. An empty name finds no non-blank character either, so it counts as Empty.
  if (name.find_first_not_of(' ') == std::string::npos) return EDialogFileNameRefusal::Empty;
  if (name.size() > kMaxDialogFileNameBytes) return EDialogFileNameRefusal::TooLong;
  if (name.find_first_of("/\\") != std::string::npos) return EDialogFileNameRefusal::Separator;
  if (name.find("..") != std::string::npos) return EDialogFileNameRefusal::ParentFolder;
  if (std::any_of(name.begin(), name.end(),
                  [](char c) { return IsDialogControlCharacter(static_cast<unsigned char>(c)); }))
    return EDialogFileNameRefusal::ControlCharacter;
  size_t position = 0;
  char32_t code = 0;
  while (position < name.size()) {
    // The decoder moves position forward past each code point, which is what ends the loop.
    if (!DecodeUtf8CodePoint(name, position, code)) return EDialogFileNameRefusal::NotUtf8;
  }
  return EDialogFileNameRefusal::None;
}

std::string WithDialogExtension(const std::string& name, const std::string& extension) {
  const std::string bare = !extension.empty() && extension.front() == '.' ? extension.substr(1) : extension;
  if (bare.empty()) return name;
  const std::string ending = "." + bare;
  // The name must be longer than the ending, so with "xml" the name "a.xml" stays as it is, while
  // a bare ".xml" becomes ".xml.xml".
  if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
    return name;
  return name + ending;
}

std::vector<std::string> ListDialogFolder(const std::string& folder, const std::string& extension) {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) {
    QNLogTrace::GetInstance().GetStream()
        << "[FILE DIALOG: cannot list the folder " << folder << ": " << error.message() << "]\n";
    return names;
  }
  // The limit counts accepted names in the order the folder yields them, before sorting; in a
  // larger folder the result is therefore not necessarily the alphabetically first names.
  for (const std::filesystem::directory_iterator end;
       entries != end && names.size() < kMaxDialogFolderEntries; entries.increment(error)) {
    if (error) break;
    std::error_code kindError;
    // An entry whose kind cannot be determined is passed over and does not end the listing.
    if (!entries->is_regular_file(kindError)) continue;
    std::string name = entries->path().filename().string();
    // A name of the kind is one the extension is not appended to.
    if (WithDialogExtension(name, extension) != name) continue;
    if (name.find('|') != std::string::npos || CheckDialogFileName(name) != EDialogFileNameRefusal::None)
      continue;
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}
