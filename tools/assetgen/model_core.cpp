/*
 * Builds a skinned, multi-frame model out of tubes: surfaces made of elliptical rings swept along
 * an axis. Rig::solve turns a pose into one world transform per bone, and addFrame places each
 * ring's vertices through its bone, or a blend of two bones. buildSkin searches for the highest
 * texel density at which every tube's rectangle shelf-packs into a square skin, then paints each
 * rectangle by evaluating the tube surface and its material at every texel. finish emits texture
 * coordinates and triangles in the same ring order that addFrame and vertexCount use, so vertices,
 * frames and skin line up. Tubes must all be added before buildSkin, and buildSkin must run before
 * finish.
 */
#include "model_core.h"

#include <algorithm>
#include <numeric>

namespace assetgen {

// apply(a * b, p) equals apply(a, apply(b, p)), so the right operand acts first.
Xf operator*(const Xf &a, const Xf &b) {
    Xf r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    r.t = apply(a, b.t);
    return r;
}

V3 apply(const Xf &f, V3 p) {
    return {f.m[0][0] * p.x + f.m[0][1] * p.y + f.m[0][2] * p.z + f.t.x,
            f.m[1][0] * p.x + f.m[1][1] * p.y + f.m[1][2] * p.z + f.t.y,
            f.m[2][0] * p.x + f.m[2][1] * p.y + f.m[2][2] * p.z + f.t.z};
}

Xf translation(V3 t) {
    Xf r;
    r.t = t;
    return r;
}

Xf rotation(V3 a, double deg) {
    // Rotation about a unit axis a by the right-hand rule, with the angle in degrees.
    const double c = std::cos(deg * Pi / 180), s = std::sin(deg * Pi / 180), k = 1 - c;
    Xf r;
    r.m[0][0] = c + a.x * a.x * k;
    r.m[0][1] = a.x * a.y * k - a.z * s;
    r.m[0][2] = a.x * a.z * k + a.y * s;
    r.m[1][0] = a.y * a.x * k + a.z * s;
    r.m[1][1] = c + a.y * a.y * k;
    r.m[1][2] = a.y * a.z * k - a.x * s;
    r.m[2][0] = a.z * a.x * k - a.y * s;
    r.m[2][1] = a.z * a.y * k + a.x * s;
    r.m[2][2] = c + a.z * a.z * k;
    return r;
}

Xf eulerZYX(V3 deg) {
    // Read right to left: x is applied first, then y, then z, all about fixed axes.
    return rotation({0, 0, 1}, deg.z) * rotation({0, 1, 0}, deg.y) * rotation({1, 0, 0}, deg.x);
}

std::vector<Xf> Rig::solve(const Pose &pose) const {
    std::vector<Xf> world(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        const Bone &b = bones[i];
        // Bones past the end of the pose fall back to a default-constructed BonePose.
        const BonePose bp = i < pose.size() ? pose[i] : BonePose{};
        // The rotation happens about the bone's pivot (move the pivot to the origin, rotate, move
        // back), and the shift is applied last.
        const Xf local = translation(bp.shift) * translation(b.pivot) * eulerZYX(bp.rot) *
                         translation(b.pivot * -1.0);
        // The parent's world transform must already be filled in, so a parent needs a lower index
        // than its children.
        world[i] = b.parent >= 0 ? world[size_t(b.parent)] * local : local;
    }
    return world;
}

// Tubes ---------------------------------------------------------------------

void tubeFrame(const Tube &t, V3 &side, V3 &up) {
    // Removes the axis component of the seam, so side is perpendicular to the axis; the seam must
    // not be parallel to the axis.
    side = normalize(t.seam - t.axis * dot(t.seam, t.axis));
    up = cross(t.axis, side);
}

static bool isPole(const Ring &r) {
    // A ring with both radii zero collapses to a single vertex that closes the tube's end.
    return r.rs == 0 && r.ru == 0;
}

// Normalised distance along the tube at each ring.
static std::vector<double> ringV(const Tube &t) {
    std::vector<double> v(t.rings.size(), 0.0);
    for (size_t i = 1; i < t.rings.size(); ++i) {
        const Ring &a = t.rings[i - 1], &b = t.rings[i];
        // Each step combines the change in height, mean radius and centre offset; a height change
        // of 3 with a mean radius change of 4 gives a step of 5.
        const double dh = b.h - a.h, dr = (b.rs + b.ru - a.rs - a.ru) / 2;
        const double dc = std::hypot(b.cs - a.cs, b.cu - a.cu);
        v[i] = v[i - 1] + std::sqrt(dh * dh + dr * dr + dc * dc);
    }
    // A zero-length tube keeps every v at 0 instead of dividing by zero.
    const double total = v.back() > 0 ? v.back() : 1;
    for (double &x : v)
        x /= total;
    return v;
}

static double tubeLength(const Tube &t) {
    double len = 0;
    for (size_t i = 1; i < t.rings.size(); ++i) {
        const Ring &a = t.rings[i - 1], &b = t.rings[i];
        const double dh = b.h - a.h, dr = (b.rs + b.ru - a.rs - a.ru) / 2;
        // Same segment measure as ringV, but not normalised.
        len += std::sqrt(dh * dh + dr * dr + std::pow(std::hypot(b.cs - a.cs, b.cu - a.cu), 2));
    }
    return len;
}

static double tubeGirth(const Tube &t) {
    double g = 0;
    for (const Ring &r : t.rings)
        g = std::max(g, 2 * Pi * std::sqrt((r.rs * r.rs + r.ru * r.ru) / 2));
    return g;
}

static Ring lerpRing(const Ring &a, const Ring &b, double k) {
    Ring r;
    r.h = a.h + (b.h - a.h) * k;
    r.rs = a.rs + (b.rs - a.rs) * k;
    r.ru = a.ru + (b.ru - a.ru) * k;
    r.cs = a.cs + (b.cs - a.cs) * k;
    r.cu = a.cu + (b.cu - a.cu) * k;
    return r;
}

static V3 ringPoint(const Tube &t, const Ring &r, V3 side, V3 up, double phi) {
    return t.origin + t.axis * r.h + side * (r.cs + r.rs * std::cos(phi)) +
           up * (r.cu + r.ru * std::sin(phi));
}

static void locate(const std::vector<double> &vs, double v, size_t &j, double &k) {
    j = 0;
    // Advances while v lies past the end of segment j. j stops at the last segment, so v above 1
    // lands there; at least two rings are needed.
    while (j + 2 < vs.size() && v > vs[j + 1])
        ++j;
    const double span = vs[j + 1] - vs[j];
    // A zero-length segment gives k = 0 instead of dividing by zero.
    k = span > 0 ? clamp01((v - vs[j]) / span) : 0;
}

V3 tubePoint(const Tube &t, double u, double v) {
    V3 side, up;
    tubeFrame(t, side, up);
    const std::vector<double> vs = ringV(t);
    size_t j;
    double k;
    locate(vs, v, j, k);
    // angle0 in degrees sets where u = 0 starts; with angle0 at 0, u = 0.25 points along up.
    const double phi = t.angle0 * Pi / 180 + 2 * Pi * u;
    return ringPoint(t, lerpRing(t.rings[j], t.rings[j + 1], k), side, up, phi);
}

// Builder --------------------------------------------------------------------

int ModelBuilder::vertexCount() const {
    int n = 0;
    for (const Tube &t : tubes_)
        for (const Ring &r : t.rings)
            n += isPole(r) ? 1 : t.segs;
    return n;
}

bool ModelBuilder::pack(double density, int size) {
    rects_.assign(tubes_.size(), Rect{});
    std::vector<size_t> order(tubes_.size());
    std::iota(order.begin(), order.end(), 0);
    for (size_t i = 0; i < tubes_.size(); ++i) {
        const Tube &t = tubes_[i];
        const double d = density * t.detail;
        // The width covers the widest girth and at least one texel per segment, plus a one-texel
        // border on each side; girth 0.5 at density 40 gives 20 + 2 = 22 when segs is at most 20.
        rects_[i].w = std::max(t.segs, int(std::ceil(tubeGirth(t) * d))) + 2;
        // The height follows the tube's length, with at least 4 texels plus the border.
        rects_[i].h = std::max(4, int(std::ceil(tubeLength(t) * d))) + 2;
        if (rects_[i].w > size || rects_[i].h > size)
            return false;
    }
    // Tallest first; the sort is stable, so equal heights keep their insertion order and the
    // layout is reproducible.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return rects_[a].h > rects_[b].h; });
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        Rect &r = rects_[i];
        // When a row is full, a new shelf starts below the tallest rectangle of the current one.
        if (x + r.w > size) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        if (y + r.h > size)
            return false;
        r.x = x;
        r.y = y;
        x += r.w;
        shelf = std::max(shelf, r.h);
    }
    return true;
}

