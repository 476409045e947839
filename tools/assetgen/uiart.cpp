/*
 * Paints the interface pictures and app icons and pairs them with file names. Most drawing
 * functions use small design coordinates on a painter they are given; painted() supplies the
 * canvas, antialiasing and scale, and pictures() chooses whether the result keeps its soft edges
 * or goes through raster::toSprite. The girl comes from tavi::drawTavi, which builds on the
 * transform the painter already has, so portraitAt and clockPicture position her by transforming
 * the painter beforehand. walkingBowl differs in handing over a frame function instead of a
 * finished image.
 */
#include "uiart.h"

#include "props.h"
#include "raster.h"
#include "tavi.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace uiart {
namespace {

using tavi::outlined;
using namespace tavi::palette;

const QColor bowlPink{0xff, 0x9d, 0xb8};
const QColor bowlShade{0xe8, 0x74, 0x96};
// Paper and cover colours are shared by the closed diary and the open book behind its pages, and
// the page buttons use the cover colour too, so a change here keeps them matching.
const QColor paper{0xff, 0xf8, 0xe8};
const QColor cover{0xff, 0xb0, 0x8a};
const QColor coverShade{0xe8, 0x8a, 0x6a};

// Paints with `paint` at `scale` on a transparent canvas of w x h and returns the painted image.
template <typename Paint>
QImage painted(int w, int h, double scale, Paint paint)
{
    QImage canvas = raster::newCanvas(w, h);
    QPainter g(&canvas);
    g.setRenderHint(QPainter::Antialiasing, true);
    g.scale(scale, scale);
    paint(g);
    return canvas;
}

// The food bowl: 100 x 65 design units, rim from x 8 to 92.
void bowl(QPainter &g, bool full)
{
    // Painted from back to front: the opening, then the rice, then the front wall, which overlaps
    // the lower part of both.
    QPainterPath inside;
    inside.addEllipse(QPointF(50, 24), 41, 9);
    outlined(g, inside, QColor(0xc8, 0x5a, 0x7c), 1.6);
    if (full) {
        QPainterPath rice(QPointF(14, 25));
        rice.cubicTo(QPointF(16, 2), QPointF(84, 2), QPointF(86, 25));
        rice.closeSubpath();
        outlined(g, rice, white, 1.6);
        g.setPen(Qt::NoPen);
        g.setBrush(whiteShade);
        g.drawEllipse(QPointF(64, 18), 12, 4);
        // Grains on top and a little leaf for garnish.
        g.setBrush(Qt::white);
        // Five grains from x 30 to 66, alternating between y 13 and 17 so they do not form a
        // straight row.
        for (int i = 0; i < 5; ++i)
            g.drawEllipse(QPointF(30 + i * 9, 13 + (i % 2) * 4), 2.2, 1.3);
        QPainterPath leaf(QPointF(46, 10));
        leaf.quadTo(QPointF(50, 1), QPointF(58, 4));
        leaf.quadTo(QPointF(53, 12), QPointF(46, 10));
        outlined(g, leaf, sprout, 1.2);
    }
    QPainterPath body(QPointF(7, 24));
    body.cubicTo(QPointF(8, 52), QPointF(26, 60), QPointF(50, 60));
    body.cubicTo(QPointF(74, 60), QPointF(92, 52), QPointF(93, 24));
    // The upper edge of the wall sinks to y 33 at mid-width, the lowest point of the opening's
    // ellipse (24 + 9), so the opening stays visible above it.
    body.cubicTo(QPointF(80, 36), QPointF(20, 36), QPointF(7, 24));
    g.setPen(Qt::NoPen);
    g.setBrush(bowlPink);
    g.drawPath(body);
    g.save();
    // Keeps the shadow and highlight, which reach past the wall, inside it. The outline is stroked
    // after the restore so that its outer half is not cut away.
    g.setClipPath(body);
    g.setBrush(bowlShade);
    g.drawEllipse(QPointF(70, 62), 34, 16);
    g.setBrush(QColor(0xff, 0xc4, 0xd4));
    g.drawEllipse(QPointF(24, 38), 6, 8);
    g.restore();
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(outline, 1.6));
    g.drawPath(body);
    // A paw-shaped emblem on the front.
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    g.drawEllipse(QPointF(50, 47), 5.5, 4.5);
    // Three toes 5.5 apart, the middle one 1.5 higher.
    for (int i = -1; i <= 1; ++i)
        g.drawEllipse(QPointF(50 + i * 5.5, 40.5 - (i == 0 ? 1.5 : 0)), 2.2, 2.4);
}

