/*
 * Turns the sizes chosen for a track or road piece into a shape string with its text, length and
 * end count, and adds the result to the symbol library. AddWizardSymbol runs the whole path: free
 * number, value check, build, insertion. BuildWizardPiece picks a builder by the code from
 * WizardKindCode, then appends a record of the input values to the shape, which ReadNeuparaRecord
 * can turn back into WizardValues. The builders check nothing themselves, so values have to pass
 * WizardValuesValid first. The codes also steer the record and the validation, so a new kind has
 * to be handled in each of these places.
 */
#include "track/library/wizard_pieces.h"

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"
#include "track/library/own_symbols.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"

#include <algorithm>
#include <cmath>

namespace {

// Angle times this factor times radius is an arc length: 30 degrees at radius 400 gives about
// 209.44.
constexpr float kWizardDegToRad = 0.01745329f;

// Zero-length straights and needless decimals out of a built description.
std::string Cleaned(std::string text) {
    // This step has to run before the decimals are trimmed: once L0.0, has become L0, the pattern
    // no longer matches. A longer straight such as L10.0, is not hit, because the pattern wants
    // the L directly before the 0.
    text = WizardReplaceAll(std::move(text), "L0.0,", "");
    text = WizardReplaceAll(std::move(text), ".00,", ",");
    return WizardReplaceAll(std::move(text), ".0,", ",");
}

std::string Text(unsigned id) {
    return platform::LoadString(id);
}

// Signed angle and signed half width of a turnout curve.
float Sigma(const WizardCurve& c) {
    // Direction 0 is a left turn and stays positive, so 15 degrees to the right becomes -15.
    return c.direction == 0 ? c.angle : -c.angle;
}
float Eta(const WizardCurve& c, int width) {
    // The sign is opposite to that of Sigma, so radius - Eta is the outer edge and radius + Eta
    // the inner edge for either direction. With width 40, radius 400 and a left turn, Eta is -20
    // and the edges lie at 420 and 380.
    return c.direction == 0 ? 0.5f * -width : 0.5f * width;
}

bool Finite(float f) {
    return std::isfinite(f);
}

bool CurveValid(const WizardCurve& c, int width) {
    // The radius must exceed half the width, otherwise the inner edge arc would have a zero or
    // negative radius. Straights before and after the arc may be zero; the angle may not, and it
    // is held unsigned with the turn given by direction alone.
    return Finite(c.angle) && Finite(c.radius) && Finite(c.before) && Finite(c.after) && c.angle > 0 &&
           c.radius > 0.5f * width && c.before >= 0 && c.after >= 0 && (c.direction == 0 || c.direction == 1);
}

} // namespace

std::string WizardReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty pattern would match at every position without moving forward, so the loop below
    // would never end.
    if (from.empty())
        return text;
    std::string out;
    std::size_t at = 0;
    // One pass from left to right: the search resumes behind each hit in the source text, so
    // inserted text is never searched again.
    for (std::size_t hit; (hit = text.find(from, at)) != std::string::npos; at = hit + from.size()) {
        out.append(text, at, hit - at);
        out.append(to);
    }
    out.append(text, at, std::string::npos);
    return out;
}

WizardPiece BuildWizardStraight(const WizardValues& v) {
    WizardPiece p;
    const float L = v.length;
    // The length is written as two halves, so 100 gives BL50.00 and AL50.00. This shape keeps its
    // decimals, as it goes through no trimming.
    p.shape = platform::FormatC("B%i,Dp+,b,BL%.2f,AL%.2f,BDp-,b,E*Tp+,b,Tp+,%.1f,Tp+,c,Tp+,%.1f,#", v.width,
                                L * 0.5f, L * 0.5f, L, L);
    if (v.road) {
        p.text = platform::FormatC(Text(IDS_WIZ_ROAD_STRAIGHT_TEXT), L);
        // The cast drops the fraction, so a length of 82.5 shows as 82.
        p.brief = platform::FormatC("St_%d/%i", v.width, static_cast<int>(L));
    } else {
        p.text = platform::FormatC(Text(IDS_WIZ_STRAIGHT_TEXT), L);
        p.brief = Text(IDS_WIZ_STRAIGHT_BRIEF);
    }
    p.length = L;
    p.variants = 0;
    p.ends = 2;
    return p;
}

