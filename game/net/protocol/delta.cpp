/*
 * Encodes a state as a change against a base of the same length, and applies such a change back.
 * patchBetween writes one header bit per 512-byte run, then, for each changed run, a mark byte
 * over its 64-byte blocks. Nested marks follow down to 8-byte groups and single bytes, and then
 * the bytes themselves. applyPatch walks the same tree with PatchReader, rejecting marks past the
 * state, unused header bits and leftover bytes.
 */
#include "net/protocol/delta.h"

namespace net {

namespace {

constexpr size_t GroupBytes = 8;
constexpr size_t BlockBytes = 8 * GroupBytes;
constexpr size_t RunBytes = 8 * BlockBytes;

size_t partsOf(size_t length, size_t part) {
    // Ceiling division: partsOf(1000, 64) is 16.
    return (length + part - 1) / part;
}

// Which of the 8 parts (each `part` bytes long) starting at `at` differ.
uint8_t changedParts(const Bytes &from, const Bytes &to, size_t at, size_t part) {
    uint8_t mask = 0;
    for (size_t p = 0; p < 8; ++p)
        for (size_t i = at + p * part; i < at + (p + 1) * part && i < to.size(); ++i)
            if (from[i] != to[i]) {
                mask = uint8_t(mask | 1u << p);
                break;
            }
    return mask;
}

void setBit(Bytes &bytes, size_t bit) {
    bytes[bit / 8] = uint8_t(bytes[bit / 8] | 1u << (bit % 8));
}

// One mark of parts, each `part` bytes, from `at`: the changed ones' marks
// follow it, down to the bytes themselves.
void writeMark(const Bytes &from, const Bytes &to, size_t at, size_t part, Bytes &out) {
    const uint8_t mark = changedParts(from, to, at, part);
    out.push_back(mark);
    for (size_t p = 0; p < 8; ++p) {
        if (!(mark & 1u << p))
            continue;
        if (part == 1)
            out.push_back(to[at + p]);
        else
            writeMark(from, to, at + p * part, part / 8, out);
    }
}

struct PatchReader {
    const Bytes &patch;
    Bytes &to;
    size_t pos = 0;
    bool ok = true;

    uint8_t next() {
        if (pos >= patch.size()) {
            ok = false;
            return 0;
        }
        return patch[pos++];
    }
    // A mark over parts from `at`; a mark past the state's end would write outside it.
    void readMark(size_t at, size_t part) {
        const uint8_t mark = next();
        for (size_t p = 0; ok && p < 8; ++p) {
            if (!(mark & 1u << p))
                continue;
            const size_t partAt = at + p * part;
            if (partAt >= to.size())
                ok = false;
            else if (part == 1)
                to[partAt] = next();
            else
                readMark(partAt, part / 8);
        }
    }
};

} // namespace

Bytes patchBetween(const Bytes &from, const Bytes &to) {
    if (from.size() != to.size())
        return {};
    const size_t runs = partsOf(to.size(), RunBytes);
    // The header holds one bit per run, rounded up to whole bytes, and stays zero until a run
    // changes.
    Bytes out(partsOf(runs, 8), 0);
    for (size_t r = 0; r < runs; ++r)
        if (changedParts(from, to, r * RunBytes, BlockBytes)) {
            setBit(out, r);
            writeMark(from, to, r * RunBytes, BlockBytes, out);
        }
    return out;
}

bool applyPatch(const Bytes &from, const Bytes &patch, Bytes &to) {
    to = from;
    const size_t runs = partsOf(from.size(), RunBytes);
    PatchReader reader{patch, to, partsOf(runs, 8)};
    // A patch shorter than its header fails here, before the loop reads the header.
    reader.ok = patch.size() >= reader.pos;
    for (size_t r = 0; reader.ok && r < 8 * partsOf(runs, 8); ++r) {
        if (!(patch[r / 8] & 1u << (r % 8)))
            continue;
        // A header bit set past the last run names no part of the state.
        if (r >= runs)
            reader.ok = false;
        else
            reader.readMark(r * RunBytes, BlockBytes);
    }
    // Every byte must be used, so trailing bytes make the patch invalid.
    const bool ok = reader.ok && reader.pos == patch.size();
    if (!ok)
        to.clear();
    return ok;
}

size_t largestPatch(size_t length) {
    const size_t runs = partsOf(length, RunBytes);
    // The header, a mark per run, per block and per group, then every byte: for 1000 bytes, 1 + 2
    // + 16 + 125 + 1000 = 1144.
    return partsOf(runs, 8) + runs + partsOf(length, BlockBytes) + partsOf(length, GroupBytes) +
           length;
}

} // namespace net
