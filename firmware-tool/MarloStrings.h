// MarloStrings.h - the firmware tool's string table: every text of its own, German and English.
//
// A text is addressed by its id: German texts have the ids 1-999, English texts the same id plus
// 1000, and a text is always fetched as language * 1000 + id (0 German, 1 English), so another
// language finds nothing. A missing entry reads as an empty text. The ids 1 (the maker marker of
// new module headers) and 2 (the current header version) are read without the language offset.
#pragma once

#include <string>
#include <string_view>

// The language numbers of the settings.
inline constexpr int kMarloGerman = 0;
inline constexpr int kMarloEnglish = 1;

// Ids of the texts the image model itself uses.
inline constexpr int kMarloTextMarker = 1;
inline constexpr int kMarloTextHeaderVersion = 2;
inline constexpr int kMarloTextWrongImageFormat = 6;
inline constexpr int kMarloTextBeyondLength = 90;
inline constexpr int kMarloTextStartAddressTooHigh = 92;
inline constexpr int kMarloTextWrongFileFormat = 93;
inline constexpr int kMarloTextFileDamaged = 94;
inline constexpr int kMarloTextInvalidLength = 616;
inline constexpr int kMarloTextCannotCreateFile = 666;
inline constexpr int kMarloTextFileMissing = 708;
inline constexpr int kMarloTextLengthTooSmall = 710;

// The text of id in language (see above); empty when the table has none.
std::string_view GetMarloText(int language, int id);
// The same text with every accelerator mark "&" removed (for hints and memo lines).
std::string GetMarloTextWithoutAccelerators(int language, int id);
// One of the two fixed entries (1, 2), read without the language offset.
std::string_view GetMarloFixedText(int id);
