#pragma once

#include "core/pet.h"

#include <deque>
#include <memory>

// Pets by index from 1; index 1 is the main pet. Pets are only appended, and clones only removed all
// together, so a pet's index and address never change while it lives. Guarded by sceneLock; count()
// may be read without it by the thread that runs the ticks, which then only touches pets below that
// count.
class PetTable {
public:
    int count() const { return m_count.load(); }
    Pet &at(int index) { return *m_pets[static_cast<size_t>(index - 1)]; }
    const Pet &at(int index) const { return *m_pets[static_cast<size_t>(index - 1)]; }
    Pet &append(std::unique_ptr<Pet> pet)
    {
        m_pets.push_back(std::move(pet));
        m_count.store(static_cast<int>(m_pets.size()));
        return *m_pets.back();
    }
    void shrinkTo(int n)
    {
        if (n < 0 || n >= count())
            return;
        m_count.store(n);
        m_pets.resize(static_cast<size_t>(n));
    }

private:
    std::deque<std::unique_ptr<Pet>> m_pets;
    std::atomic<int> m_count{0};
};