// One frame of the walk, laid out around x 48. The angle makes a full turn in 8 frames, so frame 8
// would equal frame 0 and the loop closes without a jump.
void walkingBowlFrame(QPainter &g, int f)
{
    const double a = 2 * std::numbers::pi * f / 8.0;
    // The absolute value gives two rises per cycle, one for each step. The bowl is highest at
    // frames 2 and 6, when the legs are furthest apart, and lowest at 0 and 4, when they pass each
    // other.
    const double bob = std::abs(std::sin(a)) * 2.0;
    // Two little legs with Tavi's socks and shoes.
    for (int side : {-1, 1}) {
        // The sign of side makes the legs swing in opposition, up to 24 degrees. At frame 2 the
        // right foot is about 4.5 units right of its hip and the left foot as far to the left.
        const double swing = side * 24 * std::sin(a);
        const QPointF hip(48 + side * 12, 48 - bob);
        const double r = swing * std::numbers::pi / 180.0;
        const QPointF foot = hip + QPointF(std::sin(r), std::cos(r)) * 11;
        QPainterPath leg(hip);
        leg.lineTo(foot);
        g.setBrush(Qt::NoBrush);
        g.setPen(QPen(outline, 6.2, Qt::SolidLine, Qt::RoundCap));
        g.drawPath(leg);
        g.setPen(QPen(white, 4.0, Qt::SolidLine, Qt::RoundCap));
        g.drawPath(leg);
        QPainterPath shoe;
        shoe.addEllipse(foot + QPointF(2, 2), 5.5, 3.4);
        outlined(g, shoe, tavi::palette::shoe, 1.2);
    }
    g.save();
    // Same bob as the hips, so bowl and legs rise together.
    g.translate(0, -bob);
    // Read from the last call up: the bowl's point (50, 30) becomes the origin, is shrunk to 84%,
    // rocked by up to 3 degrees and set at (48, 26). The bottom at y 60 then lands near 51, below
    // the hips at 48, so the bowl hides the tops of the legs.
    g.translate(48, 26);
    g.rotate(3 * std::sin(a));
    g.scale(0.84, 0.84);
    g.translate(-50, -30);
    bowl(g, false);
    g.restore();
}

void marker(QPainter &g)
{
    // A target on the ground with a sprout-leaf flag: where the pet will fly to.
    for (int ring = 0; ring < 3; ++ring) {
        QPainterPath e;
        // Radii shrink from 36 x 11 to 25 x 7.6 and 14 x 4.2. The largest comes first, as each
        // later ellipse covers the centre of the one before.
        e.addEllipse(QPointF(44, 76), 36 - ring * 11, 11 - ring * 3.4);
        outlined(g, e, ring % 2 ? QColor(0xff, 0xf4, 0xf8) : QColor(0xff, 0x9d, 0xb8), 1.6);
    }
    QPainterPath pole(QPointF(44, 76));
    pole.lineTo(44, 10);
    g.setBrush(Qt::NoBrush);
    // A wide dark stroke under a narrower brown one leaves an edge of 1.2 on both sides of the
    // pole.
    g.setPen(QPen(outline, 5, Qt::SolidLine, Qt::RoundCap));
    g.drawPath(pole);
    g.setPen(QPen(QColor(0xb9, 0x7e, 0x4c), 2.6, Qt::SolidLine, Qt::RoundCap));
    g.drawPath(pole);
    QPainterPath flag(QPointF(45, 12));
    flag.cubicTo(QPointF(58, 4), QPointF(76, 14), QPointF(80, 26));
    flag.cubicTo(QPointF(70, 34), QPointF(54, 34), QPointF(45, 36));
    flag.closeSubpath();
    outlined(g, flag, sprout, 1.6);
    QPainterPath vein(QPointF(46, 24));
    vein.quadTo(QPointF(62, 22), QPointF(78, 26));
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(sproutShade, 1.4, Qt::SolidLine, Qt::RoundCap));
    g.drawPath(vein);
    outlined(g, [] { QPainterPath p; p.addEllipse(QPointF(44, 9), 3.5, 3.5); return p; }(), QColor(0xff, 0xcf, 0x66), 1.4);
}

