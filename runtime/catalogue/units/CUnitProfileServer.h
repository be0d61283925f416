// CUnitProfileServer.h - the process's unit-profile server: the units a profile offers.
//
// A unit profile (a QNCR_ID of QNTR_UNITPROFILES) lists its units in QNCR_SORT order; one of
// them is the base unit in which technical values keep their numbers, and one is the default in
// each unit system ("SI", "US"). A dimension can stand in as a profile of all its units under the
// name dimension + "_DIM". Numbers are brought into and out of a profile's base unit by the unit
// server (CUnitServer.h), so an unknown unit converts by identity and a factor of 0 gives the
// largest double instead of a division.
//
// Design notes:
// 1. A profile's rows are read once, on first use, from the standard connection of the
//    application's database server and kept until Reset or exit; LoadProfile and
//    LoadDimensionProfile replace what they reload. A profile that could not be read is not
//    remembered as missing: it is asked for again at its next use. The profile found for a unit
//    is kept the same way (every technical value made with a unit asks for it), until Reset or
//    the next reload of any profile; a unit that no profile lists is asked for again, except
//    while a CUnlistedUnitsScope lives: then the database's answer that no profile lists it is
//    kept too, until the last scope ends (or a reload or Reset comes first).
// 2. Each profile's member list, once created, stays at one address for the server's lifetime
//    (a reload empties and refills it), so an iterator may keep a pointer to it. The members are
//    owned here; pointers to them stay valid until their profile is reloaded or Reset.
// 3. Identifiers enter queries only as quoted literals (every quote doubled).
// 4. The unit translator is an operator of the data description server, not owned; while none
//    is set, a unit's text is its identifier.
// 5. One instance per process (Instance), used from the catalogue thread only; no lock.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "foundation/text/CLunexString.h"

class CLunexStringList;
class CUnitInProfile2;
class IFormat;
class IQNContext;
class IQNOperator;

class CQNSUnitProfileServer {
public:
  using CUnitList = std::vector<std::unique_ptr<CUnitInProfile2>>;

  // The process's unit-profile server, empty until first used.
  static CQNSUnitProfileServer& Instance();

  // A calculation that makes many technical values of units no profile lists (the motor
  // search's loads of every candidate) holds one of these: each such unit is then looked up once
  // while it lives, not once per value. Nothing in its lifetime may change the unit tables.
  // Scopes nest; the answers go when the outermost one ends.
  class CUnlistedUnitsScope {
  public:
    CUnlistedUnitsScope();
    ~CUnlistedUnitsScope();
    CUnlistedUnitsScope(const CUnlistedUnitsScope&) = delete;
    CUnlistedUnitsScope& operator=(const CUnlistedUnitsScope&) = delete;
  };

  virtual ~CQNSUnitProfileServer();
  CQNSUnitProfileServer(const CQNSUnitProfileServer&) = delete;
  CQNSUnitProfileServer& operator=(const CQNSUnitProfileServer&) = delete;

  // x in the unit brought into the profile's base unit (the unit server's Convert).
  virtual double ToBase(double x, const CLunexString& profile, const CLunexString& unit);
  // x in the profile's base unit brought into the unit.
  virtual double FromBase(double x, const CLunexString& profile, const CLunexString& unit);
  // x itself when the two units are equal, else FromBase(ToBase(x, profile, from), profile, to).
  virtual double Convert(double x, const CLunexString& profile, const CLunexString& fromUnit,
                         const CLunexString& toUnit);

