// ResultsLimits.h - the bounds the results library puts on data from outside.
//
// The legends draw only what the program itself passes in: fixed label keys, colours from the
// presets and a rectangle of the page. No count or size read from a file, a request or the
// database reaches this library, so it holds no bound yet; one goes here, with its reason, when
// such a value first does.
#pragma once