// A closed diary in a 100 x 100 design box.
void diaryBook(QPainter &g)
{
    // The pages sit behind the cover and 8 units further right, so a strip of paper shows along
    // the right and bottom edges.
    QPainterPath pages;
    pages.addRoundedRect(QRectF(22, 14, 64, 78), 6, 6);
    outlined(g, pages, paper, 2.0);
    QPainterPath book;
    book.addRoundedRect(QRectF(14, 8, 64, 80), 8, 8);
    g.setPen(Qt::NoPen);
    g.setBrush(cover);
    g.drawPath(book);
    g.save();
    // The spine is a plain rectangle; the clip gives it the cover's rounded corners.
    g.setClipPath(book);
    g.setBrush(coverShade);
    g.drawRect(QRectF(14, 8, 11, 80));
    g.restore();
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(outline, 2.0));
    g.drawPath(book);
    g.setPen(QPen(outline, 1.6));
    g.drawLine(QPointF(25, 10), QPointF(25, 86));
    // A label with the seedling on it and a ribbon bookmark.
    QPainterPath label;
    label.addRoundedRect(QRectF(34, 24, 36, 26), 5, 5);
    outlined(g, label, paper, 1.6);
    QPainterPath stem(QPointF(52, 45));
    stem.quadTo(QPointF(51, 38), QPointF(53, 34));
    g.setPen(QPen(sproutShade, 2.0, Qt::SolidLine, Qt::RoundCap));
    g.drawPath(stem);
    for (int side : {-1, 1}) {
        QPainterPath leaf(QPointF(53, 34));
        // Multiplying the x offsets by side mirrors one leaf shape about the top of the stem.
        leaf.quadTo(QPointF(53 + side * 4, 26), QPointF(53 + side * 11, 29));
        leaf.quadTo(QPointF(53 + side * 7, 36), QPointF(53, 34));
        outlined(g, leaf, sprout, 1.3);
    }
    // The ribbon starts at y 86, just inside the cover's lower edge at 88, and hangs below it with
    // a notch cut up to y 93.
    QPainterPath ribbonPath(QPointF(62, 86));
    ribbonPath.lineTo(62, 97);
    ribbonPath.lineTo(66, 93);
    ribbonPath.lineTo(70, 97);
    ribbonPath.lineTo(70, 86);
    ribbonPath.closeSubpath();
    outlined(g, ribbonPath, ribbon, 1.5);
    QPainterPath heart(QPointF(52, 72));
    heart.cubicTo(QPointF(40, 64), QPointF(46, 56), QPointF(52, 62));
    heart.cubicTo(QPointF(58, 56), QPointF(64, 64), QPointF(52, 72));
    outlined(g, heart, QColor(0xff, 0x7a, 0x9a), 1.5);
}

// Uses the same 100-unit box as diaryBook and has to be painted after it to lie on the upper right
// corner.
void newBadge(QPainter &g)
{
    props::sparkle(g, QPointF(84, 14), 11, QColor(0xff, 0xe0, 0x70));
    QPainterPath dot;
    dot.addEllipse(QPointF(80, 30), 9, 9);
    outlined(g, dot, QColor(0xff, 0x5e, 0x7e), 1.6);
    g.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(80, 25), QPointF(80, 31));
    // With round caps a single point becomes a disc as wide as the pen, here the dot of the
    // exclamation mark.
    g.drawPoint(QPointF(80, 35.2));
}

