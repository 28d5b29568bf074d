#include "Glyphs.h"

#include <QPixmap>

namespace tolvane {

namespace {

// Picture-button glyphs: 36 × 18, the enabled cell left, the disabled cell
// right; olive (#7F7F00), the bottom-left colour, is transparent.

// A tick, dark green with a bright green upper-left edge and a navy
// lower-right edge; disabled, a grey outline with a white line below and
// right of it.
static const char* const CheckGlyphXpm[] = {
    "36 18 6 1",
    "B c #00FF00",
    "D c #007F00",
    "N c #00007F",
    "o c #7F7F00",
    "r c #7F7F7F",
    "w c #FFFFFF",
    "oooooooooooooooooooooooooooooooooooo",
    "ooooooooooooooBBBooooooooooooooooooo",
    "oooooooooooooBDDDNoooooooooooooorrro",
    "ooooooooooooBDDDNoooooooooooooororww",
    "oooooooooooBDDDDNooooooooooooorowrwo",
    "ooooooooooBDDDDNooooooooooooorowrowo",
    "oooooooooBDDDDNooooooooooooorowrowoo",
    "oBBBoooooBDDDNoooooooooooooorwrowooo",
    "BDDDBoooBDDDNoooooorrrooooororowoooo",
    "oNDDDNoBDDDNoooooooorwrooororowooooo",
    "oBDDDDNDDDDNoooooooorwororowrwoooooo",
    "ooNDDDDDDDNooooooooooroorowrowoooooo",
    "oooBDDDDDNooooooooooooroowrowooooooo",
    "ooooNDDDNoooooooooooooorrrowoooooooo",
    "oooooNNNoooooooooooooooowwwooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo",
    "oooooooooooooooooooooooooooooooooooo"
};

// An open door in a navy frame, its leaf magenta and purple, light in cyan
// and white falling through it onto a grey floor, under a small lamp with a
// bright green face; disabled, the same scene in grey, white and silver.
static const char* const DoorGlyphXpm[] = {
    "36 18 11 1",
    "G c #00FF00",
    "N c #00007F",
    "c c #00FFFF",
    "g c #7F7F7F",
    "m c #FF00FF",
    "n c #00007F",
    "o c #7F7F00",
    "p c #7F007F",
    "r c #7F7F7F",
    "s c #C0C0C0",
    "w c #FFFFFF",
    "oooooooNNNNoooooooooooooorrrrooooooo",
    "ooooooNGGGGNoooooooooooorwwwwroooooo",
    "oonnnnnnnnnnnnoooooorrrrrrrrrrrroooo",
    "oonwwccccccwnmoooooorwwsssssswrsoooo",
    "oonwccccccccnmmooooorwssssssssrssooo",
    "oonccccccccwnmpmoooorsssssssswrsrsoo",
    "oonccccccccwnmpmoooorsssssssswrsrsoo",
    "oonccccccwwwnmpmoooorsssssswwwrsrsoo",
    "oonccccccwwwnmpmoooorsssssswwwrsrsoo",
    "oonccccwwwwwnmpmoooorsssswwwwwrsrsoo",
    "oonccccwwwwwnmpmoooorsssswwwwwrsrsoo",
    "oonccwwwwwwwnmpmoooorsswwwwwwwrsrsoo",
    "oonccwwwwwwwnmpmoooorsswwwwwwwrsrsoo",
    "oonwwwwwwwwwnmpmoooorwwwwwwwwwrsrsoo",
    "oonwwwwwwwwwnmmooooorwwwwwwwwwrssooo",
    "oonnnnnnnnnnnmoooooorrrrrrrrrrrsoooo",
    "ogggwwwwwwwwwgggooossswwwwwwwwwsssoo",
    "oogggggccccggggooooosssssssssssssooo"
};

// The window icon, 32 × 32 in 16 colours: a reaction curve in red rising
// across its chart over the navy diagonal.
static const char* const IconXpm[] = {
    "32 32 6 1",
    "  c None",
    "R c #FF0000",
    "k c #000000",
    "n c #00007F",
    "r c #7F7F7F",
    "w c #FFFFFF",
    "                                ",
    " rrrrrrrrrrrrrrrrrrrrrrrrrrrrrr ",
    " rwwwwwwwwwwwwwwwwwwwwwwwwwwwwr ",
    " rwwwwwwwwwwwwwwwwwwwwwwwwwwwwr ",
    " rwwwkwwwwwwwwwwwwwwwwwwwwwwwwr ",
    " rwwwkwwwwwwwwwwwwwwwwwwRRRRwwr ",
    " rwwwkwwwwwwwwwwwwwwwRRRRRRRwwr ",
    " rwwwkwwwwwwwwwwwwwwRRRRRwwwwwr ",
    " rwwwkwwwwwwwwwwwwwRRRwnwwwwwwr ",
    " rwwwkwwwwwwwwwwwwRRRwnwwwwwwwr ",
    " rwwwkwwwwwwwwwwwwRRwnwwwwwwwwr ",
    " rwwwkwwwwwwwwwwwRRwnwwwwwwwwwr ",
    " rwwwkwwwwwwwwwwwRRnwwwwwwwwwwr ",
    " rwwwkwwwwwwwwwwRRnwwwwwwwwwwwr ",
    " rwwwkwwwwwwwwwwRRwwwwwwwwwwwwr ",
    " rwwwkwwwwwwwwwRRwwwwwwwwwwwwwr ",
    " rwwwkwwwwwwwwwRRwwwwwwwwwwwwwr ",
    " rwwwkwwwwwwwwnRwwwwwwwwwwwwwwr ",
    " rwwwkwwwwwwwnRRwwwwwwwwwwwwwwr ",
    " rwwwkwwwwwwnwRRwwwwwwwwwwwwwwr ",
    " rwwwkwwwwwnwRRwwwwwwwwwwwwwwwr ",
    " rwwwkwwwwnwwRRwwwwwwwwwwwwwwwr ",
    " rwwwkwwwnwwRRwwwwwwwwwwwwwwwwr ",
    " rwwwkwwnwwRRRwwwwwwwwwwwwwwwwr ",
    " rwwwkwnwwRRRwwwwwwwwwwwwwwwwwr ",
    " rwwwknRRRRRwwwwwwwwwwwwwwwwwwr ",
    " rwwwRRRRRRkkkkkkkkkkkkkkkkkkwr ",
    " rwwwkwwwwwwwwwwwwwwwwwwwwwwwwr ",
    " rwwwwwwwwwwwwwwwwwwwwwwwwwwwwr ",
    " rwwwwwwwwwwwwwwwwwwwwwwwwwwwwr ",
    " rrrrrrrrrrrrrrrrrrrrrrrrrrrrrr ",
    "                                "
};

}

// Each picture is read from its XPM once; copies share the pixels.
QImage CheckGlyph()
{
    static const QImage glyph(CheckGlyphXpm);
    return glyph;
}

QImage DoorGlyph()
{
    static const QImage glyph(DoorGlyphXpm);
    return glyph;
}

QIcon ApplicationIcon()
{
    return QIcon(QPixmap::fromImage(ApplicationIconImage()));
}

QImage ApplicationIconImage()
{
    return QImage(IconXpm);
}

}
