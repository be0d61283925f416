// CMarloSearchModel.cpp - the drive search dialog.
#include "firmware-tool/CMarloSearchModel.h"

#include "firmware-tool/MarloStrings.h"

namespace {

// Runs the search for drives as a set of fields and named controls, without drawing anything.
// Activate opens the dialog, SearchClick sets up the engine and starts the probing, and the
// engine's reports fill the list until EndOfScan gives the settings back. The enabled flags in
// m_controls act as the state: they decide which click is obeyed during a search and which after
// it. Choosing a line and connecting only marks the dialog as accepted; the caller fetches the
// drive through Selected.
constexpr uint8_t kSearchProbeCode = 224;
constexpr int kSearchPointToPoint = 128;

constexpr int kSearchTextConnect = 68;
constexpr int kSearchTextAbort = 74;
constexpr int kSearchTextNote = 82;
constexpr int kSearchTextPointToPoint = 83;
constexpr int kSearchTextClose = 150;
constexpr int kSearchTextSearch = 151;
constexpr int kSearchTextFoundAt = 650;
constexpr int kSearchTextFoundEnd = 651;
constexpr int kSearchTextNoRate = 652;

const char* const kSettingControls[] = {"Rate0", "Rate1",        "Rate2",    "Rate3",
                                        "Rate4", "PointToPoint", "RateGroup"};

}  // namespace

CMarloSearchModel::CMarloSearchModel(TCommform& engine, std::function<void(std::string_view)> message,
                                     std::function<void()> abort)
    : m_engine(engine), m_message(std::move(message)), m_abort(std::move(abort)) {
  for (int i = 0; i < kRateCount; ++i) Ctl("Rate" + std::to_string(i)).caption = kRateTexts[i];
  // Ctl creates a control on first use, while RunControl only looks names up, so each name has to
  // be created here to be known there.
  for (const char* name :
       {"Verbinden", "Beenden", "Search", "Abbrechen", "Note", "PointToPoint", "RateGroup"}) {
    (void)Ctl(name);
  }
  Ctl("Verbinden").enabled = false;
  Ctl("Abbrechen").enabled = false;
  Ctl("SearchPanel").visible = false;
}

std::string CMarloSearchModel::Text(int id) const { return std::string(GetMarloText(m_engine.Language, id)); }

void CMarloSearchModel::Activate() {
  Ctl("Verbinden").caption = Text(kSearchTextConnect);
  Ctl("Beenden").caption = Text(kSearchTextClose);
  Ctl("Search").caption = Text(kSearchTextSearch);
  m_caption = Text(kSearchTextSearch);
  Ctl("Abbrechen").caption = Text(kSearchTextAbort);
  Ctl("Note").caption = Text(kSearchTextNote);
  Ctl("PointToPoint").caption = Text(kSearchTextPointToPoint);
  // Taken before a search can open the port; CloseClick uses it to decide whether to disconnect.
  m_wasConnected = m_engine.Connected;
  m_open = true;
  m_accepted = false;
}

bool CMarloSearchModel::RateChecked(int baudIndex) const {
  return baudIndex >= 0 && baudIndex < kRateCount && RateBox[baudIndex];
}

// The pointer leads into m_found, so a new search or a further reported drive can make it invalid.
const CMarloFoundDevice* CMarloSearchModel::Selected() const {
  return m_selected >= 0 && m_selected < static_cast<int>(m_found.size())
             ? &m_found[static_cast<size_t>(m_selected)]
             : nullptr;
}

void CMarloSearchModel::EnableSettings(bool enabled) {
  Ctl("Beenden").enabled = enabled;
  Ctl("Search").enabled = enabled;
  for (const char* name : kSettingControls) Ctl(name).enabled = enabled;
  Ctl("Abbrechen").enabled = !enabled;
}

