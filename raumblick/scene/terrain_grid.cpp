/*
 * Builds a terrain surface as a grid of heights from lines marked on it. MarkLinie rasters lines
 * into points through SetGitterHoehe, CalcGelaende works out the remaining points and smooths,
 * OrientDreiecke picks each cell's diagonal, and GetHoehe interpolates on the resulting triangles.
 * Lines and segment heights must be in before CalcGelaende reads them, and OrientDreiecke belongs
 * after it because it compares finished heights. The functions at the end use no grid: they cut
 * polygons into triangles and look up area heights in a point table.
 */
#include "raumblick/scene/terrain_grid.h"

#include "raumblick/scene/tr3_reader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>

namespace raumblick {

namespace {

constexpr int kDirections = 120;
constexpr int kRadii = 120;
constexpr int kDistanceReach = 4;

// Half to even, as the floating-point unit rounds.
int RoundEven(double v) {
    if (!(v > -2.0e9 && v < 2.0e9))
        return v > 0 ? INT_MAX : INT_MIN;
    return static_cast<int>(std::nearbyint(v));
}

// Truncates towards zero; far beyond any grid (and NaN) gives +-1e9, so the cell arithmetic on
// the result cannot overflow.
int Truncate(double v) {
    constexpr double kFar = 1.0e9;
    if (!(v > -kFar))
        return -static_cast<int>(kFar);
    if (!(v < kFar))
        return static_cast<int>(kFar);
    return static_cast<int>(v);
}

} // namespace

GridSetup GridSetupFromHeader(const Tr3Header& header, bool embedded) {
    GridSetup s;
    // Extents of a broken header may not fit an int; the grid refuses them as too large.
    auto extent = [](int lo, int hi) {
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(hi) - lo, 0, INT_MAX / 2));
    };
    s.planWidth = extent(header.minX, header.maxX);
    s.planDepth = extent(header.minY, header.maxY);
    s.sizeFactor = header.gaugeRatio;
    s.detail = header.detail;
    s.roughness = header.roughness;
    s.embedded = embedded;
    s.secondSurfaceHeight = static_cast<float>(header.surfaceHeight[1]) * header.gaugeRatio;
    return s;
}

TerrainGrid::TerrainGrid(const GridSetup& setup, uint32_t seed) : m_fMinHoehe(FLT_MAX), m_random(seed) {
    m_iDetail = setup.detail == 2 ? 2 : 1;
    m_fDetail = static_cast<float>(m_iDetail);
    m_fGroesse = std::isfinite(setup.sizeFactor) ? setup.sizeFactor : 1.0f;
    // A cell of at least one plan unit: a tiny or broken size factor must not divide by zero.
    const double raster = static_cast<double>(m_fGroesse) / m_fDetail * 20.0;
    m_iRaster = raster >= 1.0 ? (raster < 1.0e6 ? static_cast<int>(raster) : 1'000'000) : 1;
    // Five extra points leave a border of two on each side: extent 1000 on a raster of 20 gives
    // 1010 / 20 + 5 = 55. At detail 2 the number is made odd, so that each odd point has even
    // neighbours on both sides, as FillOddPoints needs.
    auto count = [&](int extent) {
        long long n = (std::max(extent, 0) + static_cast<long long>(m_iRaster / 2)) / m_iRaster + 5;
        if (m_iDetail == 2)
            n = n / 2 * 2 + 1;
        return n;
    };
    const long long columns = count(setup.planWidth);
    const long long rows = count(setup.planDepth);
    if (columns * rows > kMaxGridPoints)
        throw Tr3Error("the plan needs a terrain grid of " + std::to_string(columns) + " x " +
                       std::to_string(rows) + " points, more than the " + std::to_string(kMaxGridPoints) +
                       " the 3D view can hold");
    m_iX = static_cast<int>(columns);
    m_iY = static_cast<int>(rows);
    m_fRauheit = m_fGroesse / (m_fDetail * m_fDetail) * static_cast<float>(setup.roughness) / 32767.0f;
    m_secondSurface = setup.secondSurfaceHeight;
    m_fixedHalfWidth = setup.fixedHalfWidth;
    const std::size_t points = static_cast<std::size_t>(m_iX) * static_cast<std::size_t>(m_iY);
    m_pfHoehe.assign(points, setup.embedded ? kEmbeddedStartHeight : kUnknownHeight);
    m_pbZellArt.assign(points, kCellFree);
    m_piDiagonale.assign(static_cast<std::size_t>(m_iX - 1) * static_cast<std::size_t>(m_iY - 1), 0);
}

