#pragma once

// The class's address as a QR code, for a phone's camera.

#include <string>
#include <vector>

namespace tolvane::classroom {

// A QR code of `text`: its modules, row by row, true for dark.
struct QrCode {
    int size = 0;
    std::vector<bool> dark;
};
QrCode MakeQrCode(const std::string& text);
// The same as an SVG picture, four modules of quiet zone around it.
std::string QrSvg(const std::string& text);

}
