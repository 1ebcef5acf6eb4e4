#pragma once
// The plan for the 3D view: the file "track.tr3", a header followed by four passes of tagged
// records over the element list (CTrackDoc::WriteTr3File). These are its parts, for the writer
// and its tests.

#include <cstdint>

namespace platform {
class ArchiveWriter;
}
class CTrackDoc;
class CGleis;

// The message when the file cannot be written; %i is the cause number.
inline constexpr const char* kTr3WriteFailed = "Fehler beim Erzeugen von track.tr3 (%i)";

// Variants of the export (the five 3D view commands).
enum Tr3Variant : int {
    kTr3Complete = 0,
    kTr3NoTunnelLines = 1,
    kTr3FromShell = 2,
    kTr3FromFrame = 3,
    kTr3Quick = 4,
};

// The header and the four passes, from the document as it is (its extents and 3D origin already
// fixed by the caller).
void WriteTr3Records(CTrackDoc& doc, platform::ArchiveWriter& ar, int variant, bool oneSymbol);

// The 400 x 400 preview block of the plan: 0xC8, INT width and height of the drawn area, 20000
// bytes of pixels.
void WriteLargePreviewBlock(CTrackDoc& doc, platform::ArchiveWriter& ar);

// The track that carries a docked element: its first anchor, that one's first anchor and so on up
// to the first element with ends. nullptr when there is none or the anchors run in a circle.
const CGleis* CarrierTrackOf(const CGleis& element);