// The arc is described by its centre line at radius r and two edges at r plus and r minus half the
// width. The angle is taken as positive, with no direction field, so the piece has one turning
// sense.
WizardPiece BuildWizardCurve(const WizardValues& v) {
    WizardPiece p;
    const float a = v.curveAngle, r = v.curveRadius, w = static_cast<float>(v.width);
    std::string shape = platform::FormatC("B%.0f,Dp+,b,PNK%.1f,%.1f,AZNBK%.2f,%.1f,BDp-,b,E*Tp+,b,Tp+,0,K%."
                                          "2f,%.1f,Tp+,c,Tp+,0,K%.2f,%.1f,#K%.2f,%.1f,>#",
                                          w, -a * 0.5f, r, -a, r, a, r + w * 0.5f, -a, r - w * 0.5f, a, r);
    shape = WizardReplaceAll(std::move(shape), ".00,", ",");
    p.shape = WizardReplaceAll(std::move(shape), ".0,", ",");
    if (v.road) {
        p.text = platform::FormatC(Text(IDS_WIZ_ROAD_CURVE_TEXT), r, a);
        p.brief = platform::FormatC("St_%d/%i-%i", v.width, static_cast<int>(r), static_cast<int>(a));
    } else {
        p.text = platform::FormatC(Text(IDS_WIZ_CURVE_TEXT), a, r);
        p.brief = Text(IDS_WIZ_CURVE_BRIEF);
    }
    p.length = a * kWizardDegToRad * r;
    p.variants = 1;
    p.ends = 2;
    return p;
}

// Combines a straight of length L with one branch made of a straight, an arc and another straight.
// One edge of the branch is written from the start (g11, s1, g12), the other from the far end
// (g12, -s1, g11), which is why the straights swap and the angle changes sign. The format
// arguments are purely positional, so any change to the string needs the same change in the list.
WizardPiece BuildWizardTurnout(const WizardValues& v) {
    WizardPiece p;
    const WizardCurve& c = v.first;
    const float L = v.length, s1 = Sigma(c), e1 = Eta(c, v.width), r1 = c.radius, g11 = c.before,
                g12 = c.after;
    p.shape = Cleaned(platform::FormatC(
        "B%.0f,Dp+,b,PBL%.2f,AL%.2f,BETp-,b,ZBL%.1f,K%.2f,%.1f,L%.1f,BDp-,b,E*Tp+,b,Tp+,%.1f,K%.2f,%.1f,L%."
        "1f,Tp+,c,"
        "PTp+,%.1f,K%.2f,%.1f,L%.1f,ZTp+,%.1f,Tp+,c,Tp+,%.1f,#L%.1f,>#L%.1f,K%.2f,%.1f,L%.1f,>#",
        static_cast<double>(v.width), L * 0.5f, L * 0.5f, g11, s1, r1, g12, g12, -s1, e1 + r1, g11, g11, s1,
        r1 - e1, g12, L, L, L, g12, -s1, r1, g11));
    p.text = platform::FormatC(
        Text(c.direction == 0 ? IDS_WIZ_TURNOUT_LEFT_TEXT : IDS_WIZ_TURNOUT_RIGHT_TEXT), c.angle, r1);
    p.brief = Text(IDS_WIZ_TURNOUT_BRIEF);
    // The length covers both routes, not just the longer one: a straight of 200 with a 30 degree
    // arc at radius 400 and no extra straights gives about 409.44.
    p.length = c.angle * kWizardDegToRad * r1 + L + g11 + g12;
    p.variants = 2;
    p.ends = 3;
    return p;
}

