// A small helper for the real-window test: grabs the X screen into a PNG
// and counts or reads pixels of a PNG.
//
//   screen_probe grab OUT.png [X Y W H]
//   screen_probe pixel IN.png X Y          prints RRGGBB
//   screen_probe count IN.png X Y W H RRGGBB   prints how many pixels match
//   screen_probe box IN.png RRGGBB           prints the bounding box of that
//                                            colour as LEFT TOP RIGHT BOTTOM, or "none"
//   screen_probe differ A.png B.png          prints how many pixels differ

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstring>

namespace {

int Usage()
{
    std::fputs("usage: screen_probe grab OUT.png [X Y W H] | pixel IN.png X Y | count IN.png X Y W H RRGGBB | box IN.png RRGGBB | differ A.png B.png\n", stderr);
    return 2;
}

int Number(const char* text)
{
    return QString::fromLocal8Bit(text).toInt();
}

}

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const char* mode = argv[1];

    if (std::strcmp(mode, "grab") == 0) {
        QGuiApplication application(argc, argv);
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return 1;
        QPixmap shot = argc == 7 ? screen->grabWindow(0, Number(argv[3]), Number(argv[4]), Number(argv[5]), Number(argv[6])) : screen->grabWindow(0);
        return shot.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
    }

    QImage image(QString::fromLocal8Bit(argv[2]));
    if (image.isNull()) {
        std::fprintf(stderr, "screen_probe: cannot read %s\n", argv[2]);
        return 1;
    }
    if (std::strcmp(mode, "pixel") == 0 && argc == 5) {
        std::printf("%06X\n", image.pixel(Number(argv[3]), Number(argv[4])) & 0xffffffu);
        return 0;
    }
    if (std::strcmp(mode, "count") == 0 && argc == 8) {
        const QRgb wanted = QString::fromLocal8Bit(argv[7]).toUInt(nullptr, 16);
        const QRect area = QRect(Number(argv[3]), Number(argv[4]), Number(argv[5]), Number(argv[6])) & image.rect();
        long count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += (image.pixel(x, y) & 0xffffffu) == wanted;
        std::printf("%ld\n", count);
        return 0;
    }
    if (std::strcmp(mode, "box") == 0 && argc == 4) {
        const QRgb wanted = QString::fromLocal8Bit(argv[3]).toUInt(nullptr, 16);
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xffffffu) == wanted)
                    box |= QRect(x, y, 1, 1);
        if (box.isNull())
            std::puts("none");
        else
            std::printf("%d %d %d %d\n", box.left(), box.top(), box.right(), box.bottom());
        return 0;
    }
    if (std::strcmp(mode, "differ") == 0 && argc == 4) {
        QImage other(QString::fromLocal8Bit(argv[3]));
        if (other.size() != image.size()) {
            std::puts("-1");
            return 0;
        }
        long count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) != other.pixel(x, y);
        std::printf("%ld\n", count);
        return 0;
    }
    return Usage();
}
