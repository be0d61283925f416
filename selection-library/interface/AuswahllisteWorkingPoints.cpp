// AuswahllisteWorkingPoints.cpp - the working points of one combination: the row builder of the
// list kind run once per speed in working-point mode, one table row per speed.
//
// Working-point mode is on only while the table is made and off again on every way out, so a
// later list run on the same object never sees it.
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/ComArguments.h"
#include "selection-library/interface/internal/ResultRows.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"
#include "selection-library/techdata/CProductCodeTable.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The speed of the linear kind's one working point.
constexpr std::u16string_view kLinearWorkingPointSpeed = u"900";

// When the three standstill columns are refreshed from m_arbeitspunktwerte: not at all, after each
// speed's builder run, or once at the first speed and repeated in the later rows. The last choice
// runs the builder a second time at the first speed before the text is read.
enum class EWorkingPointValues { kNone, kEverySpeed, kFirstSpeed, kFirstSpeedSecondCall };

// How one list kind maps its builder's result to table columns; the table below is indexed by the
// Listenarten value.
struct SWorkingPointKind {
  // The builder's quantities (0, k) of columns 1-4.
  int32_t quantities[4];
  EWorkingPointValues values;
  // The builder gets the row number as its variant.
  bool variantFromRowNumber;
};

// The order must follow Listenarten, since listenart is the index. The main-spindle entries (0, 3,
// 6, 10) have kNone because their table has no standstill columns. The quantities of entry 9 go
// unused: the linear kind takes its cells from the builder's row by key.
constexpr SWorkingPointKind kWorkingPointKinds[kListKindCount] = {
    {{10, 9, 8, 1}, EWorkingPointValues::kNone, false},
    {{11, 12, 10, 1}, EWorkingPointValues::kEverySpeed, true},
    {{14, 15, 13, 2}, EWorkingPointValues::kEverySpeed, true},
    {{17, 15, 14, 18}, EWorkingPointValues::kNone, false},
    {{10, 11, 1, 12}, EWorkingPointValues::kFirstSpeed, true},
    {{4, 6, 5, 2}, EWorkingPointValues::kFirstSpeedSecondCall, true},
    {{2, 4, 6, 10}, EWorkingPointValues::kNone, false},
    {{6, 9, 3, 13}, EWorkingPointValues::kFirstSpeed, true},
    {{1, 2, 4, 3}, EWorkingPointValues::kFirstSpeed, true},
    {{0, 0, 0, 0}, EWorkingPointValues::kNone, true},
    {{2, 4, 6, 7}, EWorkingPointValues::kNone, false},
    {{5, 6, 3, 7}, EWorkingPointValues::kFirstSpeedSecondCall, true},
    {{5, 7, 3, 2}, EWorkingPointValues::kEverySpeed, true},
};

constexpr const char16_t* kMainSpindleHeader[] = {
    u"Drehzahl", u"Mmax", u"Mkb", u"Md", u"Pd_Motor", u"Motor", u"Regler", u"Versorgung", u"ZeilenNummer"};
constexpr const char16_t* kS1Header[] = {u"Drehzahl", u"Mkz10s", u"Mkz60s",     u"Md",
                                         u"Pd_Motor", u"Mkb0",   u"Md0",        u"n0",
                                         u"Motor",    u"Regler", u"Versorgung", u"ZeilenNummer"};
constexpr const char16_t* kServoHeader[] = {u"Drehzahl", u"Mmax",   u"MKB",        u"Md",
                                            u"Md_Motor", u"Mkb0",   u"Md0",        u"n0",
                                            u"Motor",    u"Regler", u"Versorgung", u"ZeilenNummer"};
// The first eleven names must stay in step with kLinearValueKeys, which fills those columns in the
// same order.
constexpr const char16_t* kLinearHeader[] = {u"Fmax", u"Fkb",     u"Fd",     u"vFmax",      u"vFkb",
                                             u"vn",   u"t_M_max", u"PVmax",  u"Fkb0",       u"Fd0",
                                             u"v0",   u"Motor",   u"Regler", u"Versorgung", u"ZeilenNummer"};
// The keys of the linear builder's row that columns 0-10 show.
constexpr const char16_t* kLinearValueKeys[] = {u"fmax",  u"fkb",     u"fdn",  u"vfmax", u"vfkb", u"Vnenn",
                                                u"tmmax", u"Pvelmax", u"Fkb0", u"Fd0",   u"v0"};

}  // namespace

