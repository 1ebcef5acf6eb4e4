#include "raumblick/scene/display_toggles.h"

#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/viewer_settings.h"

#include <algorithm>

namespace raumblick {

using platform::scene::Node;
using platform::scene::NodeHandle;
using platform::scene::NodeKind;

namespace {

// Transforms, colours and modes carry the drawing state on to what follows: skipping one would
// move or colour the landscape behind it, so the filter keeps them.
bool CarriesState(NodeKind kind) {
    switch (kind) {
    case NodeKind::PushMatrix:
    case NodeKind::PopMatrix:
    case NodeKind::Translate:
    case NodeKind::Rotate:
    case NodeKind::Scale:
    case NodeKind::Color:
    case NodeKind::FaceMode:
    case NodeKind::DrawMode:
    case NodeKind::ShadeMode:
        return true;
    default:
        return false;
    }
}

} // namespace

DisplayToggles::DisplayToggles(CRaumblickDoc& doc, ViewerSettings& settings)
    : m_doc(doc), m_settings(settings) {}

ToggleState DisplayToggles::State(DisplayToggle toggle) const {
    const int kind = m_doc.m_landscapeMode;
    const bool landscape = kind == 0 || kind == 1;
    switch (toggle) {
    case DisplayToggle::Ribs:
        return {m_doc.m_ribCount > 0, m_doc.m_ribsShown};
    case DisplayToggle::OnlyLandscape:
        return {landscape, m_onlyLandscape};
    case DisplayToggle::GridMode:
        return {kind != 4, kind != 4 && m_doc.m_gridShown};
    case DisplayToggle::TransparencyMode:
        return {landscape, m_doc.m_terrainTransparent};
    case DisplayToggle::BackdropsTransparent:
        return {m_doc.m_backdropColour != 0, m_settings.KulissenTrans != 0};
    case DisplayToggle::StartPoints:
        return {m_doc.m_startPointCount > 0, m_doc.m_startPointsShown};
    }
    return {};
}

bool DisplayToggles::ToggleRibs() {
    m_doc.m_ribsShown = !m_doc.m_ribsShown;
    RefreshNodeFilter();
    return m_doc.m_ribsShown;
}

void DisplayToggles::ToggleOnlyLandscape() {
    m_onlyLandscape = !m_onlyLandscape;
    if (m_onlyLandscape)
        CollectLandscape();
    RefreshNodeFilter();
}

void DisplayToggles::SetGridMode(bool on) {
    m_doc.m_gridShown = on;
    if (m_doc.m_terrainFillStart)
        m_doc.m_scene.DrawMode(m_doc.m_terrainFillStart, on ? kGlLine : kGlFill);
}

void DisplayToggles::ToggleGridMode() {
    SetGridMode(!m_doc.m_gridShown);
    if (m_doc.m_gridShown && m_doc.m_terrainTransparent) {
        m_doc.m_terrainTransparent = false;
        if (m_doc.m_terrainGroup)
            m_doc.UpdateTerrainNode();
    }
}

void DisplayToggles::ToggleTransparencyMode() {
    m_doc.m_terrainTransparent = !m_doc.m_terrainTransparent;
    if (m_doc.m_terrainGroup)
        m_doc.UpdateTerrainNode();
    if (m_doc.m_terrainTransparent && m_doc.m_gridShown)
        SetGridMode(false);
}

void DisplayToggles::ToggleBackdropsTransparent() {
    m_settings.KulissenTrans = m_settings.KulissenTrans ? 0 : 1;
    if (m_doc.m_backdropColour)
        m_doc.m_scene.ColorAlphaRGB(m_doc.m_backdropColour, 1, 1, 1, m_settings.KulissenTrans ? 0.7f : 0.0f);
}

void DisplayToggles::ToggleStartPoints() {
    m_doc.m_startPointsShown = !m_doc.m_startPointsShown;
    m_doc.ApplyShownGroups();
}

void DisplayToggles::RefreshNodeFilter() {
    // Hidden ribs and start points are left out of the scene itself, so the drawer keeps its
    // layout from frame to frame; only a pick and "Only landscape" need the filter, which makes
    // every frame walk the scene anew.
    m_doc.ApplyShownGroups();
    if (m_picking || m_onlyLandscape)
        m_doc.m_scene.CallbackNode([this](const Node& node) { return DrawNode(node); });
    else if (m_doc.m_scene.HasCallback())
        m_doc.m_scene.CallbackNode(nullptr);
}

void DisplayToggles::CollectLandscape() {
    m_landscape.clear();
    const Node* root = m_doc.m_scene.Find(platform::scene::kRootGroup);
    if (!root)
        return;
    const auto& children = root->children;
    const auto from = std::find(children.begin(), children.end(), m_doc.m_landscapeStart);
    const auto to = std::find(from, children.end(), m_doc.m_landscapeEnd);
    if (from == children.end())
        return;
    m_landscape.insert(from, to == children.end() ? to : to + 1);
}

bool DisplayToggles::DrawNode(const Node& node) const {
    // The scene leaves hidden ribs and start points out before it asks; shown ones are drawn
    // for a pick, and not with the landscape alone.
    if (node.handle != 0 && (node.handle == m_doc.m_ribGroup || node.handle == m_doc.m_startPointGroup))
        return m_picking || !m_onlyLandscape;
    if (!m_picking && !m_onlyLandscape)
        return true;
    // Only the top level is sorted out; a group drawn is drawn whole. The landscape stays in a
    // pick so that a panel behind a hill is not hit through it.
    if (node.parent != platform::scene::kRootGroup || CarriesState(node.kind))
        return true;
    return m_landscape.contains(node.handle);
}

void DisplayToggles::SetPicking(bool picking) {
    m_picking = picking;
    if (picking)
        CollectLandscape();
    RefreshNodeFilter();
}

PickedItem DisplayToggles::Classify(NodeHandle hit) const {
    const Node* node = m_doc.m_scene.Find(hit);
    if (!node)
        return {};
    const int32_t tag = node->tag;
    for (NodeHandle up = node->parent; up != 0;) {
        const Node* parent = m_doc.m_scene.Find(up);
        if (!parent)
            break;
        if (tag < 0 && up == m_doc.m_ribGroup && ~tag < m_doc.m_ribCount)
            return {PickedItem::Rib, ~tag};
        if (tag < 0 && up == m_doc.m_startPointGroup && ~tag < m_doc.m_startPointCount)
            return {PickedItem::StartPoint, ~tag};
        up = parent->parent;
    }
    return {};
}

} // namespace raumblick