// CalcHoehe derives from this minimum the height above which surface points count. With no segment
// noted it stays at FLT_MAX.
void TerrainGrid::NoteSegmentHeight(float z1) {
    m_fMinHoehe = std::min(m_fMinHoehe, z1);
}

// Settles which of two marks on one point wins. A surface gives way to a barrier or a fixed height
// and otherwise keeps the higher value; of two fixed heights the lower stays; a barrier keeps its
// kind. Fixed marks of 10 and 8 leave 8, surfaces of 10 and 12 leave 12. Returns the kind
// afterwards, or 0 outside the grid.
uint8_t TerrainGrid::SetGitterHoehe(int column, int row, float height, uint8_t kind) {
    if (!Inside(column, row))
        return 0;
    const int i = Index(column, row);
    uint8_t& ek = m_pbZellArt[i];
    float& eh = m_pfHoehe[i];
    switch (ek) {
    case kCellFree:
        eh = height;
        ek = kind;
        break;
    case kCellBarrier:
        // A barrier at or below kBarrierCodeLimit carries a coded height, which a fixed height
        // must not overwrite.
        if (kind == kCellFixed && eh < height && eh > kBarrierCodeLimit)
            eh = height;
        break;
    case kCellSurface:
        if (kind == kCellBarrier || kind == kCellFixed || eh < height) {
            eh = height;
            ek = kind;
        }
        break;
    default:
        // The barrier takes over the kind, but the fixed height stays underneath unless the
        // barrier brings a coded height of its own.
        if (kind == kCellBarrier) {
            ek = kCellBarrier;
            if (height <= kBarrierCodeLimit)
                eh = height;
        } else if (kind == kCellFixed && eh > height) {
            eh = height;
        }
        break;
    }
    return ek;
}

