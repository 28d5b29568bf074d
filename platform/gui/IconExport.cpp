// Build-time helper: writes the window icon as a PNG of the given size, each
// pixel repeated (no smoothing), for the desktop's icon theme.
//
//   tolvane-icon-export SIZE OUT.png

#include "Glyphs.h"

#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    bool ok = false;
    const int size = argc == 3 ? QString::fromLocal8Bit(argv[1]).toInt(&ok) : 0;
    if (!ok || size < 16 || size > 1024) {
        std::fputs("usage: tolvane-icon-export SIZE OUT.png\n", stderr);
        return 2;
    }
    const QImage icon = tolvane::ApplicationIconImage().scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return icon.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
