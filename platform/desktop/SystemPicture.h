// SystemPicture.h - the system's picture loader for pictures the image library cannot read, and
// the screen's logical resolution.
//
// The desktop platform measures such pictures through its own loader, in HIMETRIC units
// (0.01 mm). The only kind it reads here that the image library does not is the enhanced
// metafile: its header carries the picture frame in exactly those units.
#pragma once

#include <cstdint>
#include <string_view>

// The size of the enhanced metafile in the bytes, in HIMETRIC units: the width and height of the
// frame its header record gives. False (sizes untouched) for bytes that do not start with an
// enhanced-metafile header, and for a frame that is empty, inverted or wider than 32 bits.
[[nodiscard]] bool MeasureSystemPicture(std::string_view bytes, int32_t& widthHimetric,
                                        int32_t& heightHimetric);

// The screen's logical pixels per inch; the headless desktop has the standard 96.
int GetScreenLogicalDpi();
