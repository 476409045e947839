/*
 * Draws every frame of the character's animations. A table ties each sequence's name, canvas size
 * and frame count to a paint function, and renderFrames calls that function once for each frame on
 * a fresh canvas and turns the result into a sprite. A paint function works out a pose from the
 * frame number alone, hands it to tavi::drawTavi and adds any props around it. Nothing is carried
 * from one frame to the next. The periods of the waves fit the frame counts, so the last frame
 * leads back into the first.
 */
#include "actions.h"

#include "props.h"
#include "raster.h"
#include "tavi.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace actions {
namespace {

using tavi::Eyes;
using tavi::Mouth;
using tavi::Pose;

constexpr double pi = std::numbers::pi;
// In canvas pixels, with y growing downwards, so a larger y is lower.
constexpr double ground = 88.6; // lowest point of a shoe on the ground

// A sine that repeats after `period` frames. The phase is a fraction of a full turn: with 0.25 it
// starts at its peak of 1, with 0 at the middle.
double wave(int frame, int period, double phase = 0)
{
    return std::sin(2 * pi * (double(frame) / period + phase));
}

// Moves the pose up or down so that its lower foot rests on the ground.
void standOnGround(Pose &p)
{
    // The feet depend on the legs, so set those before calling this; changing them afterwards
    // lifts or sinks her. With the lower foot at y = 80 the shoe ends at 83.9, and the hip moves
    // down by 4.7.
    const tavi::Joints j = tavi::jointsOf(p);
    const double lowest = std::max(j.footL.y(), j.footR.y()) + 3.9;
    p.hip.ry() += ground - lowest;
}

// A blink over three frames starting at `at`: half, closed, half.
Eyes blink(int frame, int at, Eyes otherwise = Eyes::Open)
{
    // For example, at = 13 gives half at 13, closed at 14 and half again at 15; the other frames
    // get `otherwise`.
    if (frame == at || frame == at + 2)
        return Eyes::Half;
    if (frame == at + 1)
        return Eyes::Closed;
    return otherwise;
}

Pose sitting()
{
    // The base for sitting, sleeping and eating, which change parts of it. The hip height is fixed
    // here, so those painters do not call standOnGround.
    Pose p;
    p.hip = {45, 80};
    p.soles = true;
    p.legScale = 0.9;
    p.legL = {-72, 4};
    p.legR = {72, -4};
    p.armL = {-40, 10};
    p.armR = {40, -10};
    return p;
}

void paintSit(QPainter &g, int f)
{
    Pose p = sitting();
    const double s = wave(f, 20);
    const double kick = wave(f, 10);
    // The same amount is added to both legs, so they swing to the same side together, twice in
    // each sway of the body.
    p.legL = {-72 + 10 * kick, 4};
    p.legR = {72 + 10 * kick, -4};
    // Hands rest in her lap.
    p.armL = tavi::reach(p, true, true, p.hip + QPointF(-4, -3), -1);
    // The first flag picks an arm (true) or a leg (false), the second the left or the right one.
    // The targets are relative to the hip and follow it if it moves.
    p.armR = tavi::reach(p, true, false, p.hip + QPointF(4, -3), 1);
    p.headTilt = 5 * s;
    p.bodyTilt = 1.5 * s;
    p.hairSwing = 0.4 * s;
    p.sproutSwing = 0.5 * wave(f, 20, 0.2);
    p.breathe = 0.5 * wave(f, 20, 0.25);
    p.eyes = blink(f, 13);
    p.mouth = Mouth::Cat;
    tavi::drawTavi(g, p);
}

void paintIdle(QPainter &g, int f)
{
    Pose p;
    p.breathe = wave(f, 16);
    // The arms open by 2 as she breathes in and close by 2 as she breathes out, mirrored on the
    // two sides.
    p.armL = {-14 - p.breathe * 2, 18};
    p.armR = {14 + p.breathe * 2, -18};
    p.legL = {-3, 0};
    p.legR = {3, 0};
    p.sproutSwing = 0.6 * wave(f, 16, 0.15);
    p.hairSwing = 0.15 * wave(f, 16, 0.3);
    p.eyes = blink(f, 10);
    standOnGround(p);
    tavi::drawTavi(g, p);
}

void paintDance(QPainter &g, int f)
{
    Pose p;
    const double s = wave(f, 12);
    // The absolute value gives two hops in each sway of 12 frames: highest at frames 3 and 9, on
    // the ground at 0 and 6.
    const double hop = std::abs(std::sin(pi * f / 6.0));
    p.bodyTilt = 10 * s;
    p.headTilt = 6 * s;
    p.hairSwing = -s;
    p.sproutSwing = -0.8 * s;
    p.eyes = f % 12 < 6 ? Eyes::Happy : Eyes::Wink;
    p.mouth = f % 6 < 3 ? Mouth::Grin : Mouth::Open;
    p.armL = {-125 - 35 * s, -25};
    p.armR = {125 - 35 * s, 25};
    // Only one leg lifts at a time. At s = 1 the left leg is {-16, -40} and the right stays at {6,
    // 0}; negative s swaps the roles.
    p.legL = {-6 - 10 * std::max(0.0, s), s > 0 ? -40 * s : 0};
    p.legR = {6 + 10 * std::max(0.0, -s), s < 0 ? 40 * -s : 0};
    standOnGround(p);
    // Must come after standOnGround, which would otherwise pull her back down and cancel the hop.
    p.hip.ry() -= 3.5 * hop;
    tavi::drawTavi(g, p);
    for (int k = 0; k < 2; ++k) {
        // The two notes are half a loop apart. Each rises from y = 44 towards 10 over 24 frames
        // and then starts again at the bottom.
        const double t = std::fmod(f / 24.0 + k * 0.5, 1.0);
        const double x = k == 0 ? 12 + 4 * std::sin(t * 2 * pi) : 77 - 4 * std::sin(t * 2 * pi);
        props::note(g, QPointF(x, 44 - 34 * t), 9, k == 0 ? QColor(0xff, 0x8a, 0xb0) : QColor(0x7c, 0xc8, 0xf0));
    }
}

// One step of the walk to the right; `phase` runs 0..1 over a full cycle (two steps).
void paintWalkRight(QPainter &g, double phase)
{
    Pose p;
    const double a = 2 * pi * phase;
    p.facing = 0.8;
    p.bodyTilt = 4;
    p.headTilt = 2;
    const double swing = 32;
    // The legs swing in opposition, and the second value bends only the one whose cosine is
    // positive. At phase 0 the left is bent by 50 and the right is straight.
    p.legL = {swing * std::sin(a), -50 * std::max(0.0, std::cos(a))};
    p.legR = {-swing * std::sin(a), -50 * std::max(0.0, -std::cos(a))};
    // Each arm swings against the leg on its own side.
    p.armL = {-34 * std::sin(a) - 4, 28};
    p.armR = {34 * std::sin(a) + 4, 28};
    p.armLBehind = true;
    // Twice the angle, so hair and sprout move once for each step and not once for each pair of
    // steps.
    p.hairSwing = -0.35 - 0.3 * std::cos(2 * a);
    p.sproutSwing = -0.4 + 0.4 * std::sin(2 * a);
    p.eyes = Eyes::Open;
    p.mouth = Mouth::Smile;
    standOnGround(p);
    tavi::drawTavi(g, p);
}

void paintSleep(QPainter &g, int f)
{
    Pose p = sitting();
    const double b = wave(f, 27);
    p.hip = {46, 80};
    p.bodyTilt = -4;
    p.headTilt = -16 - b;
    p.breathe = b;
    p.eyes = Eyes::Closed;
    p.mouth = Mouth::Oh;
    p.armL = {-10, 55};
    p.armR = {30, -55};
    p.sproutSwing = -1.2;
    tavi::drawTavi(g, p);
    // A sleep bubble at the nose that swells and shrinks with the breath.
    const tavi::Joints j = tavi::jointsOf(p);
    // The radius runs from 2.2 with the breath out to 5.4 with it in. The centre moves left and
    // down as the radius grows, so the bubble swells away from the face.
    const double r = 2.2 + 1.6 * (b + 1);
    const QPointF c = j.headCentre + QPointF(-6 - r * 0.6, 16 + r * 0.3);
    QPainterPath bubble;
    bubble.addEllipse(c, r, r);
    tavi::outlined(g, bubble, QColor(0xcf, 0xec, 0xff), 0.9);
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    g.drawEllipse(c + QPointF(-r * 0.35, -r * 0.35), r * 0.3, r * 0.3);
    for (int k = 0; k < 3; ++k) {
        // The three letters follow each other a third of the loop apart, which is 9 frames.
        const double t = std::fmod(f / 27.0 + k / 3.0, 1.0);
        const double size = 4 + 4 * t;
        props::zee(g, QPointF(70 + 12 * t + 2 * std::sin(t * 2 * pi * 1.5), 40 - 28 * t), size, -12 + 18 * t);
    }
}

void paintEat(QPainter &g, int f)
{
    Pose p = sitting();
    // One mouthful takes 9 frames, so the sequence of 27 holds three.
    const int k = f % 9;
    p.breathe = 0.3 * wave(f, 9);
    p.eyes = k == 0 ? Eyes::Open : k == 1 ? Eyes::Open : Eyes::Happy;
    p.look = k <= 1 ? QPointF(0, 1) : QPointF(0, 0);
    p.headTilt = k <= 1 ? 4 : (k >= 4 ? 2 * wave(k, 2) : -2);
    p.mouth = k == 1 || k == 2 ? Mouth::Open : (k >= 3 && k % 2 == 1 ? Mouth::Chew : Mouth::Cat);
    // The bowl rests in the left hand in front of the lap.
    const QPointF bowlRim(43, 76);
    p.armL = tavi::reach(p, true, true, bowlRim + QPointF(-10, 2), -1);
    // Taken after the head tilt is set, so that the spoon meets the mouth where the tilted head
    // puts it.
    const tavi::Joints head = tavi::jointsOf(p);
    const QPointF mouth = head.headCentre + QPointF(0, 10);
    const QPointF inBowl = bowlRim + QPointF(3, -3);
    // One place for each k: in the bowl, halfway up, at the mouth, on the way back, then small
    // movements beside the bowl while she chews, and towards the bowl again at 8.
    const QPointF spoonTips[9] = {inBowl, (inBowl + mouth) / 2 + QPointF(5, 0), mouth + QPointF(3, 2),
                                  (inBowl + mouth) / 2 + QPointF(8, 3), inBowl + QPointF(9, -5),
                                  inBowl + QPointF(10, -4), inBowl + QPointF(9, -5),
                                  inBowl + QPointF(10, -4), inBowl + QPointF(6, -2)};
    const QPointF tip = spoonTips[k];
    p.armR = tavi::reach(p, true, false, tip + QPointF(5, 6), 1);
    tavi::drawTavi(g, p);
    props::riceBowl(g, bowlRim, 22, true);
    props::spoon(g, tip, -40, k == 1);
    if (k >= 4 && k <= 7) {
        const double t = (k - 4) / 3.0;
        props::sparkle(g, QPointF(70 + 3 * t, 36 - 6 * t), 2.6 + (k % 2), QColor(0xff, 0xe0, 0x70));
    }
}

void paintDragged(QPainter &g, int f)
{
    Pose p;
    const double s = wave(f, 10);
    p.hip = {45, 69};
    p.eyes = Eyes::Surprised;
    p.look = {0, -0.5};
    p.mouth = Mouth::Oh;
    p.sweat = true;
    p.armL = {-140 + 18 * s, 30};
    p.armR = {140 + 18 * s, -30};
    p.legL = {-8 + 12 * s, -10 - 10 * s};
    p.legR = {8 + 12 * s, 10 - 10 * s};
    p.hairSwing = -1.2 * s;
    p.sproutSwing = 1.2 * s;
    p.headTilt = -4 * s;
    // She swings from the collar, where the cursor holds her.
    g.save();
    // Moves the pivot to the origin, turns by up to 9 degrees either way and moves it back, so the
    // point (45, 50) stays still.
    g.translate(45, 50);
    g.rotate(9 * s);
    g.translate(-45, -50);
    tavi::drawTavi(g, p);
    g.restore();
}

void paintFly(QPainter &g, int f)
{
    Pose p;
    // A cosine, so frame 0 has the flap at its full 1. The arms, legs and hair all follow this one
    // value and stay in step with the wings.
    const double flap = std::cos(2 * pi * f / 10.0);
    p.hip = {45, 67 + 1.5 * flap};
    p.wingFlap = flap;
    p.eyes = Eyes::Happy;
    p.mouth = Mouth::Open;
    p.armL = {-100 + 25 * flap, -30};
    p.armR = {100 - 25 * flap, 30};
    p.legScale = 0.85;
    p.legL = {-14 - 5 * flap, 34};
    p.legR = {14 - 5 * flap, -34};
    p.hairSwing = -0.8 * flap;
    p.sproutSwing = 0.8 * flap;
    tavi::drawTavi(g, p);
}

void paintDig(QPainter &g, int f)
{
    // The pickaxe's angle in degrees for each frame: slowly back to 10, quickly down to 126, then
    // up again. It is indexed by the frame number, so it needs as many entries as the sequence has
    // frames, 14.
    static const double swing[14] = {70, 45, 28, 16, 10, 12, 55, 105, 126, 126, 120, 102, 88, 78};
    const double a = swing[f];
    Pose p;
    p.facing = 0.6;
    // She leans with the pickaxe and is upright at 60: at 10 the lean is about -4.2, at 126 it is
    // 5.5.
    p.bodyTilt = (a - 60) / 12.0;
    p.headTilt = (a - 60) / 20.0;
    p.legL = {-16, 6};
    p.legR = {18, -6};
    p.hairSwing = (60 - a) / 70.0;
    p.sproutSwing = (60 - a) / 50.0;
    p.eyes = f == 8 || f == 9 ? Eyes::Closed : Eyes::Open;
    p.mouth = f >= 7 && f <= 9 ? Mouth::Open : (f < 6 ? Mouth::Flat : Mouth::Smile);
    p.look = {0.6, a > 90 ? 0.8 : -0.3};
    standOnGround(p);
    // The grip travels from above the right shoulder (wind-up) to in front of her (strike).
    const double u = std::clamp((a - 10) / (126 - 10), 0.0, 1.0);
    // u is 0 at 10 degrees and 1 at 126, which takes the grip from (11, -21) to (15, -8) as seen
    // from the hip.
    const QPointF grip = p.hip + QPointF(11 + 4 * u, -21 + 13 * u);
    const double r = a * pi / 180.0;
    // The direction of the handle: 0 degrees points up and 90 points right. The hands hold it on
    // either side of the grip.
    const QPointF along(std::sin(r), -std::cos(r));
    p.armL = tavi::reach(p, true, true, grip - along * 1.5, -1);
    p.armR = tavi::reach(p, true, false, grip + along * 2.5, -1);
    p.armLBehind = true;
    const bool behind = false;
    if (behind)
        props::pickaxe(g, grip, a);
    tavi::drawTavi(g, p);
    if (!behind)
        props::pickaxe(g, grip, a);
    // Chips of rock fly from where the pick strikes.
    if (f >= 8 && f <= 12) {
        const double t = (f - 8) / 4.0;
        const QPointF hit(79, 85);
        for (int c = 0; c < 3; ++c) {
            const double vx = (c - 1) * 9 + 3;
            // The chips rise about 4.5 pixels by the middle of the flight and end 2 below their
            // start. Their sideways speeds are -6, 3 and 12, which spreads them.
            const QPointF at = hit + QPointF(vx * t, -20 * t + 22 * t * t - c * 2);
            props::pebble(g, at, 1.8 + 0.5 * (c % 2), 40.0 * f + c * 70);
        }
        if (f == 8)
            props::sparkle(g, hit + QPointF(0, -4), 5, QColor(0xff, 0xf2, 0x9a));
    }
}

void paintClimb(QPainter &g, int f)
{
    Pose p;
    const double a = 2 * pi * f / 16.0;
    p.facing = 1;
    // The hip bobs twice in each climbing cycle, once for each hand's pull.
    p.hip = {50.5, 72 - 2.0 * std::sin(2 * a)};
    p.bodyTilt = -3;
    p.headTilt = -4;
    p.look = {1, -1};
    p.eyes = blink(f, 6);
    p.mouth = Mouth::Flat;
    p.hairSwing = 0.3 * std::sin(a);
    p.sproutSwing = -0.5;
    const double wallX = 69.5;
    // The hands take turns: at frame 0 one is 28 above the hip and the other 10, and half a cycle
    // later they are 18 and 20 above it.
    const QPointF handA(wallX - 2.5, p.hip.y() - 23 - 5 * std::cos(a));
    const QPointF handB(wallX - 2.5, p.hip.y() - 15 + 5 * std::cos(a));
    p.armR = tavi::reach(p, true, false, handA, 1);
    p.armL = tavi::reach(p, true, true, handB, 1);
    p.armLBehind = true;
    // Knees up towards the wall, the soles pressed against it.
    const QPointF footA(wallX - 5.0, p.hip.y() + 9 + 3 * std::cos(a));
    // The feet move against each other as well, by 3 either way, and each is at its lowest when
    // the hand on its side is at its highest.
    const QPointF footB(wallX - 5.0, p.hip.y() + 9 - 3 * std::cos(a));
    p.legR = tavi::reach(p, false, false, footA, 1);
    p.legL = tavi::reach(p, false, true, footB, 1);
    tavi::drawTavi(g, p);
}

} // namespace

