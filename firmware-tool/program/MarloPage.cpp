// MarloPage.cpp - the main window's page and its dialogs.
#include "MarloPage.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "MarloProgramLimits.h"
#include "firmware-tool/CMarloCardDialogs.h"
#include "firmware-tool/CMarloSearchModel.h"
#include "firmware-tool/MarloLimits.h"
#include "firmware-tool/MarloStrings.h"
#include "firmware-tool/MarloText.h"
#include "platform/framework/CWinApp.h"

namespace {

// Escapes the five characters that carry meaning in HTML, so the result can stand in element text
// and inside quoted attributes. It reads each input character once and never rereads its own
// output, so an ampersand that starts an entity is not escaped again. Other bytes pass through
// unchanged, which keeps UTF-8 text whole. Escape a string once: a second pass would show the
// entities as text.
std::string Html(std::string_view text) {
  std::string out;
  // The input's length is a lower bound, since each replacement is longer than the character it
  // stands for.
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A caption without its accelerator marks ("&Datei" reads "Datei").
std::string Plain(std::string_view caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    // An ampersand is dropped when another character follows it, unless that character is an
    // ampersand too. In "A&&B" the first one is kept because a second follows, and the second is
    // dropped because B follows, which leaves "A&B". In "A&" nothing follows, so it stays.
    if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] != '&') continue;
    out += caption[i];
  }
  return out;
}

// A missing field and an empty one both read as an empty string. The checkbox tests below depend
// on this, because a browser leaves an unchecked box out of the post altogether.
std::string Field(const std::map<std::string, std::string>& fields, const char* name) {
  const auto found = fields.find(name);
  return found == fields.end() ? std::string() : found->second;
}

// The number after "prefix:" of a control's value; -1 when it has none.
int IndexOf(const std::string& control, std::string_view prefix) {
  // A control shorter than the prefix also compares unequal, so the substr below starts within the
  // string.
  if (control.compare(0, prefix.size(), prefix) != 0) return -1;
  const std::string text = control.substr(prefix.size());
  // Four characters at most keep the value at 9999 or below, so the later cast to int cannot
  // overflow. "line:12" gives 12, while "line:" and "line:12345" give -1.
  if (text.empty() || text.size() > 4) return -1;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // The end pointer must have reached the terminator, so "12a" is refused as a whole instead of
  // being read as 12. A negative number also comes back as -1.
  return end != nullptr && *end == 0 && value >= 0 ? static_cast<int>(value) : -1;
}

// Applies the rules of IndexOf to a whole field. A radio group with nothing chosen and a select
// left on its blank option both give -1, so callers must treat -1 as no choice.
int IndexField(const std::map<std::string, std::string>& fields, const char* name) {
  const std::string text = Field(fields, name);
  if (text.empty() || text.size() > 4) return -1;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  return end != nullptr && *end == 0 && value >= 0 ? static_cast<int>(value) : -1;
}

// The leading space lets callers append the result directly after an attribute's closing quote.
std::string Disabled(bool disabled) { return disabled ? " disabled" : ""; }

}  // namespace

// ---- dialogs ----

bool CMarloPage::RunModal(CModal& modal) {
  // The list holds a pointer to the caller's local CModal, so the entry is valid only while this
  // call runs and must be popped before returning. RunUntil keeps the loop turning in the
  // meantime: Render draws the last entry, and Post hands it the answers until one sets answered.
  // A dialog opened from within another nests the same way and closes first.
  m_modals.push_back(&modal);
  // The page the browser holds was drawn without this dialog. Moving the number on makes Post drop
  // whatever is still sent from that page.
  ++m_state;
  const bool running = m_loop.RunUntil([&modal] { return modal.answered; });
  m_modals.pop_back();
  ++m_state;
  // When the loop ends before an answer arrives, the outcome is false whatever result holds, so
  // callers see it as a refusal.
  return running && modal.result;
}

// The texts are copied into the modal, so the views need to live only until this line is done.
// False means either the no button or the end of the loop.
bool CMarloPage::AskYesNo(std::string_view question, std::string_view yes, std::string_view no) {
  CModal modal{EDialog::YesNo, std::string(question), std::string(yes), std::string(no)};
  return RunModal(modal);
}

void CMarloPage::ShowMessage(std::string_view text) {
  CModal modal{EDialog::Message, std::string(text)};
  (void)RunModal(modal);  // a message has only its OK
}

// The modal points at the caller's model. PostToDialog writes the posted choices into it on OK
// only, so after Cancel the model still holds what it held before.
bool CMarloPage::ShowOptions(CMarloOptionsModel& model) {
  CModal modal{EDialog::Options};
  modal.options = &model;
  return RunModal(modal);
}

// The string supplies the field's first value and receives the new one on OK. Cancel leaves it as
// it was.
bool CMarloPage::EditComment(std::string& text) {
  CModal modal{EDialog::Comment};
  modal.comment = &text;
  return RunModal(modal);
}

// The reset button clears the counters without answering the dialog, so it stays open and the next
// drawing shows the counters afresh.
void CMarloPage::ShowErrorCounter() {
  CModal modal{EDialog::ErrorCounter};
  (void)RunModal(modal);  // closed by its OK
}

void CMarloPage::ShowAbout() {
  CModal modal{EDialog::About};
  (void)RunModal(modal);  // closed by its OK
}

// This does not go through RunModal because the end of the dialog is decided by the model, not by
// modal.answered. The buttons run through search.RunControl, and the wait is over once the model
// reports that it is no longer open. The model must outlive the call, and its Accepted state is
// the result.
bool CMarloPage::ShowSearch(CMarloSearchModel& search) {
  CModal modal{EDialog::Search};
  modal.search = &search;
  m_modals.push_back(&modal);
  ++m_state;
  (void)m_loop.RunUntil([&search] { return !search.IsOpen(); });  // the loop's end closes it too
  m_modals.pop_back();
  ++m_state;
  return search.Accepted();
}

// Unlike the dialogs, this sets a flag and returns at once without waiting for an answer. The
// state number moves so that a page drawn before the change can no longer post.
void CMarloPage::ShowNotice(bool shown) {
  m_notice = shown;
  ++m_state;
}

// Tells Render whether the page should reload itself each second. It is meant to be asked anew for
// each drawing, since the answer changes with the work in progress.
bool CMarloPage::AutoRefresh() const {
  if (m_main == nullptr) return false;
  // With a dialog on top, only a running search reloads the page. In the other dialogs a reload
  // would draw the fields from their models again and lose what the user is typing.
  if (!m_modals.empty()) {
    const CModal& top = *m_modals.back();
    return top.kind == EDialog::Search && top.search->Searching();
  }
  // With no dialog open, the page reloads while the notice shows, a command is under way or work
  // is pending. Otherwise it stays still until the user acts.
  return m_notice || m_main->Engine().CommandCode != 0 || m_main->WorkPending();
}

// ---- posts ----

