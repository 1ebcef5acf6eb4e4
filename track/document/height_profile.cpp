#include "track/document/height_profile.h"

#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"

#include <cmath>
#include <set>

namespace {

std::vector<LastProfilePoint> g_lastProfile;

int EndCountOf(const CGleis* element) {
    return element ? element->GetEndCount() : -1;
}

CGleis* Neighbour(const CGleis* element, int end) {
    if (end < 0 || end >= static_cast<int>(element->m_arrEndLinks.size()))
        return nullptr;
    return element->m_arrEndLinks[static_cast<size_t>(end)];
}

int& HeightAt(CGleis* element, int end) {
    return end == 0 ? element->m_nHeight0 : element->m_nHeight1;
}

void PropagateInto(CTrackDoc& doc, CGleis* element, int end, int height, std::set<const CGleis*>& seen) {
    CGleis* n = Neighbour(element, end);
    if (n == nullptr || n == element)
        return;
    const int k = n->GetEndIndexTo(element);
    if (k < 0)
        return; // the joint map is not mutual: nothing to hand on
    if (n->GetEndCount() == 2) {
        HeightAt(n, k) = height;
        return;
    }
    if (height == n->m_nHeight0 || n->m_nHeight1 != 0 || !seen.insert(n).second)
        return;
    n->m_nHeight0 = height;
    for (int i = 0; i < static_cast<int>(n->m_arrEndLinks.size()); ++i)
        if (i != k)
            PropagateInto(doc, n, i, n->EndHeight(doc, i), seen);
}

} // namespace

void PropagateHeight(CTrackDoc& doc, CGleis* element, int end, int height) {
    std::set<const CGleis*> seen{element};
    PropagateInto(doc, element, end, height, seen);
}

const std::vector<LastProfilePoint>& LastProfile() {
    return g_lastProfile;
}

void HeightProfile::Walk(CGleis* from, int direction) {
    points.clear();
    float length = 0.0f;
    std::set<const CGleis*> visited;
    CGleis* element = from;
    CGleis* previous = nullptr;
    while (element && EndCountOf(element) == 2 && visited.insert(element).second) {
        if (previous)
            direction = Neighbour(element, 0) == previous ? 1 : 0;
        if (CGleisDef* def = TheTrackApp().FindGleisDef(element->m_nKey)) {
            length += def->m_fLength;
            ProfilePoint p;
            p.runLength = length;
            p.startHeight = HeightAt(element, 1 - direction);
            p.endHeight = HeightAt(element, direction);
            p.flags = element->m_wFlags;
            p.element = element;
            p.direction = static_cast<uint8_t>(direction);
            points.push_back(p);
        }
        CGleis* next = Neighbour(element, direction);
        if (next == nullptr || element == end)
            break;
        if (!points.empty() && next == points.front().element)
            break; // a closed loop
        previous = element;
        element = next;
    }
}

void HeightProfile::Build() {
    points.clear();
    firstJoint = lastJoint = 0;
    if (start == nullptr || EndCountOf(start) != 2)
        return;
    int first = start->m_nVariant & 1;
    const float a = NormWinkel(start->m_angle);
    if (a < -kPi / 2 || a > kPi / 2)
        first = 1 - first;
    Walk(start, first);
    if (end) {
        const bool reached = !points.empty() && points.back().element == end;
        Walk(start, reached ? first : 1 - first);
        end->m_bMarked = false;
    } else if (!points.empty()) {
        const ProfilePoint last = points.back();
        Walk(last.element, 1 - last.direction);
    }
    firstJoint = 0;
    lastJoint = PointCount();
}

int HeightProfile::HeightAtJoint(int joint) const {
    if (points.empty() || joint < 0 || joint > PointCount())
        return 0;
    return joint == 0 ? points[0].startHeight : points[static_cast<size_t>(joint - 1)].endHeight;
}

float HeightProfile::RunLengthAtJoint(int joint) const {
    if (joint <= 0 || joint > PointCount())
        return 0.0f;
    return points[static_cast<size_t>(joint - 1)].runLength;
}

bool HeightProfile::IsModulePiece(const ProfilePoint& p) const {
    return p.element && p.element->m_nKey == TheTrackApp().GetModuleSymbolNumber();
}