void ModelBuilder::buildSkin(int size) {
    // Bisection on density: 40 halvings narrow hi − lo from about 20000 down to far below one
    // texel per unit.
    double lo = 1, hi = 20000;
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        (pack(mid, size) ? lo : hi) = mid;
    }
    // Packs again at lo, because the last call in the loop may have failed and left rects_ only
    // partly placed.
    pack(lo, size);
    skin_ = Image(size, size);
    // Unused texels take a neutral dark grey.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            skin_.set(x, y, 40, 40, 44);
    for (size_t i = 0; i < tubes_.size(); ++i)
        paintTube(i);
}

void ModelBuilder::paintTube(size_t i) {
    const Tube &t = tubes_[i];
    const Rect &r = rects_[i];
    const Material &mat = materials_[size_t(t.material)];
    V3 side, up;
    tubeFrame(t, side, up);
    const std::vector<double> vs = ringV(t);
    // The interior excludes the one-texel border; border texels get clamped u and v, so they
    // repeat the tube's edge colour instead of the grey background.
    const int iw = r.w - 2, ih = r.h - 2;
    for (int py = r.y; py < r.y + r.h; ++py) {
        for (int px = r.x; px < r.x + r.w; ++px) {
            // Texel centres: the first interior texel has u = 0.5/iw, and the last has 1 − 0.5/iw.
            const double u = clamp01((px + 0.5 - (r.x + 1)) / iw);
            const double v = clamp01((py + 0.5 - (r.y + 1)) / ih);
            size_t j;
            double k;
            locate(vs, v, j, k);
            const double phi = t.angle0 * Pi / 180 + 2 * Pi * u;
            const Ring &ra = t.rings[j], &rb = t.rings[j + 1];
            const V3 p = ringPoint(t, lerpRing(ra, rb, k), side, up, phi);
            // Normal from the surface slope, kept off the poles.
            const Ring rk = lerpRing(ra, rb, std::clamp(k, 0.05, 0.95));
            const V3 dphi = side * (-rk.rs * std::sin(phi)) + up * (rk.ru * std::cos(phi));
            // The chord across the whole segment at this angle serves as the along-tube direction.
            const V3 dv = ringPoint(t, rb, side, up, phi) - ringPoint(t, ra, side, up, phi);
            V3 n = cross(dphi, dv);
            if (length(n) < 1e-12)
                n = p - (t.origin + t.axis * rk.h);
            n = normalize(n);
            const Paint paint = mat(Surf{p, n, u, v});
            const double diffuse = std::max(0.0, dot(n, light));
            const double sky = 0.5 + 0.5 * n.z;
            // With ambient 0.3, full diffuse and n.z = 1, this gives 0.3 + 0.595 + 0.12 = 1.015,
            // which the clamp below limits to 1.
            double shade = ambient + (1 - ambient) * diffuse * 0.85 + 0.12 * sky;
            // glow 1 ignores lighting and glow 0 keeps it fully.
            shade = shade * (1 - paint.glow) + paint.glow;
            const V3 c = paint.colour * shade;
            skin_.set(px, py, uint8_t(std::lround(clamp01(c.x) * 255)),
                      uint8_t(std::lround(clamp01(c.y) * 255)),
                      uint8_t(std::lround(clamp01(c.z) * 255)));
        }
    }
}

