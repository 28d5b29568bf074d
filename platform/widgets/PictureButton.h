#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace tolvane {

// A push button with a small picture left of its caption. The glyph is two
// square cells side by side: the left one shows while the button is enabled,
// the right one while it is disabled; in each cell the colour of its
// bottom-left pixel is transparent. Picture and caption stand 4 pixels apart,
// centred together, and shift 1 pixel right and down while the button is
// pressed; a disabled button's caption is embossed.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    PictureButton(const QString& caption, const QImage& glyph, QWidget* parent);

    // The default button has the heavier frame; the window decides when Enter clicks it.
    void SetDefault(bool isDefault);
    bool IsDefault() const { return m_default; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_enabledPicture;
    QPixmap m_disabledPicture;
    bool m_default = false;
};

// Spacing between a picture button's glyph and its caption.
inline constexpr int GlyphSpacing = 4;

// One cell of a glyph with its transparent colour cut out.
QPixmap GlyphCell(const QImage& glyph, int cellIndex);

}
