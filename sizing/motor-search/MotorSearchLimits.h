// MotorSearchLimits.h - the bounds the motor search and the motor-type families put on what
// they read from data.
#pragma once
