#pragma once

// A network drawn on any QPainter: its ties under its nodes, each node
// coloured by whether it takes part, seeds ringed and dotted, the node under
// the pointer with its ties and neighbours picked out, and a legend. What to
// draw is worked out by the caller (the explorer's network view); here only
// how it looks.

#include "model/Network.h"

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tolvane {

struct NetworkPicture {
    const Adjacency* graph = nullptr;
    std::vector<QPointF> places;         // each node's point in the picture
    double radius = 1;                   // a node's
    std::vector<std::uint8_t> state;     // taking part (non-zero) or not, a node
    std::vector<bool> held;              // the seeds
    std::optional<std::uint32_t> hover;  // the node under the pointer
    // The legend, in the interface's language; none for an exported picture.
    bool legend = false;
    QString takingPart, notTaking, seed;
    // A line about the pointer or the zoom, top left; empty for none.
    QString note;
    // Drawn instead of the network when set (too many nodes, still laid out).
    QString message;
};

QColor NetworkTakingPartColour();
QColor NetworkHighlightColour();

void DrawNetworkPicture(QPainter& painter, QSizeF size, const NetworkPicture& picture);

}
