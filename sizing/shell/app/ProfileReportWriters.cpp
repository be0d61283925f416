// ProfileReportWriters.cpp - the profile reports' document over the rich-edit control.
#include "shell/app/ProfileReportWriters.h"

#include "mechanics/axis/CAxisDesignController.h"
#include "profiles/editor/CIntermediateLinearController.h"
#include "profiles/editor/IRichTextDocument.h"
#include "shell/richedit/COwnRichEditCtrl.h"

namespace {

// Lets the profile reports write through the rich-edit control. The adapter passes each document
// call on to a control it does not own, so the control must outlive it. WriteProfileReportFile
// uses it on a control of its own and streams the result out as RTF, while AppendLinearJerkReport
// uses it on the caller's control.
class CRichEditReportDocument : public IRichTextDocument {
public:
  explicit CRichEditReportDocument(COwnRichEditCtrl& control) : m_control(control) {}
  void SetTabStops(const std::vector<double>& millimetres) override { m_control.SetTabStops(millimetres); }
  void SetBold(bool on) override { (void)m_control.SetBold(on); }
  void SetUnderline(bool on) override { (void)m_control.SetUnderline(on); }
  void IncreaseFontSize() override { (void)m_control.IncreaseFontSize(); }
  void DecreaseFontSize() override { (void)m_control.DecreaseFontSize(); }
  void AppendLine(const CLunexString& text) override { m_control.AppendLine(text); }
  void AppendEmptyLine() override { m_control.AppendEmptyLine(); }

private:
  COwnRichEditCtrl& m_control;
};

bool WriteProfileReportFile(const CLunexString& path, const std::function<void(IRichTextDocument&)>& filler) {
  // The hidden control a report is rendered in: Arial 10 pt, as every report of the program.
  COwnRichEditCtrl control;
  RichEditFont font;
  font.faceName = "Arial";
  // Points become pixels at 72 points to the inch. Multiplying first keeps the precision: at 96
  // pixels per inch, -960 / 72 gives about -13.
  font.heightPixels = -10 * COwnRichEditCtrl::kScreenPixelsPerInch / 72;
  control.SetDefaultFont(font);
  CRichEditReportDocument document(control);
  filler(document);
  return control.StreamOutRtf(path);
}

}  // namespace

void AppendLinearJerkReport(COwnRichEditCtrl& control, const CBaseController* controller) {
  // An axis is replaced by its motion-profile controller; if that is null, the next cast yields
  // null too and nothing is appended.
  if (const auto* axis = dynamic_cast<const CAxisDesignController*>(controller))
    controller = axis->GetMotionProfileController();
  const auto* linear = dynamic_cast<const CIntermediateLinearController*>(controller);
  if (linear == nullptr) return;
  CRichEditReportDocument document(control);
  CIntermediateLinearController::WriteJerkDataText(document, linear);
}

void InstallProfileReportWriters() {
  // Both hooks are free functions without captured state, so no object has to be kept alive for
  // them.
  SetRichTextFileWriter(&WriteProfileReportFile);
  COwnRichEditCtrl::SetJerkReportAppender(&AppendLinearJerkReport);
}
