/*
 * Builds the kinds table, each row's sizes read from the model table's row of the same index, with
 * its walk speed and carryability added.
 */
#include "rules/actors/kinds.h"

#include "modeltable/modeltable.h"

namespace {

constexpr CharacterKind kind(int k, double walkSpeed, bool carryable) {
    const modeltable::KindSize &s = modeltable::Kinds[k];
    return {float(s.halfWidth), walkSpeed, float(s.footDepth), float(s.headHeight), carryable};
}

} // namespace

// Rows pair by index, so both tables must hold the same number of kinds.
static_assert(KindCount == modeltable::KindCount);

const CharacterKind characterKindRows[KindCount] = {
    kind(0, 0.05, false), kind(1, 0.03, false), kind(2, 0.04, false), kind(3, 0.03, false),
    kind(4, 0.03, false), kind(5, 0.03, true),  kind(6, 0.03, true),
};
