// LinearAssistentPage.h - what the linear and the rotative assistants share: their page keys,
// the phases they generate (the one-third trapeze's three among them), the flying cut-off's
// return stroke and the way they report a refusal. The two kinds differ only in the
// page (the linear or the rotative profile page, whose error line is page 0 or 1) and in the
// names of distance (angle), acceleration and loads (feed force and mass, torque and inertia).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/text/CLunexString.h"

class AMotionPhase;
class ALinearMotionProfileAssistent;
class ARotativeMotionProfileAssistent;
struct PhaseKinematics;

// The page variable "DLGDATA.DLGVARS.IDD_MOTION_PROFILE.<name><suffix>" without the root; the
// rotative one below "DLGDATA.DLGVARS.IDD_MOTION_PROFILE_ROTATIVE.".
CLunexString LinearAssistentKey(const char* name, const char* suffix);
CLunexString RotativeAssistentKey(const char* name, const char* suffix);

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
// The same for a rotative assistant: torque and additional inertia; time, angle, angular
// acceleration and speed.
void ReadRotativeAssistentCommon(ARotativeMotionProfileAssistent& assistent, const CLunexString& root,
                                 const char* suffix);
void WriteRotativeAssistentCommon(const ARotativeMotionProfileAssistent& assistent, const CLunexString& root,
                                  const char* suffix);
void ReadRotativeAssistentGivenValues(ARotativeMotionProfileAssistent& assistent, const CLunexString& root,
                                      const char* suffix);
void WriteRotativeAssistentGivenValues(const ARotativeMotionProfileAssistent& assistent,
                                       const CLunexString& root, const char* suffix);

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

// A new rotative phase of the assistant's name, law, direction, torque and additional inertia
// with the type and the values (time "16", angle "70", angular acceleration "85", end speed "63").
std::unique_ptr<AMotionPhase> MakeGeneratedRotativePhase(const ARotativeMotionProfileAssistent& assistent,
                                                         const char* type, double time, double angle,
                                                         double acceleration, double endSpeed,
                                                         GeneratedPhaseFlags flags);

// Makes a generated phase of one kind from the type and the values (time, distance or angle,
// acceleration, end speed in the kind's calculation units).
using GeneratedPhaseMaker = std::function<std::unique_ptr<AMotionPhase>(
    const char* type, double time, double distance, double acceleration, double endSpeed,
    GeneratedPhaseFlags flags)>;

// The one-third trapeze of the record from startSpeed: an ACCELERATE to the top speed, a
// CONSTANT and a BRAKE back to startSpeed, a third of the time each, with time and distance
// given; appended to phases.
void AppendOneThirdTrapezePhases(const PhaseKinematics& record, double startSpeed,
                                 const GeneratedPhaseMaker& makePhase,
                                 std::vector<std::unique_ptr<AMotionPhase>>& phases);

// The given values of a flying cut-off's return stroke besides its distance.
struct ReturnStrokeGivenFlags {
  bool acceleration;
  bool speed;
  bool time;
};

// The flying cut-off's return stroke: the assistant runs down with the distance and the flagged
// values given, from standstill; its phases are appended. False as CreatePhases answers.
[[nodiscard]] bool RunReturnStroke(ALinearMotionProfileAssistent& assistent,
                                   std::vector<std::unique_ptr<AMotionPhase>>& phases,
                                   ReturnStrokeGivenFlags given);

// A refused input: one log line with the message id and, when asked, the text as the linear
// profile page's error message. Answers false.
bool RefuseLinearAssistent(const char* assistent, const CLunexString& messageId, const CLunexString& text,
                           bool showMessages);
// RefuseLinearAssistent with the translation of the message id.
bool RefuseLinearAssistent(const char* assistent, const CLunexString& messageId, bool showMessages);
// The same on the rotative profile page's error line.
bool RefuseRotativeAssistent(const char* assistent, const CLunexString& messageId, const CLunexString& text,
                             bool showMessages);
bool RefuseRotativeAssistent(const char* assistent, const CLunexString& messageId, bool showMessages);

// The checks the three assistants share, in their order: a negative feed force, then the given
// distance, time, acceleration and speed that are not above 0 ("MSG_FEED_FORCE_NEGATIVE",
// "MSG_NO_DISTANCE", "MSG_NO_TIME", "MSG_NO_ACCELERATION", "MSG_NO_VELOCITY"). The message id of
// the first failure, empty when there is none.
CLunexString CheckFeedForce(const ALinearMotionProfileAssistent& assistent);
CLunexString CheckGivenValuesPositive(const PhaseKinematics& record);
// "MSG_FEED_TORQUE_NEGATIVE" for a torque below 0 ("37"), else empty.
CLunexString CheckTorque(const ARotativeMotionProfileAssistent& assistent);