// Stores the combination in the object's members, creates the table with its header row, then runs
// the row builder once per speed and writes one row from each run. Errors leave as exceptions, and
// m_arbeitspunktmodus is still on when it returns, so the caller has to reset it.
void CAuswahlliste::FillWorkingPoints(SAFEARRAY** table, std::u16string_view speeds,
                                      std::u16string_view motor, std::u16string_view regler,
                                      std::u16string_view versorgung, int32_t listenart) {
  // Takes the rows the builder makes, so they stay out of the object's own result rows.
  CInterfacePtr<_Zeilen> scratch = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
  if (regler.find(CProductCodeTable::OfProcess().Code("IntegratedComponentSeries")) !=
      std::u16string_view::npos)
    m_mitZusatz = true;
  SplitPhaseCountFor(regler);
  std::u16string_view motorCode = motor;
  // The prefix marks a double arrangement and is cut off before the motor is set: "2x ABC" is
  // looked up as "ABC".
  if (motorCode.find(u"2x ") != std::u16string_view::npos) {
    m_rvjAnordnung = u"true";
    motorCode = motorCode.substr(3);
  }
  const std::vector<std::u16string> speedList =
      SplitAt(listenart == alServoRVJ ? kLinearWorkingPointSpeed : speeds, u';');

  m_arbeitspunktmodus = true;
  SetZusatzkomponente(u"N/A");
  SetMotor(motorCode);
  SetzeStandardwerte(listenart);
  SetZusatzkomponente(u"---");
  SetRegler(regler);
  SetVersorgung(versorgung);
  // Guards the index into kWorkingPointKinds. An unknown kind ends here without an error, so the
  // caller's table stays as it was and the call still reports true.
  if (listenart < 0 || listenart >= kListKindCount) return;

  const bool mainSpindle =
      listenart == alHSP || listenart == alHSPSyn || listenart == alHSPQRV || listenart == alHSPQXZHS;
  const bool s1 = listenart == alS1 || listenart == alS1Syn || listenart == alS1QRV || listenart == alS1QXZHS;
  const char16_t* const* header = listenart == alServoRVJ ? kLinearHeader
                                  : mainSpindle           ? kMainSpindleHeader
                                  : s1                    ? kS1Header
                                                          : kServoHeader;
  // The count must equal the header's length and the cells written per row: 1 speed + 4 quantities
  // + 4 closing texts = 9 for main spindles, 3 standstill values more = 12 for S1 and servo, 11
  // values + 4 texts = 15 for linear.
  const int32_t columns = listenart == alServoRVJ ? 15 : mainSpindle ? 9 : 12;
  const int32_t rows = listenart == alServoRVJ ? 1 : static_cast<int32_t>(speedList.size());
  if (rows > 32767) RaiseRuntimeError(kErrorOverflow);
  // Row 0 holds the header, so three speeds of a servo kind give 4 rows by 12 columns, both
  // counted from 0.
  SAFEARRAYBOUND bounds[2] = {{static_cast<uint32_t>(rows + 1), 0}, {static_cast<uint32_t>(columns), 0}};
  SAFEARRAY* created = SafeArrayCreate(VT_VARIANT, 2, bounds);
  if (created == nullptr) throw std::bad_alloc();
  // The old table is given up only once the new one exists, so an overflow or failed allocation
  // above leaves it untouched. From here the caller owns the new array, even if a later row fails.
  FreeResult(table);
  *table = created;
  for (int32_t column = 0; column < columns; ++column)
    PutVariantTableCell(created, 0, column, CVariantValue(std::u16string_view(header[column])));

  const SWorkingPointKind& kind = kWorkingPointKinds[listenart];
  int32_t quantities[4] = {kind.quantities[0], kind.quantities[1], kind.quantities[2], kind.quantities[3]};
  // For this motor family the quantities 4, 6, 5, 2 become 4, 5, 5, 2, so the MKB and Md columns
  // show the same value.
  if (listenart == alServosyn &&
      m_motor.find(CProductCodeTable::OfProcess().Code("Curves.FamilyB")) != std::u16string::npos)
    quantities[1] = 5;
  const std::u16string rowNumberText = Utf8ToUtf16(ToText(m_zeilenNummer));
  HoleDezimaltrenner();
  // Declared outside the loop so that values read at the first speed carry over to the later rows.
  std::vector<std::u16string> standstill = {u"", u"", u""};
  // For the two S1 kinds tested below, the key a builder run leaves is the start of the next run;
  // the other kinds begin each speed with 1.
  int16_t runningKey = 0;
  for (int32_t element = 0; element < rows; ++element) {
    const std::u16string& speedText = speedList[static_cast<size_t>(element)];
    // Set before the builder runs, as the run is for this speed. An empty entry counts as 0,
    // though its cell keeps the empty text.
    m_arbeitspunktdrehzahl = speedText.empty() ? 0.0 : TextToDouble(speedText);
    const double variant = kind.variantFromRowNumber ? m_zeilenNummer : 0.0;
    CSafeArrayPtr curve;
    int16_t key = listenart == alS1QRV || listenart == alS1QXZHS ? runningKey : 1;
    SRowBuilderCall call{curve, *scratch.Get(), key, variant};
    RunRowBuilder(listenart, call);
    if (listenart == alS1QRV || listenart == alS1QXZHS) runningKey = key;
    const int32_t row = element + 1;
    int32_t column = 0;
    if (listenart == alServoRVJ) {
      // The linear builder leaves its row as the last of the scratch rows.
      CInterfacePtr<_Zeile> builtRow = RowAt(*scratch.Get(), RowCount(*scratch.Get()));
      for (const char16_t* valueKey : kLinearValueKeys)
        PutVariantTableCell(created, row, column++, RowValue(*builtRow.Get(), valueKey));
    } else {
      PutVariantTableCell(created, row, column++, CVariantValue(std::u16string_view(speedText)));
      for (int32_t quantity : quantities)
        PutVariantTableCell(created, row, column++, CVariantValue(DoubleTableCell(curve.Get(), 0, quantity)));
      // Only the standstill text of this second run is used; its curve is dropped, and the row's
      // quantities are already written from the first.
      if (element == 0 && kind.values == EWorkingPointValues::kFirstSpeedSecondCall) {
        int16_t secondKey = 0;
        CSafeArrayPtr secondCurve;
        // The high-speed S1 builder leaves its standstill values in working-point mode at row 0.
        const double secondRow = listenart == alS1QXZHS ? 0.0 : m_zeilenNummer;
        SRowBuilderCall second{secondCurve, *scratch.Get(), secondKey, secondRow};
        RunRowBuilder(listenart, second);
      }
      if (kind.values == EWorkingPointValues::kEverySpeed ||
          (element == 0 && kind.values != EWorkingPointValues::kNone)) {
        standstill = SplitAt(m_arbeitspunktwerte, u';');
        // The three columns index parts 0 to 2, so a shorter text must fail here; further parts
        // are ignored.
        if (standstill.size() < 3) RaiseRuntimeError(kErrorSubscriptOutOfRange);
      }
      if (!mainSpindle) {
        for (size_t part = 0; part < 3; ++part)
          PutVariantTableCell(created, row, column++, CVariantValue(std::u16string_view(standstill[part])));
      }
    }
    // Written from the members, not the arguments, so the motor appears without its "2x " prefix.
    for (const std::u16string* text : {static_cast<const std::u16string*>(&m_motor), &std::as_const(m_regler),
                                       &std::as_const(m_versorgung), &rowNumberText})
      PutVariantTableCell(created, row, column++, CVariantValue(std::u16string_view(*text)));
  }
}

