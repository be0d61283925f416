// CMekastoApplicationShell.h - the shell's answers to the mechanics model.
//
// The default units of the current unit system and the application database's queries, through
// the application catalogue's default units and data server (both the caller's, outliving this
// object). Ending the current axis belongs to the session's drive handler, which is handed in
// as a function; without one nothing happens.
#pragma once

#include <functional>

#include "mechanics/axis/IApplicationShell.h"

class CDefaultUnits;
class AOstryHaldorDataServer;

class CMekastoApplicationShell : public IApplicationShell {
public:
  using CloseAxisFunction = void (*)(const CLunexString& session);

  CMekastoApplicationShell(CDefaultUnits& units, AOstryHaldorDataServer& data)
      : m_units(units), m_data(data) {}
  void SetCloseAxisFunction(CloseAxisFunction closeAxis) { m_closeAxis = closeAxis; }
  // The catalogue's project name of a session; without one the project has no name.
  void SetProjectNameFunction(std::function<CLunexString(const CLunexString&)> projectName) {
    m_projectName = std::move(projectName);
  }

  CLunexString GetDefaultUnit(const CLunexString& dimension) override;
  [[nodiscard]] bool GetMotorSelectionClass(const CLunexString& mechanics, const CLunexString& motionProfile,
                                            CLunexString& motorSelection) override;
  void GetApplicationKinds(bool motionProfiles, CLunexStringList& ids) override;
  void GetApplicationPartners(const CLunexString& id, bool motionProfile,
                              CLunexStringList& partners) override;
  void CloseCurrentAxis(const CLunexString& session) override;
  [[nodiscard]] bool GetElementPictureInfo(const CLunexString& id, const CLunexString& mechanic, int& left,
                                           int& right, CLunexString& picture) override;
  [[nodiscard]] bool ReadTypicalValues(const CLunexString& dimension,
                                       std::vector<CTypicalValue>& rows) override;
  // The rotary-knife combinations are the Mekasto data server's; another server knows none.
  bool IsRotaryKnifeCombinationPossible(bool m2, bool m3, bool m4, bool w2, bool wk1, bool wk2) override;
  [[nodiscard]] bool GetDefaultRotaryKnifeCombination(bool& m2, bool& m3, bool& m4, bool& w2, bool& wk1,
                                                      bool& wk2) override;
  [[nodiscard]] bool GetNextDiagramStep(double& step, double value) override;
  [[nodiscard]] bool GetBitmapInfo(CLunexString& bitmap, int& x, int& y, int& width, int& height,
                                   const CLunexString& id) override;
  // The running application's language, else the serving session's, in capitals ("EN").
  CLunexString GetCurrentLanguage() override;
  [[nodiscard]] bool GetPrintoutLayoutFile(CLunexString& file, const CLunexString& language,
                                           const CLunexString& printoutMode) override;
  [[nodiscard]] bool ReadPrintoutBlocks(std::vector<CLunexString>& blocks, const CLunexString& printoutMode,
                                        const CLunexString& printMode, bool withProjectData) override;
  [[nodiscard]] bool ReadPrintoutBlockDescription(
      std::vector<std::pair<CLunexString, CLunexString>>& commands, const CLunexString& block,
      const CLunexString& printoutMode, const CLunexString& printMode) override;
  CLunexString GetProjectName(const CLunexString& session) override;

private:
  CDefaultUnits& m_units;
  AOstryHaldorDataServer& m_data;
  CloseAxisFunction m_closeAxis = nullptr;
  std::function<CLunexString(const CLunexString&)> m_projectName;
};
