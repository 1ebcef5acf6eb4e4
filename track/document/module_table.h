#pragma once
// The 255 module slots of a plan: a name (empty for a free slot) and the time the module was
// joined. An element's module is its extra byte, the slot number plus one.

#include "track/document/record_table.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class ArchiveReader;
class ArchiveWriter;
} // namespace platform

struct PlanModule {
    std::string name;
    uint32_t time = 0;
    bool operator==(const PlanModule&) const = default;
};

class ModuleTable : public RecordTable<PlanModule, 255> {
public:
    bool IsUsed(int slot) const {
        return slot >= 0 && slot < kSize && !(*this)[std::size_t(slot)].name.empty();
    }
    // The used slots in the order of their names (equal names in slot order).
    std::vector<int> UsedSlotsByName() const;
    // Name and time of every slot (formats after 70).
    void Write(platform::ArchiveWriter& ar) const;
    void Read(platform::ArchiveReader& ar);
};
