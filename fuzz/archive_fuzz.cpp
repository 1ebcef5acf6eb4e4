// Feeds arbitrary bytes to the archive reader: the first byte chooses a sequence of field reads,
// the rest is the archive. Any outcome but ArchiveError or success is a finding.

#include "platform/base/archive.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using platform::ArchiveClass;
using platform::ArchiveObject;
using platform::ArchiveReader;
using platform::ArchiveWriter;

// Reads a few numbers and a string, as an element record does.
class Record : public ArchiveObject {
public:
    static const ArchiveClass kClass;
    const ArchiveClass& GetArchiveClass() const override { return kClass; }
    void Store(ArchiveWriter&) const override {}
    void Load(ArchiveReader& ar) override {
        ar.ReadWord();
        ar.ReadFloat();
        ar.ReadString(text);
        const uint64_t links = ar.ReadByte();
        ar.CheckCount(links, 2, "links");
        for (uint64_t i = 0; i < links; ++i)
            ar.ReadWord();
    }
    std::string text;
};
const ArchiveClass Record::kClass{"CGleis", 5, [] { return std::make_unique<Record>(); }};

// Holds further objects, so tags nest and refer back.
class Holder : public ArchiveObject {
public:
    static const ArchiveClass kClass;
    const ArchiveClass& GetArchiveClass() const override { return kClass; }
    void Store(ArchiveWriter&) const override {}
    void Load(ArchiveReader& ar) override {
        const uint64_t n = ar.ReadCount();
        ar.CheckCount(n, 2, "objects");
        for (uint64_t i = 0; i < n; ++i)
            owned.push_back(ar.ReadObject().created);
    }
    std::vector<std::unique_ptr<ArchiveObject>> owned;
};
const ArchiveClass Holder::kClass{"CHolder", 1, [] { return std::make_unique<Holder>(); }, true};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    static const platform::ArchiveClassRegistry registry = [] {
        platform::ArchiveClassRegistry r;
        r.Register(Record::kClass);
        r.Register(Holder::kClass);
        return r;
    }();
    const uint8_t mode = data[0];
    ArchiveReader ar(std::span<const uint8_t>(data + 1, size - 1), &registry);
    std::vector<std::unique_ptr<ArchiveObject>> owned;
    try {
        switch (mode % 4) {
        case 0: // an object list as a plan stores its elements
        {
            const uint64_t n = ar.ReadCount();
            ar.CheckCount(n, 2, "elements");
            for (uint64_t i = 0; i < n; ++i)
                owned.push_back(ar.ReadOwnedObject<Record>());
            break;
        }
        case 1: // loose objects until the end; with the high bit, a byte before each chooses
                // between a loose object and one read by its tag alone (an element list)
            while (!ar.AtEnd()) {
                if ((mode & 0x80) != 0 && (ar.ReadByte() & 1) != 0) {
                    const ArchiveClass* cls = ar.ReadUniqueObjectTag();
                    std::unique_ptr<ArchiveObject> object;
                    if (cls == &Record::kClass)
                        object = std::make_unique<Record>();
                    else if (cls != nullptr)
                        object = std::make_unique<Holder>();
                    if (object)
                        object->Load(ar);
                } else {
                    owned.push_back(ar.ReadObject().created);
                }
            }
            break;
        case 2: // strings and counts
            while (!ar.AtEnd()) {
                ar.ReadString();
                ar.CheckCount(ar.ReadCount(), 1, "bytes");
            }
            break;
        default: // a trailer at the end pointing back into the data, then text lines
            if (ar.Size() >= 8) {
                ar.Seek(ar.Size() - 8);
                ar.ReadDword();
                ar.Seek(ar.ReadDword());
            }
            while (ar.ReadLine(mode / 4 + 1)) {
            }
            break;
        }
    } catch (const platform::ArchiveError&) {
    }
    return 0;
}
