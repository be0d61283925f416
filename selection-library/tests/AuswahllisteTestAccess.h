// AuswahllisteTestAccess.h - the tests' hook into the private routines and loaded data of the
// selection class, and a selection opened on a private copy of the invented technical database.
#pragma once

#include "selection-library/interface/Auswahlliste.h"
#include "selection-library/runtime-kit/BasicRuntime.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Opens the selection's private fields and routines to tests and supplies the data to run them on.
// A test typically creates a CTechDatabaseCopy, gets a ready selection from OpenSelection, wraps
// it in CAuswahllisteTestAccess, and then sets fields, calls a single curve or row routine and
// reads the outcome. The free functions below check HRESULTs and unpack result tables, row counts
// and texts. Lifetimes matter: the wrapper only refers to the selection, and the copy deletes its
// file on destruction, so the copy should be declared before the selections opened on it and the
// wrapper after them.
class CAuswahllisteTestAccess {
public:
  explicit CAuswahllisteTestAccess(CAuswahlliste& selection) : m_selection(selection) {}

  double UdcAct() const { return m_selection.m_udcAct; }
  double UdcNenn() const { return m_selection.m_udcNenn; }
  std::u16string Netzbezeichnung() const { return m_selection.m_netzbezeichnung; }
  double FaktorIReglerMax() const { return m_selection.m_faktorIReglerMax; }
  double FaktorIReglerMin() const { return m_selection.m_faktorIReglerMin; }
  double LowerCurrentBound() const { return m_selection.m_lowerCurrentBound; }
  double UpperCurrentBound() const { return m_selection.m_upperCurrentBound; }
  bool NurVorberechnung() const { return m_selection.m_nurVorberechnung; }
  void SetIVorberechnung(double current) { m_selection.m_iVorberechnung = current; }
  // This getter and the three after it return a borrowed pointer. The selection keeps its own
  // reference, so the test must not release the object.
  _Daten* MotorDaten() const { return m_selection.m_motorDaten.Get(); }
  _Daten* ReglerDaten() const { return m_selection.m_reglerDaten.Get(); }
  _Daten* VersorgungDaten() const { return m_selection.m_versorgungDaten.Get(); }
  _Daten* BremswiderstandDaten() const { return m_selection.m_bremswiderstandDaten.Get(); }
  void SetPhasenzahl(int16_t phases) { m_selection.m_phasenzahl = phases; }

  // Callable on a const wrapper although the selection may change, because constness does not
  // extend through a reference member. The four powers are passed by reference, so the caller sees
  // what the calculation leaves in them.
  void BerechneVersorgungsleistung(double& p1, double& p2, double& p3, double& p4, int16_t listenart) const {
    m_selection.BerechneVersorgungsleistung(p1, p2, p3, p4, listenart);
  }
  std::u16string KuehlartKennbuchstabe() const { return m_selection.KuehlartKennbuchstabe(); }
  std::u16string BildeSpannungstext(std::u16string_view toleranceText) const {
    return m_selection.BildeSpannungstext(u"", toleranceText);
  }
  // The static helpers reach static routines of the class, so they can be tested without creating
  // a selection.
  static double Min3(double a, double b, double c) { return CAuswahlliste::Min3(a, b, c); }
  static double Min4(double a, double b, double c, double d) { return CAuswahlliste::Min4(a, b, c, d); }
  static double Max2(double a, double b) { return CAuswahlliste::Max2(a, b); }
  static double MaxTabellenzeile(const SAFEARRAY* table, int32_t column) {
    return CAuswahlliste::MaxTabellenzeile(table, column);
  }
  static int32_t SucheTabellenindex(const SAFEARRAY* table, int32_t column, double value, bool mode) {
    return CAuswahlliste::SucheTabellenindex(table, column, value, mode);
  }

