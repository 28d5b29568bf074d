/*
 * Draws a push button from a style bevel, a picture and a caption. The constructor cuts the glyph
 * into its two pictures once, and paintEvent picks one by the enabled state. Picture and caption
 * are measured as one block and placed from a common left edge and middle line, so the pressed
 * shift moves both, while the focus frame stays put.
 */
#include "PictureButton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace tolvane {

QPixmap GlyphCell(const QImage& glyph, int cellIndex)
{
    // Cells are square, so the image height is also the cell width: in a 36 × 18 glyph, cell 1
    // starts at x = 18.
    const int cellSize = glyph.height();
    // ARGB32 gives the cell an alpha channel and makes each scan line an array of QRgb, which the
    // cast below depends on.
    QImage cell = glyph.copy(cellIndex * cellSize, 0, cellSize, cellSize).convertToFormat(QImage::Format_ARGB32);
    // Taken before the loop, because the loop clears this very pixel.
    const QRgb transparent = cell.pixel(0, cellSize - 1);
    for (int y = 0; y < cell.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(cell.scanLine(y));
        for (int x = 0; x < cell.width(); ++x)
            if (line[x] == transparent)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return QPixmap::fromImage(cell);
}

PictureButton::PictureButton(const QString& caption, const QImage& glyph, QWidget* parent)
    : QAbstractButton(parent)
    , m_enabledPicture(GlyphCell(glyph, 0))
    , m_disabledPicture(GlyphCell(glyph, 1))
{
    setText(caption);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureButton::SetDefault(bool isDefault)
{
    m_default = isDefault;
    update();
}

QSize PictureButton::sizeHint() const
{
    QFontMetrics metrics(font());
    // The extra 16 and 8 leave 8 pixels at each side and 4 above and below the centred content.
    return { m_enabledPicture.width() + GlyphSpacing + metrics.horizontalAdvance(text()) + 16, std::max(m_enabledPicture.height(), metrics.height()) + 8 };
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.features = m_default ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
    if (isDown())
        option.state |= QStyle::State_Sunken;
    else
        option.state |= QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);

    const QPixmap& picture = isEnabled() ? m_enabledPicture : m_disabledPicture;
    QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    const int contentWidth = picture.width() + GlyphSpacing + textWidth;
    const int shift = isDown() ? 1 : 0;
    const int left = (width() - contentWidth) / 2 + shift;
    const int middle = height() / 2 + shift;

    painter.drawPixmap(left, middle - picture.height() / 2, picture);

    const int textLeft = left + picture.width() + GlyphSpacing;
    // drawText wants the baseline, not the top of the text. With middle 20, font height 16 and
    // ascent 13, the text starts at 12 and its baseline is 25.
    const int baseline = middle - metrics.height() / 2 + metrics.ascent();
    painter.setFont(font());
    if (isEnabled()) {
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(textLeft, baseline, text());
    } else {
        // The light copy goes first, one pixel right and down, so that the dark caption lies on
        // top of it.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(textLeft + 1, baseline + 1, text());
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawText(textLeft, baseline, text());
    }

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(4, 4, -4, -4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

}
