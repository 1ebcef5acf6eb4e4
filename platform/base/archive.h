#pragma once

// The binary archive of plan files, undo snapshots, the 3D export and the status files:
// little-endian fields without padding, length-prefixed strings, counts with a 16-bit escape,
// and objects introduced by class tags that later refer back by index.
//
// Object tags: 0x0000 is the null object; 0xFFFF starts a new class (WORD schema, WORD name
// length, name characters) whose object follows; 0x8000 | i refers back to class i, and a WORD
// below 0x7FFF refers back to object i. Indices above 0x7FFE are written as 0x7FFF followed by a
// DWORD (class references carry bit 31 there). Classes and objects share one index space that
// starts at 1 and counts in the order they first appear, so the first class of an archive is
// always 0x8001.

#include "platform/base/byte_buffer.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace platform {

// Every failure of reading or writing an archive. The message says what was wrong and where.
class ArchiveError : public std::runtime_error {
public:
    enum class Cause {
        EndOfFile,   // the input ended inside a field
        BadIndex,    // a back-reference names no earlier class or object
        BadClass,    // unknown class name, or an object of an unexpected class
        BadSchema,   // the file's schema of a class differs from the one this program reads
        BadFormat,   // any other malformed content (lengths, counts, markers)
        WriteFailed, // the output could not be written
    };

    ArchiveError(Cause cause, const std::string& message) : std::runtime_error(message), m_cause(cause) {}

    Cause GetCause() const { return m_cause; }

private:
    Cause m_cause;
};

class ArchiveReader;
class ArchiveWriter;
class ArchiveObject;

// The identity of a serializable class: its name and schema as written into the class tag, and
// how the reader makes an empty object of it. Define one per class with static storage duration;
// writer and reader recognise the class by the address of this record.
struct ArchiveClass {
    std::string name; // at most 63 characters, compared case-sensitively
    uint16_t schema = 0;
    std::function<std::unique_ptr<ArchiveObject>()> create;
    // A versionable class accepts any schema on reading; its Load asks the reader for the
    // schema of the file (ArchiveReader::GetObjectSchema). Others must match exactly.
    bool versionable = false;
};

namespace detail {
struct ArchiveLoadTable;

// The tag words (see the top of this file) and the limits of the back-reference tables.
inline constexpr uint16_t kNullTag = 0x0000;
inline constexpr uint16_t kNewClassTag = 0xFFFF;
inline constexpr uint16_t kClassTag = 0x8000;
inline constexpr uint16_t kBigObjectTag = 0x7FFF;
inline constexpr uint32_t kBigClassTag = 0x80000000u;
// Largest index a tag can carry; beyond it the maps would wrap into the class bit.
inline constexpr uint32_t kMaxMapCount = 0x3FFFFFFE;
} // namespace detail

// Base of every object that travels with a class tag. An object made by a reader stays known to
// that reader's back-reference table until it is destroyed, so a later reference to a destroyed
// object is refused instead of handing out a dangling pointer. Copies are not known to any reader.
class ArchiveObject {
public:
    ArchiveObject() = default;
    ArchiveObject(const ArchiveObject&) noexcept {}
    ArchiveObject& operator=(const ArchiveObject&) noexcept { return *this; }
    virtual ~ArchiveObject();

    virtual const ArchiveClass& GetArchiveClass() const = 0;
    // Writes the object's fields (the tag is already written).
    virtual void Store(ArchiveWriter& ar) const = 0;
    // Reads the object's fields into this freshly created object.
    virtual void Load(ArchiveReader& ar) = 0;

private:
    friend class ArchiveReader;
    std::shared_ptr<detail::ArchiveLoadTable> m_loadTable;
    uint32_t m_loadIndex = 0;
};

// The classes a reader may create, by name.
class ArchiveClassRegistry {
public:
    // The record must outlive the registry and every reader that uses it.
    void Register(const ArchiveClass& cls);
    const ArchiveClass* Find(std::string_view name) const;

private:
    std::unordered_map<std::string, const ArchiveClass*> m_classes;
};

// Builds an archive in memory; SaveToFile writes it atomically.
class ArchiveWriter {
public:
    ArchiveWriter() = default;
    // Writes into buffer's memory (its bytes are dropped): a caller that makes archives of much
    // the same size again and again hands back one it no longer needs.
    explicit ArchiveWriter(ByteBuffer&& buffer) : m_bytes(std::move(buffer)) { m_bytes.clear(); }

