// CObjectCalculatorAssistent.cpp - the bodies, their formulas and the calculation list of the
// object calculator.
#include "mechanics/calculators/CObjectCalculatorAssistent.h"

#include <algorithm>
#include <iterator>

#include "catalogue/objects/CQNTechvalue.h"
#include "catalogue/objects/CVariant.h"
#include "catalogue/store/CQNSStore.h"
#include "catalogue/units/UnitFormatTable.h"
#include "foundation/text/CPQCalc.h"
#include "foundation/text/StoreKeys.h"
#include "mechanics/framework/PageUtilities.h"
#include "mechanics/internal/CalculatorConstants.h"
#include "mechanics/internal/DefaultUnits.h"

namespace {

// Computes volume, mass and moments of inertia of five kinds of body and sums them in a
// calculation list. One table drives creation, defaults and dialog transfer of the values; a
// second ties each tab to its button and result ids. OnDialogEvent reads the dialog, runs the
// formulas or changes the list, then renews the total and writes everything back; DeliverResult
// hands out either the tab's body or the total. The list, the tab in "ID_TAB" and the sum request
// are the state these steps share.
enum class BodyQuantity { Length, Density, Volume, Mass, Inertia };

// CalculateBody builds ids from a tab's prefix and an ending such as "_VOLUME", so an id that
// breaks this pattern has to be named there in full, as "ID_INPUT_COMPOUND_MASS" is.
struct BodyValue {
  const char* id;
  const char* field;
  BodyQuantity quantity;
};

// The 40 technical values in the order they are created, initialised and exchanged.
constexpr BodyValue kBodyValues[] = {
    {"ID_CUBE_WIDTH", "QUADER_WIDTH", BodyQuantity::Length},
    {"ID_CUBE_LENGTH", "QUADER_LENGTH", BodyQuantity::Length},
    {"ID_CUBE_HEIGHT", "QUADER_HEIGHT", BodyQuantity::Length},
    {"ID_CUBE_DISTANCE", "QUADER_DISTANCE", BodyQuantity::Length},
    {"ID_CUBE_DENSITY", "QUADER_DENSITY", BodyQuantity::Density},
    {"ID_CUBE_VOLUME", "QUADER_VOLUME", BodyQuantity::Volume},
    {"ID_CUBE_MASS", "QUADER_MASS", BodyQuantity::Mass},
    {"ID_CUBE_INERTIA", "QUADER_INERTIA", BodyQuantity::Inertia},
    {"ID_CUBE_INERTIA_OBJECT", "QUADER_INERTIA_OBJECT", BodyQuantity::Inertia},
    {"ID_CONE_DIAMETER1", "KEGEL_DIAMETER1", BodyQuantity::Length},
    {"ID_CONE_DIAMETER2", "KEGEL_DIAMETER2", BodyQuantity::Length},
    {"ID_CONE_LENGTH", "KEGEL_LENGTH", BodyQuantity::Length},
    {"ID_CONE_DISTANCE", "KEGEL_DISTANCE", BodyQuantity::Length},
    {"ID_CONE_DENSITY", "KEGEL_DENSITY", BodyQuantity::Density},
    {"ID_CONE_VOLUME", "KEGEL_VOLUME", BodyQuantity::Volume},
    {"ID_CONE_MASS", "KEGEL_MASS", BodyQuantity::Mass},
    {"ID_CONE_INERTIA", "KEGEL_INERTIA", BodyQuantity::Inertia},
    {"ID_CONE_INERTIA_OBJECT", "KEGEL_INERTIA_OBJECT", BodyQuantity::Inertia},
    {"ID_CYLINDER_DIAMETER", "ZYLINDER_DIAMETER", BodyQuantity::Length},
    {"ID_CYLINDER_LENGTH", "ZYLINDER_LENGTH", BodyQuantity::Length},
    {"ID_CYLINDER_DISTANCE", "ZYLINDER_DISTANCE", BodyQuantity::Length},
    {"ID_CYLINDER_DENSITY", "ZYLINDER_DENSITY", BodyQuantity::Density},
    {"ID_CYLINDER_VOLUME", "ZYLINDER_VOLUME", BodyQuantity::Volume},
    {"ID_CYLINDER_MASS", "ZYLINDER_MASS", BodyQuantity::Mass},
    {"ID_CYLINDER_INERTIA", "ZYLINDER_INERTIA", BodyQuantity::Inertia},
    {"ID_CYLINDER_INERTIA_OBJECT", "ZYLINDER_INERTIA_OBJECT", BodyQuantity::Inertia},
    {"ID_SPHERE_DIAMETER", "KUGEL_DIAMETER", BodyQuantity::Length},
    {"ID_SPHERE_DISTANCE", "KUGEL_DISTANCE", BodyQuantity::Length},
    {"ID_SPHERE_DENSITY", "KUGEL_DENSITY", BodyQuantity::Density},
    {"ID_SPHERE_VOLUME", "KUGEL_VOLUME", BodyQuantity::Volume},
    {"ID_SPHERE_MASS", "KUGEL_MASS", BodyQuantity::Mass},
    {"ID_SPHERE_INERTIA", "KUGEL_INERTIA", BodyQuantity::Inertia},
    {"ID_SPHERE_INERTIA_OBJECT", "KUGEL_INERTIA_OBJECT", BodyQuantity::Inertia},
    {"ID_COMPOUND_INPUT_INERTIA", "MASSE_INPUT_INERTIA", BodyQuantity::Inertia},
    {"ID_INPUT_COMPOUND_MASS", "MASSE_INPUT_MASS", BodyQuantity::Mass},
    {"ID_COMPOUND_DISTANCE", "MASSE_DISTANCE", BodyQuantity::Length},
    {"ID_COMPOUND_VOLUME", "MASSE_VOLUME", BodyQuantity::Volume},
    {"ID_COMPOUND_MASS", "MASSE_MASS", BodyQuantity::Mass},
    {"ID_COMPOUND_INERTIA", "MASSE_INERTIA", BodyQuantity::Inertia},
    {"ID_COMPOUND_INERTIA_OBJECT", "MASSE_INERTIA_OBJECT", BodyQuantity::Inertia},
};

// The unit a quantity is created in and the dimension of its default unit.
struct QuantityUnits {
  const char* unit;
  const char* dimension;
};
QuantityUnits UnitsOf(BodyQuantity quantity) {
  switch (quantity) {
    case BodyQuantity::Length:
      return {"4", "2"};
    case BodyQuantity::Density:
      return {"76", "23"};
    case BodyQuantity::Volume:
      return {"13", "3"};
    case BodyQuantity::Mass:
      return {"28", "7"};
    case BodyQuantity::Inertia:
      return {"69", "21"};
  }
  return {"", ""};
}

// A tab, its calculate button and the ids its formulas use ("" where a body has none).
struct BodyTab {
  const char* tab;
  const char* button;
  const char* prefix;  // of its value ids: "ID_CUBE", ...
  const char* mass;
  const char* volume;
  // The inertia at the distance, such as "ID_CUBE_INERTIA", not the body's own
  // "ID_CUBE_INERTIA_OBJECT"; the list and the delivery therefore work with the shifted figure.
  const char* inertia;
};
constexpr BodyTab kBodyTabs[] = {
    {"QUADER", "IDC_QUADER_CALCULATE_BUTTON", "ID_CUBE", "ID_CUBE_MASS", "ID_CUBE_VOLUME", "ID_CUBE_INERTIA"},
    {"KEGEL", "IDC_KEGEL_CALCULATE_BUTTON", "ID_CONE", "ID_CONE_MASS", "ID_CONE_VOLUME", "ID_CONE_INERTIA"},
    {"ZYLINDER", "IDC_ZYLINDER_CALCULATE_BUTTON", "ID_CYLINDER", "ID_CYLINDER_MASS", "ID_CYLINDER_VOLUME",
     "ID_CYLINDER_INERTIA"},
    {"KUGEL", "IDC_KUGEL_CALCULATE_BUTTON", "ID_SPHERE", "ID_SPHERE_MASS", "ID_SPHERE_VOLUME",
     "ID_SPHERE_INERTIA"},
    {"MASSE", "IDC_MASSE_CALCULATE_BUTTON", "ID_COMPOUND", "ID_COMPOUND_MASS", "ID_COMPOUND_VOLUME",
     "ID_COMPOUND_INERTIA"},
};

// Paired by position with kDensityTargets, so both arrays need the same length and order: the loop
// in OnDialogEvent takes its bound from this one alone. "MASSE" has no density and so no entry.
constexpr const char* kDensityImages[] = {"IDC_QUADER_DENSITY_IMAGE", "IDC_KEGEL_DENSITY_IMAGE",
                                          "IDC_ZYLINDER_DENSITY_IMAGE", "IDC_KUGEL_DENSITY_IMAGE"};
constexpr const char* kDensityTargets[] = {"ID_CUBE_DENSITY", "ID_CONE_DENSITY", "ID_CYLINDER_DENSITY",
                                           "ID_SPHERE_DENSITY"};

CPQCalc Squared(const CPQCalc& value) { return Pow(value, CPQCalc(2.0)); }

}  // namespace