// Builds two branches, each with its own direction, straights and arc. The split angle phi is a
// whole number because it is printed without decimals; the rest, s1 - phi, keeps two. An angle of
// 15 splits into 7 and 8, and -15 into -8 and -7, since floor rounds downwards; the parts add up
// to s1 either way.
WizardPiece BuildWizardCurvedTurnout(const WizardValues& v) {
    WizardPiece p;
    const WizardCurve &c1 = v.first, &c2 = v.second;
    const float s1 = Sigma(c1), e1 = Eta(c1, v.width), r1 = c1.radius, g11 = c1.before, g12 = c1.after;
    const float s2 = Sigma(c2), e2 = Eta(c2, v.width), r2 = c2.radius, g21 = c2.before, g22 = c2.after;
    // The first curve is split so that the reference point lies in it.
    const float phi = std::floor(s1 * 0.5f);
    p.shape =
        Cleaned(platform::FormatC("B%.0f,Dp+,b,PBL%.1f,K%.0f,%.1f,AK%.2f,%.1f,L%.1f,BDp-,b,EZBL%.1f,K%.2f,%."
                                  "1f,L%.1f,BDp-,b,EZ*Dp+,b,Tp-,b,Tp+,"
                                  "%.1f,K%.2f,%.1f,L%.1f,Tp+,c,Tp+,%.1f,K%.2f,%.1f,L%.1f,ZTp-,b,Tp+,%.1f,K%."
                                  "2f,%.1f,L%.1f,Tp+,c,Tp+,%.1f,K%.2f,"
                                  "%.1f,L%.1f,#L%.1f,K%.2f,%.1f,L%.1f,>#L%.1f,K%.2f,%.1f,L%.1f,>#",
                                  static_cast<double>(v.width), g11, phi, r1, s1 - phi, r1, g12, g21, s2, r2,
                                  g22, g11, s1, r1 - e1, g12, g12, -s1, r1 + e1, g11, g21, s2, r2 - e2, g22,
                                  g22, -s2, e2 + r2, g21, g12, -s1, r1, g11, g22, -s2, r2, g21));
    std::string text;
    // Curves that turn to opposite sides are described by the first curve alone. For curves to the
    // same side the text takes both, with the second curve's radius and angle placed before the
    // first's.
    if (c1.direction != c2.direction)
        text = platform::FormatC(Text(IDS_WIZ_WYE_TEXT), r1, c1.angle);
    else
        text =
            platform::FormatC(Text(c1.direction == 0 ? IDS_WIZ_CURVED_LEFT_TEXT : IDS_WIZ_CURVED_RIGHT_TEXT),
                              r2, r1, c2.angle, c1.angle);
    p.text = WizardReplaceAll(std::move(text), ".0", "");
    p.brief = Text(IDS_WIZ_TURNOUT_BRIEF);
    p.length = c2.angle * kWizardDegToRad * r2 + g21 + g22 + c1.angle * kWizardDegToRad * r1 + g11 + g12;
    p.variants = 2;
    p.ends = 3;
    return p;
}

WizardPiece BuildWizardThreeWay(const WizardValues& v) {
    WizardPiece p;
    // The first curve always turns left, the second right.
    WizardCurve c1 = v.first, c2 = v.second;
    // The directions are forced on local copies, so the caller's values stay as they were and
    // whatever direction they hold has no effect here.
    c1.direction = 0;
    c2.direction = 1;
    const float L = v.length;
    const float s1 = Sigma(c1), e1 = Eta(c1, v.width), r1 = c1.radius, g11 = c1.before, g12 = c1.after;
    const float s2 = Sigma(c2), e2 = Eta(c2, v.width), r2 = c2.radius, g21 = c2.before, g22 = c2.after;
    p.shape = Cleaned(platform::FormatC("B%.0f,Dp+,b,PBL%.2f,AL%.2f,BDp-,b,EZBL%.1f,K%.2f,%.1f,L%.1f,BDp-,b,"
                                        "EZBL%.1f,K%.2f,%.1f,L%.1f,BDp-,b,EZ*Tp-,b,"
                                        "Tp+,%.1f,Tp+,c,Tp+,%.1f,ZDp+,b,Tp-,b,Tp+,%.1f,K%.1f,%.1f,L%.1f,Tp+,"
                                        "c,Tp+,%.1f,K%.1f,%.1f,L%.1f,ZTp-,b,Tp+,%."
                                        "1f,K%.1f,%.1f,L%.1f,Tp+,c,Tp+,%.1f,K%.1f,%.1f,L%.1f,#L%.1f,>#L%.1f,"
                                        "K%.2f,%.1f,L%.1f,>#L%.1f,K%.2f,%.1f,L%."
                                        "1f,>#",
                                        static_cast<double>(v.width), L * 0.5f, L * 0.5f, g11, s1, r1, g12,
                                        g21, s2, r2, g22, L, L, g11, s1, r1 - e1, g12, g12, -s1, r1 + e1, g11,
                                        g21, s2, r2 - e2, g22, g22, -s2, e2 + r2, g21, L, g12, -s1, r1, g11,
                                        g22, -s2, r2, g21));
    p.text = Text(IDS_WIZ_THREEWAY_TEXT);
    p.brief = Text(IDS_WIZ_TURNOUT_BRIEF);
    // s1 can stand in for the angle because the first curve is forced to the left and so is
    // positive. The second curve is negative as s2, so its unsigned angle is used instead.
    p.length = c2.angle * kWizardDegToRad * r2 + g21 + g22 + s1 * kWizardDegToRad * r1 + g11 + g12 + L;
    p.variants = 3;
    p.ends = 4;
    return p;
}