void CMarloPage::Post(const std::map<std::string, std::string>& fields) {
  // The form carries the number that was current when it was drawn, and a post with another number
  // is dropped. If a page drawn at 7 is sent twice by a double click, the first post moves the
  // number to at least 9, so the second, still carrying 7, has no effect.
  if (m_main == nullptr || Field(fields, "state") != std::to_string(m_state)) return;
  const std::string control = Field(fields, "control");
  if (control.empty()) return;
  // The topmost dialog takes the post whatever control it names. A window control sent while a
  // dialog is open therefore matches nothing there and does not run.
  if (!m_modals.empty()) {
    PostToDialog(*m_modals.back(), control, fields);
    return;
  }
  // This has to come before the notice check below, which would otherwise swallow the one button
  // that closes the notice.
  if (control == "notice-ok") {
    m_main->CloseNotice();
    return;
  }
  if (m_notice) return;  // the notice is modal while it shows
  // The number moves before the control runs because the control may open a dialog. RunModal then
  // turns the loop inside this call, and further posts arrive here while this one is still on the
  // stack.
  ++m_state;
  // rfind with position 0 tests for a prefix without searching the rest of the string. "page:2"
  // selects page 2, and a malformed number reaches the window as -1.
  if (control.rfind("page:", 0) == 0) {
    m_main->SetActivePage(IndexOf(control, "page:"));
  } else if (control.rfind("line:", 0) == 0) {
    m_main->SelectModuleLine(IndexOf(control, "line:"));
  } else {
    (void)m_main->RunControl(control);  // a disabled or unknown control runs nothing
  }
  // A second step outdates the pages that were drawn while the control was running.
  ++m_state;
}

// Applies one post to the topmost dialog. Setting modal.answered ends the wait in RunModal, and
// modal.result becomes its return value. Leaving answered false keeps the dialog open, and it is
// then drawn again from its model. A control that a dialog does not know leaves it open.
void CMarloPage::PostToDialog(CModal& modal, const std::string& control,
                              const std::map<std::string, std::string>& fields) {
  ++m_state;
  switch (modal.kind) {
    case EDialog::YesNo:
      // Any other control is ignored, so the question stays until one of its two buttons is
      // pressed.
      if (control == "dialog-yes" || control == "dialog-no") {
        modal.result = control == "dialog-yes";
        modal.answered = true;
      }
      break;
    case EDialog::Message:
    case EDialog::About:
      if (control == "dialog-ok") modal.answered = true;
      break;
    case EDialog::ErrorCounter:
      // Only the counters change here. The dialog is answered by its OK alone.
      if (control == "counter-reset") m_main->ResetErrorCounters();
      if (control == "dialog-ok") modal.answered = true;
      break;
    case EDialog::Comment:
      if (control == "dialog-ok") {
        *modal.comment = Field(fields, "comment").substr(0, kMaxCommentBytes);
        modal.result = true;
      }
      // Both buttons close the dialog, but only OK has set result, so the caller can tell them
      // apart.
      modal.answered = control == "dialog-ok" || control == "dialog-cancel";
      break;
    case EDialog::CardRead: {
      CMarloCardReadDialog& dialog = *modal.cardRead;
      // The typed ID and the boxes are taken over before looking at which button was pressed.
      // Pressing the card type's button redraws the dialog from this object, and without this step
      // the user's entries would be gone.
      dialog.Firmware = Field(fields, "firmware").substr(0, kMaxFirmwareIdBytes);
      // A checked box posts "1" under "area" and its index, and an unchecked one posts nothing.
      // Checked runs parallel to Boxes, and the field names must match those that RenderDialog
      // writes.
      for (size_t i = 0; i < dialog.Boxes.size(); ++i) {
        dialog.Checked[i] = !Field(fields, ("area" + std::to_string(i)).c_str()).empty();
      }
      if (control == "card-type") {
        // The post carries an index into Types(), not the name. With three types, 2 picks the last
        // one, while 3 or the blank option, which reads as -1, chooses the empty type.
        const int chosen = IndexField(fields, "cardtype");
        const auto& types = dialog.Types();
        dialog.ChooseType(chosen >= 0 && static_cast<size_t>(chosen) < types.size()
                              ? types[static_cast<size_t>(chosen)]
                              : std::string());
      }
      if (control == "dialog-ok") {
        // Accept returns the text of a refusal, or an empty string when the entries are fine. A
        // refusal is kept in modal.text, where RenderDialog shows it, and the dialog stays open
        // for another try.
        modal.text = dialog.Accept();
        modal.result = modal.text.empty();
        modal.answered = modal.result;
      }
      if (control == "dialog-cancel") modal.answered = true;
      break;
    }
    // The comment pointer serves here as the general slot for a single text. AskPassword has set
    // it to the caller's password string.
    case EDialog::Password:
      // The password comes in the post's body only and goes nowhere but to the window.
      if (control == "dialog-ok") {
        *modal.comment = Field(fields, "password").substr(0, kMaxPasswordFieldBytes);
        modal.result = true;
      }
      modal.answered = control == "dialog-ok" || control == "dialog-cancel";
      break;
    // Uses the same text slot as the comment dialog, set by EditFirmwareId. The cut applies
    // whatever length the browser let through.
    case EDialog::FirmwareId:
      if (control == "dialog-ok") {
        *modal.comment = Field(fields, "firmware").substr(0, kMaxFirmwareIdBytes);
        modal.result = true;
      }
      modal.answered = control == "dialog-ok" || control == "dialog-cancel";
      break;
    case EDialog::Options: {
      CMarloOptionsModel& options = *modal.options;
      if (control == "dialog-ok") {
        // A group with no choice gives -1, and that is stored as well. RenderDialog then marks no
        // entry, since its indexes start at 0.
        options.CheckedPort = IndexField(fields, "port");
        options.ConnectBaudIndex = IndexField(fields, "baud");
        options.DownloadBaudIndex = IndexField(fields, "bauddown");
        options.CheckedLanguage = IndexField(fields, "language");
        // Three characters are the same limit that the input field states. The cut here holds even
        // when the browser did not apply it.
        options.ReceiverAddress = Field(fields, "address").substr(0, 3);
        modal.result = true;
      }
      modal.answered = control == "dialog-ok" || control == "dialog-cancel";
      break;
    }
    case EDialog::File: {
      CMarloFileChoice& choice = *modal.file;
      // A click on a listed file only puts its name into the name field. The dialog stays open,
      // and OK is what accepts the name.
      const int picked = IndexOf(control, "file:");
      if (picked >= 0) {
        // The post holds just a position, so the folder is read again to find the name. The folder
        // may have shrunk since the page was drawn, which is why the position is checked against
        // the new list.
        const std::vector<std::string> names = FolderFiles(choice);
        if (static_cast<size_t>(picked) < names.size()) choice.name = names[static_cast<size_t>(picked)];
        break;
      }
      if (control == "dialog-ok") {
        // On OK the text field decides, whether it was typed or filled by a click on the list. An
        // empty name gives no result, and the condition below then keeps the dialog open.
        choice.name = Field(fields, "filename").substr(0, kMaxFileNameBytes);
        modal.result = !choice.name.empty();
      }
      modal.answered = (control == "dialog-ok" && modal.result) || control == "dialog-cancel";
      break;
    }
    case EDialog::ModuleList:
      // The flag is tested here as well as in RenderModuleList, because a disabled button is only
      // a matter of the page. Sending gives a result of true, while fwa-next closes the dialog
      // without setting one.
      if (control == "fwa-send" && modal.moduleList->sendEnabled) {
        modal.result = true;
        modal.answered = true;
      }
      if (control == "fwa-next") modal.answered = true;
      break;
    case EDialog::Send:
      PostToSend(modal, control);
      break;
    case EDialog::Header:
      PostToHeader(modal, control, fields);
      break;
    case EDialog::Search: {
      CMarloSearchModel& search = *modal.search;
      // Browsers do not post disabled inputs. Without this test, any button pressed during a
      // search would read all the boxes as unchecked and clear the user's settings.
      if (search.Controls().at("Search").enabled) {
        // The boxes are posted only while they are enabled: between searches.
        for (int i = 0; i < CMarloSearchModel::kRateCount; ++i) {
          search.RateBox[i] = !Field(fields, ("rate" + std::to_string(i)).c_str()).empty();
        }
        search.PointToPointBox = !Field(fields, "pointtopoint").empty();
      }
      if (control.rfind("found:", 0) == 0) {
        search.SelectLine(IndexOf(control, "found:"));
      } else if (control.rfind("search:", 0) == 0) {
        (void)search.RunControl(control.substr(7));  // a disabled button does nothing
      }
      break;
    }
  }
  // The number moves once more after the answer was applied, so each post to a dialog advances it
  // by at least two, even when the control matched nothing.
  ++m_state;
}

