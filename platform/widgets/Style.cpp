/*
 * Installs Qt's Windows style together with a palette derived from that style's standard colours.
 * The palette is built on the first call to ClassicPalette and shared by later callers.
 */
#include "Style.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

namespace tolvane {

namespace {

constexpr const char* ClassicStyleName = "Windows";

QPalette MakeClassicPalette()
{
    std::unique_ptr<QStyle> style(QStyleFactory::create(ClassicStyleName));
    // The style is created just to read its palette and is freed on return; if the factory cannot
    // make it, a default QPalette supplies the colours.
    const QPalette standard = style ? style->standardPalette() : QPalette();
    // Every role is set explicitly, so that the application takes all of
    // them; the classic look does not fade an inactive window's colours.
    QPalette palette;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        auto colorRole = static_cast<QPalette::ColorRole>(role);
        palette.setColor(QPalette::Active, colorRole, standard.color(QPalette::Active, colorRole));
        palette.setColor(QPalette::Inactive, colorRole, standard.color(QPalette::Active, colorRole));
        palette.setColor(QPalette::Disabled, colorRole, standard.color(QPalette::Disabled, colorRole));
    }
    return palette;
}

}

const QPalette& ClassicPalette()
{
    static const QPalette palette = MakeClassicPalette();
    return palette;
}

void ApplyClassicStyle(QApplication& application)
{
    // The application takes ownership of the style, so it is not deleted here. If creation fails,
    // the current style stays and the palette is still applied.
    if (auto* style = QStyleFactory::create(ClassicStyleName))
        application.setStyle(style);
    application.setPalette(ClassicPalette());
}

}
