// Build-time helper: writes the window icon for the desktop's icon theme.
//
//   tolvane-icon-export SIZE OUT.png   a PNG of SIZE × SIZE pixels
//   tolvane-icon-export svg OUT.svg    a scalable picture of the same pixels
//
// The icon is 32 × 32 pixel art. Larger sizes repeat each pixel a whole
// number of times and centre the result, so no pixel is blurred or drawn
// wider than its neighbours; 16 keeps every other pixel.

#include "Glyphs.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>

namespace {

int Usage()
{
    std::fputs("usage: tolvane-icon-export SIZE OUT.png | svg OUT.svg\n", stderr);
    return 2;
}

QImage Crisp(const QImage& icon, int size)
{
    const int factor = size / icon.width();
    if (factor < 1)
        return icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage scaled = icon.scaled(icon.width() * factor, icon.height() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QImage framed(size, size, QImage::Format_ARGB32);
    framed.fill(Qt::transparent);
    QPainter painter(&framed);
    painter.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
    return framed;
}

// Each row's runs of one colour as rectangles, in the icon's own pixels.
QByteArray Svg(const QImage& icon)
{
    QByteArray svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %2\" width=\"%1\" height=\"%2\" shape-rendering=\"crispEdges\">\n")
                         .arg(icon.width())
                         .arg(icon.height())
                         .toUtf8();
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width();) {
            const QRgb pixel = icon.pixel(x, y);
            int end = x + 1;
            while (end < icon.width() && icon.pixel(end, y) == pixel)
                ++end;
            if (qAlpha(pixel) > 0) {
                svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" fill=\"#%4\"/>\n")
                           .arg(x)
                           .arg(y)
                           .arg(end - x)
                           .arg(pixel & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                           .toUtf8();
            }
            x = end;
        }
    }
    return svg + "</svg>\n";
}

}

int main(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    const QImage icon = tolvane::ApplicationIconImage().convertToFormat(QImage::Format_ARGB32);
    const QString out = QString::fromLocal8Bit(argv[2]);
    if (QString::fromLocal8Bit(argv[1]) == QStringLiteral("svg")) {
        QFile file(out);
        return file.open(QIODevice::WriteOnly) && file.write(Svg(icon)) > 0 ? 0 : 1;
    }
    bool ok = false;
    const int size = QString::fromLocal8Bit(argv[1]).toInt(&ok);
    if (!ok || size < 16 || size > 1024)
        return Usage();
    return Crisp(icon, size).save(out, "PNG") ? 0 : 1;
}