// ---- rendering ----

std::string CMarloPage::RenderButton(const char* name, bool disabled) const {
  // The control's name serves as both the id and the posted value. Post passes that value to
  // RunControl, so the name has to be one the window knows.
  const CMarloControl& control = m_main->Control(name);
  if (!control.visible) return {};
  // A button without a caption shows its hint as its text. Plain runs before Html, because it has
  // to see the raw ampersands and not those of the entities.
  const std::string caption = Plain(control.caption.empty() ? control.hint : control.caption);
  std::string html = "<button type=\"submit\" id=\"" + std::string(name) + "\" name=\"control\" value=\"" +
                     std::string(name) + "\"";
  if (!control.hint.empty()) html += " title=\"" + Html(Plain(control.hint)) + "\"";
  if (control.down) html += " class=\"down\" aria-pressed=\"true\"";
  // The button is off when either the whole page or the control itself is disabled.
  html += Disabled(disabled || !control.enabled) + ">" + Html(caption) + "</button>";
  return html;
}

// Builds the menu as a details element, which the browser opens and closes without a post. A
// hidden menu yields nothing, and a disabled one still shows its head but turns off all its items.
std::string CMarloPage::RenderMenu(const char* menu, const std::vector<const char*>& items,
                                   bool disabled) const {
  const CMarloControl& control = m_main->Control(menu);
  if (!control.visible) return {};
  std::string html = "<details class=\"menu\"><summary role=\"button\">" + Html(Plain(control.caption)) +
                     "</summary><div class=\"items\">";
  for (const char* item : items) html += RenderButton(item, disabled || !control.enabled);
  return html + "</div></details>";
}

// Draws the window in its current state. The disabled flag is set while a dialog or the notice
// lies over it, and it goes to the fieldset as well as to the buttons inside.
std::string CMarloPage::RenderWindow(bool disabled) const {
  const CMarloMain& main = *m_main;
  std::string html =
      "<fieldset class=\"window\"" + Disabled(disabled) + "><legend>" + Html(main.Caption()) + "</legend>";
  html += "<nav class=\"menubar\">";
  html += RenderMenu("MenuFile", {"OpenItem", "CloseItem"}, disabled);
  html += RenderMenu("MenuConvert", {"HEX2BINItem", "BINIBF1", "BINBINBIN1", "IBCIBCIBC1"}, disabled);
  html += RenderMenu("MenuSerial",
                     {"Verbinden1", "SendenItem", "Auslesen2", "Vergleichen1", "Abbruch1", "FehlerReset1",
                      "ScanItem", "Reboot2", "Firmwareinfo1"},
                     disabled);
  html += RenderMenu("MenuSerialTest",
                     {"Phase2", "Phase31", "SendShutdown1", "Reboot1", "FWAAuslesen", "BaudTest1",
                      "FindHeader1", "EraseFlash1", "ProgramFlash1", "LesenFlash1", "Baudtest2"},
                     disabled);
  html += RenderButton("EinstellungenItem", disabled);
  html += RenderMenu("MenuExtras",
                     {"Fehlerzaehler", "Kommentar1", "ZDR05Phase21", "Basisparam", "SerialToCard"}, disabled);
  html += RenderMenu("MenuHelp", {"Inhalt1", "About"}, disabled);
  html += "</nav><div class=\"toolbar\">";
  for (const char* button :
       {"SBConnect", "SBdisconn", "SBTransmit", "SBScan", "SBAbbruch", "SBRESET", "SBEXIT"}) {
    html += RenderButton(button, disabled);
  }
  html += "</div><div class=\"tabs\" role=\"tablist\">";
  const std::vector<std::string>& pages = main.PageTitles();
  for (size_t page = 0; page < pages.size(); ++page) {
    // An untitled page gets no tab, but the others keep their position as their number. Titles at
    // 0 and 2 with a gap between them give "page:0" and "page:2", which are the indexes
    // SetActivePage works with.
    if (pages[page].empty()) continue;
    const bool active = static_cast<int>(page) == main.ActivePage();
    html += "<button type=\"submit\" name=\"control\" value=\"page:" + std::to_string(page) +
            "\" role=\"tab\"" +
            (active ? std::string(" aria-selected=\"true\" class=\"active\"") : std::string()) +
            Disabled(disabled) + ">" + Html(Plain(pages[page])) + "</button>";
  }
  html += "</div><div class=\"page\">";
  // Page 0 is the memo, pages 1 and 2 share one table layout with different titles and lines, and
  // any other page shows a fixed text.
  const int active = main.ActivePage();
  if (active == 0) {
    html += "<pre class=\"memo\" id=\"memo\" aria-label=\"" + Html(Plain(pages[0])) + "\">";
    for (const std::string& line : main.Memo()) html += Html(line) + "\n";
    html += "</pre>";
  } else if (active == 1 || active == 2) {
    const auto& titles = active == 1 ? main.HeaderTitles() : main.ExtendedTitles();
    const auto lines = active == 1 ? main.HeaderLines() : main.ExtendedLines();
    html += "<table class=\"modules\" id=\"modules\"><thead><tr><th></th>";
    for (const std::string& title : titles) html += "<th>" + Html(title) + "</th>";
    html += "</tr></thead><tbody>";
    // The button's value counts from 0 while its label counts from 1, so the row labelled 1 posts
    // "line:0". The posted value is what is compared with SelectedLine.
    for (size_t line = 0; line < lines.size(); ++line) {
      const bool selected = static_cast<int>(line) == main.SelectedLine();
      html += std::string("<tr") + (selected ? " class=\"selected\" aria-selected=\"true\"" : "") +
              "><td><button type=\"submit\" name=\"control\" value=\"line:" + std::to_string(line) + "\"" +
              Disabled(disabled) + ">" + std::to_string(line + 1) + "</button></td>";
      for (const std::string& cell : lines[line]) html += "<td>" + Html(cell) + "</td>";
      html += "</tr>";
    }
    html += "</tbody></table>";
  } else {
    html += "<p>PC-Card</p>";
  }
  html += "</div><div class=\"status\">";
  html += "<output class=\"port\" id=\"port\">" + Html(main.Control("PanelCOMPort").caption) + "</output>";
  // The remainder keeps the bar within its maximum of 100. A position of 100 stays 100, 101 starts
  // again at 0, and 250 shows as 48.
  if (main.Control("Gauge1").visible)
    html += "<progress max=\"100\" value=\"" + std::to_string(main.GaugePosition() % 101) + "\"></progress>";
  html += "<output class=\"connection\" id=\"connection\">" + Html(main.Control("Panelconnect").caption) +
          "</output>";
  if (main.Control("PanelBusy").visible) html += "<output class=\"busy\">…</output>";
  // The link appears only when there is a backup file and no command is running. Just the file's
  // name goes into the page, so "folder/a.bin" shows as "a.bin", and the address is fixed and does
  // not contain the path.
  const std::string backup = main.BackupFile();
  if (!backup.empty() && main.Engine().CommandCode == 0) {
    const std::string name = std::filesystem::path(backup).filename().string();
    html += "<a class=\"backup\" id=\"backup-link\" href=\"/marlo/backup\" download=\"" + Html(name) + "\">" +
            Html(name) + "</a>";
  }
  if (main.Control("PanelWarning").visible) {
    html += "<output class=\"warning\">" + Html(main.Control("PanelWarning").caption) + "</output>";
  }
  return html + "</div></fieldset>";
}

