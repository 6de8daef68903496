// The skull and the ball that can be carried, and the shots.
#include "model_parts.h"

#include <algorithm>

namespace assetgen {

namespace {
// Builds the weights for a single bone, b, with the fixed values -1 and 0. Every prop here
// attaches all of its vertices to its one root bone through this.
Weights W(int b) {
    return Weights{b, -1, 0};
}
} // namespace

BuiltModel makeSkull() {
    ModelBuilder b;
    const int root = b.rig.add(-1, {0, 0, 0});
    // Two noise seeds blend light and dark bone. Where the magnitude of a third noise falls below
    // 0.008, the colour drops to 55% to draw a crack. Fine noise then varies the result by plus or
    // minus 8%.
    auto bone = [](V3 p) {
        V3 c = mix(rgb(232, 222, 192), rgb(170, 150, 112),
                   smoothstep(0.0, 0.6, signedFbm3(p * 14, 71)));
        if (std::fabs(signedFbm3(p * 9, 72, 3)) < 0.008)
            c = c * 0.55; // hairline cracks
        return c * (0.92 + 0.08 * signedNoise3(p * 400, 73));
    };
    const int cranium = b.addMaterial([bone](const Surf &s) {
        V3 c = bone(s.p);
        // Only surfaces facing +x get eye sockets: dark ellipses centred at y ±0.047, z 0.12.
        if (s.n.x > 0.25) {
            for (int k = 0; k < 2; ++k) {
                const V3 eye{0, k == 0 ? 0.047 : -0.047, 0.12};
                const double m = spot(s.p, eye, 0.04, 0.034);
                c = mix(c, rgb(20, 12, 10), m);
                // A point deep in a socket's dark ellipse and inside its small centre returns at
                // once, skipping any later darkening.
                if (m > 0.9 && spot(s.p, eye, 0.01, 0.01) > 0.5)
                    return Paint{rgb(255, 60, 20), 1.0}; // an ember deep in each socket
            }
        }
        return Paint{c};
    });
    const int face = b.addMaterial([bone](const Surf &s) {
        V3 c = bone(s.p);
        if (s.n.x > 0.3) {
            // The mask is full where |y| + (0.09 - z) * 0.4 stays under 0.012. At z 0.095 that
            // reaches |y| 0.014, and by z 0.06 it shrinks to a point, which makes a
            // downward-pointing nose hole.
            const double nose =
                1 - smoothstep(0.012, 0.02, std::fabs(s.p.y) + (0.09 - s.p.z) * 0.4);
            if (s.p.z > 0.055 && s.p.z < 0.095)
                c = mix(c, rgb(25, 15, 12), nose);
            if (s.p.z < 0.05 && s.p.z > 0.02) {
                // Teeth repeat every 0.018 along y, with 0.004-wide gaps. Taking fabs makes the
                // pattern mirror about the centre line.
                const bool gap = std::fmod(std::fabs(s.p.y) + 1.0, 0.018) < 0.004;
                c = gap ? rgb(40, 30, 24) : rgb(240, 236, 214);
            }
        }
        return Paint{c};
    });
    const int jaw = b.addMaterial([bone](const Surf &s) {
        V3 c = bone(s.p);
        if (s.n.x > 0.3 && s.p.z > 0.0) {
            const bool gap = std::fmod(std::fabs(s.p.y) + 1.0, 0.018) < 0.004;
            c = gap ? rgb(40, 30, 24) : rgb(236, 230, 206);
        }
        return Paint{c};
    });
    b.addTube(sphere({-0.015, 0, 0.15}, {1, 0, 0}, {0, 0, -1}, 0.1, 0.092, 0.118, W(root), cranium,
                     12, 8));
    b.addTube(lathe({0.06, 0, 0.058}, {1, 0, 0}, {0, 0, -1}, 0.05, 0.045, 0.06,
                    {{0.0, 0.9}, {0.5, 1.0}, {0.85, 0.9}, {1.0, 0.6}}, W(root), face, 10));
    b.addTube(
        box({0.055, 0, 0.005}, {1, 0, 0}, {0, 0, -1}, 0.055, 0.014, 0.062, W(root), jaw, 0.7));
    for (int k = 0; k < 2; ++k)
        b.addTube(sphere({0.06, k == 0 ? 0.068 : -0.068, 0.085}, {1, 0, 0}, {0, 0, -1}, 0.022, 0.02,
                         0.035, W(root), face, 8, 4));
    b.buildSkin(128);
    const double ground = -0.01;
    b.addFrame("skull", b.rig.rest(), &ground);
    return b.finish();
}

BuiltModel makeBall() {
    ModelBuilder b;
    const int root = b.rig.add(-1, {0, 0, 0});
    const int leather = b.addMaterial([](const Surf &s) {
        // Eight gores in two colours between white caps, stitched seams.
        const double around = std::atan2(s.p.y, s.p.x) / (2 * Pi) + 0.5;
        // around runs from 0 to 1 about the z axis, so gore runs from 0 to 8. Even gores are red
        // and odd ones yellow. For example, around 0.3 gives gore 2.4, which is red.
        const double gore = around * 8;
        const double lat = s.p.z / 0.32;
        V3 c = (int(gore) % 2 == 0) ? rgb(196, 40, 34) : rgb(236, 180, 40);
        if (std::fabs(lat) > 0.86)
            c = rgb(235, 232, 220);
        // This is the distance to the nearest gore boundary. Gore 2.4 gives 0.4, and anything
        // under 0.05 becomes a dark stitch. lat is z over the 0.32 radius, and beyond 0.86 the
        // white caps take over.
        const double seamDist = std::min(gore - std::floor(gore), std::ceil(gore) - gore);
        if (seamDist < 0.05 && std::fabs(lat) < 0.86)
            c = rgb(50, 30, 24);
        if (std::fabs(std::fabs(lat) - 0.86) < 0.02)
            c = rgb(50, 30, 24);
        c = c * (0.9 + 0.1 * signedNoise3(s.p * 60, 81));
        return Paint{c};
    });
    b.addTube(sphere({0, 0, 0}, {0, 0, 1}, {-1, 0, 0}, 0.32, 0.32, 0.32, W(root), leather, 14, 9));
    b.buildSkin(256);
    // The ball turns about a slightly tilted axis, one turn over the loop.
    const double ground = -0.32;
    // Each frame adds 360/19 degrees of spin, so a frame 19 would match frame 0 and the loop plays
    // without a jump. The frames are named stand00 to stand18.
    for (int f = 0; f < BallFrames; ++f) {
        Pose pose = b.rig.rest();
        pose[0].rot = {14, 0, 360.0 * f / BallFrames};
        char name[16];
        std::snprintf(name, sizeof name, "stand%02d", f);
        b.addFrame(name, pose, &ground);
    }
    return b.finish();
}

BuiltModel makeRocket() {
    ModelBuilder b;
    const int root = b.rig.add(-1, {0, 0, 0});
    const int shell = b.addMaterial([](const Surf &s) {
        V3 c = rgb(222, 222, 214);
        // The colour bands go by position along the x axis: warhead forward of 0.035, a yellow
        // ring around -0.03 and the nozzle behind -0.16.
        if (s.p.x > 0.035)
            c = rgb(200, 30, 24); // warhead
        if (std::fabs(s.p.x + 0.03) < 0.012)
            c = rgb(240, 190, 30);
        // The smoothstep edges are reversed, so the orange grows as x moves back, reaching full
        // orange at -0.18 and beyond.
        if (s.p.x < -0.16)
            return Paint{mix(rgb(60, 60, 60), rgb(255, 160, 40), smoothstep(-0.172, -0.18, s.p.x)),
                         0.4};
        return Paint{c * (0.92 + 0.08 * signedNoise3(s.p * 400, 91))};
    });
    const int fin = b.addMaterial([](const Surf &s) {
        return Paint{rgb(70, 74, 80) * (0.9 + 0.1 * signedNoise3(s.p * 300, 92))};
    });
    // The flame starts 0.18 behind the rocket's centre: the nozzle ends there.
    b.addTube(lathe(
        {-0.045, 0, 0}, {1, 0, 0}, {0, 0, -1}, 0.135, 0.024, 0.024,
        {{0.0, 0.75}, {0.06, 0.85}, {0.1, 1.0}, {0.62, 1.0}, {0.78, 0.9}, {0.9, 0.6}, {0.97, 0.25}},
        W(root), shell, 10));
    // Places four fins at 45, 135, 225 and 315 degrees about the x axis, each pushed 0.034 out
    // from the axis at x -0.14.
    for (int k = 0; k < 4; ++k) {
        const double a = Pi / 4 + k * Pi / 2;
        const V3 out{0, std::cos(a), std::sin(a)};
        b.addTube(box(V3{-0.14, 0, 0} + out * 0.034, out, {1, 0, 0}, 0.014, 0.03, 0.003, W(root),
                      fin, 0.6));
    }
    b.buildSkin(128);
    b.addFrame("fly", b.rig.rest());
    return b.finish();
}

BuiltModel makeShotBall() {
    ModelBuilder b;
    const int root = b.rig.add(-1, {0, 0, 0});
    const int plasma = b.addMaterial([](const Surf &s) {
        // White-hot head fading into a blue tail.
        const double head = smoothstep(-0.02, 0.03, s.p.x);
        const double flicker = 0.85 + 0.15 * signedNoise3(s.p * 200, 95);
        V3 c = mix(rgb(20, 90, 255), rgb(120, 230, 255), smoothstep(-0.14, -0.02, s.p.x));
        c = mix(c, rgb(245, 255, 255), head);
        return Paint{c * flicker, 1.0};
    });
    b.addTube(
        lathe({-0.055, 0, 0}, {1, 0, 0}, {0, 0, -1}, 0.1, 0.042, 0.042,
              {{0.15, 0.12}, {0.45, 0.35}, {0.7, 0.75}, {0.8, 0.93}, {0.9, 0.92}, {0.97, 0.6}},
              W(root), plasma, 10));
    b.buildSkin(64);
    b.addFrame("fly", b.rig.rest());
    return b.finish();
}

} // namespace assetgen