void pageButton(QPainter &g, bool next)
{
    QPainterPath pill;
    pill.addRoundedRect(QRectF(1.5, 1.5, 29, 21), 10, 10);
    outlined(g, pill, cover, 1.4);
    QPainterPath arrow;
    // Mirrors the arrow about x 16, the middle of the 32-unit button: the tip is at 21 for next
    // and 11 for previous.
    const double d = next ? 1 : -1;
    arrow.moveTo(16 - 4 * d, 6.5);
    arrow.lineTo(16 + 5 * d, 12);
    arrow.lineTo(16 - 4 * d, 17.5);
    arrow.closeSubpath();
    outlined(g, arrow, Qt::white, 1.2);
}

void diaryBackground(QPainter &g)
{
    // An open book: two lined pages, the binding in the middle.
    QPainterPath coverPath;
    coverPath.addRoundedRect(QRectF(2, 4, 500, 314), 14, 14);
    outlined(g, coverPath, cover, 2.4);
    for (int side : {0, 1}) {
        QPainterPath page;
        // The pages span 14 to 250 and 254 to 490. The binding, 6 wide around x 252, covers the
        // gap of 4 between them.
        const double x = side ? 254 : 14;
        page.addRoundedRect(QRectF(x, 12, 236, 296), 8, 8);
        outlined(g, page, paper, 1.8);
        g.setPen(QPen(QColor(0xbf, 0xd8, 0xf0), 1.2));
        // Ten lines per page, from y 74 to 290. The first 62 units of the page stay free of lines.
        for (double y = 74; y < 296; y += 24)
            g.drawLine(QPointF(x + 16, y), QPointF(x + 220, y));
    }
    g.setPen(QPen(coverShade, 6, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(252, 14), QPointF(252, 306));
    props::sparkle(g, QPointF(232, 290), 7, QColor(0xff, 0xe0, 0x70));
    props::sparkle(g, QPointF(474, 290), 7, QColor(0xb8, 0xe0, 0xff));
}

void music(QPainter &g)
{
    QPainterPath card;
    // The 8-unit inset leaves room for the pen, whose outer half takes 4, so 4 units remain clear
    // at the edge of the 617 x 429 canvas.
    card.addRoundedRect(QRectF(8, 8, 601, 413), 70, 70);
    QLinearGradient sky(0, 0, 0, 429);
    sky.setColorAt(0, QColor(0xc8, 0xcf, 0xff));
    sky.setColorAt(1, QColor(0xff, 0xd6, 0xe4));
    g.setPen(QPen(outline, 8));
    g.setBrush(sky);
    g.drawPath(card);
    // Two beamed notes and a few sparkles.
    g.save();
    g.translate(310, 214);
    QPainterPath beam;
    beam.moveTo(-60, -120);
    beam.lineTo(110, -160);
    beam.lineTo(110, -120);
    beam.lineTo(-60, -80);
    beam.closeSubpath();
    QPainterPath stems;
    stems.addRect(-62, -118, 22, 200);
    stems.addRect(88, -156, 22, 200);
    QPainterPath heads;
    heads.addEllipse(QPointF(-96, 88), 52, 40);
    heads.addEllipse(QPointF(54, 50), 52, 40);
    // Merging the parts gives one silhouette with a single outline. Stroked separately, they would
    // show lines where stems, beam and heads overlap.
    QPainterPath noteShape = beam.united(stems).united(heads);
    g.setPen(QPen(outline, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.setBrush(QColor(0x90, 0x9e, 0xe8));
    g.drawPath(noteShape);
    g.setPen(Qt::NoPen);
    g.setBrush(hairLight);
    g.drawEllipse(QPointF(-110, 74), 18, 10);
    g.drawEllipse(QPointF(40, 36), 18, 10);
    g.restore();
    props::sparkle(g, QPointF(110, 110), 34, QColor(0xff, 0xe0, 0x70));
    props::sparkle(g, QPointF(520, 330), 26, Qt::white);
    props::sparkle(g, QPointF(500, 90), 18, QColor(0xff, 0x9d, 0xb8));
}

// Tavi's head and shoulders in a round frame, drawn on an 80-pixel grid scaled to size pixels.
QImage portraitAt(int size)
{
    QImage canvas = raster::newCanvas(size, size);
    QPainter g(&canvas);
    g.setRenderHint(QPainter::Antialiasing, true);
    // Kept in a variable because the ring is drawn again after the figure has moved the painter to
    // another scale. Every size shares the 80-unit layout, so line widths grow with the icon: the
    // ring's 2 units are 4 pixels at size 160.
    const QTransform grid = QTransform::fromScale(size / 80.0, size / 80.0);
    g.setTransform(grid);
    QPainterPath disc;
    disc.addEllipse(QPointF(40, 40), 38.5, 38.5);
    g.setPen(QPen(outline, 2));
    g.setBrush(QColor(0xff, 0xf0, 0xc8));
    g.drawPath(disc);
    // Cuts off whatever falls outside the disc, such as the legs. drawTavi intersects its own
    // clips with this one, so it holds for the shaded parts as well.
    g.setClipPath(disc);
    tavi::Pose p;
    p.mouth = tavi::Mouth::Cat;
    p.hip = {45, 75};
    // Takes the figure's point (45, 40) to (40, 48) at 1.5 times its size. With the hip at y 75
    // the head centre is at y 41.5, which ends up at about 50 on the grid.
    g.translate(40, 48);
    g.scale(1.5, 1.5);
    g.translate(-45, -40);
    tavi::drawTavi(g, p);
    // The ring is stroked a second time over the figure, and the clip would remove the outer half
    // of its line.
    g.setClipping(false);
    g.setTransform(grid);
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(outline, 2));
    g.drawPath(disc);
    return canvas;
}

QImage portrait() { return portraitAt(80); }

void satietyIcon(QPainter &g)
{
    // A drumstick.
    QPainterPath meat(QPointF(8.5, 2));
    meat.cubicTo(QPointF(16, 2), QPointF(16.5, 12), QPointF(11, 15));
    meat.lineTo(6, 15);
    meat.cubicTo(QPointF(0.5, 12), QPointF(1, 2), QPointF(8.5, 2));
    QPainterPath bone(QPointF(8.5, 14));
    bone.lineTo(8.5, 20);
    // The bone goes first and starts at y 14, inside the meat that ends at 15, so the meat hides
    // its upper end.
    g.setPen(QPen(outline, 4.6, Qt::SolidLine, Qt::RoundCap));
    g.drawPath(bone);
    g.setPen(QPen(white, 2.4, Qt::SolidLine, Qt::RoundCap));
    g.drawPath(bone);
    for (int side : {-1, 1}) {
        QPainterPath knob;
        knob.addEllipse(QPointF(8.5 + side * 2.2, 21.5), 2.2, 2.2);
        outlined(g, knob, white, 1.0);
    }
    outlined(g, meat, QColor(0xe0, 0x8a, 0x4a), 1.2);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0xf6, 0xb2, 0x70));
    g.drawEllipse(QPointF(6.5, 6.5), 2.4, 3);
}

