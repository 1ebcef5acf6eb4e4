#pragma once
// One placed element of a plan: a track piece or symbol referring to its library definition by
// key, with what belongs to this placement (position, variant, layer, flags, heights, texts,
// links to the elements joined at its ends, docking anchors). End positions are not kept here:
// the document computes them from the definition's description.

#include "platform/gdi/gdi_types.h"
#include "track/document/verbind_pos.h"
#include "track/library/element_flags.h"
#include "track/library/reserved_keys.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class CGleisDef;
class CTrackDoc;
class CTrackDocApp;
class OwnSymbolIndex;

namespace platform {
class ArchiveReader;
class ArchiveWriter;
} // namespace platform

class CFloatPoint;

namespace detail {
// A node of an element list: its two links and the element's pointer.
inline constexpr size_t kListNodeBytes = 3 * sizeof(void*);
// Node memory from the element blocks (gleis_pool.cpp).
void* TakeListNode();
void GiveListNode(void* p) noexcept;
// Slots of one pool set aside for one thread (see ReadSlots): free ones, linked through their
// first word from head to tail, then a run of a block not cut yet.
struct SlotChain {
    void* head = nullptr;
    void* tail = nullptr;
    char* runNext = nullptr;
    char* runEnd = nullptr;
    std::size_t slotBytes = 0;
    std::size_t left = 0;               // how many more this thread may take
    std::atomic<std::size_t> handed{0}; // taken so far; read by the pool's use figures
    SlotChain* nextLent = nullptr;      // the pool's other chains lent out
};
} // namespace detail

// While it lives, the elements and list nodes that this thread makes come first from slots set
// aside when it was made (the pools' free slots, else a run of fresh ones), up to `count` of
// each, taken under one lock per pool rather than one per element; what is left goes back when it
// ends. A list read makes one element and one node per record and sets it up for the count of
// its records. Slots freed in the meantime go back to the pools as always, and other threads take
// slots as always.
class ReadSlots {
public:
    explicit ReadSlots(std::size_t count);
    ~ReadSlots();
    ReadSlots(const ReadSlots&) = delete;
    ReadSlots& operator=(const ReadSlots&) = delete;

private:
    friend struct ReadSlotsAccess;
    detail::SlotChain m_elements;
    detail::SlotChain m_nodes;
    ReadSlots* m_outer;
};

// The allocator of the documents' element lists: their nodes come from blocks of their own, as the
// elements do, and not one by one from the general heap while a plan is read. It holds no state,
// so that lists may hand nodes to each other (splice).
template <class T> class ElementListAllocator {
public:
    using value_type = T;
    ElementListAllocator() = default;
    template <class U> ElementListAllocator(const ElementListAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (n == 1 && IsNode())
            return static_cast<T*>(detail::TakeListNode());
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, size_t n) noexcept {
        if (n == 1 && IsNode())
            detail::GiveListNode(p);
        else
            std::allocator<T>().deallocate(p, n);
    }
    template <class U> bool operator==(const ElementListAllocator<U>&) const noexcept { return true; }

private:
    static constexpr bool IsNode() {
        return sizeof(T) <= detail::kListNodeBytes && alignof(T) <= alignof(void*);
    }
};

class CGleis;
// The placed elements of a plan in drawing and file order.
using ElementList = std::list<std::unique_ptr<CGleis>, ElementListAllocator<std::unique_ptr<CGleis>>>;

// The links at an element's ends, one per end (nullptr = open end). Up to four are kept inside
// the element, more on the heap: nearly every piece has two to four ends, and a plan of many
// thousand elements is read without an allocation per element for them.
class EndLinks {
public:
    static constexpr size_t kInline = 4;
    EndLinks() = default;
    EndLinks(const EndLinks& other) { *this = other; }
    EndLinks& operator=(const EndLinks& other) {
        if (this != &other) {
            resize_uninitialised(other.m_size);
            std::copy(other.begin(), other.end(), begin());
        }
        return *this;
    }
    ~EndLinks() = default;

