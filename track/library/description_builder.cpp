#include "track/library/description_builder.h"

#include "platform/base/c_number.h"
#include "track/library/gleis_def.h"
#include "track/library/track_app_base.h"

#include <algorithm>
#include <cmath>

using platform::FormatC;
using platform::ScanC;

namespace {

struct Branch {
    float radius = 0, lead = 0, tail = 0;
    float degrees = 0; // signed
    bool curved = false;
};

Branch MakeBranch(float length, float offset, float angle) {
    Branch b;
    b.curved = std::fabs(angle) >= 0.001f;
    if (b.curved) {
        TurnoutArc arc = TurnoutArcFromOffsets(length, offset, std::fabs(angle));
        b.radius = arc.radius;
        b.lead = arc.lead;
        b.tail = arc.tail;
        b.degrees = angle * kRadToDeg;
    } else {
        // A straight branch: no arc, the whole length is lead.
        b.lead = length;
    }
    return b;
}

} // namespace

std::string MakeTurnoutDescription(float width, float la, float lb, float lc, float ra, float rb, float rc,
                                   TurnoutRecord* record) {
    float hL = -width / 2, hR = -width / 2;
    if (lb < 0) {
        hL = width / 2;
        lb = -lb;
    }
    if (rb < 0) {
        hR = width / 2;
        rb = -rb;
    }
    const Branch L = MakeBranch(la, lb, lc);
    const Branch R = MakeBranch(ra, rb, rc);
    std::string text;
    if (L.curved && R.curved) {
        const float SL = L.lead, TL = L.tail, RL = L.radius, dL = L.degrees;
        const float SR = R.lead, TR = R.tail, RR = R.radius, dR = R.degrees;
        text = FormatC(
            "B%.0f,Dp+,b,PBL%.1f,K%.3f,%.1f,AK%.3f,%.1f,L%.1f,BDp-,b,EZBL%.1f,K%.3f,%.1f,L%.1f,BDp-,b,"
            "EZ*Dp+,b,Tp-,b,Tp+,%.1f,K%.3f,%.1f,L%.1f,Tp+,c,Tp+,%.1f,K%.3f,%.1f,L%.1f,ZTp-,b,Tp+,%.1f,"
            "K%.3f,%.1f,L%.1f,Tp+,c,Tp+,%.1f,K%.3f,%.1f,L%.1f,#L%.1f,K%.3f,%.1f,L%.1f,>#L%.1f,K%.3f,"
            "%.1f,L%.1f,>#",
            {width, SL,      dL / 2, RL, dL / 2, RL,      TL, SR, dR,  RR,      TR, SL,
             dL,    RL - hL, TL,     TL, -dL,    RL + hL, SL, SR, dR,  RR - hR, TR, TR,
             -dR,   RR + hR, SR,     TL, -dL,    RL,      SL, TR, -dR, RR,      SR});
    } else if (L.curved) {
        const float SL = L.lead, TL = L.tail, RL = L.radius, dL = L.degrees;
        text =
            FormatC("B%.0f,Dp+,b,PBL%.1f,K%.3f,%.1f,L%.1f,BETp-,b,ZBL%.1f,AL%.1f,BEDp-,b,*Tp+,b,Tp+,%.1f,"
                    "Tp+,c,PTp+,%.1f,ZTp+,%.1f,K%.3f,%.1f,L%.1f,Tp+,c,Tp+,%.1f,K%.3f,%.1f,L%.1f,#L%.1f,K%.3f,"
                    "%.1f,L%.1f,>#L%.1f,>#",
                    {width,   SL, dL, RL,  TL,      ra / 2, ra / 2, ra,  ra, TL, dL,
                     RL + hR, SL, SL, -dL, RL - hR, TL,     TL,     -dL, RL, SL, ra});
    } else {
        const float SR = R.lead, TR = R.tail, RR = R.radius, dR = R.degrees;
        text = FormatC(
            "B%.0f,Dp+,b,PBL%.2f,AL%.2f,BETp-,b,ZBL%.1f,K%.3f,%.1f,L%.1f,BDp-,b,E*Tp+,b,Tp+,%.1f,"
            "K%.3f,%.1f,L%.1f,Tp+,c,PTp+,%.1f,K%.3f,%.1f,L%.1f,ZTp+,%.1f,Tp+,c,Tp+,%.1f,#L%.1f,>#L%.1f,"
            "K%.3f,%.1f,L%.1f,>#",
            {width, la / 2, la / 2,  SR, dR, RR, TR, TR, -dR, RR + hR, SR,
             SR,    dR,     RR - hR, TR, la, la, la, TR, -dR, RR,      SR});
    }
    if (record) {
        record->values[3] = std::max(L.radius, R.radius);
        record->values[4] = std::min(L.radius, R.radius);
    }
    return text;
}

