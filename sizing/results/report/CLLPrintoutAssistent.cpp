// CLLPrintoutAssistent.cpp - the report blocks of an axis as printout rows, and their print.
#include "results/report/CLLPrintoutAssistent.h"

#include <utility>
#include <vector>

#include "foundation/files/CPathFinder.h"
#include "foundation/log/QNLogTrace.h"
#include "mechanics/axis/CAxisDesignController.h"
#include "mechanics/axis/IApplicationShell.h"
#include "mechanics/controllers/CMechanicsController.h"
#include "mechanics/framework/CReportContext.h"
#include "mechanics/framework/PageUtilities.h"
#include "motion/controller/CMotionProfileController.h"
#include "selection-client/motor-selection/CDetailsAssistent.h"

namespace {

// The fields of an address, as the report labels them and as the store keeps them.
struct PrintoutAddressField {
  const char* label;
  // The part of the store key behind "USER.ADDRESS." and "SALES.ADDRESS.", so one entry serves
  // both the user's and the sales address.
  const char* key;
};

// The order here is the order of the printed rows. Each label is a text key that goes through
// GetAppText, so changing one also changes which translation is found.
constexpr PrintoutAddressField kPrintoutAddressFields[] = {
    {"Name", "NAME"},    {"Contact", "CONTACT"}, {"Street", "STREET"},
    {"Zip-Code", "ZIP"}, {"City", "CITY"},       {"Country", "COUNTRY"},
    {"Phone", "TEL"},    {"Fax", "FAX"},         {"EMail", "EMAIL"},
};

struct PrintoutLanguage {
  const char* code;
  int number;
};

// Codes are compared exactly, case included. The job has a second table of its own for
// SetReportLanguage: "NL" is only in this one, and that call leaves the 14 set from here in place.
constexpr PrintoutLanguage kPrintoutLanguages[] = {{"EN", 2}, {"NL", 14}, {"FR", 19}};

// The builder of one axis's rows: the axis, its index and the block being built.
class CPrintoutRowBuilder {
public:
  // Keeps a reference to the data, which must outlive the builder. The data's currentAxis must be
  // set before the first command, because each row and the axis heading read it.
  CPrintoutRowBuilder(CAxisDesignController* axis, PrintoutData& data) : m_axis(axis), m_data(data) {}

  void AddCommand(const CLunexString& block, const CLunexString& command, const CLunexString& dataType);

private:
  // The returned reference points into the row vector and holds only until the next row is added,
  // so fill the row before calling anything that appends.
  PrintoutRow& AddRow(const CLunexString& command, const CLunexString& group);
  // The axis's store value of the id, translated, line feeds as blanks; "" without an axis.
  CLunexString GetIdText(const char* id) const;
  // The lines of a controller's report section as rows of the command and group.
  void AddSectionRows(CBaseController* controller, const CLunexString& section, const CLunexString& command,
                      const CLunexString& group);
  CBaseController* GetMotionProfile() const {
    return m_axis != nullptr ? m_axis->GetMotionProfileController() : nullptr;
  }
  void AddBlockHeader(const CLunexString& dataType);
  void AddDataLines(const CLunexString& block, const CLunexString& dataType);
  // The details assistant's rows of the drive block (the data type names it), group = data type.
  void AddDriveRows(const CLunexString& dataType);
  void AddSimpleTitle(const CLunexString& dataType);