    void assign(size_t n, POSITION value) {
        if (n <= kInline && !m_heap) {
            // All four at once: cheaper than a fill of n.
            m_inline.fill(value);
            m_size = static_cast<uint32_t>(n);
            return;
        }
        resize_uninitialised(n);
        std::fill(begin(), end(), value);
    }
    // Keeps the first links; new ones are value.
    void resize(size_t n, POSITION value = nullptr) {
        const size_t old = m_size;
        if (n > m_capacity) {
            auto grown = std::make_unique<POSITION[]>(n);
            std::copy(begin(), end(), grown.get());
            m_heap = std::move(grown);
            m_capacity = static_cast<uint32_t>(n);
        }
        m_size = static_cast<uint32_t>(n);
        if (n > old)
            std::fill(begin() + old, end(), value);
    }
    void clear() { m_size = 0; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    POSITION& operator[](size_t i) { return data()[i]; }
    POSITION operator[](size_t i) const { return data()[i]; }
    POSITION& at(size_t i) {
        if (i >= m_size)
            throw std::out_of_range("end link index");
        return data()[i];
    }
    POSITION at(size_t i) const {
        if (i >= m_size)
            throw std::out_of_range("end link index");
        return data()[i];
    }
    POSITION* data() { return m_heap ? m_heap.get() : m_inline.data(); }
    const POSITION* data() const { return m_heap ? m_heap.get() : m_inline.data(); }
    POSITION* begin() { return data(); }
    POSITION* end() { return data() + m_size; }
    const POSITION* begin() const { return data(); }
    const POSITION* end() const { return data() + m_size; }

private:
    // Room for n links; their values are left to the caller.
    void resize_uninitialised(size_t n) {
        if (n > m_capacity) {
            m_heap = std::make_unique<POSITION[]>(n);
            m_capacity = static_cast<uint32_t>(n);
        }
        m_size = static_cast<uint32_t>(n);
    }

    std::array<POSITION, kInline> m_inline;
    std::unique_ptr<POSITION[]> m_heap;
    uint32_t m_size = 0;
    uint32_t m_capacity = kInline;
};

// The circuit slots of an element, kept inside it: none, 3, or 6 for crossings and double-track
// pieces.
class CircuitSlots {
public:
    static constexpr size_t kMax = 6;
    void assign(size_t n, int value) {
        m_size = static_cast<uint8_t>(std::min(n, kMax));
        for (size_t i = 0; i < kMax; ++i)
            m_slots[i] = i < m_size ? value : 0;
    }
    // n slots, all 0.
    void Reset(size_t n) {
        m_size = static_cast<uint8_t>(std::min(n, kMax));
        m_slots.fill(0);
    }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    int& operator[](size_t i) { return m_slots[i]; }
    int operator[](size_t i) const { return m_slots[i]; }
    int* begin() { return m_slots.data(); }
    int* end() { return m_slots.data() + m_size; }
    const int* begin() const { return m_slots.data(); }
    const int* end() const { return m_slots.data() + m_size; }

private:
    std::array<int, kMax> m_slots{};
    uint8_t m_size = 0;
};

// What the plan file records need of a key's definition (the definition, whether it is a
// flexible turnout, whether it has six circuit slots), looked up once per key while a list is
// read or written instead of once per element. Direct-mapped: a key that shares a line with
// another is looked up again. Generated and own numbers are not kept, as reading a plan renumbers
// them.
class CGleisKeyCache {
public:
    struct Entry {
        CGleisDef* def = nullptr;
        bool flex = false;
        bool sixSlots = false;
        // The number that replaces the key in plans of old symbol numbers, 0 for none.
        uint16_t moved = 0;
    };
    const Entry& Get(uint16_t key) {
        const size_t line = key % kLines;
        // Own and generated numbers are never kept (their lines stay empty for them).
        if (m_keys[line] == uint32_t{key} + 1)
            return m_entries[line];
        return Miss(key);
    }

private:
    static constexpr size_t kLines = 1024;
    Entry Lookup(uint16_t key) const;
    const Entry& Miss(uint16_t key);
    std::array<Entry, kLines> m_entries{};
    std::array<uint32_t, kLines> m_keys{}; // key + 1; 0 = empty line
    Entry m_uncached;
};

float TextAngleOfWord(uint16_t word);

// The element numbers that the records of a list name, in list order. Records append a few at a
// time; room is made once for the whole list and grows only past it.
class LinkNumbers {
public:
    void Reserve(size_t n) {
        if (n > m_capacity)
            Regrow(n);
    }
    // Room for n more numbers at the end, for the caller to fill.
    uint16_t* Append(size_t n) {
        if (m_capacity - m_size < n)
            Regrow(std::max(m_size + n, 2 * m_capacity));
        uint16_t* at = m_data.get() + m_size;
        m_size += n;
        return at;
    }
    // Drops the numbers from n on.
    void Truncate(size_t n) { m_size = std::min(n, m_size); }
    size_t size() const { return m_size; }
    const uint16_t* data() const { return m_data.get(); }

private:
    void Regrow(size_t n) {
        auto grown = std::make_unique_for_overwrite<uint16_t[]>(n);
        if (m_size > 0)
            std::copy_n(m_data.get(), m_size, grown.get());
        m_data = std::move(grown);
        m_capacity = n;
    }
    std::unique_ptr<uint16_t[]> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

// State of one read of an element list.
struct CGleisLoadContext {
    // The application whose library the plan is read against and its plan's system code (found
    // once per read).
    CTrackDocApp* app = nullptr;
    int systemCode = 0;
    bool systemRenumbers = false;
    // The element numbers that the records name, in list order: per element anchor 1, anchor 2
    // and one per end link.
    LinkNumbers numbers;
    CGleisKeyCache keys;
    // The library by own number, filled when the first own number is read.
    std::shared_ptr<OwnSymbolIndex> ownNumbers;
    // Cleared by a record of an older version or whose symbol number changed on reading.
    bool recordsAsRead = true;
    // The label angle of a record's word; most records share their word with the one before.
    float TextAngle(uint16_t word) {
        if (word != m_angleWord) {
            m_angleWord = word;
            m_angle = TextAngleOfWord(word);
        }
        return m_angle;
    }

private:
    uint32_t m_angleWord = ~0u;
    float m_angle = 0.0f;
};

// The bounds of an element. Every change is counted in ElementGeneration, so that what files
// elements by their bounds (the plan painter's index) knows when to file them again.
class ElementBounds {
public:
    ElementBounds() = default;
    ElementBounds(const ElementBounds&) = delete;
    ElementBounds& operator=(const ElementBounds&) = delete;
    ElementBounds& operator=(const platform::Rect& r);
    // "= {}" and "= {left, top, right, bottom}", as for a rectangle.
    ElementBounds& operator=(std::initializer_list<int> sides);
    operator const platform::Rect&() const { return m_rect; }
    const platform::Rect& Rect() const { return m_rect; }

private:
    platform::Rect m_rect;
};

// Grows whenever an element is made or destroyed, changes its bounds or its place in a plan's
// list (elements of all documents alike).
namespace detail {
// Any thread may make or destroy elements: the count is atomic, and every change moves it on.
inline std::atomic<std::uint64_t> g_elementGeneration{0};
} // namespace detail
inline std::uint64_t ElementGeneration() {
    return detail::g_elementGeneration.load(std::memory_order_relaxed);
}
inline void NoteElementChange() {
    detail::g_elementGeneration.fetch_add(1, std::memory_order_relaxed);
}

class CGleis {
public:
    // Empty texts, zero bounds, no anchors, links or circuit slots; the file reader fills it.
    CGleis() { NoteElementChange(); }
    // A new placement; the end count comes from the application's library.
    CGleis(uint16_t key, float x, float y, float angle, int variant, int layer, uint16_t flags);
    // Removes the element's generated definition (own number, variant not negative) from the
    // library: each generated definition belongs to exactly one element.
    ~CGleis();
    CGleis(const CGleis&) = delete;
    CGleis& operator=(const CGleis&) = delete;
    // Elements come from large blocks that the system may back with large pages, as a plan of
    // many thousand elements is read (gleis_pool.cpp); freed ones are used again.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    // Bytes of those blocks, and of the elements alive in them.
    struct PoolUse {
        std::size_t reserved = 0;
        std::size_t inUse = 0;
    };
    static PoolUse GetPoolUse();

