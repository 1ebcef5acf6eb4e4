#pragma once
// What the 3D view shows of the document: the display toggles (ribs, only landscape, grid mode,
// transparency mode, transparent backdrops, start points) with their menu states, and the node
// filter the scene kit asks before every node it draws, also while a pick draws its ids.

#include "platform/scene/scene_graph.h"

#include <unordered_set>

namespace raumblick {

class CRaumblickDoc;
struct ViewerSettings;

enum class DisplayToggle {
    Ribs,
    OnlyLandscape,
    GridMode,
    TransparencyMode,
    BackdropsTransparent,
    StartPoints
};

struct ToggleState {
    bool enabled = false;
    bool checked = false;
    bool operator==(const ToggleState&) const = default;
};

// What a pick hit: a rib or a start point by its index, or nothing.
struct PickedItem {
    enum Kind { None, Rib, StartPoint } kind = None;
    int index = -1;
    bool operator==(const PickedItem&) const = default;
};

inline constexpr int kGlLine = 6913, kGlFill = 6914;

class DisplayToggles {
public:
    DisplayToggles(CRaumblickDoc& doc, ViewerSettings& settings);

    ToggleState State(DisplayToggle toggle) const;
    bool OnlyLandscape() const { return m_onlyLandscape; }

    // Each switches its flag and changes the scene at once; the caller redraws. Ribs: true when
    // they are shown afterwards, so the caller recolours them.
    bool ToggleRibs();
    void ToggleOnlyLandscape();
    void ToggleGridMode();
    void ToggleTransparencyMode();
    void ToggleBackdropsTransparent();
    void ToggleStartPoints();

    // Leaves hidden ribs and start points out of the scene, and registers the node filter while a
    // pick or "Only landscape" needs it, else takes it away; the toggles call it, so does whoever
    // changes the shown flags directly.
    void RefreshNodeFilter();
    // The node filter: false skips the node (a group with its contents).
    bool DrawNode(const platform::scene::Node& node) const;
    // While set, only what can be picked (and the landscape, which hides what lies behind it) is
    // drawn.
    void SetPicking(bool picking);
    bool Picking() const { return m_picking; }
    // The rib or start point a picked node belongs to.
    PickedItem Classify(platform::scene::NodeHandle hit) const;

private:
    void SetGridMode(bool on);
    // The top-level nodes from the landscape's start to its end.
    void CollectLandscape();

    CRaumblickDoc& m_doc;
    ViewerSettings& m_settings;
    bool m_onlyLandscape = false;
    bool m_picking = false;
    std::unordered_set<platform::scene::NodeHandle> m_landscape;
};

} // namespace raumblick