void HeightProfile::SetPointHeight(int joint, int height) {
    if (joint < 0 || joint > PointCount())
        return;
    ProfilePoint* before = joint > 0 ? &points[static_cast<size_t>(joint - 1)] : nullptr;
    ProfilePoint* after = joint < PointCount() ? &points[static_cast<size_t>(joint)] : nullptr;
    if ((before && IsModulePiece(*before)) || (after && IsModulePiece(*after)))
        return;
    if (before)
        before->endHeight = height;
    if (after)
        after->startHeight = height;
}

void HeightProfile::SetStretchHeight(int height) {
    for (int j = firstJoint; j <= lastJoint; ++j)
        SetPointHeight(j, height);
}

void HeightProfile::ApplyGrade(float grade, bool backwards) {
    if (firstJoint < 0 || lastJoint > PointCount() || firstJoint > lastJoint)
        return;
    if (!backwards) {
        const int h0 = HeightAtJoint(firstJoint);
        const float l0 = RunLengthAtJoint(firstJoint);
        for (int j = firstJoint + 1; j <= lastJoint; ++j)
            SetPointHeight(j, h0 + RoundInt((RunLengthAtJoint(j) - l0) * grade * 0.01f));
    } else {
        const int h1 = HeightAtJoint(lastJoint);
        const float l1 = RunLengthAtJoint(lastJoint);
        for (int j = lastJoint - 1; j >= firstJoint; --j)
            SetPointHeight(j, h1 + RoundInt((RunLengthAtJoint(j) - l1) * -grade * 0.01f));
    }
}

float HeightProfile::GradeOfStretch(bool backwards) const {
    const float run = RunLengthAtJoint(lastJoint) - RunLengthAtJoint(firstJoint);
    if (run == 0.0f || !std::isfinite(run))
        return 0.0f;
    const float g = float(HeightAtJoint(lastJoint) - HeightAtJoint(firstJoint)) * 100.0f / run;
    return backwards ? -g : g;
}

void HeightProfile::SetBridge(bool on) {
    for (int i = std::max(firstJoint, 0); i < lastJoint && i < PointCount(); ++i) {
        uint16_t& f = points[static_cast<size_t>(i)].flags;
        f = on ? uint16_t((f | kBridge) & ~kTunnel) : uint16_t(f & ~(kBridge | kPillar));
    }
}

void HeightProfile::SetPillar(bool on) {
    for (int i = std::max(firstJoint, 0); i < lastJoint && i < PointCount(); ++i) {
        uint16_t& f = points[static_cast<size_t>(i)].flags;
        if (!on)
            f = uint16_t(f & ~kPillar);
        else if (f & kBridge)
            f = uint16_t(f | kPillar);
    }
}

int HeightProfile::PointAtX(int x) const {
    int best = 0;
    int bestDistance = std::abs(x);
    for (int j = 1; j <= PointCount(); ++j) {
        const int d = std::abs(x - points[static_cast<size_t>(j - 1)].x);
        if (d < bestDistance)
            best = j, bestDistance = d;
    }
    return best;
}

void HeightProfile::WriteHeights() {
    for (const ProfilePoint& p : points) {
        HeightAt(p.element, p.direction) = p.endHeight;
        HeightAt(p.element, 1 - p.direction) = p.startHeight;
        p.element->m_wFlags = p.flags;
    }
    if (!points.empty() && m_doc) {
        const ProfilePoint& first = points.front();
        const ProfilePoint& last = points.back();
        PropagateHeight(*m_doc, first.element, 1 - first.direction, first.startHeight);
        PropagateHeight(*m_doc, last.element, last.direction, last.endHeight);
    }
    g_lastProfile.clear();
    for (const ProfilePoint& p : points)
        g_lastProfile.push_back({p.startHeight, p.endHeight, p.flags});
}

bool HeightProfile::CanCopyLastProfile() const {
    return !points.empty() && g_lastProfile.size() == points.size();
}

void HeightProfile::CopyLastProfile() {
    if (!CanCopyLastProfile())
        return;
    for (size_t i = 0; i < points.size(); ++i) {
        points[i].startHeight = g_lastProfile[i].startHeight;
        points[i].endHeight = g_lastProfile[i].endHeight;
        points[i].flags = g_lastProfile[i].flags;
    }
}

void HeightProfile::MarkRun(bool marked) {
    for (const ProfilePoint& p : points)
        p.element->m_bMarked = marked;
}