// A null result pointer is checked outside the inner wrapper, because the false result could not
// be delivered. Failures inside it, a null Drehmomente included, go to the error string and leave
// the result false.
HRESULT CAuswahlliste::BerechneArbeitspunkte(BSTR Drehzahl, SAFEARRAY** Drehmomente, BSTR motor, BSTR Regler,
                                             BSTR Versorgung, Listenarten listenart, VARIANT_BOOL* result) {
  return RunComMethod("BerechneArbeitspunkte", [&] {
    *RequireResultPointer(result) = VARIANT_FALSE;
    RunCatchingIntoErrorString(m_errorString, "BerechneArbeitspunkte", [&] {
      RequireResultPointer(Drehmomente);
      // A request of its own, as a list run is: its reads share one read transaction, and the
      // motor, controller and supply of a combination the list request before offered are
      // those that request read.
      const CRequestScope request(*this, CRequestScope::EReads::kOneReadTransaction);
      FillWorkingPoints(Drehmomente, TextOfArgument(Drehzahl), TextOfArgument(motor), TextOfArgument(Regler),
                        TextOfArgument(Versorgung), listenart);
      *result = VARIANT_TRUE;
    });
    // Placed after the inner wrapper, which has caught any failure by then, so success and failure
    // both pass here.
    m_arbeitspunktmodus = false;
  });
}
