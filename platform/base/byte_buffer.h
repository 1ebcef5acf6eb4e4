#pragma once

// The bytes of files, archives and undo snapshots: one buffer type, handed from one to the other
// without copies (a file read becomes the first undo step; a dropped snapshot's memory is written
// into by the next one).
//
// It behaves as a std::vector<uint8_t> except in one point: growing it with resize(n) does not
// clear the new bytes. Whoever grows it so writes them at once (read() fills a file's buffer, an
// archive field is put into the room made for it), and clearing first would only go over the
// memory twice. Everything that grows it with a value (resize(n, v), insert, push_back, the
// constructors) sets the bytes as always: a caller that needs zeros says so. In builds with
// assertions the bytes that resize(n) leaves are filled with kUnwrittenByte, so that a byte read
// before it was written shows in comparisons. The memory grows by realloc, which moves a large
// buffer without copying it, unless it holds few bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>
#include <span>
#include <stdexcept>
#include <utility>

namespace platform {

class ByteBuffer {
public:
    using value_type = uint8_t;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = uint8_t&;
    using const_reference = const uint8_t&;
    using pointer = uint8_t*;
    using const_pointer = const uint8_t*;
    using iterator = uint8_t*;
    using const_iterator = const uint8_t*;

    // What a byte that resize(n) left unwritten holds in builds with assertions.
    static constexpr uint8_t kUnwrittenByte = 0xA5;

    ByteBuffer() noexcept = default;
    explicit ByteBuffer(std::size_t n) { resize(n, 0); }
    ByteBuffer(std::size_t n, uint8_t value) { resize(n, value); }
    ByteBuffer(std::initializer_list<uint8_t> bytes) { Assign(bytes.begin(), bytes.size()); }
    explicit ByteBuffer(std::span<const uint8_t> bytes) { Assign(bytes.data(), bytes.size()); }
    template <std::input_iterator It> ByteBuffer(It first, It last) {
        if constexpr (std::forward_iterator<It>) {
            const auto n = static_cast<std::size_t>(std::distance(first, last));
            Grow(n);
            std::copy(first, last, m_data);
            m_size = n;
        } else {
            for (; first != last; ++first)
                push_back(static_cast<uint8_t>(*first));
        }
    }
    ByteBuffer(const ByteBuffer& other) { Assign(other.m_data, other.m_size); }
    ByteBuffer(ByteBuffer&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
          m_capacity(std::exchange(other.m_capacity, 0)) {}
    ByteBuffer& operator=(const ByteBuffer& other) {
        if (this != &other) {
            m_size = 0;
            Assign(other.m_data, other.m_size);
        }
        return *this;
    }
    ByteBuffer& operator=(ByteBuffer&& other) noexcept {
        if (this != &other) {
            std::free(m_data);
            m_data = std::exchange(other.m_data, nullptr);
            m_size = std::exchange(other.m_size, 0);
            m_capacity = std::exchange(other.m_capacity, 0);
        }
        return *this;
    }
    ~ByteBuffer() { std::free(m_data); }

    uint8_t* data() noexcept { return m_data; }
    const uint8_t* data() const noexcept { return m_data; }
    std::size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    std::size_t capacity() const noexcept { return m_capacity; }
    iterator begin() noexcept { return m_data; }
    iterator end() noexcept { return m_data + m_size; }
    const_iterator begin() const noexcept { return m_data; }
    const_iterator end() const noexcept { return m_data + m_size; }
    uint8_t& operator[](std::size_t i) noexcept { return m_data[i]; }
    const uint8_t& operator[](std::size_t i) const noexcept { return m_data[i]; }
    uint8_t& back() noexcept { return m_data[m_size - 1]; }
    const uint8_t& back() const noexcept { return m_data[m_size - 1]; }

    // Room for n bytes in all; the bytes stay.
    void reserve(std::size_t n) {
        if (n > m_capacity)
            Reallocate(n);
    }
    // n bytes; new ones are not cleared (see the top of this file).
    void resize(std::size_t n) {
        if (n > m_size) {
            Grow(n);
#ifndef NDEBUG
            std::memset(m_data + m_size, kUnwrittenByte, n - m_size);
#endif
        }
        m_size = n;
    }
    void resize(std::size_t n, uint8_t value) {
        if (n > m_size) {
            Grow(n);
            std::memset(m_data + m_size, value, n - m_size);
        }
        m_size = n;
    }
    // Drops the bytes, keeps the memory.
    void clear() noexcept {
        m_size = 0;
    }
    void push_back(uint8_t v) {
        if (m_size == m_capacity)
            Grow(m_size + 1);
        m_data[m_size++] = v;
    }
    iterator insert(const_iterator at, std::size_t n, uint8_t value) {
        uint8_t* p = MakeGap(at, n);
        if (n > 0)
            std::memset(p, value, n);
        return p;
    }
    template <std::forward_iterator It> iterator insert(const_iterator at, It first, It last) {
        uint8_t* p = MakeGap(at, static_cast<std::size_t>(std::distance(first, last)));
        std::copy(first, last, p);
        return p;
    }
    iterator insert(const_iterator at, std::initializer_list<uint8_t> bytes) {
        return insert(at, bytes.begin(), bytes.end());
    }
    iterator erase(const_iterator first, const_iterator last) noexcept {
        uint8_t* p = m_data + (first - m_data);
        const auto n = static_cast<std::size_t>(last - first);
        if (n > 0)
            std::memmove(p, p + n, static_cast<std::size_t>(end() - p) - n);
        m_size -= n;
        return p;
    }
    iterator erase(const_iterator at) noexcept {
        return erase(at, at + 1);
    }

    friend bool operator==(const ByteBuffer& a, const ByteBuffer& b) noexcept {
        return a.m_size == b.m_size && (a.m_size == 0 || std::memcmp(a.m_data, b.m_data, a.m_size) == 0);
    }

private:
    void Assign(const uint8_t* bytes, std::size_t n) {
        Grow(n);
        if (n > 0)
            std::memcpy(m_data, bytes, n);
        m_size = n;
    }
    // Room for n bytes, at least doubling what there is, as a vector grows.
    void Grow(std::size_t n) {
        if (n > m_capacity)
            Reallocate(std::max(n, m_capacity < PTRDIFF_MAX / 2 ? 2 * m_capacity : n));
    }
    void Reallocate(std::size_t capacity) {
        constexpr std::size_t kMaxSize = PTRDIFF_MAX;
        if (capacity > kMaxSize)
            throw std::length_error("byte buffer too large");
        void* p = nullptr;
        if (m_size < m_capacity / 2) {
            // Most of the memory holds no bytes (a buffer handed on to be written again): copying
            // the few there are is cheaper than realloc's copying all of it.
            p = std::malloc(capacity);
            if (p == nullptr)
                throw std::bad_alloc();
            if (m_size > 0)
                std::memcpy(p, m_data, m_size);
            std::free(m_data);
        } else {
            p = std::realloc(m_data, capacity);
            if (p == nullptr)
                throw std::bad_alloc();
        }
        m_data = static_cast<uint8_t*>(p);
        m_capacity = capacity;
    }
    // n bytes at `at` that the caller fills; what was there and after moves behind them.
    uint8_t* MakeGap(const_iterator at, std::size_t n) {
        const auto offset = static_cast<std::size_t>(at - m_data);
        Grow(m_size + n);
        uint8_t* p = m_data + offset;
        if (n > 0 && offset < m_size)
            std::memmove(p + n, p, m_size - offset);
        m_size += n;
        return p;
    }

    uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace platform
