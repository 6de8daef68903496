// A state as a change against another of the same length: which runs of
// eight 64-byte blocks changed (a bit each), which blocks of those (a byte
// each), for each of those which of its 8-byte groups, for each of those
// which of its bytes, then those bytes. Small changes to a
// large state cost a few bytes; what did not change costs almost nothing.
#pragma once
#include "net/protocol/wire.h"

#include <cstddef>

namespace net {

// The change that turns `from` into `to` (both of one length).
Bytes patchBetween(const Bytes &from, const Bytes &to);
// `from` with the change made; false (and `to` emptied) when the patch is not
// one whole change of a state of from's length.
bool applyPatch(const Bytes &from, const Bytes &patch, Bytes &to);
// The most a change of a state of `length` bytes takes: every byte changed.
size_t largestPatch(size_t length);

} // namespace net