CObjectCalculatorAssistent::CObjectCalculatorAssistent() {
  for (const BodyValue& value : kBodyValues) DefineTechvalue(value.id, UnitsOf(value.quantity).unit, 0.0);
  DefinePlain("ID_TAB", CVariant(CLunexString()));
  // Puts the total row in place, so that back() and the size() - 1 bounds hold from the start.
  ClearCalculation();
}

void CObjectCalculatorAssistent::InitValues() {
  for (const BodyValue& value : kBodyValues) {
    const QuantityUnits units = UnitsOf(value.quantity);
    const CLunexString unit = GetDefaultUnit(units.dimension);
    if (value.quantity == BodyQuantity::Density) {
      // 7.86 is a number in unit "76" and is handed over with that unit; the zeros below go
      // straight into the default unit.
      SetDefault(value.id, 7.86, "76", units.dimension);
    } else {
      SetValue(value.id, 0.0, unit);
    }
  }
  DefinePlain("ID_TAB", CVariant(CLunexString("QUADER")));
}

void CObjectCalculatorAssistent::Reset() {
  InitValues();
  ClearCalculation();
}

void CObjectCalculatorAssistent::ClearCalculation() {
  m_calculation.clear();
  UpdateTotalLine();
}

// Applies the rows from top to bottom to three running totals, without precedence: "+" 4, "*" 3,
// "-" 2 gives 4, 12, 10. The old total row matches none of the four operations and so adds
// nothing.
void CObjectCalculatorAssistent::UpdateTotalLine() {
  double mass = 0.0;
  double volume = 0.0;
  double inertia = 0.0;
  for (const CCalculationLine& line : m_calculation) {
    if (line.operation == "+") {
      mass += line.mass;
      volume += line.volume;
      inertia += line.inertia;
    } else if (line.operation == "-") {
      mass -= line.mass;
      volume -= line.volume;
      inertia -= line.inertia;
    } else if (line.operation == "*") {
      mass = line.mass * mass;
      volume = line.volume * volume;
      inertia = line.inertia * inertia;
    } else if (line.operation == "/") {
      mass /= line.mass;
      volume /= line.volume;
      inertia /= line.inertia;
    }
  }
  // Drops the last row unseen and appends the new total, so the old total must stand there; an
  // operation row in that place would be lost.
  if (!m_calculation.empty()) m_calculation.pop_back();
  m_calculation.push_back({"=", mass, volume, inertia});
}

