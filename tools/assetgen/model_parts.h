// The models of the pack, and the pieces the fighters share.
#pragma once
#include "model_core.h"

namespace assetgen {

// Each maker returns the finished mesh with all its frames and its skin.
BuiltModel makeSoldier();              // player1
BuiltModel makeGoblin();               // goblin
BuiltModel makeRobot();                // robot
BuiltModel makeHellpig();              // hellpig
BuiltModel makeSkull();                // tetedemort
BuiltModel makeBall();                 // boul
BuiltModel makeHandWeapon(int weapon); // 1..4: m_rail, m_gun, m_mitrail, m_zoom
BuiltModel makeRocket();               // roquette
BuiltModel makeShotBall();             // ball
BuiltModel makeLogo();                 // the title emblem

// Frame numbers each fighter needs and what plays where (inclusive ranges).
struct AnimRange {
    const char *name;
    int first, last;
};
struct FighterTimeline {
    int frameCount;
    AnimRange stand, run, attack, pain;
};
FighterTimeline humanTimeline(); // player1 and goblin
FighterTimeline robotTimeline();
FighterTimeline hellpigTimeline();
constexpr int BallFrames = 19;
// Every in-hand weapon carries this many frames, all in the same pose, so
// whichever small frame number the weapons file picks shows the weapon.
constexpr int HandWeaponFrames = 8;

// A two-legged skeleton.
struct Humanoid {
    int pelvis, chest, head, upperArm[2], foreArm[2], thigh[2], shin[2], foot[2];
};
// Joint heights and spreads; side 0 is the left (+y), side 1 the right.
struct HumanDims {
    double ankleZ, kneeZ, hipZ, hipY, waistZ, neckZ, shoulderZ, shoulderY, elbowZ, elbowY, wristZ,
        wristY;
};
Humanoid makeHumanRig(Rig &rig, const HumanDims &d);

// A pose in words: angles in degrees.
struct ArmPose {
    double raise = 0; // forward swing at the shoulder (up to 90 points ahead)
    double out = 0;   // spread away from the body
    double twist = 0; // turn of the arm about its length
    double bend = 0;  // elbow bend, forearm up and forward
};
struct LegPose {
    double swing = 0; // forward swing at the hip
    double out = 0;   // spread
    double knee = 0;  // bend, shin backwards
    double foot = 0;  // toe up
};
struct HumanPose {
    V3 shift;        // whole body
    double lean = 0; // pelvis forward lean
    double bodyTurn = 0, bodyRoll = 0;
    double chestLean = 0, chestTurn = 0, chestRoll = 0;
    double headNod = 0, headTurn = 0, headRoll = 0;
    ArmPose arm[2];
    LegPose leg[2];
};
Pose toPose(const Rig &rig, const Humanoid &h, const HumanPose &p);

// Colour helpers shared by the skins.
V3 shadeMix(V3 a, V3 b, double t);
// Soft 0..1 mask of an ellipse around c with radii r (distance measured in y and z).
double spot(V3 p, V3 c, double ry, double rz);

} // namespace assetgen