// Draws a single dialog from the model its modal points to. The field names and button values
// written here are the ones PostToDialog looks up, so the two switches must be changed together.
std::string CMarloPage::RenderDialog(const CModal& modal) const {
  const int language = m_main->Language;
  // Looks up a text in the current language, strips its accelerator marks and escapes it. What it
  // returns is ready for the page and must not go through Html again.
  const auto text = [language](int id) { return Html(Plain(GetMarloText(language, id))); };
  const std::string ok =
      "<button type=\"submit\" id=\"dialog-ok\" name=\"control\" value=\"dialog-ok\">OK</button>";
  const std::string cancel =
      "<button type=\"submit\" name=\"control\" value=\"dialog-cancel\">" + text(100) + "</button>";
  std::string html = "<section class=\"dialog\" role=\"dialog\" aria-modal=\"true\">";
  switch (modal.kind) {
    case EDialog::File:
      html += RenderFileDialog(modal);
      break;
    case EDialog::ModuleList:
      html += RenderModuleList(modal);
      break;
    case EDialog::Send:
      html += RenderSendDialog(modal);
      break;
    case EDialog::Header:
      html += RenderHeaderEditor(modal);
      break;
    case EDialog::YesNo:
      html += "<h2>" + Html(m_main->Caption()) + "</h2><p>" + Html(modal.text) +
              "</p><div class=\"buttons\">" +
              "<button type=\"submit\" id=\"dialog-yes\" name=\"control\" value=\"dialog-yes\">" +
              Html(modal.yes) + "</button>" +
              "<button type=\"submit\" id=\"dialog-no\" name=\"control\" value=\"dialog-no\">" +
              Html(modal.no) + "</button></div>";
      break;
    case EDialog::Message:
      html += "<h2>" + Html(m_main->Caption()) + "</h2><p>" + Html(modal.text) +
              "</p><div class=\"buttons\">" + ok + "</div>";
      break;
    case EDialog::About:
      html += "<h2>Info</h2>";
      for (const std::string& line : m_main->AboutLines()) html += "<p>" + Html(line) + "</p>";
      html += "<div class=\"buttons\">" + ok + "</div>";
      break;
    case EDialog::ErrorCounter:
      html += "<h2>" + Html(Plain(m_main->Control("Fehlerzaehler").caption)) + "</h2><p>" +
              Html(m_main->ErrorCounterText()) + "</p><p>" + Html(m_main->TimeoutCounterText()) +
              "</p><div class=\"buttons\"><button type=\"submit\" name=\"control\" value=\"counter-reset\">" +
              text(122) + "</button>" + ok + "</div>";
      break;
    case EDialog::Comment:
      html += "<h2>" + Html(Plain(m_main->Control("Kommentar1").caption)) + "</h2><label>" +
              Html(Plain(m_main->Control("Kommentar1").caption)) +
              " <input type=\"text\" name=\"comment\" maxlength=\"10\" value=\"" + Html(*modal.comment) +
              "\"></label><div class=\"buttons\">" + ok + cancel + "</div>";
      break;
    case EDialog::CardRead: {
      const CMarloCardReadDialog& dialog = *modal.cardRead;
      html += "<h2>" + Html(dialog.Caption) + "</h2><fieldset><legend>" + Html(dialog.GroupCaption) +
              "</legend><label>PC-Card <select name=\"cardtype\"><option value=\"\"></option>";
      // Each option posts its index and not its name, and the blank option before them posts an
      // empty value. The list must keep the order of Types(), because PostToDialog uses the index
      // on it.
      for (size_t i = 0; i < dialog.Types().size(); ++i) {
        html += "<option value=\"" + std::to_string(i) + "\"" +
                (dialog.Types()[i] == dialog.Type ? " selected" : "") + ">" + Html(dialog.Types()[i]) +
                "</option>";
      }
      html += "</select></label><button type=\"submit\" name=\"control\" value=\"card-type\">OK</button>";
      for (size_t i = 0; i < dialog.Boxes.size(); ++i) {
        html += "<label><input type=\"checkbox\" name=\"area" + std::to_string(i) + "\" value=\"1\"" +
                (dialog.Checked[i] ? " checked" : "") + "> " + Html(dialog.Boxes[i]) + "</label>";
      }
      html += "<label>" + text(112) + " <input type=\"text\" name=\"firmware\" maxlength=\"" +
              std::to_string(kMaxFirmwareIdBytes) + "\" value=\"" + Html(dialog.Firmware) +
              "\"></label></fieldset>";
      // The text is set only after Accept has refused the entries, so the first drawing of the
      // dialog has no such line.
      if (!modal.text.empty()) html += "<p class=\"refusal\">" + Html(modal.text) + "</p>";
      html += "<div class=\"buttons\">" + ok + cancel + "</div>";
      break;
    }
    case EDialog::Password:
      // The field is never filled in: the page does not carry the password back.
      html += "<h2>Passwort</h2><label>" + text(152) +
              " <input type=\"password\" id=\"password\" name=\"password\" maxlength=\"" +
              std::to_string(kMaxPasswordFieldBytes) +
              "\" autocomplete=\"off\" autofocus></label><div class=\"buttons\">" + ok + cancel + "</div>";
      break;
    case EDialog::FirmwareId:
      html += "<h2>Firmware ID</h2><label>" + text(112) +
              " <input type=\"text\" id=\"firmware-id\" name=\"firmware\" maxlength=\"" +
              std::to_string(kMaxFirmwareIdBytes) + "\" value=\"" + Html(*modal.comment) +
              "\" autofocus></label><div class=\"buttons\">" + ok + cancel + "</div>";
      break;
    case EDialog::Options: {
      const CMarloOptionsModel& options = *modal.options;
      html += "<h2>" + Html(options.Caption) + "</h2><fieldset><legend>" + Html(Plain(options.PageTabs[0])) +
              "</legend>";
      // The radio's value is the port's index, which comes back as CheckedPort. If no port is
      // chosen the model holds -1, and none of the buttons is marked.
      for (int port = 0; port < CMarloOptionsModel::kPortCount; ++port) {
        html += "<label><input type=\"radio\" name=\"port\" value=\"" + std::to_string(port) + "\"" +
                (port == options.CheckedPort ? " checked" : "") + "> " + CMarloOptionsModel::PortName(port) +
                "</label>";
      }
      html += "<label>Baud <select name=\"baud\">";
      for (int i = 0; i < CMarloOptionsModel::kConnectBaudCount; ++i) {
        html += "<option value=\"" + std::to_string(i) + "\"" +
                (i == options.ConnectBaudIndex ? " selected" : "") + ">" +
                CMarloOptionsModel::ConnectBaud(i) + "</option>";
      }
      html += "</select></label><label>Download <select name=\"bauddown\">";
      for (int i = 0; i < CMarloOptionsModel::kDownloadBaudCount; ++i) {
        html += "<option value=\"" + std::to_string(i) + "\"" +
                (i == options.DownloadBaudIndex ? " selected" : "") + ">" +
                CMarloOptionsModel::DownloadBaud(i) + "</option>";
      }
      html += "</select></label></fieldset><fieldset><legend>" + Html(Plain(options.PageTabs[1])) +
              "</legend><label>" + Html(options.ReceiverLabel) +
              " <input type=\"text\" name=\"address\" maxlength=\"3\" value=\"" +
              Html(options.ReceiverAddress) + "\"></label></fieldset><fieldset><legend>" +
              Html(Plain(options.PageTabs[2])) + "</legend>";
      // The order of the two labels fixes the posted numbers: 0 is German and 1 is English.
      // Swapping them would swap the meaning of CheckedLanguage.
      const std::string* labels[] = {&options.GermanButton, &options.EnglishButton};
      // This loop variable hides the function's own language, which is still the one used for the
      // dialog's texts.
      for (int language = 0; language < 2; ++language) {
        html += "<label><input type=\"radio\" name=\"language\" value=\"" + std::to_string(language) + "\"" +
                (language == options.CheckedLanguage ? " checked" : "") + "> " + Html(*labels[language]) +
                "</label>";
      }
      html += "</fieldset><div class=\"buttons\">" + ok +
              "<button type=\"submit\" name=\"control\" value=\"dialog-cancel\">" +
              Html(options.CancelButton) + "</button></div>";
      break;
    }
    case EDialog::Search: {
      const CMarloSearchModel& search = *modal.search;
      const auto& controls = search.Controls();
      // The lookup uses at(), which throws for an unknown name, so the model has to hold all the
      // controls named in this case. The value gets a "search:" prefix, which PostToDialog removes
      // again.
      const auto button = [&controls](const char* name) {
        const CMarloControl& control = controls.at(name);
        return "<button type=\"submit\" id=\"search-" + std::string(name) +
               "\" name=\"control\" value=\"search:" + std::string(name) + "\"" + Disabled(!control.enabled) +
               ">" + Html(Plain(control.caption)) + "</button>";
      };
      // PostToDialog tests this same flag before it reads the boxes. The two must agree, since a
      // box drawn as disabled is not posted and would otherwise count as unchecked.
      const bool settings = controls.at("Search").enabled;
      html += "<h2>" + Html(search.CaptionText()) + "</h2><fieldset><legend>Baud</legend>";
      for (int i = 0; i < CMarloSearchModel::kRateCount; ++i) {
        html += "<label><input type=\"checkbox\" id=\"rate" + std::to_string(i) + "\" name=\"rate" +
                std::to_string(i) + "\" value=\"1\"" + (search.RateBox[i] ? " checked" : "") +
                Disabled(!settings) + "> " + CMarloSearchModel::kRateTexts[i] + "</label>";
      }
      html += "</fieldset><p>" + Html(controls.at("Note").caption) +
              "</p><label><input type=\"checkbox\" id=\"pointtopoint\" name=\"pointtopoint\" value=\"1\"" +
              (search.PointToPointBox ? " checked" : "") + Disabled(!settings) + "> " +
              Html(controls.at("PointToPoint").caption) + "</label>";
      // The progress line is drawn only while its panel is visible. Its scale runs to 128, unlike
      // the main window's gauge, which runs to 100.
      if (controls.at("SearchPanel").visible) {
        html += "<p class=\"search-label\">" + Html(search.Label()) + "</p><progress max=\"128\" value=\"" +
                std::to_string(search.Gauge()) + "\"></progress>";
      }
      html += "<ul class=\"found\">";
      for (size_t line = 0; line < search.Lines().size(); ++line) {
        const bool selected = static_cast<int>(line) == search.SelectedLine();
        html += std::string("<li") + (selected ? " class=\"selected\" aria-selected=\"true\"" : "") +
                "><button type=\"submit\" id=\"found-" + std::to_string(line) +
                "\" name=\"control\" value=\"found:" + std::to_string(line) + "\">" +
                Html(search.Lines()[line]) + "</button></li>";
      }
      html += "</ul><div class=\"buttons\">" + button("Search") + button("Abbrechen") + button("Verbinden") +
              button("Beenden") + "</div>";
      break;
    }
  }
  return html + "</section>";
}

