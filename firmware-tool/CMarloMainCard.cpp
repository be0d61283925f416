// CMarloMainCard.cpp - the main window's PC-card mode: the switch between the serial page and the
// PC-card page, and the reads of card areas into a backup file. The card access is not built:
// the card read reports that nothing was read, and the controls that reach the PC-card page stay
// hidden and disabled.
#include <filesystem>

#include "firmware-tool/CMarloCardDialogs.h"
#include "firmware-tool/CMarloMain.h"
#include "firmware-tool/THex2bin.h"

namespace {

// The card read: nothing is read in this program.
bool ReadCardArea(const std::string& file, const std::string& type, const std::string& area, uint32_t size) {
  (void)file;
  (void)type;
  (void)area;
  (void)size;
  return false;
}

}  // namespace

void CMarloMain::ShowPage(int mode) {
  if (mode == 0 || mode == 1) {
    m_engine->ModuleCount = 0;
    RefreshModuleList();
    const bool card = mode == 0;
    Ctl("SBRESET").enabled = !card;
    m_cardButtonsInFront = card;
    Ctl("MenuPCCard").enabled = card;
    Ctl("MenuPCCardTest").enabled = card;
    Ctl("MenuSerialTest").enabled = !card;
    Ctl("MenuSerial").enabled = !card;
  }
  CardMode = !CardMode;
}

void CMarloMain::SBToPCCardClick() { ShowPage(CardMode ? 1 : 0); }

void CMarloMain::Auslesen21Click() {
  CMarloCardReadDialog dialog(m_env.settingsFile, Language);
  dialog.Load();
  dialog.Activate();
  if (!m_dialogs.ShowCardRead(dialog)) return;
  CMarloFileChoice choice{"PC-Card Auslesen", {".BAK"}, {}, true};
  if (!m_dialogs.ChooseFile(choice) || choice.name.empty()) return;
  bool read = false;
  for (const SMarloCardArea& area : kMarloCardAreas) {
    if (dialog.Type != area.type) continue;
    for (size_t i = 0; i < dialog.Boxes.size(); ++i) {
      if (dialog.Boxes[i] != area.box || !dialog.Checked[i]) continue;
      if (!ReadCardArea(choice.name, area.type, area.area, area.size)) return;  // nothing was read
      read = true;
    }
  }
  if (read) (void)m_image->WriteImageStep(2);  // the backup file closed
}

void CMarloMain::ReadCardHeader() {
  CMarloFileChoice choice{Control("AuslesenPOP").caption, {".BAK"}, {}, true};
  if (!m_dialogs.ChooseFile(choice) || choice.name.empty()) return;
  m_headerEditor.HeaderToDialog(m_image->Header());
  if (m_selectedLine >= 0 && m_selectedLine < m_engine->ModuleCount) {
    m_headerEditor.DriveRecordToDialog(m_engine->Modules[m_selectedLine], m_image->Header(),
                                       m_image->Header());
  }
  m_headerEditor.CardHeader = true;
  const bool accepted = m_dialogs.EditHeader(m_headerEditor);
  m_headerEditor.CardHeader = false;
  if (!accepted) return;
  const CMarloModuleHeader current = m_image->Header();
  m_headerEditor.DialogToHeader(current, m_image->Header());
  const uint32_t length = m_image->Header().GetHexField(kHeaderDataLength);
  (void)ReadCardArea(choice.name, m_headerEditor.CardType, m_headerEditor.CardArea, length);  // reads nothing
}