void ModelBuilder::addFrame(const std::string &name, const Pose &pose, const double *groundZ) {
    const std::vector<Xf> world = rig.solve(pose);
    std::vector<V3> out;
    for (const Tube &t : tubes_) {
        V3 side, up;
        tubeFrame(t, side, up);
        for (const Ring &r : t.rings) {
            const int n = isPole(r) ? 1 : t.segs;
            for (int k = 0; k < n; ++k) {
                // Same phi as paintTube at u = k/segs, so vertex k lines up with texture column k.
                const double phi = t.angle0 * Pi / 180 + 2 * Pi * k / t.segs;
                const V3 p = ringPoint(t, r, side, up, phi);
                // The vertex goes through its ring's bone; with a second bone, the two results are
                // blended linearly by wb.
                V3 q = apply(world[size_t(r.w.a)], p);
                if (r.w.b >= 0)
                    q = mix(q, apply(world[size_t(r.w.b)], p), r.w.wb);
                out.push_back(q);
            }
        }
    }
    // Shifts the whole frame vertically so its lowest vertex lies exactly on groundZ; a null
    // groundZ leaves the frame as posed.
    if (groundZ && !out.empty()) {
        double low = out[0].z;
        for (const V3 &p : out)
            low = std::min(low, p.z);
        for (V3 &p : out)
            p.z += *groundZ - low;
    }
    frames_.push_back(std::move(out));
    names_.push_back(name);
}