std::string MakeFlexTurnoutDescription(const CGleisDef& def, float bend, TurnoutRecord* record) {
    float w = 0, p1 = 0, p2 = 0, p3 = 0, La = 0, Lb = 0, Lc = 0, Ra = 0, Rb = 0, Rc = 0;
    if (ScanC(def.m_strDescription, "B%f,NSflexweiche%f;%f;%f;%f;%f;%f;%f;%f;%f,", &w, &p1, &p2, &p3, &La,
              &Lb, &Lc, &Ra, &Rb, &Rc) != 10)
        return def.m_strDescription;
    if (record) {
        record->values[0] = p1;
        record->values[1] = p2;
        record->values[2] = bend / p3 * 0.5f;
    }
    const float a = bend * kDegToRad;
    Lc *= kDegToRad;
    Rc *= kDegToRad;
    const float sL = Lc != 0 ? La * Lc / std::sin(Lc) : La;
    const float sR = Rc != 0 ? Ra * Rc / std::sin(Rc) : Ra;
    if (Rc != 0) {
        // The right offset grows with the right angle; without a right angle it stays.
        const float rb2 = Rb * (Rc + a) / Rc;
        Lb += rb2 - Rb;
        Rb = rb2;
    }
    Lc += a;
    Rc += a;
    La = Lc != 0 ? std::sin(Lc) / Lc * sL : sL;
    Ra = Rc != 0 ? std::sin(Rc) / Rc * sR : sR;
    return MakeTurnoutDescription(w, La, Lb, Lc, Ra, Rb, Rc, record);
}

float DescriptionLength(std::string_view d) {
    size_t n = d.find('N');
    if (n != std::string_view::npos && n != 0)
        d = d.substr(0, n);
    float sum = 0;
    for (; d.size() >= 4; d.remove_prefix(1)) {
        float v = 0, v2 = 0;
        if (ScanC(d, "L%f,", &v) == 1)
            sum += v;
        else if (ScanC(d, "T%f,%f,", &v, &v2) == 2)
            sum += v2;
    }
    return sum;
}

void MakeBuildingName(CGleisDef& def) {
    int k = 0, h = 0, l = 0, w = 0;
    long third = 0;
    if (ScanC(def.m_strDescription, "I%i,I%i,I%li,IL%i,ITp+,%i,", &k, &h, &third, &l, &w) != 5)
        return;
    if (k == 0)
        def.m_strDesignation = FormatC("%ix%ix%i", l, w, h);
    else if (k == 4)
        def.m_strDesignation = FormatC("%ix%i", l, w);
    else
        def.m_strDesignation = FormatC("%ix%i#%i", l, w, h);
}

