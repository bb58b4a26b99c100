// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/symbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QPushButton>
#include <cmath>

namespace tessaret::ui {

namespace {

constexpr qreal kRatios[] = {1.0, 2.0};

// Returns a transparent pixmap of `size` logical pixels, backed by size × ratio device pixels and
// given that device pixel ratio, so `draw` works in logical coordinates. For example, size 32 × 32
// at ratio 2 gives a 64 × 64 pixmap, and `draw` receives the rect 0,0,32,32.
template <typename Draw> QPixmap Paint(QSize size, qreal ratio, Draw draw) {
    QPixmap pm(size * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, QRectF(QPointF(0, 0), QSizeF(size)));
    return pm;
}

// The pixel size is cut to an int before it is used: 0.55 × 48 = 26.4 becomes 26.
void CentredText(QPainter& p, const QRectF& r, const QString& text, qreal pixelSize, QColor color,
                 bool serif = false) {
    // The generic family names leave Qt to pick an installed face.
    QFont f(serif ? "serif" : "sans-serif");
    f.setPixelSize(static_cast<int>(pixelSize));
    f.setBold(true);
    p.setFont(f);
    p.setPen(color);
    p.drawText(r, Qt::AlignCenter, text);
}

void DrawExclamation(QPainter& p, const QRectF& r) {
    // Every symbol is sized by the shorter side and centred, so it stays square in a rectangle
    // that is not.
    const qreal s = std::min(r.width(), r.height());
    const QPointF c = r.center();
    QPolygonF tri;
    tri << QPointF(c.x(), c.y() - s * 0.46) << QPointF(c.x() + s * 0.48, c.y() + s * 0.40)
        << QPointF(c.x() - s * 0.48, c.y() + s * 0.40);
    // The outline widens with the symbol but never drops below one pixel: s = 32 gives 1.33.
    p.setPen(QPen(QColor(90, 70, 0), std::max(1.0, s / 24)));
    p.setBrush(QColor(250, 205, 40));
    p.drawPolygon(tri);
    // The text box starts 0.22 s above the centre, below the triangle's apex, so the mark sits in
    // the wider lower part.
    CentredText(p, QRectF(c.x() - s / 2, c.y() - s * 0.22, s, s * 0.6), "!", s * 0.55, Qt::black);
}

void DrawStopHand(QPainter& p, const QRectF& r) {
    const qreal s = std::min(r.width(), r.height());
    const QPointF c = r.center();
    QPolygonF oct;
    // The corners lie at 22.5° + 45° steps on a radius of 0.48 s, which gives flat top, bottom and
    // side edges.
    for (int i = 0; i < 8; ++i) {
        const double a = (22.5 + 45.0 * i) * M_PI / 180.0;
        oct << QPointF(c.x() + s * 0.48 * std::cos(a), c.y() + s * 0.48 * std::sin(a));
    }
    p.setPen(QPen(QColor(110, 0, 0), std::max(1.0, s / 24)));
    p.setBrush(QColor(205, 30, 30));
    p.drawPolygon(oct);
    // an open palm: four fingers, a thumb and the palm
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The hand is laid out on a 32-unit grid of the symbol: at s = 32 one unit is one pixel.
    const qreal u = s / 32.0;
    for (int i = 0; i < 4; ++i) {
        // The two middle fingers are 12 units long and the outer ones 10.
        const qreal h = (i == 1 || i == 2) ? 12 * u : 10 * u;
        // The fingers step 3.6 units from 7 units left of centre. Each reaches 2 units below the
        // centre line into the palm, so no gap shows at the joint.
        p.drawRoundedRect(QRectF(c.x() - 7 * u + i * 3.6 * u, c.y() - 2 * u - h, 3 * u, h + 2 * u),
                          1.5 * u, 1.5 * u);
    }
    p.drawRoundedRect(QRectF(c.x() - 7.2 * u, c.y() - 3 * u, 14.4 * u, 11 * u), 3 * u, 3 * u);
    // save and restore keep the translation and rotation of the thumb away from later drawing with
    // the same painter.
    p.save();
    p.translate(c.x() - 6 * u, c.y() + 4 * u);
    // With y pointing down, a negative angle turns counter-clockwise on screen, tilting the thumb
    // up from the lower left of the palm.
    p.rotate(-55);
    p.drawRoundedRect(QRectF(-7 * u, -1.6 * u, 8 * u, 3.2 * u), 1.6 * u, 1.6 * u);
    p.restore();
}

void DrawCircleLetter(QPainter& p, const QRectF& r, QColor fill, const QString& letter,
                      bool serif) {
    const qreal s = std::min(r.width(), r.height());
    const QPointF c = r.center();
    // The outline is a darker shade of the fill, so one colour argument gives both.
    p.setPen(QPen(fill.darker(160), std::max(1.0, s / 24)));
    p.setBrush(fill);
    p.drawEllipse(c, s * 0.46, s * 0.46);
    CentredText(p, QRectF(c.x() - s / 2, c.y() - s / 2, s, s), letter, s * 0.62, Qt::white, serif);
}

// The agency emblem of this program: a sun over three bands of weather.
void DrawAgency(QPainter& p, const QRectF& r) {
    const qreal s = std::min(r.width(), r.height());
    const QPointF c = r.center();
    p.setPen(QPen(QColor(20, 60, 110), std::max(1.0, s / 20)));
    p.setBrush(QColor(225, 238, 250));
    p.drawEllipse(c, s * 0.47, s * 0.47);
    p.save();
    QPainterPath clip;
    // The clip ellipse (0.44 s) is smaller than the border (0.47 s), so the sun and the bands
    // never cover the ring.
    clip.addEllipse(c, s * 0.44, s * 0.44);
    p.setClipPath(clip);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 170, 30));
    p.drawEllipse(QPointF(c.x(), c.y() - s * 0.02), s * 0.2, s * 0.2);
    const QColor bands[] = {QColor(40, 110, 180), QColor(70, 150, 200), QColor(110, 185, 220)};
    for (int i = 0; i < 3; ++i) {
        QPainterPath wave;
        // The bands start 0.08 s below the centre, 0.12 s apart: for s = 48 that is 3.84, 9.6 and
        // 15.36 pixels.
        const qreal y = c.y() + s * (0.08 + 0.12 * i);
        wave.moveTo(c.x() - s * 0.5, y);
        // There are four wave periods of 0.25 s each, spanning the full width from −0.5 s to +0.5
        // s. Each period is one quadratic crest 0.05 s up and one trough 0.05 s down.
        for (int k = 0; k < 4; ++k) {
            const qreal x0 = c.x() - s * 0.5 + k * s * 0.25;
            wave.quadTo(x0 + s * 0.0625, y - s * 0.05, x0 + s * 0.125, y);
            wave.quadTo(x0 + s * 0.1875, y + s * 0.05, x0 + s * 0.25, y);
        }
        // Each band is closed down to the bottom corners, so it fills everything below its wave.
        // Later, lighter bands paint over the lower part of earlier ones.
        wave.lineTo(c.x() + s * 0.5, c.y() + s * 0.5);
        wave.lineTo(c.x() - s * 0.5, c.y() + s * 0.5);
        wave.closeSubpath();
        p.setBrush(bands[i]);
        p.drawPath(wave);
    }
    p.restore();
}

