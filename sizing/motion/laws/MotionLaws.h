// MotionLaws.h - the motion-law vocabulary, the laws' factor rows and their process-wide cache.
//
// A law is named by a fixed text, compared exactly. LAW_LINEAR and LAW_CAM_IMPORT have closed
// forms with constant acceleration; every other law is shaped and its kinematics come from a row
// of dimensionless factors in the application database (table MOTION_LAW_FACTORS). The cache
// keeps the row of every law the database answered for the life of the process; a law the
// database does not answer is never cached, so a later request asks again.
#pragma once

#include <map>

#include "foundation/text/CLunexString.h"

class CLunexStringList;

inline constexpr const char* kLawLinear = "LAW_LINEAR";
inline constexpr const char* kLawPolynom3 = "LAW_POLYNOM_3";
inline constexpr const char* kLawPolynom4 = "LAW_POLYNOM_4";
inline constexpr const char* kLawPolynom5 = "LAW_POLYNOM_5";
inline constexpr const char* kLawPolynom8 = "LAW_POLYNOM_8";
inline constexpr const char* kLawSimpleSine = "LAW_SIMPLE_SINE";
inline constexpr const char* kLawBestehornSine = "LAW_BESTEHORN_SINE";
inline constexpr const char* kLawCAMImport = "LAW_CAM_IMPORT";

// The alias under which the application database is opened.
inline constexpr const char* kMotionLawDatabase = "MEKASTO_DB";

// The factor row of one law (columns CV, CA, CJ, CX_VT, CX_AT, CX_PT).
struct MotionLawFactors {
  double CV = 0;
  double CA = 0;
  double CJ = 0;
  double CX_VT = 0;
  double CX_AT = 0;
  double CX_PT = 0;

  bool IsZero() const { return CV == 0 && CA == 0 && CJ == 0 && CX_VT == 0 && CX_AT == 0 && CX_PT == 0; }
};

// Law name -> factor row of the laws the database answered.
class CMotionLawFactorCache {
public:
  [[nodiscard]] const MotionLawFactors* Find(const CLunexString& law) const;
  void Store(const CLunexString& law, const MotionLawFactors& factors) { m_rows[law] = factors; }
  // Drops every row; the next request of each law reads the database again.
  void Clear() { m_rows.clear(); }

private:
  std::map<CLunexString, MotionLawFactors> m_rows;
};

// The process-wide cache, created on the first call.
CMotionLawFactorCache& GetMotionLawFactorCache();

// The law's row: from the cache, else read from MOTION_LAW_FACTORS of "MEKASTO_DB" and cached.
// Six zeros, nothing cached, when the database is not reachable or has no row for the law; a
// shaped law's missing row is logged once per law, since its formulas cannot work without it.
MotionLawFactors GetMotionLawFactors(CMotionLawFactorCache& cache, const CLunexString& law);

// True for LAW_LINEAR and LAW_CAM_IMPORT, the laws with closed constant-acceleration forms.
bool IsClosedFormLaw(const CLunexString& law);

// The root-mean-square acceleration of a shaped phase of time t covering s from vS; 0 for the
// closed-form laws, any unknown law and t = 0.
double GetLawEffectiveAccelerationFactor(double t, double s, double vS, const CLunexString& law);

// Clears the list and fills it with the seven laws a user can choose, LAW_LINEAR first.
void GetSelectableMotionLaws(CLunexStringList& laws);

// The double of π the motion laws compute with and its square.
inline constexpr double kMotionPi = 3.141592653589794;
inline constexpr double kMotionPiSquared = 9.869604401089363;
