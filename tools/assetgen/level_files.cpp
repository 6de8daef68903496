#include "level_files.h"

#include <cmath>
#include <cstdio>

namespace assetgen::level {

namespace {

// Fixed decimals; a value that rounds to zero is written without a sign.
std::string num(double v, int decimals) {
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
    std::string out;
    out += pair("GameMode", std::to_string(m.gameMode)) + "\n";
    out += pair("MaxFrag", std::to_string(m.maxFrag)) + "\n";
    out += pair("Regeneration", std::to_string(m.regeneration)) + "\n";
    out += pair("Description", m.description) + "\n";
    out += pair("Actors", std::to_string(m.actors.size())) + "\n";
    for (const ActorLine &a : m.actors) {
        out += pair("X", num(a.x, 2)) + " " + pair("Y", num(a.y, 2)) + " " +
               pair("Z", num(a.z, 2)) + " " + pair("Health", num(a.health, 1)) + " " +
               pair("Kind", std::to_string(a.kind)) + " " +
               pair("Weapon", std::to_string(a.weapon)) + " " +
               pair("Control", std::to_string(a.control)) + " " +
               pair("Targetable", std::to_string(a.targetable)) + " " +
               pair("Team", std::to_string(a.team)) + "\n";
    }
    out += pair("Spawns", std::to_string(m.spawns.size())) + "\n";
    for (const SpawnLine &s : m.spawns)
        out += pair("X", num(s.x, 2)) + " " + pair("Y", num(s.y, 2)) + " " +
               pair("Z", num(s.z, 2)) + " " + pair("Heading", num(s.heading, 1)) + "\n";
    return out;
}

std::string formatWeapons(const std::vector<WeaponLine> &rows) {
    std::string out = pair("Weapons", std::to_string(rows.size())) + "\n";
    for (const WeaponLine &w : rows) {
        out += pair("Speed", num(w.speed, 3)) + " " + pair("Damage", std::to_string(w.damage)) +
               " " + pair("MuzzleDrop", num(w.muzzleDrop, 2)) + " " +
               pair("ReloadMs", num(w.reloadMs, 0)) + " " +
               pair("ViewFrame", std::to_string(w.viewFrame)) + " " +
               pair("EnergyCost", std::to_string(w.energyCost)) + "\n";
    }
    return out;
}

} // namespace assetgen::level
