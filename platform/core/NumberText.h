#pragma once

#include "model/Decimal.h"

#include <string>
#include <string_view>

namespace tolvane {

// ShortestDecimal(value), the shortest decimal text that reads back as
// exactly `value` ("29", "28.75", "66.66666666666667"), is the model's
// (model/Decimal.h).

// A level as the edit boxes show it: RoundedDecimal(value, 2, 5), fixed
// point with two decimals rounded with exact halves away from zero (3.125
// gives "3.13", 1.005 gives "1.00"), at most 5 significant digits, never
// "-0.00", and `separator` between the whole part and the decimals.
std::string FormatPercent(double value, std::string_view separator);

}
