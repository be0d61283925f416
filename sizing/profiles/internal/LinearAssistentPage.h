// LinearAssistentPage.h - what the linear assistants share: their page keys, the phases they
// generate and the way they report a refusal.
#pragma once

#include <memory>
#include <vector>

#include "foundation/text/CLunexString.h"

class AMotionPhase;
class ALinearMotionProfileAssistent;
struct PhaseKinematics;

// The page variable "DLGDATA.DLGVARS.IDD_MOTION_PROFILE.<name><suffix>" without the root.
CLunexString LinearAssistentKey(const char* name, const char* suffix);

// Name, law, direction, feed force and additional mass between the block and the page.
void ReadLinearAssistentCommon(ALinearMotionProfileAssistent& assistent, const CLunexString& root,
                               const char* suffix);
void WriteLinearAssistentCommon(const ALinearMotionProfileAssistent& assistent, const CLunexString& root,
                                const char* suffix);
// Time, distance, acceleration and speed with their flags ("_CHECKED" after the key): read, the
// value whether or not its flag is set; written, the value and "true" when given, else "0" and
// "false".
void ReadLinearAssistentGivenValues(ALinearMotionProfileAssistent& assistent, const CLunexString& root,
                                    const char* suffix);
void WriteLinearAssistentGivenValues(const ALinearMotionProfileAssistent& assistent, const CLunexString& root,
                                     const char* suffix);

// The flags a generated phase receives.
struct GeneratedPhaseFlags {
  bool time;
  bool distance;
  bool speed;
  bool acceleration;
};

// A new linear phase of the assistant's name, law, direction, feed force and additional mass
// with the type and the values (time "16", distance "3", acceleration "81", end speed "20").
std::unique_ptr<AMotionPhase> MakeGeneratedPhase(const ALinearMotionProfileAssistent& assistent,
                                                 const char* type, double time, double distance,
                                                 double acceleration, double endSpeed,
                                                 GeneratedPhaseFlags flags);

// A refused input: one log line with the message id and, when asked, the text as the linear
// profile page's error message. Answers false.
bool RefuseLinearAssistent(const char* assistent, const CLunexString& messageId, const CLunexString& text,
                           bool showMessages);
// RefuseLinearAssistent with the translation of the message id.
bool RefuseLinearAssistent(const char* assistent, const CLunexString& messageId, bool showMessages);

// The checks the three assistants share, in their order: a negative feed force, then the given
// distance, time, acceleration and speed that are not above 0 ("MSG_FEED_FORCE_NEGATIVE",
// "MSG_NO_DISTANCE", "MSG_NO_TIME", "MSG_NO_ACCELERATION", "MSG_NO_VELOCITY"). The message id of
// the first failure, empty when there is none.
CLunexString CheckFeedForce(const ALinearMotionProfileAssistent& assistent);
CLunexString CheckGivenValuesPositive(const PhaseKinematics& record);
