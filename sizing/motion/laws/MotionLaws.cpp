// MotionLaws.cpp - the factor cache, the database read of a law's row and the effective
// acceleration of the shaped laws.
#include "motion/laws/MotionLaws.h"

#include <cmath>
#include <set>

#include "foundation/data/CDBServer.h"
#include "foundation/data/CSQLBuilder.h"
#include "foundation/data/IRecSet.h"
#include "foundation/log/QNLogTrace.h"
#include "foundation/text/CLunexStringList.h"

namespace {

// Reads the law's row; false when the database is not there or holds no row for the law.
bool ReadMotionLawRow(const CLunexString& law, MotionLawFactors& factors) {
  CDBServer* server = GetApplicationDBServer();
  if (server == nullptr) return false;
  // The law is a quoted literal built in one pass, so it can only be compared with LAW.
  const CLunexString query = "SELECT CV, CA, CJ, CX_VT, CX_AT, CX_PT FROM MOTION_LAW_FACTORS WHERE LAW = " +
                             CSQLBuilder::QuoteText(law);
  CDBRecSet recordSet;
  if (server->Select(CLunexString(kMotionLawDatabase), query, recordSet, false) <= 0) return false;
  IRecSet* rows = recordSet.GetRecSet();
  if (rows == nullptr || rows->IsEof()) return false;
  factors.CV = rows->GetDouble("CV");
  factors.CA = rows->GetDouble("CA");
  factors.CJ = rows->GetDouble("CJ");
  factors.CX_VT = rows->GetDouble("CX_VT");
  factors.CX_AT = rows->GetDouble("CX_AT");
  factors.CX_PT = rows->GetDouble("CX_PT");
  return true;
}

// A shaped law without a row is logged once per law and process.
void LogMissingMotionLawRow(const CLunexString& law) {
  static std::set<CLunexString> logged;
  if (IsClosedFormLaw(law) || !logged.insert(law).second) return;
  QNLogTrace::GetInstance().GetStream()
      << "GetMotionLawFactors() no factor row for law " << law << " in MOTION_LAW_FACTORS\n";
}

}  // namespace

const MotionLawFactors* CMotionLawFactorCache::Find(const CLunexString& law) const {
  const auto found = m_rows.find(law);
  return found != m_rows.end() ? &found->second : nullptr;
}

CMotionLawFactorCache& GetMotionLawFactorCache() {
  static CMotionLawFactorCache cache;
  return cache;
}

MotionLawFactors GetMotionLawFactors(CMotionLawFactorCache& cache, const CLunexString& law) {
  if (const MotionLawFactors* cached = cache.Find(law)) return *cached;
  MotionLawFactors factors;
  if (!ReadMotionLawRow(law, factors)) {
    LogMissingMotionLawRow(law);
    return {};
  }
  cache.Store(law, factors);
  return factors;
}

bool IsClosedFormLaw(const CLunexString& law) { return law == kLawLinear || law == kLawCAMImport; }

double GetLawEffectiveAccelerationFactor(double t, double s, double vS, const CLunexString& law) {
  if (t == 0) return 0;
  const double meanAcceleration = 2 * (s - vS * t) / (t * t);
  double k = 0;
  if (law == kLawPolynom3) {
    k = std::sqrt(0.75);
  } else if (law == kLawPolynom4) {
    k = std::sqrt(1.2);
  } else if (law == kLawPolynom5) {
    k = std::sqrt(1.0714285714285714);
  } else if (law == kLawPolynom8) {
    k = std::sqrt(1.0769230769230769);
  } else if (law == kLawSimpleSine) {
    k = kMotionPiSquared / (8 * std::sqrt(2.0));
  } else if (law == kLawBestehornSine) {
    k = kMotionPi / (2 * std::sqrt(2.0));
  }
  const double result = meanAcceleration * k;
  return std::isfinite(result) ? result : 0;
}

void GetSelectableMotionLaws(CLunexStringList& laws) {
  laws.Clear();
  for (const char* law : {kLawLinear, kLawPolynom3, kLawPolynom4, kLawPolynom5, kLawPolynom8, kLawSimpleSine,
                          kLawBestehornSine}) {
    // Adding to a list always succeeds.
    (void)laws.Add(law);
  }
}