// Draws the line as parallel walks shifted sideways from -w to w. Heights run from z at the first
// end to z + dz at the second, and a point beside the line gets the height of the place level with
// it.
void TerrainGrid::MarkLinie(int x1, int y1, int x2, int y2, float z, float dz, uint8_t type) {
    if (x1 == x2 && y1 == y2)
        return;
    float w = 0;
    uint8_t kind = type;
    if (type == kLineNarrowFixed) {
        kind = kCellFixed;
    } else if (type != kCellBarrier) {
        if (m_wBreitenCode == 0) {
            w = static_cast<float>(m_iRaster) * m_fDetail * 1.25f;
        } else if (m_wBreitenCode == 1) {
            w = m_fixedHalfWidth;
        } else {
            // The width is rounded to half cells: code 40 on a raster of 20 gives m = 4 and w = 20
            // * 0.25 * 4 = 20, half of 40. Codes that differ by 10000 have the same width.
            int m = RoundEven(2.0 * (m_wBreitenCode % 10000) / m_iRaster);
            if (m == 0)
                m = 1;
            w = static_cast<float>(m_iRaster) * 0.25f * static_cast<float>(m);
        }
    }
    const long long dx = static_cast<long long>(x1) - x2;
    const long long dy = static_cast<long long>(y1) - y2;
    const double len = std::hypot(static_cast<double>(dx), static_cast<double>(dy));
    const double ux = static_cast<double>(dx) / len;
    const double uy = static_cast<double>(dy) / len;
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    // The walk starts at (wx, wy) and takes wdx + wdy steps; heights still follow the whole line.
    long long wx = x1;
    long long wy = y1;
    long long adx = dx < 0 ? -dx : dx;
    long long ady = dy < 0 ? -dy : dy;
    const double margin = static_cast<double>(w) + 3.0 * m_iRaster;
    const double lowX = -2.0 * m_iRaster - margin, highX = (m_iX - 3.0) * m_iRaster + margin;
    const double lowY = -2.0 * m_iRaster - margin, highY = (m_iY - 3.0) * m_iRaster + margin;
    if (static_cast<double>(adx + ady) > 2.0 * ((highX - lowX) + (highY - lowY))) {
        // Far longer than the grid (a broken record): walk only the part over the grid, so that
        // the walk's length stays bounded by the grid's size.
        double s0 = 0, s1 = 1;
        // ex and ey point from the first end to the second, against dx and dy; s0 to s1 is the
        // part kept, as fractions of the line. Each clip narrows it for one border.
        const double ex = -static_cast<double>(dx), ey = -static_cast<double>(dy);
        auto clip = [&](double p, double q) { // keeps p * s <= q
            if (p == 0)
                return q >= 0;
            const double s = q / p;
            if (p < 0)
                s0 = std::max(s0, s);
            else
                s1 = std::min(s1, s);
            return s0 <= s1;
        };
        if (!clip(-ex, x1 - lowX) || !clip(ex, highX - x1) || !clip(-ey, y1 - lowY) || !clip(ey, highY - y1))
            return;
        wx = static_cast<long long>(std::floor(x1 + s0 * ex));
        wy = static_cast<long long>(std::floor(y1 + s0 * ey));
        adx = dx == 0 ? 0 : static_cast<long long>(std::ceil(std::fabs((s1 - s0) * ex))) + 1;
        ady = dy == 0 ? 0 : static_cast<long long>(std::ceil(std::fabs((s1 - s0) * ey))) + 1;
    }
    // Half a cell between the shifted copies, but never less than one unit.
    const float step = static_cast<float>(std::max(1, m_iRaster / 2));
    const double raster = m_iRaster;
    int lastGx = INT_MIN;
    int lastGy = INT_MIN;
    // The added 1 lets the last copy at o = w take part: with w = 25 and step 10 the copies lie at
    // -25, -15, -5, 5, 15 and 25. With w = 0 there is one walk.
    for (float o = -w; o < w + 1; o += step) {
        long long x = Truncate(static_cast<double>(wx) + o * uy);
        long long y = Truncate(static_cast<double>(wy) - o * ux);
        long long err = adx - ady;
        for (long long n = 0; n < adx + ady; ++n) {
            // Each turn moves one unit in x or in y, never both, so adx + ady turns cover the line
            // and the path has no diagonal leaps.
            if (2 * err > -ady) {
                x += sx;
                err -= ady;
            } else {
                y += sy;
                err += adx;
            }
            const int gx = RoundEven(static_cast<double>(x) / raster);
            const int gy = RoundEven(static_cast<double>(y) / raster);
            if (gx == lastGx && gy == lastGy)
                continue;
            lastGx = gx;
            lastGy = gy;
            const double px = static_cast<double>(gx) * raster;
            const double py = static_cast<double>(gy) * raster;
            const double t = ((x1 - px) * ux + (y1 - py) * uy) / len;
            const float h = z + dz * static_cast<float>(t);
            // Columns run with x and rows against y: the plan's origin lies at column 2, row m_iY
            // - 3.
            if (gx > INT_MIN + 2 && gy < INT_MAX - m_iY)
                SetGitterHoehe(gx + 2, m_iY - 3 - gy, h, kind);
        }
    }
}

void TerrainGrid::BuildTables() {
    m_iRichtungSpalte.assign(kDirections * kRadii, 0);
    m_iRichtungZeile.assign(kDirections * kRadii, 0);
    const float step = 6.2831f / kDirections;
    for (int q = 0; q < kDirections; ++q) {
        const float a = static_cast<float>(q) * step;
        for (int r = 1; r < kRadii; ++r) {
            m_iRichtungSpalte[q * kRadii + r] = RoundEven(std::sin(a) * r);
            m_iRichtungZeile[q * kRadii + r] = RoundEven(std::cos(a) * r);
        }
    }
    std::fill(std::begin(m_fGewicht), std::end(m_fGewicht), 0.0f);
    // The largest index CalcHoehe reads is 119 + 4 * 2 = 127, at detail 2.
    for (int r = 1; r <= 4 * m_iDetail + 119 && r < 128; ++r)
        m_fGewicht[r] = static_cast<float>(1.0 / std::pow(r, 1.4));
}

