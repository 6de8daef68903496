// The match file: the match's rules, the fighters it starts with and where
// they come back. Read here, by the actor table it fills.
#include "rules/actors/actors.h"
#include "rules/config/config.h"

#include <algorithm>
#include <string>

void readMatchFile(const char *fileName) {
    std::string text;
    if (!openOrExit(fileName, "Could not find Game.cfg file!", text))
        return;
    WordReader r(text);
    int regeneration = thisLevel.Regeneration ? 1 : 0;
    labelled(r, thisLevel.GameMode);
    labelledStrict(r, thisLevel.MaxFrag);
    labelled(r, regeneration);
    thisLevel.Regeneration = regeneration != 0;
    r.skipLabel();
    r.readWord(thisLevel.Description, DescriptionSize);
    int count = 0;
    labelled(r, count);
    // A failed read leaves the last entry's values for the remaining entries.
    double x = 0, y = 0, z = 0, health = 0;
    int kind = 0, weapon = 0, control = 0, targetable = 0, team = 0;
    for (int i = 0; i < count; ++i) {
        // Once the reading has failed every entry left is the same; past a
        // full table none of them is added, so a huge count ends here.
        if (r.failed() && match.actorCount >= CameraActor)
            break;
        labelled(r, x);
        labelled(r, y);
        labelled(r, z);
        labelled(r, health);
        labelled(r, kind);
        labelled(r, weapon);
        labelled(r, control);
        labelled(r, targetable);
        labelled(r, team);
        // Slot 9 is the camera: extra entries are read past, not added.
        if (match.actorCount < CameraActor)
            addActor(x, y, z, health, kind, weapon, control, targetable, team);
    }
    int spawns = thisLevel.spawnCount;
    r.skipLabel();
    if (r.failed())
        return; // never reached: the previous spawn points stay
    // A count that is no number reads as 0, like every other integer.
    r.readInt(spawns);
    thisLevel.spawnCount = std::clamp(spawns, 0, MaxSpawnPoints);
    for (int i = 0; i < thisLevel.spawnCount; ++i) {
        SpawnPoint &s = thisLevel.spawnPoints[i];
        labelled(r, s.x);
        labelled(r, s.y);
        labelled(r, s.z);
        labelled(r, s.heading);
    }
}
