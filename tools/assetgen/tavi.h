#pragma once

#include <QColor>
#include <QPointF>

class QPainter;
class QPainterPath;

// Tavi (澄禾若岚): a small girl with misty periwinkle hair in two short tails, a rice-seedling
// sprout on her head and a warm yellow dress. Every picture of her is drawn by drawTavi from a Pose,
// so all actions share one design, palette and set of proportions.
namespace tavi {

namespace palette {
inline const QColor outline{0x3a, 0x28, 0x36};
inline const QColor skin{0xff, 0xe6, 0xd5};
inline const QColor skinShade{0xf3, 0xc4, 0xae};
inline const QColor blush{0xff, 0x9c, 0xa8};
inline const QColor hair{0x90, 0x9e, 0xe8};
inline const QColor hairShade{0x6b, 0x74, 0xc6};
inline const QColor hairLight{0xc8, 0xcf, 0xff};
inline const QColor sprout{0x8a, 0xd0, 0x5e};
inline const QColor sproutShade{0x52, 0x9c, 0x46};
inline const QColor dress{0xff, 0xcf, 0x66};
inline const QColor dressShade{0xe8, 0xa2, 0x42};
inline const QColor dressLight{0xff, 0xee, 0xb4};
inline const QColor white{0xff, 0xfb, 0xf4};
inline const QColor whiteShade{0xdc, 0xd6, 0xe6};
inline const QColor shoe{0xc9, 0x5b, 0x4c};
inline const QColor shoeLight{0xee, 0x86, 0x70};
inline const QColor eye{0x3b, 0x2a, 0x52};
inline const QColor iris{0x4f, 0xa3, 0xc8};
inline const QColor mouth{0x8c, 0x35, 0x46};
inline const QColor tongue{0xff, 0x8a, 0x98};
inline const QColor ribbon{0xff, 0x7a, 0x9a};
} // namespace palette

enum class Eyes { Open, Half, Closed, Happy, Surprised, Wink };
enum class Mouth { Smile, Cat, Open, Chew, Oh, Flat, Grin };

// A limb as two segments: `angle` is the direction of the upper segment (0 straight down,
// 90 towards +x, 180 up, -90 towards -x, in degrees); `bend` turns the lower segment further.
struct Limb {
    double angle = 0;
    double bend = 0;
};

struct Pose {
    QPointF hip{45, 72};     // canvas position of the hip centre (feet end about 16 below)
    double bodyTilt = 0;     // degrees clockwise, upper body about the hip
    double headTilt = 0;     // degrees clockwise, head about the neck
    double breathe = 0;      // -1..1: shoulders and head rise a little
    double facing = 0;       // -1 looking left .. 1 looking right (3/4 view)
    Eyes eyes = Eyes::Open;
    QPointF look{0, 0};      // pupil shift, about -1..1
    Mouth mouth = Mouth::Smile;
    Limb armL{-12, 0};       // arm on the viewer's left
    Limb armR{12, 0};
    Limb legL{-4, 0};
    Limb legR{4, 0};
    double legScale = 1;     // < 1 foreshortens legs pointing at the viewer (sitting)
    bool soles = false;      // show the shoe soles (legs pointing at the viewer)
    double hairSwing = 0;    // -1..1 sways the tails and the sprout
    double sproutSwing = 0;  // extra sway of the sprout only
    double wingFlap = -2;    // -1 (up) .. 1 (down); below -1.5 means no wings
    bool armLBehind = false; // draw that arm behind the body
    bool armRBehind = false;
    bool sweat = false;      // a drop of sweat beside the head
};

// Canvas positions of the joints of a pose, for props held in the hands or touching the feet.
struct Joints {
    QPointF handL, handR, footL, footR, headCentre, neck;
};

// Where the hands, feet and head of `pose` end up on the canvas.
Joints jointsOf(const Pose &pose);

// The limb angles that put a hand (arm) or an ankle (leg) of `pose` at the canvas point `target`,
// or as near as the limb reaches; bendSign (+1 or -1) picks on which side the elbow or knee goes.
Limb reach(const Pose &pose, bool arm, bool left, QPointF target, int bendSign);

// Paints Tavi in `pose` with antialiasing; the caller turns the result into a one-bit sprite.
void drawTavi(QPainter &painter, const Pose &pose);

// Shared drawing helpers: a filled shape with the outline colour around it.
void outlined(QPainter &painter, const QPainterPath &path, const QColor &fill, double pen = 1.1);

} // namespace tavi