  CAxisDesignController* m_axis;
  PrintoutData& m_data;
};

PrintoutRow& CPrintoutRowBuilder::AddRow(const CLunexString& command, const CLunexString& group) {
  PrintoutRow row;
  row.command = command;
  row.group = group;
  // The index leads from the row back to its axis in the data's pairs; the job uses it to find the
  // axis whose drawings belong to the line being printed.
  row.axisIndex = m_data.currentAxis;
  m_data.rows.push_back(std::move(row));
  return m_data.rows.back();
}

CLunexString CPrintoutRowBuilder::GetIdText(const char* id) const {
  if (m_axis == nullptr) return {};
  CLunexString text = GetAppText(m_axis->GetText(id));
  // Line feeds must go because "Drawing Application" joins two of these texts with a line feed;
  // one inside a text would shift the second value away from its label.
  text.Replace('\n', ' ');
  return text;
}

void CPrintoutRowBuilder::AddSectionRows(CBaseController* controller, const CLunexString& section,
                                         const CLunexString& command, const CLunexString& group) {
  if (controller == nullptr) return;
  // The context only lives for this call: the controller writes its lines into it, and
  // AppendLineRows copies them into the printout data.
  CReportContext context;
  // A controller without the section adds no rows.
  (void)controller->WriteReportSection(context, section);
  PrintoutRow templateRow;
  templateRow.command = command;
  templateRow.group = group;
  (void)CLLPrintoutAssistent::AppendLineRows(context.GetRows(), templateRow, m_data);
}

// The heading is the translated text of "Block " plus the data type, with a suffix for three
// kinds. Axis start and motion profile are found as part of the data type, the mechanics only by
// the exact name.
void CPrintoutRowBuilder::AddBlockHeader(const CLunexString& dataType) {
  CLunexString text = GetAppText("Block " + dataType);
  if (dataType.Find("New Axis Start") >= 0) {
    text += " ";
    // The index counts from 0 but the print from 1: the first axis, index 0, gets the suffix " 1".
    text += std::to_string(m_data.currentAxis + 1);
  } else if (dataType.Find("Motion Profile") >= 0) {
    text += " - " + GetIdText("MOTION_PROFILE_ID");
  } else if (dataType == "Mechanics Data") {
    text += " - " + GetIdText("MECHANIC_ID");
  }
  AddRow("Block Header", dataType).values[0] = text;
}

void CPrintoutRowBuilder::AddSimpleTitle(const CLunexString& dataType) {
  if (dataType == "ZWK") {
    CDetailsAssistent* details = m_axis != nullptr ? m_axis->GetDetailsAssistant() : nullptr;
    // Only an assistant that has no drive suppresses this title. Without an axis or without an
    // assistant the row is still added.
    if (details != nullptr && details->GetDrive() == nullptr) return;
  } else if (dataType == "PreferredTypes") {
    // The details assistants give no preferred-types message: no row.
    return;
  }
  AddRow("Simple Title", dataType).values[0] = GetAppText("Title " + dataType);
}

// The block chooses who supplies the lines, and the data type names the section asked of that
// supplier and becomes the rows' group. Any other combination adds nothing.
void CPrintoutRowBuilder::AddDataLines(const CLunexString& block, const CLunexString& dataType) {
  if (m_axis == nullptr) return;
  if (block == "Mechanics Data") {
    AddSectionRows(m_axis->GetMechanicsController(), dataType, "Data Line", dataType);
  } else if (block == "Connection Elements") {
    // The cast gives null both for an axis without mechanics and for a controller of another
    // class; either way the block stays without rows.
    const auto* mechanics = dynamic_cast<const CMechanicsController*>(m_axis->GetMechanicsController());
    ReportRows lines;
    if (mechanics != nullptr && mechanics->WriteConnectionElementsReport(lines)) {
      PrintoutRow templateRow;
      templateRow.command = "Data Line";
      // The group is fixed here, unlike in the other branches, so the data type given with the
      // command has no influence on these rows.
      templateRow.group = "Connection Elements";
      (void)CLLPrintoutAssistent::AppendLineRows(lines, templateRow, m_data);
    }
  } else if (block == "Motion Profile") {
    AddSectionRows(GetMotionProfile(), dataType, "Data Line", dataType);
  } else if ((block == "Selected Drive" && (dataType == "Selected Drive" || dataType == "ZWK")) ||
             block == "Computed Drive Data") {
    AddDriveRows(dataType);
  }
}

void CPrintoutRowBuilder::AddDriveRows(const CLunexString& dataType) {
  // Relies on AddDataLines having checked that there is an axis; a new caller must check it too.
  CDetailsAssistent* details = m_axis->GetDetailsAssistant();
  if (details == nullptr) return;
  DetailsRows lines;
  // A family without rows for the block adds none.
  if (!details->WriteBlock(lines, dataType)) return;
  PrintoutRow templateRow;
  templateRow.command = "Data Line";
  templateRow.group = dataType;
  (void)CLLPrintoutAssistent::AppendLineRows(lines, templateRow, m_data);
}

// Turns one command of a block description into rows. The command strings are data from the
// application shell and must match exactly; an unknown one falls through all branches and adds
// nothing. Most branches store the command in the row unchanged, as the layout receives it in the
// COMMAND field.
void CPrintoutRowBuilder::AddCommand(const CLunexString& block, const CLunexString& command,
                                     const CLunexString& dataType) {
  const CLunexString session = GetSessionPath();
  if (command == "Block Header") {
    AddBlockHeader(dataType);
  } else if (command == "Project Data") {
    if (m_axis == nullptr) return;
    IApplicationShell* shell = GetApplicationShell();
    PrintoutRow& row = AddRow(command, "Project Data");
    row.values[0] = GetAppText("project name");
    row.values[1] = shell != nullptr ? shell->GetProjectName(session) : CLunexString();
    // Only a print of one axis carries the axis name in the project row, in the third and fourth
    // value. With several axes the row stands for the whole project, and "New Axis Data" can name
    // each axis.
    if (m_data.singleAxis) {
      row.values[2] = GetAppText("axis name");
      row.values[3] = m_axis->GetAxisName();
    }
  } else if (command == "New Axis Data") {
    if (m_axis == nullptr) return;
    PrintoutRow& row = AddRow(command, "New Axis Data");
    row.values[0] = GetAppText("axis name");
    row.values[1] = m_axis->GetAxisName();
  } else if (command == "Adress Header") {
    PrintoutRow& row = AddRow(command, "Project Data");
    row.values[0] = GetAppText("UserAdress");
    row.values[1] = GetAppText("OrderingAdress");
  } else if (command == "Adress Data") {
    // One row per address field: the label, then the user's entry, then the sales entry, matching
    // the two column headings of "Adress Header".
    for (const PrintoutAddressField& field : kPrintoutAddressFields) {
      PrintoutRow& row = AddRow(command, "Project Data");
      row.values[0] = GetAppText(field.label);
      row.values[1] = GetStoreText(JoinStoreKey(session, CLunexString("USER.ADDRESS.") + field.key));
      row.values[2] = GetStoreText(JoinStoreKey(session, CLunexString("SALES.ADDRESS.") + field.key));
    }
  } else if (command == "Additional Text") {
    // The stored text may contain both "<br>" and carriage return line feeds. Both end up as one
    // line feed: "a<br>b\r\nc" becomes three lines.
    CLunexString text = GetStoreText(JoinStoreKey(session, "DLGDATA.ADDITIONAL_INFORMATION"));
    (void)text.Replace("<br>", "\n");
    (void)text.Replace("\r\n", "\n");
    AddRow(command, "Project Data").values[0] = GetAppText("AdditionalText") + " \n" + text;
  } else if (command == "Simple Title") {
    AddSimpleTitle(dataType);
  } else if (command == "Motion Profile Title") {
    AddRow(command, dataType).values[0] = GetAppText("Title " + dataType);
  } else if (command == "Data Line") {
    AddDataLines(block, dataType);
  } else if (command == "Table Title4" || command == "Table Data4") {
    if (dataType != "Working Points" || m_axis == nullptr) return;
    // The title and data sections have different names but get the same group, so both kinds of
    // row belong together in the report and differ only in their command.
    AddSectionRows(m_axis->GetMotorSelectionController(),
                   command == "Table Title4" ? "Title Working Points" : "Working Points", command,
                   "Working Points");
  } else if (command == "Table Title6" || command == "Table Title6 Feed Table") {
    // The two rotary knife types are accepted here and again for the table data. For them the same
    // section is requested both times, and only the command tells the title rows from the data
    // rows.
    if (dataType == "Title Motion Profile" || dataType == "Title Feed Table" ||
        dataType == "Rotary Knife Minimal Formatlength" || dataType == "Rotary Knife Maximal Formatlength") {
      AddSectionRows(GetMotionProfile(), dataType, command, dataType);
    }
  } else if (command == "Table Data6" || command == "Table Data6 Feed Table") {
    if (dataType == "Motion Profile" || dataType == "Rotary Knife Minimal Formatlength" ||
        dataType == "Rotary Knife Maximal Formatlength" || dataType == "Feed Table Data") {
      AddSectionRows(GetMotionProfile(), dataType, command, dataType);
    }
  } else if (command == "Table Title8" || command == "Table Data8") {
    // Each command accepts exactly one data type: the title command "Title Motion Profile", the
    // data command "Motion Profile". A crossed pair adds nothing.
    if (dataType == (command == "Table Title8" ? "Title Motion Profile" : "Motion Profile")) {
      AddSectionRows(GetMotionProfile(), dataType, command, dataType);
    }
  } else if (command == "Drawing Application") {
    PrintoutRow& row = AddRow(command, "Application Data");
    // Both values hold two lines in the same order, mechanics first, so each label stands beside
    // its text. Keep the two orders alike.
    row.values[0] = GetAppText("Mechanics") + "\n" + GetAppText("Motion Profile");
    row.values[1] = GetIdText("MECHANIC_ID") + "\n" + GetIdText("MOTION_PROFILE_ID");
  } else if (command == "Empty Line" || command == "Thin Empty Line") {
    AddRow(command, "");
  } else if (command == "Drawing Characteristic Line" || command == "Drawing Motion Profile" ||
             command == "Drawing CPM") {
    // The row has no values; it matters for its command, its group and its axis index, through
    // which the job knows whose diagram to paint.
    AddRow(command, dataType);
  }
}

}  // namespace