  // The profile's base unit, the profile read first when it has not been; empty when it has none.
  CLunexString GetBaseUnit(const CLunexString& profile);
  // Reads the profile's QNTR_UNITPROFILES rows, replacing its members and base unit; a row with
  // QNCR_BASE set makes its unit the base (the last such row wins); without one, the unit
  // server's cached base unit of a dimension named like the profile is taken. False, the profile
  // then empty, when it has no rows.
  [[nodiscard]] bool LoadProfile(const CLunexString& profile);
  // LoadProfile of the name; when that finds no rows, the profile is made of every
  // QNTR_DIMENSIONS row of the dimension, the row with QNCR_BASE giving the base unit. False when
  // the dimension has no rows either.
  [[nodiscard]] bool LoadDimensionProfile(const CLunexString& profileName, const CLunexString& dimension);
  // dimension + "_DIM" when that profile is loaded or LoadDimensionProfile makes it; else empty.
  CLunexString GetDimensionProfile(const CLunexString& dimension);
  // Of the profiles that list the unit, the one with the most units (of equal ones the smallest
  // identifier); false when no profile lists it.
  [[nodiscard]] bool FindProfileOfUnit(const CLunexString& unit, CLunexString& profile);
  // The unit identifiers of the profile in order (the list replaced); false, list emptied, for an
  // unknown profile.
  [[nodiscard]] bool GetUnitsOfProfile(const CLunexString& profile, CLunexStringList& units);
  // Appends, for each unit of the profile in order, its identifier, the item separator, its text
  // and the list separator, then drops the trailing list separators: "a=<text a>|b=<text b>".
  // The text is the unit translator's Transform of the identifier with the context when withTexts
  // is set and a translator is there, else the identifier. False for an unknown profile.
  [[nodiscard]] bool GetUnitsListText(CLunexString& text, const CLunexString& profile, IQNContext* context,
                                      char itemSeparator, char listSeparator, bool withTexts);
  // The member of the profile with that identifier, the profile read first when needed; null
  // when it has none.
  CUnitInProfile2* FindUnitInProfile(const CLunexString& profile, const CLunexString& unit);
  // The formatter of the unit's format name from the data server's format server, when the
  // profile is loaded (this does not load it) and has the unit; null otherwise. Format texts are
  // checked by the formatter before use; one that does not fit renders the plain number.
  IFormat* GetUnitFormat(const CLunexString& profile, const CLunexString& unit);
  // The QNCR_UNITID of the profile's first row (in QNCR_SORT order) marked default in the system
  // ("US": QNCR_DEF_US; any other text: QNCR_DEF_SI), else its first row marked QNCR_DEF_SI;
  // empty when there is none. Always asks the database.
  CLunexString GetDefaultUnit(const CLunexString& profile, const CLunexString& unitSystem);
  // The unit's text in the language (empty: the current language), escaped for the GUI: with a
  // translator operator, its string table's translation of the identifier; the identifier itself
  // when the translator has no string table or there is no translator.
  CLunexString TranslateUnit(const CLunexString& language, const CLunexString& unit);

  // The member list of the profile read so far (possibly empty after a failed reload); null when
  // the profile was never read. The list belongs to the server (see design note 2).
  const CUnitList* GetCachedUnits(const CLunexString& profile) const;

  void SetUnitTranslator(IQNOperator* translator) { m_unitTranslator = translator; }
  IQNOperator* GetUnitTranslator() const { return m_unitTranslator; }

  // Forgets every profile, base unit and the translator, as at program start. Pointers handed
  // out before become invalid.
  void Reset();

private:
  CQNSUnitProfileServer();

  // True when the profile has members.
  bool IsLoaded(const CLunexString& profile) const;
  // The profile's members, read first when it has none; null when it cannot be read.
  CUnitList* LoadedUnits(const CLunexString& profile);
  // Deletes the profile's members (its list, when it has one, stays) and drops its base unit.
  void ForgetProfile(const CLunexString& profile);

  std::map<CLunexString, CUnitList> m_profiles;
  std::map<CLunexString, CLunexString> m_baseUnits;
  std::map<CLunexString, CLunexString> m_profileOfUnit;  // what FindProfileOfUnit found
  // The units the database said no profile lists, while scopes live (design note 1).
  std::set<CLunexString> m_unlistedUnits;
  int m_unlistedUnitsScopes = 0;
  IQNOperator* m_unitTranslator = nullptr;
};