// Gives each point the distance to the nearest marked one, so CalcHoehe can jump over free ground.
// It must run after the last mark: a line marked later could be leapt over.
void TerrainGrid::BuildDistanceMap() {
    // Chebyshev distance, capped at the reach: first along each row, then across the rows.
    const int none = kDistanceReach + 1;
    std::vector<uint8_t> along(m_pbZellArt.size(), static_cast<uint8_t>(none));
    for (int row = 0; row < m_iY; ++row) {
        int last = INT_MIN / 2;
        for (int c = 0; c < m_iX; ++c) {
            if (m_pbZellArt[Index(c, row)] != kCellFree)
                last = c;
            along[Index(c, row)] = static_cast<uint8_t>(std::min(none, c - last));
        }
        last = INT_MAX / 2;
        for (int c = m_iX - 1; c >= 0; --c) {
            if (m_pbZellArt[Index(c, row)] != kCellFree)
                last = c;
            uint8_t& d = along[Index(c, row)];
            d = static_cast<uint8_t>(std::min<int>(d, std::min(none, last - c)));
        }
    }
    m_pbAbstand.assign(m_pbZellArt.size(), static_cast<uint8_t>(kDistanceReach));
    for (int row = 0; row < m_iY; ++row) {
        for (int c = 0; c < m_iX; ++c) {
            int best = kDistanceReach;
            for (int dr = -kDistanceReach; dr <= kDistanceReach; ++dr) {
                const int r = row + dr;
                if (r < 0 || r >= m_iY)
                    continue;
                const int h = along[Index(c, r)];
                // A mark 2 columns and 3 rows away counts as max(2, 3) = 3.
                if (h <= kDistanceReach)
                    best = std::min(best, std::max(h, dr < 0 ? -dr : dr));
            }
            m_pbAbstand[Index(c, row)] = static_cast<uint8_t>(best);
        }
    }
}

