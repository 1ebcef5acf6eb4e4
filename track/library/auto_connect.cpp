#include "track/library/auto_connect.h"

#include "platform/base/c_number.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/library/geometry.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kSection = "AutoVerbind";

} // namespace

void LoadAutoConnectSettings(const platform::ProfileFile& profile, AutoConnectSettings& s) {
    s.nTrackMode = profile.GetInt(kSection, "AutoVerbindGleise", 0);
    s.nMinRadius = std::clamp(profile.GetInt(kSection, "MinRadius", 0), 0, 10000);
    s.bFollowEdge = profile.GetInt(kSection, "PlattenBeachten", 0);
    s.nMinDistance = std::clamp(profile.GetInt(kSection, "MinAbstand", 40), 0, 10000);
}

void SaveAutoConnectSettings(platform::ProfileFile& profile, const AutoConnectSettings& s) {
    profile.WriteInt(kSection, "AutoVerbindGleise", s.nTrackMode);
    profile.WriteInt(kSection, "MinRadius", s.nMinRadius);
    profile.WriteInt(kSection, "PlattenBeachten", s.bFollowEdge);
    profile.WriteInt(kSection, "MinAbstand", s.nMinDistance);
}

CAutoConnectSearch::CAutoConnectSearch(const std::vector<CGleisVerbindRecord>& records,
                                       AutoConnectParams params, AutoConnectEnd a, AutoConnectEnd b)
    : m_records(records), m_p(std::move(params)), m_a(a), m_bx(b.x), m_by(b.y),
      m_targetAngle(NormWinkel(b.angle + kPi)) {
    m_levels.reserve(kMaxLevels + 1);
    Restart();
}

void CAutoConnectSearch::StepForward(const CGleisVerbindRecord& r, float& x, float& y, float& a) {
    a = NormWinkel(a + r.fHalfAngle);
    PolarStep(&x, &y, a, r.fChord);
    a = NormWinkel(a + r.fHalfAngle);
}

void CAutoConnectSearch::Restart() {
    m_x = m_a.x;
    m_y = m_a.y;
    m_dir = m_a.angle;
    m_levels.clear();
    m_advanceFirst = false;
    if (!m_records.empty())
        m_levels.push_back(Level{0, std::hypot(m_bx - m_a.x, m_by - m_a.y), m_x, m_y, m_dir});
}

bool CAutoConnectSearch::IsUsable(int index) const {
    const CGleisVerbindRecord& r = m_records[static_cast<size_t>(index)];
    if (m_p.settings.nTrackMode == 0)
        return r.bEnabled != 0;
    if (r.fHalfAngle == 0)
        return true;
    return static_cast<int>(std::fabs(r.fRadius) + 0.5f) >= m_p.settings.nMinRadius;
}

int CAutoConnectSearch::CountDirectionGroups(int top) {
    int count = 0, last = -1;
    for (int i = 0; i <= top && i < static_cast<int>(m_levels.size()); ++i) {
        const CGleisVerbindRecord& r =
            m_records[static_cast<size_t>(m_levels[static_cast<size_t>(i)].record)];
        if (r.fHalfAngle == 0)
            continue;
        if (r.nVariant != last)
            ++count;
        last = r.nVariant;
    }
    m_groupCount = count;
    m_lastVariant = last;
    return count;
}

int CAutoConnectSearch::PredictDirectionGroups(float px, float py, float a, float qx, float qy,
                                               float b) const {
    const float u = std::atan2(qy - py, qx - px);
    const float r1 = NormWinkel(u - a), r2 = NormWinkel(u - b);
    const float D = std::hypot(qx - px, qy - py);
    const float t = 5.0f / D;
    int count = m_groupCount;
    if (r1 > t && m_lastVariant != 1)
        ++count;
    if (r1 < -t && m_lastVariant != 0)
        ++count;
    if ((r1 > t && r2 > 0) || (r1 > 0 && r2 > t) || (r1 < -t && r2 < 0) || (r1 < 0 && r2 < -t))
        return count + 1;
    if ((r1 < 0 && r2 > 0) || (r1 > 0 && r2 < 0)) {
        const float m = std::min(std::fabs(r1), std::fabs(r2));
        if (0.95f * m_p.minSystemRadius >
            D * std::sin(m) / (std::cos(kPi - std::fabs(r1) - std::fabs(r2)) + 1))
            return count + 2;
    }
    return count;
}