void moodIcon(QPainter &g)
{
    QPainterPath heart(QPointF(8.5, 20));
    // The control points at x -3 and, in the next curve, 20 lie outside the 17-unit icon, but the
    // curves only run from about 1.4 to 15.6, so the outline still fits.
    heart.cubicTo(QPointF(-3, 12), QPointF(1, 1), QPointF(8.5, 7));
    heart.cubicTo(QPointF(16, 1), QPointF(20, 12), QPointF(8.5, 20));
    outlined(g, heart, QColor(0xff, 0x6e, 0x92), 1.2);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0xff, 0xc0, 0xd0));
    g.drawEllipse(QPointF(5, 8), 1.8, 2.4);
}

void speedIcon(QPainter &g)
{
    // The bolt is one closed zigzag; its two inner corners at y 13.5 and 9.5 make the kink in the
    // middle.
    QPainterPath bolt(QPointF(12, 1.5));
    bolt.lineTo(3, 13.5);
    bolt.lineTo(9.5, 13.5);
    bolt.lineTo(7, 22.5);
    bolt.lineTo(17, 9.5);
    bolt.lineTo(10.5, 9.5);
    bolt.closeSubpath();
    outlined(g, bolt, QColor(0xff, 0xd6, 0x4a), 1.2);
}

// The line fades in over the first 15% (about 41 pixels) and out over the last. Image, gradient
// and fill all use a width of 272, so they have to change together.
QImage separator()
{
    QImage image = raster::newCanvas(272, 3);
    QPainter g(&image);
    QLinearGradient line(0, 0, 272, 0);
    line.setColorAt(0, QColor(0x90, 0x9e, 0xe8, 0));
    line.setColorAt(0.15, QColor(0x90, 0x9e, 0xe8));
    line.setColorAt(0.5, QColor(0xff, 0x9d, 0xb8));
    line.setColorAt(0.85, QColor(0x90, 0x9e, 0xe8));
    line.setColorAt(1, QColor(0x90, 0x9e, 0xe8, 0));
    g.fillRect(QRect(0, 0, 272, 3), line);
    return image;
}

