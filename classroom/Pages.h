#pragma once

// The pages a class serves, built into the program: nothing a request names
// is read from the disk.

#include <string_view>

namespace tolvane::classroom {

extern const std::string_view StudentPage;
extern const std::string_view StudentScript;
extern const std::string_view ProjectorPage;
extern const std::string_view ProjectorScript;
extern const std::string_view ClassStyle;
extern const std::string_view JoinPage;
extern const std::string_view JoinScript;

}
