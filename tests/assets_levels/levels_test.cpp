// The level set as the game sees it: generated into a scratch folder, then read
// with the game's own readers, walkable test, gravity, jump and movement.
#include "assetgen.h"

#include "rules/actors/actors.h"
#include "rules/actors/movement.h"
#include "rules/config/config.h"
#include "rules/world/collision.h"
#include "rules/world/map.h"

#include "shell/shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> fileBytes(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> words(const fs::path &p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

fs::path scratch(const std::string &name) {
    fs::path p = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// Generates the level set once and runs every test from inside it, since the
// game names its files relative to the current folder.
class LevelSet : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        home_ = fs::current_path();
        dir_ = scratch("korvane-levels");
        assetgen::makeLevels(dir_.string());
        fs::current_path(dir_);
        readSettingsFile("Config.cfg");
    }
    static void TearDownTestSuite() {
        fs::current_path(home_);
        fs::remove_all(dir_);
    }

    // The game's own level start, as a restart runs it.
    static void loadLevelRules(int level) {
        settings.currentLevel = level;
        loadLevel();
    }

    static fs::path home_;
    static fs::path dir_;
};
fs::path LevelSet::home_;
fs::path LevelSet::dir_;

const CharacterKind &kindRow(int actor) {
    return kindOf(match.actors[actor]);
}

bool grounded(int i) {
    const Actor &a = match.actors[i];
    return !walkable(a.x, a.y + kindRow(i).footDepth + 0.03, a.z);
}

// Checks that actor i, as placed, stays standing on a floor with room around
// it and above it. Returns a description of what is wrong, empty when fine.
std::string standsFirm(int i, double maxDrop) {
    Actor &a = match.actors[i];
    const CharacterKind &k = kindRow(i);
    const double y0 = a.y;
    a.fallSpeed = 0;
    for (int frame = 0; frame < 120; ++frame)
        gravityStep(i);
    std::ostringstream why;
    if (a.y < y0 - 1e-6 || a.y > y0 + maxDrop)
        why << "settles from y " << y0 << " to " << a.y << "; ";
    if (!walkable(a.x, a.y, a.z))
        why << "position not walkable; ";
    if (!grounded(i))
        why << "no ground under the feet; ";
    const double r = k.halfWidth;
    const double head = a.y - k.headHeight;
    const double jumpRoom = 1.2;
    for (double dx : {-r, r})
        for (double dz : {-r, r})
            if (!walkable(a.x + dx, head - jumpRoom, a.z + dz))
                why << "no headroom for a jump; ";
    const double step = r + 0.5;
    if (!walkable(a.x + step, a.y, a.z) || !walkable(a.x - step, a.y, a.z) ||
        !walkable(a.x, a.y, a.z + step) || !walkable(a.x, a.y, a.z - step))
        why << "hemmed in; ";
    return why.str();
}

} // namespace

TEST_F(LevelSet, SettingsListTheLevelsAndTheirFiles) {
    ASSERT_GE(settings.levelCount, 3);
    ASSERT_LE(settings.levelCount, MaxLevels);
    EXPECT_GT(settings.gameSpeed, 0.5f);
    EXPECT_LT(settings.gameSpeed, 3.0f);
    EXPECT_TRUE(settings.hitEffects);
    // The editor opens map/base1.map by default: it is the first level.
    EXPECT_STREQ(settings.levels[0].mapFile, "map/base1.map");
    EXPECT_STREQ(settings.levels[0].matchFile, "Game.cfg");
    EXPECT_STREQ(settings.levels[0].weaponsFile, "wearpon.cfg");
    bool anyFog = false, anyTeams = false;
    std::set<std::string> maps;
    for (int i = 0; i < settings.levelCount; ++i) {
        const LevelEntry &l = settings.levels[i];
        for (const char *name : {l.mapFile, l.matchFile, l.weaponsFile})
            EXPECT_TRUE(fs::is_regular_file(name)) << name;
        maps.insert(l.mapFile);
        // Above 0.004 the ground probe looks ahead; a jump must still rise over a step.
        EXPECT_GT(l.gravity, 0.004f);
        EXPECT_LT(l.gravity, 0.01f);
        anyFog |= l.fog == 1;
        anyTeams |= l.teamPlay == 1;
    }
    EXPECT_GE(maps.size(), 3u);
    EXPECT_TRUE(anyFog);
    EXPECT_TRUE(anyTeams);
    // Fog is never switched off again, so only the last level may ask for it.
    for (int i = 0; i + 1 < settings.levelCount; ++i)
        EXPECT_NE(settings.levels[i].fog, 1) << "level " << i;
}

