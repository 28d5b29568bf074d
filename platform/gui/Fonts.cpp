/*
 * Registers fallback families with Qt for the fixed desktop font names and builds pixel-sized
 * fonts, so that a requested name resolves to a substitute where that family is not installed.
 */
#include "Fonts.h"

#include <QStringList>

namespace tolvane {

void InstallFontSubstitutes()
{
    QFont::insertSubstitutions(PGothicFamily, QStringList { QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック") });
    QFont::insertSubstitutions(GothicFamily, QStringList { QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック") });
    QFont::insertSubstitutions(HeavySansFamily, QStringList { QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans") });
}

QFont MakeFont(const QString& family, int pixelSize, FontWeight weight)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    // Tested before the weight argument, so the heavy family gets Black even when Regular is asked
    // for.
    if (family == HeavySansFamily)
        font.setWeight(QFont::Black);
    else if (weight == FontWeight::Bold)
        font.setWeight(QFont::Bold);
    return font;
}

}
