#pragma once

#include <QFont>
#include <QString>

namespace tolvane {

// The desktop fonts the window asks for by name.
inline const QString PGothicFamily = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString GothicFamily = QStringLiteral("ＭＳ ゴシック");
inline const QString HeavySansFamily = QStringLiteral("Arial Black");

// Maps those names onto fonts a Linux desktop has: the IPA P Gothic and IPA
// Gothic fonts, and a bold sans for the heavy one. Call once at start-up.
void InstallFontSubstitutes();

enum class FontWeight { Regular,
    Bold };

// A font by family name at a size in pixels. The heavy family is always bold.
QFont MakeFont(const QString& family, int pixelSize, FontWeight weight = FontWeight::Regular);

}
