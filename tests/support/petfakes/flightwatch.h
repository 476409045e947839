#pragma once

#include "petfixture.h"
#include "recordingcursor.h"
#include "pets/motion.h"

#include <string>

// A punishment flight under way on one pet of a PetWorld: the pointer held on the pet by a recording
// confiner, the marker shown, the pet turned towards it. The checks tell whether everything the
// flight set up was undone.
class FlightWatch {
public:
    FlightWatch(PetWorld &world, int index) : m_world(world), m_pet(world.context.pets.at(index))
    {
        m_world.context.cursor = &cursor;
        m_world.context.targetMarker = m_world.scene.createObject(0, 0, false);
        m_world.random->push({m_pet.x + 150, m_pet.y - 150});
        FlyToRandomTarget(m_world.context, index);
        FlightStep(m_world.context, m_pet);
    }
    ~FlightWatch() { m_world.context.cursor = nullptr; }

    bool pointerHeld() const
    {
        const auto calls = cursor.all();
        return !calls.empty() && calls.back() != "release";
    }
    bool markerShown() const { return m_world.scene.object(m_world.context.targetMarker).visible; }
    int angle() const { return m_world.scene.object(m_pet.objectId).angle; }
    // Nothing of the flight is left: pointer free, marker hidden, pet upright.
    bool over() const { return !pointerHeld() && !markerShown() && angle() == 0; }
    // Whether the flight is fully set up: the pointer held, the marker shown, the pet turned.
    bool underWay() const { return pointerHeld() && markerShown() && angle() != 0; }

    RecordingCursor cursor;

private:
    PetWorld &m_world;
    Pet &m_pet;
};
