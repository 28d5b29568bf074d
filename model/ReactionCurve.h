#pragma once

#include "MemberTable.h"

#include <array>
#include <cstdint>

namespace tolvane {

inline constexpr int CurveLevels = 101;

// Percentage of members taking part at each whole level 0 … 100.
using Curve = std::array<double, CurveLevels>;

// The curve of the last Curve command; all zeros until then.
extern Curve ReactionCurve;

// Overwrites `curve` with the reaction curve of `members`: entry j is the
// percentage of members whose entry threshold is at most j and whose exit
// threshold is above j. Every value is the double nearest to
// 100 × count / MemberCount, so whole percentages are stored exactly.
// With no members the curve is left all zeros and InvalidFloatOperation is
// thrown.
void BuildReactionCurve(const MemberTable& members, Curve& curve);

// Members joining at each level less those leaving there: what a curve is
// made of. The running sum is the number taking part.
using CurveChanges = std::array<std::int64_t, CurveLevels>;

// Overwrites `curve` as BuildReactionCurve does, from the changes of
// `memberCount` members.
void CurveFromChanges(const CurveChanges& change, std::int64_t memberCount, Curve& curve);

}