// Sends rays out from the point and averages the heights they meet first, weighted so that near
// ones count more. This is repeated with a rising limit that shuts out lower surfaces, and the
// highest result is returned. Needs the tables and the distance map.
float TerrainGrid::CalcHoehe(int column, int row, int detail) {
    const int own = Index(column, row);
    const uint8_t k0 = m_pbZellArt[own];
    const float h0 = m_pfHoehe[own];
    if (k0 == kCellFixed)
        return h0;
    if (k0 == kCellBarrier && h0 != kUnknownHeight)
        return h0;
    // At detail 2 the odd points are left to FillOddPoints, so only about a quarter of the grid is
    // computed by rays.
    if (k0 != kCellBarrier && detail == 2 && (column % 2 != 0 || row % 2 != 0))
        return kUnknownHeight;
    const int reach = 60 * detail;
    const int dirStep = static_cast<long long>(m_iX) * m_iY <= 40000 ? 2 : 4;
    float best = kUnknownHeight;
    float limit = m_fMinHoehe + m_secondSurface - 1.0f;
    for (;;) {
        float sumW = 0;
        float sumWH = 0;
        int highCount = 0;
        float highSum = 0;
        float value;
        if (k0 == kCellSurface && h0 > limit) {
            value = h0;
            highCount = 1;
            highSum = h0;
        } else {
            // Varies the directions from point to point. The draw uses up a random number, so the
            // order in which points are visited affects the result for a given seed.
            const int q0 = m_random.Next() * dirStep / 32767;
            for (int q = q0; q < kDirections; q += dirStep) {
                const int* dc = &m_iRichtungSpalte[q * kRadii];
                const int* drow = &m_iRichtungZeile[q * kRadii];
                int r = 1;
                while (r < reach) {
                    const int c = column + dc[r];
                    const int rr = row + drow[r];
                    if (!Inside(c, rr))
                        break;
                    const int i = Index(c, rr);
                    // No mark lies closer than m, and a unit of radius moves the ray by about one
                    // point at most in each axis, so the jump can land on the nearest mark but
                    // does not leap far past it.
                    if (const int m = m_pbAbstand[i]; m > 0) {
                        r += m;
                        continue;
                    }
                    const uint8_t k = m_pbZellArt[i];
                    const float h = m_pfHoehe[i];
                    if (k == kCellBarrier) {
                        // A coded height counts as if it lay 4 * detail points farther off: at
                        // detail 1 and r = 3 it has the weight of radius 7.
                        if (h < kBarrierCodeLimit) {
                            const float w = m_fGewicht[r + 4 * detail];
                            sumW += w;
                            sumWH += w * (h + kBarrierCodeOffset);
                            break;
                        }
                        // Other barriers stop the ray without a height. A point that is a barrier
                        // itself looks past barriers at radius 1 and 2, or its own line would
                        // close it in.
                        if (r < 3 && k0 == kCellBarrier) {
                            ++r;
                            continue;
                        }
                        break;
                    }
                    if (k == kCellFixed || (k == kCellSurface && h > limit)) {
                        const float w = m_fGewicht[r];
                        sumW += w;
                        sumWH += w * h;
                        if (k == kCellSurface) {
                            ++highCount;
                            highSum += h;
                        }
                        break;
                    }
                    ++r;
                }
            }
            value = sumW > 0.00001f ? sumWH / sumW : kUnknownHeight;
        }
        best = std::max(best, value);
        if (highCount == 0)
            return best;
        // With surfaces of 20 and 60 met once each, the limit goes to 40 + 10 = 50; the next pass
        // counts only the 60 and goes to 70, and the third counts none and ends.
        const float next = highSum / static_cast<float>(highCount) + 10.0f;
        if (!(next > limit)) // heights so large that adding 10 no longer raises the threshold
            return best;
        limit = next;
    }
}

bool TerrainGrid::CalcGelaende(GridProgress& progress) {
    BuildTables();
    progress.Begin(m_iY, kCalculateLandscapeText);
    BuildDistanceMap();
    // Results go into a copy, so the rays read the surface heights as marked, and a cancelled run
    // leaves m_pfHoehe as it was.
    std::vector<float> next = m_pfHoehe;
    for (int row = 0; row < m_iY; ++row) {
        if (!progress.Step()) {
            m_pbAbstand.clear();
            return false;
        }
        for (int c = 0; c < m_iX; ++c) {
            const float v = CalcHoehe(c, row, m_iDetail);
            const int i = Index(c, row);
            next[i] = std::max(m_pfHoehe[i], v);
            m_fMaxHoehe = std::max(m_fMaxHoehe, v);
        }
    }
    m_pfHoehe.swap(next);
    // Must come before the distance map is dropped, because FillOddPoints can fall back on
    // CalcHoehe.
    if (m_iDetail == 2)
        FillOddPoints();
    m_pbAbstand.clear();
    m_pbAbstand.shrink_to_fit();
    Smooth();
    return true;
}

