// AuswahllisteCurves.cpp - the curves of one combination: the row builders by list kind, the
// curve array, its text form and the table of named curves.
//
// ErzeugeGraph loads the combination through the code properties and runs the row builder of
// the list kind once on scratch rows; ErzeugeGraphString writes the array as text;
// BerechneKennlinie reads that text back and picks the columns of the list kind under fixed
// names. The text form carries 15 significant digits, so the named curves equal the array to
// that precision.
#include "selection-library/interface/Auswahlliste.h"

#include "selection-library/interface/ResultCollections.h"
#include "selection-library/interface/internal/ComArguments.h"
#include "selection-library/interface/internal/DataItems.h"
#include "selection-library/runtime-kit/BasicRuntime.h"
#include "selection-library/runtime-kit/DoubleTable.h"
#include "selection-library/techdata/CProductCodeTable.h"

#include <cassert>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kSourceCurve = "ErzeugeGraphGif";
constexpr const char* kSourceRowBuilders = "ActiveList";
// The last point of the curve arrays: 200 speed points, 4 corner points for the linear kind.
constexpr int32_t kLastCurvePoint = 200;
constexpr int32_t kLastLinearCurvePoint = 4;

// The row builders by list kind, as the messages name them.
constexpr const char* kRowBuilderNames[kListKindCount] = {
    "ErzeugeZeileHSP",       "ErzeugeZeileS1",       "ErzeugeZeileServo",    "ErzeugeZeileHSPSyn",
    "ErzeugeZeileS1Syn",     "ErzeugeZeileServoSyn", "ErzeugeZeileHSPQRV",   "ErzeugeZeileS1QRV",
    "ErzeugeZeileServoQRV",  "ErzeugeZeileServoRVJ", "ErzeugeZeileHSPQXZHS", "ErzeugeZeileS1QXZHS",
    "ErzeugeZeileServoQXZHS"};

const std::u16string& CurvesCode(std::string_view role) { return CProductCodeTable::OfProcess().Code(role); }

bool IsListKind(int32_t listenart) { return listenart >= 0 && listenart < kListKindCount; }

// ---- the named curves ----

// The sources of the five (linear kind: four) columns of a list kind in the curve array.
struct SNamedCurveKind {
  const char16_t* names[5];
  int32_t sources[5];
};
constexpr int32_t kNoSource = -1;

constexpr SNamedCurveKind MainSpindleCurves(int32_t mmax, int32_t mkb, int32_t md, int32_t pd) {
  return {{u"n", u"Mmax", u"MKB", u"Md", u"Pd_motor"}, {0, mmax, mkb, md, pd}};
}
constexpr SNamedCurveKind S1Curves(int32_t mkz10, int32_t mkz60, int32_t md, int32_t pd) {
  return {{u"n", u"Mkz(10s)", u"Mkz(60s)", u"Md", u"Pd_motor"}, {0, mkz10, mkz60, md, pd}};
}
constexpr SNamedCurveKind ServoCurves(int32_t mmax, int32_t mkb, int32_t md, int32_t mdMotor) {
  return {{u"n", u"Mmax", u"MKB", u"Md", u"Md_motor"}, {0, mmax, mkb, md, mdMotor}};
}

// Kinds 4 and 5 choose some sources by their settings (NamedCurveKind).
constexpr SNamedCurveKind kNamedCurveKinds[kListKindCount] = {
    MainSpindleCurves(10, 9, 8, 1),
    S1Curves(11, 12, 10, 1),
    ServoCurves(14, 15, 13, 2),
    MainSpindleCurves(17, 15, 14, 18),
    S1Curves(kNoSource, kNoSource, kNoSource, 12),
    ServoCurves(4, 6, 5, 2),
    MainSpindleCurves(2, 4, 6, 10),
    S1Curves(6, 9, 3, 13),
    ServoCurves(1, 2, 4, 3),
    {{u"n", u"Fmax", u"Fkb", u"Fdn", nullptr}, {0, 1, 2, 4, kNoSource}},
    MainSpindleCurves(2, 4, 6, 7),
    S1Curves(5, 6, 3, 7),
    ServoCurves(5, 7, 3, 2),
};