  // Builders of this shape receive the caller's collection and running row number by reference and
  // return nothing. Others below return a single row, so a test has to look for the outcome in a
  // different place depending on the list kind.
  void ErzeugeZeileServoSyn(CSafeArrayPtr& kennlinie, _Zeilen& zeilen, int16_t& zeilenNr, double stufe,
                            bool curveRead = true) {
    m_selection.ErzeugeZeileServoSyn(kennlinie, zeilen, zeilenNr, stufe, curveRead);
  }
  CInterfacePtr<_Zeile> ErzeugeZeileHSPSyn(CSafeArrayPtr& kennlinie) {
    return m_selection.ErzeugeZeileHSPSyn(kennlinie);
  }
  CSafeArrayPtr KennlinieHSPSyn(const SHSPSynSweep& sweep, int32_t speedRequest) {
    return m_selection.KennlinieHSPSyn(sweep, speedRequest);
  }
  void ErzeugeZeileS1Syn(CSafeArrayPtr& kennlinie, _Zeilen& zeilen, int16_t& zeilenNr, double zeile) {
    m_selection.ErzeugeZeileS1Syn(kennlinie, zeilen, zeilenNr, zeile);
  }
  CSafeArrayPtr KennlinieS1Syn(const SS1SynSweep& sweep, int16_t speedRequest) {
    return m_selection.KennlinieS1Syn(sweep, speedRequest);
  }
  CInterfacePtr<_Zeile> ErzeugeZeileHSPQRV(CSafeArrayPtr& kennlinie) {
    return m_selection.ErzeugeZeileHSPQRV(kennlinie);
  }
  void ErzeugeZeileS1QRV(CSafeArrayPtr& kennlinie, _Zeilen& zeilen, int16_t& zeilenNr, double zeile) {
    m_selection.ErzeugeZeileS1QRV(kennlinie, zeilen, zeilenNr, zeile);
  }
  CInterfacePtr<_Zeile> ErzeugeZeileServoQRV(CSafeArrayPtr& kennlinie, double zeile) {
    return m_selection.ErzeugeZeileServoQRV(kennlinie, zeile);
  }
  CInterfacePtr<_Zeile> ErzeugeZeileServoRVJ(CSafeArrayPtr& kennlinie, double zeile) {
    return m_selection.ErzeugeZeileServoRVJ(kennlinie, zeile);
  }
  CInterfacePtr<_Zeile> ErzeugeZeileHSPZRK(CSafeArrayPtr& kennlinie) {
    return m_selection.ErzeugeZeileHSPZRK(kennlinie);
  }
  CInterfacePtr<_Zeile> ErzeugeZeileS1ZRK(CSafeArrayPtr& kennlinie, int16_t ueberlastklasse) {
    return m_selection.ErzeugeZeileS1ZRK(kennlinie, ueberlastklasse);
  }
  CInterfacePtr<_Zeile> ErzeugeZeileServoZRK(CSafeArrayPtr& kennlinie, double zeile) {
    return m_selection.ErzeugeZeileServoZRK(kennlinie, zeile);
  }
  // In this shape the row is passed as a reference to the smart pointer, so the builder can put
  // another row into the caller's variable.
  void ErzeugeZeileHSP(CSafeArrayPtr& kennlinie, CInterfacePtr<_Zeile>& zeile) {
    m_selection.ErzeugeZeileHSP(kennlinie, zeile);
  }
  void ErzeugeZeileS1(CSafeArrayPtr& kennlinie, CInterfacePtr<_Zeile>& zeile, double zeilenNummer) {
    m_selection.ErzeugeZeileS1(kennlinie, zeile, zeilenNummer);
  }
  void ErzeugeZeileServo(CSafeArrayPtr& kennlinie, CInterfacePtr<_Zeile>& zeile, double zeilenNummer) {
    m_selection.ErzeugeZeileServo(kennlinie, zeile, zeilenNummer);
  }
  // Fixes the last argument at 0 for the whole range, as KennlinieServo does below, whereas
  // KennlinieS1 lets the test choose drehzahl. nEnd is a reference and can come back changed.
  CSafeArrayPtr KennlinieHSP(const SHSPSweepChains& chains, double& nEnd) {
    const int16_t wholeRange = 0;
    return m_selection.KennlinieHSP(u"", chains, nEnd, wholeRange);
  }
  CSafeArrayPtr KennlinieS1(const SS1SweepChains& chains, int16_t drehzahl) {
    return m_selection.KennlinieS1(u"", chains, drehzahl);
  }
  CSafeArrayPtr KennlinieServo(const SServoSweepChains& chains) {
    const int16_t wholeRange = 0;
    return m_selection.KennlinieServo(u"", chains, wholeRange);
  }
  CInterfacePtr<_Zeile> ErzeugeZeileHSPQXZHS(CSafeArrayPtr& kennlinie) {
    return m_selection.ErzeugeZeileHSPQXZHS(kennlinie);
  }
  void ErzeugeZeileS1QXZHS(CSafeArrayPtr& kennlinie, _Zeilen& zeilen, int16_t& zeilenNr, double zeile) {
    m_selection.ErzeugeZeileS1QXZHS(kennlinie, zeilen, zeilenNr, zeile);
  }
  CInterfacePtr<_Zeile> ErzeugeZeileServoQXZHS(CSafeArrayPtr& kennlinie, double zeile) {
    return m_selection.ErzeugeZeileServoQXZHS(kennlinie, zeile);
  }
  CSafeArrayPtr KennlinieServoQXZHS(double zeile, const SServoQXZHSCurveArguments& arguments,
                                    int16_t drehzahl) {
    return m_selection.KennlinieServoQXZHS(zeile, arguments, drehzahl);
  }
  std::u16string WaehleBremswiderstand() { return m_selection.WaehleBremswiderstand(); }
  std::u16string ZusatzBW() const { return m_selection.m_zusatzBW; }
  void SetNurVorberechnung(bool on) { m_selection.m_nurVorberechnung = on; }
  double IVorberechnung() const { return m_selection.m_iVorberechnung; }
  void SetArbeitspunktmodus(bool on) { m_selection.m_arbeitspunktmodus = on; }
  void SetGraphModus(bool on) { m_selection.m_graphModus = on; }
  void SetArbeitspunktwerte(std::u16string_view text) { m_selection.m_arbeitspunktwerte = text; }
  void SetArbeitspunktdrehzahl(double speed) { m_selection.m_arbeitspunktdrehzahl = speed; }
  double Arbeitspunktdrehzahl() const { return m_selection.m_arbeitspunktdrehzahl; }
  bool Arbeitspunktmodus() const { return m_selection.m_arbeitspunktmodus; }
  int16_t Phasenzahl() const { return m_selection.m_phasenzahl; }
  // Puts a scripted builder in the place of the list kind's own.
  void SetRowBuilder(int32_t listenart, RowBuilderFunction builder) {
    // The kind is used directly as an index. A negative kind would become a huge number in the
    // cast, so it has to be one that has an entry in the table.
    m_selection.m_rowBuilders[static_cast<size_t>(listenart)] = builder;
  }
  std::u16string Arbeitspunktwerte() const { return m_selection.m_arbeitspunktwerte; }
  std::vector<std::u16string> AccelerationClassesOf(const std::u16string& motor, const std::u16string& regler,
                                                    int32_t listenart) {
    return m_selection.AccelerationClassesOf(motor, regler, listenart);
  }