bool CAutoConnectSearch::HasTurnClearance(float px, float py, float a, float qx, float qy, float b) const {
    const float R = m_p.minSystemRadius;
    for (float s : {kHalfPi, -kHalfPi}) {
        float x1 = qx, y1 = qy, x2 = px, y2 = py;
        PolarStep(&x1, &y1, NormWinkel(b - s), R);
        PolarStep(&x2, &y2, NormWinkel(a + s), R);
        if (std::hypot(x1 - x2, y1 - y2) < 1.98f * R)
            return false;
    }
    return true;
}

void CAutoConnectSearch::Advance() {
    while (!m_levels.empty()) {
        Level& top = m_levels.back();
        if (top.record >= 0) {
            // back to the point before this level's piece (kept, so that no rounding piles up)
            m_x = top.x;
            m_y = top.y;
            m_dir = top.a;
        }
        if (++top.record < static_cast<int>(m_records.size())) {
            top.x = m_x;
            top.y = m_y;
            top.a = m_dir;
            return;
        }
        m_levels.pop_back();
    }
}

CAutoConnectSearch::Result CAutoConnectSearch::Run() {
    if (m_advanceFirst) {
        m_advanceFirst = false;
        Advance();
    }
    const int sLimit = 2 - m_p.settings.nSCurveMode;
    const bool followEdge = m_p.settings.bFollowEdge && m_p.isOverFramework;
    while (!m_levels.empty()) {
        if (m_steps % kLookInterval == 0 && m_p.showWaitCursor)
            m_p.showWaitCursor();
        ++m_steps;
        Level& top = m_levels.back();
        const int levels = static_cast<int>(m_levels.size());
        StepForward(m_records[static_cast<size_t>(top.record)], m_x, m_y, m_dir);
        if (IsUsable(top.record) &&
            (!followEdge ||
             m_p.isOverFramework(top.x, top.y, m_x, m_y, static_cast<float>(m_p.settings.nMinDistance)))) {
            const float dx = m_bx - m_x, dy = m_by - m_y;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float e = std::fabs(NormWinkel(m_targetAngle - m_dir));
            // the chain form of the direction groups, carried on from the level below
            const CGleisVerbindRecord& r = m_records[static_cast<size_t>(top.record)];
            int g = levels > 1 ? m_levels[m_levels.size() - 2].groups : 0;
            int last = levels > 1 ? m_levels[m_levels.size() - 2].lastVariant : -1;
            if (r.fHalfAngle != 0) {
                if (r.nVariant != last)
                    ++g;
                last = r.nVariant;
            }
            top.groups = m_groupCount = g;
            top.lastVariant = m_lastVariant = last;
            if (e <= m_p.angleTolerance &&
                d <= m_p.distanceTolerance * 0.5f * std::sqrt(static_cast<float>(levels)) && g <= sLimit) {
                m_chain.clear();
                for (const Level& level : m_levels)
                    m_chain.push_back(level.record);
                if (static_cast<int>(m_history.size()) < kMaxHistory)
                    m_history.push_back(m_chainLimit);
                m_foundDistance = d;
                m_foundAngle = e;
                m_advanceFirst = true;
                return Result::Found;
            }
            bool open = levels < m_chainLimit && levels < kMaxLevels;
            if (open && levels - 1 >= 2)
                open = d <= top.distance &&
                       PredictDirectionGroups(m_x, m_y, m_dir, m_bx, m_by, m_targetAngle) <= sLimit;
            if (open)
                open = HasTurnClearance(m_x, m_y, m_dir, m_bx, m_by, m_targetAngle);
            if (open)
                m_levels.push_back(Level{-1, d, m_x, m_y, m_dir});
        }
        Advance();
        if (m_steps % kLookInterval == 0 && m_p.cancelRequested && m_p.cancelRequested())
            return Result::Cancelled;
    }
    return Result::Exhausted;
}

void CAutoConnectSearch::ContinueAfterFound() {
    const int n = static_cast<int>(m_chain.size());
    if (n <= 3) {
        m_chainLimit = n;
    } else {
        m_chainLimit = n - 1;
        if (!m_levels.empty()) {
            const Level& top = m_levels.back();
            m_x = top.x;
            m_y = top.y;
            m_dir = top.a;
            m_levels.pop_back();
        }
    }
    m_advanceFirst = true;
}

