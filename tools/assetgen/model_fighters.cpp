// The three two-legged fighters: a soldier, a goblin and a robot.
#include "model_anim.h"
#include "model_parts.h"

#include <algorithm>

namespace assetgen {

namespace {

// Weights for a vertex that follows bone b alone; the second bone index -1 with weight 0 means
// there is no blend.
Weights W(int b) {
    return Weights{b, -1, 0};
}
// Weights that blend bone a with bone b, wb being b's share; the default 0.5 splits the vertex
// evenly, which is how the tubes below soften the bends at joints.
Weights W2(int a, int b, double wb = 0.5) {
    return Weights{a, b, wb};
}

// A column along z: rings of (z, depth radius, width radius, forward shift).
struct ColRing {
    // z is the ring's height above the column base; depth becomes the ring's side radius rs and
    // width its up radius ru; fwd moves the ring's centre forward.
    double z, depth, width, fwd;
    Weights w;
};
// Builds an upright tube from rings listed bottom to top. A ring with zero depth and width is a
// pole, so callers put such rings only first or last. The seam runs along -x, so u = 0 lies on the
// back of the column.
Tube column(V3 base, const std::vector<ColRing> &rings, int material, int segs = 10) {
    Tube t;
    t.origin = base;
    t.axis = {0, 0, 1};
    t.seam = {-1, 0, 0};
    t.segs = segs;
    t.material = material;
    for (const ColRing &c : rings) {
        Ring r;
        r.h = c.z;
        r.rs = c.depth;
        r.ru = c.width;
        r.cs = -c.fwd; // the side direction points backwards
        r.w = c.w;
        t.rings.push_back(r);
    }
    return t;
}

// Mirrors a point across the x-z plane for side 1. Side 0 keeps +y, which is the left in the model
// frame, so index 0 is the left limb and index 1 the right throughout.
V3 side(V3 p, int s) {
    return {p.x, s == 0 ? p.y : -p.y, p.z};
}

// Four-octave fractal noise sampled at p scaled by freq, so larger freq gives finer blotches; its
// result is roughly -1..1.
double hashNoise(V3 p, double freq, uint32_t seed) {
    return signedFbm3(p * freq, seed, 4);
}

// Camouflage fabric of three colours.
V3 camo(V3 p) {
    // Two noise fields with different offsets, frequencies and seeds choose the patches. Each
    // later test overwrites the earlier ones, so the dark patch (a < -0.25) wins over the brown
    // one, and the brown one wins over the olive one.
    const double a = hashNoise(p, 14, 11), b = hashNoise(p + V3{3.1, 1.7, 0.4}, 17, 23);
    V3 c = rgb(92, 102, 62);
    if (a > 0.12)
        c = rgb(58, 70, 40);
    if (b > 0.18)
        c = rgb(118, 100, 70);
    if (a < -0.25)
        c = rgb(40, 44, 32);
    // Fine grain multiplies the colour by roughly 0.86..1.0, never brightening it much.
    return c * (0.93 + 0.07 * signedNoise3(p * 220, 5));
}

Paint gunMetal(const Surf &s, V3 base) {
    // |sin(8πu)| reaches 1 eight times around the tube, at u = 1/16, 3/16 and so on; the 16th
    // power shrinks these to thin bright edge lines.
    const double edge = std::pow(std::fabs(std::sin(s.u * 8 * Pi)), 16);
    V3 c = base * (0.85 + 0.12 * signedNoise3(s.p * 300, 77)) + V3{0.12, 0.12, 0.13} * edge;
    return {c};
}

} // namespace

// An elliptical mark in the y-z plane only, with radii ry and rz. It is 1 within 0.7 of the radii
// and falls to 0 at the ellipse edge. Because x is ignored, the mark also appears on the back of a
// head, so callers gate it on a forward-facing normal.
double spot(V3 p, V3 c, double ry, double rz) {
    const double dy = (p.y - c.y) / ry, dz = (p.z - c.z) / rz;
    return 1 - smoothstep(0.7, 1.0, std::sqrt(dy * dy + dz * dz));
}

// Like mix, but t is clamped first, so t below 0 gives a and t above 1 gives b.
V3 shadeMix(V3 a, V3 b, double t) {
    return mix(a, b, clamp01(t));
}

// Adds the bones in parent-before-child order: pelvis, chest and head, then each side's arm and
// leg chains. Rig::solve needs parents to come first. The knee and ankle pivots reuse the hip's y,
// so each leg hangs straight down in the rest pose.
Humanoid makeHumanRig(Rig &rig, const HumanDims &d) {
    Humanoid h{};
    h.pelvis = rig.add(-1, {0, 0, d.hipZ});
    h.chest = rig.add(h.pelvis, {0, 0, d.waistZ});
    h.head = rig.add(h.chest, {0, 0, d.neckZ});
    for (int s = 0; s < 2; ++s) {
        h.upperArm[s] = rig.add(h.chest, side({0, d.shoulderY, d.shoulderZ}, s));
        h.foreArm[s] = rig.add(h.upperArm[s], side({0, d.elbowY, d.elbowZ}, s));
        h.thigh[s] = rig.add(h.pelvis, side({0, d.hipY, d.hipZ}, s));
        h.shin[s] = rig.add(h.thigh[s], side({0, d.hipY, d.kneeZ}, s));
        h.foot[s] = rig.add(h.shin[s], side({0, d.hipY, d.ankleZ}, s));
    }
    return h;
}

// Maps named joint angles onto per-bone rotations, starting from the all-zero rest pose. Only the
// pelvis receives a shift, and that shift moves the whole body.
Pose toPose(const Rig &rig, const Humanoid &h, const HumanPose &p) {
    Pose pose = rig.rest();
    pose[size_t(h.pelvis)] = {{p.bodyRoll, p.lean, p.bodyTurn}, p.shift};
    pose[size_t(h.chest)].rot = {p.chestRoll, p.chestLean, p.chestTurn};
    pose[size_t(h.head)].rot = {p.headRoll, p.headNod, p.headTurn};
    for (int s = 0; s < 2; ++s) {
        // Rotations about x and z are mirrored for the right side (k = -1), so one 'out' or
        // 'twist' value moves both limbs symmetrically. Rotations about y need no mirroring.
        const double k = s == 0 ? 1 : -1;
        const ArmPose &a = p.arm[s];
        const LegPose &l = p.leg[s];
        // A positive rotation about y swings a hanging limb backwards. Negating raise, bend, swing
        // and foot therefore makes positive values bring the limb forward.
        pose[size_t(h.upperArm[s])].rot = {a.out * k, -a.raise, a.twist * k};
        pose[size_t(h.foreArm[s])].rot = {0, -a.bend, 0};
        pose[size_t(h.thigh[s])].rot = {l.out * k, -l.swing, 0};
        // Knee is not negated: a positive knee value swings the shin backwards, bending the leg
        // the natural way.
        pose[size_t(h.shin[s])].rot = {0, l.knee, 0};
        pose[size_t(h.foot[s])].rot = {0, -l.foot, 0};
    }
    return pose;
}

// Motion shared by the two-legged fighters --------------------------------------

namespace {

struct ArmSet {
    double raise, out, bend;
};
// Fills an ArmPose from a set, leaving its third field at zero.
ArmPose armOf(ArmSet a) {
    return ArmPose{a.raise, a.out, 0, a.bend};
}
// Componentwise linear blend: t = 0 gives a and t = 1 gives b.
ArmSet lerpArm(ArmSet a, ArmSet b, double t) {
    return {a.raise + (b.raise - a.raise) * t, a.out + (b.out - a.out) * t,
            a.bend + (b.bend - a.bend) * t};
}

// Angles are in degrees. The defaults are the soldier's, and the goblin and robot override fields
// after construction. The hold sets give the carrying pose; the aim sets are blended in during the
// attack.
struct HumanStyle {
    double lean = 0, chestLean = 0, headNod = 0, knee = 5, stanceOut = 4;
    ArmSet rightHold{15, 8, 75}, leftHold{40, -18, 60};
    ArmSet rightAim{76, 4, 8}, leftAim{68, -28, 35};
    // When true, the left arm drops its hold pose while running and swings opposite the left leg.
    bool leftSwings = false;
    double stride = 34, kneeLift = 50, runLean = 10, armSwing = 30;
    double recoil = 5, breath = 1.5, look = 8, scan = 0;
    // Number of recoil kicks fired during the attack animation.
    int shots = 2;
};

// A Gaussian bump of height 1 centred on 'at'. At t = at ± width it has fallen to about 0.37.
double pulse(double t, double at, double width) {
    const double d = (t - at) / width;
    return std::exp(-d * d);
}

// Returns the joint angles for animation anim at phase t in 0..1: 1 stand, 2 run, 3 attack, 4
// pain. Any other value keeps the base stance. Each motion uses whole sine periods of t, so the
// frames at t = 0 and t = 1 match.
HumanPose humanMotion(const HumanStyle &st, int anim, double t) {
    HumanPose p;
    p.lean = st.lean;
    p.chestLean = st.chestLean;
    p.headNod = st.headNod;
    // Base stance: knees slightly bent, with half the knee angle as thigh swing and the negative
    // half on the foot. With the default knee of 5, swing is 2.5 and foot is -2.5.
    for (int s = 0; s < 2; ++s) {
        p.leg[s].out = st.stanceOut;
        p.leg[s].knee = st.knee;
        p.leg[s].swing = st.knee * 0.5;
        p.leg[s].foot = -st.knee * 0.5;
    }
    // Index 0 is the left arm, so the left arm gets leftHold and the right arm gets rightHold.
    p.arm[0] = armOf(st.leftHold);
    p.arm[1] = armOf(st.rightHold);
    if (anim == 1) {
        // sin(4πt) gives two breaths per stand cycle.
        const double br = std::sin(2 * Pi * 2 * t);
        p.chestLean += st.breath * br;
        p.headNod -= st.breath * 0.8 * br;
        // Both terms share the same phase, so the head turns by (look + scan)·sin(2πt); the robot,
        // with look 0, sweeps only by scan.
        p.headTurn = st.look * std::sin(2 * Pi * t) + st.scan * std::sin(2 * Pi * t);
        p.chestTurn = st.look * 0.3 * std::sin(2 * Pi * t + 1);
        p.arm[1].raise += 2 * br;
        p.arm[0].raise += 2 * br;
        p.leg[0].swing += 4;
        p.leg[1].swing -= 3;
        for (int s = 0; s < 2; ++s)
            p.leg[s].knee += 2 + 2 * br;
    } else if (anim == 2) {
        // Run: ph covers one full stride over t in 0..1.
        const double ph = 2 * Pi * t;
        p.lean += st.runLean;
        for (int s = 0; s < 2; ++s) {
            // The right leg runs half a cycle behind the left.
            const double q = ph + (s == 0 ? 0 : Pi);
            p.leg[s].out = st.stanceOut * 0.5;
            p.leg[s].swing = st.stride * std::sin(q);
            // The knee lifts only while cos(q) > 0. For the soldier at t = 0, the left leg gets 5
            // + 10 + 50 = 65 and the right leg only 15.
            p.leg[s].knee = st.knee + 10 + st.kneeLift * std::max(0.0, std::cos(q));
            // The foot follows the thigh swing and pulls back against the knee bend; for the
            // soldier's left leg at t = 0 this gives 0 - 13 = -13.
            p.leg[s].foot = 0.35 * p.leg[s].swing - 0.2 * p.leg[s].knee;
        }
        // Chest and head turn in opposite directions, so the head counters the chest's twist.
        p.chestTurn = -6 * std::sin(ph);
        p.headTurn = 6 * std::sin(ph);
        p.chestLean -= st.runLean * 0.4;
        p.headNod -= st.runLean * 0.6;
        p.arm[1].raise += 6 * std::sin(2 * ph);
        if (st.leftSwings) {
            // When sin(ph) > 0 the left leg swings forward and this arm goes back, and the reverse
            // when sin(ph) < 0. The elbow bends more on the forward swing.
            p.arm[0].raise = 10 + st.armSwing * -std::sin(ph);
            p.arm[0].bend = 35 + 15 * std::max(0.0, -std::sin(ph));
            p.arm[0].out = 12;
        } else {
            p.arm[0].raise += 6 * std::sin(2 * ph);
        }
    } else if (anim == 3) {
        // Up to aim, fire, back to the carrying pose.
        const double aim = smoothstep(0.0, 0.18, t) * (1 - smoothstep(0.72, 1.0, t));
        // Shots fire at t = 0.3, 0.52, 0.74 and so on. With shots = 2 the soldier kicks at 0.3 and
        // 0.52, while the aim factor is fully 1 between 0.18 and 0.72.
        double kick = 0;
        for (int i = 0; i < st.shots; ++i)
            kick += pulse(t, 0.3 + 0.22 * i, 0.06);
        p.arm[1] = armOf(lerpArm(st.rightHold, st.rightAim, aim));
        p.arm[0] = armOf(lerpArm(st.leftHold, st.leftAim, aim));
        // Recoil lifts the right arm most, the left arm 60% as much, and bends the right elbow.
        // The chest rocks back with each kick while leaning into the aim.
        p.arm[1].raise += st.recoil * kick;
        p.arm[0].raise += st.recoil * 0.6 * kick;
        p.arm[1].bend += st.recoil * 0.8 * kick;
        p.chestLean += -st.recoil * 0.6 * kick + 4 * aim;
        p.chestTurn = 10 * aim;
        p.headTurn = -8 * aim;
        p.headNod += 6 * aim;
        // Each kick pushes the pelvis, and with it the whole body, backwards along x.
        p.shift = {-0.012 * kick, 0, 0};
        // While aiming, the left leg steps forward and the right leg braces back.
        p.leg[0].swing += 14 * aim;
        p.leg[0].knee += 8 * aim;
        p.leg[1].swing -= 10 * aim;
        p.leg[1].foot += 8 * aim;
    } else if (anim == 4) {
        // A hit: thrown back, then recover.
        const double f = t < 0.25 ? smoothstep(0, 0.25, t) : 1 - smoothstep(0.25, 1.0, t);
        // f reaches 1 at t = 0.25 from both sides, since smoothstep(0.25, 1, 0.25) is 0, so the
        // pose is continuous there. By t = 1 it is back at the base stance.
        p.lean -= 10 * f;
        p.chestLean -= 16 * f;
        p.chestRoll = 10 * f;
        p.headNod -= 22 * f;
        p.headRoll = -12 * f;
        p.arm[0].out += 25 * f;
        p.arm[0].raise -= 10 * f;
        p.arm[0].bend += 10 * f;
        p.arm[1].raise -= 10 * f;
        p.arm[1].out += 15 * f;
        p.leg[0].knee += 22 * f;
        p.leg[1].knee += 12 * f;
        p.leg[0].swing += 14 * f;
        p.leg[1].swing -= 6 * f;
        // Knocked back along x by up to 0.03 at the peak of the hit.
        p.shift = {-0.03 * f, 0, 0};
    }
    return p;
}

// Passes addTimelineFrames a closure that turns (anim, t) into a rig pose for this style. The
// closure reads b.rig by reference, so the rig must not change while frames are added.
void addHumanFrames(ModelBuilder &b, const Humanoid &h, const HumanStyle &st,
                    const FighterTimeline &tl, double ground) {
    addTimelineFrames(b, tl, ground, [&](int anim, double t) {
        return toPose(b.rig, h, humanMotion(st, anim, t));
    });
}

} // namespace

// A frame count, then the frame ranges for stand, run, attack and pain, shared by the soldier and
// the goblin.
FighterTimeline humanTimeline() {
    return {57, {"stand", 0, 39}, {"run", 40, 45}, {"attack", 46, 52}, {"pain", 52, 56}};
}
// The robot's ranges put run before stand.
FighterTimeline robotTimeline() {
    return {150, {"stand", 32, 100}, {"run", 1, 30}, {"attack", 102, 116}, {"pain", 131, 149}};
}

// The soldier --------------------------------------------------------------------

BuiltModel makeSoldier() {
    // Each builder below follows the same order: materials, then tubes referring to material
    // indices, then buildSkin, which lays out the tubes added so far, then the frames and finish.
    ModelBuilder b;
    const HumanDims d{-0.43, -0.22, 0.0,   0.058, 0.07,  0.29,
                      0.255, 0.118, 0.095, 0.128, -0.05, 0.13};
    // h holds the bone indices that the tube weights and the motion use.
    const Humanoid h = makeHumanRig(b.rig, d);

    // Later tests overwrite earlier ones. The knee band is limited to forward-facing surface
    // between z -0.26 and -0.19, around the knee at z -0.22.
    const int fabric = b.addMaterial([](const Surf &s) {
        V3 c = camo(s.p);
        // Knee pads and the trouser cuffs.
        if (s.p.z < -0.19 && s.p.z > -0.26 && s.n.x > 0.2)
            c = rgb(50, 52, 46);
        // Everything below z -0.38 is painted as the trouser cuff.
        if (s.p.z < -0.38)
            c = rgb(62, 50, 38);
        return Paint{c};
    });
    const int torso = b.addMaterial([](const Surf &s) {
        V3 c = camo(s.p);
        const double z = s.p.z;
        // The vest covers z 0.07..0.27. Inside it, the pouch, strap and tag tests each paint over
        // the previous result.
        if (z > 0.07 && z < 0.27) {
            // Tactical vest with pouches and straps.
            c = rgb(138, 122, 86) * (0.92 + 0.08 * signedNoise3(s.p * 160, 3));
            const double across = std::fabs(s.p.y);
            // |y| + 0.5 repeats every 0.045, and 0.036 of each period is pouch, leaving 0.009-wide
            // darker gaps. The 0.5 only shifts the phase.
            if (s.n.x > 0.3 && z < 0.17 && std::fmod(across + 0.5, 0.045) < 0.036)
                c = rgb(112, 98, 68);
            if (s.n.x > 0.3 && z < 0.17 && std::fabs(z - 0.12) < 0.004)
                c = rgb(70, 60, 42);
            if (std::fabs(std::fabs(s.p.y) - 0.06) < 0.008 && z > 0.17)
                c = rgb(60, 54, 40);
            if (s.n.x > 0.4 && std::fabs(s.p.y - 0.05) < 0.015 && std::fabs(z - 0.215) < 0.01)
                c = rgb(200, 190, 150); // name tag
        }
        // The belt band sits just below the vest range, so the two never overlap.
        if (z > 0.03 && z < 0.07) {
            c = rgb(45, 40, 34);
            if (s.n.x > 0.9 && std::fabs(s.p.y) < 0.012)
                c = rgb(170, 160, 120); // buckle
        }
        return Paint{c};
    });
    const int skin = b.addMaterial([](const Surf &s) {
        V3 c = rgb(206, 156, 120) * (0.95 + 0.05 * signedNoise3(s.p * 200, 9));
        // The face marks use spot, which ignores x, so they are restricted to forward-facing
        // normals to keep them off the back of the head.
        if (s.n.x > 0.2) {
            for (int k = 0; k < 2; ++k) {
                const V3 eye{0, k == 0 ? 0.022 : -0.022, 0.382};
                const double m = spot(s.p, eye, 0.011, 0.006);
                c = mix(c, rgb(240, 240, 235), m);
                c = mix(c, rgb(40, 70, 90), spot(s.p, eye, 0.005, 0.005));
                // A flat, wide spot 0.011 above each eye paints the brow.
                c = mix(c, rgb(90, 60, 40), spot(s.p, eye + V3{0, 0, 0.011}, 0.014, 0.0035));
            }
            c = mix(c, rgb(150, 90, 80), spot(s.p, {0, 0, 0.345}, 0.016, 0.0035));
            c = mix(c, rgb(180, 128, 100), spot(s.p, {0, 0, 0.362}, 0.006, 0.01));
        }
        // Stubble on the chin and jaw.
        if (s.p.z < 0.35)
            c = c * (0.9 + 0.05 * signedNoise3(s.p * 600, 4));
        return Paint{c};
    });
    const int helmet = b.addMaterial([](const Surf &s) {
        V3 c = rgb(74, 84, 52) * (0.9 + 0.1 * hashNoise(s.p, 40, 8));
        // The helmet's lower rim, below z 0.405, is darker.
        if (s.p.z < 0.405)
            c = rgb(52, 58, 38);
        // Goggles strapped on the front.
        if (s.n.x > 0.5 && std::fabs(s.p.z - 0.425) < 0.014) {
            c = rgb(40, 40, 40);
            // The lenses are where |y| lies between 0.007 and 0.037. Their glow of 0.6 keeps them
            // mostly unshaded, and they brighten from 0.8 to 1.2 times as z rises through
            // 0.42..0.435.
            if (std::fabs(std::fabs(s.p.y) - 0.022) < 0.015)
                return Paint{rgb(90, 170, 190) * (0.8 + 0.4 * smoothstep(0.42, 0.435, s.p.z)), 0.6};
        }
        return Paint{c};
    });
    const int boots = b.addMaterial([](const Surf &s) {
        V3 c = rgb(48, 38, 30) * (0.9 + 0.1 * signedNoise3(s.p * 300, 6));
        if (s.p.z < -0.47)
            c = rgb(25, 22, 20);
        // Lace stripes appear only on upward-facing front surfaces, 0.005 of every 0.016 in x.
        if (s.n.z > 0.5 && s.p.x > 0.0 && std::fmod(s.p.x + 1, 0.016) < 0.005)
            c = rgb(150, 140, 110); // laces
        return Paint{c};
    });
    const int glove = b.addMaterial([](const Surf &s) {
        return Paint{rgb(34, 34, 32) * (0.9 + 0.1 * signedNoise3(s.p * 300, 2))};
    });
    const int metal = b.addMaterial([](const Surf &s) { return gunMetal(s, rgb(58, 60, 64)); });
    const int wood = b.addMaterial([](const Surf &s) {
        // Grain bands run across z, wobbled by noise so that the lines are not straight.
        const double g = std::sin(s.p.z * 900 + 6 * signedNoise3(s.p * 60, 12));
        return Paint{rgb(96, 64, 38) * (0.85 + 0.15 * g)};
    });
    const int pack = b.addMaterial([](const Surf &s) {
        V3 c = rgb(84, 92, 58) * (0.9 + 0.1 * hashNoise(s.p, 50, 13));
        if (std::fabs(s.p.z - 0.2) < 0.01 || std::fabs(std::fabs(s.p.y) - 0.05) < 0.008)
            c = rgb(50, 50, 36);
        return Paint{c};
    });

    // Legs and boots.
    for (int s = 0; s < 2; ++s) {
        const double y = s == 0 ? 0.06 : -0.06;
        // The thigh's ends blend pelvis/thigh and thigh/shin, and the shin tube starts with that
        // same thigh/shin blend, so the two tubes bend together at the knee.
        b.addTube(limb({0, y, 0.0}, {0.005, y, -0.22}, 0.05, 0.04, W2(h.pelvis, h.thigh[s]),
                       W(h.thigh[s]), W2(h.thigh[s], h.shin[s]), fabric, 8));
        b.addTube(limb({0.005, y, -0.22}, {0, y, -0.415}, 0.04, 0.034, W2(h.thigh[s], h.shin[s]),
                       W(h.shin[s]), W(h.shin[s]), fabric, 8));
        // The boot lies along +x with its seam underneath, where the u = 0 edge is least visible.
        b.addTube(lathe({0.025, y, -0.452}, {1, 0, 0}, {0, 0, -1}, 0.068, 0.032, 0.035,
                        {{0.02, 0.75}, {0.2, 1}, {0.6, 1}, {0.85, 0.9}, {0.97, 0.55}}, W(h.foot[s]),
                        boots, 8));
        b.addTube(limb({0, y, -0.415}, {0, y, -0.445}, 0.036, 0.036, W(h.shin[s]), W(h.foot[s]),
                       W(h.foot[s]), boots, 8));
    }
    // Trunk, neck and head.
    b.addTube(column({0, 0, 0},
                     {{-0.06, 0, 0, 0, W(h.pelvis)},
                      {-0.055, 0.045, 0.085, 0, W(h.pelvis)},
                      {0.0, 0.06, 0.1, 0, W(h.pelvis)},
                      {0.05, 0.058, 0.094, 0.003, W2(h.pelvis, h.chest)},
                      {0.11, 0.066, 0.108, 0.006, W(h.chest)},
                      {0.19, 0.074, 0.128, 0.008, W(h.chest)},
                      {0.25, 0.066, 0.124, 0.0, W(h.chest)},
                      {0.282, 0.044, 0.08, -0.005, W(h.chest)},
                      {0.29, 0, 0, -0.005, W(h.chest)}},
                     torso, 12));
    // The neck blends chest and head in its middle, so the skin stretches when the head turns or
    // nods.
    b.addTube(limb({0, 0, 0.27}, {0.005, 0, 0.34}, 0.03, 0.028, W(h.chest), W2(h.chest, h.head),
                   W(h.head), skin, 8));
    b.addTube(sphere({0.006, 0, 0.378}, {0, 0, 1}, {-1, 0, 0}, 0.06, 0.052, 0.064, W(h.head), skin,
                     12, 8));
    b.addTube(lathe({-0.004, 0, 0.436}, {0, 0, 1}, {-1, 0, 0}, 0.046, 0.074, 0.067,
                    {{0.0, 1.0}, {0.12, 1.04}, {0.4, 0.97}, {0.7, 0.78}, {0.9, 0.45}}, W(h.head),
                    helmet, 12));
    // The backpack is a box behind the trunk on the chest bone; a taper of 0.92 is passed.
    b.addTube(
        box({-0.105, 0, 0.165}, {0, 0, 1}, {-1, 0, 0}, 0.08, 0.035, 0.078, W(h.chest), pack, 0.92));
    // Arms, pads and gloves.
    for (int s = 0; s < 2; ++s) {
        const double k = s == 0 ? 1 : -1;
        b.addTube(limb({0, 0.118 * k, 0.255}, {0, 0.128 * k, 0.095}, 0.034, 0.029, W(h.upperArm[s]),
                       W(h.upperArm[s]), W2(h.upperArm[s], h.foreArm[s]), fabric, 8));
        b.addTube(limb({0, 0.128 * k, 0.095}, {0, 0.13 * k, -0.045}, 0.029, 0.024,
                       W2(h.upperArm[s], h.foreArm[s]), W(h.foreArm[s]), W(h.foreArm[s]), fabric,
                       8));
        // The shoulder pads reuse the pack material.
        b.addTube(sphere({0, 0.124 * k, 0.262}, {0, 0, 1}, {-1, 0, 0}, 0.046, 0.05, 0.03,
                         W(h.upperArm[s]), pack, 8, 4));
        b.addTube(sphere({0.004, 0.13 * k, -0.072}, {0, 0, 1}, {-1, 0, 0}, 0.024, 0.02, 0.032,
                         W(h.foreArm[s]), glove, 8, 5));
    }
    // The rifle, modelled along the hanging right forearm: it points ahead
    // once the elbow is bent.
    const int rf = h.foreArm[1];
    // -0.13 is the y of the right forearm, so the rifle lies along it.
    const double gy = -0.13;
    // Every rifle part follows only the right forearm, so the rifle moves rigidly with that arm.
    b.addTube(box({0.046, gy, -0.1}, {0, 0, -1}, {1, 0, 0}, 0.095, 0.026, 0.014, W(rf), metal));
    b.addTube(
        limb({0.052, gy, -0.19}, {0.052, gy, -0.34}, 0.009, 0.008, W(rf), W(rf), W(rf), metal, 6));
    b.addTube(box({0.036, gy, 0.04}, {0, 0, 1}, {1, 0, 0}, 0.05, 0.02, 0.012, W(rf), wood, 1.3));
    b.addTube(box({0.0, gy, -0.15}, {-1, 0, 0}, {0, 0, 1}, 0.03, 0.014, 0.01, W(rf), metal, 0.9));
    b.addTube(
        limb({0.084, gy, -0.04}, {0.084, gy, -0.13}, 0.012, 0.012, W(rf), W(rf), W(rf), metal, 6));

    // All tubes are in place before the skin is laid out.
    b.buildSkin(256);
    HumanStyle st;
    // The default style, with frames grounded at -0.48.
    addHumanFrames(b, h, st, humanTimeline(), -0.48);
    return b.finish();
}

// The goblin --------------------------------------------------------------------

BuiltModel makeGoblin() {
    ModelBuilder b;
    const HumanDims d{-0.44, -0.31, -0.16, 0.06, -0.06, 0.2, 0.17, 0.1, 0.0, 0.12, -0.16, 0.125};
    const Humanoid h = makeHumanRig(b.rig, d);

    // The shared green skin, copied into each material that captures it: a two-tone blotch mix
    // with fine grain on top.
    auto greenSkin = [](V3 p) {
        const double m = hashNoise(p, 22, 31);
        V3 c = mix(rgb(98, 146, 56), rgb(66, 104, 40), smoothstep(-0.1, 0.4, m));
        return c * (0.92 + 0.08 * signedNoise3(p * 250, 32));
    };
    const int body = b.addMaterial([greenSkin](const Surf &s) {
        V3 c = greenSkin(s.p);
        if (s.n.x > 0.4 && s.p.z > -0.1 && s.p.z < 0.12)
            c = mix(c, rgb(150, 170, 90), 0.5); // paler belly
        // Leather strap across the chest.
        if (std::fabs(s.p.z - 0.02 - s.p.y * 0.9) < 0.012 && s.p.z > -0.08)
            c = rgb(88, 58, 34);
        return Paint{c};
    });
    const int limbs = b.addMaterial([greenSkin](const Surf &s) {
        V3 c = greenSkin(s.p);
        if (std::fabs(s.p.z + 0.05) < 0.01 && std::fabs(s.p.y) > 0.1)
            c = rgb(120, 90, 50); // wrist bands
        return Paint{c};
    });
    const int head = b.addMaterial([greenSkin](const Surf &s) {
        V3 c = greenSkin(s.p);
        if (s.n.x > 0.1) {
            for (int k = 0; k < 2; ++k) {
                const V3 eye{0, k == 0 ? 0.036 : -0.036, 0.285};
                const double m = spot(s.p, eye, 0.02, 0.014);
                // Inside an eye the lambda returns at once with a glowing colour, skipping the
                // brow, the other eye and the mouth for that point.
                if (m > 0.5) {
                    // A narrow, tall spot darkens the middle of the eye into a vertical slit.
                    const double slit = spot(s.p, eye, 0.004, 0.012);
                    return Paint{mix(rgb(255, 220, 40), rgb(30, 10, 0), slit), 0.8};
                }
                // Darkens a broad flat band 0.02 above each eye as a brow.
                c = mix(c, rgb(40, 60, 20), spot(s.p, eye + V3{0, 0, 0.02}, 0.03, 0.006));
            }
            // Wide grin with teeth.
            const double mouth = spot(s.p, {0, 0, 0.225}, 0.05, 0.012);
            if (mouth > 0.4) {
                // Teeth are stripes repeating every 0.014 in |y|, 0.009 wide, in a thin row within
                // 0.007 of z 0.227. The rest of the mouth is dark.
                const bool tooth = std::fmod(std::fabs(s.p.y) + 1, 0.014) < 0.009 &&
                                   std::fabs(s.p.z - 0.227) < 0.007;
                c = tooth ? rgb(230, 220, 170) : rgb(60, 20, 20);
            }
        }
        return Paint{c};
    });
    const int ear = b.addMaterial([greenSkin](const Surf &s) {
        V3 c = greenSkin(s.p);
        if (s.n.x > 0.3)
            c = mix(c, rgb(170, 110, 90), 0.45);
        return Paint{c};
    });
    const int cloth = b.addMaterial([](const Surf &s) {
        V3 c = rgb(110, 74, 44) * (0.85 + 0.15 * hashNoise(s.p, 60, 41));
        // Dark streaks repeat around u where v exceeds 0.8, toward the end of the tube.
        if (s.v > 0.8 && std::sin(s.u * 60) > 0.3)
            c = c * 0.55; // ragged hem
        return Paint{c};
    });
    const int claw = b.addMaterial([greenSkin](const Surf &s) {
        V3 c = greenSkin(s.p) * 0.9;
        // Only the toe tips pass x 0.1, since the foot lathe spans x from 0.04 - 0.075 = -0.035 to
        // 0.115. The hands keep a darker green.
        if (s.p.x > 0.1)
            c = rgb(220, 210, 170);
        return Paint{c};
    });
    const int brass = b.addMaterial([](const Surf &s) { return gunMetal(s, rgb(170, 130, 60)); });
    const int wood = b.addMaterial([](const Surf &s) {
        const double g = std::sin(s.p.z * 700 + 8 * signedNoise3(s.p * 50, 44));
        return Paint{rgb(110, 70, 36) * (0.8 + 0.2 * g)};
    });

    for (int s = 0; s < 2; ++s) {
        const double k = s == 0 ? 1 : -1;
        b.addTube(limb({0, 0.06 * k, -0.16}, {0.01, 0.062 * k, -0.31}, 0.034, 0.026,
                       W2(h.pelvis, h.thigh[s]), W(h.thigh[s]), W2(h.thigh[s], h.shin[s]), limbs,
                       8));
        b.addTube(limb({0.01, 0.062 * k, -0.31}, {0, 0.062 * k, -0.44}, 0.026, 0.02,
                       W2(h.thigh[s], h.shin[s]), W(h.shin[s]), W(h.foot[s]), limbs, 8));
        b.addTube(lathe({0.04, 0.062 * k, -0.462}, {1, 0, 0}, {0, 0, -1}, 0.075, 0.02, 0.03,
                        {{0.05, 0.8}, {0.3, 1}, {0.7, 0.9}, {0.9, 0.6}}, W(h.foot[s]), claw, 8));
        // Long arms with big hands.
        b.addTube(limb({0, 0.1 * k, 0.17}, {0, 0.12 * k, 0.0}, 0.024, 0.02, W(h.upperArm[s]),
                       W(h.upperArm[s]), W2(h.upperArm[s], h.foreArm[s]), limbs, 7));
        b.addTube(limb({0, 0.12 * k, 0.0}, {0, 0.125 * k, -0.16}, 0.02, 0.017,
                       W2(h.upperArm[s], h.foreArm[s]), W(h.foreArm[s]), W(h.foreArm[s]), limbs,
                       7));
        // The hands use the claw material but stay green, because they never reach x 0.1.
        b.addTube(sphere({0.006, 0.125 * k, -0.185}, {0, 0, 1}, {-1, 0, 0}, 0.028, 0.022, 0.034,
                         W(h.foreArm[s]), claw, 8, 5));
        // Pointed ears swept up and back.
        b.addTube(limb({-0.005, 0.07 * k, 0.3}, {-0.045, 0.19 * k, 0.43}, 0.032, 0.003, W(h.head),
                       W(h.head), W(h.head), ear, 6, 0.35, {0, 0, -1}));
    }
    b.addTube(column({0, 0, 0},
                     {{-0.2, 0, 0, 0, W(h.pelvis)},
                      {-0.19, 0.05, 0.07, 0, W(h.pelvis)},
                      {-0.13, 0.065, 0.082, 0.01, W(h.pelvis)},
                      {-0.05, 0.075, 0.085, 0.025, W2(h.pelvis, h.chest)},
                      {0.03, 0.07, 0.08, 0.02, W(h.chest)},
                      {0.11, 0.056, 0.09, 0.0, W(h.chest)},
                      {0.165, 0.045, 0.095, -0.01, W(h.chest)},
                      {0.19, 0.03, 0.05, -0.01, W(h.chest)},
                      {0.2, 0, 0, -0.01, W(h.chest)}},
                     body, 10));
    // The lowest ring has nonzero radii and is not a pole, so the cloth hangs open at the bottom.
    // The top ends in a pole at z -0.13.
    b.addTube(column({0, 0, 0},
                     {{-0.24, 0.072, 0.098, 0.005, W(h.pelvis)},
                      {-0.2, 0.066, 0.092, 0.005, W(h.pelvis)},
                      {-0.14, 0.058, 0.086, 0.005, W(h.pelvis)},
                      {-0.13, 0, 0, 0, W(h.pelvis)}},
                     cloth, 10));
    b.addTube(limb({0, 0, 0.17}, {0.01, 0, 0.23}, 0.025, 0.03, W(h.chest), W2(h.chest, h.head),
                   W(h.head), limbs, 7));
    b.addTube(sphere({0.02, 0, 0.272}, {0, 0, 1}, {-1, 0, 0}, 0.078, 0.074, 0.078, W(h.head), head,
                     12, 8));
    // A short cone pointing forward from the face uses the ear material.
    b.addTube(limb({0.085, 0, 0.265}, {0.15, 0, 0.24}, 0.02, 0.006, W(h.head), W(h.head), W(h.head),
                   ear, 6));
    // A crude blunderbuss in the right hand, along the hanging forearm.
    const int rf = h.foreArm[1];
    b.addTube(
        box({0.03, -0.126, -0.13}, {0, 0, 1}, {1, 0, 0}, 0.07, 0.016, 0.012, W(rf), wood, 1.2));
    // The barrel points down the hanging arm. The profile widens to 1.9 times the radius at height
    // fraction 1, the lower end, near z -0.29 - 0.11 = -0.40.
    b.addTube(lathe({0.038, -0.126, -0.29}, {0, 0, -1}, {1, 0, 0}, 0.11, 0.014, 0.014,
                    {{0.0, 0.7}, {0.05, 1.0}, {0.6, 0.9}, {0.85, 1.2}, {1.0, 1.9}}, W(rf), brass,
                    8));

    b.buildSkin(256);
    HumanStyle st;
    // A hunched goblin: body and chest lean forward by 24 degrees in total.
    st.lean = 16;
    st.chestLean = 8;
    // A negative nod tips the head back against that lean, keeping the face up.
    st.headNod = -20;
    st.knee = 22;
    st.stanceOut = 8;
    st.rightHold = {20, 10, 70};
    st.leftHold = {10, 12, 25};
    st.rightAim = {85, 0, 8};
    st.leftAim = {30, 35, 40};
    st.leftSwings = true;
    st.stride = 40;
    st.kneeLift = 55;
    st.runLean = 14;
    st.armSwing = 40;
    // A single heavy kick, three times the soldier's recoil.
    st.recoil = 18;
    st.breath = 3;
    st.look = 14;
    st.shots = 1;
    addHumanFrames(b, h, st, humanTimeline(), -0.48);
    return b.finish();
}

// The robot --------------------------------------------------------------------

BuiltModel makeRobot() {
    ModelBuilder b;
    const HumanDims d{-0.44, -0.27, -0.1, 0.1, -0.03, 0.2, 0.165, 0.2, 0.0, 0.215, -0.15, 0.215};
    const Humanoid h = makeHumanRig(b.rig, d);

    // Steel with mottling, seams, rivets and rust, shared by several materials. The +10.0 keeps
    // the fmod arguments positive, because fmod of a negative value is negative.
    auto steelAt = [](const Surf &s, V3 base) {
        V3 c = base * (0.9 + 0.06 * signedNoise3(s.p * 400, 51) + 0.05 * hashNoise(s.p, 30, 52));
        // Panel seams and rivets.
        const double seam = std::min(std::fabs(std::fmod(s.p.z + 10.0, 0.06) - 0.03),
                                     std::fabs(std::fmod(s.p.y + 10.0, 0.08) - 0.04));
        if (seam > 0.027)
            c = c * 0.55;
        // A rivet lies where z's phase is near 0.008 and y's phase is near 0.02; the colour is
        // brightened by a quarter.
        if (std::fabs(std::fmod(s.p.z + 10.0, 0.06) - 0.008) < 0.004 &&
            std::fabs(std::fmod(s.p.y + 10.0, 0.04) - 0.02) < 0.004)
            c = c * 1.25;
        // Rust running down from the seams.
        const double rust = hashNoise(V3{s.p.x, s.p.y, s.p.z * 0.3}, 35, 53);
        // The noise is sampled with z scaled by 0.3, which stretches it vertically so that the
        // rust forms streaks.
        if (rust > 0.3)
            c = mix(c, rgb(120, 70, 40), 0.4);
        return c;
    };
    const int steel =
        b.addMaterial([steelAt](const Surf &s) { return Paint{steelAt(s, rgb(150, 156, 166))}; });
    const int dark = b.addMaterial([](const Surf &s) {
        V3 c = rgb(52, 54, 60) * (0.85 + 0.15 * signedNoise3(s.p * 500, 54));
        // The lowest quarter of every eighth of the tube's length is darker, giving eight ribs.
        if (std::fmod(s.v * 8, 1.0) < 0.25)
            c = c * 0.7; // ribbed joints
        return Paint{c};
    });
    const int hazard = b.addMaterial([steelAt](const Surf &s) {
        V3 c = steelAt(s, rgb(150, 156, 166));
        if (s.n.z > 0.5 || std::fabs(s.n.y) > 0.5) {
            // Diagonal stripes of constant x + z, 0.05 apart, on faces pointing up or sideways.
            // Other faces stay plain steel; the +100 keeps the fmod argument positive.
            const bool stripe = std::fmod(s.p.x * 20 + s.p.z * 20 + 100, 1.0) < 0.5;
            c = stripe ? rgb(230, 180, 30) : rgb(30, 30, 30);
        }
        return Paint{c};
    });
    const int head = b.addMaterial([steelAt](const Surf &s) {
        V3 c = steelAt(s, rgb(170, 176, 186));
        if (s.n.x > 0.45 && std::fabs(s.p.z - 0.25) < 0.016) {
            // The visor band is white-hot at y = 0 and fades to red by |y| = 0.05; its glow of 1
            // leaves it unshaded.
            const double beam = 1 - smoothstep(0.0, 0.05, std::fabs(s.p.y));
            return Paint{mix(rgb(150, 10, 0), rgb(255, 200, 120), beam), 1.0};
        }
        return Paint{c};
    });
    const int core = b.addMaterial([](const Surf &s) {
        // The core is brightest where its normal faces forward: n.x squared drives the mix, and
        // the material is fully unlit.
        const double g = clamp01(s.n.x);
        return Paint{mix(rgb(0, 80, 110), rgb(190, 255, 255), g * g), 1.0};
    });
    const int cannon = b.addMaterial([steelAt](const Surf &s) {
        V3 c = steelAt(s, rgb(110, 114, 124));
        // The stretch where v exceeds 0.9 glows orange; below it, six dark bands ring the barrel.
        if (s.v > 0.9)
            return Paint{rgb(255, 120, 30), 1.0};
        if (std::fmod(s.v * 6, 1.0) < 0.15)
            c = rgb(40, 40, 44);
        return Paint{c};
    });

    // Every robot part follows a single bone, with no blended weights anywhere, so the segments
    // move rigidly like plates.
    for (int s = 0; s < 2; ++s) {
        const double k = s == 0 ? 1 : -1;
        // The foot box's seam points down with a half size of 0.025, so its sole sits at -0.475 -
        // 0.025 = -0.5, the robot's ground height.
        b.addTube(box({0.035, 0.1 * k, -0.475}, {1, 0, 0}, {0, 0, -1}, 0.095, 0.025, 0.058,
                      W(h.foot[s]), steel, 0.8));
        b.addTube(box({0.0, 0.1 * k, -0.355}, {0, 0, -1}, {-1, 0, 0}, 0.085, 0.05, 0.045,
                      W(h.shin[s]), hazard, 0.8));
        // The knee sphere's axis runs along y, the direction the knee bends about.
        b.addTube(sphere({0, 0.1 * k, -0.27}, {0, 1, 0}, {0, 0, -1}, 0.045, 0.045, 0.05,
                         W(h.shin[s]), dark, 8, 4));
        b.addTube(limb({0, 0.1 * k, -0.1}, {0, 0.1 * k, -0.27}, 0.04, 0.036, W(h.thigh[s]),
                       W(h.thigh[s]), W(h.thigh[s]), dark, 8));
        b.addTube(box({0, 0.1 * k, -0.17}, {0, 0, -1}, {-1, 0, 0}, 0.06, 0.05, 0.05, W(h.thigh[s]),
                      steel, 0.85));
        // Shoulder block, upper arm and elbow.
        b.addTube(box({0, 0.225 * k, 0.175}, {0, 0, 1}, {-1, 0, 0}, 0.055, 0.075, 0.06,
                      W(h.upperArm[s]), hazard, 0.9));
        b.addTube(limb({0, 0.215 * k, 0.14}, {0, 0.215 * k, 0.0}, 0.03, 0.03, W(h.upperArm[s]),
                       W(h.upperArm[s]), W(h.upperArm[s]), dark, 8));
        b.addTube(sphere({0, 0.215 * k, 0.0}, {0, 1, 0}, {0, 0, -1}, 0.04, 0.04, 0.045,
                         W(h.foreArm[s]), dark, 8, 4));
    }
    // Left forearm ends in a three-fingered claw.
    b.addTube(box({0.0, 0.215, -0.08}, {0, 0, -1}, {-1, 0, 0}, 0.075, 0.042, 0.04, W(h.foreArm[0]),
                  steel, 0.85));
    for (int f = 0; f < 3; ++f) {
        // The angles -2.1, 0 and 2.1 radians spread three fingers about 120 degrees apart around
        // the claw. For f = 1 the finger runs from (0.02, 0.215, -0.155) to (0.05, 0.215, -0.215).
        const double a = (f - 1) * 2.1;
        const V3 root{0.02 * std::cos(a), 0.215 + 0.025 * std::sin(a), -0.155};
        b.addTube(limb(root, root + V3{0.03 * std::cos(a), 0.02 * std::sin(a), -0.06}, 0.012, 0.004,
                       W(h.foreArm[0]), W(h.foreArm[0]), W(h.foreArm[0]), dark, 6));
    }
    // Right forearm is a cannon.
    b.addTube(lathe({0.0, -0.215, -0.11}, {0, 0, -1}, {-1, 0, 0}, 0.13, 0.055, 0.055,
                    {{0.0, 0.8}, {0.1, 1.0}, {0.55, 1.0}, {0.62, 0.8}, {0.9, 0.75}, {1.0, 0.95}},
                    W(h.foreArm[1]), cannon, 10));
    // Pelvis, chest, core and head.
    b.addTube(box({0, 0, -0.09}, {0, 0, 1}, {-1, 0, 0}, 0.05, 0.075, 0.13, W(h.pelvis), dark, 1.0));
    b.addTube(
        box({0.0, 0, 0.085}, {0, 0, 1}, {-1, 0, 0}, 0.11, 0.095, 0.14, W(h.chest), steel, 1.18));
    // A flattened sphere on the chest front, facing +x so that the core material's forward glow
    // faces out.
    b.addTube(
        sphere({0.1, 0, 0.1}, {1, 0, 0}, {0, 0, -1}, 0.04, 0.04, 0.02, W(h.chest), core, 10, 4));
    for (int s = 0; s < 2; ++s) {
        const double k = s == 0 ? 1 : -1;
        // Two pipes rising behind the chest, mirrored on each side.
        b.addTube(limb({-0.12, 0.07 * k, 0.12}, {-0.13, 0.075 * k, 0.28}, 0.025, 0.02, W(h.chest),
                       W(h.chest), W(h.chest), dark, 8));
    }
    b.addTube(
        limb({0, 0, 0.18}, {0, 0, 0.22}, 0.03, 0.03, W(h.chest), W(h.head), W(h.head), dark, 8));
    b.addTube(lathe({0.015, 0, 0.252}, {0, 0, 1}, {-1, 0, 0}, 0.052, 0.075, 0.085,
                    {{0.0, 0.85}, {0.15, 1.0}, {0.6, 1.0}, {0.85, 0.8}, {0.97, 0.4}}, W(h.head),
                    head, 12));
    // A thin antenna on the back of the head.
    b.addTube(limb({-0.03, 0.05, 0.28}, {-0.05, 0.06, 0.325}, 0.006, 0.004, W(h.head), W(h.head),
                   W(h.head), dark, 5));

    b.buildSkin(256);
    HumanStyle st;
    st.knee = 12;
    st.stanceOut = 3;
    st.rightHold = {35, 6, 55};
    st.leftHold = {5, 10, 20};
    st.rightAim = {84, 2, 0};
    st.leftAim = {20, 25, 40};
    st.leftSwings = true;
    st.stride = 26;
    st.kneeLift = 35;
    st.runLean = 6;
    st.armSwing = 22;
    st.recoil = 6;
    st.breath = 0.8;
    st.look = 0;
    // With look 0, the stand head turn is 30·sin(2πt), a steady sweep from side to side.
    st.scan = 30;
    // Shots land at t = 0.3, 0.52 and 0.74; the last comes as the aim starts to relax after 0.72.
    st.shots = 3;
    // Five strides fill the run range, one stride every six frames.
    FighterTimeline tl = robotTimeline();
    addTimelineFrames(b, tl, -0.5, [&](int anim, double t) {
        // Only the run phase is repeated. For example, t = 0.3 becomes 1.5 mod 1 = 0.5, halfway
        // through the second stride. The other animations keep t as given.
        if (anim == 2)
            t = std::fmod(t * 5, 1.0);
        return toPose(b.rig, h, humanMotion(st, anim, t));
    });
    return b.finish();
}

} // namespace assetgen