// The curve text read back: row i is point i, as the text's values in the number format of the
// decimal-separator setting. Columns follow the last point read, as a table resized for each
// point keeps what it holds.
class CParsedCurve {
public:
  explicit CParsedCurve(std::u16string_view text) {
    // An empty text has no table to read.
    if (text.empty()) RaiseRuntimeError(kErrorTypeMismatch);
    size_t start = 0;
    for (size_t end = text.find(u';'); end != std::u16string_view::npos; end = text.find(u';', start)) {
      std::vector<double>& point = m_points.emplace_back();
      const std::u16string_view pointText = text.substr(start, end - start);
      size_t valueStart = 0;
      while (true) {
        const size_t valueEnd = pointText.find(u':', valueStart);
        const std::u16string_view value = pointText.substr(valueStart, valueEnd - valueStart);
        point.push_back(ToDouble(std::string_view(Utf16ToUtf8(value))));
        if (valueEnd == std::u16string_view::npos) break;
        valueStart = valueEnd + 1;
      }
      m_columns = static_cast<int32_t>(point.size());
      start = end + 1;
    }
  }
  int32_t Points() const { return static_cast<int32_t>(m_points.size()); }
  // A column outside the table raises subscript out of range (9).
  double Cell(int32_t point, int32_t column) const {
    if (column < 0 || column >= m_columns) RaiseRuntimeError(kErrorSubscriptOutOfRange);
    const std::vector<double>& values = m_points[static_cast<size_t>(point)];
    return static_cast<size_t>(column) < values.size() ? values[static_cast<size_t>(column)] : 0.0;
  }

private:
  std::vector<std::vector<double>> m_points;
  int32_t m_columns = 0;
};

}  // namespace

// ---- row builders ----

void CAuswahlliste::RunRowBuilder(int32_t listenart, SRowBuilderCall& call) {
  assert(IsListKind(listenart) && "a row builder is asked for a list kind");
  RowBuilderFunction builder = m_rowBuilders[static_cast<size_t>(listenart)];
  if (builder == nullptr)
    RaiseError(kErrorRowBuilder, kSourceRowBuilders,
               std::string(kRowBuilderNames[listenart]) + ": nicht verfügbar");
  builder(*this, call);
}

// ---- the phase count in the voltage ----

void CAuswahlliste::SplitPhaseCountFor(std::u16string_view code) {
  m_phasenzahl = 0;
  if (!code.starts_with(CurvesCode("Supply.SmallConverter"))) return;
  const std::string voltage = ToText(m_spannung);
  // A voltage of three characters or fewer is a plain voltage ("400", "230").
  if (voltage.size() < 4) return;
  m_phasenzahl = ToInteger(std::string_view(voltage).substr(0, 1));
  m_spannung = ToDouble(std::string_view(voltage).substr(1));
}

// ---- the curve of one combination ----

