// CFGJSONBuilder.h - the configurator grid as a JSON table for page scripts.
//
// The script class of configurations builds one per createTable call: a table object with one
// row object per attribute (per child of a child-object attribute), each row a list of cell
// objects from the keyword table; value rows ask the catalogue script "ConfigCtrlEx" for
// keywords that are no cell kind. Every input control registers its id with the data path it
// edits in the object's DDX container.
//
// Texts of the catalogue and of the user are written through EscapeJsonText, so that no text
// can end a JSON string early; the cells the catalogue's script writes are inserted as they are.
#pragma once

#include "configurator/builders/CCFGGuiBuilder.h"

class CCFGData;
class CCFGObject;
class CQNConfiguration;
class IQNObject;

class CFGJSONBuilder : public CCFGGuiBuilder {
public:
  using CCellWriter = bool (CFGJSONBuilder::*)(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                               CLunexString& out, int index);

  // Binds the configuration (may be null) and takes its id as the configuration identifier.
  explicit CFGJSONBuilder(CQNConfiguration* configuration);

  void SetTableAttributes(const CLunexString& tableId, const CLunexString& tableStyle,
                          const CLunexString& columnModel);
  // The base's Prepare, then the application switches to the session's language.
  [[nodiscard]] bool Prepare(const CLunexString& sessionPath, const CLunexString& dialogName,
                             CTextMap* scriptContext) override;
  // The whole table into out; the answer of BuildConfiguration. Needs a configuration with a
  // current object.
  int BuildTable(CLunexString& out);

  using CCFGGuiBuilder::Build;
  int Build(CCFGObject* object, CCFGData* data, CLunexString& out) override;
  // True when the row writer of the attribute's kind wrote at least one cell.
  [[nodiscard]] bool BuildRow(const CLunexString& name, CCFGObject* object, CCFGData* data,
                              CLunexString& out) override;
  // The configuration's "INFO_DEFAULT" (a configuration is bound by identifier when none is).
  CLunexString& GetInfoDefault(CLunexString& out) override;

  // A backslash before every backslash, double quote and "'"; CR LF, LF and CR become one blank
  // (with tooltipLines: LF becomes the two characters "\n" and CR goes); "&amp;" becomes "&";
  // the other control characters below 0x20 become \u00XX.
  static void EscapeJsonText(CLunexString& text, bool tooltipLines = false);
  // The "flags" member of a flag text; empty for an empty text or ";".
  static CLunexString BuildFlags(const CLunexString& flagText);
  // The flags and the image member of a value object into out.
  static CLunexString& BuildImageFragment(IQNObject* value, CLunexString& out);
  // The "Lb"/"Ub" members of an input field on a one-interval range; empty otherwise.
  static CLunexString BuildBounds(CCFGData* data, const CLunexString& name);

  // ---- Row and cell writers (answers: cells written) ----
  int WriteValueRow(const CLunexString& name, CCFGObject* object, CCFGData* data, CLunexString& out);
  int WriteObjectRow(const CLunexString& name, CCFGObject* object, CCFGData* data, CLunexString& out);
  [[nodiscard]] bool WriteEmptyCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                    CLunexString& out, int index);
  [[nodiscard]] bool WriteRowBreak(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                   CLunexString& out, int index);
  [[nodiscard]] bool WriteReservedCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                       CLunexString& out, int index);
  [[nodiscard]] bool WriteMarkerCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                     CLunexString& out, int index);
  [[nodiscard]] bool WriteInfoCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                   CLunexString& out, int index);
  [[nodiscard]] bool WriteLabelCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                    CLunexString& out, int index);
  [[nodiscard]] bool WriteControlCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                      CLunexString& out, int index);
  [[nodiscard]] bool WriteUnitCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                   CLunexString& out, int index);
  [[nodiscard]] bool WriteMinMaxCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                     CLunexString& out, int index);
  [[nodiscard]] bool WriteEndEditCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                      CLunexString& out, int index);
  [[nodiscard]] bool WriteActionsCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                      CLunexString& out, int index);
  [[nodiscard]] bool WriteNewButton(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                    CLunexString& out, int index);
  [[nodiscard]] bool WriteEditButton(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                     CLunexString& out, int index);
  [[nodiscard]] bool WriteCopyButton(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                     CLunexString& out, int index);
  [[nodiscard]] bool WriteDeleteButton(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                       CLunexString& out, int index);

  // ---- Control writers ----
  [[nodiscard]] bool WriteTextControl(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                      CLunexString& out, int index);
  [[nodiscard]] bool WriteInfoTextControl(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                          CLunexString& out, int index);
  [[nodiscard]] bool WriteInfoFileControl(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                          CLunexString& out, int index);
  [[nodiscard]] bool WriteEditControl(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                      CLunexString& out, int index);
  [[nodiscard]] bool WriteRadioControl(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                       CLunexString& out, int index);
  [[nodiscard]] bool WriteRadioShowingHidden(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                             CLunexString& out, int index);
  [[nodiscard]] bool WriteCheckControl(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                       CLunexString& out, int index);
  [[nodiscard]] bool WriteCheckShowingHidden(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                             CLunexString& out, int index);
  [[nodiscard]] bool WriteListControl(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                      CLunexString& out, int index);
  [[nodiscard]] bool WriteListShowingHidden(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                            CLunexString& out, int index);
  [[nodiscard]] bool WriteExtendedList(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                       CLunexString& out, int index);

  static CCellWriter FindCellWriter(const CLunexString& keyword);
  static CCellWriter FindControlWriter(const CLunexString& controlType);

private:
  [[nodiscard]] bool WriteActionButton(int action, const CLunexString& name, CCFGObject* object,
                                       CCFGData* data, CLunexString& out, int index);
  [[nodiscard]] bool WriteChoices(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                  CLunexString& out, bool radio, bool leaveOutHidden);
  [[nodiscard]] bool WriteList(const CLunexString& name, CCFGObject* object, CCFGData* data,
                               CLunexString& out, bool extended, bool leaveOutHidden);
  // The content of the attribute's info file (INFO_FILE).
  CLunexString InfoFileContent(const CLunexString& name, CCFGObject* object, CCFGData* data) const;

  CLunexString m_tableId;
  CLunexString m_tableStyle;
  CLunexString m_columnModel;
};