BuiltModel ModelBuilder::finish() {
    BuiltModel m;
    m.skinW = skin_.width;
    m.skinH = skin_.height;
    m.skin = skin_;
    int vbase = 0;
    for (size_t i = 0; i < tubes_.size(); ++i) {
        const Tube &t = tubes_[i];
        const Rect &r = rects_[i];
        const std::vector<double> vs = ringV(t);
        const int iw = r.w - 2, ih = r.h - 2;
        // Vertex and texture-coordinate index of every ring's first entry.
        std::vector<int> vi, ti;
        for (size_t j = 0; j < t.rings.size(); ++j) {
            vi.push_back(vbase);
            ti.push_back(int(m.st.size()));
            const bool pole = isPole(t.rings[j]);
            vbase += pole ? 1 : t.segs;
            // The skin row matching this ring's v; it is stored flipped as skinH − y.
            const int y = int(std::lround(r.y + 1 + vs[j] * ih));
            // A non-pole ring gets segs + 1 coordinates, the last at u = 1, so the final quad does
            // not wrap back across the rectangle. A pole ring gets one per segment at mid-segment
            // u.
            for (int k = 0; k < (pole ? t.segs : t.segs + 1); ++k) {
                const double u = pole ? (k + 0.5) / t.segs : double(k) / t.segs;
                m.st.push_back({int(std::lround(r.x + 1 + u * iw)), m.skinH - y});
            }
        }
        for (size_t j = 0; j + 1 < t.rings.size(); ++j) {
            const bool pa = isPole(t.rings[j]), pb = isPole(t.rings[j + 1]);
            for (int k = 0; k < t.segs; ++k) {
                // Vertex indices wrap around the ring, while texture index k + 1 reaches the extra
                // u = 1 coordinate.
                const int k1 = (k + 1) % t.segs;
                const int a = vi[j] + (pa ? 0 : k), b = vi[j] + (pa ? 0 : k1);
                const int c = vi[j + 1] + (pb ? 0 : k1), d = vi[j + 1] + (pb ? 0 : k);
                // At a pole, tb reuses index k, the mid-segment coordinate.
                const int ta = ti[j] + k, tb = ti[j] + (pa ? k : k + 1);
                const int tc = ti[j + 1] + (pb ? k : k + 1), td = ti[j + 1] + k;
                // Each quad splits into two triangles; the one with two corners on a pole ring
                // would be degenerate, so it is skipped.
                if (!pa)
                    m.tris.push_back({{a, b, c}, {ta, tb, tc}});
                if (!pb)
                    m.tris.push_back({{a, c, d}, {ta, tc, td}});
            }
        }
    }
    m.frames = frames_;
    m.frameNames = names_;
    return m;
}