// Describes two straight tracks that cross at a given angle, with optional connecting arcs. Each
// track is split at the crossing point by the distances ds and dc, and the arcs are worked into a
// shape string that carries markers for them.
WizardPiece BuildWizardCrossing(const WizardValues& v) {
    WizardPiece p;
    const float Ls = v.crossStraight, Lc = v.crossTrack, ds = v.crossDistStraight, dc = v.crossDistTrack,
                al = v.crossAngle, w = static_cast<float>(v.width);
    // Two pairs of arms are compared: ds with the rest of the crossing track, and dc with the rest
    // of the straight one. m is the shorter arm of a pair, e the surplus of the distance and f the
    // surplus of the rest, so at least one of e and f is zero. With Ls 200, Lc 160, ds 110 and dc
    // 80, the first pair gives m1 80 and e1 30, the second m2 80 and f2 10.
    float e1, f1, m1, e2, f2, m2;
    if (const float c1 = Lc - dc; ds > c1) {
        e1 = ds - c1, f1 = 0, m1 = c1;
    } else {
        e1 = 0, f1 = c1 - ds, m1 = ds;
    }
    if (const float c2 = Ls - ds; dc > c2) {
        e2 = dc - c2, f2 = 0, m2 = c2;
    } else {
        e2 = 0, f2 = c2 - dc, m2 = dc;
    }
    // The markers _1_ to _4_ hold the places of the optional arcs. Each must be replaced below, by
    // an arc or by nothing, or it would stay in the finished shape.
    std::string shape = platform::FormatC("B%.0f,Dp+,b,BL%.1f,_1_L%.1f,PAT%.2f,%.1f,L%.1f,BETp-,b,ZBL%.1f,L%."
                                          "1f,BETp-,b,ZBT%.2f,%.1f,_2_L%.1f,BEDp-,b,*"
                                          "Tp+,b,_4_Tp+,%.1f,Tp+,c,Tp+,%.1f,Tp+,b,C0,0,0,Dp-,b,Tp+,b,_3_Tp-,%"
                                          ".1f,Tp-,c,Tp-,%.1f,#L%.1f,T%.2f,%.1f,>#L%"
                                          ".1f,>#L%.1f,T%.2f,%.1f,>#",
                                          w, e1, m1, al, m1, f1, m2, f2, al - 180.0f, m2, e2, Lc, Lc, Ls, Ls,
                                          Lc - dc, -al, ds, Ls, dc, 180.0f - al, ds);
    // An arc that turns by al and touches both tracks at distance m from the crossing point has
    // radius m / tan(al / 2). For 15 degrees and m 80 that is about 608. An angle of zero would
    // make the divisor zero, which WizardValuesValid rules out.
    const float t = std::tan(al * kWizardDegToRad * 0.5f);
    const int ck = v.crossingKind;
    // Kind 0 has no connecting arcs, 1 and 2 have one each, and 3 has both. Each side fills two
    // markers, one for the centre line and one for an edge that lies half a width further in.
    const bool above = ck == 1 || ck == 3, below = ck == 2 || ck == 3;
    shape = WizardReplaceAll(std::move(shape), "_1_",
                             above ? platform::FormatC("PK%.2f,%.1f,Z", al, m1 / t) : "");
    shape = WizardReplaceAll(std::move(shape), "_3_",
                             above ? platform::FormatC("PNTp-,%.1f,NK%.2f,%.1f,Z", e1, al, m1 / t - w * 0.5f)
                                   : "");
    shape = WizardReplaceAll(std::move(shape), "_2_",
                             below ? platform::FormatC("PTp,0,K%.2f,%.1f,Z", -al, m2 / t) : "");
    shape = WizardReplaceAll(std::move(shape), "_4_",
                             below ? platform::FormatC("PNTp+,%.1f,NK%.2f,%.1f,Z", e2, -al, m2 / t - w * 0.5f)
                                   : "");
    // Trimming waits until the markers are filled, so that the numbers in the arcs are shortened
    // too.
    shape = WizardReplaceAll(std::move(shape), "L0.0,", "");
    shape = WizardReplaceAll(std::move(shape), ".0,", ",");
    p.shape = WizardReplaceAll(std::move(shape), ".00,", ",");
    p.text = platform::FormatC(Text(ck == 0 ? IDS_WIZ_CROSSING_TEXT : IDS_WIZ_SLIP_TEXT), al);
    p.brief = Text(IDS_WIZ_CROSSING_BRIEF);
    p.length = Ls + Lc;
    p.variants = 3;
    p.ends = 4;
    return p;
}