// Gives an odd point the mean of its even neighbours: four corners when both indices are odd,
// otherwise two. Those neighbours are not written here, so no mean builds on another. An unknown
// neighbour leaves the point as it is.
void TerrainGrid::FillOddPoints() {
    for (int row = 0; row < m_iY; ++row) {
        for (int c = 0; c < m_iX; ++c) {
            const bool oddC = c % 2 != 0;
            const bool oddR = row % 2 != 0;
            if (!oddC && !oddR)
                continue;
            const uint8_t k = m_pbZellArt[Index(c, row)];
            if (k == kCellFixed || k == kCellBarrier)
                continue;
            int around[4][2];
            int n = 0;
            if (oddC && oddR) {
                for (int dr : {-1, 1})
                    for (int dc : {-1, 1})
                        around[n][0] = c + dc, around[n][1] = row + dr, ++n;
            } else if (oddC) {
                around[0][0] = c - 1, around[0][1] = row;
                around[1][0] = c + 1, around[1][1] = row;
                n = 2;
            } else {
                around[0][0] = c, around[0][1] = row - 1;
                around[1][0] = c, around[1][1] = row + 1;
                n = 2;
            }
            bool unknown = false;
            float sum = 0;
            int used = 0;
            for (int j = 0; j < n; ++j) {
                if (!Inside(around[j][0], around[j][1]))
                    continue;
                const float h = Height(around[j][0], around[j][1]);
                if (h == kUnknownHeight) {
                    unknown = true;
                    break;
                }
                // Coded barrier heights stay out of the mean. If nothing else is left, rays at
                // detail 1 decide.
                if (h > kBarrierCodeLimit) {
                    sum += h;
                    ++used;
                }
            }
            if (unknown)
                continue;
            m_pfHoehe[Index(c, row)] = used > 0 ? sum / static_cast<float>(used) : CalcHoehe(c, row, 1);
        }
    }
}

