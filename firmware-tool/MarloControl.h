// MarloControl.h - one control of a window of the firmware tool, as its shower reads it.
#pragma once

#include <string>

// A menu item, tool button, check box, panel or page: its caption, its hint, and how it is shown.
struct CMarloControl {
  std::string caption;
  std::string hint;
  bool visible = true;
  bool enabled = true;
  bool down = false;  // a tool button held down, a checked item or box
};