// Builds a side road meeting a main road, either ending there with three ends or, with crossRoad
// set, passing through with four. The proportions follow the side width s: for 60, M is 84, and q
// and as are 12 each. The two corners and the mouth then fill the main road exactly, 12 + 60 + 12
// = 84.
WizardPiece BuildWizardJunction(const WizardValues& v) {
    WizardPiece p;
    // Integer division drops the half of an odd width, so the other part is always written as s -
    // hs: 61 splits into 30 and 31 and no unit is lost.
    const int s = v.sideWidth, hs = s / 2;
    const float w = static_cast<float>(v.width), A = 0.7f * s, M = 2 * A, q = (0.7f - 0.5f) * s, h = w * 0.5f;
    const float hsh = hs * 0.5f, as = A - s * 0.5f;
    std::string shape;
    if (!v.crossRoad) {
        shape = platform::FormatC(
            "B%i,B%.0f,PBL%.1f,BEZNL%.1f,ATp+,%.1f,NJB%i,BL%.1f,BEZNTp+,%.1f,Tp-,0,NBK90,%.1f,"
            "BNTp-,%i,Tp-,0,NBK90,%.1f,BZB%.0f,Dp-,b,Tp+,b,Tp-,0,K90,%.1f,Tp-,%i,Tp-,0,K90,%.1f,"
            "Tp-,c,Tp-,%.1f,#L%.1f,>#L%.1f,Tp-,%.1f,>#",
            s, w, M, M * 0.5f, h, hs, q, h - hsh, hsh + q, s - hs, hsh + q, w, as, s, as, M, M, h + q,
            M * 0.5f);
        p.variants = 2;
        p.ends = 3;
        p.text = platform::FormatC(Text(IDS_WIZ_JUNCTION_TEXT), v.width, s);
    } else {
        shape = platform::FormatC("B%i,B%.0f,PBL%.1f,BZNL%.1f,ATp+,%.1f,NEJB%i,BTp,%.1f,BNL%.1f,NBL%.1f,"
                                  "BEZNL%.1f,NEZNTp-,%.1f,Tp-,0,R2,Tp-,%."
                                  "1f,Tp-,0,NBK90,%.1f,BNTp-,%i,Tp-,0,NBK90,%.1f,BNRZB%.0f,Tp+,b,Tp+,0,NR2,"
                                  "Tp+,c,Tp+,0,K-90,%.1f,Tp+,%i,Tp+,"
                                  "0,K-90,%.1f,R#L%.1f,Tp-,%.1f,>#",
                                  s, w, M, M * 0.5f, h + q, hs, q, w, q, M, h - hsh, w - hs, hsh + q, s - hs,
                                  hsh + q, w, as, s, as, h + q, M * 0.5f);
        p.variants = 1;
        p.ends = 4;
        p.text = platform::FormatC(Text(IDS_WIZ_INTERSECTION_TEXT), v.width, s);
    }
    p.shape = Cleaned(std::move(shape));
    // The brief takes the first character of the text, so the text has to be set before this line.
    // An empty text gives a blank instead, as p.text[0] would hold no usable letter.
    p.brief = platform::FormatC("St_%d/%c%d", v.width, p.text.empty() ? ' ' : p.text[0], s);
    p.length = M * 2;
    return p;
}

