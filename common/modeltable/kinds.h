// The seven kinds of fighters and objects: their sizes (from the model table)
// and speeds, which the game moves them by and Mapper judges passages by.
#pragma once
#include "modeltable/modeltable.h"

constexpr int KindCount = 7;

struct CharacterKind {
    float halfWidth;
    double walkSpeed;
    float footDepth;
    float headHeight;
    bool carryable;
};

namespace kinds_detail {

constexpr CharacterKind kind(int k, double walkSpeed, bool carryable) {
    const modeltable::KindSize &s = modeltable::Kinds[k];
    return {float(s.halfWidth), walkSpeed, float(s.footDepth), float(s.headHeight), carryable};
}

} // namespace kinds_detail

static_assert(KindCount == modeltable::KindCount);

inline constexpr CharacterKind characterKindRows[KindCount] = {
    kinds_detail::kind(0, 0.05, false), kinds_detail::kind(1, 0.03, false),
    kinds_detail::kind(2, 0.04, false), kinds_detail::kind(3, 0.03, false),
    kinds_detail::kind(4, 0.03, false), kinds_detail::kind(5, 0.03, true),
    kinds_detail::kind(6, 0.03, true),
};
