// CMekastoApplicationShell.cpp - the mechanics model's questions answered by the shell's servers.
#include "shell/app/CMekastoApplicationShell.h"

#include <utility>
#include <vector>

#include "foundation/text/CLunexStringList.h"
#include "host/app/CQuindleUIApp.h"
#include "mechanics/framework/PageUtilities.h"
#include "shell/data/AOstryHaldorDataServer.h"
#include "shell/data/CDefaultUnits.h"
#include "shell/data/CMekastoDataServer.h"
#include "shell/data/TextRows.h"
#include "shell/internal/SessionPage.h"

// Answers the mechanics model's questions by passing them to the default units, the data server or
// one of two callbacks, and reshapes the results for the caller, for instance from the data
// layer's lists into standard vectors. Some queries fill a local first, so a failure leaves the
// caller's output alone, while the vector readers clear their output before asking. The
// rotary-knife and bitmap queries belong to CMekastoDataServer and need a downcast. Both callbacks
// may be unset and are tested before the call.
CLunexString CMekastoApplicationShell::GetDefaultUnit(const CLunexString& dimension) {
  return m_units.GetUnit(dimension);
}

bool CMekastoApplicationShell::GetMotorSelectionClass(const CLunexString& mechanics,
                                                      const CLunexString& motionProfile,
                                                      CLunexString& motorSelection) {
  // The server writes into a local, so motorSelection keeps the caller's value when the query
  // fails, whatever the server put into its output by then.
  CLunexString found;
  if (!m_data.GetMotorSelection(found, mechanics, motionProfile)) return false;
  motorSelection = found;
  return true;
}

void CMekastoApplicationShell::GetApplicationKinds(bool motionProfiles, CLunexStringList& ids) {
  // Always true; no rows leave the list empty.
  (void)m_data.ReadApplicationIds(ids, motionProfiles);
}

void CMekastoApplicationShell::GetApplicationPartners(const CLunexString& id, bool motionProfile,
                                                      CLunexStringList& partners) {
  // Always true; no rows leave the list empty.
  (void)m_data.ReadApplicationSelection(partners, id, motionProfile);
}

void CMekastoApplicationShell::CloseCurrentAxis(const CLunexString& session) {
  if (m_closeAxis != nullptr) m_closeAxis(session);
}

bool CMekastoApplicationShell::GetElementPictureInfo(const CLunexString& id, const CLunexString& mechanic,
                                                     int& left, int& right, CLunexString& picture) {
  return m_data.GetConnectionElementPicture(left, right, picture, id, mechanic);
}

bool CMekastoApplicationShell::ReadTypicalValues(const CLunexString& dimension,
                                                 std::vector<CTypicalValue>& rows) {
  // Cleared before the query, so a dimension without rows cannot show those of the one asked
  // before.
  rows.clear();
  CTextTripleList values;
  // No rows leave the list empty; the answer below says so.
  (void)m_data.ReadTypicalValues(values, dimension);
  // The reference is not const because the three texts are moved out of the local list, which is
  // dropped right after.
  for (CTextTriple& value : values) {
    rows.push_back({std::move(value.first), std::move(value.second), std::move(value.third)});
  }
  return !rows.empty();
}

bool CMekastoApplicationShell::IsRotaryKnifeCombinationPossible(bool m2, bool m3, bool m4, bool w2, bool wk1,
                                                                bool wk2) {
  // The pointer form of dynamic_cast gives null for another server type instead of throwing, and
  // the && then answers false without a call.
  auto* data = dynamic_cast<CMekastoDataServer*>(&m_data);
  return data != nullptr && data->IsRotaryKnifeCombinationPossible(m2, m3, m4, w2, wk1, wk2);
}

bool CMekastoApplicationShell::GetDefaultRotaryKnifeCombination(bool& m2, bool& m3, bool& m4, bool& w2,
                                                                bool& wk1, bool& wk2) {
  // With another server type the six flags keep the values the caller passed in, so they mean
  // something only after a true answer.
  auto* data = dynamic_cast<CMekastoDataServer*>(&m_data);
  return data != nullptr && data->GetDefaultRotaryKnifeCombination(m2, m3, m4, w2, wk1, wk2);
}

bool CMekastoApplicationShell::GetBitmapInfo(CLunexString& bitmap, int& x, int& y, int& width, int& height,
                                             const CLunexString& id) {
  auto* data = dynamic_cast<CMekastoDataServer*>(&m_data);
  return data != nullptr && data->GetArrangementBitmap(bitmap, x, y, width, height, id);
}

bool CMekastoApplicationShell::GetNextDiagramStep(double& step, double value) {
  // As with the motor selection, step changes only on success.
  double found = 0;
  if (!m_data.GetNextDiagramStep(found, value)) return false;
  step = found;
  return true;
}

CLunexString CMekastoApplicationShell::GetCurrentLanguage() {
  CQuindleUIApp* app = CQuindleUIApp::GetRunningApp();
  CLunexString language = app != nullptr ? app->GetCurrentLanguage() : CLunexString();
  // The session is asked only when there is no running application or it names no language. If
  // both are silent, the result is an empty text.
  if (language.IsEmpty()) language = SessionText(GetSessionPath(), "QNCURRENTLANGUAGE");
  // The database's printout rows name languages as "EN", "DE".
  language.MakeUpper();
  return language;
}

bool CMekastoApplicationShell::GetPrintoutLayoutFile(CLunexString& file, const CLunexString& language,
                                                     const CLunexString& printoutMode) {
  // Emptied first, so a file name from an earlier call cannot pass for the answer to this one.
  file.Empty();
  return m_data.GetPrintoutFormular(file, language, printoutMode);
}

bool CMekastoApplicationShell::ReadPrintoutBlocks(std::vector<CLunexString>& blocks,
                                                  const CLunexString& printoutMode,
                                                  const CLunexString& printMode, bool withProjectData) {
  blocks.clear();
  CLunexStringList found;
  // The server takes printMode before printoutMode, the reverse of this method's own order. Both
  // are texts, so a swap would still compile.
  if (!m_data.ReadPrintoutBlocks(found, printMode, printoutMode, withProjectData)) return false;
  for (int block = 0; block < found.GetSize(); ++block) blocks.push_back(found.GetAt(block));
  // A query that succeeds without rows also answers false, so true promises at least one block.
  return !blocks.empty();
}

bool CMekastoApplicationShell::ReadPrintoutBlockDescription(
    std::vector<std::pair<CLunexString, CLunexString>>& commands, const CLunexString& block,
    const CLunexString& printoutMode, const CLunexString& printMode) {
  commands.clear();
  CTextPairList found;
  // The two modes change places here too, as in ReadPrintoutBlocks.
  if (!m_data.ReadPrintoutBlockDescription(found, block, printMode, printoutMode)) return false;
  for (const CTextPair& pair : found) commands.emplace_back(pair.first, pair.second);
  return !commands.empty();
}

CLunexString CMekastoApplicationShell::GetProjectName(const CLunexString& session) {
  // Calling an empty std::function would throw std::bad_function_call, hence the test.
  return m_projectName ? m_projectName(session) : CLunexString();
}