int WizardKindCode(const WizardValues& v) {
    // Roads have three codes only: any road that is neither a straight nor a curve counts as 12, a
    // junction. Other pieces use their kind unchanged.
    if (v.road)
        return v.kind == kWizStraight ? 10 : v.kind == kWizCurve ? 11 : 12;
    return v.kind;
}

// Writes the input values in a fixed order of 20 fields. Fields that do not matter for the code
// stay zero, so leftovers from another kind are not stored. A straight of width 40 and length 100
// becomes NSneupara;0;40;100;0;0;W0;0;0;0;0;W0;0;0;0;K0;0;0;0;0;0;,N. Numbers are rounded to two
// decimals. ReadNeuparaRecord scans the same layout, so both formats must change together.
std::string WizardRecord(const WizardValues& v) {
    const int code = WizardKindCode(v);
    float L = 0, a = 0, r = 0, t1[4] = {}, t2[4] = {}, cr[5] = {};
    int d1 = 0, k = 0;
    auto takeFirst = [&] {
        t1[0] = v.first.angle, t1[1] = v.first.radius, t1[2] = v.first.before, t1[3] = v.first.after;
        d1 = v.first.direction;
    };
    auto takeSecond = [&] {
        t2[0] = v.second.angle, t2[1] = v.second.radius, t2[2] = v.second.before, t2[3] = v.second.after;
    };
    switch (code) {
    case 0:
    case 10:
        L = v.length;
        break;
    case 1:
    case 11:
        a = v.curveAngle, r = v.curveRadius;
        break;
    case 2:
        L = v.length;
        takeFirst();
        break;
    case 3:
    case 4:
        takeFirst();
        takeSecond();
        break;
    case 5:
        L = v.length;
        takeFirst();
        takeSecond();
        d1 = 0; // its first curve always turns left
        break;
    case 6:
        k = v.crossingKind;
        cr[0] = v.crossStraight, cr[1] = v.crossTrack, cr[2] = v.crossDistStraight, cr[3] = v.crossDistTrack,
        cr[4] = v.crossAngle;
        break;
    case 12:
        // Junctions have no fields of their own: the side width goes into the slot for the first
        // direction and crossRoad into the one after K. ReadNeuparaRecord undoes this for code 12.
        d1 = v.sideWidth;
        k = v.crossRoad;
        break;
    }
    std::string record = platform::FormatC("NSneupara;%i;%i;%.2f;%.2f;%.2f;W%.2f;%.2f;%.2f;%.2f;%i;W%.2f;%."
                                           "2f;%.2f;%.2f;K%i;%.2f;%.2f;%.2f;%.2f;%.2f;,N",
                                           code, v.width, L, a, r, t1[0], t1[1], t1[2], t1[3], d1, t2[0],
                                           t2[1], t2[2], t2[3], k, cr[0], cr[1], cr[2], cr[3], cr[4]);
    return WizardReplaceAll(std::move(record), ".00;", ";");
}

void AppendNeuparaRecord(WizardPiece& piece, std::string_view record) {
    // Trimming again leaves a record from WizardRecord unchanged, and shortens one that still has
    // its decimals.
    piece.shape += WizardReplaceAll(std::string(record), ".00;", ";");
}

