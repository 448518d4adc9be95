#include "platform/graphics/RecycledBuffer.h"

#include <cstdlib>
#include <sys/mman.h>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace {

struct Block {
    unsigned char* data;
    std::size_t capacity;
};

// Enough for the bytes of the picture shown, the one before it and a decode, or a zoom's bitmap;
// bounded so that the kept memory stays a fraction of what one large zoom takes anyway.
constexpr std::size_t kKeptBlocks = 4;
constexpr std::size_t kKeptBytes = 256u << 20;
// Below this, allocating is cheap and keeping is not worth it.
constexpr std::size_t kSmallestKept = 256u << 10;
constexpr std::size_t kStep = 1u << 20;

// Decodes in the background take and give back blocks too.
std::mutex& KeptLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

// Never destroyed: a picture may be let go of during the program's exit, after statics are gone.
std::vector<Block>& Kept()
{
    static auto* kept = new std::vector<Block>;
    return *kept;
}

// Large blocks are mapped and unmapped whole: freed, their pages go back to the system at once,
// where malloc would keep them in its heap (or a worker thread's) for ever.
unsigned char* Allocate(std::size_t capacity)
{
    if (capacity < kSmallestKept)
        return static_cast<unsigned char*>(std::malloc(capacity > 0 ? capacity : 1));
    void* block = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : static_cast<unsigned char*>(block);
}

void Release(unsigned char* data, std::size_t capacity)
{
    if (capacity < kSmallestKept)
        std::free(data);
    else
        ::munmap(data, capacity);
}

// Room for the next photo being a little larger: pages never touched cost nothing.
std::size_t WithHeadroom(std::size_t size)
{
    if (size < kSmallestKept)
        return size;
    return (size + size / 8 + kStep - 1) / kStep * kStep;
}

// The smallest kept block that holds size without wasting more than it holds.
std::vector<Block>::iterator BestFit(std::size_t size)
{
    std::vector<Block>& kept = Kept();
    auto best = kept.end();
    for (auto block = kept.begin(); block != kept.end(); ++block)
        if (block->capacity >= size && block->capacity <= 2 * size + kStep && (best == kept.end() || block->capacity < best->capacity))
            best = block;
    return best;
}

}  // namespace

// Mapping and unmapping happen outside the lock: unmapping a large block takes milliseconds, and
// the GUI thread lets go of its pictures while workers take theirs.
RecycledBuffer::RecycledBuffer(std::size_t size)
{
    {
        const std::lock_guard lock(KeptLock());
        std::vector<Block>& kept = Kept();
        if (auto block = BestFit(size); block != kept.end()) {
            FData = block->data;
            FCapacity = block->capacity;
            kept.erase(block);
            return;
        }
    }
    FCapacity = WithHeadroom(size);
    FData = Allocate(FCapacity);
    if (!FData)
        throw std::bad_alloc();
}

RecycledBuffer::~RecycledBuffer()
{
    GiveBack();
}

RecycledBuffer::RecycledBuffer(RecycledBuffer&& other) noexcept
    : FData(std::exchange(other.FData, nullptr)), FCapacity(std::exchange(other.FCapacity, 0))
{
}

RecycledBuffer& RecycledBuffer::operator=(RecycledBuffer&& other) noexcept
{
    if (this != &other) {
        GiveBack();
        FData = std::exchange(other.FData, nullptr);
        FCapacity = std::exchange(other.FCapacity, 0);
    }
    return *this;
}

void RecycledBuffer::GiveBack()
{
    if (!FData)
        return;
    if (FCapacity < kSmallestKept) {
        Release(std::exchange(FData, nullptr), FCapacity);
        return;
    }
    std::vector<Block> released;
    {
        const std::lock_guard lock(KeptLock());
        std::vector<Block>& kept = Kept();
        kept.push_back({std::exchange(FData, nullptr), std::exchange(FCapacity, 0)});
        std::size_t keptBytes = 0;
        for (const Block& block : kept)
            keptBytes += block.capacity;
        // The oldest go first.
        while (kept.size() > kKeptBlocks || keptBytes > kKeptBytes) {
            keptBytes -= kept.front().capacity;
            released.push_back(kept.front());
            kept.erase(kept.begin());
        }
    }
    for (const Block& block : released)
        Release(block.data, block.capacity);
}
