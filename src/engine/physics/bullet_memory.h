#pragma once
// Where Bullet's memory comes from. Bullet allocates and frees as bodies come and go (proxies,
// tree nodes, per-step arrays), and the world is refilled before each delivery: straight from the
// heap, that would be dozens of allocations in a frame of play. Blocks it gives back are kept on
// free lists by size and handed out again, so after the first delivery it runs on memory it has
// used before. Every block is first taken from operator new, so a count of heap allocations sees
// Bullet's too.
#include <cstddef>

namespace engine {

// Makes Bullet take its memory from the pool from now on; calling it again changes nothing.
// Call it before the first Bullet object is made. Bullet and the pool run on one thread.
void UseBulletMemoryPool();

// The pool's two operations, as Bullet calls them.
void* BulletPoolAllocate(std::size_t size);
void BulletPoolFree(void* block);

// What the pool has done so far: the requests it served, and the blocks it took from the heap
// for them.
struct BulletMemoryUse {
    std::size_t requests = 0;
    std::size_t blocksMade = 0;
};
BulletMemoryUse BulletPoolUse();

}  // namespace engine