void CMarloSearchModel::SearchClick() {
  m_engine.AbortRequested = false;
  m_engine.ScanAddress = PointToPointBox && !m_engine.ContinueSearch ? kSearchPointToPoint : 0;
  int rate = 0;
  while (rate < kRateCount && !RateBox[rate]) ++rate;
  if (rate == kRateCount) {
    m_message(Text(kSearchTextNoRate));
    return;
  }
  // A continued search keeps the drives already listed and adds to them.
  if (!m_engine.ContinueSearch) {
    m_found.clear();
    m_lines.clear();
    m_selected = -1;
    Ctl("Verbinden").enabled = false;
  }
  m_gauge = 0;
  EnableSettings(false);
  m_searching = true;
  m_engine.BaudIndex = rate;
  m_engine.ScanParityStep = 2;
  m_engine.SetEvenParity(true);
  m_engine.SwitchBaud();
  m_engine.CommandCode = kSearchProbeCode;
  Ctl("SearchPanel").visible = true;
  m_engine.ExecuteCommand();
  try {
    m_engine.OpenPort(true, -1);
  } catch (const CMarloPortError& error) {
    m_message(error.what());
  }
  m_engine.ContinueSearch = false;
}

// Both vectors grow together, so line i of the list is drive i; SelectLine and Selected depend on
// that.
void CMarloSearchModel::ReportDevice(int address, int baudIndex, bool evenParity) {
  m_found.push_back(CMarloFoundDevice{address, baudIndex, evenParity});
  m_lines.push_back(Text(kSearchTextFoundAt) + std::to_string(address) + Text(kSearchTextFoundEnd));
}

void CMarloSearchModel::EndOfScan() {
  m_searching = false;
  Ctl("SearchPanel").visible = false;
  EnableSettings(true);
  // A line clicked during the search could not enable "Verbinden" yet; it takes effect here.
  Ctl("Verbinden").enabled = Selected() != nullptr;
}

void CMarloSearchModel::AbortClick() {
  if (!Ctl("Abbrechen").enabled) return;
  EndOfScan();
  m_abort();
  PointToPointBox = true;
}

void CMarloSearchModel::SelectLine(int line) {
  m_selected = line >= 0 && line < static_cast<int>(m_found.size()) ? line : -1;
  // "Beenden" is disabled while a search runs, so its state serves here as the sign that none is
  // running.
  Ctl("Verbinden").enabled = m_selected >= 0 && Ctl("Beenden").enabled;
}

bool CMarloSearchModel::DoubleClickLine(int line) {
  SelectLine(line);
  return ConnectClick();
}

bool CMarloSearchModel::ConnectClick() {
  if (!Ctl("Verbinden").enabled || !m_open) return false;
  m_accepted = true;
  m_open = false;
  return true;
}

void CMarloSearchModel::CloseClick() {
  if (!Ctl("Beenden").enabled || !m_open) return;
  m_accepted = false;
  // A connection that existed when the dialog opened is left alone.
  if (!m_wasConnected) m_engine.Disconnect();
  m_open = false;
}

bool CMarloSearchModel::RunControl(const std::string& name) {
  const auto control = m_controls.find(name);
  if (control == m_controls.end() || !control->second.enabled || !control->second.visible) return false;
  if (name == "Search") {
    SearchClick();
  } else if (name == "Abbrechen") {
    AbortClick();
  } else if (name == "Verbinden") {
    return ConnectClick();
  } else if (name == "Beenden") {
    CloseClick();
  } else if (name == "PointToPoint") {
    // The boxes have no click function of their own and are toggled here. Names that exist but
    // have no action, such as "Note", fall through to false.
    PointToPointBox = !PointToPointBox;
  } else if (name.size() == 5 && name.compare(0, 4, "Rate") == 0 && name[4] >= '0' &&
             name[4] < '0' + kRateCount) {
    RateBox[name[4] - '0'] = !RateBox[name[4] - '0'];
  } else {
    return false;
  }
  return true;
}
