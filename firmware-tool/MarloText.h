// MarloText.h - the small text and file tests the main window's parts share.
//
// Switches, parameter files and typed fields are compared in ASCII upper case and without the
// blanks and tabs around them; the locale never takes part.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// text with a-z made A-Z; every other byte as it stands.
std::string MarloUpper(std::string_view text);
// text without the blanks and tabs at both ends.
std::string MarloTrim(std::string_view text);
// The items of a comma-separated list, each trimmed; empty items are dropped.
std::vector<std::string> MarloSplitList(std::string_view list);
// The value of one hex digit (0-9, A-F, a-f); -1 for any other character.
int MarloHexDigit(char c);
// True when name is not empty and names a regular file (a link to one counts).
bool MarloFileExists(const std::string& name);