std::vector<Sequence> characterSequences()
{
    return {
        {"坐", {90, 90}, 20, 10, paintSit},
        {"空闲", {90, 90}, 16, 10, paintIdle},
        {"跳舞", {90, 90}, 24, 10, paintDance},
        {"左走", {90, 90}, 24, 10,
         [](QPainter &g, int f) {
             // Mirrors the walk to the right: x becomes 90 - x. The shift has to equal the canvas
             // width, or she would land outside the picture.
             g.translate(90, 0);
             g.scale(-1, 1);
             paintWalkRight(g, f / 12.0);
         }},
        {"右走", {90, 90}, 13, 10, [](QPainter &g, int f) { paintWalkRight(g, f / 13.0); }},
        {"睡觉", {90, 90}, 27, 10, paintSleep},
        {"吃饭", {90, 90}, 27, 20, paintEat},
        {"被拖动", {90, 90}, 10, 10, paintDragged},
        {"飞天", {90, 90}, 10, 10, paintFly},
        {"挖矿", {90, 90}, 14, 10, paintDig},
        {"爬墙右", {71, 90}, 16, 10, paintClimb},
    };
}

std::vector<QImage> renderFrames(const Sequence &sequence)
{
    std::vector<QImage> frames;
    for (int f = 0; f < sequence.frames; ++f) {
        QImage canvas = raster::newCanvas(sequence.size.width(), sequence.size.height());
        {
            // The painter lives in its own block so that it has finished with the canvas before
            // the canvas is turned into a sprite.
            QPainter g(&canvas);
            g.setRenderHint(QPainter::Antialiasing, true);
            sequence.paint(g, f);
        }
        frames.push_back(raster::toSprite(canvas, tavi::palette::outline));
    }
    return frames;
}

} // namespace actions
