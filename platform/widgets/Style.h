#pragma once

class QApplication;
class QPalette;

namespace tolvane {

// The classic, unthemed look: Qt's "Windows" style and its standard palette,
// which also supplies the system colours of Colors.h.
void ApplyClassicStyle(QApplication& application);

// The palette the system colours are read from.
const QPalette& ClassicPalette();

}
