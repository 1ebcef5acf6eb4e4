/*
 * Writes and reads the tagged binary archive, with both sides numbering classes and objects in the
 * same order so that later tags can refer back by index. The writer maps addresses to indices; the
 * reader keeps a table from indices to classes and live objects, which it shares with the objects
 * it creates. Objects read by tag alone take indices without table entries: they are counted as
 * pending and handed to the table as a run before the next full tag is decoded. Reading errors in
 * tags move the position back to the tag before they are thrown, so message and position point at
 * its start.
 */
#include "platform/base/archive.h"

#include "platform/base/atomic_file.h"
#include "platform/base/cp1252.h"
#include "platform/base/folders.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <system_error>

namespace platform {

namespace {

using detail::kBigClassTag;
using detail::kBigObjectTag;
using detail::kClassTag;
using detail::kMaxMapCount;
using detail::kNewClassTag;
using detail::kNullTag;
// Class names longer than this are refused, as the tag reader keeps them in a fixed buffer.
constexpr std::size_t kMaxClassName = 63;
// Nesting of objects inside objects; deeper input is treated as hostile.
constexpr int kMaxDepth = 256;

} // namespace

namespace detail {
// The classes and objects that later tags may name. Objects read by tag alone (an element list
// of thousands) can never be named again: they take their indices as runs without entries, and
// the entries of everything else lie in index order with those runs left out.
struct ArchiveLoadTable {
    // Holds either a class or an object. Slot 0 holds neither and stands for the null index, and
    // an object's slot is emptied again when the object is destroyed.
    struct Entry {
        const ArchiveClass* cls = nullptr;
        ArchiveObject* object = nullptr;
    };
    // Indices first .. first + count - 1 have no entry; entriesBefore entries come before them.
    struct Run {
        uint32_t first;
        uint32_t count;
        uint32_t entriesBefore;
    };
    std::vector<Entry> entries{Entry{}};
    std::vector<Run> runs;

