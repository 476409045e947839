/*
 * Draws the figure a Pose describes and works out where its joints land. Parts are painted in
 * frames derived from the pose: legs follow the hip without tilt, arms, wings and dress tilt about
 * the hip, and the head adds its own tilt about the neck. drawTavi stores the painter's transform
 * in a file-wide variable that place() combines with each frame, so the part functions need
 * drawTavi to have set it, and two drawings cannot run at once. jointsOf and reach share the
 * frames and limb points but leave that transform out, so they work in pose coordinates.
 */
#include "tavi.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavi {
namespace {

using namespace palette;

// Offsets are taken from the hip with y growing downwards, so the shoulders and neck have negative
// y.
constexpr double shoulderX = 6.2;
constexpr double shoulderY = -14.5;
constexpr double neckY = -17.0;
constexpr double headRise = 16.5; // head centre above the neck
constexpr double upperArm = 6.2;
constexpr double foreArm = 5.6;
constexpr double armWidth = 4.2;
constexpr double thigh = 6.4;
constexpr double shin = 6.2;
constexpr double legWidth = 4.6;
constexpr double hipX = 4.0;

// The painter's own transform when drawTavi was called (a mirror, an offset); every part is placed
// on top of it.
QTransform baseTransform;

// The left factor acts on points first: they pass through the part's frame, then through the
// caller's transform. setTransform replaces the current matrix, so the placement of the previous
// part does not carry over.
void place(QPainter &g, const QTransform &t)
{
    g.setTransform(t * baseTransform);
}

// Unit vector for a limb angle. Sine goes to x and cosine to y because 0 degrees points straight
// down: 0 gives (0, 1) and 90 gives (1, 0). reach() inverts this with atan2(x, y).
QPointF direction(double degrees)
{
    const double r = degrees * std::numbers::pi / 180.0;
    return {std::sin(r), std::cos(r)};
}

// The call made last acts on points first, so they turn about the hip at the origin and then move
// to its canvas position. With hip (45, 72) and no tilt, the neck at (0, -17) lands on (45, 55).
QTransform upperBody(const Pose &p)
{
    QTransform t;
    t.translate(p.hip.x(), p.hip.y());
    t.rotate(p.bodyTilt);
    return t;
}

// Leaves bodyTilt out, so leaning the upper body does not move the feet.
QTransform legFrame(const Pose &p)
{
    QTransform t;
    t.translate(p.hip.x(), p.hip.y());
    return t;
}

// Puts the origin at the head centre. Read from the last call up: points rise by headRise, turn
// about the neck, then follow the body. In the default pose the centre lands on (45, 38.5), that
// is 72 - 17 - 16.5.
QTransform headFrame(const Pose &p)
{
    QTransform t = upperBody(p);
    t.translate(0, neckY - p.breathe * 0.6);
    t.rotate(p.headTilt);
    t.translate(0, -headRise);
    return t;
}

// Points are in the limb's own frame, upperBody for arms and legFrame for legs, and need mapping
// through it to reach the canvas.
struct LimbPoints {
    QPointF root, joint, end;
};

// The shoulder rises by the same breathe * 0.6 as the neck, so both move together. The forearm's
// direction is the sum of angle and bend, so a bend of 0 gives a straight arm.
LimbPoints armPoints(const Pose &p, bool left)
{
    const Limb &l = left ? p.armL : p.armR;
    const QPointF root(left ? -shoulderX : shoulderX, shoulderY - p.breathe * 0.6);
    const QPointF joint = root + direction(l.angle) * upperArm;
    return {root, joint, joint + direction(l.angle + l.bend) * foreArm};
}

LimbPoints legPoints(const Pose &p, bool left)
{
    const Limb &l = left ? p.legL : p.legR;
    // Turning sideways brings the legs together: facing 0 puts them 4.0 from the centre, facing 1
    // or -1 only 2.2.
    const double spread = hipX * (1.0 - 0.45 * std::abs(p.facing));
    const QPointF root(left ? -spread : spread, -1.5);
    const QPointF joint = root + direction(l.angle) * thigh * p.legScale;
    return {root, joint, joint + direction(l.angle + l.bend) * shin * p.legScale};
}

// Strokes the same line twice. The dark pen is 2.2 wider, which leaves a rim of 1.1 on both sides
// and around the round ends once the fill colour is on top.
void limb(QPainter &g, const QPointF &a, const QPointF &b, double width, const QColor &fill)
{
    QPainterPath path(a);
    path.lineTo(b);
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(outline, width + 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawPath(path);
    g.setPen(QPen(fill, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawPath(path);
}

QPainterPath ellipse(const QPointF &c, double rx, double ry)
{
    QPainterPath path;
    path.addEllipse(c, rx, ry);
    return path;
}

// Fill, a shade clipped inside, then the outline on top.
void shaded(QPainter &g, const QPainterPath &shape, const QColor &fill, const QPainterPath &shade,
            const QColor &shadeColour, double pen = 1.1)
{
    g.setPen(Qt::NoPen);
    g.setBrush(fill);
    g.drawPath(shape);
    g.save();
    // Intersecting keeps a clip the caller has already set, such as the disc around the portrait.
    // The restore below drops the shape's clip again, because half of the outline's width falls
    // outside the shape and would be cut off.
    g.setClipPath(shape, Qt::IntersectClip);
    g.setBrush(shadeColour);
    g.drawPath(shade);
    g.restore();
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(outline, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawPath(shape);
}

void drawArm(QPainter &g, const Pose &p, bool left)
{
    place(g, upperBody(p));
    const LimbPoints a = armPoints(p, left);
    // Sleeve over the upper arm, skin below; the hand is a round mitten.
    limb(g, a.joint, a.end, armWidth - 0.6, skin);
    // Drawn after the forearm and 15% past the elbow (0.93 units), so the wider sleeve covers the
    // joint even when the arm is bent.
    limb(g, a.root, a.joint + (a.joint - a.root) * 0.15, armWidth, dress);
    outlined(g, ellipse(a.end, 2.4, 2.4), skin, 1.1);
}

void drawLeg(QPainter &g, const Pose &p, bool left)
{
    place(g, legFrame(p));
    const LimbPoints l = legPoints(p, left);
    limb(g, l.root, l.joint, legWidth, white);
    limb(g, l.joint, l.end, legWidth - 0.4, white);
    // A sole seen from the front replaces the shoe entirely, so the toe direction below does not
    // apply to it.
    if (p.soles) {
        QPainterPath sole = ellipse(l.end + QPointF(0, 1.0), 3.3, 3.9);
        shaded(g, sole, shoe, ellipse(l.end + QPointF(0, 2.6), 3.4, 2.2), QColor(0xa2, 0x45, 0x3b));
        return;
    }
    // Beyond 0.3 of facing, both toes point the way she looks; closer to the front, each foot
    // turns slightly outwards.
    const double toward = std::abs(p.facing) > 0.3 ? (p.facing > 0 ? 1.6 : -1.6) : (left ? -0.5 : 0.5);
    const QPointF c = l.end + QPointF(toward, 1.2);
    QPainterPath s = ellipse(c, 4.1, 2.7);
    shaded(g, s, shoe, ellipse(c + QPointF(-1.2, -1.6), 2.2, 1.0), shoeLight);
}

void drawWings(QPainter &g, const Pose &p)
{
    // The flap range starts at -1, so the default of -2 falls under this limit and draws no wings.
    if (p.wingFlap < -1.5)
        return;
    place(g, upperBody(p));
    for (int side : {-1, 1}) {
        g.save();
        g.translate(side * 6.0, -12.0);
        // A negative x scale mirrors the left wing, including the rotation that follows, so one
        // outline and one angle serve both sides. The angle runs from -32 degrees at flap -1 to 28
        // at flap 1.
        g.scale(side * 1.4, 1.4);
        g.rotate(-2 + 30 * p.wingFlap); // up when the flap is -1, down at +1
        QPainterPath w(QPointF(0, 0));
        w.cubicTo(QPointF(4, -9), QPointF(14, -14), QPointF(21, -12));
        w.cubicTo(QPointF(20, -8), QPointF(18, -6), QPointF(16, -5));
        w.cubicTo(QPointF(18, -3), QPointF(17, -1), QPointF(14, 0));
        w.cubicTo(QPointF(15, 2), QPointF(13, 4), QPointF(10, 4));
        w.cubicTo(QPointF(7, 6), QPointF(3, 5), QPointF(0, 0));
        QPainterPath shade;
        shade.moveTo(2, 3);
        shade.cubicTo(QPointF(6, -2), QPointF(12, -4), QPointF(22, -3));
        shade.lineTo(22, 8);
        shade.lineTo(0, 8);
        shaded(g, w, Qt::white, shade, QColor(0xd8, 0xe0, 0xfa));
        g.restore();
    }
}

void drawTails(QPainter &g, const Pose &p)
{
    place(g, headFrame(p));
    for (int side : {-1, 1}) {
        const double swing = p.hairSwing * 3.0;
        // The tie points slide against the facing: at facing 1 they sit at x -23.5 and 9.5. The
        // head is painted later and covers their inner parts.
        const QPointF top(side * 16.5 - p.facing * 7.0, -4);
        QPainterPath tail(top + QPointF(-side * 2, -3));
        // The sway grows towards the tip while the tied end stays put: a hairSwing of 1 moves the
        // middle by 3 units and the tip by 5.1.
        tail.cubicTo(top + QPointF(side * 10, -4), top + QPointF(side * 12 + swing, 9),
                     top + QPointF(side * 8 + swing * 1.7, 20));
        tail.cubicTo(top + QPointF(side * 5 + swing, 15), top + QPointF(side * 2, 12),
                     top + QPointF(-side * 2, 7));
        tail.closeSubpath();
        QPainterPath shade = ellipse(top + QPointF(side * 3 + swing, 17), 5, 6);
        shaded(g, tail, hair, shade, hairShade);
        // A pink ribbon where the tail is tied.
        QPainterPath bow;
        const QPointF k = top + QPointF(side * 3.0, -2.5);
        // Two triangles meet at k as separate subpaths; the knot painted afterwards hides the
        // point where they touch.
        bow.moveTo(k);
        bow.lineTo(k + QPointF(-3.2, -2.6));
        bow.lineTo(k + QPointF(-3.2, 2.6));
        bow.closeSubpath();
        bow.moveTo(k);
        bow.lineTo(k + QPointF(3.2, -2.6));
        bow.lineTo(k + QPointF(3.2, 2.6));
        bow.closeSubpath();
        outlined(g, bow, ribbon, 0.9);
        outlined(g, ellipse(k, 1.2, 1.2), ribbon, 0.9);
    }
}

void drawBody(QPainter &g, const Pose &p)
{
    place(g, upperBody(p));
    // Added to the neckline, collar and clasp but not to the hem, so breathing stretches the dress
    // upwards and leaves its lower edge in place.
    const double lift = p.breathe * 0.6;
    QPainterPath d;
    d.moveTo(-5.0, neckY + 1.5 - lift);
    d.cubicTo(QPointF(-8, neckY + 3 - lift), QPointF(-11, -6), QPointF(-12.5, 0.5));
    d.quadTo(QPointF(0, 3.5), QPointF(12.5, 0.5));
    d.cubicTo(QPointF(11, -6), QPointF(8, neckY + 3 - lift), QPointF(5.0, neckY + 1.5 - lift));
    d.closeSubpath();
    QPainterPath shade;
    shade.moveTo(3, neckY);
    shade.cubicTo(QPointF(6, -8), QPointF(6, -3), QPointF(5, 4));
    shade.lineTo(14, 4);
    shade.lineTo(14, neckY);
    shade.closeSubpath();
    shaded(g, d, dress, shade, dressShade);
    // Hem trim and a white collar with a little leaf clasp.
    QPainterPath hem;
    hem.moveTo(-12.2, -1.2);
    hem.quadTo(QPointF(0, 1.8), QPointF(12.2, -1.2));
    g.setPen(QPen(white, 1.3, Qt::SolidLine, Qt::RoundCap));
    g.setBrush(Qt::NoBrush);
    g.drawPath(hem);
    QPainterPath collar;
    collar.moveTo(-5.5, neckY + 1 - lift);
    collar.quadTo(QPointF(-3, neckY + 5.5 - lift), QPointF(0, neckY + 3 - lift));
    collar.quadTo(QPointF(3, neckY + 5.5 - lift), QPointF(5.5, neckY + 1 - lift));
    collar.quadTo(QPointF(0, neckY - 1 - lift), QPointF(-5.5, neckY + 1 - lift));
    outlined(g, collar, white, 0.9);
    QPainterPath leaf;
    const QPointF c(0, neckY + 4.2 - lift);
    leaf.moveTo(c + QPointF(-2.2, 0.8));
    leaf.quadTo(c + QPointF(-1, -2.2), c + QPointF(2.2, -0.8));
    leaf.quadTo(c + QPointF(1, 2.2), c + QPointF(-2.2, 0.8));
    outlined(g, leaf, sprout, 0.8);
}

// Draws one eye around c; squeeze narrows it sideways without changing its height.
void drawEye(QPainter &g, const Pose &p, const QPointF &c, double squeeze)
{
    const double rx = 3.0 * squeeze;
    g.setBrush(Qt::NoBrush);
    QPen line(eye, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (p.eyes) {
    case Eyes::Open:
    case Eyes::Half: {
        const double ry = p.eyes == Eyes::Half ? 2.2 : 4.0;
        // A half-open eye is flatter and sits lower. Its top drops from 4.0 above c to 1.0, while
        // its bottom only moves from 4.0 below to 3.4, which looks like a lowered lid.
        const QPointF e = c + QPointF(0, p.eyes == Eyes::Half ? 1.2 : 0);
        QPainterPath shape = ellipse(e, rx, ry);
        g.setPen(Qt::NoPen);
        g.setBrush(eye);
        g.drawPath(shape);
        g.save();
        // The iris and highlights are offset by the look direction, so the clip keeps them inside
        // the eye when it pushes them to the rim.
        g.setClipPath(shape, Qt::IntersectClip);
        const QPointF pupil = e + QPointF(p.look.x() * 0.8, p.look.y() * 0.8);
        g.setBrush(iris);
        g.drawEllipse(pupil + QPointF(0, 1.9), rx * 0.8, 2.3);
        g.setBrush(Qt::white);
        g.drawEllipse(pupil + QPointF(-0.9 * squeeze, -1.5), 1.15, 1.25);
        g.drawEllipse(pupil + QPointF(1.0 * squeeze, 1.6), 0.55, 0.55);
        g.restore();
        if (p.eyes == Eyes::Half) {
            g.setPen(line);
            g.drawLine(e + QPointF(-rx - 0.5, -ry + 0.4), e + QPointF(rx + 0.5, -ry + 0.4));
        }
        break;
    }
    // The control point lies below the ends, so the lid curves downwards; the happy arc further
    // down has it above and curves upwards.
    case Eyes::Closed: {
        QPainterPath arc(c + QPointF(-rx - 0.4, 0.5));
        arc.quadTo(c + QPointF(0, 3.0), c + QPointF(rx + 0.4, 0.5));
        g.setPen(line);
        g.drawPath(arc);
        break;
    }
    // Wink arrives here for the left eye alone, since drawHead passes Open for the right one.
    case Eyes::Happy:
    case Eyes::Wink: {
        QPainterPath arc(c + QPointF(-rx - 0.3, 1.5));
        arc.quadTo(c + QPointF(0, -3.2), c + QPointF(rx + 0.3, 1.5));
        g.setPen(line);
        g.drawPath(arc);
        break;
    }
    case Eyes::Surprised: {
        outlined(g, ellipse(c, rx * 1.05, 3.6), Qt::white, 1.0);
        g.setPen(Qt::NoPen);
        g.setBrush(eye);
        // The look shift is used in full here, not at 0.8 as in the open eye, and no clip holds
        // the small pupil in.
        g.drawEllipse(c + QPointF(p.look.x(), p.look.y()), 1.3, 1.6);
        break;
    }
    }
}

void drawMouth(QPainter &g, const Pose &p, const QPointF &m)
{
    QPen line(mouth, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    g.setBrush(Qt::NoBrush);
    switch (p.mouth) {
    case Mouth::Smile: {
        QPainterPath s(m + QPointF(-1.8, -0.3));
        s.quadTo(m + QPointF(0, 1.6), m + QPointF(1.8, -0.3));
        g.setPen(line);
        g.drawPath(s);
        break;
    }
    case Mouth::Cat: {
        QPainterPath s(m + QPointF(-2.4, -0.4));
        s.quadTo(m + QPointF(-1.2, 1.4), m + QPointF(0, 0));
        s.quadTo(m + QPointF(1.2, 1.4), m + QPointF(2.4, -0.4));
        g.setPen(line);
        g.drawPath(s);
        break;
    }
    case Mouth::Open:
    case Mouth::Grin: {
        QPainterPath s(m + QPointF(-2.2, -0.6));
        s.quadTo(m + QPointF(0, -0.2), m + QPointF(2.2, -0.6));
        // A quadratic curve goes only halfway to its control point, so the lower lip ends about
        // 1.4 below m for a grin and 1.1 for a plain open mouth.
        s.quadTo(m + QPointF(0, p.mouth == Mouth::Grin ? 3.4 : 2.8), m + QPointF(-2.2, -0.6));
        g.setPen(QPen(outline, 0.9));
        g.setBrush(mouth);
        g.drawPath(s);
        g.setPen(Qt::NoPen);
        g.setBrush(tongue);
        g.drawEllipse(m + QPointF(0, 1.6), 1.2, 0.7);
        break;
    }
    case Mouth::Chew: {
        g.setPen(line);
        QPainterPath s(m + QPointF(-1.6, 0.4));
        // Ends low and middle high, the reverse of the smile, so switching between the two reads
        // as chewing.
        s.quadTo(m + QPointF(0, -0.8), m + QPointF(1.6, 0.4));
        g.drawPath(s);
        break;
    }
    case Mouth::Oh:
        g.setPen(QPen(outline, 0.9));
        g.setBrush(mouth);
        g.drawEllipse(m + QPointF(0, 0.6), 1.3, 1.6);
        break;
    case Mouth::Flat:
        g.setPen(line);
        g.drawLine(m + QPointF(-1.4, 0.3), m + QPointF(1.4, 0.3));
        break;
    }
}

// Layers run from back to front: back hair, face, features, bangs, sprout, sweat. The bangs come
// after the eyes so that their locks can overlap the face.
void drawHead(QPainter &g, const Pose &p)
{
    place(g, headFrame(p));
    const double f = p.facing;
    // Back of the hair, then the face.
    QPainterPath back = ellipse(QPointF(0, -1), 20.5, 19.5);
    shaded(g, back, hair, ellipse(QPointF(0, 10), 22, 10), hairShade);
    QPainterPath face = ellipse(QPointF(f * 1.5, 3), 16.5, 14.5);
    shaded(g, face, skin, ellipse(QPointF(f * 1.5, -8.5), 18, 5.5), skinShade, 1.0);

    // The features move 3.8 units at full facing but the face only 1.5, and this difference makes
    // the head appear to turn.
    const double shift = f * 3.8;
    const QPointF eyeL(-7.2 + shift, 3.2);
    const QPointF eyeR(7.2 + shift, 3.2);
    g.setPen(Qt::NoPen);
    g.setBrush(blush);
    g.drawEllipse(QPointF(-10.8 + shift, 8.6), 2.8 - std::max(0.0, f) * 0.8, 1.5);
    g.drawEllipse(QPointF(10.8 + shift, 8.6), 2.8 - std::max(0.0, -f) * 0.8, 1.5);
    drawEye(g, p, eyeL, 1.0 - std::max(0.0, f) * 0.22);
    if (p.eyes == Eyes::Wink) {
        // Only this copy has its eyes changed, so the right eye opens while the left keeps the
        // wink.
        Pose open = p;
        open.eyes = Eyes::Open;
        drawEye(g, open, eyeR, 1.0 - std::max(0.0, -f) * 0.22);
    } else {
        drawEye(g, p, eyeR, 1.0 - std::max(0.0, -f) * 0.22);
    }
    drawMouth(g, p, QPointF(shift * 1.05, 10.2));

    // Bangs: a cap of hair with a scalloped edge over the forehead and locks beside the cheeks.
    QPainterPath bangs(QPointF(-19.8, 6));
    bangs.cubicTo(QPointF(-22, -14), QPointF(-10, -21), QPointF(0, -20.6));
    bangs.cubicTo(QPointF(10, -21), QPointF(22, -14), QPointF(19.8, 6));
    bangs.quadTo(QPointF(17.5, 9), QPointF(16.6, 11.5));
    // The scalloped edge follows the facing while the outer contour stays fixed. At facing 1 the
    // inner points move by 2.66 and the two end points by 1.52, so the fringe shifts without
    // tearing away from the sides.
    bangs.quadTo(QPointF(15.6, 1), QPointF(13.4 + shift * 0.4, -2.5));
    const double s = shift * 0.7;
    bangs.cubicTo(QPointF(11.5 + s, -0.5), QPointF(7.5 + s, -1.5), QPointF(5.5 + s, -7.5));
    bangs.cubicTo(QPointF(4 + s, -3), QPointF(-0.5 + s, -2.5), QPointF(-2.5 + s, -7.0));
    bangs.cubicTo(QPointF(-4.5 + s, -2.5), QPointF(-10.5 + s, -1.0), QPointF(-13.4 + shift * 0.4, -2.5));
    bangs.quadTo(QPointF(-15.6, 1), QPointF(-16.6, 11.5));
    bangs.quadTo(QPointF(-17.5, 9), QPointF(-19.8, 6));
    bangs.closeSubpath();
    QPainterPath shine;
    shine.moveTo(-12, -12);
    shine.quadTo(QPointF(-4, -17.5), QPointF(6, -16));
    shine.quadTo(QPointF(-3, -14.5), QPointF(-10, -9.5));
    shine.closeSubpath();
    shaded(g, bangs, hair, ellipse(QPointF(0, 9), 26, 9), hairShade);
    g.setPen(Qt::NoPen);
    g.setBrush(hairLight);
    g.drawPath(shine);

    // The seedling sprout growing from the crown.
    const double sway = p.hairSwing * 2.0 + p.sproutSwing * 3.0;
    const QPointF root(0.5, -19.8);
    // Sway moves the tip alone; the root stays on the crown.
    const QPointF tip = root + QPointF(1.5 + sway, -7.0);
    QPainterPath stem(root);
    stem.quadTo(root + QPointF(-0.5, -4), tip);
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(outline, 3.0, Qt::SolidLine, Qt::RoundCap));
    g.drawPath(stem);
    g.setPen(QPen(sproutShade, 1.2, Qt::SolidLine, Qt::RoundCap));
    g.drawPath(stem);
    for (int side : {-1, 1}) {
        g.save();
        g.translate(tip);
        // The leaf is drawn pointing down, so 180 turns it up and 62 spreads it to its side. As
        // side * side is 1, the sway term is -4 * sway for both leaves: they tilt together,
        // against the lean of the stem.
        g.rotate(side * (62 - sway * 4 * side) + 180);
        QPainterPath leaf(QPointF(0, 0));
        leaf.cubicTo(QPointF(-3.4, 2.5), QPointF(-3.0, 7.5), QPointF(0, 9.5));
        leaf.cubicTo(QPointF(3.0, 7.5), QPointF(3.4, 2.5), QPointF(0, 0));
        shaded(g, leaf, sprout, ellipse(QPointF(2.4, 5), 1.6, 6), sproutShade, 1.0);
        g.restore();
    }

    if (p.sweat) {
        QPainterPath drop(QPointF(20, -6));
        drop.cubicTo(QPointF(17, -1), QPointF(18, 2), QPointF(20, 2));
        drop.cubicTo(QPointF(22, 2), QPointF(23, -1), QPointF(20, -6));
        outlined(g, drop, QColor(0xa8, 0xdc, 0xff), 0.9);
    }
}

} // namespace

// The pen is centred on the path, so half its width lies outside the shape. Pen and brush stay set
// on the painter afterwards.
void outlined(QPainter &painter, const QPainterPath &path, const QColor &fill, double pen)
{
    painter.setPen(QPen(outline, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(path);
}

// Maps the limb ends through the frames used for drawing, without the painter's transform. A prop
// placed at these points lines up when it is painted under the transform drawTavi was called with.
// The foot points are the ankles; the shoes are drawn slightly below.
Joints jointsOf(const Pose &pose)
{
    Joints j;
    const QTransform body = upperBody(pose);
    const QTransform legs = legFrame(pose);
    j.handL = body.map(armPoints(pose, true).end);
    j.handR = body.map(armPoints(pose, false).end);
    j.footL = legs.map(legPoints(pose, true).end);
    j.footR = legs.map(legPoints(pose, false).end);
    j.headCentre = headFrame(pose).map(QPointF(0, 0));
    j.neck = body.map(QPointF(0, neckY));
    return j;
}

// Solves the limb as a triangle whose sides are the two segments and the line from root to target.
// For an arm with the target 10 units straight below the shoulder and bendSign 1, the angle comes
// out near 30 degrees and the bend near -64.
Limb reach(const Pose &pose, bool arm, bool left, QPointF target, int bendSign)
{
    const LimbPoints now = arm ? armPoints(pose, left) : legPoints(pose, left);
    const QTransform frame = arm ? upperBody(pose) : legFrame(pose);
    const double l1 = arm ? upperArm : thigh * pose.legScale;
    const double l2 = arm ? foreArm : shin * pose.legScale;
    // Undoing the frame lets the rest ignore hip position and tilt, and the resulting angles fit
    // that frame.
    const QPointF t = frame.inverted().map(target) - now.root;
    // Keeps the distance where a triangle exists, 0.61 to 11.79 for an arm. A target further away
    // is met by an almost straight limb pointing at it. The 0.01 margins keep the triangle from
    // collapsing into a line.
    const double d = std::clamp(std::hypot(t.x(), t.y()), std::abs(l1 - l2) + 0.01, l1 + l2 - 0.01);
    const double toTarget = std::atan2(t.x(), t.y());
    // Law of cosines for the angle at the root between the upper segment and the target line. The
    // clamp stops rounding from pushing acos out of its domain.
    const double inner = std::acos(std::clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0, 1.0));
    const double upper = toTarget + bendSign * inner;
    const QPointF joint(std::sin(upper) * l1, std::cos(upper) * l1);
    const QPointF rest = QPointF(std::sin(toTarget), std::cos(toTarget)) * d - joint;
    double bend = std::atan2(rest.x(), rest.y()) - upper;
    // The difference of two angles can leave the range of -180 to 180 degrees, so full turns are
    // taken off or added to get the short way round.
    while (bend > std::numbers::pi)
        bend -= 2 * std::numbers::pi;
    while (bend < -std::numbers::pi)
        bend += 2 * std::numbers::pi;
    const double toDegrees = 180.0 / std::numbers::pi;
    return {upper * toDegrees, bend * toDegrees};
}

void drawTavi(QPainter &painter, const Pose &pose)
{
    painter.save();
    // Must be read before the first part is drawn, because place() overwrites the painter's
    // transform.
    baseTransform = painter.transform();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Painting order decides what covers what. Wings and tails lie at the back, arms flagged as
    // behind go under the legs and dress, and the other arms come last so that a raised hand
    // passes in front of the face.
    drawWings(painter, pose);
    drawTails(painter, pose);
    if (pose.armLBehind)
        drawArm(painter, pose, true);
    if (pose.armRBehind)
        drawArm(painter, pose, false);
    drawLeg(painter, pose, true);
    drawLeg(painter, pose, false);
    drawBody(painter, pose);
    drawHead(painter, pose);
    if (!pose.armLBehind)
        drawArm(painter, pose, true);
    if (!pose.armRBehind)
        drawArm(painter, pose, false);
    painter.restore();
}

} // namespace tavi
