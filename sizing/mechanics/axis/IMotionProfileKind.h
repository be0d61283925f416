// IMotionProfileKind.h - what the axis asks of its motion-profile controller.
//
// The motion library stands on this one, never the reverse: the axis holds its motion-profile
// controller as a CBaseController and reads its kind through this query, which the
// motion-profile controller base implements.
#pragma once

#include "foundation/text/CLunexString.h"

class IMotionProfileKind {
public:
  virtual ~IMotionProfileKind() = default;
  // "LINEAR", "ROTARY_KNIFE", "RELATIVE_POT", "ROLL_FEED_INTERMITTED", "FLYING_CUTOFF" or "WINDER".
  virtual CLunexString GetProfileKind() const = 0;
};
