// LogFolder.h - where a log or trace file goes when its own folder refuses it.
//
// Call logs and traces are written beside the program or in the working folder. A folder the
// user may not write to (a program installed read-only, a read-only working folder) would leave
// them unwritten, so such a file goes to the per-user state folder "<state>/mekasto/" instead
// ($XDG_STATE_HOME, else ~/.local/state), made with mode 0700 because traces name the servers and
// files the user worked with.
#pragma once

#include <string>

// The folder, ending in "/", in which the file named fileName is to be written: folder itself
// when the file can be opened for appending there (which creates it); otherwise the per-user
// state folder, with moved set. folder itself, moved clear, when the state folder cannot be made
// either. An empty folder stands for the working folder ("./").
std::string ChooseLogFolder(const std::string& folder, const std::string& fileName, bool& moved);
