/*
 * Lists the used module slots by name and moves the whole table to and from an archive, slot by
 * slot in table order.
 */
#include "track/document/module_table.h"

#include "platform/base/archive.h"

#include <algorithm>

std::vector<int> ModuleTable::UsedSlotsByName() const {
    std::vector<int> slots;
    for (int i = 0; i < kSize; ++i)
        if (IsUsed(i))
            slots.push_back(i);
    std::stable_sort(slots.begin(), slots.end(), [this](int a, int b) {
        return (*this)[std::size_t(a)].name < (*this)[std::size_t(b)].name;
    });
    return slots;
}

// No count is written and free slots go out too, so Read must follow the same order.
void ModuleTable::Write(platform::ArchiveWriter& ar) const {
    for (const PlanModule& module : *this) {
        ar.WriteString(module.name);
        ar.WriteDword(module.time);
    }
}

void ModuleTable::Read(platform::ArchiveReader& ar) {
    for (PlanModule& module : *this) {
        module.name = ar.ReadString();
        module.time = ar.ReadDword();
    }
}