TEST_F(LevelSet, MatchFilesCoverTheModesWithPlayersFirst) {
    bool fragLimit = false, lastStanding = false;
    for (int level = 0; level < settings.levelCount; ++level) {
        SCOPED_TRACE(settings.levels[level].matchFile);
        loadLevelRules(level);
        // A one-word description keeps every later word in its place: the file
        // has exactly the words its counts announce.
        const size_t expected =
            2 * 5 + 18 * size_t(match.actorCount) + 2 + 8 * size_t(thisLevel.spawnCount);
        EXPECT_EQ(words(settings.levels[level].matchFile).size(), expected);
        EXPECT_GT(std::strlen(thisLevel.Description), 0u);

        ASSERT_GE(match.actorCount, 2);
        ASSERT_LE(match.actorCount, CameraActor); // slot 9 is the camera
        EXPECT_NE(match.actors[Player1Actor].control, 2);
        EXPECT_EQ(match.actors[Player2Actor].control, 2) << "a bot in one-player games";
        std::set<int> botKinds;
        std::set<int> teams;
        for (int i = 0; i < match.actorCount; ++i) {
            const Actor &a = match.actors[i];
            EXPECT_GE(a.kind, 0);
            EXPECT_LE(a.kind, 6);
            EXPECT_GE(a.weapon, 0);
            EXPECT_LE(a.weapon, 4);
            EXPECT_GE(a.team, 0);
            EXPECT_LE(a.team, 3);
            EXPECT_GT(a.health, 0);
            if (a.control == 2)
                botKinds.insert(a.kind);
            if (a.targetable)
                teams.insert(a.team);
        }
        EXPECT_GE(botKinds.size(), 3u);
        EXPECT_GE(thisLevel.spawnCount, 1);
        EXPECT_LE(thisLevel.spawnCount, MaxSpawnPoints);
        if (thisLevel.teamPlay) {
            EXPECT_GE(teams.size(), 2u) << "team play needs two sides";
            EXPECT_NE(match.actors[Player1Actor].team, match.actors[Player2Actor].team);
        }
        if (thisLevel.GameMode == 1 && thisLevel.MaxFrag > 0 && thisLevel.Regeneration)
            fragLimit = true;
        if (thisLevel.GameMode == 2)
            lastStanding = true;
    }
    EXPECT_TRUE(fragLimit);
    EXPECT_TRUE(lastStanding);
}

TEST_F(LevelSet, WeaponsPlayTheirParts) {
    for (int level = 0; level < settings.levelCount; ++level) {
        SCOPED_TRACE(settings.levels[level].weaponsFile);
        readWeaponsFile(settings.levels[level].weaponsFile);
        const WeaponRow &rocket = thisLevel.weaponRows[1], &gun = thisLevel.weaponRows[2],
                        &machineGun = thisLevel.weaponRows[3], &rifle = thisLevel.weaponRows[4];
        for (int w = 1; w <= 4; ++w) {
            const WeaponRow &row = thisLevel.weaponRows[w];
            EXPECT_GT(row.speed, 0);
            EXPECT_GT(row.damage, 0);
            EXPECT_GT(row.reloadMs, 0);
            EXPECT_GE(row.energyCost, 1);
            EXPECT_LE(row.energyCost, 200);
            // A shot must not step over the narrowest fighter (0.6 wide) in a half step.
            EXPECT_LT(0.5 * settings.gameSpeed * row.speed, 0.6) << "weapon " << w;
            // A level shot from any fighter meets the short hellpig (feet 0.27 down).
            EXPECT_LT(std::abs(0.5 - 0.27 + row.muzzleDrop), 0.27) << "weapon " << w;
        }
        // The rocket is slow and strong, the machine gun fast, weak and quick to reload.
        EXPECT_LT(rocket.speed, gun.speed);
        EXPECT_LT(gun.speed, machineGun.speed);
        EXPECT_GT(rocket.damage, gun.damage);
        EXPECT_GT(gun.damage, machineGun.damage);
        EXPECT_LT(machineGun.reloadMs, gun.reloadMs);
        EXPECT_GT(rifle.damage, rocket.damage);
        EXPECT_GE(rifle.speed, machineGun.speed);
        // Bots take the rocket above 20 energy: they must be able to pay for it.
        EXPECT_LE(rocket.energyCost, 21);
        // The gun and the machine gun can be fired for ever on 10 energy a second.
        EXPECT_LE(gun.energyCost * 1000.0 / gun.reloadMs, 10.0 + 1e-9);
        EXPECT_LE(machineGun.energyCost * 1000.0 / machineGun.reloadMs, 10.0 + 1e-9);
    }
}

