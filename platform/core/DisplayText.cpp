/*
 * Gathers the display variables into one printable line; the yes-or-no test asks whether that line
 * is empty.
 */
#include "DisplayText.h"

#include <cstdlib>
#include <string_view>

namespace tolvane {

std::string DisplaySettings()
{
    std::string settings;
    for (const char* name : { "QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY" }) {
        const char* value = std::getenv(name);
        // A variable set to nothing counts as unset, so an empty QT_QPA_PLATFORM still lets the
        // other two be listed.
        if (!value || !*value)
            continue;
        std::string shown = value;
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                c = '?';
        if (!settings.empty())
            settings += ", ";
        settings += name;
        settings += '=';
        settings += shown;
        // The platform variable decides alone when it is set.
        if (std::string_view(name) == "QT_QPA_PLATFORM")
            break;
    }
    return settings;
}

bool HasDisplaySetting()
{
    return !DisplaySettings().empty();
}

}
