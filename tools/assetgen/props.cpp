/*
 * Paints small vector props at positions the caller gives. Shapes are built as paths and go to
 * tavi::outlined, while open lines go to outlinedStroke in this code. Paint order matters
 * throughout, since later parts cover the joints and edges of earlier ones. Props with an angle
 * save the painter, move the origin and rotate, then restore it; the others work directly in the
 * caller's coordinates and do not restore pen or brush.
 */
#include "props.h"

#include "tavi.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace props {
namespace {

using tavi::outlined;
using namespace tavi::palette;

// Strokes the path twice, first wide in the outline colour and then narrower on top, which leaves
// a rim of 1.1 on each side. The brush is off because QPainter would otherwise fill the open path.
void outlinedStroke(QPainter &g, const QPainterPath &path, double width, const QColor &colour)
{
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(outline, width + 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawPath(path);
    g.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawPath(path);
}

} // namespace

void zee(QPainter &g, QPointF centre, double size, double angle)
{
    g.save();
    // Moving the origin before rotating makes the letter turn about its own centre.
    g.translate(centre);
    g.rotate(angle);
    const double h = size / 2;
    QPainterPath z(QPointF(-h * 0.8, -h));
    z.lineTo(h * 0.8, -h);
    z.lineTo(-h * 0.8, h);
    z.lineTo(h * 0.8, h);
    // The stroke is a fifth of the size but at least 1.4, so size 5 gets 1.4 and size 10 gets 2.
    outlinedStroke(g, z, std::max(1.4, size * 0.2), QColor(0xd6, 0xe4, 0xff));
    g.restore();
}

void note(QPainter &g, QPointF base, double size, const QColor &colour)
{
    const double r = size * 0.22;
    // Raised by its own vertical radius, so the bottom of the head rests on base.
    const QPointF head = base + QPointF(0, -r);
    QPainterPath stem(head + QPointF(r * 0.9, 0));
    stem.lineTo(head + QPointF(r * 0.9, -size * 0.8));
    stem.quadTo(head + QPointF(r * 1.3 + size * 0.35, -size * 0.55),
                head + QPointF(r * 0.9 + size * 0.3, -size * 0.25));
    outlinedStroke(g, stem, 1.1, colour);
    // Drawn after the stem so that the head covers the stem's lower end.
    QPainterPath blob;
    blob.addEllipse(head, r * 1.2, r);
    outlined(g, blob, colour, 1.0);
}

void pickaxe(QPainter &g, QPointF grip, double angle)
{
    g.save();
    g.translate(grip);
    g.rotate(angle);
    // The grip is the origin: the handle reaches 4 units below it and 20 above.
    QPainterPath handle(QPointF(0, 4));
    handle.lineTo(0, -20);
    outlinedStroke(g, handle, 2.2, QColor(0xb9, 0x7e, 0x4c));
    QPainterPath head(QPointF(-13, -15));
    // Two curves share their end points, which gives sharp tips. Mid-height is -20.5 on the upper
    // curve and -18 on the lower, so the head is 2.5 thick there.
    head.quadTo(QPointF(0, -26), QPointF(13, -15));
    head.quadTo(QPointF(0, -21), QPointF(-13, -15));
    head.closeSubpath();
    outlined(g, head, QColor(0xb4, 0xbe, 0xcc), 1.1);
    QPainterPath band;
    band.addRoundedRect(QRectF(-2.4, -23, 4.8, 5), 1, 1);
    outlined(g, band, QColor(0x8a, 0x5a, 0x38), 1.0);
    g.restore();
}

void riceBowl(QPainter &g, QPointF rim, double width, bool full)
{
    const double w = width / 2;
    if (full) {
        // The rice goes first so that the bowl, drawn later, hides its lower part and leaves a
        // mound above the rim.
        QPainterPath rice;
        rice.addEllipse(rim + QPointF(0, -w * 0.12), w * 0.85, w * 0.5);
        outlined(g, rice, white, 1.0);
        g.setPen(Qt::NoPen);
        g.setBrush(whiteShade);
        g.drawEllipse(rim + QPointF(w * 0.35, -w * 0.05), w * 0.25, w * 0.14);
    }
    QPainterPath bowl(rim + QPointF(-w, 0));
    bowl.cubicTo(rim + QPointF(-w, w * 0.9), rim + QPointF(w, w * 0.9), rim + QPointF(w, 0));
    bowl.quadTo(rim + QPointF(0, w * 0.22), rim + QPointF(-w, 0));
    outlined(g, bowl, QColor(0xff, 0x9d, 0xb8), 1.1);
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    g.drawEllipse(rim + QPointF(0, w * 0.45), w * 0.18, w * 0.13);
}

void spoon(QPainter &g, QPointF tip, double angle, bool withRice)
{
    g.save();
    g.translate(tip);
    g.rotate(angle);
    // Starts inside the spoon's bowl, whose half-height is 3.4, so the joint is covered when the
    // bowl is painted over it.
    QPainterPath handle(QPointF(0, 2.5));
    handle.lineTo(0, 12);
    outlinedStroke(g, handle, 1.5, QColor(0xe0, 0xe4, 0xee));
    QPainterPath bowl;
    bowl.addEllipse(QPointF(0, 0), 2.8, 3.4);
    outlined(g, bowl, QColor(0xe0, 0xe4, 0xee), 0.9);
    if (withRice) {
        QPainterPath rice;
        rice.addEllipse(QPointF(0, -1.2), 2.3, 1.7);
        outlined(g, rice, white, 0.8);
    }
    g.restore();
}

void pebble(QPainter &g, QPointF c, double r, double angle)
{
    g.save();
    g.translate(c);
    g.rotate(angle);
    QPainterPath p(QPointF(-r, 0));
    p.lineTo(-r * 0.3, -r * 0.9);
    p.lineTo(r * 0.8, -r * 0.6);
    p.lineTo(r, r * 0.4);
    p.lineTo(0, r * 0.9);
    p.closeSubpath();
    outlined(g, p, QColor(0xa8, 0x8c, 0x74), 0.9);
    g.restore();
}

void sparkle(QPainter &g, QPointF c, double r, const QColor &colour)
{
    QPainterPath s(c + QPointF(0, -r));
    // Using the centre as control point pulls each side inward: the tips stay at distance r, while
    // the middle of a side lies only r / 4 out on both axes.
    s.quadTo(c, c + QPointF(r, 0));
    s.quadTo(c, c + QPointF(0, r));
    s.quadTo(c, c + QPointF(-r, 0));
    s.quadTo(c, c + QPointF(0, -r));
    outlined(g, s, colour, 0.9);
}

void swoosh(QPainter &g, QPointF from, QPointF to)
{
    QPainterPath p(from);
    // The control point sits 1.5 below the midpoint, so the line sags by 0.75 at its middle
    // whatever its length.
    const QPointF mid = (from + to) / 2 + QPointF(0, 1.5);
    p.quadTo(mid, to);
    outlinedStroke(g, p, 1.0, Qt::white);
}

} // namespace props