TEST_F(LevelSet, MapFilesHoldTheirCountsAndStayInsideTheSky) {
    for (int level = 0; level < settings.levelCount; ++level) {
        SCOPED_TRACE(settings.levels[level].mapFile);
        const std::vector<uint8_t> bytes = fileBytes(settings.levels[level].mapFile);
        ASSERT_GE(bytes.size(), 4u);
        const size_t n1 = bytes[0] * 256u + bytes[1];
        ASSERT_GE(bytes.size(), 4 + 30 * n1);
        const size_t n2 = bytes[2 + 30 * n1] * 256u + bytes[3 + 30 * n1];
        EXPECT_EQ(bytes.size(), 4 + 30 * (n1 + n2));
        EXPECT_GE(n1, 1u);
        EXPECT_LE(n1, size_t(MaxBlocks));
        EXPECT_LE(n2, size_t(MaxBlocks));

        loadMap(settings.levels[level].mapFile);
        ASSERT_EQ(emptyBlocks.count, double(n1));
        ASSERT_EQ(fullBlocks.count, double(n2));
        for (const BlockTable *t : {&emptyBlocks, &fullBlocks})
            for (int n = 1; n <= int(t->count); ++n) {
                const Block &b = t->slots[n];
                EXPECT_LT(b.X1, b.X2);
                EXPECT_LT(b.Y1, b.Y2);
                EXPECT_LT(b.Z1, b.Z2);
                for (double c : {b.X1, b.X2, b.Z1, b.Z2})
                    EXPECT_LT(std::abs(c), 150.0);
                for (double c : {b.Y1, b.Y2})
                    EXPECT_LT(std::abs(c), 80.0);
                for (int f = 1; f <= 6; ++f)
                    EXPECT_LE(b.faces[f].texture, 12);
            }
        // The waiting camera looks down from 8 above the origin: from open space.
        EXPECT_TRUE(walkable(0, -8, 0));
    }
}