// With two operation rows and the total, 0 and 1 pass unchanged, while 2 (the total) and numbers
// outside the list become 0. On a list holding only the total the answer is 0 too, where
// InsertLine can put the first row.
int CObjectCalculatorAssistent::GetSelectedLine(const CLunexString& prefix) const {
  CLunexString text;
  if (!CQNSStore::GetString(JoinStoreKey(DialogNode(prefix), "CALCULATION_SELECTED"), text)) return -1;
  const int selected = CVariant(text).ToInt();
  return selected < 0 || selected >= static_cast<int>(m_calculation.size()) - 1 ? 0 : selected;
}

void CObjectCalculatorAssistent::GetTabResultIds(CLunexString& mass, CLunexString& volume,
                                                 CLunexString& inertia) const {
  // Cleared first so that a tab matching no body leaves three empty ids; InsertLine then records
  // zeros and DeliverTechvalue answers false.
  mass.clear();
  volume.clear();
  inertia.clear();
  const CLunexString tab = HasValue("ID_TAB") ? GetVariant("ID_TAB").ToString(-1) : CLunexString("QUADER");
  for (const BodyTab& body : kBodyTabs) {
    if (tab != body.tab) continue;
    mass = body.mass;
    volume = body.volume;
    inertia = body.inertia;
  }
}