void clockPicture(QPainter &g)
{
    // Tavi waving beside the weather report, drawn larger than on the desktop.
    tavi::Pose p;
    p.mouth = tavi::Mouth::Open;
    p.eyes = tavi::Eyes::Happy;
    // The upper arm points up and outwards at 150 degrees, and the bend of 30 brings the forearm
    // to 180, straight up, for the wave.
    p.armR = {150, 30};
    p.armL = {-20, 20};
    p.headTilt = -5;
    p.hip = {45, 72};
    // Puts the figure's point (45, 89), just under the shoes, at (58, 148): the middle of the
    // 116-unit canvas and 4 above its lower edge.
    g.translate(58, 148);
    g.scale(1.55, 1.55);
    g.translate(-45, -89);
    tavi::drawTavi(g, p);
}

} // namespace

std::vector<Picture> pictures()
{
    const QColor edge = outline;
    // Plain painted() results keep smooth, partly transparent edges. toSprite makes each pixel
    // opaque or clear, and passing `edge` adds the dark outline. Canvas size and scale belong
    // together: the diary's 100-unit box needs about 166 pixels at 1.66 and 64 at 0.64.
    return {
        {"bowl.png", raster::toSprite(painted(100, 65, 1, [](QPainter &g) { bowl(g, false); }), edge)},
        {"bowl_full.png", raster::toSprite(painted(100, 65, 1, [](QPainter &g) { bowl(g, true); }), edge)},
        {"marker.png", raster::toSprite(painted(88, 89, 1, marker), edge)},
        {"diary.png", painted(167, 166, 1.66, diaryBook)},
        {"diary_new.png", painted(99, 99, 0.99, [](QPainter &g) {
             diaryBook(g);
             // Painted second so that the badge covers the book.
             newBadge(g);
         })},
        {"diary_end.png", raster::toSprite(painted(64, 64, 0.64, diaryBook), edge)},
        {"page_prev.png", raster::toSprite(painted(32, 24, 1, [](QPainter &g) { pageButton(g, false); }))},
        {"page_next.png", raster::toSprite(painted(32, 24, 1, [](QPainter &g) { pageButton(g, true); }))},
        {"diary_background.png", raster::toSprite(painted(504, 320, 1, diaryBackground))},
        {"portrait.png", portrait()},
        {"icon_satiety.png", painted(17, 24, 1, satietyIcon)},
        {"icon_mood.png", painted(17, 24, 1, moodIcon)},
        {"icon_speed.png", painted(20, 24, 1, speedIcon)},
        {"music.png", painted(617, 429, 1, music)},
        {"separator.png", separator()},
        {"clock.png", raster::toSprite(painted(116, 152, 1, clockPicture), edge)},
    };
}

std::vector<Picture> appIcons()
{
    std::vector<Picture> icons;
    // Each icon is painted afresh at its own size and not scaled from a larger one, so edges are
    // antialiased for the pixels they end up on.
    for (int size : AppIconSizes)
        icons.push_back({QStringLiteral("deskpet-%1.png").arg(size), portraitAt(size)});
    return icons;
}

// Passes walkingBowlFrame along without calling it. Its drawing is centred on x 48, half of the 96
// given here, and its motion repeats every 8 frame numbers.
actions::Sequence walkingBowl()
{
    return {"bowl_walking", {96, 70}, 8, 10, walkingBowlFrame};
}

} // namespace uiart