    void WriteByte(uint8_t v) { m_bytes.push_back(v); }
    void WriteWord(uint16_t v) {
        const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
        Append(b, 2);
    }
    void WriteDword(uint32_t v) {
        const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                              static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
        Append(b, 4);
    }
    void WriteQword(uint64_t v) {
        WriteDword(static_cast<uint32_t>(v));
        WriteDword(static_cast<uint32_t>(v >> 32));
    }
    void WriteShort(int16_t v) { WriteWord(static_cast<uint16_t>(v)); }
    void WriteInt(int32_t v) { WriteDword(static_cast<uint32_t>(v)); }
    void WriteInt64(int64_t v) { WriteQword(static_cast<uint64_t>(v)); }
    void WriteFloat(float v) { WriteDword(std::bit_cast<uint32_t>(v)); }
    void WriteDouble(double v) { WriteQword(std::bit_cast<uint64_t>(v)); }
    // C++ bool as one byte 0/1; a Windows BOOL is WriteInt.
    void WriteBool(bool v) { WriteByte(v ? 1 : 0); }
    void WriteBytes(std::span<const uint8_t> bytes) { Append(bytes.data(), bytes.size()); }
    void WriteBytes(const void* data, std::size_t size) { Append(data, size); }
    // Room for size more bytes without growing on the way.
    void Reserve(std::size_t size) { m_bytes.reserve(m_bytes.size() + size); }
    // Bytes that can still be written without growing.
    std::size_t Room() const { return m_bytes.capacity() - m_bytes.size(); }
    // size more bytes at the end, not cleared: the caller writes every one of them before the
    // next write.
    uint8_t* Extend(std::size_t size) {
        const std::size_t at = m_bytes.size();
        m_bytes.resize(at + size);
        return m_bytes.data() + at;
    }
    // n zero bytes (reserved fields).
    void WriteZeros(std::size_t n);

    // Length prefix (BYTE below 255; 0xFF + WORD below 0xFFFE; 0xFF, 0xFFFF + DWORD), then the bytes.
    void WriteString(std::string_view s);
    // The bytes of the string field of n characters; a string too long for a DWORD is refused.
    static std::size_t StringFieldSize(std::size_t n);
    // Writes the string field of s at `at`, which has room for StringFieldSize(s.size()) bytes;
    // returns the end.
    static uint8_t* PutString(uint8_t* at, std::string_view s);
    // Element count of a collection: WORD below 0xFFFF, else 0xFFFF and a DWORD.
    void WriteCount(uint64_t n);

    void WriteNullObject() { WriteWord(0); }
    // Null tag, back-reference, or class tag followed by the object's Store. A new object gets
    // its index before its fields are written, as the reader assigns it before reading them.
    void WriteObject(const ArchiveObject* object);
    // Only the tag: returns true when the object is new and its fields must follow now.
    bool WriteObjectTag(const void* object, const ArchiveClass& cls);
    // The tag of a new object that this archive holds only once, so that no back-reference can
    // name it: the same bytes as WriteObjectTag, without remembering the object.
    void WriteUniqueObjectTag(const ArchiveClass& cls) {
        // The usual case of a list of one class: a class reference of one word.
        if (m_lastClass == &cls && m_lastClassIndex < detail::kBigObjectTag &&
            m_mapCount < detail::kMaxMapCount) {
            WriteWord(static_cast<uint16_t>(detail::kClassTag | m_lastClassIndex));
            ++m_mapCount;
            return;
        }
        WriteUniqueObjectTagSlow(cls);
    }

    // Position of the next byte, from the start of the archive.
    std::size_t Tell() const { return m_bytes.size(); }
    // Overwrites 4 bytes written earlier (offset fields fixed up afterwards).
    void PatchDword(std::size_t offset, uint32_t v);

    const ByteBuffer& Bytes() const { return m_bytes; }
    ByteBuffer TakeBytes() { return std::move(m_bytes); }

    // Writes the archive to a temporary file beside path and renames it over path; on failure
    // the old file stays and ArchiveError(WriteFailed) says why.
    void SaveToFile(const std::filesystem::path& path) const;

private:
    void WriteClassTag(const ArchiveClass& cls);
    void WriteUniqueObjectTagSlow(const ArchiveClass& cls);
    uint32_t NextIndex();
    void Append(const void* data, std::size_t size) {
        if (size > 0)
            std::memcpy(Extend(size), data, size);
    }

    ByteBuffer m_bytes;
    std::unordered_map<const ArchiveClass*, uint32_t> m_classMap;
    // The class of the last tag and its index: lists of one class find it without the map.
    const ArchiveClass* m_lastClass = nullptr;
    uint32_t m_lastClassIndex = 0;
    std::unordered_map<const void*, uint32_t> m_objectMap; // by address: write each object once
    uint32_t m_mapCount = 1;                               // index 0 is the null object
};

