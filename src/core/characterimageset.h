#pragma once

#include <array>
#include <string>
#include <string_view>

// The eleven animations of the character, one per kind of movement, held in memory for the whole run.
// Filled once before the first pet is created; read-only afterwards, so readers need no lock.
struct CharacterImage {
    std::string path;  // the entry's file in the custom character folder (filled in every mode)
    std::string image; // complete GIF bytes read from a file; empty when there are none
    // A built-in picture's bytes where the program holds them already (its resources), taken when image
    // is empty: 400 KB not copied.
    std::string_view builtIn;
};

struct CharacterImageSet {
    enum Entry { Sit, Idle, Dance, WalkLeft, WalkRight, Sleep, Eat, Dragged, Fly, Dig, ClimbRight, Count };

    // File names in declaration order ("坐.gif", ...), also the names of the built-in resources.
    static const std::array<const char *, Count> FileNames;

    std::array<CharacterImage, Count> entries;

    // The entry's GIF bytes; empty when there is no image.
    std::string_view image(Entry e) const
    {
        return entries[e].image.empty() ? entries[e].builtIn : std::string_view(entries[e].image);
    }
};