// The total's own index is accepted, as inserting above it keeps it last; -1, no selection,
// inserts nothing. With "+" 5 in the list and row 0 selected, "-" 2 goes on top and the next total
// is 3.
void CObjectCalculatorAssistent::InsertLine(int index, const CLunexString& operation) {
  if (index < 0 || index >= static_cast<int>(m_calculation.size())) return;
  CLunexString mass;
  CLunexString volume;
  CLunexString inertia;
  GetTabResultIds(mass, volume, inertia);
  const auto number = [this](const CLunexString& id, const char* unit) {
    const CQNTechvalue* value = id.IsEmpty() ? nullptr : GetTechvalue(id);
    return value != nullptr ? value->GetValue(unit) : 0.0;
  };
  // The row copies the numbers in the list's fixed units, so calculating the body again does not
  // change rows already entered.
  const CCalculationLine line{operation, number(mass, "28"), number(volume, "10"), number(inertia, "69")};
  m_calculation.insert(m_calculation.begin() + index, line);
}

void CObjectCalculatorAssistent::DeleteLine(int index) {
  // One row stricter than InsertLine: size() - 1 is the total, and without it UpdateTotalLine
  // would pop an operation row.
  if (index < 0 || index >= static_cast<int>(m_calculation.size()) - 1) return;
  m_calculation.erase(m_calculation.begin() + index);
}

void CObjectCalculatorAssistent::ReadTabFromDialog(const CLunexString& prefix) {
  CLunexString tab;
  if (CQNSStore::GetString(JoinStoreKey(DialogNode(prefix), "CALCULATOR_TAB"), tab))
    DefinePlain("ID_TAB", CVariant(tab));
}

void CObjectCalculatorAssistent::WriteTabToDialog(const CLunexString& prefix) {
  if (HasValue("ID_TAB"))
    SetStoreText(JoinStoreKey(DialogNode(prefix), "CALCULATOR_TAB"), GetVariant("ID_TAB").ToString(-1));
}

void CObjectCalculatorAssistent::ReadFromDialog(const CLunexString& prefix) {
  // A value the dialog did not post keeps its number.
  for (const BodyValue& value : kBodyValues) (void)ReadTechvalueFromDialog(prefix, value.id, value.field);
}

void CObjectCalculatorAssistent::WriteToDialog(const CLunexString& prefix) {
  for (const BodyValue& value : kBodyValues) WriteTechvalueToDialog(prefix, value.id, value.field);
}

void CObjectCalculatorAssistent::WriteCalculationToDialog(const CLunexString& prefix) {
  // The old rows are removed first, as a list that got shorter would otherwise leave its former
  // last rows in the dialog.
  const CLunexString array = JoinStoreKey(DialogNode(prefix), "CALCULATION");
  // Checked to exist just before; removal of an existing node succeeds.
  if (CQNSStore::Exists(array)) (void)CQNSStore::Remove(array);
  const UnitFormatTable& formats = GetUnitFormatTable();
  for (size_t i = 0; i < m_calculation.size(); ++i) {
    const CCalculationLine& line = m_calculation[i];
    const CLunexString row = MakeIndexedKey(array, static_cast<int>(i));
    SetStoreText(JoinStoreKey(row, "OPERATION"), line.operation);
    SetStoreText(JoinStoreKey(row, "MASS"), FormatValueWithUnit(formats, "28", false, false, line.mass));
    SetStoreText(JoinStoreKey(row, "VOLUME"), FormatValueWithUnit(formats, "10", false, false, line.volume));
    SetStoreText(JoinStoreKey(row, "INERTIA"),
                 FormatValueWithUnit(formats, "69", false, false, line.inertia));
  }
}