// Builds the whole page as one form, so that each button submits all enabled fields together with
// the token and the state number. The main window must be set before this is called, because it is
// read here without a check. Drawing does not change the number, so a reloaded page can still
// post.
std::string CMarloPage::Render(const std::string& token) const {
  std::string html = "<!DOCTYPE html>\n<html lang=\"";
  html += m_main->Language == kMarloEnglish ? "en" : "de";
  html += "\"><head><meta charset=\"utf-8\"><title>" + Html(m_main->Caption()) + "</title>";
  // The reload interval is one second. Since AutoRefresh is asked for each drawing, the reloads
  // stop with the first page drawn after the work is done.
  if (AutoRefresh()) html += "<meta http-equiv=\"refresh\" content=\"1\">";
  html += "<link rel=\"stylesheet\" href=\"/marlo.css\"></head><body>";
  html += "<form method=\"post\" action=\"/marlo\"><input type=\"hidden\" name=\"token\" value=\"" +
          Html(token) + "\"><input type=\"hidden\" name=\"state\" value=\"" + std::to_string(m_state) + "\">";
  html += RenderWindow(!m_modals.empty() || m_notice);
  // Only the topmost dialog is drawn, so one that was opened from another hides it until it
  // closes.
  if (!m_modals.empty()) html += RenderDialog(*m_modals.back());
  // A dialog takes precedence over the notice, in the same order as Post tests them. The notice
  // shows again once the last dialog has closed.
  if (m_modals.empty() && m_notice) {
    html +=
        "<section class=\"dialog notice\" role=\"dialog\"><h2>" + Html(m_main->NoticeCaption()) +
        "</h2><div class=\"buttons\"><button type=\"submit\" name=\"control\" value=\"notice-ok\">OK</button>"
        "</div></section>";
  }
  return html + "</form></body></html>\n";
}

