#include "track/document/saved_views.h"

#include "platform/base/archive.h"
#include "platform/base/c_number.h"

void SavedViewTable::Reset() {
    Fill(&SavedView::zoom, FLT_MAX);
    for (std::size_t i = 0; i < size(); ++i)
        (*this)[i].name = platform::FormatC("View %i", static_cast<int>(i) + 1);
}

void SavedViewTable::WriteSlots(platform::ArchiveWriter& ar) const {
    for (const SavedView& view : *this) {
        ar.WriteWord(view.flags);
        ar.WriteByte(static_cast<uint8_t>(view.used));
        ar.WriteByte(static_cast<uint8_t>(view.layer));
    }
}

void SavedViewTable::ReadSlots(platform::ArchiveReader& ar) {
    for (SavedView& view : *this) {
        view.flags = ar.ReadWord();
        view.used = ar.ReadByte();
        view.layer = ar.ReadByte();
    }
}

void SavedViewTable::WriteDetails(platform::ArchiveWriter& ar) const {
    for (const SavedView& view : *this) {
        ar.WriteFloat(view.zoom);
        ar.WriteString(view.name);
        ar.WriteInt(view.position.x);
        ar.WriteInt(view.position.y);
        ar.WriteBytes(view.layerInMenu.data(), view.layerInMenu.size());
    }
}

void SavedViewTable::ReadDetails(platform::ArchiveReader& ar) {
    for (SavedView& view : *this) {
        view.zoom = ar.ReadFloat();
        view.name = ar.ReadString();
        view.position.x = ar.ReadInt();
        view.position.y = ar.ReadInt();
        ar.ReadBytes(view.layerInMenu.data(), view.layerInMenu.size());
    }
}
