// ColorSetting.h - a bar colour: one solid colour or a two-sided gradient.
//
// Colours are Windows colour values (0x00BBGGRR). The INI form keeps the kind as "Solid" or
// "Gradient" and the colours as decimal integers; the store form keeps "SOLID" or "GRADIENT" and
// the colours as RRGGBB texts.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/text/CLunexString.h"

class CIniFile;

struct ColorSetting {
  static constexpr int kSolid = 0;
  static constexpr int kGradient = 1;

  uint32_t solidColor = 0;
  uint32_t gradientStart = 0;
  uint32_t gradientEnd = 0xFFFFFF;
  // The share of the bar up to the gradient's middle colour, 0..1.
  double middle = 0.3;
  int kind = kGradient;

  // The section becomes the given one; the keys are the prefix followed by "ColorStatus",
  // "ColorSolid", "Middle", "ColorGradientStart" and "ColorGradientEnd". A missing
  // "ColorStatus" reads as "Solid"; any other text than "Solid" or "Gradient" gives false and
  // leaves the setting as it was.
  [[nodiscard]] static bool ReadFromIni(CIniFile& ini, const CLunexString& section,
                                        const CLunexString& prefix, ColorSetting& setting);
  // False when a write failed.
  [[nodiscard]] static bool WriteToIni(CIniFile& ini, const CLunexString& section, const CLunexString& prefix,
                                       const ColorSetting& setting);
  // The store form below the prefix: COLORSTATUS, then COLOR_SOLID, or MIDDLE,
  // COLOR_GRADIENT_START and COLOR_GRADIENT_END. True.
  static bool WriteToStore(const ColorSetting& setting, const CLunexString& prefix);
  // The store form's keys and texts in that order, each handed to write.
  static void ForEachStoreValue(
      const ColorSetting& setting, const CLunexString& prefix,
      const std::function<void(const CLunexString& key, const CLunexString& text)>& write);
};
