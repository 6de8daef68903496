// The twelve wall materials. Each is worked at twice the final size as an
// albedo, a height and a glow, lit from its own relief and halved, so edges
// stay soft. Every pattern repeats a whole number of times across the
// picture, and all noise wraps, so the walls tile, turn and scroll cleanly.
#include "pic_makers.h"
#include "pic_util.h"

#include <algorithm>
#include <cmath>

namespace assetgen::pic {
namespace {

// Materials are worked at twice WallSize and halved by finish(), so every height and distance in
// texels below is in working texels, 512 across.
constexpr int Work = WallSize * 2;

// One sample of a material; glow skips the relief factor, so emissive parts keep their brightness
// on any slope.
struct Texel {
    Rgb albedo;
    float height = 0; // in working texels
    Rgb glow;         // added after lighting
};

// Three Work x Work planes, rows top first, filled by fill() or, for grass, also drawn into
// afterwards.
struct Layers {
    std::vector<Rgb> albedo, glow;
    std::vector<float> height;
    Layers()
        : albedo(size_t(Work) * Work), glow(size_t(Work) * Work), height(size_t(Work) * Work) {}
};

Layers fill(const std::function<Texel(float, float)> &f) {
    Layers l;
    for (int y = 0; y < Work; ++y)
        for (int x = 0; x < Work; ++x) {
            // u and v are texel centres in 0..1, so the material functions never see exactly 0 or
            // 1.
            const Texel t = f((float(x) + 0.5f) / Work, (float(y) + 0.5f) / Work);
            const size_t i = size_t(y) * Work + x;
            l.albedo[i] = t.albedo;
            l.height[i] = t.height;
            l.glow[i] = t.glow;
        }
    return l;
}

Image finish(const Layers &l, float relief) {
    // Lighting uses the full working-size height plane, before halving, so fine relief still
    // shades the halved picture.
    const std::vector<float> light = reliefLight(l.height, Work, Work, relief);
    Canvas c(Work, Work);
    for (size_t i = 0; i < c.px.size(); ++i)
        c.px[i] = l.albedo[i] * light[i] + l.glow[i];
    return toImage(halve(c));
}

// Distance in working texels from (lu, lv) to the border of a cell of size
// cw x ch working texels, lu and lv in 0..1 across the cell.
float edgeDist(float lu, float lv, float cw, float ch) {
    // Example: lu = 0.1 in a cell 128 texels wide is 12.8 texels from its left border.
    return std::min(std::min(lu, 1 - lu) * cw, std::min(lv, 1 - lv) * ch);
}

Texel brick(float u, float v) {
    const int rows = 8, perRow = 4;
    // Eight rows of four bricks; odd rows shift half a brick for a running bond.
    const int row = int(v * rows);
    const float shifted = u * perRow + float(row % 2) * 0.5f;
    // The half-brick shift carries the last brick of odd rows past perRow, so col wraps to 0 and
    // the brick split by the picture edge gets one colour on both sides.
    const int col = wrapi(int(std::floor(shifted)), perRow);
    const float lu = fract(shifted), lv = fract(v * rows);
    const float rough = tileFbm(u, v, 32, 3, 11) * 3.0f;
    // rough runs 0..3, so subtracting 1.5 jitters the edge distance by up to 1.5 texels either way
    // and the mortar lines come out ragged.
    const float e = edgeDist(lu, lv, float(Work) / perRow, float(Work) / rows) + rough - 1.5f;
    // Hashing the wrapped col and row keeps each brick's tint the same where the picture repeats.
    const float h1 = hashUnit(col, row, 0, 12), h2 = hashUnit(col, row, 1, 12);
    Rgb base = mix(rgb8(150, 62, 44), rgb8(120, 48, 36), h1);
    base = mix(base, rgb8(172, 96, 64), h2 * 0.5f);
    const float speck = tileFbm(u, v, 64, 3, 13);
    const float blotch = tileFbm(u, v, 8, 4, 14);
    Rgb brickCol = base * (0.75f + 0.45f * speck) * (0.85f + 0.3f * blotch);
    const Rgb mortar = rgb8(150, 146, 136) * (0.8f + 0.3f * tileFbm(u, v, 64, 2, 15));
    // m is 0 up to 3 texels from a cell edge and 1 beyond 5.5, which sets the mortar width on each
    // side.
    const float m = smoothstep(3.0f, 5.5f, e);
    Texel t;
    t.albedo = mix(mortar, brickCol, m);
    // Bricks stand about 6 texels proud of the mortar, which keeps only a speckle of height.
    t.height = m * (6.0f + 2.0f * speck) + (1 - m) * 2.0f * speck;
    return t;
}

Texel stone(float u, float v) {
    // A small domain warp, at most 0.01 of the picture, bends cell borders so stones are not
    // straight-sided.
    const float wu = u + 0.02f * (tileFbm(u, v, 8, 3, 21) - 0.5f);
    const float wv = v + 0.02f * (tileFbm(u, v, 8, 3, 22) - 0.5f);
    const Cells c = tileCells(wu, wv, 6, 23, 0.85f);
    // f2 - f1 is near zero on the border between two cells, so it stands for the distance to a
    // joint.
    const float edge = c.f2 - c.f1;
    // The cell id picks the tint, so each stone has one colour over its whole area.
    const float h = hashUnit(c.id, 0, 0, 24);
    const float grain = tileFbm(u, v, 32, 4, 25);
    Rgb base = mix(rgb8(128, 124, 116), rgb8(150, 140, 120), h);
    base = mix(base, rgb8(100, 104, 108), hashUnit(c.id, 1, 0, 24) * 0.6f);
    const Rgb stoneCol = base * (0.7f + 0.5f * grain);
    const Rgb gap = rgb8(52, 48, 44) * (0.8f + 0.4f * grain);
    const float m = smoothstep(0.04f, 0.12f, edge);
    Texel t;
    t.albedo = mix(gap, stoneCol, m);
    // The square root rounds the stone tops: height climbs fast near a joint and levels off
    // inside.
    t.height = 14.0f * std::sqrt(smoothstep(0.0f, 0.35f, edge)) + 3.0f * grain;
    return t;
}

Texel metalPlates(float u, float v) {
    const int px = int(u * 2), py = int(v * 2);
    const float lu = fract(u * 2), lv = fract(v * 2);
    const float half = Work / 2.0f;
    const float e = edgeDist(lu, lv, half, half);
    // Brushing alternates like a checkerboard: plates with px + py even and odd get the two noise
    // periods swapped, so neighbouring plates run crosswise.
    const bool across = (px + py) % 2 == 0;
    const float brushed = across ? tileFbmXY(u, v, 2, 96, 3, 31) : tileFbmXY(u, v, 96, 2, 3, 31);
    const float stain = tileFbm(u, v, 4, 5, 32);
    const float tint = hashUnit(px, py, 0, 33);
    Rgb steel = mix(rgb8(128, 134, 142), rgb8(112, 118, 122), tint);
    steel = steel * (0.8f + 0.35f * brushed);
    // Rust comes from a slow stain mask and is cut to 40% more than 40 texels in from the plate
    // edge, so it gathers near the borders.
    const float rust = smoothstep(0.58f, 0.75f, stain) * (1 - smoothstep(10, 40, e) * 0.6f);
    steel = mix(steel, rgb8(120, 70, 40) * (0.7f + 0.5f * brushed), rust * 0.7f);
    float height = 4.0f * smoothstep(2.0f, 8.0f, e);
    // Rivets sit 12 texels in from the plate's border, eight a side.
    float rivet = 0;
    for (int k = 0; k < 8; ++k) {
        const float along = (float(k) + 0.5f) / 8.0f;
        // The inset is 12 / 256 of a plate, since half is 256 working texels.
        const float inset = 12.0f / half;
        const float pts[4][2] = {
            {along, inset}, {along, 1 - inset}, {inset, along}, {1 - inset, along}};
        for (const auto &p : pts) {
            const float d = std::hypot((lu - p[0]) * half, (lv - p[1]) * half);
            if (d < 5.5f)
                rivet = std::max(rivet, std::sqrt(1 - (d / 5.5f) * (d / 5.5f)));
        }
    }
    Texel t;
    t.albedo = mix(rgb8(40, 42, 46), steel, smoothstep(1.5f, 3.0f, e));
    // Every texel with any rivet gets the same half mix to bright steel, so heads have a hard
    // edge.
    t.albedo = mix(t.albedo, rgb8(150, 152, 156), rivet > 0 ? 0.5f : 0.0f);
    t.height = height + 4.0f * rivet;
    return t;
}

Texel woodPlanks(float u, float v) {
    const int planks = 4;
    const int plank = int(u * planks);
    const float lu = fract(u * planks);
    // Two boards a plank, butted at staggered heights.
    const float joint = hashUnit(plank, 0, 0, 41);
    // along is v measured from the joint and wrapped, so the joints at 0 and 0.5 repeat down the
    // picture.
    const float along = fract(v - joint);
    const int board = along < 0.5f ? 0 : 1;
    // Distance to the nearer of the two butt joints, at along 0 (same as 1) and 0.5.
    const float jointDist = std::min(std::fabs(along - 0.5f), std::min(along, 1 - along));
    const float warp = tileFbmXY(u, v, 8, 2, 4, 42 + board);
    const float seed = hashUnit(plank, board, 1, 43) * 10;
    // lu * 2.5 gives two and a half ring cycles across a plank; the per-board seed shifts the
    // phase so boards differ.
    const float rings = 0.5f + 0.5f * std::sin(2 * PiF * (lu * 2.5f + warp * 3.0f + seed));
    const float fibre = tileFbmXY(u, v, 128, 4, 3, 44);
    const Rgb light = mix(rgb8(178, 124, 74), rgb8(160, 108, 60), hashUnit(plank, board, 2, 43));
    Rgb wood = mix(light, rgb8(112, 68, 36), std::pow(rings, 3.0f) * 0.8f);
    wood = wood * (0.8f + 0.35f * fibre);
    // Groove distance in texels: 128 per plank across, and the joint distance scaled by the full
    // picture height.
    const float e = std::min(std::min(lu, 1 - lu) * Work / planks, jointDist * Work);
    const float m = smoothstep(1.0f, 3.5f, e);
    // Two nails at each end of a board.
    float nail = 0;
    for (float side : {-1.0f, 1.0f})
        for (float x : {0.22f, 0.78f}) {
            // Nails sit 10 texels either side of a joint: x = 0.22 by the joint at along 0, x =
            // 0.78 by the one at along 0.5.
            const float nv = joint + side * 10.0f / Work + (x < 0.5f ? 0.0f : 0.5f);
            // fract(... + 0.5) - 0.5 gives the wrapped gap in -0.5..0.5, so a nail just past v = 0
            // is still found from v near 1.
            const float dv = std::fabs(fract(v - nv + 0.5f) - 0.5f) * Work;
            const float d = std::hypot((lu - x) * Work / planks, dv);
            nail = std::max(nail, 1 - smoothstep(2.0f, 3.5f, d));
        }
    Texel t;
    t.albedo = mix(rgb8(36, 22, 12), wood, m);
    t.albedo = mix(t.albedo, rgb8(60, 58, 56), nail);
    // Nails subtract up to 1 texel, sinking their heads into the board.
    t.height = 3.0f * m + 1.5f * fibre + 1.0f * rings - nail;
    return t;
}

// Rectangle in 16ths of the picture: a, b inclusive corners.
float rectDist(float u, float v, float x0, float y0, float x1, float y1) {
    // Works in sixteenths: rectDist(u, v, 1, 1, 7, 7) at u = v = 4/16 gives 3 sixteenths, or 96
    // working texels.
    const float x = u * 16, y = v * 16;
    const float dx = std::min(x - x0, x1 - x), dy = std::min(y - y0, y1 - y);
    return std::min(dx, dy) * (Work / 16.0f); // > 0 inside, working texels
}

Texel techPanel(float u, float v) {
    const float grime = tileFbm(u, v, 8, 5, 51);
    const float fine = tileFbm(u, v, 64, 2, 52);
    Rgb base = mix(rgb8(78, 86, 98), rgb8(60, 66, 76), grime) * (0.9f + 0.2f * fine);
    float h = 0;
    Rgb glow;
    // Four panels of 8 x 8 sixteenths, each framed by a groove.
    const int qx = int(u * 2), qy = int(v * 2);
    const float lu = fract(u * 2), lv = fract(v * 2);
    const float frame = edgeDist(lu, lv, Work / 2.0f, Work / 2.0f);
    h += 6.0f * smoothstep(2.0f, 6.0f, frame);
    const float qu = u * 16 - float(qx * 8), qv = v * 16 - float(qy * 8); // 0..8 inside the panel
    const float ru = qu / 16, rv = qv / 16;                               // back to picture units
    // Carves a rectangle into h, reaching full depth about 2 texels inside its edge, and returns
    // the signed distance so the caller can also recolour the inside.
    auto inset = [&](float x0, float y0, float x1, float y1, float depth) {
        const float d = rectDist(ru, rv, x0, y0, x1, y1);
        h -= depth * smoothstep(-1.0f, 2.0f, d);
        return d;
    };
    const int kind = (qx + 2 * qy);
    if (kind == 0) {
        // Vent: six slots.
        for (int k = 0; k < 6; ++k) {
            // Slots 0.45 sixteenths tall, one every 0.9, from 1.5 down to about 6.4.
            const float y0 = 1.5f + float(k) * 0.9f;
            const float d = inset(1.5f, y0, 6.5f, y0 + 0.45f, 5.0f);
            if (d > 0)
                base = rgb8(20, 22, 26);
        }
    } else if (kind == 1) {
        // A light strip across the panel.
        const float d = inset(1.0f, 3.6f, 7.0f, 4.4f, 2.0f);
        const float core = smoothstep(-0.5f, 3.0f, d);
        // The halo decays with distance outside the strip, by e every 10 texels, so light spills
        // over the panel around it.
        const float halo = std::exp(-std::max(0.0f, -d) / 10.0f) * 0.35f;
        glow = rgb8(70, 210, 255) * (core * 0.9f + halo);
        if (d > 0)
            base = rgb8(60, 120, 140);
    } else if (kind == 2) {
        // Grid of small raised studs.
        for (int gy = 0; gy < 4; ++gy)
            for (int gx = 0; gx < 4; ++gx) {
                const float x0 = 1.2f + float(gx) * 1.5f, y0 = 1.2f + float(gy) * 1.5f;
                const float d = rectDist(ru, rv, x0, y0, x0 + 1.0f, y0 + 1.0f);
                h += 3.0f * smoothstep(-1.0f, 2.0f, d);
            }
    } else {
        // Raised hatch with warning stripes and two small lamps.
        const float d = rectDist(ru, rv, 1.0f, 1.0f, 7.0f, 7.0f);
        h += 3.0f * smoothstep(-1.0f, 2.0f, d);
        const float band = rectDist(ru, rv, 1.6f, 1.6f, 6.4f, 6.4f);
        // The striped band is the ring inside the hatch and outside the inner rectangle from 1.6
        // to 6.4.
        if (d > 0 && band < 0) {
            // Stripes run diagonally; (qu + qv) * 0.7 repeats every 1 / 0.7, about 1.43
            // sixteenths.
            const float stripe = fract((qu + qv) * 0.7f);
            base = stripe < 0.5f ? rgb8(200, 160, 30) * (0.85f + 0.2f * fine) : rgb8(30, 30, 32);
        }
        for (float lx : {2.4f, 5.6f}) {
            const float ld = std::hypot(qu - lx, qv - 4.0f) * (Work / 16.0f);
            // Lamps add to glow rather than replace it, so both lamps and their wide halos
            // overlap.
            glow = glow + rgb8(255, 90, 40) * (1 - smoothstep(6.0f, 10.0f, ld)) +
                   rgb8(255, 60, 20) * (std::exp(-ld / 14.0f) * 0.3f);
        }
    }
    // Screws in the panel corners.
    for (float sx : {0.6f, 7.4f})
        for (float sy : {0.6f, 7.4f}) {
            // Screws 0.6 sixteenths in from each panel corner, 5 texels in radius; they overwrite
            // the base colour of whatever kind lies beneath.
            const float d = std::hypot(qu - sx, qv - sy) * (Work / 16.0f);
            if (d < 5.0f) {
                h += 2.0f * (1 - d / 5.0f);
                base = rgb8(120, 126, 134);
            }
        }
    Texel t;
    // The frame groove darkens last, so it covers anything a kind drew near the panel edge.
    t.albedo = mix(rgb8(24, 26, 30), base, smoothstep(1.0f, 3.0f, frame));
    t.height = h + 1.5f * grime;
    t.glow = glow;
    return t;
}

Texel rock(float u, float v) {
    // A larger warp than stone, up to 0.04, bends ridges and cells into irregular shapes.
    const float wu = u + 0.08f * (tileFbm(u, v, 4, 4, 61) - 0.5f);
    const float wv = v + 0.08f * (tileFbm(u, v, 4, 4, 62) - 0.5f);
    const float ridge = tileRidged(wu, wv, 6, 5, 63);
    const float boulders = tileFbm(wu, wv, 2, 3, 67);
    const Cells c = tileCells(wu, wv, 4, 64, 0.9f);
    // Cracks only where a slow mask allows them, so they stay sparse.
    const float mask = smoothstep(0.45f, 0.6f, tileFbm(u, v, 4, 3, 68));
    const float crack = (1 - smoothstep(0.0f, 0.035f, c.f2 - c.f1)) * mask;
    const float detail = tileFbm(u, v, 32, 4, 65);
    // Seven bands down the picture, bent by slow noise; a whole number of cycles keeps the bands
    // wrapping at v = 1.
    const float strata = 0.5f + 0.5f * std::sin(2 * PiF * (v * 7 + 3.0f * tileFbm(u, v, 2, 3, 66)));
    Rgb col = mix(rgb8(66, 60, 54), rgb8(146, 136, 122), ridge * 0.7f + boulders * 0.3f);
    col = mix(col, rgb8(122, 100, 80), strata * 0.3f);
    col = col * (0.72f + 0.5f * detail);
    col = mix(col, rgb8(28, 24, 22), crack * 0.85f);
    Texel t;
    t.albedo = col;
    // Heights reach well beyond the other materials, and makeWall lights rock at the strongest
    // relief, 0.6.
    t.height = 26.0f * ridge + 14.0f * boulders + 5.0f * detail - 6.0f * crack;
    return t;
}

Texel tiles(float u, float v) {
    const int n = 8;
    const int tx = int(u * n), ty = int(v * n);
    const float lu = fract(u * n), lv = fract(v * n);
    const float e = edgeDist(lu, lv, float(Work) / n, float(Work) / n);
    const float tint = hashUnit(tx, ty, 0, 71);
    const float glaze = tileFbm(u, v, 16, 4, 72);
    // A cream and teal checkerboard; eight tiles is an even count, so it still alternates across
    // the wrap.
    const bool dark = (tx + ty) % 2 == 1;
    Rgb col = dark ? mix(rgb8(40, 86, 96), rgb8(52, 100, 108), tint)
                   : mix(rgb8(222, 212, 186), rgb8(208, 198, 170), tint);
    col = col * (0.9f + 0.18f * glaze);
    // A few chipped corners.
    const float chip = hashUnit(tx, ty, 1, 73);
    const float cornerD = std::hypot(std::min(lu, 1 - lu), std::min(lv, 1 - lv)) * Work / n;
    // Tiles whose hash exceeds 0.8 lose their glaze within 6 to 10 texels of the nearest corner,
    // showing grout there.
    const bool chipped = chip > 0.8f && cornerD < 6.0f + 4.0f * tileNoise(u, v, 64, 74);
    const Rgb grout = rgb8(118, 112, 102) * (0.85f + 0.3f * tileFbm(u, v, 64, 2, 75));
    const float m = chipped ? 0.0f : smoothstep(2.5f, 4.5f, e);
    Texel t;
    t.albedo = mix(grout, col, m);
    // At a chip the raised height drops to 30%, so the broken corner sits below the glaze.
    t.height = 5.0f * smoothstep(2.5f, 7.0f, e) * (chipped ? 0.3f : 1.0f) + 0.6f * glaze;
    return t;
}

// Wood colour with grain running along `along`, across `across` (0..1).
Rgb crateWood(float along, float across, float u, float v, uint32_t seed) {
    const float warp = tileFbm(u, v, 4, 3, seed);
    // across * 3 gives three ring cycles across a board; along shifts the phase slowly down its
    // length.
    const float rings = 0.5f + 0.5f * std::sin(2 * PiF * (across * 3.0f + warp * 2.5f + along));
    const float fibre = tileFbmXY(u, v, 64, 64, 2, seed + 7);
    Rgb c = mix(rgb8(200, 152, 92), rgb8(150, 100, 52), std::pow(rings, 2.5f));
    return c * (0.82f + 0.3f * fibre);
}

Texel crate(float u, float v) {
    const float border = 0.11f;
    const float bw = border * Work;
    const float fine = tileFbm(u, v, 64, 2, 81);
    Texel t;
    // Texel distances to the nearest picture edge; the frame is bw = 0.11 * 512, about 56 texels
    // wide.
    const float ex = std::min(u, 1 - u) * Work, ey = std::min(v, 1 - v) * Work;
    float groove = 1e9f;
    if (ex < bw || ey < bw) {
        // The frame: top and bottom boards run across, the sides run down and
        // end against them. Its outer edge runs flat into the next crate's.
        const bool horizontal = ey < bw && ey <= ex;
        const float across = horizontal ? ey / bw : ex / bw;
        t.albedo = horizontal ? crateWood(u, across, u, v, 82) : crateWood(v, across, u, v, 83);
        t.height = 8.0f;
        groove = bw - (horizontal ? ey : ex);
        // Side boards also groove at the line ey = bw, level with the inner edge of the top and
        // bottom boards.
        if (!horizontal)
            groove = std::min(groove, std::fabs(ey - bw));
    } else {
        // The diagonal brace over vertical boards.
        const float d = std::fabs(u - v) * Work / std::sqrt(2.0f);
        if (d < bw * 0.75f) {
            t.albedo = crateWood((u + v) * 0.5f, d / bw, u, v, 84);
            t.height = 6.0f;
            groove = bw * 0.75f - d;
        } else {
            // Four vertical boards share the inner width 1 - 2 * border; the board index also
            // varies the wood seed.
            const int board = int((u - border) / ((1 - 2 * border) / 4));
            const float lb = fract((u - border) / ((1 - 2 * border) / 4));
            t.albedo = crateWood(v, lb, u, v, 85 + board) * 0.85f;
            t.height = 2.0f;
            // The groove ends as the smallest distance to a board edge, the frame's inner edge or
            // the brace.
            groove = std::min(lb, 1 - lb) * (1 - 2 * border) * Work / 4;
            groove = std::min(groove, std::min(ex, ey) - bw);
            groove = std::min(groove, d - bw * 0.75f);
        }
    }
    // g goes from 0 to 1 between 0.5 and 3 texels from a joint; at a joint the albedo darkens and
    // height falls to 40%.
    const float g = smoothstep(0.5f, 3.0f, groove);
    t.albedo = mix(rgb8(40, 26, 14), t.albedo, g);
    t.height = t.height * (0.4f + 0.6f * g) + fine;
    // Nails at the frame corners and where the brace meets it.
    const float nails[6][2] = {{0.055f, 0.055f}, {0.945f, 0.055f}, {0.055f, 0.945f},
                               {0.945f, 0.945f}, {0.17f, 0.17f},   {0.83f, 0.83f}};
    // Corner nails at 0.055, halfway across the frame; the other two sit on the diagonal near
    // where the brace meets the frame.
    for (const auto &n : nails) {
        const float d = std::hypot(u - n[0], v - n[1]) * Work;
        if (d < 5.0f) {
            // Nails replace the albedo with a 5-texel disc brightening to its centre.
            t.albedo = mix(rgb8(70, 70, 72), rgb8(170, 170, 168), 1 - d / 5.0f);
            t.height += 2.0f * (1 - d / 5.0f);
        }
    }
    return t;
}

// Builds its own Layers because blades are drawn into the planes after fill() has laid the ground.
Layers grass() {
    Layers l = fill([](float u, float v) {
        const float n = tileFbm(u, v, 8, 5, 91);
        Texel t;
        t.albedo = mix(rgb8(60, 48, 28), rgb8(48, 78, 30), n);
        t.height = 3.0f * n;
        return t;
    });
    // A fixed seed gives the same blade layout on every run.
    SplitMix64 rng(92);
    const int blades = 16000;
    for (int b = 0; b < blades; ++b) {
        const float x = rng.range(0, Work), y = rng.range(0, Work);
        const float ang = rng.range(0, 2 * PiF);
        const float len = rng.range(7, 18);
        const float width = rng.range(1.0f, 2.0f);
        const float shade = rng.uniform();
        const float patch = tileFbm(x / Work, y / Work, 4, 3, 93);
        Rgb col = mix(rgb8(46, 96, 30), rgb8(120, 150, 50), shade * 0.7f + patch * 0.3f);
        if (rng.uniform() < 0.06f)
            col = rgb8(150, 140, 70);
        const float dx = std::cos(ang), dy = std::sin(ang);
        // The blade's bounding box, widened by 3 texels for its width and soft edge; it may run
        // past the picture and is wrapped below.
        const int x0 = int(std::floor(std::min(x, x + dx * len))) - 3;
        const int x1 = int(std::ceil(std::max(x, x + dx * len))) + 3;
        const int y0 = int(std::floor(std::min(y, y + dy * len))) - 3;
        const int y1 = int(std::ceil(std::max(y, y + dy * len))) + 3;
        const float lift = float(b) / blades; // later blades lie on top
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px) {
                const float rx = float(px) + 0.5f - x, ry = float(py) + 0.5f - y;
                // Projecting onto the blade and clamping to its length makes d the distance to the
                // segment, not to its line.
                const float along = std::clamp(rx * dx + ry * dy, 0.0f, len);
                const float d = std::hypot(rx - dx * along, ry - dy * along);
                // Blades taper to 20% of their width at the tip.
                const float w = width * (1 - 0.8f * along / len);
                const float a = 1 - smoothstep(w * 0.5f, w * 0.5f + 1.0f, d);
                if (a <= 0)
                    continue;
                // Wrapped indices carry blades that cross the border onto the opposite side, so
                // the grass tiles.
                const size_t i = size_t(wrapi(py, Work)) * Work + wrapi(px, Work);
                // Height rises with draw order and along the blade, so later blades and tips lie
                // on top.
                const float bh = 4.0f + 6.0f * lift + 3.0f * along / len;
                // A blade never draws over a texel already higher, which keeps colour and height
                // agreeing on which blade is on top.
                if (bh < l.height[i])
                    continue;
                l.albedo[i] = mix(l.albedo[i], col * (0.75f + 0.45f * along / len), a);
                l.height[i] = lerp(l.height[i], bh, a);
            }
    }
    return l;
}

Texel lava(float u, float v) {
    const float wu = u + 0.1f * (tileFbm(u, v, 4, 4, 101) - 0.5f);
    const float wv = v + 0.1f * (tileFbm(u, v, 4, 4, 102) - 0.5f);
    const Cells c = tileCells(wu, wv, 4, 103, 0.9f);
    const float edge = c.f2 - c.f1;
    const float flow = tileFbm(u, v, 8, 5, 104);
    // Crack width varies slowly across the picture, from 0.03 to 0.12 in cell-distance units.
    const float width = 0.03f + 0.09f * tileFbm(u, v, 4, 3, 106);
    const float crack = 1 - smoothstep(0.0f, width, edge);
    const float halo = (1 - smoothstep(0.0f, width * 3.5f, edge)) * 0.35f;
    // Heat sums the crack core, a halo out to 3.5 times the crack width, and hot patches of the
    // flow noise, clamped to 1.
    const float heat = clamp01(crack + halo + smoothstep(0.62f, 0.8f, flow) * 0.5f);
    // Heat ramp: dark red through orange to yellow.
    Rgb hot = mix(rgb8(110, 10, 0), rgb8(255, 100, 8), smoothstep(0.25f, 0.65f, heat));
    hot = mix(hot, rgb8(255, 226, 110), smoothstep(0.75f, 1.0f, heat));
    const float crustN = tileFbm(u, v, 16, 4, 105);
    const float pits = tileRidged(u, v, 8, 3, 107);
    Texel t;
    // The crust fades to black as heat reaches 1, so the hottest parts show only glow.
    t.albedo = mix(rgb8(34, 20, 16), rgb8(84, 44, 32), crustN) * (0.7f + 0.5f * pits) * (1 - heat);
    t.glow = hot * smoothstep(0.1f, 0.45f, heat);
    // Crust rises 12 texels away from cracks, so the cracks become channels.
    t.height = 12.0f * smoothstep(0.0f, 0.3f, edge) + 6.0f * pits + 3.0f * crustN;
    return t;
}

Texel marble(float u, float v) {
    const float n = tileFbm(u, v, 3, 6, 111);
    const float n2 = tileFbm(u, v, 6, 5, 112);
    // u + 2v and 3u - v have whole-number factors, so each vein's phase gains whole cycles across
    // the picture and wraps.
    const float vein1 = std::fabs(std::sin(2 * PiF * (u + 2 * v) + 6.0f * n));
    const float vein2 = std::fabs(std::sin(2 * PiF * (3 * u - v) + 8.0f * n2));
    // A soft grey cloud around a thin dark core.
    const float a = 1 - smoothstep(0.0f, 0.35f, vein1);
    const float core = 1 - smoothstep(0.0f, 0.05f, vein1);
    const float b = 1 - smoothstep(0.0f, 0.05f, vein2);
    const float cloud = tileFbm(u, v, 4, 4, 113);
    Rgb col = mix(rgb8(238, 234, 226), rgb8(212, 206, 198), cloud);
    col = mix(col, rgb8(170, 172, 176), a * a * 0.6f);
    col = mix(col, rgb8(90, 94, 104), core * 0.8f);
    col = mix(col, rgb8(160, 140, 116), b * 0.45f);
    // Slabs of a half picture, with thin joints.
    // Joints a quarter in, so the picture's own border is polished stone.
    const float e = edgeDist(fract(u * 2 + 0.5f), fract(v * 2 + 0.5f), Work / 2.0f, Work / 2.0f);
    const float m = smoothstep(0.8f, 2.0f, e);
    Texel t;
    t.albedo = mix(rgb8(120, 118, 112), col, m);
    t.height = 2.0f * m;
    return t;
}

Texel water(float u, float v) {
    const float wave = tileFbm(u, v, 4, 5, 121);
    // Each caustic is the cubed falloff of a warped cell network, bright only along cell borders.
    auto caustic = [&](int period, uint32_t seed, float warp) {
        const float wu = u + warp * (tileFbm(u, v, 4, 4, seed + 1) - 0.5f);
        const float wv = v + warp * (tileFbm(u, v, 4, 4, seed + 2) - 0.5f);
        const Cells c = tileCells(wu, wv, period, seed, 0.9f);
        const float e = smoothstep(0.0f, 0.3f, c.f2 - c.f1);
        return (1 - e) * (1 - e) * (1 - e);
    };
    // Two networks with different periods overlap, so their bright lines cross instead of lining
    // up.
    const float light = caustic(6, 123, 0.16f) * 0.8f + caustic(9, 127, 0.2f) * 0.5f;
    const float depth = tileFbm(u, v, 2, 4, 125);
    Texel t;
    t.albedo = mix(rgb8(16, 58, 100), rgb8(28, 104, 134), depth);
    // Caustics go into glow, so relief shading never darkens them.
    t.glow = rgb8(110, 190, 215) * (light * 0.5f);
    t.height = 12.0f * wave + 3.0f * tileFbm(u, v, 16, 3, 126);
    return t;
}

} // namespace

// Relief strength per material, from 0.25 for water to 0.6 for rock; grass passes its own layers
// instead of fill().
Image makeWall(int n) {
    switch (n) {
    case 1:
        return finish(fill(brick), 0.35f);
    case 2:
        return finish(fill(stone), 0.3f);
    case 3:
        return finish(fill(metalPlates), 0.35f);
    case 4:
        return finish(fill(woodPlanks), 0.3f);
    case 5:
        return finish(fill(techPanel), 0.35f);
    case 6:
        return finish(fill(rock), 0.6f);
    case 7:
        return finish(fill(tiles), 0.35f);
    case 8:
        return finish(fill(crate), 0.35f);
    case 9:
        return finish(grass(), 0.3f);
    case 10:
        return finish(fill(lava), 0.3f);
    case 11:
        return finish(fill(marble), 0.3f);
    // Any n outside 1..11, including 0, falls through to water.
    default:
        return finish(fill(water), 0.25f);
    }
}

} // namespace assetgen::pic