// Finds the body by its button, not by "ID_TAB". Each step reads what an earlier one has stored,
// so the steps cannot change places. The pointers are tested before use, and a formula whose
// values are not all held is skipped.
void CObjectCalculatorAssistent::CalculateBody(const CLunexString& event) {
  const BodyTab* body = nullptr;
  for (const BodyTab& tab : kBodyTabs)
    if (event == tab.button) body = &tab;
  if (body == nullptr) return;
  const CLunexString prefix = body->prefix;
  const auto value = [this, &prefix](const char* name) { return GetTechvalue(prefix + name); };
  // Writes the result in the unit into the value, which keeps its own unit.
  const auto write = [](CQNTechvalue* target, const char* unit, const CPQCalc& result) {
    // The CPQCalc obtained here is tied to the technical value, so assigning to the local is what
    // stores the result; it must not be dropped as unused.
    CPQCalc bound = target->ToPQCalc(unit);
    bound = result;
  };
  // Reads the value anew at each call and converts it to the asked unit, so later steps see what
  // earlier ones stored.
  const auto in = [](const CQNTechvalue* source, const char* unit) {
    return CPQCalc(source->GetValue(unit));
  };
  const CPQCalc two(2.0);
  const CPQCalc three(3.0);
  const CPQCalc four(4.0);
  CQNTechvalue* volume = value("_VOLUME");
  CQNTechvalue* mass = value("_MASS");
  CQNTechvalue* own = value("_INERTIA_OBJECT");
  CQNTechvalue* inertia = value("_INERTIA");
  CQNTechvalue* density = value("_DENSITY");
  // The last branch of each chain is the sphere's and names no tab, so a body added to kBodyTabs
  // needs its own branch before it.
  const CLunexString tab = body->tab;
  if (tab == "MASSE") {
    // The compound has no dimensions to derive a volume from, so its list rows carry volume 0.
    // Mass and own inertia are copied from the entered fields, and only the shift in step 4 is
    // computed.
    SetValue(body->volume, 0.0, "10");
    if (const CQNTechvalue* entered = GetTechvalue("ID_INPUT_COMPOUND_MASS"))
      SetValue(body->mass, entered->GetValue(entered->GetUnit()), entered->GetUnit());
    if (const CQNTechvalue* entered = GetTechvalue("ID_COMPOUND_INPUT_INERTIA"))
      SetValue("ID_COMPOUND_INERTIA_OBJECT", entered->GetValue(entered->GetUnit()), entered->GetUnit());
  } else {
    // 1. The volume.
    if (tab == "QUADER") {
      // Lengths in "3" give a volume in "10": 2, 3 and 4 make 24. The codes belong together;
      // changing one alone changes the scale of the result.
      CQNTechvalue* length = value("_LENGTH");
      CQNTechvalue* width = value("_WIDTH");
      CQNTechvalue* height = value("_HEIGHT");
      if (volume && length && width && height)
        write(volume, "10", in(length, "3") * (in(width, "3") * in(height, "3")));
    } else if (tab == "KEGEL") {
      // Truncated cone, (d1² + d1·d2 + d2²)·π·length/12. Diameters 0 and 2 with length 3 give
      // 4·3π/12 = π; equal diameters yield the cylinder's π·d²·length/4, so neither case needs a
      // branch.
      CQNTechvalue* d1 = value("_DIAMETER1");
      CQNTechvalue* d2 = value("_DIAMETER2");
      CQNTechvalue* length = value("_LENGTH");
      if (volume && d1 && d2 && length) {
        const CPQCalc ends = in(d2, "3") * in(d1, "3") + (Squared(in(d2, "3")) + Squared(in(d1, "3")));
        write(volume, "10", ends * ((kCalculatorPi * in(length, "3")) / 12.0));
      }
    } else if (tab == "ZYLINDER") {
      CQNTechvalue* diameter = value("_DIAMETER");
      CQNTechvalue* length = value("_LENGTH");
      if (volume && diameter && length)
        write(volume, "10", Squared(in(diameter, "3") / 2.0) * (kCalculatorPi * in(length, "3")));
    } else if (CQNTechvalue* diameter = value("_DIAMETER"); volume && diameter) {
      // π·d³/6, so diameter 2 gives 8π/6, about 4.19.
      write(volume, "10", (kCalculatorPi * Pow(in(diameter, "3"), three)) / 6.0);
    }
    // 2. The mass.
    if (mass && volume && density) write(mass, "29", in(volume, "11") * in(density, "76"));
    // 3. The own moment of inertia.
    if (tab == "QUADER") {
      // The axis runs along the length, so the length counts only through the mass: width 3,
      // height 4 and mass 12 give (9 + 16)·12/12 = 25.
      CQNTechvalue* width = value("_WIDTH");
      CQNTechvalue* height = value("_HEIGHT");
      if (own && width && height && mass)
        write(own, "69", (Squared(in(width, "3")) + Squared(in(height, "3"))) * (in(mass, "28") / 12.0));
    } else if (tab == "KEGEL") {
      // Works from density and length, not from the mass: π·density·length/10 times the five
      // radius products from R⁴ to r⁴. Written out, the sum needs no division by R - r, which
      // would be 0 for equal diameters. With both radii 1 it is 5, leaving the cylinder's
      // π·density·length/2.
      CQNTechvalue* d1 = value("_DIAMETER1");
      CQNTechvalue* d2 = value("_DIAMETER2");
      CQNTechvalue* length = value("_LENGTH");
      if (own && d1 && d2 && length && density) {
        // The sum is symmetric in both radii, so either diameter may be the larger, whatever the
        // names say.
        const auto big = [&] { return in(d2, "3") / 2.0; };
        const auto small = [&] { return in(d1, "3") / 2.0; };
        const CPQCalc a = Pow(big(), four);
        const CPQCalc b = Pow(big(), three) * small();
        const CPQCalc c = Squared(big()) * Squared(small());
        const CPQCalc d = big() * Pow(small(), three);
        const CPQCalc sum = a + (b + (c + (d + Pow(small(), four))));
        write(own, "69", sum * (in(density, "74") * ((kCalculatorPi * in(length, "3")) / 10.0)));
      }
    } else if (tab == "ZYLINDER") {
      CQNTechvalue* diameter = value("_DIAMETER");
      if (own && diameter && mass)
        write(own, "69", Squared(in(diameter, "3") / 2.0) * (in(mass, "28") / 2.0));
    } else if (CQNTechvalue* diameter = value("_DIAMETER"); own && diameter && mass) {
      // Two fifths of the mass times the radius squared, a solid sphere: diameter 2 and mass 5
      // give 2.
      write(own, "69", Squared(in(diameter, "3") / 2.0) * ((two * in(mass, "28")) / 5.0));
    }
  }
  // 4. The moment of inertia at the distance (parallel axes).
  CQNTechvalue* distance = value("_DISTANCE");
  // Own inertia 2, distance 3 and mass 4 give 2 + 9·4 = 38. Distance 0 leaves the own inertia, and
  // the sign of the distance does not matter, as it is squared.
  if (inertia && own && distance && mass)
    write(inertia, "69", in(own, "69") + Squared(in(distance, "3")) * in(mass, "28"));
}

