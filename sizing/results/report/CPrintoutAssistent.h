// CPrintoutAssistent.h - what the details pages ask of the printouts.
//
// The one implementation lives with the printouts; the details pages get it from their
// factory, set their context, print and delete it. The context pointers are the caller's and
// must outlive the print.
#pragma once

class CBaseController;

class CPrintoutAssistent {
public:
  virtual ~CPrintoutAssistent() = default;
  // False, nothing changed, without a controller; otherwise the four pointers are kept.
  [[nodiscard]] virtual bool SetContext(CBaseController* controller, void* driveRecord,
                                        void* selectedDriveData, void* extraData);

  // Prints to the target; null is the default printer.
  [[nodiscard]] virtual bool PrintTo(void* target) = 0;
  [[nodiscard]] virtual bool PrintCopies(int copies) = 0;
  [[nodiscard]] virtual bool PrintWith(void* options) = 0;
  [[nodiscard]] virtual int Preview(void* window) = 0;
  // Whether the implementation's first or second print run is going on.
  virtual bool IsPrinting() const = 0;
  virtual bool IsPreviewing() const = 0;

  // PrintTo the default printer.
  [[nodiscard]] bool Print() { return PrintTo(nullptr); }

protected:
  CBaseController* m_controller = nullptr;
  void* m_driveRecord = nullptr;
  void* m_selectedDriveData = nullptr;
  void* m_extraData = nullptr;
};