CLLPrintoutAssistent::CLLPrintoutAssistent(const CLunexString& printoutMode,
                                           const CLunexString& applicationKey,
                                           std::unique_ptr<IReportEngine> engine)
    : m_job(std::move(engine)), m_printoutMode(printoutMode), m_applicationKey(applicationKey) {
  IApplicationShell* shell = GetApplicationShell();
  // Without a shell the code is empty, which maps to 0. The job is a member already constructed at
  // this point, so its language can be set here.
  SetLanguageCode(shell != nullptr ? shell->GetCurrentLanguage() : CLunexString());
}

int CLLPrintoutAssistent::GetLanguageNumber(const CLunexString& code) {
  for (const PrintoutLanguage& language : kPrintoutLanguages) {
    if (code == language.code) return language.number;
  }
  return 0;
}

void CLLPrintoutAssistent::SetLanguageCode(const CLunexString& code) {
  // A job that cannot be reopened keeps printing in the language it has.
  (void)m_job.SetLanguage(GetLanguageNumber(code));
}

// Works in two steps: the shell names the file for the language and mode, then the path finder
// turns that name into a full path. Only a failure of the second step is logged here; PrepareJob
// logs every empty answer.
CLunexString CLLPrintoutAssistent::GetLayoutFile(const CLunexString& language,
                                                 const CLunexString& printoutMode) {
  IApplicationShell* shell = GetApplicationShell();
  CPathFinder* pathFinder = GetApplicationPathFinder();
  CLunexString file;
  if (shell == nullptr || pathFinder == nullptr ||
      !shell->GetPrintoutLayoutFile(file, language, printoutMode)) {
    return {};
  }
  CLunexString path;
  if (!pathFinder->FindFileInPaths(file, path, 1, nullptr)) {
    QNLogTrace::GetInstance().GetStream() << "CLLPrintoutAssistent::GetLayoutFile() the report layout "
                                          << file << " is not in the program's folders\n";
    return {};
  }
  return path;
}

