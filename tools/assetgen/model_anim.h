// Filling a fighter's frames from its animation ranges.
#pragma once
#include "model_parts.h"

#include <functional>

namespace assetgen {

// anim: 1 stand, 2 run, 3 attack, 4 pain. t runs 0..1: looping animations
// (stand, run) stop one step short of 1 so their last frame leads back into
// the first; the others end exactly at 1.
using PoseFn = std::function<Pose(int anim, double t)>;

// Writes frameCount frames; frames outside every range hold the first stand
// pose. Where two ranges share a frame the earlier animation owns it. Every
// frame stands on groundZ.
void addTimelineFrames(ModelBuilder &b, const FighterTimeline &tl, double groundZ,
                       const PoseFn &pose);

} // namespace assetgen