int ParseBackdrops(const CGleisDef& def, std::vector<BackdropRecord>& list, int& first, int& second) {
    list.clear();
    first = second = 0;
    const std::string& d = def.m_strDescription;
    size_t hash = d.find('#');
    if (hash == std::string::npos)
        return 0;
    const int result = static_cast<int>(hash + 1);
    std::string_view rest = std::string_view(d).substr(hash + 1);
    while (rest.size() >= 3 && rest[0] == '\xA1' && rest[1] == 'K' && rest[2] == 'u') {
        rest.remove_prefix(3);
        std::array<int32_t, 10> v{};
        bool ok = true;
        for (int32_t& value : v) {
            size_t used = 0;
            value = platform::StrToLong(rest, 10, &used);
            if (used == 0 || used >= rest.size() || rest[used] != ',') {
                ok = false;
                break;
            }
            rest.remove_prefix(used + 1);
        }
        if (!ok)
            break;
        size_t end = rest.find('\xA1');
        BackdropRecord record;
        std::copy(v.begin(), v.begin() + 8, record.m_nValues.begin());
        record.m_strPicture = std::string(rest.substr(0, end));
        list.push_back(std::move(record));
        first = v[8];
        second = v[9];
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    }
    return result;
}

std::string FormatBackdrops(const std::vector<BackdropRecord>& list, int first, int second) {
    std::string out;
    for (const BackdropRecord& r : list) {
        out += "\xA1Ku";
        for (int32_t v : r.m_nValues)
            out += FormatC("%i,", v);
        out += FormatC("%i,%i,", first, second);
        out += r.m_strPicture;
    }
    return out;
}

void MirrorDescription(CGleisDef& def) {
    const std::string& d = def.m_strDescription;
    std::string out;
    out.reserve(d.size() + 16);
    for (size_t i = 0; i < d.size(); ++i) {
        char c = d[i];
        out += c;
        if ((c != 'T' && c != 'D' && c != 'K') || i + 1 >= d.size())
            continue;
        char next = d[i + 1];
        if (next == '+') {
            out += '-';
            ++i;
        } else if (next == '-') {
            ++i;
        } else if (next == 'p' && i + 2 < d.size() && (d[i + 2] == '+' || d[i + 2] == '-')) {
            out += 'p';
            out += d[i + 2] == '+' ? '-' : '+';
            i += 2;
        } else if (next != 'p') {
            out += '-';
        }
    }
    def.m_strDescription = std::move(out);
    MirrorFreeCurve(def);
}

void MirrorFreeCurve(CGleisDef& def) {
    const std::string& d = def.m_strDescription;
    size_t f = d.find('F');
    if (f == std::string::npos)
        return;
    std::string_view rest = std::string_view(d).substr(f + 1);
    auto field = [&rest](double& value) {
        size_t comma = rest.find(',');
        if (comma == std::string_view::npos)
            return false;
        value = platform::Atof(rest.substr(0, comma));
        rest.remove_prefix(comma + 1);
        return true;
    };
    double count = 0, start = 0;
    if (!field(count) || !field(start))
        return;
    const double rounded = std::floor(count + 0.4);
    // Never more pairs than the text can hold: a broken count leaves the description alone.
    if (!(rounded >= 0 && rounded <= static_cast<double>(rest.size())))
        return;
    const int n = static_cast<int>(rounded);
    std::string out = FormatC("%sF%i,%.3f,", std::string_view(d).substr(0, f), n, -start);
    for (int i = 1; i < n; ++i) {
        double a = 0, b = 0;
        if (!field(a) || !field(b))
            return;
        out += FormatC("%.6f,%.4f,", -a, b);
    }
    out += rest;
    def.m_strDescription = std::move(out);
}