CSafeArrayPtr CAuswahlliste::CurveOfCombination(std::u16string_view motor, std::u16string_view regler,
                                                std::u16string_view versorgung, int32_t listenart,
                                                double zeile, std::u16string_view zusatzkomp) {
  m_graphModus = true;
  try {
    SetZusatzkomponente(u"N/A");
    // The marker of a motor pair that the linear and asynchronous lists put before a code.
    std::u16string motorCode(motor);
    if (motorCode.find(u"2x") != std::u16string::npos) {
      for (size_t at = motorCode.find(u"2x "); at != std::u16string::npos; at = motorCode.find(u"2x ", at))
        motorCode.erase(at, 3);
    }
    SetMotor(motorCode);
    SetzeStandardwerte(listenart);
    const std::u16string_view component = zusatzkomp.empty() ? kNoComponent : zusatzkomp;
    SetZusatzkomponente(regler.starts_with(CurvesCode("Component.Compact")) ? component : kNoComponent);
    if (regler.starts_with(CurvesCode("Compact.FanFamily"))) SetZusatzkomponente(component);
    SetRegler(regler);
    SetZusatzkomponente(kNoComponent);
    if (CProductCodeTable::OfProcess().StartsWithEntryOf(versorgung, "CurveSupply", 5))
      SetZusatzkomponente(component);
    SetVersorgung(versorgung);

    CSafeArrayPtr curve;
    if (IsListKind(listenart)) {
      if (listenart == alS1 && zeile == 0.0)
        RaiseError(kErrorRowNumberMissing, "ErzeugeGraph", TranslatedText("fehlers1zeilennummer"));
      double variant = zeile;
      if (listenart == alHSP || listenart == alHSPSyn || listenart == alHSPQRV || listenart == alHSPQXZHS)
        variant = 0.0;
      if (listenart == alServoRVJ) variant = 1.0;
      CInterfacePtr<_Zeilen> scratch = CInterfacePtr<_Zeilen>::Adopt(new CZeilen());
      int16_t number = 1;
      SRowBuilderCall call{curve, *scratch.Get(), number, variant};
      RunRowBuilder(listenart, call);
    }
    m_graphModus = false;
    return curve;
  } catch (const CBasicError& error) {
    m_graphModus = false;
    RaiseError(kErrorLoadingData, kSourceCurve, error.Description());
  }
}

std::u16string CAuswahlliste::CurveText(std::u16string_view motor, std::u16string_view regler,
                                        std::u16string_view versorgung, int32_t listenart, double zeile,
                                        std::u16string_view zusatzkomp) {
  SplitPhaseCountFor(versorgung);
  if (IsListKind(listenart))
    m_faktorPKB = listenart == alHSPSyn || listenart == alS1Syn || listenart == alServosyn ? 2.0 : 1.5;
  CSafeArrayPtr curve = CurveOfCombination(motor, regler, versorgung, listenart, zeile, zusatzkomp);
  if (!curve) return std::u16string();
  const int32_t lastPoint = listenart == alServoRVJ ? kLastLinearCurvePoint : kLastCurvePoint;
  int32_t lastColumn = 0;
  RaiseIfAutomationFailed(SafeArrayGetUBound(curve.Get(), 2, &lastColumn));
  std::string text;
  for (int32_t point = 0; point <= lastPoint; ++point) {
    for (int32_t column = 0; column <= lastColumn; ++column) {
      if (column > 0) text += ':';
      text += ToText(DoubleTableCell(curve.Get(), point, column));
    }
    text += ';';
  }
  return Utf8ToUtf16(text);
}

