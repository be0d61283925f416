// LinearLoadTestSupport.h - what the linear-load tests share: a mechanics input set as the
// mechanics page stores it, the number with its unit beside it.
#pragma once

#include "mechanics/controllers/CMechanicsController.h"

inline void SetMechanicsInput(CMechanicsController& mechanics, const char* name, double value,
                              const char* unit) {
  mechanics.SetDouble(name, value);
  mechanics.SetString(CLunexString(name) + "_UNIT", unit);
}