// Replaces each known height that is not fixed by the mean of itself and its known neighbours,
// less a random amount. It works in place, so the left and upper neighbours are already smoothed.
// A 10 beside 20, 10 and 10 becomes 50 / 4 = 12.5 before the roughness.
void TerrainGrid::Smooth() {
    static constexpr int kAround[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (int row = 0; row < m_iY; ++row) {
        for (int c = 0; c < m_iX; ++c) {
            const int i = Index(c, row);
            const float h = m_pfHoehe[i];
            if (!(h > kUnknownHeight) || m_pbZellArt[i] == kCellFixed)
                continue;
            float sum = h;
            int n = 1;
            for (const auto& d : kAround) {
                if (!Inside(c + d[0], row + d[1]))
                    continue;
                const float nh = Height(c + d[0], row + d[1]);
                if (nh > kUnknownHeight) {
                    sum += nh;
                    ++n;
                }
            }
            m_pfHoehe[i] = sum / static_cast<float>(n) - static_cast<float>(m_random.Next()) * m_fRauheit;
        }
    }
}

// Takes the flatter of a cell's left and right sides; of the two corners opposite, the one nearer
// to that side's middle height gets the diagonal. With a = lc = 0, b = 1 and d = 5 the left side
// is flatter, b is nearer to 0, and flag 1 joins lc to b.
void TerrainGrid::OrientDreiecke() {
    for (int row = 0; row + 1 < m_iY; ++row) {
        for (int c = 0; c + 1 < m_iX; ++c) {
            const float a = Height(c, row);
            const float b = Height(c + 1, row);
            const float lc = Height(c, row + 1);
            const float d = Height(c + 1, row + 1);
            int flag;
            if (std::fabs(lc - a) < std::fabs(b - d)) {
                const float m = (a + lc) / 2;
                flag = std::fabs(b - m) < std::fabs(d - m) ? 1 : 0;
            } else {
                const float m = (b + d) / 2;
                flag = std::fabs(a - m) > std::fabs(lc - m) ? 1 : 0;
            }
            int& cell = m_piDiagonale[row * (m_iX - 1) + c];
            // Only bit 0 changes, so a ballast mark set earlier survives.
            cell = (cell & ~1) | flag;
        }
    }
}

// ---- ballast between tracks ----
void TerrainGrid::MarkBallastCell(float x, float y) {
    const int raster = m_iRaster;
    const int row =
        std::clamp(Truncate(static_cast<double>(m_iY - 2) * raster - y - 1) / raster, 1, m_iY - 1);
    const int column = std::clamp(Truncate(x) / raster + 2, 0, m_iX - 2);
    m_piDiagonale[(row - 1) * (m_iX - 1) + column] |= 2;
}

// Finds the cell and the place in it, then interpolates on the triangle that holds the point. With
// raster 20, m_iY 55 and y = 30, yt is 1029, the lower row 51 and fy 10.
float TerrainGrid::GetHoehe(float x, float y, int /*tag*/) const {
    const int raster = m_iRaster;
    const int yt = Truncate(static_cast<double>(m_iY - 2) * raster - y - 1);
    int row = yt / raster;
    int fy = raster - yt % raster - 1;
    const int xt = Truncate(x);
    int column = xt / raster + 2;
    int fx = xt % raster;
    if (column + 1 >= m_iX) {
        column = m_iX - 2;
        fx = raster;
    }
    if (column < 0) {
        column = 0;
        fx = 0;
    }
    if (row >= m_iY) {
        row = m_iY - 1;
        fy = 0;
    }
    if (row <= 0) {
        row = 1;
        fy = raster;
    }
    const float ul = Height(column, row - 1);
    const float ur = Height(column + 1, row - 1);
    const float ll = Height(column, row);
    const float lr = Height(column + 1, row);
    float h[4];
    // h[0] and h[1] are the ends of the diagonal, h[2] completes the point's triangle. For the
    // other diagonal fy is turned to count from the upper row, so one formula serves both.
    if (m_piDiagonale[(row - 1) * (m_iX - 1) + column] & 1) {
        h[0] = ll;
        h[1] = ur;
        h[2] = fx > fy ? lr : ul;
        h[3] = fx > fy ? ul : lr;
    } else {
        fy = raster - fy;
        h[0] = ul;
        h[1] = lr;
        h[2] = fx > fy ? ur : ll;
        h[3] = fx > fy ? ll : ur;
    }
    if (h[0] > kUnknownHeight && h[1] > kUnknownHeight && h[2] > kUnknownHeight) {
        // With ll = 10, ur = 20, lr = 12, fx = 15, fy = 5 and raster 20 on diagonal 1: 10 + (5 *
        // 10 + 15 * 2 - 5 * 2) / 20 = 13.5.
        const float d1 = h[1] - h[0];
        const float d2 = h[2] - h[0];
        const float fxf = static_cast<float>(fx);
        const float fyf = static_cast<float>(fy);
        if (fx > fy)
            return h[0] + (fyf * d1 + fxf * d2 - fyf * d2) / static_cast<float>(raster);
        return h[0] + (fxf * d1 + fyf * d2 - fxf * d2) / static_cast<float>(raster);
    }
    // The triangle has an unknown corner: the first known one of the cell stands in, the
    // diagonal's ends before the others.
    for (float v : h)
        if (v > kUnknownHeight)
            return v;
    return kUnknownHeight;
}

std::string TerrainGrid::Dump() const {
    std::string out = std::to_string(m_iX) + " x " + std::to_string(m_iY) + "\n";
    char buf[32];
    for (int row = 0; row < m_iY; ++row) {
        for (int c = 0; c < m_iX; ++c) {
            std::snprintf(buf, sizeof buf, c == 0 ? "%.2f" : " %.2f", static_cast<double>(Height(c, row)));
            out += buf;
        }
        out += '\n';
    }
    return out;
}

uint64_t TerrainGrid::Checksum() const {
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&](const void* data, std::size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i)
            hash = (hash ^ p[i]) * 1099511628211ull;
    };
    mix(m_pfHoehe.data(), m_pfHoehe.size() * sizeof(float));
    mix(m_pbZellArt.data(), m_pbZellArt.size());
    mix(m_piDiagonale.data(), m_piDiagonale.size() * sizeof(int));
    return hash;
}

// Corrects by one turn only, so i must lie between -n and 2n - 1.
int WrapIndex(int i, int n) {
    if (i < 0)
        return i + n;
    if (i < n)
        return i;
    return i - n;
}

// u, v and 1 - u - v are the point's shares of the corners. All must be above 0, so a point on an
// edge is outside. Dividing by the signed d makes either winding work.
bool PointInTriangle(const Point3& p, const Point3& a, const Point3& b, const Point3& c) {
    const double d = (double{b.x} - a.x) * (double{c.z} - a.z) - (double{c.x} - a.x) * (double{b.z} - a.z);
    if (d == 0)
        return false;
    const double u =
        ((double{b.x} - p.x) * (double{c.z} - p.z) - (double{c.x} - p.x) * (double{b.z} - p.z)) / d;
    const double v =
        ((double{c.x} - p.x) * (double{a.z} - p.z) - (double{a.x} - p.x) * (double{c.z} - p.z)) / d;
    return u > 0 && v > 0 && 1 - u - v > 0;
}

