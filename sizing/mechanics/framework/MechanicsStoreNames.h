// MechanicsStoreNames.h - the store names and picture addresses the mechanics pages share.
#pragma once

// The page variables of every mechanics page lie below this node.
inline constexpr const char* kMechanicsVariables = "DLGDATA.DLGVARS.IDD_MECHANICS";
// The empty picture a page shows where a picture could not be drawn.
inline constexpr const char* kEmptyPicture = "/QNImages/leer.gif";
// The image of a line or table cell that offers no button or picture.
inline constexpr const char* kLineEmptyPicture = "/QuindleImages/leer.gif";
// The handler of a control whose change must rebuild the page.
inline constexpr const char* kSubmitOnChange = "onchanged=\"qnSubmit(this);\"";