// A Symbol value not listed in the switch draws nothing and leaves a transparent pixmap.
void DrawSymbol(QPainter& p, const QRectF& r, Symbol kind) {
    switch (kind) {
    case Symbol::Exclamation:
        DrawExclamation(p, r);
        break;
    case Symbol::StopHand:
        DrawStopHand(p, r);
        break;
    case Symbol::Information:
        DrawCircleLetter(p, r, QColor(30, 90, 200), "i", true);
        break;
    case Symbol::Question:
        DrawCircleLetter(p, r, QColor(30, 130, 90), "?", false);
        break;
    case Symbol::Agency:
        DrawAgency(p, r);
        break;
    }
}

void DrawGlyph(QPainter& p, const QRectF& r, Glyph glyph) {
    const qreal s = std::min(r.width(), r.height());
    const QPointF c = r.center();
    QPen pen;
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // The line width is a seventh of the glyph: about 2.6 pixels on the 18-pixel icons.
    pen.setWidthF(s / 7);
    switch (glyph) {
    case Glyph::Yes: {
        pen.setColor(QColor(20, 140, 40));
        p.setPen(pen);
        QPolygonF tick;
        tick << QPointF(c.x() - s * 0.32, c.y()) << QPointF(c.x() - s * 0.1, c.y() + s * 0.25)
             << QPointF(c.x() + s * 0.34, c.y() - s * 0.28);
        p.drawPolyline(tick);
        break;
    }
    case Glyph::OK:
        // OK and Help draw with a plain pen of their own rather than the round-capped one.
        p.setPen(QPen(QColor(20, 110, 40), s / 14));
        p.setBrush(QColor(220, 245, 220));
        p.drawEllipse(c, s * 0.42, s * 0.42);
        CentredText(p, r, "OK", s * 0.42, QColor(10, 90, 30));
        break;
    case Glyph::No:
        pen.setColor(QColor(190, 30, 30));
        p.setPen(pen);
        // The brush is cleared so the circle stays hollow.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, s * 0.32, s * 0.32);
        p.drawLine(QPointF(c.x() - s * 0.22, c.y() + s * 0.22),
                   QPointF(c.x() + s * 0.22, c.y() - s * 0.22));
        break;
    case Glyph::Cancel:
        pen.setColor(QColor(190, 30, 30));
        p.setPen(pen);
        p.drawLine(QPointF(c.x() - s * 0.28, c.y() - s * 0.28),
                   QPointF(c.x() + s * 0.28, c.y() + s * 0.28));
        p.drawLine(QPointF(c.x() - s * 0.28, c.y() + s * 0.28),
                   QPointF(c.x() + s * 0.28, c.y() - s * 0.28));
        break;
    case Glyph::Add:
        pen.setColor(QColor(20, 110, 180));
        p.setPen(pen);
        p.drawLine(QPointF(c.x(), c.y() - s * 0.3), QPointF(c.x(), c.y() + s * 0.3));
        p.drawLine(QPointF(c.x() - s * 0.3, c.y()), QPointF(c.x() + s * 0.3, c.y()));
        break;
    case Glyph::NewFolder: {
        p.setPen(QPen(QColor(140, 100, 10), s / 16));
        p.setBrush(QColor(245, 205, 90));
        QPainterPath folder;
        folder.moveTo(r.left() + s * 0.08, r.top() + s * 0.3);
        folder.lineTo(r.left() + s * 0.36, r.top() + s * 0.3);
        folder.lineTo(r.left() + s * 0.44, r.top() + s * 0.38);
        folder.lineTo(r.left() + s * 0.84, r.top() + s * 0.38);
        folder.lineTo(r.left() + s * 0.84, r.top() + s * 0.82);
        folder.lineTo(r.left() + s * 0.08, r.top() + s * 0.82);
        folder.closeSubpath();
        p.drawPath(folder);
        pen.setColor(QColor(20, 110, 180));
        pen.setWidthF(s / 9);
        p.setPen(pen);
        // The plus mark is centred near the folder's upper-right corner, overlapping its tab line.
        const QPointF q(r.left() + s * 0.74, r.top() + s * 0.26);
        p.drawLine(q - QPointF(0, s * 0.17), q + QPointF(0, s * 0.17));
        p.drawLine(q - QPointF(s * 0.17, 0), q + QPointF(s * 0.17, 0));
        break;
    }
    case Glyph::Display: // two lines of text, the second one swapped in
        pen.setColor(QColor(40, 40, 120));
        pen.setWidthF(s / 10);
        p.setPen(pen);
        p.drawLine(QPointF(c.x() - s * 0.34, c.y() - s * 0.2),
                   QPointF(c.x() + s * 0.1, c.y() - s * 0.2));
        p.drawLine(QPointF(c.x() - s * 0.1, c.y() + s * 0.2),
                   QPointF(c.x() + s * 0.34, c.y() + s * 0.2));
        pen.setColor(QColor(20, 110, 180));
        p.setPen(pen);
        p.drawLine(QPointF(c.x() + s * 0.22, c.y() - s * 0.32),
                   QPointF(c.x() + s * 0.22, c.y() + s * 0.02));
        p.drawLine(QPointF(c.x() - s * 0.22, c.y() - s * 0.02),
                   QPointF(c.x() - s * 0.22, c.y() + s * 0.32));
        break;
    case Glyph::Reset: { // an arrow turning back
        pen.setColor(QColor(20, 110, 180));
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        const QRectF arc(c.x() - s * 0.3, c.y() - s * 0.3, s * 0.6, s * 0.6);
        // Arc angles are in sixteenths of a degree: the arc starts at 60° and runs 270°
        // counter-clockwise. That leaves a quarter-circle gap at the upper right.
        p.drawArc(arc, 60 * 16, 270 * 16);
        // The arrowhead sits on the arc's start point: cos 60° × 0.3 = 0.15 and sin 60° × 0.3 ≈
        // 0.26, with y negated on screen.
        const QPointF tip(c.x() + s * 0.15, c.y() - s * 0.26);
        p.drawLine(tip, tip + QPointF(-s * 0.02, -s * 0.16));
        p.drawLine(tip, tip + QPointF(-s * 0.17, s * 0.03));
        break;
    }
    case Glyph::Help:
        p.setPen(QPen(QColor(20, 80, 160), s / 14));
        p.setBrush(QColor(220, 232, 250));
        p.drawEllipse(c, s * 0.42, s * 0.42);
        CentredText(p, r, "?", s * 0.6, QColor(20, 80, 160));
        break;
    }
}

