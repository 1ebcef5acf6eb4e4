#pragma once
// A fixed number of plain records (layers, saved views, modules), indexed like the arrays the
// plan file stores, with whole-column access for the places that copy one field of every record.

#include <array>
#include <cstddef>

template <class Record, int N> class RecordTable {
public:
    static constexpr int kSize = N;

    Record& operator[](std::size_t i) { return m_rows[i]; }
    const Record& operator[](std::size_t i) const { return m_rows[i]; }
    static constexpr std::size_t size() { return N; }
    auto begin() { return m_rows.begin(); }
    auto end() { return m_rows.end(); }
    auto begin() const { return m_rows.begin(); }
    auto end() const { return m_rows.end(); }

    // Sets one field of every record.
    template <class T, class V> void Fill(T Record::*field, const V& value) {
        for (Record& r : m_rows)
            r.*field = static_cast<T>(value);
    }
    // One field of every record, in record order.
    template <class T> std::array<T, N> Column(T Record::*field) const {
        std::array<T, N> values{};
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = m_rows[i].*field;
        return values;
    }
    template <class T, class U> void SetColumn(T Record::*field, const std::array<U, N>& values) {
        for (std::size_t i = 0; i < values.size(); ++i)
            m_rows[i].*field = static_cast<T>(values[i]);
    }

    bool operator==(const RecordTable&) const = default;

private:
    std::array<Record, N> m_rows{};
};
