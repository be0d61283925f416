// CLL16PrvAppearance.h - the preview appearance of a report job: five settings of the engine's
// preview and the handle of the job it belongs to.
//
// The settings are 100 and then four that are not set (-1); the program never changes them, and
// nothing reads them here, where the preview is the PDF file the browser shows. The job handle
// is -1 until a job opens; the report engine's wrapper hands it over whenever it opens one.
#pragma once

#include <array>

class CLL16PrvAppearance {
public:
  static constexpr int kNotSet = -1;

  CLL16PrvAppearance() = default;
  virtual ~CLL16PrvAppearance() = default;
  CLL16PrvAppearance(const CLL16PrvAppearance&) = default;
  CLL16PrvAppearance& operator=(const CLL16PrvAppearance&) = default;

  const std::array<int, 5>& GetSettings() const { return m_settings; }
  int GetJobHandle() const { return m_jobHandle; }
  void SetJobHandle(int job) { m_jobHandle = job; }

private:
  std::array<int, 5> m_settings{100, kNotSet, kNotSet, kNotSet, kNotSet};
  int m_jobHandle = kNotSet;
};