bool CObjectCalculatorAssistent::OnDialogEvent(const CLunexString& prefix, const CLunexString& event,
                                               const CLunexString& dialog) {
  SetErrorMessage("");
  // Tested first because a typical-values dialog sends the same event names, "INIT" and
  // "IDC_UEBERNEHMEN_BUTTON" among them; further down, its "INIT" would withdraw this calculator's
  // sum request.
  if (dialog.Find("IDD_TYPISCHE") >= 0) {
    OnTypicalValuesDialogEvent(prefix, event, dialog);
    return true;
  }
  if (event == "INIT") {
    InitOnce();
    // An accept arrow from an earlier opening must not decide what this one delivers.
    m_sumRequested = false;
    WriteTabToDialog(prefix);
  } else {
    // Entries are read before the event is acted on, so the formulas use the posted numbers and
    // WriteToDialog does not put old ones over them.
    ReadFromDialog(prefix);
    for (size_t i = 0; i < std::size(kDensityImages); ++i) {
      if (event != kDensityImages[i]) continue;
      OpenTypicalDensities(prefix, event, GetDialogId(), kDensityTargets[i]);
    }
  }
  bool calculated = false;
  for (const BodyTab& body : kBodyTabs) calculated = calculated || event == body.button;
  if (calculated) {
    CalculateBody(event);
    // The formulas went by the button; the tab is taken over now because InsertLine goes by
    // "ID_TAB" when a plus or minus follows.
    ReadTabFromDialog(prefix);
  } else if (event == "IDC_APPLY_PFEIL") {
    m_sumRequested = true;
  }
  // Read before the list changes, since the number refers to the rows as the dialog last showed
  // them.
  const int selected = GetSelectedLine(prefix);
  if (event == "IDC_PLUS_BUTTON" || event == "IDC_PLUS_IMAGE") {
    InsertLine(selected, "+");
  } else if (event == "IDC_MINUS_BUTTON" || event == "IDC_MINUS_IMAGE") {
    InsertLine(selected, "-");
  } else if (event == "IDC_MUELL_BUTTON" || event == "IDC_MUELL_IMAGE") {
    DeleteLine(selected);
  } else if (event == "IDC_DOPPEL_MUELL_BUTTON" || event == "IDC_DOPPEL_MUELL_IMAGE") {
    ClearCalculation();
  }
  // Also needed without a list event, as a loaded list may have no total row yet. UpdateSumResult
  // needs the new total and WriteToDialog the new sum, so these calls keep their order.
  UpdateTotalLine();
  UpdateSumResult();
  WriteCalculationToDialog(prefix);
  WriteToDialog(prefix);
  if (event == "IDC_APPLY_PFEIL" || event == "IDC_UEBERNEHMEN_BUTTON" || event == "IDC_ABBRECHEN_BUTTON")
    SetTypicalValuesStarted(prefix, "");
  return true;
}

