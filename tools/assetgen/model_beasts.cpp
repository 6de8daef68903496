// The hellpig: a squat four-legged boar demon with horns, tusks and a
// smouldering hide.
#include "model_anim.h"
#include "model_parts.h"

#include <algorithm>

namespace assetgen {

namespace {

// Full weight on one bone; a second index of -1 means addFrame does no blending.
Weights W(int b) {
    return Weights{b, -1, 0};
}
// Blends bones a and b, with wb being b's share of the mix in addFrame.
Weights W2(int a, int b, double wb = 0.5) {
    return Weights{a, b, wb};
}

// Bone indices returned by rig.add, used by toPose to address each bone's pose slot.
struct Pig {
    int body, head, jaw, tail, upper[4], lower[4];
};
// Legs: 0 front left, 1 front right, 2 back left, 3 back right.
V3 legRoot(int i) {
    // Front legs sit forward at x 0.16 and back legs behind at -0.18; even indices go to +y.
    return {i < 2 ? 0.16 : -0.18, (i % 2 == 0) ? 0.105 : -0.105, -0.05};
}
// One knee height shared by the lower-leg pivots and the leg tubes, so the mesh bends where the
// bone pivots.
constexpr double KneeZ = -0.165;

struct PigPose {
    V3 shift;
    // Angles are in degrees. The shift moves the body and, through Rig::solve, all of its
    // descendants.
    double pitch = 0, roll = 0, turn = 0; // body; positive pitch dips the snout
    double headNod = 0, headTurn = 0, jaw = 0, tail = 0;
    double swing[4] = {0, 0, 0, 0}, knee[4] = {0, 0, 0, 0};
};

Pose toPose(const Rig &rig, const Pig &p, const PigPose &q) {
    // Any bone not written below keeps what rig.rest() gave it.
    Pose pose = rig.rest();
    // The rotation vector is (x, y, z) in degrees, applied by eulerZYX about the bone's pivot:
    // roll about x, pitch about y, turn about z.
    pose[size_t(p.body)] = {{q.roll, q.pitch, q.turn}, q.shift};
    pose[size_t(p.head)].rot = {0, q.headNod, q.headTurn};
    pose[size_t(p.jaw)].rot = {0, q.jaw, 0};
    pose[size_t(p.tail)].rot = {0, -q.tail, 0};
    for (int i = 0; i < 4; ++i) {
        // Legs rotate about y, the body's sideways axis, so swing moves them fore and aft.
        pose[size_t(p.upper[i])].rot = {0, -q.swing[i], 0};
        // Front knees fold backwards, hocks forwards.
        pose[size_t(p.lower[i])].rot = {0, i < 2 ? q.knee[i] : -q.knee[i], 0};
    }
    return pose;
}

PigPose pigMotion(int anim, double t) {
    PigPose q;
    // Defaults for the stand pose and for any anim not handled below: head slightly nodded and
    // tail slightly raised.
    q.headNod = 6;
    q.tail = 10;
    if (anim == 2) {
        // Three gallop strides fill the run range.
        const double ph = 2 * Pi * std::fmod(3 * t, 1.0);
        // The back pair runs half a cycle (π) behind the front pair, and each right leg is offset
        // 0.5 rad from its left.
        const double lag[4] = {0, 0.5, Pi, Pi + 0.5};
        for (int i = 0; i < 4; ++i) {
            const double q2 = ph + lag[i];
            q.swing[i] = 32 * std::sin(q2);
            // Knees bend only in the half-cycle where the cosine is positive and otherwise hold 10
            // degrees.
            q.knee[i] = 10 + 45 * std::max(0.0, std::cos(q2));
        }
        q.pitch = 6 * std::sin(ph + 0.8);
        // The head is a child of the body, so its net pitch is 6 + 6 sin − 8 sin = 6 − 2 sin: it
        // moves only 2 degrees either way.
        q.headNod = 6 - 8 * std::sin(ph + 0.8);
        q.tail = 25 + 15 * std::sin(ph);
        q.roll = 3 * std::sin(ph);
    } else if (anim == 3) {
        // Rear up, then lunge with the jaws wide open to spit fire.
        const double rear = smoothstep(0.0, 0.3, t) * (1 - smoothstep(0.3, 0.5, t));
        const double lunge = smoothstep(0.35, 0.5, t) * (1 - smoothstep(0.8, 1.0, t));
        // Negative pitch raises the snout for the rear, and positive pitch dips it for the lunge.
        q.pitch = -22 * rear + 10 * lunge;
        q.headNod = 6 + 15 * rear - 18 * lunge;
        q.jaw = 8 * rear + 38 * lunge;
        // The body moves back a little while rearing and forward on the lunge.
        q.shift = {0.06 * lunge - 0.03 * rear, 0, 0};
        q.swing[0] = q.swing[1] = 35 * rear - 10 * lunge;
        q.knee[0] = q.knee[1] = 50 * rear;
        q.swing[2] = q.swing[3] = 12 * rear - 20 * lunge;
        q.knee[2] = q.knee[3] = 15 * rear + 10 * lunge;
        q.tail = 10 + 40 * lunge;
    } else if (anim == 4) {
        // Knocked back: the head jerks aside and shakes off the blow.
        const double f = t < 0.2 ? smoothstep(0, 0.2, t) : 1 - smoothstep(0.2, 1.0, t);
        q.shift = {-0.05 * f, 0, 0};
        q.pitch = -10 * f;
        // Two roll oscillations and two and a half head shakes over the range, both damped by f.
        q.roll = 14 * f * std::sin(2 * Pi * 2 * t);
        q.headTurn = 30 * f * std::sin(2 * Pi * 2.5 * t);
        q.headNod = 6 - 20 * f;
        q.jaw = 20 * f;
        q.tail = 10 - 20 * f;
        for (int i = 0; i < 4; ++i)
            q.knee[i] = 25 * f;
        q.swing[0] = q.swing[1] = 12 * f;
    }
    return q;
}

} // namespace

FighterTimeline hellpigTimeline() {
    // 182 frames. Frames 16..50 and 70..165 lie in no range, so addTimelineFrames gives them the
    // stand pose at t = 0.
    return {182, {"stand", 0, 0}, {"run", 1, 15}, {"attack", 51, 69}, {"pain", 166, 181}};
}

BuiltModel makeHellpig() {
    ModelBuilder b;
    Pig p{};
    // The root bone has parent -1. Each later add names an earlier bone as parent, which
    // Rig::solve relies on.
    p.body = b.rig.add(-1, {0, 0, 0});
    p.head = b.rig.add(p.body, {0.24, 0, 0.04});
    // As the head's child, the jaw follows the head's nods and turns as well as its own rotation.
    p.jaw = b.rig.add(p.head, {0.31, 0, 0.0});
    p.tail = b.rig.add(p.body, {-0.3, 0, 0.06});
    for (int i = 0; i < 4; ++i) {
        p.upper[i] = b.rig.add(p.body, legRoot(i));
        // The lower bone pivots at the knee, directly below its leg root.
        p.lower[i] = b.rig.add(p.upper[i], {legRoot(i).x, legRoot(i).y, KneeZ});
    }

    auto hideColour = [](V3 pt) {
        // Coarse fbm picks between the lighter and darker red, and fine noise scales the
        // brightness between about 0.8 and 1.
        const double m = signedFbm3(pt * 18, 61);
        V3 c = mix(rgb(150, 62, 52), rgb(88, 30, 30), smoothstep(-0.1, 0.35, m));
        return c * (0.9 + 0.1 * signedNoise3(pt * 300, 62));
    };
    const int hide = b.addMaterial([hideColour](const Surf &s) {
        V3 c = hideColour(s.p);
        // Surfaces whose normals face mostly downward get the pale belly tint.
        if (s.n.z < -0.4)
            c = mix(c, rgb(196, 120, 104), 0.6); // pale belly
        // On upward-facing surfaces, a fast sine across y, wobbled by noise, paints thin dark
        // stripes.
        if (s.n.z > 0.55 && std::sin(s.p.y * 900 + 3 * signedNoise3(s.p * 40, 63)) > 0.4)
            c = rgb(30, 16, 14); // bristles along the back
        // Glowing cracks of the hellish hide.
        const double crack = std::fabs(signedFbm3(s.p * 9, 64, 3));
        // Only a thin band where the fbm is near zero, and not on the underside. The colour runs
        // from yellow at the crack's centre to orange at its edge, and glow 0.9 nearly ignores
        // lighting.
        if (crack < 0.014 && s.n.z > -0.3)
            return Paint{mix(rgb(255, 220, 90), rgb(230, 80, 10), crack / 0.014), 0.9};
        return Paint{c};
    });
    const int face = b.addMaterial([hideColour](const Surf &s) {
        V3 c = hideColour(s.p);
        for (int k = 0; k < 2; ++k) {
            const V3 eye{0, k == 0 ? 0.05 : -0.05, 0.095};
            // Eyes appear only where the surface faces forward, with normal x above 0.2.
            if (s.n.x > 0.2 && spot(s.p, eye, 0.016, 0.011) > 0.4)
                return Paint{mix(rgb(255, 240, 120), rgb(255, 90, 0),
                                 spot(s.p, eye, 0.03, 0.02) < 0.9 ? 1.0 : 0.3),
                             1.0};
            c = mix(c, rgb(40, 10, 10), spot(s.p, eye + V3{0, 0, 0.016}, 0.028, 0.006));
        }
        return Paint{c};
    });
    const int snout = b.addMaterial([](const Surf &s) {
        V3 c = rgb(200, 110, 104) * (0.9 + 0.1 * signedNoise3(s.p * 300, 65));
        // The snout lathe spans x 0.385 to 0.475, so nostrils are painted only on its last 0.015.
        if (s.p.x > 0.46) {
            for (int k = 0; k < 2; ++k)
                c = mix(c, rgb(50, 14, 14),
                        spot(s.p, {0, k == 0 ? 0.018 : -0.018, 0.045}, 0.009, 0.012));
        }
        return Paint{c};
    });
    const int mouth = b.addMaterial([hideColour](const Surf &s) {
        V3 c = hideColour(s.p);
        // Upward-facing parts of the jaw box show the inside of the mouth.
        if (s.n.z > 0.5)
            c = rgb(120, 20, 20); // inside of the jaw
        return Paint{c};
    });
    const int horn = b.addMaterial([](const Surf &s) {
        // v is 0 at a tube's first ring and 1 at its last, so each horn runs from dark at the base
        // to pale at the tip.
        V3 c = mix(rgb(40, 30, 26), rgb(230, 215, 180), smoothstep(0.3, 1.0, s.v));
        // Ten equal bands along the length, each darkened over its first fifth.
        if (std::fmod(s.v * 10, 1.0) < 0.2)
            c = c * 0.75; // ridges
        return Paint{c};
    });
    const int hoof = b.addMaterial([](const Surf &s) {
        return Paint{rgb(34, 26, 24) * (0.85 + 0.15 * signedNoise3(s.p * 400, 66))};
    });

    // Barrel body, lying along x.
    b.addTube(lathe({-0.01, 0, 0.0}, {1, 0, 0}, {0, 0, -1}, 0.31, 0.15, 0.17,
                    {{0.04, 0.55},
                     {0.14, 0.85},
                     {0.35, 0.98},
                     {0.6, 1.0},
                     {0.8, 0.96},
                     {0.93, 0.8},
                     {0.99, 0.45}},
                    W(p.body), hide, 12));
    // Hump over the shoulders.
    b.addTube(
        sphere({0.12, 0, 0.07}, {1, 0, 0}, {0, 0, -1}, 0.1, 0.13, 0.13, W(p.body), hide, 10, 6));
    for (int i = 0; i < 4; ++i) {
        const V3 r = legRoot(i);
        // Upper leg: the hip end and middle follow the upper bone, and the knee end is blended
        // half into the lower bone so the joint bends smoothly.
        b.addTube(limb(r + V3{0, 0, 0.03}, {r.x, r.y, KneeZ}, 0.058, 0.042, W(p.upper[i]),
                       W(p.upper[i]), W2(p.upper[i], p.lower[i]), hide, 8));
        // The knee ring uses the same half blend, so both leg tubes meet at the joint.
        b.addTube(limb({r.x, r.y, KneeZ}, {r.x, r.y, -0.24}, 0.042, 0.034,
                       W2(p.upper[i], p.lower[i]), W(p.lower[i]), W(p.lower[i]), hide, 8));
        // The hoof spans z from -0.272 to -0.232, but addFrame moves each frame's lowest point
        // onto groundZ anyway.
        b.addTube(lathe({r.x + 0.008, r.y, -0.252}, {0, 0, 1}, {-1, 0, 0}, 0.02, 0.042, 0.04,
                        {{0.0, 1.0}, {0.5, 1.0}, {1.0, 0.85}}, W(p.lower[i]), hoof, 8));
    }
    // Spines down the back and a whip of a tail.
    for (int k = 0; k < 4; ++k) {
        // Spines step back 0.1 along x; the first sits higher over the hump, and each is 0.01
        // shorter than the one before.
        const double x = 0.14 - k * 0.1;
        const double z = k == 0 ? 0.17 : 0.13;
        b.addTube(limb({x, 0, z}, {x - 0.05, 0, z + 0.09 - k * 0.01}, 0.028, 0.003, W(p.body),
                       W(p.body), W(p.body), horn, 6, 0.5));
    }
    // The tail tube has full weight on the tail bone, whose pivot is at the tube's base.
    b.addTube(limb({-0.3, 0, 0.06}, {-0.36, 0, 0.14}, 0.018, 0.004, W(p.tail), W(p.tail), W(p.tail),
                   hide, 6));
    // Head: skull, snout, jaw, tusks, horns and ears.
    b.addTube(
        sphere({0.32, 0, 0.06}, {1, 0, 0}, {0, 0, -1}, 0.09, 0.1, 0.1, W(p.head), face, 12, 7));
    b.addTube(lathe({0.43, 0, 0.045}, {1, 0, 0}, {0, 0, -1}, 0.045, 0.048, 0.055,
                    {{0.0, 0.9}, {0.3, 1.0}, {0.8, 1.0}, {1.0, 0.95}}, W(p.head), snout, 10));
    // Taper 0.8 makes the jaw block's front end narrower than its back.
    b.addTube(
        box({0.39, 0, -0.015}, {1, 0, 0}, {0, 0, -1}, 0.075, 0.018, 0.05, W(p.jaw), mouth, 0.8));
    // s = 0 builds the +y side, and s = 1 mirrors it across y.
    for (int s = 0; s < 2; ++s) {
        const double k = s == 0 ? 1 : -1;
        // The tusks ride on the jaw bone, so they move with it when it opens.
        b.addTube(limb({0.43, 0.045 * k, -0.01}, {0.46, 0.07 * k, 0.07}, 0.012, 0.002, W(p.jaw),
                       W(p.jaw), W(p.jaw), horn, 6));
        b.addTube(limb({0.3, 0.06 * k, 0.12}, {0.24, 0.15 * k, 0.245}, 0.026, 0.003, W(p.head),
                       W(p.head), W(p.head), horn, 7));
        // With flatten 0.35 and a downward seam, the ears have a flat cross-section.
        b.addTube(limb({0.29, 0.08 * k, 0.1}, {0.23, 0.17 * k, 0.07}, 0.03, 0.006, W(p.head),
                       W(p.head), W(p.head), hide, 6, 0.35, {0, 0, -1}));
    }

    // This must run after every addTube and before finish, which reads the packed rectangles.
    b.buildSkin(256);
    // Every frame is shifted vertically so its lowest vertex sits at z = -0.27.
    addTimelineFrames(b, hellpigTimeline(), -0.27,
                      [&](int anim, double t) { return toPose(b.rig, p, pigMotion(anim, t)); });
    return b.finish();
}

} // namespace assetgen