    // Six slots for crossings and double-track pieces, else three.
    void AllocCircuitSlots();
    // Whether the definition asks for six slots (it describes a crossing or a double track).
    static bool HasSixCircuitSlots(const CGleisDef* def);

    bool HasOwnDescription() const { return m_nKey == kOwnDescriptionKey; }
    bool IsCrossing() const;
    bool IsDoubleTrack() const;
    bool IsAllEndsJoinedType() const;
    bool IsAlongAxis(float angle) const;
    int CountConnectedEnds() const;
    int GetEndIndexTo(POSITION other) const;
    // This element's 0-based end joined to end otherEnd of other, -1 when none.
    int GetEndJoinedTo(CGleis* other, int otherEnd) const;
    // Height at end `end`; for pieces without exactly two ends measured along end 1 with the
    // grade (tenths of a percent in height 1 unless given). Needs the document's end records.
    int EndHeight(const CTrackDoc& doc, int end, int base = INT_MAX, float grade = 1000.0f) const;
    // The text after the first backslash; a docked accessory shows its anchor's text tail.
    std::string GetTextTail() const;
    // The text up to the first backslash (all of it without one).
    std::string GetTextHead() const { return m_strText.substr(0, m_strText.find('\\')); }
    // The first text also sets the default text size and angle.
    void SetText(const std::string& text);