void DrawTiles(QPainter& p, const QRectF& r) {
    const qreal s = std::min(r.width(), r.height());
    const qreal g = s * 0.06;
    // Three gaps of 6% leave two tile sides: for s = 16, g = 0.96 and t = 6.56.
    const qreal t = (s - 3 * g) / 2;
    const QColor colors[] = {QColor(40, 110, 180), QColor(245, 170, 30), QColor(70, 150, 90),
                             QColor(200, 70, 60)};
    const qreal heights[] = {0.45, 0.8, 0.65, 0.3};
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and i / 2 the row, filling a 2 × 2 grid left to right and top to
        // bottom.
        const QRectF tile(r.left() + g + (i % 2) * (t + g), r.top() + g + (i / 2) * (t + g), t, t);
        p.setPen(Qt::NoPen);
        // Each tile shows a pale full square with a coloured bar rising from its bottom to the
        // fraction in `heights`.
        p.setBrush(colors[i].lighter(170));
        p.drawRoundedRect(tile, t * 0.12, t * 0.12);
        p.setBrush(colors[i]);
        const qreal h = t * heights[i];
        p.drawRoundedRect(QRectF(tile.left(), tile.bottom() - h, t, h), t * 0.12, t * 0.12);
    }
}

} // namespace

QPixmap SymbolPixmap(Symbol kind, bool small) {
    // The ratio is always 2 here, so the pixmap is 64 × 64 or 96 × 128 device pixels whatever the
    // screen.
    const QSize size = small ? QSize(32, 32) : QSize(48, 64);
    const qreal ratio = 2.0;
    return Paint(size, ratio, [&](QPainter& p, const QRectF& r) {
        // the large symbols are square at the top of their 48 x 64 field
        DrawSymbol(p, small ? r : QRectF(r.left(), r.top(), 48, 48), kind);
    });
}

