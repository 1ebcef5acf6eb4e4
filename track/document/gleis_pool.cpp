// The allocator of plan elements and of the nodes of the documents' element lists. Reading a plan
// makes one element after the other; taken from the general heap, every few of them touch a new
// page of memory, and on a large plan the page faults cost more than reading the file. Elements
// and list nodes are cut from blocks of 2 MiB instead (outside the general heap), each kind from
// its own blocks; from the second block on, the system is asked to back them with large pages.
// The first block keeps small pages (also where the system gives large pages unasked): a small
// plan touches only a few of them, where a large page would be cleared whole on the first
// element. Freed memory goes on a free list for the next element or node; the blocks stay for
// later plans (at most what the largest plan took). Under the address sanitizer, memory that is
// not live is marked unusable, so that a use of a freed element is still reported.
//
// Any thread makes and frees elements (icons are drawn from elements of their own, documents may
// be destroyed elsewhere), so each pool has a lock, held only for its own few steps. A list read
// would take it twice per record; instead it borrows each pool's whole free list at once
// (ReadSlots), or when that is empty a run of the block being cut (at most one slot per record),
// hands the slots out with no atomic operation and puts back what is left, also when the read
// fails: the rest of a run is cut again untouched unless the pool has cut beyond it since. The
// free list keeps its tail, so that borrowing and putting back cost a few steps however long it
// is. Meanwhile other threads find the list empty and cut fresh slots; what they free goes on the
// list as before. The slots a thread has taken from what it borrowed count in the pool's use
// figures as they are taken. The next-slot prefetch is kept for the locked way only: a list read
// fills its element long before it takes the next one, and there it measured slower.

#include "track/document/gleis.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define BRAMBEL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define BRAMBEL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define BRAMBEL_POISON(p, n) ((void)(p), (void)(n))
#define BRAMBEL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

constexpr std::size_t kBlockBytes = std::size_t{2} << 20;

constexpr std::size_t SlotBytesOf(std::size_t size, std::size_t align) {
    return (size + align - 1) / align * align;
}

// A block of kBlockBytes at a multiple of kBlockBytes (so that it can be one large page), taken
// from the system directly; null when there is no memory.
void* MapAlignedBlock(bool largePage) {
    const std::size_t span = 2 * kBlockBytes;
    void* area = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = (start + kBlockBytes - 1) & ~(std::uintptr_t{kBlockBytes} - 1);
    if (aligned > start)
        munmap(area, aligned - start);
    if (const std::uintptr_t tail = start + span - (aligned + kBlockBytes); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + kBlockBytes), tail);
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, kBlockBytes, largePage ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
    return block;
}