bool PointInPolygon(const std::vector<Point3>& table, int count, int start, float px, float py) {
    if (start < 0 || count <= 0 ||
        static_cast<std::size_t>(start) + static_cast<std::size_t>(count) > table.size())
        return false;
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const Point3& a = table[start + i];
        const Point3& b = table[start + j];
        // An end at py belongs to the upper side, so a corner shared by two crossing edges counts
        // once. Level edges are left out, which keeps b.z - a.z from being zero in the division.
        if ((a.z >= py) != (b.z >= py)) {
            const float x = a.x + (b.x - a.x) * (py - a.z) / (b.z - a.z);
            if (x >= px)
                inside = !inside;
        }
    }
    return inside;
}

void EmitTriangle(FaceBuffer& faces, const Point3& a, const Point3& b, const Point3& c) {
    const int v = static_cast<int>(faces.vertices.size());
    faces.vertices.insert(faces.vertices.end(), {a, b, c});
    faces.indices.insert(faces.indices.end(), {v, v + 1, v + 2, -1});
}

// Cuts off corners until three points are left. The last point is taken as a repeat of the first
// and dropped, so fewer than 4 entries make no polygon.
void TriangulatePolygon(const Point3* points, int count, FaceBuffer& faces) {
    if (points == nullptr || count < 4)
        return;
    std::vector<const Point3*> list;
    list.reserve(static_cast<std::size_t>(count - 1));
    for (int i = 0; i + 1 < count; ++i)
        list.push_back(points + i);
    int n = static_cast<int>(list.size());
    int r = 0;
    int idle = -1;
    while (n > 3) {
        ++idle;
        // About two rounds without a cut mean that no corner can go, as can happen in a ring that
        // crosses itself; the triangles already emitted stay.
        if (idle > 2 * n)
            break;
        const Point3& prev = *list[WrapIndex(r - 1, n)];
        const Point3& cur = *list[r];
        const Point3& next = *list[WrapIndex(r + 1, n)];
        // Positive only at a corner that bulges outwards in a ring running (0,0), (0,1), (1,1),
        // (1,0) in x and z. Such a corner can go if no other point lies within its triangle.
        if ((prev.x - cur.x) * (next.z - cur.z) - (prev.z - cur.z) * (next.x - cur.x) > 0) {
            bool empty = true;
            for (int k = r + 2; k <= r + n - 2 && empty; ++k)
                empty = !PointInTriangle(*list[WrapIndex(k % n, n)], prev, cur, next);
            if (empty) {
                EmitTriangle(faces, prev, cur, next);
                list.erase(list.begin() + r);
                --n;
                idle = 0;
                --r;
            }
        }
        ++r;
        if (r >= n)
            r = 0;
    }
    if (n == 3)
        EmitTriangle(faces, *list[0], *list[1], *list[2]);
}

// The table holds polygons one after another: the height of a polygon's first point is its point
// count, that of the second the area's height. The search starts at index and leaves it on the
// polygon found. height is filter and result: FLT_MAX accepts any area, another value only those
// closer than tolerance. A miss leaves height unchanged but may have moved index.
bool FindAreaHeight(const std::vector<Point3>& areas, float x, float y, int& index, float& height,
                    float tolerance) {
    const long long entries = static_cast<long long>(areas.size());
    if (index < 0)
        return false;
    while (entries - index > 2) {
        const int n = RoundEven(areas[static_cast<std::size_t>(index)].height);
        // A head count that is no polygon or runs past the table ends the search.
        if (n < 3 || n > entries - index)
            return false;
        const float areaHeight = areas[static_cast<std::size_t>(index) + 1].height;
        if (PointInPolygon(areas, n, index, x, y) &&
            (std::fabs(height - areaHeight) < tolerance || height == FLT_MAX)) {
            height = areaHeight;
            return true;
        }
        index += n;
    }
    return false;
}

} // namespace raumblick
