#pragma once

// How much of the C library's heap stays with the program. The program is small and mostly idle, so
// memory that is free but kept (by allocator arenas, or between blocks still in use) is a large part of
// what it holds alone.
namespace HeapMemory {

// One allocator arena for every thread. By default each thread that allocates gets an arena of its own
// (up to eight per core), each keeping its own free memory; here a handful of threads allocate little
// and rarely at once, so sharing one costs no measurable waiting. Call first in the program, before any
// thread starts: threads that already have an arena keep it.
void shareOneArena();

// Hands the free pages of the heap back to the system, also those between blocks still in use, which
// the allocator gives back only from the top of the heap by itself. Takes about a millisecond at the
// program's heap size; call it at a quiet moment, not on every step. Returns whether anything went.
bool releaseFree();

} // namespace HeapMemory