QIcon GlyphIcon(Glyph glyph) {
    QIcon icon;
    // One 18 × 18 pixmap is added per ratio in kRatios, so QIcon has a 1× and a 2× image to choose
    // between.
    for (qreal ratio : kRatios) {
        icon.addPixmap(Paint(QSize(18, 18), ratio,
                             [&](QPainter& p, const QRectF& r) { DrawGlyph(p, r, glyph); }));
    }
    return icon;
}

QPushButton* ImageButton(QWidget* parent, Glyph glyph, const QString& hint, const char* name) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setIcon(GlyphIcon(glyph));
    // The 18-pixel icon leaves a 3-pixel margin on each side of the fixed 24 × 24 button.
    b->setIconSize(QSize(18, 18));
    b->setFixedSize(24, 24);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    // With auto-default off, the button does not become the dialog's default when it takes focus,
    // so Enter keeps going to the dialog's own default button.
    b->setAutoDefault(false);
    return b;
}

QIcon ApplicationIcon() {
    QIcon icon;
    // Each size is painted at its own pixel count, with ratio 1, rather than scaled from one
    // image.
    for (int size : {16, 32, 48, 64, 128}) {
        icon.addPixmap(Paint(QSize(size, size), 1.0, DrawTiles));
    }
    return icon;
}

} // namespace tessaret::ui