    POSITION GetListPosition() const { return m_pos; }
    void SetListPosition(POSITION pos) { m_pos = pos; }

    // Bounds in plan units, y up: left/right are x, top is the smaller y, bottom the larger.
    void ResetBounds();
    void ExtendBounds(float x, float y);
    // ExtendBounds on a rectangle of the caller's.
    static void ExtendRect(platform::Rect& bounds, float x, float y);
    bool BoundsAreZero() const { return m_rcBounds == platform::Rect{}; }
    void CalcBounds(CGleisDef* def = nullptr);
    void GetExtendedBounds(platform::Rect* out) const;
    float GetBoundsRadius();
    // Points of an own-description "T%f,%f," chain; at most maxPoints are written.
    int GetPolylinePoints(CFloatPoint* out, int maxPoints = 80) const;
    float DistanceToPolyline(int x, int y) const;

    // Number of ends of the element's definition, -1 when the key is not in the library.
    int GetEndCount() const;

    // The plan file record (see element_record.cpp). Load appends the element numbers that the
    // record names to the context; the list reader resolves them once every element is read.
    void Store(platform::ArchiveWriter& ar, int fileVersion) const;
    void Store(platform::ArchiveWriter& ar, int fileVersion, CGleisKeyCache& keys) const;
    void Load(platform::ArchiveReader& ar, CGleisLoadContext& context);

    // Members are in an order that leaves no gaps between them (264 bytes).
    uint16_t m_nKey = 0; // 999 own description, 3000 simulation start, 55000-64999 generated
    uint16_t m_wFlags = 0;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_angle = 0.0f;  // radians, wrapped into (-pi, pi] after loading
    int m_nVariant = 0;    // 250 + n: turnout accessory n; negative: keep the definition
    int m_nLayer = 0;      // 0 to 98
    uint32_t m_colour = 0; // 0 = default
    bool m_bMarked = false;
    uint8_t m_extraByte = 0;
    uint16_t m_nNumber = 0;             // 1-based, assigned just before storing
    EndLinks m_arrEndLinks;             // one per end, nullptr = open end
    POSITION m_pAnchor1 = nullptr;      // docked to; cables: element at the start terminal
    POSITION m_pAnchor2 = nullptr;      // cables: element at the end terminal
    std::array<uint8_t, 4> m_endAttr{}; // isolation bits 1/2/4, 8 short, 16 ground conflict
    CircuitSlots m_arrCircuits;         // 3 or 6 circuit slots for elements with ends
    int m_nCableCircuit = 0;            // key 999: the cable's circuit number
    int m_nHeight0 = 0;
    int m_nHeight1 = 0; // two-end pieces: height at end 1; others: grade in tenths of a percent
    int m_nKindValue = 0;
    float m_fExtraFloat = 0.0f; // flexible turnouts only
    float m_fTextSize = 0.0f;
    float m_fTextAngle = 0.0f;
    uint32_t m_colour2 = platform::kNoColour; // key 999: text or line colour, or none
    std::string m_strText;                    // label; for key 999 the own shape string
    std::string m_strText2;
    ElementBounds m_rcBounds;

private:
    friend class CTrackDoc;
    POSITION m_pos = nullptr;
    ElementList::iterator m_it; // place in the owning document's list
    // Working state of the document's passes over many elements: its docking distance while
    // docked elements are collected, and set while the element is being removed.
    int m_nDockSteps = -1;
    bool m_bRemoving = false;
    // Copies in a temporary document share their original's definition and must not remove it.
    bool m_bSharesDefinition = false;
};
