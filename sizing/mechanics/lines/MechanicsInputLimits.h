// MechanicsInputLimits.h - the one table of what a number typed on a mechanics page may be.
//
// Every input line of every mechanics kind, connection element and motor is looked up here by
// its id (an element's line id without its "_<number>" ending). A typed text must read as a
// number (a decimal comma is read as a point; the sign is dropped, as the page always did), an
// empty field is never read as 0, and where the load divides by a value or an efficiency scales
// it, the table bounds it. A refused text leaves the line's value as it was and gives a message
// that names the line and the values it takes, in the page's language. A line the table marks
// required must hold a value within its bounds before the page lets the user go on.
#pragma once

#include "foundation/text/CLunexString.h"

class MechanicsDataLines;

enum class EInputCheck { Accepted, Empty, NotANumber, OutOfRange };

// The bounds of one line's value, read in the limit's unit (empty: the number as typed).
struct SInputLimit {
  const char* id;
  const char* unit;
  double minimum;
  bool minimumIncluded;
  bool hasMaximum;
  double maximum;
  // Must be within the bounds before "Next" (its default, 0, is not).
  bool required;
  // A count: only whole numbers.
  bool whole;
  // The translation key of the values the line takes ("a number greater than 0").
  const char* rangeText;
};

// The limit of the line id, or null for a line without bounds (any number is taken).
const SInputLimit* FindInputLimit(const CLunexString& lineId);

// The typed text of the line, posted in the unit: its number without sign on Accepted.
[[nodiscard]] EInputCheck CheckTypedInput(const CLunexString& lineId, const CLunexString& typed,
                                          const CLunexString& unit, double& number);
// Whether the number (in the unit) lies within the line's bounds; true for a line without any.
[[nodiscard]] bool IsWithinInputLimit(const CLunexString& lineId, double number, const CLunexString& unit);

// The message of a refused input of the line labelled label, in the current language.
CLunexString MakeInputMessage(EInputCheck check, const CLunexString& lineId, const CLunexString& label);
// The message of a required line whose value is missing or outside its bounds.
CLunexString MakeRequiredInputMessage(const CLunexString& lineId, const CLunexString& label);

// The first required line of the collection whose value is missing or outside its bounds: false
// and its message; true when every required line holds a value within its bounds.
[[nodiscard]] bool CheckRequiredLines(const MechanicsDataLines& lines, CLunexString& message);
