#pragma once

#include <string_view>

// The catalogs' texts, made by the build from lessons/words.
namespace tolvane::explorer::words {
extern const std::string_view English;
extern const std::string_view Japanese;
}