bool CAutoConnectSearch::GoToPrevious() {
    if (m_history.size() > 1) {
        m_chainLimit = m_history[m_history.size() - 2];
        m_history.resize(m_history.size() - 2);
        Restart();
        return true;
    }
    m_advanceFirst = true;
    return false;
}

bool CAutoConnectSearch::RestartFromLastFound() {
    if (m_history.empty())
        return false;
    m_chainLimit = m_history.back();
    m_history.pop_back();
    Restart();
    return true;
}

std::vector<ChainPiece> PlaceChain(const std::vector<CGleisVerbindRecord>& records,
                                   const std::vector<int>& chain, AutoConnectEnd a, AutoConnectEnd b,
                                   const std::vector<float>& lengths, float hA, float hB) {
    std::vector<ChainPiece> pieces;
    float x = a.x, y = a.y, dir = a.angle;
    for (int index : chain) {
        const CGleisVerbindRecord& r = records[static_cast<size_t>(index)];
        ChainPiece piece;
        piece.key = static_cast<uint16_t>(r.nKey);
        piece.variant = r.nVariant;
        piece.x = x;
        piece.y = y;
        piece.angle = dir;
        pieces.push_back(piece);
        CAutoConnectSearch::StepForward(r, x, y, dir);
    }
    const int n = static_cast<int>(pieces.size());
    const float gapX = b.x - x, gapY = b.y - y;
    float total = 0;
    for (int i = 0; i < n; ++i)
        total += i < static_cast<int>(lengths.size()) ? lengths[static_cast<size_t>(i)] : 0.0f;
    float s = 0;
    auto height = [&](float along) {
        const float share = total > 0 ? along / total : 0.0f;
        return RoundInt(hB + share * (hA - hB));
    };
    for (int i = n - 1; i >= 0; --i) {
        ChainPiece& piece = pieces[static_cast<size_t>(i)];
        const float f = static_cast<float>(i + 1) / static_cast<float>(n + 1);
        piece.dx = f * gapX;
        piece.dy = f * gapY;
        piece.heightAtBSide = height(s);
        s += i < static_cast<int>(lengths.size()) ? lengths[static_cast<size_t>(i)] : 0.0f;
        piece.heightAtASide = height(s);
    }
    return pieces;
}

std::string FormatConnectionStatus(float distance, float angle, int pieces) {
    const float degrees = angle * kRadToDeg;
    const float n = static_cast<float>(std::max(pieces, 1));
    return platform::FormatC("   (<- %.1fmm/%.1f\xB0 [%.1fmm/%.1f\xB0] ->)", distance, degrees, distance / n,
                             degrees / n);
}

