/*
 * Turns a Match into the match file's text: five rule lines, then an Actors count line followed by
 * one line per fighter, then a Spawns count line followed by one line per start point, each value
 * after its label.
 */
#include "matchtext.h"

#include <charconv>

namespace matchformat {

namespace {

// to_chars without a format writes the shortest text that reads back to the same double, and 64
// bytes hold any such text.
std::string real(double v) {
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::string(buf, end);
}

} // namespace

std::string encodeMatch(const Match &m) {
    std::string out;
    out += "GameMode " + std::to_string(m.gameMode) + "\n";
    out += "MaxFrag " + std::to_string(m.maxFrag) + "\n";
    out += "Regeneration " + std::to_string(m.regeneration) + "\n";
    out += "Description " + m.description + "\n";
    out += "Actors " + std::to_string(m.fighters.size()) + "\n";
    for (const Fighter &f : m.fighters)
        out += "X " + real(f.x) + " Y " + real(f.y) + " Z " + real(f.z) + " Health " +
               real(f.health) + " Kind " + std::to_string(f.kind) + " Weapon " +
               std::to_string(f.weapon) + " Control " + std::to_string(f.control) + " Targetable " +
               std::to_string(f.targetable) + " Team " + std::to_string(f.team) + "\n";
    out += "Spawns " + std::to_string(m.starts.size()) + "\n";
    for (const Start &s : m.starts)
        out += "X " + real(s.x) + " Y " + real(s.y) + " Z " + real(s.z) + " Heading " +
               real(s.heading) + "\n";
    return out;
}

} // namespace matchformat