// Taken and given back by whatever thread makes or destroys elements, nearly always one at a
// time: a lock that costs one exchange when it is free.
class SpinLock {
public:
    void lock() noexcept {
        while (m_held.exchange(true, std::memory_order_acquire))
            while (m_held.load(std::memory_order_relaxed))
                std::this_thread::yield();
    }
    void unlock() noexcept { m_held.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_held{false};
};

// The next slot lent to this thread, null when it has none at hand (when it has taken as many
// as it asked for, or its chain and run are used up: the slower ways are kept out of line, so
// that this one stays a few steps).
[[gnu::always_inline]] inline void* TakeLentAtHand(detail::SlotChain& chain) noexcept {
    if (chain.left == 0)
        return nullptr;
    void* slot = chain.head;
    if (slot != nullptr) {
        BRAMBEL_UNPOISON(slot, chain.slotBytes);
        chain.head = *static_cast<void**>(slot);
    } else if (chain.runNext != chain.runEnd) {
        slot = chain.runNext;
        chain.runNext += chain.slotBytes;
        BRAMBEL_UNPOISON(slot, chain.slotBytes);
    } else {
        return nullptr;
    }
    --chain.left;
    chain.handed.store(chain.handed.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    return slot;
}

class SlotPool {
public:
    explicit SlotPool(std::size_t slotBytes) : m_slotBytes(slotBytes) {}
    void* Take() {
        Guard guard(m_lock);
        if (m_free != nullptr) {
            ++m_live;
            FreeSlot* slot = m_free;
            BRAMBEL_UNPOISON(slot, m_slotBytes);
            m_free = slot->next;
            if (m_free == nullptr)
                m_freeTail = nullptr;
            Prefetch(m_free);
            return slot;
        }
        MakeRoomToCut();
        ++m_live;
        void* slot = m_next;
        m_next += m_slotBytes;
        BRAMBEL_UNPOISON(slot, m_slotBytes);
        return slot;
    }
    void Give(void* p) noexcept {
        Guard guard(m_lock);
        --m_live;
        auto* slot = static_cast<FreeSlot*>(p);
        slot->next = m_free;
        if (m_free == nullptr)
            m_freeTail = slot;
        m_free = slot;
        // The link stays readable for the pool; the rest of the slot is marked unusable.
        BRAMBEL_POISON(reinterpret_cast<char*>(slot) + sizeof(FreeSlot), m_slotBytes - sizeof(FreeSlot));
    }
    CGleis::PoolUse Use() {
        Guard guard(m_lock);
        std::size_t live = m_live;
        for (const detail::SlotChain* chain = m_lent; chain != nullptr; chain = chain->nextLent)
            live += chain->handed.load(std::memory_order_relaxed);
        return {m_reserved, live * m_slotBytes};
    }
    // Hands the whole free list to one thread, which may take up to `count` slots of it; when
    // the list is empty, a run of the block being cut instead.
    void Lend(detail::SlotChain& chain, std::size_t count) noexcept {
        Guard guard(m_lock);
        chain.slotBytes = m_slotBytes;
        chain.left = count;
        chain.handed.store(0, std::memory_order_relaxed);
        chain.nextLent = m_lent;
        m_lent = &chain;
        Restock(chain);
    }
    // The borrowing thread's next slot, restocking its chain when it has none at hand; null
    // when it has taken as many as it asked for.
    void* TakeLent(detail::SlotChain& chain) {
        if (void* slot = TakeLentAtHand(chain))
            return slot;
        if (chain.left == 0)
            return nullptr;
        {
            Guard guard(m_lock);
            if (m_free == nullptr)
                MakeRoomToCut();
            Restock(chain);
        }
        return TakeLentAtHand(chain);
    }
    // Counts the slots taken from the chain as live and puts the rest back.
    void TakeBack(detail::SlotChain& chain) noexcept {
        Guard guard(m_lock);
        detail::SlotChain** at = &m_lent;
        while (*at != &chain)
            at = &(*at)->nextLent;
        *at = chain.nextLent;
        m_live += chain.handed.load(std::memory_order_relaxed);
        if (chain.head != nullptr) {
            static_cast<FreeSlot*>(chain.tail)->next = m_free;
            if (m_free == nullptr)
                m_freeTail = static_cast<FreeSlot*>(chain.tail);
            m_free = static_cast<FreeSlot*>(chain.head);
        }
        // The rest of a run is cut again, untouched, unless the pool has cut beyond it since.
        if (m_next == chain.runEnd && chain.runNext != chain.runEnd) {
            m_next = chain.runNext;
        } else {
            for (char* rest = chain.runNext; rest != chain.runEnd; rest += m_slotBytes) {
                BRAMBEL_UNPOISON(rest, sizeof(FreeSlot));
                auto* slot = reinterpret_cast<FreeSlot*>(rest);
                slot->next = m_free;
                if (m_free == nullptr)
                    m_freeTail = slot;
                m_free = slot;
            }
        }
        chain.head = chain.tail = nullptr;
        chain.runNext = chain.runEnd = nullptr;
        chain.left = 0;
        chain.handed.store(0, std::memory_order_relaxed);
        chain.nextLent = nullptr;
    }

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    struct Guard {
        explicit Guard(SpinLock& lock) : held(lock) { held.lock(); }
        ~Guard() { held.unlock(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        SpinLock& held;
    };
    // Gives an exhausted chain the free list, or when that is empty a run of the block being
    // cut, of at most the slots the chain may still take. Holding the lock.
    void Restock(detail::SlotChain& chain) noexcept {
        chain.head = m_free;
        chain.tail = m_freeTail;
        m_free = m_freeTail = nullptr;
        chain.runNext = chain.runEnd = m_next;
        if (chain.head == nullptr && m_next != nullptr) {
            const auto room = static_cast<std::size_t>(m_end - m_next) / m_slotBytes;
            chain.runEnd = m_next += std::min(room, chain.left) * m_slotBytes;
        }
    }
    // Maps a new block when the one being cut has no slot left. Holding the lock.
    void MakeRoomToCut() {
        if (m_next != nullptr && m_end - m_next >= static_cast<std::ptrdiff_t>(m_slotBytes))
            return;
        void* block = MapAlignedBlock(m_reserved > 0);
        if (block == nullptr)
            throw std::bad_alloc();
        BRAMBEL_POISON(block, kBlockBytes);
        m_next = static_cast<char*>(block);
        m_end = m_next + kBlockBytes;
        m_reserved += kBlockBytes;
    }
    // The next slot is wanted soon (a plan is read element after element) and lies wherever it
    // was freed: it is fetched while this one is filled.
    [[gnu::always_inline]] void Prefetch(const FreeSlot* slot) const noexcept {
        if (slot != nullptr)
            for (std::size_t at = 0; at < m_slotBytes; at += 64)
                __builtin_prefetch(reinterpret_cast<const char*>(slot) + at, 1);
    }
    const std::size_t m_slotBytes;
    SpinLock m_lock;
    FreeSlot* m_free = nullptr;
    FreeSlot* m_freeTail = nullptr;      // the last slot of the free list, when it has one
    detail::SlotChain* m_lent = nullptr; // chains of free slots lent out (ReadSlots)
    std::size_t m_live = 0;              // slots taken, but not those taken from lent chains
    std::size_t m_reserved = 0;
    char* m_next = nullptr;
    char* m_end = nullptr;
};

// Never destroyed: elements may still be freed while the program exits.
SlotPool& Pool() {
    static SlotPool* pool = new SlotPool(SlotBytesOf(sizeof(CGleis), alignof(CGleis)));
    return *pool;
}

SlotPool& NodePool() {
    static SlotPool* pool = new SlotPool(SlotBytesOf(detail::kListNodeBytes, alignof(void*)));
    return *pool;
}

// The innermost ReadSlots of this thread, if any.
constinit thread_local ReadSlots* t_readSlots = nullptr;

} // namespace

struct ReadSlotsAccess {
    static detail::SlotChain& Elements(ReadSlots& slots) { return slots.m_elements; }
    static detail::SlotChain& Nodes(ReadSlots& slots) { return slots.m_nodes; }
};

ReadSlots::ReadSlots(std::size_t count) : m_outer(t_readSlots) {
    SlotPool& elements = Pool();
    SlotPool& nodes = NodePool();
    elements.Lend(m_elements, count);
    nodes.Lend(m_nodes, count);
    t_readSlots = this;
}

ReadSlots::~ReadSlots() {
    t_readSlots = m_outer;
    NodePool().TakeBack(m_nodes);
    Pool().TakeBack(m_elements);
}

namespace {

// The slower ways, kept out of line so that the way through what is lent stays a few steps: a
// lent chain restocked (or, past what was asked for, the locked way), and the locked way.
template <SlotPool& (*PoolOf)()> [[gnu::noinline]] void* TakeLentSlot(detail::SlotChain& chain) {
    if (void* p = PoolOf().TakeLent(chain))
        return p;
    return PoolOf().Take();
}

template <SlotPool& (*PoolOf)()> [[gnu::noinline]] void* TakeSlot() {
    return PoolOf().Take();
}

// A slot of the pool, from what this thread has been lent of it (the chain) where it can.
template <SlotPool& (*PoolOf)(), detail::SlotChain& (*ChainOf)(ReadSlots&)>
[[gnu::always_inline]] inline void* TakeFrom() {
    ReadSlots* slots = t_readSlots;
    if (slots == nullptr)
        return TakeSlot<PoolOf>();
    if (void* p = TakeLentAtHand(ChainOf(*slots)))
        return p;
    return TakeLentSlot<PoolOf>(ChainOf(*slots));
}

} // namespace

void* CGleis::operator new(std::size_t size) {
    if (size != sizeof(CGleis))
        return ::operator new(size);
    return TakeFrom<Pool, ReadSlotsAccess::Elements>();
}

void CGleis::operator delete(void* p, std::size_t size) noexcept {
    if (p == nullptr)
        return;
    if (size != sizeof(CGleis)) {
        ::operator delete(p);
        return;
    }
    Pool().Give(p);
}

CGleis::PoolUse CGleis::GetPoolUse() {
    const PoolUse elements = Pool().Use();
    const PoolUse nodes = NodePool().Use();
    return {elements.reserved + nodes.reserved, elements.inUse + nodes.inUse};
}

namespace detail {

void* TakeListNode() {
    return TakeFrom<NodePool, ReadSlotsAccess::Nodes>();
}

void GiveListNode(void* p) noexcept {
    NodePool().Give(p);
}

} // namespace detail