// Needs neither the window nor the state, so it can be shown once both are gone. It has no form
// and no reload, so the page stays as it is.
std::string CMarloPage::RenderEnded() {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Marlo</title>"
         "<link rel=\"stylesheet\" href=\"/marlo.css\"></head><body><p class=\"ended\">Marlo has ended.</p>"
         "</body></html>\n";
}

// ---- the download's dialogs ----

bool CMarloPage::ChooseFile(CMarloFileChoice& choice) {
  // A click on a listed file changes choice.name before OK is pressed, so the name may differ even
  // after Cancel. Callers should use it only when this returns true.
  CModal modal{EDialog::File};
  modal.file = &choice;
  return RunModal(modal);
}

// The dialog is only read, so the answer is all that comes back: true when the user chose to send.
bool CMarloPage::ShowModuleList(const CMarloModuleListDialog& dialog) {
  CModal modal{EDialog::ModuleList};
  modal.moduleList = &dialog;
  return RunModal(modal);
}

// All four ways of closing the dialog, Cancel among them, set result to true and store their kind
// in sendResult. A false from RunModal therefore means that the loop has ended, not that the user
// cancelled.
EMarloSendResult CMarloPage::ShowSend(CMarloSendDialog& dialog) {
  CModal modal{EDialog::Send};
  modal.send = &dialog;
  if (!RunModal(modal)) return EMarloSendResult::Cancel;  // the loop's end closes it too
  return modal.sendResult;
}

// OK writes the posted fields into the editor before they are checked. If the check refuses them
// and the user then cancels, the editor still holds those entries although this returns false.
bool CMarloPage::EditHeader(CMarloHeaderEditor& editor) {
  CModal modal{EDialog::Header};
  modal.header = &editor;
  return RunModal(modal);
}

// The posted ID and boxes go into the dialog object with each button, including Cancel, so only a
// result of true makes its contents an accepted choice.
bool CMarloPage::ShowCardRead(CMarloCardReadDialog& dialog) {
  CModal modal{EDialog::CardRead};
  modal.cardRead = &dialog;
  return RunModal(modal);
}

// The caller owns the string, which is written on OK alone. After Cancel it holds whatever the
// caller had put there.
bool CMarloPage::AskPassword(std::string& password) {
  CModal modal{EDialog::Password};
  modal.comment = &password;
  return RunModal(modal);
}

bool CMarloPage::EditFirmwareId(std::string& firmware) {
  CModal modal{EDialog::FirmwareId};
  modal.comment = &firmware;
  return RunModal(modal);
}

// Lists the regular files of the current working directory whose extension is wanted. Both the
// drawing and the answering of the file dialog call it, so it must give the same order for the
// same folder.
std::vector<std::string> CMarloPage::FolderFiles(const CMarloFileChoice& choice) {
  std::vector<std::string> names;
  // With an error code the calls report failures instead of throwing. A folder that cannot be read
  // gives an empty list, and a failure while stepping ends the list with the names found so far.
  std::error_code error;
  for (std::filesystem::directory_iterator entry(std::filesystem::current_path(error), error), end;
       !error && entry != end; entry.increment(error)) {
    // A file that cannot be examined is skipped and does not end the listing, because the
    // increment sets the error code afresh before the loop tests it.
    if (!entry->is_regular_file(error)) continue;
    const std::string name = entry->path().filename().string();
    // The extension keeps its dot and passes through MarloUpper before an exact comparison, so the
    // wanted extensions must be given in that same form.
    const std::string extension = MarloUpper(entry->path().extension().string());
    for (const std::string& wanted : choice.extensions) {
      if (extension == wanted) names.push_back(name);
    }
    // The limit counts matching names and not the entries looked at.
    if (names.size() >= kMaxListedFiles) break;
  }
  // Directory order is unspecified. Sorting lets a position such as "file:3" mean the same file
  // when the page is drawn and when the click is handled, as long as the folder has not changed.
  std::sort(names.begin(), names.end());
  return names;
}

// Extending the dialog and switching between all and single modules change the model and leave the
// dialog open. The other buttons close it with their own result.
void CMarloPage::PostToSend(CModal& modal, const std::string& control) {
  CMarloSendDialog& send = *modal.send;
  const auto close = [&modal](EMarloSendResult result) {
    modal.sendResult = result;
    modal.result = true;
    modal.answered = true;
  };
  if (control == "send-extend") send.ToggleExtended();
  if (control == "send-all") send.ChooseAll(true);
  if (control == "send-single") send.ChooseAll(false);
  if (control == "send-send") close(EMarloSendResult::Send);
  // The button is drawn only in the extended part and only usable when skipping is allowed. Both
  // conditions are tested again here, so a post alone cannot trigger a skip.
  if (control == "send-skip" && send.SkipEnabled && send.ExtendedOpen()) close(EMarloSendResult::Skip);
  if (control == "send-backup") close(EMarloSendResult::Backup);
  if (control == "send-cancel") close(EMarloSendResult::Cancel);
}

// Handles the header editor's two buttons. Cancel leaves the editor untouched, while OK copies the
// fields, lets the editor check them, and closes the dialog only if it accepts.
void CMarloPage::PostToHeader(CModal& modal, const std::string& control,
                              const std::map<std::string, std::string>& fields) {
  CMarloHeaderEditor& editor = *modal.header;
  if (control == "header-cancel") {
    modal.answered = true;
    return;
  }
  if (control != "header-ok") return;
  // A locked editor is drawn with disabled boxes, radios and lists, which the browser does not
  // post. Copying the fields then would clear those settings, so the editor keeps its values and
  // goes straight to the check.
  if (editor.Editable()) {
    const auto checked = [&fields](const char* name) { return !Field(fields, name).empty(); };
    editor.Designation = Field(fields, "EditSoftware");
    editor.Firmware = checked("CBFirmware");
    editor.Loader = checked("CBLoader");
    editor.BootKernel = checked("CBBoot_kernel");
    // Only the exact value "DATA" selects data. A missing field counts as a program.
    editor.Program = Field(fields, "contents") != "DATA";
    editor.Additional = Field(fields, "ed_info");
    editor.User = Field(fields, "EditName");
    editor.StartAddress = Field(fields, "EditStartadresse");
    editor.Offset = Field(fields, "EditOffset");
    editor.Length = Field(fields, "EditLaenge");
    // The page offers the numbers 0 to 4. A missing or larger number leaves the type as it was, so
    // the cast does not produce a value beyond Rom.
    const int device = IndexField(fields, "device");
    if (device >= 0 && device <= static_cast<int>(EMarloDeviceType::Rom))
      editor.DeviceType = static_cast<EMarloDeviceType>(device);
    editor.BigEndian = Field(fields, "byteorder") == "big";
    editor.PowerFail = checked("CBPowerfail");
    editor.Compress = checked("CB_compress");
    const std::string cardType = Field(fields, "PCTYPEBox");
    // An unchanged type is not chosen again. The type comes before the area on purpose of
    // comparison: the posted area is then measured against whatever area the editor holds after
    // the type was applied.
    if (cardType != editor.CardType) editor.ChooseCardType(cardType);
    const std::string area = Field(fields, "PCBereichBox");
    if (area != editor.CardArea) editor.ChooseCardArea(area);
    // A field that is merely read-only is still posted by the browser, unlike a disabled one. The
    // number is therefore emptied here when it does not apply, instead of relying on the field to
    // be absent.
    editor.VersionNumber = editor.VersionNumberEnabled() ? Field(fields, "EditVNR") : std::string();
    editor.NameAddress = Field(fields, "ed_adr");
    editor.NameLength = Field(fields, "ed_laenge");
    // The naming mode is applied last, once the designation, address and length from the post are
    // in the editor. Anything but "address" means a typed designation.
    editor.ChooseTypedDesignation(Field(fields, "naming") != "address");
  }
  // A failing check shows its one line and the editor stays open, as typed.
  modal.text = editor.Accept();
  // An empty text means the check has passed. As the text is overwritten with each OK, an earlier
  // refusal disappears once the entries are accepted.
  if (modal.text.empty()) {
    modal.result = true;
    modal.answered = true;
  }
}