// Helpers --------------------------------------------------------------------

static V3 defaultSeam(V3 axis) {
    // The seam must not run along the axis, so near-vertical axes use -x and the rest use -z.
    return std::fabs(axis.z) > 0.7 ? V3{-1, 0, 0} : V3{0, 0, -1};
}

Tube limb(V3 a, V3 b, double r0, double r1, Weights wa, Weights wm, Weights wb, int material,
          int segs, double flatten, V3 seam) {
    Tube t;
    t.origin = a;
    t.axis = normalize(b - a);
    // A zero-length seam argument selects the default.
    t.seam = length(seam) > 0 ? seam : defaultSeam(t.axis);
    t.segs = segs;
    t.material = material;
    const double len = length(b - a);
    auto ring = [&](double h, double r, Weights w) {
        Ring g;
        g.h = h;
        g.rs = r;
        g.ru = r * flatten;
        g.w = w;
        return g;
    };
    // Pole caps sit beyond each end at 0.55 of that end's radius, with shoulder rings at 0.8
    // radius, the end radii at 5% and 95% of the length, and a middle ring 2% fatter than the
    // mean.
    t.rings = {ring(-0.55 * r0, 0, wa),     ring(-0.3 * r0, 0.8 * r0, wa),
               ring(0.05 * len, r0, wa),    ring(0.5 * len, (r0 + r1) / 2 * 1.02, wm),
               ring(0.95 * len, r1, wb),    ring(len + 0.3 * r1, 0.8 * r1, wb),
               ring(len + 0.55 * r1, 0, wb)};
    return t;
}

Tube box(V3 c, V3 axis, V3 seam, double halfLen, double halfSeam, double halfOther, Weights w,
         int material, double taper) {
    Tube t;
    t.axis = normalize(axis);
    t.origin = c;
    t.seam = seam;
    t.segs = 4;
    t.angle0 = 45;
    t.material = material;
    // Four segments starting at 45° with radii scaled by √2 put the corners at ±halfSeam and
    // ±halfOther, since cos 45° · √2 = 1.
    const double k = std::sqrt(2.0);
    auto ring = [&](double h, double s) {
        Ring g;
        g.h = h;
        g.rs = halfSeam * k * s;
        g.ru = halfOther * k * s;
        g.w = w;
        return g;
    };
    Ring p0 = ring(-halfLen, 0), p1 = ring(halfLen, 0);
    // The caps share their neighbours' heights, which gives flat ends; the far end's cross-section
    // is scaled by taper.
    t.rings = {p0, ring(-halfLen, 1), ring(halfLen, taper), p1};
    return t;
}

Tube lathe(V3 c, V3 axis, V3 seam, double halfLen, double rs, double ru,
           const std::vector<std::array<double, 2>> &profile, Weights w, int material, int segs) {
    Tube t;
    t.axis = normalize(axis);
    t.origin = c;
    t.seam = seam;
    t.segs = segs;
    t.material = material;
    auto ring = [&](double f, double r) {
        Ring g;
        // Profile fraction 0 maps to −halfLen and 1 to +halfLen about the centre.
        g.h = -halfLen + 2 * halfLen * f;
        g.rs = rs * r;
        g.ru = ru * r;
        g.w = w;
        return g;
    };
    t.rings.push_back(ring(0, 0));
    for (const auto &p : profile)
        t.rings.push_back(ring(p[0], p[1]));
    t.rings.push_back(ring(1, 0));
    return t;
}

Tube sphere(V3 c, V3 axis, V3 seam, double rs, double ru, double rAxis, Weights w, int material,
            int segs, int rings) {
    std::vector<std::array<double, 2>> prof;
    for (int i = 1; i <= rings; ++i) {
        // Angles lie strictly between 0 and π, leaving the poles to lathe; rings = 1 gives a
        // single ring at position 0.5 with full radius.
        const double th = Pi * i / (rings + 1);
        prof.push_back({(1 - std::cos(th)) / 2, std::sin(th)});
    }
    return lathe(c, axis, seam, rAxis, rs, ru, prof, w, material, segs);
}

} // namespace assetgen