// Reads an archive from a memory buffer. Every read checks the bytes left first and throws
// ArchiveError instead of reading past the end; lengths and counts are checked against what is
// left before anything is allocated.
class ArchiveReader {
public:
    // Reads from a buffer that the caller keeps alive.
    explicit ArchiveReader(std::span<const uint8_t> data, const ArchiveClassRegistry* registry = nullptr);
    // Reads from a buffer that the reader keeps (a vector too, which would else be taken as a
    // span of a temporary).
    explicit ArchiveReader(ByteBuffer&& data, const ArchiveClassRegistry* registry = nullptr);
    explicit ArchiveReader(std::vector<uint8_t>&& data, const ArchiveClassRegistry* registry = nullptr);
    // Files larger than this are refused by FromFile before anything is allocated.
    static constexpr std::size_t kMaxFileSize = std::size_t{1} << 30;
    // Reads a whole file; a file that cannot be read or is too large gives ArchiveError(EndOfFile)
    // naming it.
    static ArchiveReader FromFile(const std::filesystem::path& path,
                                  const ArchiveClassRegistry* registry = nullptr);

    ArchiveReader(ArchiveReader&&) = default;
    ArchiveReader& operator=(ArchiveReader&&) = default;

    uint8_t ReadByte() {
        if (Remaining() < 1)
            NeedFailed("a byte");
        return m_data[m_pos++];
    }
    uint16_t ReadWord() {
        if (Remaining() < 2)
            NeedFailed("a word");
        const uint16_t v = static_cast<uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        m_pos += 2;
        return v;
    }
    uint32_t ReadDword() {
        if (Remaining() < 4)
            NeedFailed("a dword");
        const uint8_t* p = m_data.data() + m_pos;
        m_pos += 4;
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
    uint64_t ReadQword() {
        const uint64_t low = ReadDword();
        return low | (static_cast<uint64_t>(ReadDword()) << 32);
    }
    int16_t ReadShort() { return static_cast<int16_t>(ReadWord()); }
    int32_t ReadInt() { return static_cast<int32_t>(ReadDword()); }
    int64_t ReadInt64() { return static_cast<int64_t>(ReadQword()); }
    float ReadFloat() { return std::bit_cast<float>(ReadDword()); }
    double ReadDouble() { return std::bit_cast<double>(ReadQword()); }
    bool ReadBool() { return ReadByte() != 0; }
    void ReadBytes(void* out, std::size_t size);
    // The next size bytes in place, for a caller that decodes a block of fixed fields itself;
    // what names the block in the error when fewer are left.
    const uint8_t* Take(std::size_t size, std::string_view what) {
        if (Remaining() < size)
            NeedFailed(what);
        const uint8_t* p = m_data.data() + m_pos;
        m_pos += size;
        return p;
    }
    // The bytes from the position to the end, for a caller that decodes fields of varying
    // length in place and then moves past them with Take.
    std::span<const uint8_t> Rest() const { return m_data.subspan(m_pos); }
    // Little-endian fields of a block from Take.
    static uint16_t WordAt(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
    static uint32_t DwordAt(const uint8_t* p) {
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
    static float FloatAt(const uint8_t* p) { return std::bit_cast<float>(DwordAt(p)); }
    std::vector<uint8_t> ReadBytes(std::size_t size);
    void Skip(std::size_t size);

    // The string forms of WriteString; also a string of 16-bit characters (prefix 0xFF 0xFFFE, then
    // the length again), converted to cp1252 with '?' for what cp1252 cannot hold.
    std::string ReadString() {
        if (const uint8_t* p = ShortString())
            return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
        return ReadStringSlow();
    }
    // The same into an existing string, whose memory is reused; on an error it stays as it was.
    void ReadString(std::string& into) {
        if (const uint8_t* p = ShortString())
            into.assign(reinterpret_cast<const char*>(p + 1), p[0]);
        else
            into = ReadStringSlow();
    }
    uint64_t ReadCount();
    // Throws unless count items of at least minItemBytes each can still follow; call before
    // reserving room for a counted collection.
    void CheckCount(uint64_t count, std::size_t minItemBytes, std::string_view what) const {
        // Both factors below 2^32: the product cannot wrap.
        if (count <= 0xFFFFFFFFu && minItemBytes <= 0xFFFFFFFFu &&
            count * std::max<uint64_t>(minItemBytes, 1) <= Remaining())
            return;
        CheckCountSlow(count, minItemBytes, what);
    }

    // One text line: ends at LF, or at CR which takes the next byte with it; the line break is not
    // returned; a line longer than maxChars comes back in pieces. nullopt at the end of the input.
    std::optional<std::string> ReadLine(std::size_t maxChars = 1999);

    // The WORD at the current position without consuming it; nullopt when fewer than 2 bytes are left.
    std::optional<uint16_t> PeekWord() const {
        if (Remaining() < 2)
            return std::nullopt;
        return static_cast<uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
    }

    // Reads a tag and, for a new object, creates it through the registry and loads it.
    struct ObjectRead {
        std::unique_ptr<ArchiveObject> created; // a new object, owned by the caller now
        ArchiveObject* object = nullptr;        // created.get(), an earlier object, or null
    };
    ObjectRead ReadObject();
    // Reads the tag of an object that the caller creates and loads itself: its class, or null
    // for the null object. The object takes its index as ReadObject would give it, but no later
    // back-reference may name it; a back-reference here is an error.
    const ArchiveClass* ReadUniqueObjectTag() {
        // The usual case of a list of one class: the class reference of the tag before.
        if (m_uniqueTag != 0 && Remaining() >= 2 && WordAt(m_data.data() + m_pos) == m_uniqueTag &&
            m_nextIndex < detail::kMaxMapCount) {
            m_pos += 2;
            ++m_nextIndex;
            ++m_pendingUnique;
            return m_uniqueClass;
        }
        return ReadUniqueObjectTagSlow();
    }

    // A new object of class T or the null object. A back-reference (the same object stored
    // twice) or an object of another class is an error.
    template <class T> std::unique_ptr<T> ReadOwnedObject();

    // The schema of the class of the object whose Load is running.
    uint16_t GetObjectSchema() const { return m_objectSchema; }

    std::size_t Tell() const { return m_pos; }
    // Moves to an absolute position (0 to Size()); anything else is an error.
    void Seek(std::size_t pos);
    std::size_t Size() const { return m_data.size(); }
    std::size_t Remaining() const { return m_data.size() - m_pos; }
    bool AtEnd() const { return m_pos == m_data.size(); }

    // Room in the back-reference table for n more objects (an element list about to be read).
    void ReserveObjects(std::size_t n);

    // Throws ArchiveError with "archive byte <position>: <detail>".
    [[noreturn]] void Fail(ArchiveError::Cause cause, std::string_view detail) const;

private:
    void Need(std::size_t size, std::string_view what) const;
    [[noreturn]] void NeedFailed(std::string_view what) const;
    void CheckCountSlow(uint64_t count, std::size_t minItemBytes, std::string_view what) const;
    // The string field at the position when it has the one-byte length form and fits in what is
    // left: its first byte is the length, and the position is moved past it. Else null, and the
    // position stays.
    const uint8_t* ShortString() {
        if (m_pos < m_data.size()) {
            const uint8_t* p = m_data.data() + m_pos;
            const std::size_t n = p[0];
            if (n < 0xFF && n < m_data.size() - m_pos) {
                m_pos += 1 + n;
                return p;
            }
        }
        return nullptr;
    }
    std::string ReadStringSlow();
    const ArchiveClass* ReadUniqueObjectTagSlow();
    const ArchiveClass* ReadClassTag(uint32_t* objectIndex, uint16_t* schema);
    // Hands the indices of the objects read by tag alone since the last call to the table.
    void FlushUnique() {
        if (m_pendingUnique != 0)
            FlushUniqueRun();
    }
    void FlushUniqueRun();

    // Moving the reader keeps the memory of the buffer it was given, which m_data points to.
    ByteBuffer m_owned;
    std::vector<uint8_t> m_ownedVector;
    std::span<const uint8_t> m_data;
    std::size_t m_pos = 0;
    const ArchiveClassRegistry* m_registry = nullptr;
    // Index -> loaded class or object; index 0 is the null object. Shared with the objects made
    // here, which clear their entry when they are destroyed.
    std::shared_ptr<detail::ArchiveLoadTable> m_table;
    // The next index to give; the last ones given to objects read by tag alone that the table
    // does not know yet; the class reference word of the last such tag (0 before any) and its class.
    uint32_t m_nextIndex = 1;
    uint32_t m_pendingUnique = 0;
    uint16_t m_uniqueTag = 0;
    const ArchiveClass* m_uniqueClass = nullptr;
    uint16_t m_objectSchema = 0;
    int m_depth = 0;
};

template <class T> std::unique_ptr<T> ArchiveReader::ReadOwnedObject() {
    static_assert(std::is_base_of_v<ArchiveObject, T>);
    const std::size_t at = m_pos;
    ObjectRead r = ReadObject();
    if (r.object == nullptr)
        return nullptr;
    if (!r.created) {
        m_pos = at;
        Fail(ArchiveError::Cause::BadIndex, "object stored twice");
    }
    T* typed = dynamic_cast<T*>(r.created.get());
    if (typed == nullptr) {
        m_pos = at;
        Fail(ArchiveError::Cause::BadClass, "unexpected class " + r.created->GetArchiveClass().name);
    }
    r.created.release();
    return std::unique_ptr<T>(typed);
}

} // namespace platform