// The order of the checks decides. Direct selection wins over a selected drive, and a selected
// drive wins over missing parts: an axis with a drive but no mechanics is still "COMPLETE".
CLunexString CLLPrintoutAssistent::GetPrintMode(const CAxisDesignController* axis) {
  if (axis == nullptr) return "NO_MECHANICS";
  if (axis->IsDirectSelection()) return "DIRECT";
  if (axis->HasSelectedDrive()) return "COMPLETE";
  if (axis->GetMechanicsController() == nullptr) return "NO_MECHANICS";
  const CBaseController* profile = axis->GetMotionProfileController();
  const auto* profileController = dynamic_cast<const CMotionProfileController*>(profile);
  // Only a CMotionProfileController can be asked whether it holds a profile. A controller of
  // another class counts as having one, so for it the answer goes on to "NO_DRIVE".
  if (profile == nullptr || (profileController != nullptr && !profileController->HasMotionProfile())) {
    return "NO_MOTION_PROFILE";
  }
  return "NO_DRIVE";
}

// Only the command and group of the template are used; its axis index and values are ignored, and
// the index comes from the data's current axis.
bool CLLPrintoutAssistent::AppendLineRows(const ReportRows& lines, const PrintoutRow& templateRow,
                                          PrintoutData& data) {
  const size_t before = data.rows.size();
  for (const ReportRow& line : lines) {
    PrintoutRow row;
    row.group = templateRow.group;
    row.axisIndex = data.currentAxis;
    // A line of "**TITLE**" and "Motor" becomes a "Simple Title" row with "Motor" as its first
    // value; further entries of such a line are dropped. It keeps the template's group.
    if (!line.empty() && line[0] == "**TITLE**") {
      row.command = "Simple Title";
      if (line.size() > 1) row.values[0] = line[1];
    } else {
      row.command = templateRow.command;
      // Both limits are needed: a short line leaves the remaining values empty, and a long one
      // must not write beyond the row's fixed values.
      for (size_t value = 0; value < line.size() && value < row.values.size(); ++value)
        row.values[value] = line[value];
    }
    data.rows.push_back(std::move(row));
  }
  // Compared with the count at the start, since the data may already hold rows of earlier blocks
  // or axes.
  return data.rows.size() > before;
}

