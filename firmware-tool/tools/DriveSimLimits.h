// DriveSimLimits.h - the bounds of the simulated drive and its program marlo-drive-sim.
#pragma once

// The longest run of the simulated drive program (marlo-drive-sim), in seconds: a test that never
// stops it does not leave it serving a pseudo-terminal for ever.
inline constexpr int kMaxDriveSimSeconds = 3600;