WizardPiece BuildWizardPiece(const WizardValues& v) {
    WizardPiece p;
    switch (WizardKindCode(v)) {
    case 0:
    case 10:
        p = BuildWizardStraight(v);
        break;
    case 1:
    case 11:
        p = BuildWizardCurve(v);
        break;
    case 2:
        p = BuildWizardTurnout(v);
        break;
    case 3:
    case 4:
        p = BuildWizardCurvedTurnout(v);
        break;
    case 5:
        p = BuildWizardThreeWay(v);
        break;
    case 6:
        p = BuildWizardCrossing(v);
        break;
    default:
        p = BuildWizardJunction(v);
        break;
    }
    // Appended after the builder has finished its own trimming, so the record closes the shape
    // string.
    AppendNeuparaRecord(p, WizardRecord(v));
    return p;
}

// Finds the first record in a description and rebuilds the values from it. The result is empty
// when there is no record, a field fails to convert, a number is not finite, or the code or width
// is out of range. Angles, radii, directions and the crossing kind are not checked against limits
// here; WizardValuesValid does that.
std::optional<WizardValues> ReadNeuparaRecord(std::string_view description) {
    const std::size_t at = description.find("NSneupara;");
    if (at == std::string_view::npos)
        return std::nullopt;
    int code = 0, width = 0, d1 = 0, k = 0;
    float L = 0, a = 0, r = 0, t1[4] = {}, t2[4] = {}, cr[5] = {};
    const int read = platform::ScanC(
        description.substr(at), "NSneupara;%i;%i;%f;%f;%f;W%f;%f;%f;%f;%i;W%f;%f;%f;%f;K%i;%f;%f;%f;%f;%f;,N",
        {&code,  &width, &L,     &a,     &r, &t1[0], &t1[1], &t1[2], &t1[3], &d1,
         &t2[0], &t2[1], &t2[2], &t2[3], &k, &cr[0], &cr[1], &cr[2], &cr[3], &cr[4]});
    // Fewer than 20 converted fields means a damaged or cut record, and none of it is used.
    if (read != 20)
        return std::nullopt;
    // C number scanning accepts words such as nan and inf, so a successful conversion does not yet
    // mean a usable number.
    for (float f :
         {L, a, r, t1[0], t1[1], t1[2], t1[3], t2[0], t2[1], t2[2], t2[3], cr[0], cr[1], cr[2], cr[3], cr[4]})
        if (!Finite(f))
            return std::nullopt;
    if (!((code >= 0 && code <= 6) || (code >= 10 && code <= 12)) || width <= 0)
        return std::nullopt;
    WizardValues v;
    // The tens digit marks a road and the units digit is the kind: 11 gives kind 1 with road 1.
    // Code 12 gives kind 2 with road 1, which WizardKindCode maps to 12 again.
    v.kind = code % 10;
    v.road = code / 10;
    v.width = width;
    v.length = L;
    v.curveAngle = a;
    v.curveRadius = r;
    if (code == 12) {
        v.sideWidth = d1;
        v.crossRoad = k;
    } else {
        v.first = {t1[0], t1[1], t1[2], t1[3], d1};
        // The record has no slot for the second curve's direction, so it is set to 0.
        v.second = {t2[0], t2[1], t2[2], t2[3], 0};
        v.crossingKind = k;
    }
    v.crossStraight = cr[0], v.crossTrack = cr[1], v.crossDistStraight = cr[2], v.crossDistTrack = cr[3],
    v.crossAngle = cr[4];
    return v;
}

