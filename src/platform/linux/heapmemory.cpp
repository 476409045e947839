#include "platform/heapmemory.h"

#include <malloc.h>

void HeapMemory::shareOneArena()
{
    ::mallopt(M_ARENA_MAX, 1);
}

bool HeapMemory::releaseFree()
{
    // Keeps nothing spare at the top: the next growth is one brk call, cheap at this rate.
    return ::malloc_trim(0) == 1;
}
