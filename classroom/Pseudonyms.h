#pragma once

// What a pseudonym may be, and when two are one: the rules a class applies
// to the names its students give.

#include <optional>
#include <string>
#include <string_view>

namespace tolvane::classroom {

// The longest pseudonym, in characters, and the most marks (accents,
// vowel signs) on one letter.
inline constexpr int LongestName = 24;
inline constexpr int MostMarks = 3;

// Why a pseudonym is refused, or nothing. Two pseudonyms that look alike
// (after NFKC, case folding and ICU's confusable skeleton) are one name.
std::optional<std::string> PseudonymProblem(std::string_view name);
// A name as it looks: equal for two names that look alike.
std::string LooksLike(std::string_view name);

}
