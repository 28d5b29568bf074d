#pragma once

#include <string>

namespace tolvane {

// The settings that pick the display, as "NAME=value" joined by ", ":
// QT_QPA_PLATFORM alone when it is set, else WAYLAND_DISPLAY and DISPLAY;
// control characters shown as "?". For the line a window program prints when
// it cannot open its window.
std::string DisplaySettings();

// Whether any of those settings is there at all.
bool HasDisplaySetting();

}
