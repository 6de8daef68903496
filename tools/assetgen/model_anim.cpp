/*
 * Labels and poses each frame of a fighter by finding which animation range covers it and how far
 * into that range it falls, then appends the posed frame to the builder.
 */
#include "model_anim.h"

#include <cstdio>

namespace assetgen {

void addTimelineFrames(ModelBuilder &b, const FighterTimeline &tl, double groundZ,
                       const PoseFn &pose) {
    const AnimRange ranges[4] = {tl.stand, tl.run, tl.attack, tl.pain};
    for (int f = 0; f < tl.frameCount; ++f) {
        int anim = 1;
        double t = 0;
        const char *name = "idle";
        int step = f;
        for (int a = 0; a < 4; ++a) {
            const AnimRange &r = ranges[a];
            if (f < r.first || f > r.last)
                continue;
            const int span = r.last - r.first;
            const bool loops = a < 2;
            anim = a + 1;
            name = r.name;
            step = f - r.first;
            // A looping range 1..15 (span 14) gives its last frame t = 14/15, an attack range
            // 51..69 ends at t = 1, and a one-frame range gives 0.
            t = span == 0 ? 0 : (loops ? double(step) / (span + 1) : double(step) / span);
            break;
        }
        char label[16];
        std::snprintf(label, sizeof label, "%.8s%02d", name, step % 100);
        b.addFrame(label, pose(anim, t), &groundZ);
    }
}

} // namespace assetgen