bool CLLPrintoutAssistent::AddAxis(CDrive* drive, CAxisDesignController* axis, PrintoutData& data,
                                   const CLunexString& printoutMode, const CLunexString& applicationKey,
                                   bool singleAxis) {
  // The pair goes in first, even if no row follows, because the rows refer to it by position: the
  // first axis gets index 0, the second 1. Pairs must therefore not be removed or reordered
  // afterwards.
  data.pairs.emplace_back(drive, axis);
  data.singleAxis = singleAxis;
  data.currentAxis = static_cast<int>(data.pairs.size()) - 1;
  IApplicationShell* shell = GetApplicationShell();
  if (shell == nullptr) return !data.rows.empty();
  // Asks for the project blocks only once per print: for a single axis, or for the first of
  // several.
  const bool projectData = singleAxis || data.currentAxis == 0;
  const CLunexString printMode = GetPrintMode(axis);
  std::vector<CLunexString> blocks;
  // No blocks: only the project print's axis start below.
  (void)shell->ReadPrintoutBlocks(blocks, printoutMode, printMode, projectData);
  if (!singleAxis) {
    const bool behindProjectData = !blocks.empty() && blocks.front() == "Project Data";
    // The axis start goes in front of the axis's own blocks but behind the project data: "Project
    // Data", "Mechanics Data" becomes "Project Data", "New Axis Start", "Mechanics Data". Without
    // project data in front it becomes the first block.
    blocks.insert(blocks.begin() + (behindProjectData ? 1 : 0), "New Axis Start");
  }
  CPrintoutRowBuilder builder(axis, data);
  // The motion profile block is looked up by the application key, since its commands depend on the
  // kind of profile; the other blocks go by the printout mode.
  for (const CLunexString& block : blocks) {
    std::vector<std::pair<CLunexString, CLunexString>> commands;
    // A block without commands gives no rows.
    (void)shell->ReadPrintoutBlockDescription(
        commands, block, block == "Motion Profile" ? applicationKey : printoutMode, printMode);
    for (const auto& [command, dataType] : commands) builder.AddCommand(block, command, dataType);
  }
  // Answers for the whole data, so an axis that added nothing still gives true when an earlier one
  // has rows.
  return !data.rows.empty();
}