// Checks only the values that the selected kind uses, so unused fields may hold anything. A
// straight of length 0 passes here and is turned down later by the length check in
// AddWizardSymbol.
bool WizardValuesValid(const WizardValues& v) {
    if (v.width <= 0)
        return false;
    switch (WizardKindCode(v)) {
    case 0:
    case 10:
        return Finite(v.length) && v.length >= 0;
    case 1:
    case 11:
        return Finite(v.curveAngle) && Finite(v.curveRadius) && v.curveAngle > 0 &&
               v.curveRadius > 0.5f * v.width;
    case 2:
        return Finite(v.length) && v.length >= 0 && CurveValid(v.first, v.width);
    case 3:
    case 4:
        return CurveValid(v.first, v.width) && CurveValid(v.second, v.width);
    case 5:
        return Finite(v.length) && v.length >= 0 && CurveValid(v.first, v.width) &&
               CurveValid(v.second, v.width);
    case 6: {
        const float values[] = {v.crossStraight, v.crossTrack, v.crossDistStraight, v.crossDistTrack,
                                v.crossAngle};
        for (float f : values)
            if (!Finite(f) || f < 0)
                return false;
        // Both limits of the angle are excluded because the arc radius is divided by the tangent
        // of half the angle, which is zero at 0 and has no finite value at 180.
        return v.crossAngle > 0 && v.crossAngle < 180 && v.crossingKind >= 0 && v.crossingKind <= 3;
    }
    default:
        // Codes without a case of their own end up here, just as BuildWizardPiece sends them to
        // the junction builder.
        return v.sideWidth > 0;
    }
}

// Rounding rather than cutting off matters because floats often lie just below the decimal they
// stand for: 0.29 is held as about 0.28999999 and would otherwise give 28 instead of 29. Values
// that are not finite give 0.
int WizardToHundredths(float value) {
    if (!Finite(value))
        return 0;
    const double h = std::round(static_cast<double>(value) * 100.0);
    // Out-of-range values are held at the int limits, since converting a double that does not fit
    // into an int is undefined. The lower limit is written as a difference because 2147483648 is
    // no int literal.
    return h >= 2147483647.0 ? 2147483647 : h <= -2147483648.0 ? -2147483647 - 1 : static_cast<int>(h);
}

float WizardFromHundredths(int hundredths) {
    return static_cast<float>(hundredths * 0.01);
}

// Takes the shape, length, ends and variants from the piece, but the names and text from the
// fields; the piece's own text and brief are not used here. Commas in the brief, item number and
// model file become spaces, while those in the text stay. The size is held between 1 and 20 and
// counts in tenths, so 10 gives 1.0 and 25 gives 2.0.
std::unique_ptr<CGleisDef> MakeWizardSymbol(uint16_t key, const WizardPiece& piece,
                                            const WizardSymbolFields& fields) {
    auto noCommas = [](std::string s) {
        std::replace(s.begin(), s.end(), ',', ' ');
        return s;
    };
    auto def = std::make_unique<CGleisDef>(
        key, noCommas(fields.brief), noCommas(fields.itemNumber), noCommas(fields.modelFile), "A",
        static_cast<float>(std::clamp(fields.size, 1, 20)) * 0.1f, piece.length, 0.0f, fields.text + "\n",
        piece.shape + "\n", piece.ends, piece.variants, 0, 0, 0);
    def->m_bHas3D = 1;
    return def;
}

// Each failure shows its own message and returns null before the list is touched. A free number of
// 0 means that none is left. On success the list takes over the symbol, and the returned pointer
// only refers to it, so the caller must not delete it.
CGleisDef* AddWizardSymbol(CTrackAppBase& app, const WizardValues& values, const WizardSymbolFields& fields,
                           int insertAt) {
    const uint16_t key = app.FindFreeOwnNumber();
    if (key == 0) {
        platform::ShowMessage(IDS_SYMBOL_MEMORY_FULL, platform::MB_OK);
        return nullptr;
    }
    if (!WizardValuesValid(values)) {
        platform::ShowMessage(IDS_WIZ_VALUE_INVALID, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return nullptr;
    }
    const WizardPiece piece = BuildWizardPiece(values);
    if (!(piece.length != 0)) {
        platform::ShowMessage(IDS_WIZ_LENGTH_ZERO, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return nullptr;
    }
    CGleisList& list = app.GetGleisList();
    // A negative position means that the caller has no preference, and the index from
    // GetKey999Index is used.
    const int at = insertAt < 0 ? GetKey999Index(list) : insertAt;
    CGleisDef* def = list.InsertAt(at, MakeWizardSymbol(key, piece, fields));
    app.m_bOwnSymbolsModified = true;
    // Runs after the insertion so that the rebuilt maps can take in the new symbol.
    app.RebuildSymbolMaps();
    return def;
}