CFloatPoint FitBetweenPoints(CGleisDef& def, float x1, float y1, float x2, float y2) {
    const float h = std::hypot(x1 - x2, y1 - y2) / 2;
    const float angle = std::atan2(y1 - y2, x1 - x2) * kRadToDeg;
    std::string& d = def.m_strDescription;
    const size_t s = d.find('S');
    if (s == std::string::npos || s == 0) {
        d = FormatC("T%.4f,0,PTp,%.2f,D30,40,D-30,40,ZAL%.2f,D30,40,D-30,40,#\n", angle, h, h);
    } else {
        size_t comma = d.find(',', s + 1);
        std::string label = d.substr(s + 1, comma == std::string::npos ? std::string::npos : comma - s - 1);
        size_t hash = d.find('#', s);
        std::string rest = hash == std::string::npos ? std::string() : d.substr(hash + 1);
        float v = 0;
        std::string head;
        // An arc without angle has no radius: it is laid as the straight between the points.
        if (ScanC(d, "NT%*f,%*f,T%f,", &v) == 1 && std::fabs(v) > 1e-4f) {
            v = -2 * v;
            const float rad = h / std::sin(std::fabs(v) * kDegToRad / 2);
            if (!label.empty())
                label = FormatC("r=%.0f cm/l=%.0f cm", rad * 0.1f, rad * kPi * std::fabs(v) / 1800);
            head = FormatC("NT%.4f,%.2f,T%.4f,0,NTp,0,PR2,PK%.2f,%.2f,RZANTp-,9,Tp-,0,NS%s,#", angle, h,
                           -v / 2, v / 2, rad, label);
        } else {
            if (!label.empty())
                label = FormatC("%i cm", RoundInt(h * 0.2f));
            head = FormatC("T%.4f,0,Dp,%.2f,APNTp+,9,Tp-,0,NS%s,ZL%.2f,#", angle, h, label, h);
        }
        d = head + rest;
    }
    return CFloatPoint((x1 + x2) / 2, (y1 + y2) / 2);
}

int ParseAccessoryPositions(const CGleisDef& def, AccessoryTable& table) {
    std::string_view rest = def.m_strDescription;
    int count = 0;
    while (rest.size() >= 3) {
        size_t tilde = rest.find('~');
        if (tilde == std::string_view::npos)
            break;
        rest.remove_prefix(tilde + 1);
        int key = 0, alt = 0, slot = 0, kind = 0;
        float a1 = 0, dist = 0, a2 = 0;
        if (ScanC(rest, "%i,%i,%i,%i,%f,%f,%f,~", &key, &alt, &slot, &kind, &a1, &dist, &a2) == 7 &&
            count < kMaxAccessoryRecords) {
            table[static_cast<size_t>(count++)] = AccessoryRecord{
                static_cast<int16_t>(key), static_cast<int16_t>(alt), slot, kind, a1, dist, a2};
        }
    }
    return count;
}

std::string FormatAccessoryPositions(const AccessoryTable& table, int count) {
    std::string out = "~";
    for (int i = 0; i < std::clamp(count, 0, kMaxAccessoryRecords); ++i) {
        const AccessoryRecord& r = table[static_cast<size_t>(i)];
        out += FormatC("%i,%i,%i,%i,%.3f,%.3f,%.3f,~", r.nKey, r.nAltKey, r.nSlot, r.nKind, r.fAngle1,
                       r.fDistance, r.fAngle2);
    }
    return out;
}

std::string FormatSizeValue(const CGleisDef& def) {
    return FormatC("%.0f", def.GetStateCount() >= 3 ? def.m_fLength / 2 : def.m_fLength);
}

float GetTrackWidth(const CGleisDef& def) {
    int n = 0;
    if (ScanC(def.m_strDescription, "B%i,", &n) == 1)
        return static_cast<float>(n % 1000);
    return TheTrackApp().GetLibParam('c');
}

float GetPoleValue(const CGleisDef& def, bool second) {
    float a = 0, b = 0;
    int read = ScanC(def.m_strDescription, "NTp+,%f,S%f,", &a, &b);
    if (read < 2)
        b = 0;
    if (read < 1)
        a = 0;
    return second ? b : a;
}

bool GetMeasureLength(const CGleisDef& def, float& offset, float& length) {
    float a = 0, b = 0;
    if (ScanC(def.m_strDescription, "T%f,0,PTp,%f,", &a, &b) != 2)
        return false;
    offset = a;
    length = b;
    return true;
}