    // The entry of index (below the next index to give), or null for one of a run.
    Entry* Find(uint32_t index) {
        // Before the first run, index and slot are the same number.
        if (runs.empty() || index < runs.front().first)
            return index < entries.size() ? &entries[index] : nullptr;
        // Finds the first run that starts after index; the one before it is the last run starting
        // at or below index. The check above guarantees that such a run exists.
        const auto after = std::upper_bound(runs.begin(), runs.end(), index,
                                            [](uint32_t i, const Run& r) { return i < r.first; });
        const Run& run = *std::prev(after);
        const uint32_t end = run.first + run.count;
        if (index < end)
            return nullptr;
        // Example: slots 0 and 1 are filled and objects 2 to 1001 form a run {2, 1000, 2}. The
        // class with index 1002 then lies in slot 2 + (1002 - 1002) = 2.
        const std::size_t slot = std::size_t{run.entriesBefore} + (index - end);
        return slot < entries.size() ? &entries[slot] : nullptr;
    }
    // Runs must be added in index order and before any entry with a higher index is appended,
    // because entriesBefore is taken from the current size of entries.
    void AddRun(uint32_t first, uint32_t count) {
        const auto before = static_cast<uint32_t>(entries.size());
        // A run that continues the last one, with no entry between them, extends it, so a long
        // list read in several flushes stays one run.
        if (!runs.empty() && runs.back().first + runs.back().count == first &&
            runs.back().entriesBefore == before)
            runs.back().count += count;
        else
            runs.push_back(Run{first, count, before});
    }
};
} // namespace detail

using LoadEntry = detail::ArchiveLoadTable::Entry;

ArchiveObject::~ArchiveObject() {
    // The shared pointer keeps the table alive even when the reader is gone. m_loadIndex is a slot
    // in entries, which differs from the archive index once runs exist.
    if (m_loadTable && m_loadIndex < m_loadTable->entries.size() &&
        m_loadTable->entries[m_loadIndex].object == this)
        m_loadTable->entries[m_loadIndex].object = nullptr;
}

// ---------------------------------------------------------------- registry

void ArchiveClassRegistry::Register(const ArchiveClass& cls) {
    // A second class with the same name replaces the first. The map keeps a pointer to the record,
    // not a copy.
    m_classes[cls.name] = &cls;
}

const ArchiveClass* ArchiveClassRegistry::Find(std::string_view name) const {
    auto it = m_classes.find(std::string(name));
    return it == m_classes.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- writer

void ArchiveWriter::WriteZeros(std::size_t n) {
    m_bytes.insert(m_bytes.end(), n, 0);
}

std::size_t ArchiveWriter::StringFieldSize(std::size_t n) {
    if (n > 0xFFFFFFFFu)
        throw ArchiveError(ArchiveError::Cause::WriteFailed, "string too long for an archive");
    // The prefix takes 1, 3 or 7 bytes: 254 characters need 255 bytes, 255 need 258, and 65534
    // need 65541.
    return n + (n < 0xFF ? 1 : n < 0xFFFE ? 3 : 7);
}

// Must choose the same prefix form as StringFieldSize, since the caller has made exactly that much
// room.
uint8_t* ArchiveWriter::PutString(uint8_t* at, std::string_view s) {
    const std::size_t n = s.size();
    if (n < 0xFF) {
        *at++ = static_cast<uint8_t>(n);
    } else {
        *at++ = 0xFF;
        // 0xFFFE is left out of the short form because the reader takes it as the mark of a 16-bit
        // string. Length 300 gives FF 2C 01; length 65534 gives FF FF FF FE FF 00 00.
        const uint16_t word = n < 0xFFFE ? static_cast<uint16_t>(n) : 0xFFFF;
        *at++ = static_cast<uint8_t>(word);
        *at++ = static_cast<uint8_t>(word >> 8);
        if (n >= 0xFFFE)
            for (int i = 0; i < 4; ++i)
                *at++ = static_cast<uint8_t>(n >> (8 * i));
    }
    if (n > 0)
        std::memcpy(at, s.data(), n);
    return at + n;
}

void ArchiveWriter::WriteString(std::string_view s) {
    const std::size_t size = StringFieldSize(s.size());
    PutString(Extend(size), s);
}

void ArchiveWriter::WriteCount(uint64_t n) {
    // 0xFFFF itself is the escape, so 65534 is the largest count in two bytes and 65535 takes six.
    if (n < 0xFFFF) {
        WriteWord(static_cast<uint16_t>(n));
        return;
    }
    if (n > 0xFFFFFFFFu)
        throw ArchiveError(ArchiveError::Cause::WriteFailed, "count too large for an archive");
    WriteWord(0xFFFF);
    WriteDword(static_cast<uint32_t>(n));
}

// Gives classes and objects their shared index, starting at 1. The limit is tested before counting
// up, so a refused call uses no index.
uint32_t ArchiveWriter::NextIndex() {
    if (m_mapCount >= kMaxMapCount)
        throw ArchiveError(ArchiveError::Cause::WriteFailed, "too many objects in one archive");
    return m_mapCount++;
}

// Introduces a class at its first use and refers back to it afterwards. The first object of an
// archive thus gets class index 1 and object index 2; the next one of that class is tagged 0x8001
// and gets index 3.
void ArchiveWriter::WriteClassTag(const ArchiveClass& cls) {
    // Classes are told apart by the address of their record, so two records with equal names would
    // be introduced separately.
    if (m_lastClass != &cls) {
        auto it = m_classMap.find(&cls);
        if (it == m_classMap.end()) {
            // Checked before the tag is written, so a refused name leaves no half-written tag
            // behind.
            if (cls.name.size() > kMaxClassName)
                throw ArchiveError(ArchiveError::Cause::WriteFailed, "class name too long: " + cls.name);
            WriteWord(kNewClassTag);
            WriteWord(cls.schema);
            WriteWord(static_cast<uint16_t>(cls.name.size()));
            WriteBytes(cls.name.data(), cls.name.size());
            m_classMap[&cls] = NextIndex();
            return;
        }
        // Remembered from the second tag of a class on. This is also what opens the quick path of
        // WriteUniqueObjectTag.
        m_lastClass = &cls;
        m_lastClassIndex = it->second;
    }
    const uint32_t index = m_lastClassIndex;
    // The largest index in the short form is 0x7FFE, giving 0xFFFE, so a class reference cannot be
    // mistaken for the new-class tag 0xFFFF.
    if (index < kBigObjectTag) {
        WriteWord(static_cast<uint16_t>(kClassTag | index));
    } else {
        WriteWord(kBigObjectTag);
        WriteDword(kBigClassTag | index);
    }
}

bool ArchiveWriter::WriteObjectTag(const void* object, const ArchiveClass& cls) {
    if (object == nullptr) {
        WriteWord(kNullTag);
        return false;
    }
    // Objects are known by address, so they must stay alive until the archive is complete: another
    // object at a freed address would be written as a reference to the first.
    auto it = m_objectMap.find(object);
    if (it != m_objectMap.end()) {
        const uint32_t index = it->second;
        if (index < kBigObjectTag) {
            WriteWord(static_cast<uint16_t>(index));
        } else {
            WriteWord(kBigObjectTag);
            WriteDword(index);
        }
        return false;
    }
    // The class tag comes first because a new class takes its index before the object does, which
    // is the order the reader follows.
    WriteClassTag(cls);
    m_objectMap[object] = NextIndex();
    return true;
}

void ArchiveWriter::WriteUniqueObjectTagSlow(const ArchiveClass& cls) {
    WriteClassTag(cls);
    // The index is used up though nobody keeps it; without this step, all later indices would
    // differ from the reader's count.
    NextIndex();
}

void ArchiveWriter::WriteObject(const ArchiveObject* object) {
    if (object == nullptr) {
        WriteNullObject();
        return;
    }
    // The object is in the map before Store runs, so a reference back to it from its own fields
    // becomes an index instead of an endless recursion.
    if (WriteObjectTag(object, object->GetArchiveClass()))
        object->Store(*this);
}

void ArchiveWriter::PatchDword(std::size_t offset, uint32_t v) {
    // Written as a subtraction, because offset + 4 could wrap around for a huge offset.
    if (offset > m_bytes.size() || m_bytes.size() - offset < 4)
        throw ArchiveError(ArchiveError::Cause::WriteFailed, "patch outside the archive");
    for (int i = 0; i < 4; ++i)
        m_bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

void ArchiveWriter::SaveToFile(const std::filesystem::path& path) const {
    // An empty string means success; any other text is the reason and becomes the error's message.
    const std::string error = WriteFileAtomic(
        path, std::string_view(reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size()));
    if (!error.empty())
        throw ArchiveError(ArchiveError::Cause::WriteFailed, error);
}

// ---------------------------------------------------------------- reader

ArchiveReader::ArchiveReader(std::span<const uint8_t> data, const ArchiveClassRegistry* registry)
    : m_data(data), m_registry(registry), m_table(std::make_shared<detail::ArchiveLoadTable>()) {}

// m_data views the member and not the argument, so m_owned must stay declared before m_data to be
// filled first.
ArchiveReader::ArchiveReader(ByteBuffer&& data, const ArchiveClassRegistry* registry)
    : m_owned(std::move(data)), m_data(m_owned), m_registry(registry),
      m_table(std::make_shared<detail::ArchiveLoadTable>()) {}

ArchiveReader::ArchiveReader(std::vector<uint8_t>&& data, const ArchiveClassRegistry* registry)
    : m_ownedVector(std::move(data)), m_data(m_ownedVector), m_registry(registry),
      m_table(std::make_shared<detail::ArchiveLoadTable>()) {}

ArchiveReader ArchiveReader::FromFile(const std::filesystem::path& path,
                                      const ArchiveClassRegistry* registry) {
    // The bounded reader: folders, pipes and devices are refused rather than read forever.
    std::string error;
    std::optional<ByteBuffer> bytes = ReadFileBytes(path, &error, kMaxFileSize);
    if (!bytes)
        throw ArchiveError(ArchiveError::Cause::EndOfFile, error);
    return ArchiveReader(std::move(*bytes), registry);
}

void ArchiveReader::ReserveObjects(std::size_t n) {
    // Limits the room to the number of indices an archive can hold, however large the count passed
    // in.
    const std::size_t room = std::min<std::size_t>(n, kMaxMapCount);
    m_table->entries.reserve(m_table->entries.size() + room);
}

void ArchiveReader::Fail(ArchiveError::Cause cause, std::string_view detail) const {
    throw ArchiveError(cause, "archive byte " + std::to_string(m_pos) + ": " + std::string(detail));
}

// Checks without moving the position, for fields that the caller then takes from the buffer
// itself.
void ArchiveReader::Need(std::size_t size, std::string_view what) const {
    if (Remaining() < size)
        NeedFailed(what);
}

void ArchiveReader::NeedFailed(std::string_view what) const {
    Fail(ArchiveError::Cause::EndOfFile, "unexpected end of file reading " + std::string(what));
}

void ArchiveReader::ReadBytes(void* out, std::size_t size) {
    if (Remaining() < size)
        NeedFailed(std::to_string(size) + " bytes");
    // memcpy must not be given a null pointer even for zero bytes, and an empty buffer or target
    // may have one.
    if (size > 0)
        std::memcpy(out, m_data.data() + m_pos, size);
    m_pos += size;
}

std::vector<uint8_t> ArchiveReader::ReadBytes(std::size_t size) {
    if (Remaining() < size)
        NeedFailed(std::to_string(size) + " bytes");
    std::vector<uint8_t> v(m_data.begin() + static_cast<std::ptrdiff_t>(m_pos),
                           m_data.begin() + static_cast<std::ptrdiff_t>(m_pos + size));
    m_pos += size;
    return v;
}

void ArchiveReader::Skip(std::size_t size) {
    if (Remaining() < size)
        NeedFailed(std::to_string(size) + " bytes");
    m_pos += size;
}

namespace {

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// UTF-16LE code units -> cp1252; what cp1252 cannot hold becomes '?'.
std::string WideToCp1252(const uint8_t* p, std::size_t units) {
    // Goes through UTF-8 because the conversion to cp1252 starts from there.
    std::string utf8;
    for (std::size_t i = 0; i < units; ++i) {
        uint32_t c = p[2 * i] | (p[2 * i + 1] << 8);
        // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
        // test on i + 1 keeps the second unit inside the string.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units) {
            const uint32_t low = p[2 * i + 2] | (p[2 * i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // A surrogate without its partner is no character and has no valid UTF-8 form, so the
        // replacement character takes its place.
        if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
        AppendUtf8(utf8, c);
    }
    return Utf8ToCp1252(utf8);
}

} // namespace

// Handles what ShortString declines: the longer prefixes, 16-bit strings, and a short string that
// runs past the end, which then fails here with a message.
std::string ArchiveReader::ReadStringSlow() {
    // A refused string leaves the position at its prefix, so the error names where it starts.
    const std::size_t start = m_pos;
    try {
        // The prefix 0xFF 0xFFFE marks a string of 16-bit characters, whose length follows in
        // the same forms; it is read into cp1252 like every model string.
        bool wide = false;
        uint64_t length = ReadByte();
        if (length == 0xFF) {
            length = ReadWord();
            if (length == 0xFFFE) {
                wide = true;
                // The length starts over after the marker: FF FE FF 03 announces three characters,
                // which take six bytes.
                length = ReadByte();
                if (length == 0xFF) {
                    length = ReadWord();
                    if (length == 0xFFFE)
                        Fail(ArchiveError::Cause::BadFormat, "repeated wide-character marker");
                    if (length == 0xFFFF)
                        length = ReadDword();
                }
            } else if (length == 0xFFFF) {
                length = ReadDword();
            }
        }
        // The length has at most 32 bits, so doubling it in 64 bits cannot wrap.
        const uint64_t bytes = wide ? 2 * length : length;
        // Tested before any string is built, so a false length cannot cause a huge allocation.
        if (bytes > Remaining())
            Fail(ArchiveError::Cause::EndOfFile,
                 "string of " + std::to_string(length) + " characters runs past the end");
        const uint8_t* p = m_data.data() + m_pos;
        m_pos += static_cast<std::size_t>(bytes);
        if (wide)
            return WideToCp1252(p, static_cast<std::size_t>(length));
        return std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
    } catch (const ArchiveError&) {
        m_pos = start;
        throw;
    }
}

uint64_t ArchiveReader::ReadCount() {
    const uint16_t n = ReadWord();
    if (n != 0xFFFF)
        return n;
    return ReadDword();
}

void ArchiveReader::CheckCountSlow(uint64_t count, std::size_t minItemBytes, std::string_view what) const {
    if (minItemBytes == 0)
        minItemBytes = 1;
    // Divides instead of multiplying so that large values cannot wrap. With 3000 bytes left and 4
    // bytes per item, 750 items pass and 751 fail.
    if (count > Remaining() / minItemBytes)
        Fail(ArchiveError::Cause::EndOfFile, "count " + std::to_string(count) + " of " + std::string(what) +
                                                 " exceeds the " + std::to_string(Remaining()) +
                                                 " bytes left");
    // Only the quick test of the caller failed: the count fits.
}

std::optional<std::string> ArchiveReader::ReadLine(std::size_t maxChars) {
    if (AtEnd())
        return std::nullopt;
    // With 0 the loop would consume nothing, and a caller reading until nullopt would not come to
    // an end.
    if (maxChars == 0)
        maxChars = 1;
    std::string line;
    while (m_pos < m_data.size() && line.size() < maxChars) {
        const char c = static_cast<char>(m_data[m_pos++]);
        if (c == '\n')
            return line;
        if (c == '\r') {
            // The byte after CR is taken without looking at it; a CR as the last byte of the input
            // simply ends the line.
            if (m_pos < m_data.size())
                ++m_pos;
            return line;
        }
        line.push_back(c);
    }
    return line;
}

void ArchiveReader::Seek(std::size_t pos) {
    // The end itself is a valid target, after which AtEnd() is true.
    if (pos > m_data.size())
        Fail(ArchiveError::Cause::EndOfFile, "seek to " + std::to_string(pos) + " beyond the end (" +
                                                 std::to_string(m_data.size()) + " bytes)");
    m_pos = pos;
}

void ArchiveReader::FlushUniqueRun() {
    // The pending objects hold the last indices given: with a next index of 1002 and 1000 pending,
    // the run starts at 2.
    m_table->AddRun(m_nextIndex - m_pendingUnique, m_pendingUnique);
    m_pendingUnique = 0;
}

// Returns the class of a new object (registered in the load table), or null for an object tag,
// whose index is then in *objectIndex.
const ArchiveClass* ArchiveReader::ReadClassTag(uint32_t* objectIndex, uint16_t* schemaOut) {
    // Must happen before any lookup or new entry, as the table works out slots from the runs it
    // knows so far.
    FlushUnique();
    const std::size_t at = m_pos;
    const uint16_t tag = ReadWord();
    uint32_t obTag;
    if (tag == kBigObjectTag)
        obTag = ReadDword();
    else
        obTag = (static_cast<uint32_t>(tag & kClassTag) << 16) | (tag & ~kClassTag);

    if (tag == kNewClassTag) {
        const uint16_t schema = ReadWord();
        const uint16_t length = ReadWord();
        if (length > kMaxClassName) {
            m_pos = at;
            Fail(ArchiveError::Cause::BadClass, "class name of " + std::to_string(length) + " characters");
        }
        Need(length, "a class name");
        std::string name(reinterpret_cast<const char*>(m_data.data() + m_pos), length);
        m_pos += length;
        // Without a registry no class is known, so every new-class tag is refused.
        const ArchiveClass* cls = m_registry ? m_registry->Find(name) : nullptr;
        if (cls == nullptr) {
            m_pos = at;
            Fail(ArchiveError::Cause::BadClass, "unknown class \"" + name + "\"");
        }
        if (!cls->versionable && schema != cls->schema) {
            m_pos = at;
            Fail(ArchiveError::Cause::BadSchema, "class " + name + " has schema " + std::to_string(schema) +
                                                     ", expected " + std::to_string(cls->schema));
        }
        if (m_nextIndex >= kMaxMapCount) {
            m_pos = at;
            Fail(ArchiveError::Cause::BadFormat, "too many objects");
        }
        // The entry goes to the slot that belongs to the current m_nextIndex, so the two
        // statements must stay together.
        m_table->entries.push_back(LoadEntry{cls, nullptr});
        ++m_nextIndex;
        *schemaOut = schema;
        return cls;
    }

    if ((obTag & kBigClassTag) == 0) {
        *objectIndex = obTag;
        return nullptr;
    }
    const uint32_t classIndex = obTag & ~kBigClassTag;
    // Find expects an index already given, hence the comparison first. An index that belongs to an
    // object is refused too, since its entry has no class.
    const LoadEntry* entry = classIndex < m_nextIndex ? m_table->Find(classIndex) : nullptr;
    if (classIndex == 0 || entry == nullptr || entry->cls == nullptr) {
        m_pos = at;
        Fail(ArchiveError::Cause::BadIndex,
             "class reference " + std::to_string(classIndex) + " names no class");
    }
    const ArchiveClass* cls = entry->cls;
    // A back-reference does not repeat the schema; the class was checked when it was introduced.
    *schemaOut = cls->schema;
    return cls;
}

// Reads the first tag of a list and prepares the quick path in ReadUniqueObjectTag for the tags
// that follow.
const ArchiveClass* ArchiveReader::ReadUniqueObjectTagSlow() {
    const std::size_t at = m_pos;
    uint32_t objectIndex = 0;
    uint16_t schema = 0;
    const ArchiveClass* cls = ReadClassTag(&objectIndex, &schema);
    if (cls == nullptr) {
        // Index 0 is the null object. Any other index would share an object, which the caller of
        // this method cannot take.
        if (objectIndex == 0)
            return nullptr;
        m_pos = at;
        Fail(ArchiveError::Cause::BadIndex,
             "object reference " + std::to_string(objectIndex) + " in place of a new object");
    }
    if (m_nextIndex >= kMaxMapCount) {
        m_pos = at;
        Fail(ArchiveError::Cause::BadFormat, "too many objects");
    }
    // The class reference word that the next tag of this class will be (the class index, here
    // or just given, stays below the big form).
    const uint16_t tag = WordAt(m_data.data() + at);
    if (tag == kNewClassTag) {
        // ReadClassTag has just given the class its index, so it is one below the next. For class
        // index 1 the following tags are expected to be 0x8001.
        const uint32_t classIndex = m_nextIndex - 1;
        m_uniqueTag = classIndex < kBigObjectTag ? static_cast<uint16_t>(kClassTag | classIndex) : 0;
    } else {
        // The tag was a class reference and will look the same next time. 0 turns the quick path
        // off for the long form, which does not fit in one word.
        m_uniqueTag = tag != kBigObjectTag ? tag : 0;
    }
    m_uniqueClass = cls;
    ++m_nextIndex;
    // The object gets no entry; it is only counted until the next FlushUnique turns the count into
    // a run.
    ++m_pendingUnique;
    return cls;
}

// Decodes a tag and, for a new object, creates it, enters it in the table and loads its fields,
// which may call this method again for nested objects.
ArchiveReader::ObjectRead ArchiveReader::ReadObject() {
    const std::size_t at = m_pos;
    uint32_t objectIndex = 0;
    uint16_t schema = 0;
    const ArchiveClass* cls = ReadClassTag(&objectIndex, &schema);
    ObjectRead result;
    if (cls == nullptr) {
        if (objectIndex == 0)
            return result;
        const LoadEntry* entry = objectIndex < m_nextIndex ? m_table->Find(objectIndex) : nullptr;
        // An entry without an object is a class or an object destroyed meanwhile; no entry at all
        // means the object was read by tag alone.
        if (entry == nullptr || entry->object == nullptr) {
            m_pos = at;
            Fail(ArchiveError::Cause::BadIndex,
                 "object reference " + std::to_string(objectIndex) + " names no earlier object");
        }
        result.object = entry->object;
        return result;
    }
    // Each nested object uses stack, so the depth is checked before anything is created. With 256
    // loads running, one more is refused.
    if (m_depth >= kMaxDepth) {
        m_pos = at;
        Fail(ArchiveError::Cause::BadFormat, "objects nested too deeply");
    }
    if (m_nextIndex >= kMaxMapCount) {
        m_pos = at;
        Fail(ArchiveError::Cause::BadFormat, "too many objects");
    }
    result.created = cls->create ? cls->create() : nullptr;
    if (!result.created) {
        m_pos = at;
        Fail(ArchiveError::Cause::BadClass, "class " + cls->name + " cannot be created");
    }
    result.object = result.created.get();
    const std::size_t slot = m_table->entries.size();
    // Entered before Load, because the writer too numbers an object before its fields. References
    // from inside to this object are therefore found.
    m_table->entries.push_back(LoadEntry{nullptr, result.object});
    ++m_nextIndex;
    result.object->m_loadTable = m_table;
    result.object->m_loadIndex = static_cast<uint32_t>(slot);
    // Nested objects overwrite the schema, so it is saved here and put back for the outer Load,
    // which may still ask for it after reading a child.
    const uint16_t outerSchema = m_objectSchema;
    m_objectSchema = schema;
    ++m_depth;
    try {
        result.object->Load(*this);
    } catch (...) {
        --m_depth;
        m_objectSchema = outerSchema;
        // Looked up by slot again, as nested loads may have grown the vector and moved its
        // entries. The failed object is destroyed as the exception leaves, so it must not stay
        // reachable.
        m_table->entries[slot].object = nullptr;
        throw;
    }
    --m_depth;
    m_objectSchema = outerSchema;
    return result;
}

} // namespace platform
