// CQNDimension.h - a container of the units of one physical dimension, converting between them.
//
// Each entry is a unit object (CUnitInProfile) keyed by the unit name, read and written through
// its named values "CVTFAK" (the conversion factor) and "CVTCONST" (the conversion constant). A
// value x in a unit is (x + constant) x factor in the dimension's reference unit, and back
// x = reference / factor - constant. A unit without an entry converts by identity.
#pragma once

#include "catalogue/objects/CQNContainer.h"
#include "catalogue/units/UnitConversion.h"

class IQNDimension {
public:
  virtual ~IQNDimension() = default;
  virtual IQNDimension* Clone() const = 0;
  // (x + constant) x factor of the unit; x unchanged for a unit without entry.
  virtual double ToBase(double x, const CLunexString& unit) = 0;
  // x / factor - constant; the largest double when the factor is 0; x unchanged for a unit
  // without entry.
  virtual double FromBase(double x, const CLunexString& unit) = 0;
  // x itself when the two names are equal, else FromBase(ToBase(x, from), to).
  virtual double Convert(double x, const CLunexString& fromUnit, const CLunexString& toUnit) = 0;
  // The three answer false for a unit without entry.
  [[nodiscard]] virtual bool GetFactors(const CLunexString& unit, double& factor, double& constant) = 0;
  [[nodiscard]] virtual bool SetFactor(const CLunexString& unit, double factor) = 0;
  [[nodiscard]] virtual bool SetConstant(const CLunexString& unit, double constant) = 0;

protected:
  IQNDimension() = default;
  IQNDimension(const IQNDimension&) = default;
  IQNDimension& operator=(const IQNDimension&) = default;
};

class CQNDimension : public CQNContainer, public IQNDimension, private IUnitFactorSource {
public:
  CQNDimension() = default;
  CQNDimension(const CQNDimension& other) = default;
  CQNDimension& operator=(const CQNDimension&) = delete;
  ~CQNDimension() override = default;

  CQNDimension* Clone() const override { return new CQNDimension(*this); }
  int GetTypeId() const override { return kObjTypeDimension; }

  double ToBase(double x, const CLunexString& unit) override;
  double FromBase(double x, const CLunexString& unit) override;
  double Convert(double x, const CLunexString& fromUnit, const CLunexString& toUnit) override;
  [[nodiscard]] bool GetFactors(const CLunexString& unit, double& factor, double& constant) override;
  [[nodiscard]] bool SetFactor(const CLunexString& unit, double factor) override;
  [[nodiscard]] bool SetConstant(const CLunexString& unit, double constant) override;

private:
  // GetFactors, for the shared conversion.
  bool FindUnitFactors(const CLunexString& unit, double& factor, double& constant) override;
  // The unit object of the name, null when the entry is missing or holds no object.
  IQNObject* FindUnit(const CLunexString& unit) const;
};