  // A request of the selection, open until the result goes.
  std::unique_ptr<CAuswahlliste::CRequestScope> OpenRequest() {
    // Held by pointer so that a test can end the request at a chosen moment with reset(). The
    // scope is built on the selection and has to go before it.
    return std::make_unique<CAuswahlliste::CRequestScope>(m_selection);
  }
  // A request as a list run opens it: its reads in one read transaction.
  std::unique_ptr<CAuswahlliste::CRequestScope> OpenListRequest() {
    return std::make_unique<CAuswahlliste::CRequestScope>(
        m_selection, CAuswahlliste::CRequestScope::EReads::kOneReadTransaction);
  }

private:
  // A plain reference that adds no count to the COM-style object; the caller's pointer must keep
  // the selection alive.
  CAuswahlliste& m_selection;
};

// The upper bound of a dimension of a result table (-1 when it has none).
inline int32_t TableBound(const SAFEARRAY* table, uint32_t dimension) {
  // SafeArray dimensions are counted from 1, and the result is a bound, not a count: a dimension
  // running from 0 to 4 gives 4 for five entries.
  int32_t bound = -1;
  EXPECT_EQ(S_OK, SafeArrayGetUBound(table, dimension, &bound));
  return bound;
}
// A cell of a result table of Variants.
inline CVariantValue TableCell(const SAFEARRAY* table, int32_t row, int32_t column) {
  const int32_t indices[2] = {row, column};
  CVariantValue value;
  // SafeArrayGetElement copies the cell, so the returned value remains usable after the table is
  // destroyed.
  EXPECT_EQ(S_OK, SafeArrayGetElement(table, indices, value.Ptr()));
  return value;
}
// ErzeugeListe of the codes, its result in rows.
inline HRESULT RunListOf(CAuswahlliste& selection, std::u16string_view motors,
                         std::u16string_view controllers, std::u16string_view supply, Listenarten kind,
                         CInterfacePtr<_Zeilen>& rows) {
  // Drops the rows of an earlier run first, so a failing call cannot leave old rows that look like
  // its result.
  rows = {};
  // Named locals keep the three strings alive until ErzeugeListe has returned.
  CBstr motorText(motors), controllerText(controllers), supplyText(supply);
  return selection.ErzeugeListe(motorText.Get(), controllerText.Get(), supplyText.Get(), kind, nullptr,
                                rows.Receive());
}
inline int32_t RowCountOf(_Zeilen& rows) {
  // -1 cannot be a row count, so a getter that succeeds without writing is noticed.
  int32_t count = -1;
  EXPECT_EQ(S_OK, rows.get_Count(&count));
  return count;
}
// The motor code the selection holds.
inline std::u16string MotorCodeOf(CAuswahlliste& selection) {
  CBstr motor;
  RaiseIfFailed(selection.get_motor(motor.Receive()));
  // The view points into motor, which is destroyed on return, so the characters are copied into a
  // string of their own.
  return std::u16string(motor.View());
}
inline std::string ErrorStringOf(CAuswahlliste& selection) {
  CBstr text;
  EXPECT_EQ(S_OK, selection.get_ErrorString(text.Receive()));
  return text.ToUtf8();
}

