// Engine-internal: where engine objects are made. While an instance of a
// template is built, its game objects, transforms and components are cut
// from a few shared blocks instead of each from the heap on its own, so that
// one creature's objects lie together and a frame that visits them reads a
// few pages instead of dozens of scattered lines. Lifetimes do not change:
// each object is still destroyed on its own; a block goes back to the heap
// when the last object cut from it is gone. Game code never includes this.
#pragma once

#include <cstddef>

namespace platform {

class ObjectArena {
public:
    // While a scope is open on a thread, the engine objects made on that
    // thread share its blocks. Scopes nest: an instance built while another
    // is being built has blocks of its own. Main thread only, like every
    // engine object.
    class Scope {
    public:
        // expectedBytes sizes the first block (what an earlier instance of
        // the same template took); 0 lets the blocks grow as they fill.
        explicit Scope(size_t expectedBytes = 0);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        // Bytes the objects made in this scope took, headers included: the
        // expectedBytes of the next instance of the same template.
        size_t BytesUsed() const { return m_used; }

    private:
        friend class ObjectArena;
        Scope* m_outer = nullptr;
        struct Block* m_block = nullptr;
        size_t m_blockUsed = 0;
        size_t m_blockCapacity = 0;
        size_t m_nextCapacity = 0;
        size_t m_used = 0;
    };

    // Memory for one engine object: from the open scope's block, or from the
    // heap when no scope is open (or the alignment is beyond the blocks').
    static void* Allocate(size_t size, size_t alignment);
    // Gives back what Allocate returned, with the same alignment.
    static void Release(void* p, size_t alignment) noexcept;

    // Blocks still holding an object (tests: a block goes once it is empty
    // and its scope has ended).
    static size_t LiveBlocks();
    // Whether the two objects were cut from the same block.
    static bool SameBlock(const void* a, const void* b);
};

}  // namespace platform
