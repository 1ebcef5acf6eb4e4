// The allocator of plan elements. Reading a plan makes one element after the other; taken from
// the general heap, every few of them touch a new page of memory, and on a large plan the page
// faults cost more than reading the file. Elements are cut from blocks of 2 MiB instead (outside
// the general heap); from the second block on, the system is asked to back them with large pages.
// The first block keeps small pages (also where the system gives large pages unasked): a small
// plan touches only a few of them, where a large page would be cleared whole on the first element. A freed
// element's memory goes on a free list for the next element; the blocks stay for later plans (at most what
// the largest plan took). Under the address sanitizer, memory that is not a live element is marked unusable,
// so that a use of a freed element is still reported.

#include "track/document/gleis.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <sys/mman.h>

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
constexpr std::size_t kSlotBytes = (sizeof(CGleis) + alignof(CGleis) - 1) / alignof(CGleis) * alignof(CGleis);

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

class ElementPool {
public:
    void* Take() {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_live;
        if (m_free != nullptr) {
            FreeSlot* slot = m_free;
            BRAMBEL_UNPOISON(slot, kSlotBytes);
            m_free = slot->next;
            return slot;
        }
        if (m_next == nullptr || m_end - m_next < static_cast<std::ptrdiff_t>(kSlotBytes)) {
            void* block = MapAlignedBlock(m_reserved > 0);
            if (block == nullptr) {
                --m_live;
                throw std::bad_alloc();
            }
            BRAMBEL_POISON(block, kBlockBytes);
            m_next = static_cast<char*>(block);
            m_end = m_next + kBlockBytes;
            m_reserved += kBlockBytes;
        }
        void* slot = m_next;
        m_next += kSlotBytes;
        BRAMBEL_UNPOISON(slot, kSlotBytes);
        return slot;
    }
    void Give(void* p) noexcept {
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_live;
        auto* slot = static_cast<FreeSlot*>(p);
        slot->next = m_free;
        m_free = slot;
        // The link stays readable for the pool; the rest of the slot is marked unusable.
        BRAMBEL_POISON(reinterpret_cast<char*>(slot) + sizeof(FreeSlot), kSlotBytes - sizeof(FreeSlot));
    }
    CGleis::PoolUse Use() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return {m_reserved, m_live * kSlotBytes};
    }

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    std::mutex m_mutex;
    FreeSlot* m_free = nullptr;
    std::size_t m_live = 0;
    std::size_t m_reserved = 0;
    char* m_next = nullptr;
    char* m_end = nullptr;
};

// Never destroyed: elements may still be freed while the program exits.
ElementPool& Pool() {
    static ElementPool* pool = new ElementPool;
    return *pool;
}

} // namespace

void* CGleis::operator new(std::size_t size) {
    if (size != sizeof(CGleis))
        return ::operator new(size);
    return Pool().Take();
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
    return Pool().Use();
}
