#include "platform/object/ObjectArena.h"

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SURVIVOR_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SURVIVOR_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SURVIVOR_POISON(p, n) ((void)(p), (void)(n))
#define SURVIVOR_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace platform {

// The head of a block; the objects follow it.
struct alignas(16) Block {
    size_t live = 0;   // objects cut from it and not yet released
    bool open = true;  // its scope may still cut from it
    size_t capacity = 0;
    char* Data() { return reinterpret_cast<char*>(this + 1); }
};

namespace {

// What precedes every object: the block it was cut from (null for one from
// the heap) and its size, so that a released object can be poisoned under
// the address sanitizer while its block lives on.
struct alignas(16) ObjectHead {
    Block* block = nullptr;
    size_t size = 0;
};
static_assert(sizeof(ObjectHead) == 16 && sizeof(Block) % 16 == 0);

constexpr size_t kBlockAlignment = 16;
// A scope without a size to expect starts with a block this large and
// doubles it as it fills, up to the largest.
constexpr size_t kFirstBlock = 4096;
constexpr size_t kLargestGrownBlock = 64 * 1024;

size_t RoundUp(size_t n, size_t to) {
    return (n + to - 1) / to * to;
}

struct ArenaState {
    ObjectArena::Scope* current = nullptr;
};

ArenaState& State() {
    thread_local ArenaState state;
    return state;
}

// Every thread's blocks together; objects are made and destroyed on the main
// thread only, so a plain count does.
size_t& LiveBlockCount() {
    static size_t count = 0;
    return count;
}

Block* NewBlock(size_t capacity) {
    void* raw = ::operator new(sizeof(Block) + capacity);
    auto* block = new (raw) Block();
    block->capacity = capacity;
    SURVIVOR_POISON(block->Data(), capacity);
    ++LiveBlockCount();
    return block;
}

void FreeBlock(Block* block) {
    SURVIVOR_UNPOISON(block->Data(), block->capacity);
    const size_t bytes = sizeof(Block) + block->capacity;
    block->~Block();
    ::operator delete(static_cast<void*>(block), bytes);
    --LiveBlockCount();
}

void CloseBlock(Block* block) {
    if (block == nullptr)
        return;
    block->open = false;
    if (block->live == 0)
        FreeBlock(block);
}

ObjectHead* HeadOf(void* p) {
    return static_cast<ObjectHead*>(p) - 1;
}

}  // namespace

ObjectArena::Scope::Scope(size_t expectedBytes) {
    ArenaState& state = State();
    m_outer = state.current;
    m_nextCapacity = expectedBytes > 0 ? RoundUp(expectedBytes, 64) : kFirstBlock;
    state.current = this;
}

ObjectArena::Scope::~Scope() {
    CloseBlock(m_block);
    m_block = nullptr;
    State().current = m_outer;
}

void* ObjectArena::Allocate(size_t size, size_t alignment) {
    if (alignment > kBlockAlignment) {
        // Beyond the blocks' alignment: from the heap, its head just before it.
        char* raw =
            static_cast<char*>(::operator new(alignment + size, std::align_val_t(alignment)));
        char* p = raw + alignment;
        new (HeadOf(p)) ObjectHead{nullptr, size};
        return p;
    }
    Scope* scope = State().current;
    if (scope == nullptr) {
        char* raw = static_cast<char*>(::operator new(sizeof(ObjectHead) + size));
        new (raw) ObjectHead{nullptr, size};
        return raw + sizeof(ObjectHead);
    }
    const size_t need = sizeof(ObjectHead) + RoundUp(std::max<size_t>(size, 1), kBlockAlignment);
    if (scope->m_block == nullptr || scope->m_blockUsed + need > scope->m_blockCapacity) {
        CloseBlock(scope->m_block);
        const size_t capacity = std::max(need, scope->m_nextCapacity);
        scope->m_block = NewBlock(capacity);
        scope->m_blockUsed = 0;
        scope->m_blockCapacity = capacity;
        scope->m_nextCapacity = std::max(kFirstBlock, std::min(capacity * 2, kLargestGrownBlock));
    }
    Block* block = scope->m_block;
    char* at = block->Data() + scope->m_blockUsed;
    SURVIVOR_UNPOISON(at, sizeof(ObjectHead) + size);
    new (at) ObjectHead{block, size};
    ++block->live;
    scope->m_blockUsed += need;
    scope->m_used += need;
    return at + sizeof(ObjectHead);
}

void ObjectArena::Release(void* p, size_t alignment) noexcept {
    if (p == nullptr)
        return;
    if (alignment > kBlockAlignment) {
        ::operator delete(static_cast<char*>(p) - alignment, std::align_val_t(alignment));
        return;
    }
    ObjectHead* head = HeadOf(p);
    Block* block = head->block;
    if (block == nullptr) {
        ::operator delete(static_cast<void*>(head));
        return;
    }
    SURVIVOR_POISON(p, head->size);
    if (--block->live == 0 && !block->open)
        FreeBlock(block);
}

size_t ObjectArena::LiveBlocks() {
    return LiveBlockCount();
}

bool ObjectArena::SameBlock(const void* a, const void* b) {
    const Block* blockA = HeadOf(const_cast<void*>(a))->block;
    return blockA != nullptr && blockA == HeadOf(const_cast<void*>(b))->block;
}

}  // namespace platform
