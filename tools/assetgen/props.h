#pragma once

#include <QColor>
#include <QPointF>

class QPainter;

// Small things drawn around the character, in the same outlined style.
namespace props {

// A "Z" of height `size`, tilted by `angle` degrees.
void zee(QPainter &g, QPointF centre, double size, double angle);

// A quaver (eighth note), stem up, of height `size`.
void note(QPainter &g, QPointF base, double size, const QColor &colour);

// A pickaxe held at `grip` pointing along `angle` (0 = handle pointing up from the grip, clockwise).
void pickaxe(QPainter &g, QPointF grip, double angle);

// A small rice bowl seen from the front, rim centre at `rim`, width `width`.
void riceBowl(QPainter &g, QPointF rim, double width, bool full);

// A spoon with its bowl at `tip`, handle along `angle` degrees.
void spoon(QPainter &g, QPointF tip, double angle, bool withRice);

// A chip of rock, radius `r`, rotated by `angle`.
void pebble(QPainter &g, QPointF c, double r, double angle);

// A four-pointed sparkle.
void sparkle(QPainter &g, QPointF c, double r, const QColor &colour);

// A short curved speed line (outlined white stroke).
void swoosh(QPainter &g, QPointF from, QPointF to);

} // namespace props