CSafeArrayPtr CAuswahlliste::NamedCurves(std::u16string_view motor, std::u16string_view regler,
                                         std::u16string_view versorgung, int32_t listenart) {
  if (regler.find(CurvesCode("Curves.ComponentController")) != std::u16string_view::npos) {
    SetZusatzkomponente(Utf8ToUtf16(ToText(true)));
    m_mitZusatz = true;
  }
  std::u16string_view motorCode = motor;
  if (motorCode.find(u"2x ") != std::u16string_view::npos) {
    m_rvjAnordnung = u"true";
    motorCode = motorCode.substr(std::min<size_t>(3, motorCode.size()));
  }
  const std::u16string component =
      m_zusatzkomponente.empty() || m_zusatzkomponente == u"N/A" ? std::u16string() : m_zusatzkomponente;
  const CParsedCurve parsed(CurveText(motorCode, regler, versorgung, listenart, m_zeilenNummer, component));
  if (!IsListKind(listenart)) return CSafeArrayPtr();

  SNamedCurveKind kind = kNamedCurveKinds[listenart];
  int32_t columns = listenart == alServoRVJ ? 4 : 5;
  if (listenart == alS1Syn) {
    // The row number chooses the S1 class; any other leaves the three torques empty.
    struct SS1Class {
      double row;
      int32_t mkz10, mkz60, md;
    };
    constexpr SS1Class kS1Classes[] = {{1.0, 10, 11, 1}, {2.0, 15, 17, 13}, {3.0, 16, 18, 14}};
    for (const SS1Class& s1Class : kS1Classes) {
      if (m_zeilenNummer == s1Class.row) {
        kind.sources[1] = s1Class.mkz10;
        kind.sources[2] = s1Class.mkz60;
        kind.sources[3] = s1Class.md;
      }
    }
  }
  bool fieldWeakening = false;
  if (listenart == alServosyn) {
    if (motorCode.find(CurvesCode("Curves.FamilyB")) != std::u16string_view::npos) kind.sources[2] = 5;
    if (m_dT60KGetriebe) kind.sources[3] = 8;
    fieldWeakening = MotorHasFieldWeakeningData();
    if (fieldWeakening) columns = 6;
  }

  const int32_t points = parsed.Points();
  SAFEARRAYBOUND bounds[2] = {{static_cast<uint32_t>(points + 1), 0}, {static_cast<uint32_t>(columns), 0}};
  CSafeArrayPtr table(SafeArrayCreate(VT_VARIANT, 2, bounds));
  if (!table) throw std::bad_alloc();
  for (int32_t column = 0; column < columns; ++column) {
    const char16_t* name = column < 5 ? kind.names[column] : u"Mmax_Fw";
    PutVariantTableCell(table.Get(), 0, column, CVariantValue(std::u16string_view(name)));
  }
  for (int32_t point = 0; point < points; ++point) {
    for (int32_t column = 0; column < columns; ++column) {
      const int32_t source = column < 5 ? kind.sources[column] : 9;
      if (source == kNoSource) continue;
      PutVariantTableCell(table.Get(), point + 1, column, CVariantValue(parsed.Cell(point, source)));
    }
  }
  return table;
}

// ---- COM members ----

HRESULT CAuswahlliste::ErzeugeGraph(BSTR motor, BSTR Regler, BSTR Versorgung, Listenarten* listenart,
                                    double* Zeile, BSTR* zusatzkomp, SAFEARRAY** result) {
  return RunComMethodWithResults(
      kSourceCurve,
      [&] {
        RequireResultPointer(result);
        *result = CurveOfCombination(TextOfArgument(motor), TextOfArgument(Regler),
                                     TextOfArgument(Versorgung), *RequireResultPointer(listenart),
                                     Zeile != nullptr ? *Zeile : 0.0, TextOfReferenceArgument(zusatzkomp))
                      .Detach();
      },
      result);
}

HRESULT CAuswahlliste::ErzeugeGraphString(BSTR motor, BSTR Regler, BSTR Versorgung, Listenarten* listenart,
                                          double* Zeile, BSTR* zusatzkomp, BSTR* result) {
  return RunComMethodWithResults(
      kSourceCurve,
      [&] {
        RequireResultPointer(result);
        StoreTextResult(CurveText(TextOfArgument(motor), TextOfArgument(Regler), TextOfArgument(Versorgung),
                                  *RequireResultPointer(listenart), Zeile != nullptr ? *Zeile : 0.0,
                                  TextOfReferenceArgument(zusatzkomp)),
                        result);
      },
      result);
}

HRESULT CAuswahlliste::BerechneKennlinie(SAFEARRAY** kennlinie, BSTR motor, BSTR Regler, BSTR Versorgung,
                                         Listenarten listenart, VARIANT_BOOL* result) {
  return RunComMethod("BerechneKennlinie", [&] {
    *RequireResultPointer(result) = VARIANT_FALSE;
    try {
      CSafeArrayPtr table =
          NamedCurves(TextOfArgument(motor), TextOfArgument(Regler), TextOfArgument(Versorgung), listenart);
      if (table) {
        RequireResultPointer(kennlinie);
        FreeResult(kennlinie);
        *kennlinie = table.Detach();
      }
      *result = VARIANT_TRUE;
    } catch (const CBasicError& error) {
      m_errorString = u"BerechneKennlinie: " + Utf8ToUtf16(error.Description());
    } catch (const std::exception& error) {
      m_errorString = u"BerechneKennlinie: " + Utf8ToUtf16(error.what());
    }
  });
}