bool AutoConnect(CGleisList& list, IAutoConnectHost& host, AutoConnectSettings& settings, AutoConnectEnd a,
                 AutoConnectEnd b, float distanceTolerance, float angleTolerance, float minSystemRadius) {
    AutoConnectSettings s = settings;
    if (host.ShowDialog(s, true, false, "") == platform::IDCANCEL)
        return false;
    settings = s;
    if (s.bFollowEdge) {
        host.CollectFrameworkEdges(static_cast<float>(s.nMinDistance));
        if (!host.IsOverFramework(a.x, a.y, a.x, a.y, 1.0f)) {
            platform::ShowMessage(IDS_CONNECTION_UNDER_EDGE, platform::MB_ICONERROR);
            return false;
        }
    }
    AutoConnectParams params;
    params.distanceTolerance = distanceTolerance;
    params.angleTolerance = angleTolerance;
    params.minSystemRadius = minSystemRadius;
    params.isOverFramework = [&host](float x1, float y1, float x2, float y2, float tolerance) {
        return host.IsOverFramework(x1, y1, x2, y2, tolerance);
    };
    params.cancelRequested = [&host] { return host.CancelRequested(); };
    params.showWaitCursor = [&host] { host.ShowWaitCursor(); };
    auto makeSearch = [&](const AutoConnectSettings& current) {
        AutoConnectParams p = params;
        p.settings = current;
        return p;
    };
    CAutoConnectSearch search(list.m_arrGleisVerbind, makeSearch(s), a, b);
    const std::string clickToCancel = platform::LoadString(IDS_CLICK_TO_CANCEL);
    host.SetStatusText(clickToCancel);
    while (true) {
        if (search.Run() == CAutoConnectSearch::Result::Found) {
            std::vector<float> lengths;
            for (int index : search.Chain())
                lengths.push_back(host.PieceLength(
                    static_cast<uint16_t>(list.m_arrGleisVerbind[static_cast<size_t>(index)].nKey)));
            std::vector<ChainPiece> pieces = PlaceChain(list.m_arrGleisVerbind, search.Chain(), a, b, lengths,
                                                        host.EndHeightA(), host.EndHeightB());
            host.AddPieces(pieces);
            host.Beep();
            host.SetStatusText("");
            const int n = static_cast<int>(pieces.size());
            const int button =
                host.ShowDialog(settings, false, search.History().size() > 1,
                                FormatConnectionStatus(search.FoundDistance(), search.FoundAngle(), n));
            if (button == platform::IDOK) {
                host.LinkPieces(pieces);
                return true;
            }
            host.RemovePieces(n);
            if (button != 193 && button != 194)
                return false;
            // the dialog may have changed the settings and the usable tracks
            search.SetSettings(settings);
            if (button == 193)
                search.ContinueAfterFound();
            else
                search.GoToPrevious();
            host.SetStatusText(clickToCancel);
            continue;
        }
        host.SetStatusText("");
        const int answer =
            platform::ShowMessage(IDS_NO_CONNECTION_FOUND, platform::MB_OKCANCEL | platform::MB_ICONQUESTION);
        if (answer == platform::IDOK && search.RestartFromLastFound()) {
            host.SetStatusText(clickToCancel);
            continue;
        }
        return false;
    }
}

std::vector<AutoConnectLine> FillAutoConnectList(const CGleisList& list) {
    std::vector<AutoConnectLine> lines;
    std::string previous;
    const auto& records = list.m_arrGleisVerbind;
    for (char kind : {'B', 'G', 'W'}) {
        for (size_t i = 0; i < records.size(); ++i) {
            CGleisDef* def = nullptr;
            if (!list.FindByKey(static_cast<uint16_t>(records[i].nKey), def)) {
                previous.clear();
                continue;
            }
            const bool counted = def->m_strKind.size() == 1 && def->m_strKind[0] == kind;
            if (counted) {
                if (lines.empty() || def->m_strDesignation != previous)
                    lines.push_back(AutoConnectLine{
                        def->m_strDesignation + "\t" + def->GetTitle(), records[i].bEnabled != 0, {}});
                lines.back().records.push_back(static_cast<int>(i));
            }
            previous = def->m_strDesignation;
        }
    }
    return lines;
}

void ReadAutoConnectList(CGleisList& list, const std::vector<AutoConnectLine>& lines) {
    for (const AutoConnectLine& line : lines)
        for (int index : line.records)
            if (index >= 0 && index < static_cast<int>(list.m_arrGleisVerbind.size()))
                list.m_arrGleisVerbind[static_cast<size_t>(index)].bEnabled = line.selected ? 1 : 0;
}

uint16_t FindStraightOfLength(const CGleisList& list, const CGleisDef& def) {
    for (const CGleisVerbindRecord& r : list.m_arrGleisVerbind)
        if (r.fHalfAngle == 0 && std::fabs(r.fChord - def.m_fLength) < 1.0f)
            return static_cast<uint16_t>(r.nKey);
    return 0;
}

uint16_t FindParallelCurve(const CGleisList& list, const CGleisDef& curve, float value,
                           CGleisVerbindRecord& out) {
    const std::string& d = curve.m_strDescription;
    const size_t hash = d.find('#');
    float angle = 0, radius = 0;
    if (hash == std::string::npos ||
        platform::ScanC(std::string_view(d).substr(hash + 1), "K%f,%f,", &angle, &radius) != 2)
        return 0;
    out.fRadius = value - radius;
    out.fHalfAngle = -angle * kDegToRad / 2;
    for (const CGleisVerbindRecord& r : list.m_arrGleisVerbind)
        if (r.fHalfAngle == out.fHalfAngle && std::fabs(r.fRadius - out.fRadius) < 1.0f)
            return static_cast<uint16_t>(r.nKey);
    return 0;
}
