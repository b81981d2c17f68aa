#include "engine/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace engine {

namespace {

// Each block starts with its size class; the header keeps the payload as aligned as the block.
struct Header {
    std::uint32_t magic;
    std::uint32_t sizeClass;
    std::uint64_t unused;
};
constexpr std::size_t kHeader = sizeof(Header);
static_assert(kHeader == 16, "the header keeps blocks 16-byte aligned");
constexpr std::uint32_t kMagic = 0xB0117E75u;

// Block sizes, header included, double from 32 bytes to 64 KiB. Larger blocks are rare
// (configuration pools, made once) and go to the heap and back.
constexpr std::size_t kSmallest = 32;
constexpr std::uint32_t kClasses = 12;
constexpr std::uint32_t kDirect = kClasses;
constexpr std::size_t ClassSize(std::uint32_t sizeClass) { return kSmallest << sizeClass; }

struct FreeBlock {
    FreeBlock* next;
};
// Plain pointers, never destroyed: Bullet may free blocks while statics are torn down.
FreeBlock* freeLists[kClasses] = {};
bool installed = false;
BulletMemoryUse use;

std::uint32_t ClassFor(std::size_t total) {
    std::uint32_t c = 0;
    while (c < kClasses && ClassSize(c) < total) ++c;
    return c;
}

}  // namespace

void* BulletPoolAllocate(std::size_t size) {
    const std::size_t total = size + kHeader;
    const std::uint32_t sizeClass = ClassFor(total);
    ++use.requests;
    if (sizeClass < kClasses) {
        if (FreeBlock* reused = freeLists[sizeClass]) {
            freeLists[sizeClass] = reused->next;
            return reused;
        }
    }
    ++use.blocksMade;
    auto* header = static_cast<Header*>(::operator new(sizeClass < kClasses ? ClassSize(sizeClass) : total));
    header->magic = kMagic;
    header->sizeClass = sizeClass;
    return header + 1;
}

void BulletPoolFree(void* block) {
    if (!block) return;
    Header* header = static_cast<Header*>(block) - 1;
    // Not one of ours: made by Bullet's default allocator before the pool was in use.
    if (header->magic != kMagic) {
        std::free(block);
        return;
    }
    if (header->sizeClass == kDirect) {
        header->magic = 0;
        ::operator delete(header);
        return;
    }
    // The header stays as it is; the link to the next free block goes where Bullet's data was.
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = freeLists[header->sizeClass];
    freeLists[header->sizeClass] = freed;
}

BulletMemoryUse BulletPoolUse() { return use; }

void UseBulletMemoryPool() {
    if (installed) return;
    installed = true;
    btAlignedAllocSetCustom(BulletPoolAllocate, BulletPoolFree);
}

}  // namespace engine
