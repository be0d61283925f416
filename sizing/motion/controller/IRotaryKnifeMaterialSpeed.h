// IRotaryKnifeMaterialSpeed.h - what the rotary knife's cuts-per-minute diagram asks of the axis's
// motor selection: the highest material speed at which its selected drive manages a format
// length. The motor search implements it; the motion core only asks.
#pragma once

class CRotaryKnifeProfileBase;

class IRotaryKnifeMaterialSpeed {
public:
  virtual ~IRotaryKnifeMaterialSpeed() = default;

  // The highest material speed (unit "20") from startSpeed down at which the selected drive
  // manages the format length (metres) of the minimal (true) or maximal format, each try built
  // into the profile controller's profile of that format; 0 when none does, -1 without a profile
  // controller or a selected, valid drive. The caller restores the format's profile.
  [[nodiscard]] virtual double FindMaximumMaterialSpeed(bool minimalFormat, double formatLength,
                                                        double startSpeed,
                                                        CRotaryKnifeProfileBase* profileController) = 0;

protected:
  IRotaryKnifeMaterialSpeed() = default;
  IRotaryKnifeMaterialSpeed(const IRotaryKnifeMaterialSpeed&) = default;
  IRotaryKnifeMaterialSpeed& operator=(const IRotaryKnifeMaterialSpeed&) = default;
};
