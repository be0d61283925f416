// ProfileClasses.h - the entry of the profile editors into the motion core's class table.
#pragma once

// Makes the motion core create this library's linear phase for kind 1, its rotative phase for
// kind 2 and its assistants for their ids, in place of the core's stand-ins. Called once at
// start-up, before any profile is loaded; calling it again changes nothing.
void RegisterProfileClasses();
