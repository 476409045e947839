#pragma once

#include <array>
#include <string>

// The eleven animations of the character, one per kind of movement, held in memory for the whole run.
// Filled once before the first pet is created; read-only afterwards, so readers need no lock.
struct CharacterImage {
    std::string path;  // the entry's file in the custom character folder (filled in every mode)
    std::string image; // complete GIF bytes; empty when there is no image
};

struct CharacterImageSet {
    enum Entry { Sit, Idle, Dance, WalkLeft, WalkRight, Sleep, Eat, Dragged, Fly, Dig, ClimbRight, Count };

    // File names in declaration order ("坐.gif", ...), also the names of the built-in resources.
    static const std::array<const char *, Count> FileNames;

    std::array<CharacterImage, Count> entries;

    const std::string &image(Entry e) const { return entries[e].image; }
};
