// IDirectSelectionServices.h - what the direct drive selection and the motor search ask of the
// application shell: the catalogue's default column headers of a list, the program configuration's
// preselection switch, the preselection of motor types by the working points' maxima, and the end of a
// selection (the axis taken into the project's drive list).
//
// The shell installs its answer at start-up. Until one is installed there are no default
// headers, no preselection, and finishing a selection does nothing beyond the page's own
// values.
#pragma once

#include <cstdint>

#include "foundation/text/CLunexString.h"

class ABaseFilter;
class CCorvaneParameters;
class CLunexStringList;

class IDirectSelectionServices {
public:
  virtual ~IDirectSelectionServices() = default;
  // The catalogue's default column headers of the list's drives into headers; false without.
  [[nodiscard]] virtual bool ReadDefaultHeaders(CLunexStringList& headers, const CLunexString& listName) = 0;
  // The same for the list's full motor search (the axis's load searched for); false without.
  [[nodiscard]] virtual bool ReadSearchHeaders(CLunexStringList& headers, const CLunexString& listName);
  // The program configuration's switch "USE_PRESELECTION".
  virtual bool UsePreselection() = 0;
  // The motor types of the list that can reach the three maxima, joined with ':' into motors;
  // 0 or below to go on, 1 to 3 when the maximum, the rated value or both cannot be reached.
  virtual int32_t PreselectMotors(const CCorvaneParameters& parameters, const ABaseFilter& filter,
                                  CLunexString& motors, const CLunexStringList& motorTypes, double maximum,
                                  double shortTime, double continuous) = 0;
  // Commits the axis being edited in the session into the project's drive list, marks the
  // project modified and sets the stage "SELECTION_FINISHED".
  virtual void FinishSelection(const CLunexString& session) = 0;
};

// The installed answer, null before start-up; not owned.
IDirectSelectionServices* GetDirectSelectionServices();
void SetDirectSelectionServices(IDirectSelectionServices* services);

// The progress of a direct search or a motor search, shown by the shell (a window in the local mode, a state
// the front end polls otherwise). The handler is given one; without one the search shows nothing and is never
// cancelled.
class IDirectSelectionProgress {
public:
  virtual ~IDirectSelectionProgress() = default;
  // A new progress: title, main text and cancel text, range 1 at position 0, cancelling off;
  // a progress still running is finished first.
  virtual void Prepare(const CLunexString& title, const CLunexString& text,
                       const CLunexString& cancelText) = 0;
  virtual void SetRange(int32_t maximum) = 0;
  virtual void SetPosition(int32_t position) = 0;
  virtual void SetText(const CLunexString& text) = 0;
  virtual void EnableCancel(bool enable) = 0;
  // Shows the progress over the main window.
  virtual void Show() = 0;
  // Whether the user asked to cancel.
  virtual bool IsCancelled() = 0;
  // The progress is over; the window goes.
  virtual void Stop() = 0;
  // One step of a staged search shown with its text: range 1 at position 0.
  void ShowStep(const CLunexString& text);
};

// The installed progress the controller gives its handlers, null before start-up; not owned.
IDirectSelectionProgress* GetDirectSelectionProgress();
void SetDirectSelectionProgress(IDirectSelectionProgress* progress);
