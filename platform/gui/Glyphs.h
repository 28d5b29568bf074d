#pragma once

#include <QIcon>
#include <QImage>

namespace tolvane {

// The check mark of the Curve and Sim buttons.
QImage CheckGlyph();

// The door of the End button.
QImage DoorGlyph();

// The 32 × 32 window icon, with its transparent parts.
QIcon ApplicationIcon();
QImage ApplicationIconImage();

}
