// The four weapons seen in the player's hand, and the title emblem.
#include "model_parts.h"

#include <algorithm>

namespace assetgen {

namespace {

// Binds a part wholly to bone b. Every part in this file is made through here with the root bone,
// and the other two fields are always -1 and 0.
Weights W(int b) {
    return Weights{b, -1, 0};
}

// Brushed metal. Noise is sampled at 40 along x but at 900 across y and z, so the streaks stretch
// along x, and the brightness factor is 0.9 plus a tenth of that noise. The sheen rises steeply
// with upward normals: n.z = 1 clamps to 1 and adds 0.35 to each channel, while n.z = 0 gives
// 0.5^6 * 0.35, about 0.005. The seed keeps each material's streaks distinct.
Paint metal(const Surf &s, V3 base, uint32_t seed) {
    const double brushed = 0.9 + 0.1 * signedNoise3({s.p.x * 40, s.p.y * 900, s.p.z * 900}, seed);
    const double sheen = std::pow(clamp01(s.n.z * 0.6 + 0.5), 6) * 0.35;
    return Paint{base * brushed + V3{sheen, sheen, sheen}};
}

// Materials every hand weapon shares: grip, glove, sleeve.
struct HandKit {
    // Material indices returned by addMaterial. They are valid only in the builder that was passed
    // to handKit.
    int grip, glove, sleeve;
};
HandKit handKit(ModelBuilder &b) {
    HandKit k;
    // Checkering bands repeat every 1/400 along z. The +100 keeps the fmod argument positive for z
    // above -0.25: fmod of a negative value is negative, so it would always fall under 0.3.
    k.grip = b.addMaterial([](const Surf &s) {
        V3 c = rgb(36, 34, 32);
        if (std::fmod(s.p.z * 400 + 100, 1.0) < 0.3)
            c = rgb(24, 22, 20); // checkering
        return Paint{c};
    });
    // Noise mottles the leather, and faces whose normal points mostly up (n.z above 0.6) are
    // lifted by 15%.
    k.glove = b.addMaterial([](const Surf &s) {
        V3 c = rgb(58, 44, 32) * (0.85 + 0.15 * signedNoise3(s.p * 500, 101));
        if (s.n.z > 0.6)
            c = c * 1.15;
        return Paint{c};
    });
    // The fbm value, split at 0.1, gives two-tone camouflage. Points with x above -0.07 form the
    // dark cuff at the wrist end of the forearm tube, which starts at x -0.02.
    k.sleeve = b.addMaterial([](const Surf &s) {
        const double a = signedFbm3(s.p * 30, 102);
        V3 c = a > 0.1 ? rgb(58, 70, 40) : rgb(92, 102, 62);
        if (s.p.x > -0.07)
            c = rgb(40, 40, 36); // cuff
        return Paint{c * (0.9 + 0.1 * signedNoise3(s.p * 400, 103))};
    });
    return k;
}

// The right hand around a grip at the origin, the forearm running back to
// the corner of the view.
void addHand(ModelBuilder &b, const HandKit &k, int root) {
    // All three parts hang on the root bone. The sleeve runs from just behind the grip back to
    // (-0.26, -0.07, -0.17), and its two size values grow from 0.032 to 0.042 towards that far
    // end.
    b.addTube(sphere({-0.004, -0.002, -0.035}, {0, 0, 1}, {-1, 0, 0}, 0.026, 0.024, 0.034, W(root),
                     k.glove, 8, 5));
    b.addTube(limb({0.012, 0.0, -0.012}, {0.02, 0.012, -0.014}, 0.01, 0.009, W(root), W(root),
                   W(root), k.glove, 6));
    b.addTube(limb({-0.02, -0.008, -0.055}, {-0.26, -0.07, -0.17}, 0.032, 0.042, W(root), W(root),
                   W(root), k.sleeve, 8));
}

// Only bone 0 is posed, and it is the root because every maker adds it first. The same pose is
// stored HandWeaponFrames times under one name, so the hold animation has that many identical
// frames.
void placeInView(ModelBuilder &b, const char *name) {
    // Held low on the right, the muzzle turned in towards the crosshair.
    Pose pose = b.rig.rest();
    pose[0] = {{0, -5, 10}, {0.27, -0.12, -0.115}};
    for (int f = 0; f < HandWeaponFrames; ++f)
        b.addFrame(name, pose);
}

// Each maker follows the same order: root bone, hand materials, its own materials, parts, the
// hand, the skin at 256, then the frames and finish.
BuiltModel makeLauncher() {
    ModelBuilder b;
    const int root = b.rig.add(-1, {0, 0, 0});
    const HandKit k = handKit(b);
    // Two hazard bands, at x 0.17 and x -0.02, alternate yellow and black twelve times around u.
    // Where v is within 0.03 of either edge, the surface turns near-black.
    const int tube = b.addMaterial([](const Surf &s) {
        Paint p = metal(s, rgb(96, 104, 62), 111);
        if (std::fabs(s.p.x - 0.17) < 0.012 || std::fabs(s.p.x + 0.02) < 0.008)
            p.colour = (std::fmod(s.u * 12, 1.0) < 0.5) ? rgb(230, 180, 30) : rgb(30, 30, 30);
        if (s.v > 0.97 || s.v < 0.03)
            p.colour = rgb(20, 20, 20);
        return p;
    });
    const int sight = b.addMaterial([](const Surf &s) { return metal(s, rgb(60, 62, 66), 112); });
    // The red shades from dark to bright as n.z goes from -0.5 to 0.5, so the warhead lights from
    // above.
    const int warhead = b.addMaterial([](const Surf &s) {
        return Paint{mix(rgb(150, 20, 16), rgb(230, 60, 40), clamp01(s.n.z + 0.5))};
    });
    b.addTube(lathe(
        {0.1, 0, 0.03}, {1, 0, 0}, {0, 0, -1}, 0.17, 0.034, 0.034,
        {{0.0, 1.2}, {0.05, 1.2}, {0.08, 0.95}, {0.75, 0.95}, {0.8, 1.1}, {0.97, 1.15}, {1.0, 0.9}},
        W(root), tube, 12));
    // The warhead starts at x 0.275 on the same axis and height as the tube, and its profile
    // tapers to 0.8.
    b.addTube(lathe({0.275, 0, 0.03}, {1, 0, 0}, {0, 0, -1}, 0.02, 0.026, 0.026,
                    {{0.0, 1.0}, {0.6, 0.8}}, W(root), warhead, 10));
    b.addTube(box({0.08, 0, 0.075}, {1, 0, 0}, {0, 0, -1}, 0.05, 0.01, 0.008, W(root), sight, 1.0));
    b.addTube(box({0.15, 0, 0.08}, {0, 0, 1}, {1, 0, 0}, 0.012, 0.004, 0.012, W(root), sight, 0.7));
    // Rear grip pointing down at x 0. The next box is a second grip at x 0.11 in the same
    // material.
    b.addTube(
        box({0.0, 0, -0.02}, {0, 0, -1}, {1, 0, 0}, 0.03, 0.014, 0.011, W(root), k.grip, 0.9));
    b.addTube(
        box({0.11, 0, -0.015}, {0, 0, -1}, {1, 0, 0}, 0.025, 0.012, 0.011, W(root), k.grip, 0.9));
    addHand(b, k, root);
    b.buildSkin(256);
    placeInView(b, "hold");
    return b.finish();
}

BuiltModel makeBlaster() {
    ModelBuilder b;
    const int root = b.rig.add(-1, {0, 0, 0});
    const HandKit k = handKit(b);
    // A dark seam runs where z is within 0.004 of 0.02. On side faces (|n.y| above 0.6), a window
    // 0.06 long in x and 0.02 high in z returns its own colour with a second value of 1.0,
    // skipping the metal finish.
    const int body = b.addMaterial([](const Surf &s) {
        Paint p = metal(s, rgb(150, 154, 164), 121);
        if (std::fabs(s.p.z - 0.02) < 0.004)
            p.colour = rgb(40, 42, 48);
        if (std::fabs(s.n.y) > 0.6 && std::fabs(s.p.x - 0.05) < 0.03 &&
            std::fabs(s.p.z - 0.03) < 0.01)
            return Paint{rgb(80, 220, 255), 1.0}; // charge window
        return p;
    });
    // fmod(v * 5) below 0.5 makes five bright rings along the coil, each with the second value
    // 1.0, between bands of dark metal.
    const int coil = b.addMaterial([](const Surf &s) {
        const bool ring = std::fmod(s.v * 5, 1.0) < 0.5;
        return ring ? Paint{rgb(90, 230, 255), 1.0} : metal(s, rgb(50, 52, 58), 122);
    });
    const int dark = b.addMaterial([](const Surf &s) { return metal(s, rgb(44, 46, 52), 123); });
    b.addTube(
        box({0.06, 0, 0.025}, {1, 0, 0}, {0, 0, -1}, 0.075, 0.026, 0.018, W(root), body, 0.85));
    b.addTube(lathe({0.165, 0, 0.03}, {1, 0, 0}, {0, 0, -1}, 0.04, 0.016, 0.016,
                    {{0.0, 1.0}, {1.0, 1.0}}, W(root), coil, 10));
    b.addTube(lathe({0.225, 0, 0.03}, {1, 0, 0}, {0, 0, -1}, 0.022, 0.011, 0.011,
                    {{0.0, 1.0}, {0.8, 1.0}, {0.9, 1.3}, {1.0, 1.3}}, W(root), dark, 8));
    b.addTube(box({0.06, 0, 0.058}, {1, 0, 0}, {0, 0, -1}, 0.06, 0.006, 0.006, W(root), dark, 1.0));
    // The grip axis (0.25, 0, -1) leans its lower end forward, towards +x.
    b.addTube(box({-0.005, 0, -0.02}, {0.25, 0, -1}, {1, 0, 0}, 0.035, 0.015, 0.012, W(root),
                  k.grip, 0.9));
    addHand(b, k, root);
    b.buildSkin(256);
    placeInView(b, "hold");
    return b.finish();
}

BuiltModel makeMinigun() {
    ModelBuilder b;
    const int root = b.rig.add(-1, {0, 0, 0});
    const HandKit k = handKit(b);
    const int barrel = b.addMaterial([](const Surf &s) { return metal(s, rgb(70, 72, 78), 131); });
    // Six dark grooves, each 0.12 of a period wide, run along v of the housing.
    const int housing = b.addMaterial([](const Surf &s) {
        Paint p = metal(s, rgb(120, 84, 52), 132);
        if (std::fmod(s.v * 6, 1.0) < 0.12)
            p.colour = rgb(40, 34, 30);
        return p;
    });
    const int ammo = b.addMaterial([](const Surf &s) {
        Paint p = metal(s, rgb(78, 86, 56), 133);
        if (std::fabs(s.p.y) < 0.014 && s.n.y < -0.5)
            p.colour = rgb(220, 200, 120);
        return p;
    });
    const V3 axis{1, 0, 0};
    const V3 c{0, 0, 0.04};
    // Six barrels at 60-degree steps on a circle of radius 0.02 around the axis through c. For i =
    // 1, a = Pi/3 and the offset is (0, 0.01, about 0.0173). Each barrel runs from x 0.04 to 0.32.
    for (int i = 0; i < 6; ++i) {
        const double a = i * Pi / 3;
        const V3 off{0, 0.02 * std::cos(a), 0.02 * std::sin(a)};
        b.addTube(limb(c + off + V3{0.04, 0, 0}, c + off + V3{0.32, 0, 0}, 0.0065, 0.0065, W(root),
                       W(root), W(root), barrel, 6));
    }
    // Clamp rings at x 0.15 and 0.30 have radius 0.031, wider than the barrels' outer edge of 0.02
    // + 0.0065.
    for (double x : {0.15, 0.3})
        b.addTube(lathe(c + V3{x, 0, 0}, axis, {0, 0, -1}, 0.008, 0.031, 0.031,
                        {{0.0, 1.0}, {1.0, 1.0}}, W(root), barrel, 10));
    b.addTube(lathe(c + V3{0.0, 0, 0}, axis, {0, 0, -1}, 0.05, 0.036, 0.036,
                    {{0.0, 0.45}, {0.1, 0.9}, {0.2, 1.0}, {0.9, 1.0}, {1.0, 0.85}}, W(root),
                    housing, 12));
    b.addTube(
        box({0.0, -0.05, 0.015}, {1, 0, 0}, {0, 1, 0}, 0.035, 0.016, 0.028, W(root), ammo, 1.0));
    b.addTube(
        box({0.01, 0, 0.08}, {1, 0, 0}, {0, 0, -1}, 0.05, 0.007, 0.008, W(root), k.grip, 1.0));
    b.addTube(
        box({0.0, 0, -0.01}, {0, 0, -1}, {1, 0, 0}, 0.03, 0.014, 0.011, W(root), k.grip, 0.9));
    addHand(b, k, root);
    b.buildSkin(256);
    placeInView(b, "hold");
    return b.finish();
}

BuiltModel makeSniper() {
    ModelBuilder b;
    const int root = b.rig.add(-1, {0, 0, 0});
    const HandKit k = handKit(b);
    const int gun = b.addMaterial([](const Surf &s) { return metal(s, rgb(46, 50, 44), 141); });
    const int scope = b.addMaterial([](const Surf &s) {
        // The lens end (v above 0.96) returns before any metal is applied. It blends from blue to
        // pale as n.z rises and carries a second value of 0.8. A brass ring circles the scope
        // where x is within 0.01 of 0.06.
        if (s.v > 0.96)
            return Paint{mix(rgb(40, 120, 200), rgb(200, 240, 255), clamp01(s.n.z + 0.3)), 0.8};
        Paint p = metal(s, rgb(30, 30, 34), 142);
        if (std::fabs(s.p.x - 0.06) < 0.01)
            p.colour = rgb(160, 140, 80);
        return p;
    });
    const int stock = b.addMaterial([](const Surf &s) {
        // Grain comes from a sine along x at frequency 500, bent by noise scaled by 6. It varies
        // the wood between 0.64 and 1.0 of the base colour.
        const double g = std::sin(s.p.x * 500 + 6 * signedNoise3(s.p * 50, 143));
        return Paint{rgb(104, 70, 40) * (0.82 + 0.18 * g)};
    });
    b.addTube(box({0.04, 0, 0.025}, {1, 0, 0}, {0, 0, -1}, 0.08, 0.022, 0.016, W(root), gun, 1.0));
    // The barrel tapers from 0.01 to 0.007 between x 0.12 and x 0.42, where the muzzle lathe
    // starts.
    b.addTube(
        limb({0.12, 0, 0.03}, {0.42, 0, 0.03}, 0.01, 0.007, W(root), W(root), W(root), gun, 8));
    b.addTube(lathe({0.42, 0, 0.03}, {1, 0, 0}, {0, 0, -1}, 0.018, 0.012, 0.012,
                    {{0.0, 1.0}, {1.0, 1.0}}, W(root), gun, 8));
    b.addTube(lathe({0.06, 0, 0.07}, {1, 0, 0}, {0, 0, -1}, 0.09, 0.017, 0.017,
                    {{0.0, 1.2}, {0.15, 1.2}, {0.22, 0.8}, {0.75, 0.8}, {0.85, 1.3}, {1.0, 1.3}},
                    W(root), scope, 10));
    b.addTube(box({0.06, 0, 0.05}, {1, 0, 0}, {0, 0, -1}, 0.02, 0.008, 0.008, W(root), gun, 1.0));
    // The stock's axis dips 0.15 in z per unit of x, so its rear end sits higher.
    b.addTube(box({-0.06, 0, 0.005}, {1, 0, -0.15}, {0, 0, -1}, 0.045, 0.026, 0.014, W(root), stock,
                  1.2));
    b.addTube(
        box({0.17, 0, 0.005}, {1, 0, 0}, {0, 0, -1}, 0.06, 0.012, 0.014, W(root), stock, 0.9));
    b.addTube(
        box({0.0, 0, -0.02}, {0.2, 0, -1}, {1, 0, 0}, 0.03, 0.014, 0.011, W(root), k.grip, 0.9));
    addHand(b, k, root);
    b.buildSkin(256);
    placeInView(b, "hold");
    return b.finish();
}

// Letters drawn as straight strokes on a 0.7 x 1 cell.
struct Stroke {
    // Coordinates are in cell units: x from 0 to 0.7, and y from 0 at the bottom to 1 at the top.
    // Each stroke is one straight segment from (x0, y0) to (x1, y1).
    double x0, y0, x1, y1;
};
// Only the seven letters of the title word have shapes. Any other character gives no strokes,
// which leaves a blank cell that still takes its place in the row.
std::vector<Stroke> glyph(char ch) {
    switch (ch) {
    case 'K':
        return {{0, 0, 0, 1}, {0.08, 0.45, 0.66, 1}, {0.26, 0.6, 0.7, 0}};
    case 'O':
        // The O is an octagon of eight strokes, with its corners cut 0.2 in.
        return {{0.2, 0, 0.5, 0}, {0.5, 0, 0.7, 0.2}, {0.7, 0.2, 0.7, 0.8}, {0.7, 0.8, 0.5, 1},
                {0.5, 1, 0.2, 1}, {0.2, 1, 0, 0.8},   {0, 0.8, 0, 0.2},     {0, 0.2, 0.2, 0}};
    case 'R':
        return {{0, 0, 0, 1},           {0, 1, 0.5, 1},
                {0.5, 1, 0.68, 0.84},   {0.68, 0.84, 0.68, 0.66},
                {0.68, 0.66, 0.5, 0.5}, {0.5, 0.5, 0, 0.5},
                {0.3, 0.5, 0.7, 0}};
    case 'V':
        return {{0, 1, 0.35, 0}, {0.35, 0, 0.7, 1}};
    case 'A':
        return {{0, 0, 0.35, 1}, {0.35, 1, 0.7, 0}, {0.14, 0.38, 0.56, 0.38}};
    case 'N':
        return {{0, 0, 0, 1}, {0, 1, 0.7, 0}, {0.7, 0, 0.7, 1}};
    case 'E':
        return {{0, 0, 0, 1}, {0, 1, 0.65, 1}, {0, 0.5, 0.5, 0.5}, {0, 0, 0.65, 0}};
    default:
        return {};
    }
}

// A chrome sphere map: sky above a bright horizon over glowing ground.
Image chromeMap(int size) {
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Each pixel centre maps to u and v in -1..1, with v pointing up; for size 256, x = 0
            // gives u = 1/256 - 1. The vertical coordinate v serves directly as the reflected ray
            // height, and r is the distance from the centre, capped at 1.
            const double u = (x + 0.5) / size * 2 - 1, v = 1 - (y + 0.5) / size * 2;
            const double r = std::min(1.0, std::sqrt(u * u + v * v));
            const double ry = v; // height of the reflected ray
            V3 c;
            if (ry > 0)
                c = mix(rgb(190, 215, 240), rgb(30, 50, 110), smoothstep(0.0, 0.9, ry));
            else
                c = mix(rgb(255, 190, 90), rgb(90, 26, 8), smoothstep(0.0, 0.8, -ry));
            // Within 0.06 of the horizon, the colour blends towards near-white, fully so at ry =
            // 0.
            c = mix(c, rgb(255, 255, 245), 1 - smoothstep(0.0, 0.06, std::fabs(ry)));
            // The outer rim, with r from 0.75 to 1, darkens by up to 35%.
            c = c * (1 - 0.35 * smoothstep(0.75, 1.0, r));
            // A white highlight of radius 0.18 is centred at u -0.35, v 0.45, in the upper left.
            const double hl = 1 - smoothstep(0.0, 0.18, std::hypot(u + 0.35, v - 0.45));
            c = mix(c, rgb(255, 255, 255), hl);
            img.set(x, y, uint8_t(std::lround(clamp01(c.x) * 255)),
                    uint8_t(std::lround(clamp01(c.y) * 255)),
                    uint8_t(std::lround(clamp01(c.z) * 255)));
        }
    return img;
}

} // namespace

