#pragma once

#include <string>

namespace tolvane {

// The user's single-character decimal separator, as UTF-8; "." when the
// locale has none or a longer one.
std::string LocaleDecimalSeparator();

}
