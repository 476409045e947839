#pragma once

#include <atomic>
#include <cstdint>

// One pet on the scene. Fields are read by the window thread (which runs the ticks) and the left-press
// worker; each is a single 32-bit value, so they are atomics rather than lock-guarded.
using Shared32 = std::atomic<std::int32_t>;

// What a pet is doing. The values are the action codes the behaviour tables and stored files know.
enum class ActionKind : std::int32_t {
    None = 0, // before a pet's first action
    WalkLeft = 101,
    WalkRight = 102,
    Idle = 103,
    Dance = 104,
    Eat = 108,
    Sleep = 109,
    Dragged = 110,
    PunishFlight = 113,
    Fall = 115,
    FlyUp = 116,
    Sit = 117,
    ClimbRight = 119,
    ClimbLeft = 120,
    Dig = 121,
};

struct Pet {
    Shared32 x{0}, y{0};
    Shared32 width{0}, height{0};
    Shared32 mood{0};
    Shared32 satiety{0};
    Shared32 speed{0};
    Shared32 busy{0};
    Shared32 scale{0};
    Shared32 objectId{0};
    Shared32 buttonHeld{0};
    Shared32 pressed{0}; // the left button went down on this pet and has not come up since
    Shared32 dragging{0};
    Shared32 targetX{0}, targetY{0};
    Shared32 durationMs{0}, elapsedMs{0};
    std::atomic<ActionKind> action{ActionKind::None};
    Shared32 eatFrame{0};
};
