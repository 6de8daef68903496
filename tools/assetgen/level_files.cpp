/*
 * Turns the settings, match and weapons records into the text files the game reads. The settings
 * and weapons text is built here as label-value lines joined by pair, while match records are
 * handed to the matchformat encoder after each number is rounded. Every decimal goes through num,
 * so each field keeps a fixed precision and nothing prints as a negative zero.
 */
#include "level_files.h"

#include "mapformat/matchtext.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace assetgen::level {

namespace {

// Fixed decimals; a value that rounds to zero is written without a sign.
std::string num(double v, int decimals) {
    // Anything below half a unit in the last kept decimal is zeroed first, so num(-0.004, 2) gives
    // 0.00 rather than -0.00.
    if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals))
        v = 0.0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string pair(const std::string &label, const std::string &value) {
    return label + " " + value;
}

} // namespace

std::string formatSettings(const SettingsFile &s) {
    std::string out;
    // Four header lines come first, Spare always 0 and Levels giving the number of level blocks;
    // each level then follows as six lines after a blank line.
    out += pair("GameSpeed", num(s.gameSpeed, 2)) + "\n";
    out += pair("HitEffects", std::to_string(s.hitEffects)) + "\n";
    out += pair("Spare", "0") + "\n";
    out += pair("Levels", std::to_string(s.levels.size())) + "\n";
    for (const LevelLine &l : s.levels) {
        out += "\n";
        out += pair("Map", l.mapFile) + "\n";
        out += pair("Match", l.matchFile) + "\n";
        out += pair("Weapons", l.weaponsFile) + "\n";
        out += pair("Gravity", num(l.gravity, 4)) + "\n";
        out += pair("TeamPlay", std::to_string(l.teamPlay)) + "\n";
        out += pair("Fog", std::to_string(l.fog)) + "\n";
    }
    return out;
}

std::string formatMatch(const MatchFile &m) {
    // Mapper's writer; each value first rounded to the decimals the shipped
    // files have always given it, so the game reads what it always read.
    const auto kept = [](double v, int decimals) {
        // Printing and reading back keeps exactly the digits the text would show, e.g. 1.23456
        // with two decimals becomes 1.23.
        return std::strtod(num(v, decimals).c_str(), nullptr);
    };
    matchformat::Match out;
    out.gameMode = m.gameMode;
    out.maxFrag = m.maxFrag;
    out.regeneration = m.regeneration;
    out.description = m.description;
    for (const ActorLine &a : m.actors)
        out.fighters.push_back({kept(a.x, 2), kept(a.y, 2), kept(a.z, 2), kept(a.health, 1), a.kind,
                                a.weapon, a.control, a.targetable, a.team});
    for (const SpawnLine &sp : m.spawns)
        out.starts.push_back({kept(sp.x, 2), kept(sp.y, 2), kept(sp.z, 2), kept(sp.heading, 1)});
    return matchformat::encodeMatch(out);
}

std::string formatWeapons(const std::vector<WeaponLine> &rows) {
    std::string out = pair("Weapons", std::to_string(rows.size())) + "\n";
    for (const WeaponLine &w : rows) {
        // One line per weapon: six label-value pairs separated by single spaces, with reload
        // printed as whole milliseconds.
        out += pair("Speed", num(w.speed, 3)) + " " + pair("Damage", std::to_string(w.damage)) +
               " " + pair("MuzzleDrop", num(w.muzzleDrop, 2)) + " " +
               pair("ReloadMs", num(w.reloadMs, 0)) + " " +
               pair("ViewFrame", std::to_string(w.viewFrame)) + " " +
               pair("EnergyCost", std::to_string(w.energyCost)) + "\n";
    }
    return out;
}

} // namespace assetgen::level
