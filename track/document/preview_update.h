#pragma once
// The preview picture drawn again only where the plan changed since it was last drawn, with
// the same pixels as drawing it whole.
//
// The memory keeps the last picture and, per element, what its picture was drawn from (its
// drawn fields), the pixels it reached and, per drawing step (track bed, body, isolation marks),
// the interpreter and device state that the steps hand on to each other. A later picture clears
// the pixels of the elements that changed (where they were and where they are now) and draws
// there, and only there, every element that reaches them, in the drawing order and from the
// state each step began with. Whatever it cannot prove the same (the mapping, the settings, the
// library, the plan's own settings, state the steps should not change) has it draw whole.

#include "track/document/plan_painter.h"
#include "track/document/plan_preview.h"

#include <cstdint>
#include <memory>
#include <vector>

class CGleis;
class CTrackDoc;

// How the plan's extents (RecalcExtents done) lie on the picture: logical origin and extent,
// and the drawn part of the square.
struct PreviewMapping {
    int minX = 0;
    int maxY = 0;
    int w = 0;
    int h = 0;
    int vw = 0;
    int vh = 0;
    bool Drawn() const { return w > 0 && h > 0; }
    bool operator==(const PreviewMapping&) const = default;
};
// The square's side is 200 pixels for plan files and 400 for the 3D export.
PreviewMapping PreviewMappingOf(const CTrackDoc& doc, int side = 200);

// Element counts per layer as drawing the plan leaves them in the document.
void CountPreviewLayers(CTrackDoc& doc);

class PreviewMemory {
public:
    PreviewMemory();
    ~PreviewMemory();
    PreviewMemory(const PreviewMemory&) = delete;
    PreviewMemory& operator=(const PreviewMemory&) = delete;

    // Takes down the plan's elements and what each draws from; before the plan is stored
    // (storing numbers the elements afresh).
    void Prepare(const CTrackDoc& doc);
    // The picture (200 x 200, the layout of MonoBitmapDevice::Bits) of the prepared plan, stored
    // since with every element numbered by its list position. planKey stands for the plan's
    // settings that drawing may read.
    const std::vector<uint8_t>& Draw(CTrackDoc& doc, const ViewSettings& settings,
                                     const PreviewMapping& mapping, uint64_t planKey);
    // Forgets the last picture: the next one is drawn whole.
    void Forget();

    // How the last picture came about: -1 drawn whole, else the elements drawn again.
    int LastRedrawn() const;

    struct Impl; // what the pictures' drawing works on, in preview_update.cpp

private:
    std::unique_ptr<Impl> m;
};
