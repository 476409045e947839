#pragma once

// The built-in sounds, each played once without waiting for its end.
enum class PetSound { Create1, Create2, Create3, Press1, Press2, Press3, Click };

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts the sound and returns at once; silently does nothing without an audio device.
    virtual void play(PetSound sound) = 0;
};
