/*
 * Rounds a value to short decimal text, then swaps its point for the caller's separator.
 */
#include "NumberText.h"

namespace tolvane {

std::string FormatPercent(double value, std::string_view separator)
{
    std::string text = RoundedDecimal(value, 2, 5);
    if (const auto point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, separator);
    return text;
}

}