// The decimal-separator setting for the life of the scope.
class CDecimalSeparatorScope {
public:
  explicit CDecimalSeparatorScope(char separator) : m_saved(GetDecimalSeparator()) {
    SetDecimalSeparator(separator);
  }
  ~CDecimalSeparatorScope() { SetDecimalSeparator(m_saved); }
  // A copy would restore the saved separator a second time, possibly after another scope has
  // already set a different one.
  CDecimalSeparatorScope(const CDecimalSeparatorScope&) = delete;
  CDecimalSeparatorScope& operator=(const CDecimalSeparatorScope&) = delete;

private:
  // The setting found on entry. Nested scopes therefore unwind correctly as long as they end in
  // reverse order.
  char m_saved;
};

// A copy of the invented technical database (the tests' fixture unless another file is named)
// under an unpredictable name in the library's folder, removed again at the end.
class CTechDatabaseCopy {
public:
  // The statements run on the copy first (rows the range lacks or must not have).
  explicit CTechDatabaseCopy(const char* statements = nullptr, const char* source = CORVANE_TECHDB_PATH) {
    // mkstemp fills in the six X characters and creates the file, which gives copies existing at
    // the same time different names.
    std::string pattern = GetApplicationFolder() + "/corvane-loading-XXXXXX";
    const int descriptor = mkstemp(pattern.data());
    if (descriptor >= 0) close(descriptor);
    m_path = pattern;
    // The file already exists, empty, from mkstemp; without overwrite_existing the copy would
    // throw.
    std::filesystem::copy_file(source, m_path, std::filesystem::copy_options::overwrite_existing);
    // Without statements the copy stays exactly as the source file and is not opened here.
    if (statements == nullptr) return;
    sqlite3* database = nullptr;
    EXPECT_EQ(SQLITE_OK, sqlite3_open(m_path.c_str(), &database));
    // The streamed SQLite message is read while the handle is still open; after sqlite3_close it
    // would no longer be valid.
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(database, statements, nullptr, nullptr, nullptr))
        << sqlite3_errmsg(database);
    // Closed before a selection opens the file, so the changes are complete and this handle holds
    // no lock.
    sqlite3_close(database);
  }
  ~CTechDatabaseCopy() { std::filesystem::remove(m_path); }
  // Two objects with the same path would both remove the file, and the first to go would take it
  // away from the other.
  CTechDatabaseCopy(const CTechDatabaseCopy&) = delete;
  CTechDatabaseCopy& operator=(const CTechDatabaseCopy&) = delete;

  // put_Datenbankname expects a name relative to the application folder, not the full path.
  std::string Name() const { return std::filesystem::path(m_path).filename().string(); }

  // A selection opened on the copy, with the client's mains defaults (400 V, -5 %).
  CInterfacePtr<CAuswahlliste> OpenSelection() const {
    CInterfacePtr<CAuswahlliste> selection = CInterfacePtr<CAuswahlliste>::Adopt(new CAuswahlliste());
    CBstr name = CBstr::FromUtf8(Name());
    // The name has to be set before the initialisation, which uses it to find the file.
    EXPECT_EQ(S_OK, selection->put_Datenbankname(name.Get()));
    EXPECT_EQ(S_OK, selection->Ini_Offline_SQLite());
    CBstr language(u"DE");
    // Language, voltage and tolerance follow Ini_Offline_SQLite because that call writes defaults
    // into settings and could overwrite values put earlier.
    EXPECT_EQ(S_OK, selection->put_Sprache(language.Get()));
    EXPECT_EQ(S_OK, selection->put_Spannung(400.0));
    EXPECT_EQ(S_OK, selection->put_SpannungsToleranz(-5.0));
    return selection;
  }

private:
  std::string m_path;
};
