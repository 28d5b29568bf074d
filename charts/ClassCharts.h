#pragma once

// The class window's two pictures, drawn on any QPainter: the answers as
// bars of ten levels, and the class network round a circle.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tolvane {

// One bar of a class's answers: its label ("30–39"), its tick ("30") and
// how many gave a level in it.
struct AnswerBar {
    QString label;
    QString tick;
    int count;
};

// The bars in `area` under `title`, written in `font`, on `base` in `ink`.
void DrawAnswerBars(QPainter& painter, const QRect& area, const QFont& font, const QString& title, const std::vector<AnswerBar>& bars, const QColor& base,
    const QColor& ink);

// Where node `node` of `nodes` stands on the circle in an area of `width`
// by `height`.
QPointF ClassNodeCentre(double width, double height, std::uint32_t node, std::size_t nodes);

// The class network: its ties, its members (seeds red, those taking part at
// the end of a cascade blue), and their names while there are few.
void DrawClassNetwork(QPainter& painter, const QRect& area, const std::vector<std::string>& names, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ties,
    const std::vector<std::uint32_t>& seeds, const std::vector<std::uint8_t>& final, const QColor& base, const QColor& ink);

}
