// CFGXMLBuilder.h - the configurator grid in the GUI-description XML ("CFGTABLE").
//
// The dialog-template expander calls OnTag for a dialog-variable row of the usage "CFGTABLE":
// the builder finds the row's configuration in the session and writes one table row per
// attribute of the object being edited (one per instance of a child-object attribute), each
// row a sequence of cells from the keyword table. Every input control registers its id with
// the data path it edits in the object's DDX container; when the page comes back, Submit writes
// the submitted texts of those ids along their paths (the page checks the bounds of an edit).
//
// Submitted texts come back in the next page: every text of the configuration is escaped for
// the place it is written to (attribute value, script string, character data), so the grid
// stays well-formed whatever was typed.
#pragma once

#include "configurator/builders/CCFGGuiBuilder.h"

class CCFGData;
class CCFGObject;
class CQNConfiguration;
class CQNRange;

class CFGXMLBuilder : public CCFGGuiBuilder {
public:
  // A cell or control writer: (attribute, object, data, out, row index) -> wrote a cell.
  using CCellWriter = bool (CFGXMLBuilder::*)(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                              CLunexString& out, int index);

  // Sets the display key to "VALUE" when the host left it empty.
  CFGXMLBuilder();

  // The grid of the row's configuration into out (emptied first). Without a configuration the
  // text of the script "ExternalConfig"; true. Without a current object or data: true, empty.
  // Otherwise whether Build answered 0 or more.
  [[nodiscard]] bool OnTag(const CDlgInVarRow& row, CLunexString& out) override;
  // Writes the request's texts of the current object's DDX ids into the current data; false
  // without a configuration, current object or current data.
  [[nodiscard]] bool Submit(const CDlgInVarRow& row) override;

  // True for attributes (OBJTYPE 2) and child-object attributes (OBJTYPE 1), also when the row
  // is invisible and nothing is written.
  [[nodiscard]] bool BuildRow(const CLunexString& name, CCFGObject* object, CCFGData* data,
                              CLunexString& out) override;
  // The configuration's "INFO_DEFAULT".
  CLunexString& GetInfoDefault(CLunexString& out) override;

  // ---- Row writers ----
  [[nodiscard]] bool WriteAttributeRow(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                       CLunexString& out, int index);
  [[nodiscard]] bool WriteObjectRow(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                    CLunexString& out, int index);

  // ---- Cell writers of the row keywords ----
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
  [[nodiscard]] bool WriteReservedCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                       CLunexString& out, int index);
  [[nodiscard]] bool WriteRowBreak(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                   CLunexString& out, int index);
  [[nodiscard]] bool WriteEmptyCell(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                    CLunexString& out, int index);

  // ---- Control writers of the control types ----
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
  [[nodiscard]] bool WriteComboControl(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                       CLunexString& out, int index);
  [[nodiscard]] bool WriteComboShowingHidden(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                             CLunexString& out, int index);
  [[nodiscard]] bool WriteEnhancedCombo(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                        CLunexString& out, int index);
  [[nodiscard]] bool WriteEnhancedComboShowingHidden(const CLunexString& name, CCFGObject* object,
                                                     CCFGData* data, CLunexString& out, int index);

  // The writer of a row keyword or a control type; null when the table has none.
  static CCellWriter FindCellWriter(const CLunexString& keyword);
  static CCellWriter FindControlWriter(const CLunexString& controlType);

private:
  // The row's configuration: PROG_VAR itself, or the store text at session.PROG_CONTEXT.PROG_VAR;
  // sets the configuration identifier. Null when the name is empty or none can be made.
  CQNConfiguration* FindRowConfiguration(const CDlgInVarRow& row);
  // The cells of the pieces at the row's index; unknown pieces are skipped.
  void WriteCells(const std::vector<CLunexString>& pieces, const CLunexString& name, CCFGObject* object,
                  CCFGData* data, CLunexString& out, int index);
  [[nodiscard]] bool WriteActionButton(int action, const CLunexString& name, CCFGObject* object,
                                       CCFGData* data, CLunexString& out, int index);
  [[nodiscard]] bool WriteRadioButtons(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                       CLunexString& out, bool showHidden);
  [[nodiscard]] bool WriteCheckBoxes(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                     CLunexString& out, bool showHidden);
  [[nodiscard]] bool WriteComboBox(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                   CLunexString& out, bool showHidden);
  [[nodiscard]] bool WriteEnhancedComboBox(const CLunexString& name, CCFGObject* object, CCFGData* data,
                                           CLunexString& out, bool showHidden);
  // Opens the cell of a combo box, binds the box's id (comboId) to <name>.RAW; the selected text.
  CLunexString OpenComboCell(const CLunexString& name, CCFGObject* object, CCFGData* data, CLunexString& out,
                             CLunexString& comboId);
  // The change handler of an edit field.
  CLunexString EditChangeHandler(const CLunexString& name, CCFGData* data) const;
};
