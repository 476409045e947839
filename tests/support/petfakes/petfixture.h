#pragma once

#include "core/appcontext.h"
#include "config/configstore.h"
#include "behaviour/behaviour.h"
#include "core/pet.h"
#include "pets/pets.h"

#include "fakepetui.h"
#include "recordingscene.h"

#include <atomic>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <unistd.h>

// A random source that returns scripted values first (clamped into the asked range, so a script error
// shows as a wrong result rather than a crash), then the lower bound. Records every range asked for.
class ScriptedRandom {
public:
    void push(std::initializer_list<int> values)
    {
        std::lock_guard lock(m_mutex);
        m_values.insert(m_values.end(), values);
    }
    int draw(int lo, int hi)
    {
        std::lock_guard lock(m_mutex);
        ranges.emplace_back(lo, hi);
        if (m_values.empty())
            return lo;
        int v = m_values.front();
        m_values.pop_front();
        return v < lo ? lo : v > hi ? hi : v;
    }
    size_t left() const
    {
        std::lock_guard lock(m_mutex);
        return m_values.size();
    }
    std::vector<std::pair<int, int>> ranges;

private:
    mutable std::mutex m_mutex;
    std::deque<int> m_values;
};

// Failure messages name an action by its code.
inline std::ostream &operator<<(std::ostream &out, ActionKind action)
{
    return out << static_cast<int>(action);
}

// A context on a 1920x1080 screen with the ground at 1040, a recording scene, window fake and sounds,
// scripted random draws and a configuration file in a fresh temporary folder. Pictures are their
// entry's name, so a test can see which one an object shows.
struct PetWorld {
    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
    ConfigStore config; // before the context, so it outlives the workers
    AppContext context;
    RecordingScene scene;
    FakePetUi ui;
    RecordingSounds sounds;
    std::filesystem::path dir;

    PetWorld()
    {
        context.random.setDraw([r = random](int lo, int hi) { return r->draw(lo, hi); });
        // Digits only: a file's food value is read from its whole path, and a random name holding "qq"
        // would make every file in it a bad meal.
        static std::atomic<int> worlds{0};
        // Not under TMPDIR, which some suites point at a folder they watch.
        dir = std::filesystem::path("/tmp") / ("petworld-" + std::to_string(getpid()) + "-" + std::to_string(++worlds));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        config.setPath((dir / "配置.ini").string());
        context.config = &config;
        context.screen.screenWidth = 1920;
        context.screen.screenHeight = 1080;
        context.screen.horizonY = 1040;
        for (int e = 0; e < CharacterImageSet::Count; ++e)
            context.images.entries[static_cast<size_t>(e)].image = Names[static_cast<size_t>(e)];
        context.scene = &scene;
        context.ui = &ui;
        context.sounds = &sounds;
    }
    ~PetWorld()
    {
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }

    // Adds a pet (its creation draws: x, sound) and places it at (x, y) with the given action state.
    Pet &addPet(int x, int y, ActionKind action = ActionKind::Fall, int busy = 1)
    {
        random->push({x, 1});
        CreatePet(context);
        Pet &pet = context.pets.at(context.pets.count());
        scene.place(pet.objectId, x, y);
        pet.x = x;
        pet.y = y;
        pet.action = action;
        pet.busy = busy;
        return pet;
    }
    std::string picture(const Pet &pet) const { return scene.object(pet.objectId).picture; }
    static std::string name(CharacterImageSet::Entry e) { return Names[e]; }
    static constexpr const char *Names[CharacterImageSet::Count] = {
        "sit", "idle", "dance", "walk-left", "walk-right", "sleep", "eat", "dragged", "fly", "dig", "climb-right"};
};
