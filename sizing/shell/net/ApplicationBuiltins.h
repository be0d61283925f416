// ApplicationBuiltins.h - the script built-ins of the update check and the motor search.
//
// setUpdateDataToStore(address, name, version, language, path) asks the update server for the
// newest version of the catalogue and writes it below the path; prepareSearch, getMotors,
// searchMotors and stopSearch(path, number or motor type) drive the motor search of the
// session's edited axis (IScriptMotorSearch.h) and write its results below the path. Every path
// is joined to the calling script's session path. The built-ins keep no state and do not check
// the order in which a script calls them.
//
// Below P, the path given:
//   NEWEST_UPDATE_VERSION, SHOW_POPUP ("false")      setUpdateDataToStore
//   STOP_SEARCH ("true"/"false")                     prepareSearch, getMotors, searchMotors
//   MOTOR[i]                                         getMotors (the old list removed first)
//   HEADER[i], RESULTS[r].COUNT, RESULTS[r].ATTRIBUTE[j]
//                                                    a successful searchMotors (the old ones
//                                                    removed first)
//   USER_CANCELLED ("true"/"false")                  searchMotors
//   SELECTED_DRIVE (-1: none), ERROR_FILE (only with a report file)
//                                                    stopSearch
// Without a search for the session the four search built-ins write nothing and answer the
// translation of "SEARCH_INTERNAL_ERROR".
#pragma once

// Registers the five built-ins once (the first call) and keeps them in the program; the number
// of built-ins.
int LinkApplicationScriptBuiltins();