bool CLLPrintoutAssistent::PrepareJob(CLunexString& layoutFile) {
  IApplicationShell* shell = GetApplicationShell();
  const CLunexString language = shell != nullptr ? shell->GetCurrentLanguage() : CLunexString();
  // The layout is settled before any rows are built, so a missing one ends the print without
  // touching the job's rows.
  layoutFile = GetLayoutFile(language, m_printoutMode);
  if (layoutFile.IsEmpty()) {
    QNLogTrace::GetInstance().GetStream() << "CLLPrintoutAssistent: no report layout of \"" << m_printoutMode
                                          << "\" for the language \"" << language << "\"\n";
    return false;
  }
  PrintoutData data;
  // Null when the controller is not an axis; the print mode is then "NO_MECHANICS", and the row
  // builder copes with the missing axis.
  auto* axis = dynamic_cast<CAxisDesignController*>(m_controller);
  if (AddAxis(static_cast<CDrive*>(m_driveRecord), axis, data, m_printoutMode, m_applicationKey, true)) {
    // A job that cannot be reopened keeps printing in the language it has.
    (void)m_job.SetReportLanguage(language);
    m_job.SetRows(data);
  }
  return true;
}

bool CLLPrintoutAssistent::PrintTo(void* /*target*/) {
  CLunexString layoutFile;
  if (!PrepareJob(layoutFile)) return false;
  m_printing = true;
  // A negative result counts as failure. The flag is set around this call only, so IsPrinting
  // answers true just while the job is at work.
  const int result = m_job.PrintWithDialog(layoutFile, "");
  m_printing = false;
  return result >= 0;
}

bool CLLPrintoutAssistent::PrintCopies(int copies) {
  // The count must reach the job before PrintTo starts it.
  m_job.SetCopies(copies);
  return PrintTo(nullptr);
}

// The options are ignored; this is a plain print.
bool CLLPrintoutAssistent::PrintWith(void* /*options*/) { return PrintTo(nullptr); }

int CLLPrintoutAssistent::Preview(void* /*window*/) {
  CLunexString layoutFile;
  if (!PrepareJob(layoutFile)) return -1;
  m_previewing = true;
  const int result = m_job.PrintPreview(layoutFile, "");
  m_previewing = false;
  return result;
}

// Looks up the layout only and does not call PrepareJob, so no rows are built for it. The
// previewing flag covers this call too.
bool CLLPrintoutAssistent::EditLayout() {
  IApplicationShell* shell = GetApplicationShell();
  const CLunexString layoutFile =
      GetLayoutFile(shell != nullptr ? shell->GetCurrentLanguage() : CLunexString(), m_printoutMode);
  if (layoutFile.IsEmpty()) return false;
  m_previewing = true;
  const int result = m_job.DesignList(layoutFile, "");
  m_previewing = false;
  return result >= 0;
}
