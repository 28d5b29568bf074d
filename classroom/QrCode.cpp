/*
 * Encodes a text as a QR code with libqrencode, copies its modules into a plain grid, and draws
 * that grid as an SVG with one path for the dark modules.
 */
#include "classroom/QrCode.h"

#include <qrencode.h>

#include <stdexcept>

namespace tolvane::classroom {

QrCode MakeQrCode(const std::string& text)
{
    QRcode* code = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M);
    if (!code)
        throw std::runtime_error("the address is too long for a QR code");
    QrCode made;
    made.size = code->width;
    made.dark.resize(static_cast<std::size_t>(code->width) * static_cast<std::size_t>(code->width));
    // The library gives one byte per module with dark in the lowest bit; the other bits tell the
    // module's role and are masked off.
    for (std::size_t i = 0; i < made.dark.size(); ++i)
        made.dark[i] = (code->data[i] & 1) != 0;
    QRcode_free(code);
    return made;
}

std::string QrSvg(const std::string& text)
{
    const QrCode code = MakeQrCode(text);
    // Four modules on both sides: a code of 21 modules gives a picture 29 wide, its first module
    // at 4 4.
    const int side = code.size + 8;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(side) + " " + std::to_string(side)
        + "\" shape-rendering=\"crispEdges\"><rect width=\"100%\" height=\"100%\" fill=\"#fff\"/><path fill=\"#000\" d=\"";
    for (int row = 0; row < code.size; ++row)
        for (int column = 0; column < code.size; ++column)
            if (code.dark[static_cast<std::size_t>(row * code.size + column)])
                svg.append("M").append(std::to_string(column + 4)).append(" ").append(std::to_string(row + 4)).append("h1v1h-1z");
    svg += "\"/></svg>";
    return svg;
}

}
