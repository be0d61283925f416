// ICalculatorOwner.h - what the calculators and the typical-value lists ask of the mechanics
// page that owns them: the presets of a calculator and the line a chosen typical value goes to.
// The mechanics controller implements it; the calculators know no more of it than this.
#pragma once

#include "foundation/text/CLunexString.h"
#include "mechanics/calculators/CBaseCalculatorAssistent.h"

class ICalculatorOwner {
public:
  // Which calculator value of the kind is supplied by which line; false: no preset.
  [[nodiscard]] virtual bool GetCalculatorInputs(CalculatorInputs& inputs, int calculatorKind) const = 0;
  // The line that takes the value chosen from the typical-value list; false: none.
  [[nodiscard]] virtual bool GetTypicalValueTarget(CCalculatorValue& target, const CLunexString& list,
                                                   const CLunexString& id) const = 0;

protected:
  // Never deleted through this interface: its owner's life is the controller's.
  ~ICalculatorOwner() = default;
};