// Draws the name field, the wanted patterns and the folder's files. Each file is a submit button,
// so a click on one needs no script.
std::string CMarloPage::RenderFileDialog(const CModal& modal) const {
  const CMarloFileChoice& choice = *modal.file;
  const int language = m_main->Language;
  std::string html = "<h2>" + Html(Plain(choice.caption)) +
                     "</h2><label>Name <input type=\"text\" id=\"file-name\" " +
                     "name=\"filename\" value=\"" + Html(choice.name) + "\"></label><p class=\"pattern\">";
  for (const std::string& extension : choice.extensions) html += "*" + Html(extension) + " ";
  html += "</p><ul class=\"files\" id=\"files\">";
  // The position in this list is what gets posted, and PostToDialog resolves it against a fresh
  // call of the same function.
  const std::vector<std::string> names = FolderFiles(choice);
  for (size_t i = 0; i < names.size(); ++i) {
    html += "<li><button type=\"submit\" id=\"file-" + std::to_string(i) +
            "\" name=\"control\" value=\"file:" + std::to_string(i) + "\">" + Html(names[i]) +
            "</button></li>";
  }
  if (names.empty()) html += "<li class=\"none\">–</li>";
  html +=
      "</ul><div class=\"buttons\"><button type=\"submit\" id=\"file-ok\" name=\"control\" "
      "value=\"dialog-ok\">" +
      std::string(
          "OK</button><button type=\"submit\" id=\"file-cancel\" name=\"control\" value=\"dialog-cancel\">") +
      Html(Plain(GetMarloText(language, 100))) + "</button></div>";
  return html;
}

// Draws a table for reading only, with the two buttons as the sole controls. The send button
// follows the same flag that PostToDialog tests.
std::string CMarloPage::RenderModuleList(const CModal& modal) const {
  const CMarloModuleListDialog& dialog = *modal.moduleList;
  std::string html = "<h2>" + Html(dialog.caption) + "</h2><p class=\"label\" id=\"fwa-label\">" +
                     Html(dialog.label) +
                     "</p><table class=\"modules\" id=\"fwa-list\"><thead><tr><th>Firmware</th><th>CRC32</th>"
                     "<th>CS Add</th></tr></thead><tbody>";
  for (const CMarloModuleListLine& line : dialog.lines) {
    html += "<tr><td>" + Html(line.firmware) + "</td><td>" + Html(line.crc32) + "</td><td>" +
            Html(line.additive) + "</td></tr>";
  }
  html +=
      "</tbody></table><div class=\"buttons\"><button type=\"submit\" id=\"fwa-send\" name=\"control\" "
      "value=\"fwa-send\"" +
      Disabled(!dialog.sendEnabled) + ">" + Html(Plain(dialog.sendCaption)) +
      "</button><button type=\"submit\" id=\"fwa-next\" name=\"control\" value=\"fwa-next\">" +
      Html(Plain(dialog.nextCaption)) + "</button></div>";
  return html;
}

std::string CMarloPage::RenderSendDialog(const CModal& modal) const {
  const CMarloSendDialog& send = *modal.send;
  // Returns escaped text for direct use in the page. The rows below take send.Caption itself
  // instead, because the row helper does its own escaping.
  const auto caption = [&send](int id) { return Html(send.Caption(id)); };
  // Escapes both label and value, so it has to be given raw text. The id is inserted as it stands
  // and must be a plain literal.
  const auto row = [](std::string_view label, std::string_view value, const char* id) {
    return "<tr><th>" + Html(label) + "</th><td id=\"" + std::string(id) + "\">" + Html(value) + "</td></tr>";
  };
  // The text is inserted unescaped, so callers pass text that has already been through Html. Extra
  // attributes are also taken as they are and need a leading space.
  const auto button = [](const char* value, const std::string& text, bool disabled, const char* extra = "") {
    return "<button type=\"submit\" id=\"" + std::string(value) + "\" name=\"control\" value=\"" + value +
           "\"" + extra + Disabled(disabled) + ">" + text + "</button>";
  };
  std::string html = "<h2>Send</h2><div class=\"send " + std::string(send.Compact() ? "compact" : "full") +
                     "\" id=\"send-dialog\"><fieldset><legend>" + caption(113) + "</legend><table>" +
                     row(send.Caption(119) + " :", send.FileText, "send-file") +
                     row("Firmware", send.FileFirmware, "send-file-firmware") +
                     row("CRC32", send.FileCrc32, "send-file-crc") +
                     row("CRC Add", send.FileAdditive, "send-file-add") +
                     row(send.Caption(515) + " :", send.DeviceText, "send-device") + "</table></fieldset>" +
                     "<fieldset><legend>" + caption(165) + "</legend><table>" +
                     row("Firmware", send.DriveFirmware, "send-drive-firmware") +
                     row("CRC32", send.DriveCrc32, "send-drive-crc") +
                     row("CRC Add", send.DriveAdditive, "send-drive-add") + "</table></fieldset>";
  // The module list and its buttons exist only while the dialog is extended, which is why
  // PostToSend asks for the same state before it accepts a skip.
  if (send.ExtendedOpen()) {
    html += "<fieldset class=\"extended\"><legend>Module</legend><ol class=\"send-modules\">";
    for (size_t i = 0; i < send.Entries().size(); ++i) {
      const bool chosen = static_cast<int>(i) == send.ChosenEntry;
      html += std::string("<li") + (chosen ? " class=\"selected\" aria-selected=\"true\"" : "") + ">" +
              Html(send.Entries()[i].name) + "</li>";
    }
    // These are submit buttons that only look like a radio group. Both draw their mark from
    // AllChecked, so exactly one of them is shown as pressed.
    html += "</ol><div role=\"radiogroup\">" +
            button("send-all", caption(117), !send.GroupEnabled,
                   send.AllChecked ? " role=\"radio\" aria-checked=\"true\" class=\"down\""
                                   : " role=\"radio\" aria-checked=\"false\"") +
            button("send-single", caption(116), !send.GroupEnabled,
                   !send.AllChecked ? " role=\"radio\" aria-checked=\"true\" class=\"down\""
                                    : " role=\"radio\" aria-checked=\"false\"") +
            "</div>" + button("send-skip", caption(118), !send.SkipEnabled) + "</fieldset>";
  }
  html += "</div><div class=\"buttons\">" + button("send-extend", Html(send.ExtendCaption), false) +
          button("send-backup", caption(114), false) + button("send-send", caption(115), false) +
          button("send-cancel", caption(100), false) + "</div>";
  return html;
}

