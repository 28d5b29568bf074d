#pragma once

// The limits of a request, as a student's phone meets them.

#include <cstddef>

namespace tolvane::classroom {

inline constexpr std::size_t LargestBody = 4096;
inline constexpr std::size_t LargestHeader = 8192;

}