TEST_F(LevelSet, EveryTextureAndMotionShowsOnSolids) {
    for (int level = 0; level < settings.levelCount; ++level) {
        SCOPED_TRACE(settings.levels[level].mapFile);
        loadMap(settings.levels[level].mapFile);
        std::set<int> textures, motions;
        for (int n = 1; n <= int(fullBlocks.count); ++n)
            for (int f = 1; f <= 6; ++f) {
                const Face &face = fullBlocks.slots[n].faces[f];
                if (face.texture == 0)
                    continue;
                textures.insert(face.texture);
                motions.insert(face.motion);
            }
        EXPECT_EQ(textures, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        EXPECT_EQ(motions, (std::set<int>{0, 2, 3, 4, 5, 6, 7}));
    }
}

// A drawn face of open space with more open space right behind it is a wall
// that can be walked through.
TEST_F(LevelSet, NoDrawnWallHidesAPassage) {
    for (int level = 0; level < settings.levelCount; ++level) {
        SCOPED_TRACE(settings.levels[level].mapFile);
        loadMap(settings.levels[level].mapFile);
        for (int n = 1; n <= int(emptyBlocks.count); ++n) {
            const Block &b = emptyBlocks.slots[n];
            const double lo[3] = {b.X1, b.Y1, b.Z1}, hi[3] = {b.X2, b.Y2, b.Z2};
            for (int f = 1; f <= 6; ++f) {
                if (b.faces[f].texture == 0)
                    continue;
                const int axis = f <= 2 ? 1 : f <= 4 ? 0 : 2;
                const bool high = f == 2 || f == 4 || f == 6;
                const int u = axis == 0 ? 1 : 0, v = axis == 2 ? 1 : 2;
                int through = 0;
                for (double fu : {0.1, 0.3, 0.5, 0.7, 0.9})
                    for (double fv : {0.1, 0.3, 0.5, 0.7, 0.9}) {
                        double p[3];
                        p[axis] = high ? hi[axis] + 0.05 : lo[axis] - 0.05;
                        p[u] = lo[u] + fu * (hi[u] - lo[u]);
                        p[v] = lo[v] + fv * (hi[v] - lo[v]);
                        // walkable() takes actor positions: X and Z mirrored.
                        through += walkable(-p[0], p[1], -p[2]);
                    }
                EXPECT_EQ(through, 0) << "open block " << n << " face " << f;
            }
        }
    }
}

TEST_F(LevelSet, StartsStandOnFloorsWithRoomToMove) {
    for (int level = 0; level < settings.levelCount; ++level) {
        SCOPED_TRACE(settings.levels[level].matchFile);
        loadLevelRules(level);
        for (int i = 0; i < match.actorCount; ++i)
            EXPECT_EQ(standsFirm(i, 1e-6), "") << "actor " << i;
    }
}

TEST_F(LevelSet, SpawnPointsHoldEveryFighterKind) {
    for (int level = 0; level < settings.levelCount; ++level) {
        SCOPED_TRACE(settings.levels[level].matchFile);
        loadLevelRules(level);
        for (int s = 0; s < thisLevel.spawnCount; ++s)
            for (int kind = 0; kind <= 4; ++kind) {
                Actor &a = match.actors[0];
                a.kind = kind;
                a.x = thisLevel.spawnPoints[s].x;
                a.y = thisLevel.spawnPoints[s].y;
                a.z = thisLevel.spawnPoints[s].z;
                a.health = 100;
                // Kinds with shallower feet drop onto the floor from the spawn height.
                EXPECT_EQ(standsFirm(0, 0.3), "") << "spawn " << s << " kind " << kind;
            }
    }
}

TEST_F(LevelSet, SpawnPointsAreApart) {
    for (int level = 0; level < settings.levelCount; ++level) {
        SCOPED_TRACE(settings.levels[level].matchFile);
        loadLevelRules(level);
        for (int s = 0; s < thisLevel.spawnCount; ++s)
            for (int t = s + 1; t < thisLevel.spawnCount; ++t) {
                const SpawnPoint &p = thisLevel.spawnPoints[s], &q = thisLevel.spawnPoints[t];
                EXPECT_GT(distance(p.x, p.y, p.z, q.x, q.y, q.z), 2.0) << s << " " << t;
            }
    }
}

// Walking at a high place and jumping whenever the step is blocked, as the
// bots do, climbs its tiers to the top, for every fighter kind, with the
// game's own movement, gravity and jump at the level's figures.
TEST_F(LevelSet, TiersLeadUpToTheHighLedge) {
    struct Climb {
        int level;
        double mapX, mapZ, yaw; // start on the floor, facing the tiers
        double ledge;           // elevation of the top
    };
    const Climb climbs[] = {
        {0, 0.3, 2.5, 180, 1.8}, // arena: over the stage
        {1, 0.3, 6, 0, 2.4},     // courtyard: up the tower from the north
        {2, 0.3, 6, 0, 2.4},     // crypt: up the altar from the north
    };
    for (const Climb &c : climbs) {
        SCOPED_TRACE(settings.levels[c.level].mapFile);
        loadLevelRules(c.level);
        for (int kind = 0; kind <= 4; ++kind) {
            SCOPED_TRACE("kind " + std::to_string(kind));
            Actor &a = match.actors[Player2Actor];
            a.kind = kind;
            a.health = 100;
            a.x = -c.mapX;
            a.z = -c.mapZ;
            a.y = -kindRow(Player2Actor).footDepth;
            a.yaw = c.yaw;
            a.fallSpeed = 0;
            double highest = 0;
            bool moved = true;
            for (int frame = 0; frame < 900; ++frame) {
                gravityStep(Player2Actor);
                if (!moved)
                    jump(Player2Actor);
                moved = movementStep(Player2Actor, {true, false, false, false});
                if (grounded(Player2Actor))
                    highest = std::max(highest, -a.y);
            }
            // Standing over the top: walls are felt at the middle of the body,
            // so a fighter whose middle clears the top walks on it, even with
            // its feet sunk in after a short jump.
            EXPECT_GT(highest, c.ledge);
            EXPECT_LT(highest, c.ledge + kindRow(Player2Actor).footDepth + 0.05);
        }
    }
}

// A standing jump clears the 0.8 steps, and from a 1.0 crate it still keeps
// the head under the 4-high ceilings of the side rooms.
TEST_F(LevelSet, JumpHeightFitsStepsAndRooms) {
    for (int level = 0; level < settings.levelCount; ++level) {
        SCOPED_TRACE(settings.levels[level].mapFile);
        loadLevelRules(level);
        Actor &a = match.actors[Player2Actor];
        a.kind = 0;
        a.health = 100;
        a.x = 0;
        a.z = 0;
        a.y = -8; // over the middle of the map; let it land first
        a.fallSpeed = 0;
        for (int frame = 0; frame < 300; ++frame)
            gravityStep(Player2Actor);
        ASSERT_TRUE(grounded(Player2Actor));
        const double standY = a.y;
        jump(Player2Actor);
        double top = a.y;
        for (int frame = 0; frame < 120; ++frame) {
            gravityStep(Player2Actor);
            top = std::min(top, a.y);
        }
        const double rise = standY - top;
        EXPECT_GT(rise, 0.85);
        EXPECT_LT(1.0 + rise + 0.96, 4.0);
        EXPECT_NEAR(a.y, standY, 0.02) << "lands back";
    }
}

TEST(LevelSetOutput, IsTheSameEveryTime) {
    const fs::path a = scratch("korvane-levels-a"), b = scratch("korvane-levels-b");
    assetgen::makeLevels(a.string());
    assetgen::makeLevels(b.string());
    std::vector<fs::path> files;
    for (const auto &e : fs::recursive_directory_iterator(a))
        if (e.is_regular_file())
            files.push_back(fs::relative(e.path(), a));
    EXPECT_GE(files.size(), 9u);
    for (const fs::path &f : files)
        EXPECT_EQ(fileBytes(a / f), fileBytes(b / f)) << f;
    fs::remove_all(a);
    fs::remove_all(b);
}
