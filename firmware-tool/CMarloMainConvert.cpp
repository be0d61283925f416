// CMarloMainConvert.cpp - the main window's conversions and joins: a build output turned into an
// image after the header editor (or silently, from a parameter file), and single-module files
// joined into one, chosen one by one in dialogs or named in a list.
#include <filesystem>
#include <functional>
#include <system_error>

#include "firmware-tool/CMarloMain.h"
#include "firmware-tool/MarloContainer.h"
#include "firmware-tool/MarloJoin.h"
#include "firmware-tool/MarloStrings.h"
#include "firmware-tool/MarloText.h"
#include "firmware-tool/THex2bin.h"

namespace {

constexpr int kConvertTextAborted = 91;
constexpr int kConvertTextAddresses = 601;
constexpr int kConvertTextData = 602;
constexpr int kConvertTextDone = 603;
constexpr int kConvertTextChecksums = 605;
constexpr int kConvertTextYes = 950;
constexpr int kConvertTextNo = 951;
constexpr size_t kConvertNameCut = 20;
constexpr size_t kConvertVersionDigits = 8;

// The image model's message boxes during a conversion go where the window's messages go.
class CConvertEvents : public IMarloImageEvents {
public:
  explicit CConvertEvents(std::function<void(std::string_view)> show) : m_show(std::move(show)) {}
  void ShowMessage(std::string_view text) override { m_show(text); }

private:
  std::function<void(std::string_view)> m_show;
};

// The version number typed as hex; 0 when empty or not a number.
uint16_t ConvertVersionWord(const std::string& text) {
  if (text.empty() || text.size() > kConvertVersionDigits) return 0;
  uint32_t value = 0;
  for (const char c : text) {
    const int digit = MarloHexDigit(c);
    if (digit < 0) return 0;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  return static_cast<uint16_t>(value);
}

bool HasExtension(const std::string& name) { return std::filesystem::path(name).has_extension(); }

}  // namespace

std::string MarloConvertOutputName(const std::string& input, bool container) {
  std::string name = input;
  const std::string extension = std::filesystem::path(input).extension().string();
  if (!extension.empty()) {
    // Cut where the extension's text first stands, even when that is earlier in the path.
    const size_t at = name.find(extension);
    if (at != std::string::npos) name.erase(at, kConvertNameCut);
  }
  return name + (container ? ".IBC" : ".IBF");
}

bool CMarloMain::ConvertFile(const std::string& name, bool silent) {
  m_headerEditor.CardHeader = false;
  m_headerEditor.SetEditable(true);
  m_headerEditor.ShowChecksumPanels(false);
  m_headerEditor.ClearModules();
  m_headerEditor.FillModuleBox();
  if (!silent) {
    UpdateControls();
    if (!m_dialogs.EditHeader(m_headerEditor)) return false;
  }
  THex2bin& image = *m_image;
  image.IbcMode = m_headerEditor.Compress;
  m_headerEditor.DialogToHeader(m_template, image.Header());
  image.ModuleVersion = ConvertVersionWord(m_headerEditor.VersionNumber);
  image.InputName = name;
  image.ImageName = MarloConvertOutputName(name, image.IbcMode);

  CConvertEvents events([this](std::string_view text) { Message(text); });
  image.SetEvents(&events);
  struct SPass {
    int pass;
    int line;
  };
  bool done = true;
  for (const SPass step :
       {SPass{0, kConvertTextAddresses}, SPass{1, kConvertTextData}, SPass{2, kConvertTextChecksums}}) {
    if (step.pass == 0 && image.InputIsBinary) continue;  // a binary input has no addresses to scan
    AddMemoLine(Text(step.line));
    if (!image.ConvertToImage(step.pass)) {
      AddMemoLine(image.GetLastMessage());
      AddMemoLine(Text(kConvertTextAborted));
      done = false;
      break;
    }
  }
  if (done) AddMemoLine(Text(kConvertTextDone));
  image.SetEvents(nullptr);
  return done;
}

void CMarloMain::ConvertFromMenu(bool binary, const std::string& caption) {
  m_image->InputIsBinary = binary;
  CMarloFileChoice choice{caption, {".S3", ".HEX", ".ABS"}, {}, false};
  if (!m_dialogs.ChooseFile(choice) || choice.name.empty()) return;
  (void)ConvertFile(choice.name, false);  // its memo lines say how it ended
}

void CMarloMain::HEX2BINItemClick() { ConvertFromMenu(false, Control("HEX2BINItem").caption); }
void CMarloMain::BINIBF1Click() { ConvertFromMenu(true, Control("BINIBF1").caption); }

// ---- joins ----

CMarloMain::EJoinStep CMarloMain::AppendJoinSource(CMarloJoin& join, const std::string& name,
                                                   bool container) {
  if (!MarloFileExists(name)) {
    Message(Text(kMarloTextFileMissing) + name);
    return EJoinStep::Missing;
  }
  std::string bytes;
  std::string why;
  if (!ReadSource(name, bytes, why)) {
    Message(why);
    return EJoinStep::Unreadable;
  }
  if (container) {
    std::string unpacked;
    size_t entries = 0;
    const EMarloContainerRead read = ReadMarloContainer(bytes, unpacked, &entries);
    if (read != EMarloContainerRead::Unpacked) {
      Message(name + (read == EMarloContainerRead::TooLarge ? ": too large" : ": no IBC container"));
      return EJoinStep::Unreadable;
    }
    if (entries != 1) {
      Message(Text(kMarloTextWrongImageFormat) + " : " + name);
      return EJoinStep::Refused;
    }
    bytes = std::move(unpacked);
  }
  if (!join.Append(bytes)) {
    Message(Text(kMarloTextWrongImageFormat) + " : " + name);
    return EJoinStep::Refused;
  }
  return EJoinStep::Appended;
}

bool CMarloMain::PutJoinedInPlace(const std::string& target, const CMarloJoin& join, bool container) {
  std::string why;
  if (WriteMarloJoined(target, join.Image(), container, why)) return true;
  Message(Text(kMarloTextCannotCreateFile) + target + " (" + why + ")");
  return false;
}

void CMarloMain::JoinFromMenu(bool container, const std::string& caption) {
  const std::string extension = container ? ".IBC" : ".IBF";
  CMarloFileChoice target{caption, {extension}, {}, true};
  if (!m_dialogs.ChooseFile(target) || target.name.empty()) return;
  std::string name = target.name;
  if (!HasExtension(name)) name += extension;
  if (MarloFileExists(name) && !m_dialogs.AskYesNo(Language == 0 ? name + " existiert bereits. Ersetzen?"
                                                                 : name + " already exists. Replace it?",
                                                   Text(kConvertTextYes), Text(kConvertTextNo))) {
    return;
  }
  std::string firmware;
  if (!m_dialogs.EditFirmwareId(firmware)) return;
  CMarloJoin join(firmware);
  // Sources are asked for until the dialog is cancelled; the joined file is then put in place.
  // A source that cannot be read puts nothing in place; one that does not fit ends the choice.
  for (;;) {
    CMarloFileChoice source{
        caption,
        container ? std::vector<std::string>{".IBC"} : std::vector<std::string>{".IBF", ".IBC"},
        {},
        false};
    if (!m_dialogs.ChooseFile(source) || source.name.empty()) break;
    const EJoinStep step = AppendJoinSource(join, source.name, container);
    if (step == EJoinStep::Unreadable || step == EJoinStep::Missing) return;
    if (step == EJoinStep::Refused) break;
  }
  (void)PutJoinedInPlace(name, join, container);  // a failure is shown
}

void CMarloMain::BINBINBIN1Click() { JoinFromMenu(false, Control("BINBINBIN1").caption); }
void CMarloMain::IBCIBCIBC1Click() { JoinFromMenu(true, Control("IBCIBCIBC1").caption); }

void CMarloMain::BuildIbfFromList(const std::string& target, const std::vector<std::string>& sources,
                                  const std::string& firmware) {
  // The run ends by itself: its messages go to stderr and the memo, not to a dialog.
  AutoProgram = true;
  CMarloJoin join(firmware);
  int exitCode = 0;
  bool write = true;
  for (const std::string& source : sources) {
    const EJoinStep step = AppendJoinSource(join, source, false);
    if (step == EJoinStep::Appended) continue;
    // A missing or refused source ends the list; what was joined before it is kept.
    exitCode = step == EJoinStep::Missing ? 1 : 2;
    write = step != EJoinStep::Unreadable;
    break;
  }
  if (write && !PutJoinedInPlace(target, join, false)) exitCode = 2;
  m_exitCode = exitCode;
  (void)Close();  // without a question: AutoProgram
}

void CMarloMain::BuildFromList(const std::string& target, const std::vector<std::string>& sources,
                               const std::string& firmware) {
  if (MarloUpper(std::filesystem::path(target).extension().string()) == ".IBF") {
    BuildIbfFromList(target, sources, firmware);
  } else {
    BuildIbcFromList(target, sources, firmware);
  }
}

void CMarloMain::BuildIbcFromList(const std::string& target, const std::vector<std::string>& sources,
                                  const std::string& firmware) {
  CMarloJoin join(firmware);
  int exitCode = 0;
  bool write = true;
  for (const std::string& source : sources) {
    const EJoinStep step = AppendJoinSource(join, source, true);
    if (step == EJoinStep::Appended) continue;
    // A container that cannot be read writes nothing; one that does not fit keeps what was joined.
    exitCode = step == EJoinStep::Missing ? 1 : 2;
    write = step == EJoinStep::Refused;
    break;
  }
  if (write && !PutJoinedInPlace(target, join, true)) exitCode = 2;
  m_exitCode = exitCode;
  (void)Close();  // with the close question unless the run is unattended
}