// Save stores the total as an ordinary row, so it comes back as the last one and nothing is
// recalculated here. With nothing stored the list has no row until UpdateTotalLine next runs.
bool CObjectCalculatorAssistent::Load(const CLunexString& node) {
  m_calculation.clear();
  // Without a stored count the table is empty.
  int count = CQNSStore::GetIntOr(JoinStoreKey(node, "TABLE_LINE_COUNT"), 0);
  const CLunexString array = JoinStoreKey(node, "TABLE_LINE");
  // The count is data: no more rows are read than the node holds.
  count = std::min(count, CQNSStore::GetCount(array));
  for (int i = 0; i < count; ++i) {
    const CLunexString row = MakeIndexedKey(array, i);
    if (!CQNSStore::Exists(row)) continue;
    CCalculationLine line;
    // A field the row lacks reads as 0, as the line was built.
    (void)CQNSStore::GetDouble(JoinStoreKey(row, "INERTIA"), line.inertia);
    (void)CQNSStore::GetDouble(JoinStoreKey(row, "MASS"), line.mass);
    (void)CQNSStore::GetDouble(JoinStoreKey(row, "VOLUME"), line.volume);
    line.operation = GetStoreText(JoinStoreKey(row, "OPERATION"));
    m_calculation.push_back(line);
  }
  return CBaseCalculatorAssistent::Load(node);
}

bool CObjectCalculatorAssistent::Save(const CLunexString& node) {
  // A table row that could not be stored makes the save fail; the rest is still written.
  bool ok = CQNSStore::SetInt(JoinStoreKey(node, "TABLE_LINE_COUNT"), static_cast<int>(m_calculation.size()));
  const CLunexString array = JoinStoreKey(node, "TABLE_LINE");
  // Rows left from a longer list at this node are not removed here; Load stops at the stored
  // count.
  for (size_t i = 0; i < m_calculation.size(); ++i) {
    const CCalculationLine& line = m_calculation[i];
    const CLunexString row = MakeIndexedKey(array, static_cast<int>(i));
    // The call stands before "&& ok" so that it runs even after an earlier failure; the other way
    // round, the first failure would skip the remaining writes.
    ok = CQNSStore::SetDouble(JoinStoreKey(row, "INERTIA"), line.inertia) && ok;
    ok = CQNSStore::SetDouble(JoinStoreKey(row, "MASS"), line.mass) && ok;
    ok = CQNSStore::SetDouble(JoinStoreKey(row, "VOLUME"), line.volume) && ok;
    SetStoreText(JoinStoreKey(row, "OPERATION"), line.operation);
  }
  return CBaseCalculatorAssistent::Save(node) && ok;
}

bool CObjectCalculatorAssistent::DeliverTechvalue(const CLunexString& id, double& value,
                                                  CLunexString& unit) const {
  const CQNTechvalue* result = id.IsEmpty() ? nullptr : GetTechvalue(id);
  if (result == nullptr) return false;
  unit = result->GetUnit();
  value = result->GetValue(unit);
  return true;
}

// After the accept arrow the total is delivered and the tab no longer counts. Otherwise the tab is
// read again, as it may have changed since the last calculate button, and its body's held figure
// is delivered without calculating anew.
bool CObjectCalculatorAssistent::DeliverResult(const CLunexString& prefix, const char* sumId, bool inertia,
                                               double& value, CLunexString& unit) {
  if (m_sumRequested) {
    UpdateSumResult();
    return DeliverTechvalue(sumId, value, unit);
  }
  ReadTabFromDialog(prefix);
  CLunexString mass;
  CLunexString volume;
  CLunexString moment;
  GetTabResultIds(mass, volume, moment);
  return DeliverTechvalue(inertia ? moment : mass, value, unit);
}