// Draws the editor's current values, including entries that a check has just refused. The field
// names must match those that PostToHeader reads.
std::string CMarloPage::RenderHeaderEditor(const CModal& modal) const {
  const CMarloHeaderEditor& editor = *modal.header;
  const bool locked = !editor.Editable();
  const auto label = [&editor](int id) { return Html(editor.Caption(id)); };
  // A locked text field becomes read-only and not disabled, so it is still posted. The caption
  // must already be escaped, while the value is escaped here.
  const auto text = [locked](const char* name, const std::string& caption, const std::string& value,
                             bool readOnly = false) {
    return "<label>" + caption + " <input type=\"text\" id=\"" + std::string(name) + "\" name=\"" + name +
           "\" value=\"" + Html(value) + "\"" + (readOnly || locked ? " readonly" : "") + "></label>";
  };
  // A box has no read-only state in HTML, so locking disables it and also keeps it out of the
  // post.
  const auto box = [locked](const char* name, const std::string& caption, bool checked) {
    return "<label><input type=\"checkbox\" id=\"" + std::string(name) + "\" name=\"" + name +
           "\" value=\"1\"" + (checked ? " checked" : "") + Disabled(locked) + "> " + caption + "</label>";
  };
  // The id joins group and value, as in "device-3", while the name is the group alone, so the
  // browser allows one choice per group.
  const auto radio = [locked](const char* group, const char* value, const std::string& caption, bool checked,
                              bool disabled = false) {
    return "<label><input type=\"radio\" id=\"" + std::string(group) + "-" + value + "\" name=\"" + group +
           "\" value=\"" + value + "\"" + (checked ? " checked" : "") + Disabled(locked || disabled) + "> " +
           caption + "</label>";
  };
  // The options have no value of their own, so the browser posts their text. PostToHeader can
  // therefore compare the result directly with the editor's card type and area. The blank entry
  // posts an empty string.
  const auto choice = [locked](const char* name, const std::vector<std::string>& items,
                               const std::string& value) {
    std::string html = "<select id=\"" + std::string(name) + "\" name=\"" + name + "\"" + Disabled(locked) +
                       "><option value=\"\"></option>";
    for (const std::string& item : items) {
      html += "<option" + std::string(item == value ? " selected" : "") + ">" + Html(item) + "</option>";
    }
    return html + "</select>";
  };
  std::string html = "<h2>Header</h2><div class=\"header-editor\" id=\"header-editor\">";
  if (!modal.text.empty())
    html += "<p class=\"refused\" role=\"alert\" id=\"header-refused\">" + Html(modal.text) + "</p>";
  // The first two fields are read-only even in an editable header, and PostToHeader does not read
  // them back.
  html += "<fieldset><legend>" + label(101) + "</legend>" +
          text("EditKennung", label(101), editor.Marker, true) +
          text("EditVersion", label(102), editor.Version, true) +
          text("EditSoftware", label(103), editor.Designation) + "</fieldset>";
  html += "<fieldset><legend>" + label(105) + "</legend>" + box("CBFirmware", "Firmware", editor.Firmware) +
          box("CBLoader", "Loader", editor.Loader) + box("CBBoot_kernel", "Boot-Kernel", editor.BootKernel) +
          "</fieldset><fieldset><legend>" + label(106) + "</legend>" +
          radio("contents", "PROGRAM", "PROGRAM", editor.Program) +
          radio("contents", "DATA", "DATA", !editor.Program) +
          text("ed_info", "Add. Info", editor.Additional) + "</fieldset>";
  html += "<fieldset>" + text("EditName", label(107), editor.User) +
          text("EditStartadresse", label(110), editor.StartAddress) +
          text("EditLaenge", label(111), editor.Length) + text("EditOffset", "Offset (HEX)", editor.Offset) +
          "</fieldset>";
  // The checksums are for display only, so they are read-only and are not taken from the post.
  if (editor.ChecksumPanelsShown()) {
    html += "<fieldset><legend>" + label(108) + "</legend>" +
            text("MaskEditCRC32", "CRC32", editor.Crc32Text(), true) +
            text("MaskEditCRCAdd", "CS Add", editor.AdditiveText(), true) + "</fieldset>";
  }
  html += "<fieldset><legend>Devicetyp</legend>";
  // The order must follow the numbers of EMarloDeviceType, because the index is compared with the
  // current type here and cast back to it in PostToHeader. The loop's bound has to grow with the
  // list.
  const char* devices[] = {"No Type", "RAM", "DPR", "Flash", "ROM"};
  for (int i = 0; i < 5; ++i) {
    // The temporary string lives until the end of this statement, so its pointer stays valid while
    // the helper builds its text.
    html += radio("device", std::to_string(i).c_str(), devices[i], static_cast<int>(editor.DeviceType) == i);
  }
  html += "</fieldset><fieldset><legend>Byte Order</legend>" +
          radio("byteorder", "big", "Big Endian / Motorola", editor.BigEndian) +
          radio("byteorder", "little", "Little Endian / Intel", !editor.BigEndian) + "</fieldset>";
  html += "<fieldset><legend>Warning</legend>" + box("CBPowerfail", "Power Fail", editor.PowerFail) +
          "</fieldset>";
  html += "<fieldset><legend>PC-Card</legend><label>Typ " +
          choice("PCTYPEBox", editor.CardTypes(), editor.CardType) + "</label><label>Bereich " +
          choice("PCBereichBox", editor.CardAreas(), editor.CardArea) + "</label>" +
          text("EditVNR", label(109) + " (" + label(170) + ")", editor.VersionNumber,
               !editor.VersionNumberEnabled()) +
          "</fieldset>";
  // The posted value "address" is the one PostToHeader tests for. The address and length fields
  // stay editable in both modes.
  html += "<fieldset><legend>" + label(103) + "</legend>" +
          radio("naming", "typed", label(553), editor.TypedDesignation) +
          radio("naming", "address", label(552), !editor.TypedDesignation) +
          text("ed_adr", label(552), editor.NameAddress) + text("ed_laenge", label(554), editor.NameLength) +
          "</fieldset><fieldset><legend>" + label(550) + "</legend>" +
          box("CB_compress", label(551), editor.Compress) + "</fieldset>";
  // The modules are listed only together with the checksum panels and only when there are some.
  // The list has no controls, so it adds nothing to the post.
  if (editor.ChecksumPanelsShown() && !editor.ModuleChoices().empty()) {
    html += "<fieldset><legend>Modul</legend><ol>";
    for (const SMarloModuleChoice& module : editor.ModuleChoices())
      html += "<li>" + Html(module.name) + "</li>";
    html += "</ol></fieldset>";
  }
  html +=
      "</div><div class=\"buttons\"><button type=\"submit\" id=\"header-ok\" name=\"control\" "
      "value=\"header-ok\">OK</button><button type=\"submit\" id=\"header-cancel\" name=\"control\" "
      "value=\"header-cancel\">" +
      label(100) + "</button></div>";
  return html;
}