// Numbers 1 to 3 pick the launcher, blaster and minigun. Every other value, 4 included, gives the
// sniper.
BuiltModel makeHandWeapon(int weapon) {
    switch (weapon) {
    case 1:
        return makeLauncher();
    case 2:
        return makeBlaster();
    case 3:
        return makeMinigun();
    default:
        return makeSniper();
    }
}

BuiltModel makeLogo() {
    ModelBuilder b;
    const int root = b.rig.add(-1, {0, 0, 0});
    const int chrome = b.addMaterial([](const Surf &) { return Paint{rgb(200, 200, 210)}; });
    // Seven letters in the x-z plane, facing -y (towards the title camera).
    const char *word = "KORVANE";
    const double height = 0.1, cell = 0.07, gap = 0.016, thick = 0.016, depth = 0.028;
    // With these sizes the word is 7 * 0.07 + 6 * 0.016 = 0.586 wide, so letter i starts at x
    // -0.293 + i * 0.086. The 7 is fixed, so a word of another length would not be centred.
    const double width = 7 * cell + 6 * gap;
    for (int i = 0; word[i]; ++i) {
        const double x0 = -width / 2 + i * (cell + gap);
        for (const Stroke &s : glyph(word[i])) {
            // Glyph x is scaled by cell / 0.7 = 0.1, and glyph y maps 0..1 to z -0.05..0.05.
            const V3 a{x0 + s.x0 * cell / 0.7, 0, -height / 2 + s.y0 * height};
            const V3 e{x0 + s.x1 * cell / 0.7, 0, -height / 2 + s.y1 * height};
            const double len = length(e - a);
            // Each stroke becomes a box aligned with it. The box reaches half the stroke thickness
            // past each end, so neighbouring strokes overlap at their joints.
            b.addTube(box((a + e) * 0.5, normalize(e - a), {0, 1, 0}, len / 2 + thick / 2,
                          depth / 2, thick / 2, W(root), chrome));
        }
    }
    // A blade under the word and a thinner one above, pointed at both ends.
    b.addTube(lathe({0, 0, -height / 2 - 0.03}, {1, 0, 0}, {0, 1, 0}, width / 2 + 0.04, 0.012,
                    0.012, {{0.0, 0.05}, {0.08, 1.0}, {0.92, 1.0}, {1.0, 0.05}}, W(root), chrome,
                    4));
    // The upper blade sits at z 0.075, is 0.08 shorter in total and has a thinner section.
    b.addTube(lathe({0, 0, height / 2 + 0.025}, {1, 0, 0}, {0, 1, 0}, width / 2 - 0.04, 0.008,
                    0.006, {{0.0, 0.05}, {0.1, 1.0}, {0.9, 1.0}, {1.0, 0.05}}, W(root), chrome, 4));
    // The skin built here is replaced by chromeMap below. The logo has a single frame, "logo", in
    // the rest pose.
    b.buildSkin(256);
    b.addFrame("logo", b.rig.rest());
    BuiltModel m = b.finish();
    // The logo is drawn with sphere-mapped texture coordinates: its picture is
    // an environment, not a skin.
    m.skin = chromeMap(256);
    return m;
}

} // namespace assetgen
