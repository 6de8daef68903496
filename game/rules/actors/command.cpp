// A player's step, the same for a fighter at the desk and a joiner's.
#include "rules/actors/command.h"

#include "rules/actors/actors.h"
#include "rules/actors/movement.h"
#include "rules/actors/weapons.h"
#include "rules/config/config.h"

void moveByCommand(Actor &a, const PlayerCommand &command) {
    if (command.weapon >= 0 && command.weapon < MaxWeaponRows)
        a.weapon = command.weapon;
    for (int i = 0; i < command.zooms; ++i)
        toggleZoom(a);
    if (command.jumps > 0)
        jump(a);
    movementStep(a, {command.forward, command.back, command.left, command.right}, command.yaw,
                 command.pitch);
    if (command.deadTilt)
        a.roll = a.health > 0 ? 0 : 45;
}

void applyCommand(int actor, const PlayerCommand &command) {
    if (actor < 0 || actor >= MaxActors)
        return;
    Actor &a = match.actors[actor];
    moveByCommand(a, command);
    dragCarried(a);
    // The hand acts once per press, the firearms while the button is held.
    if (a.weapon == 0 ? command.clicks > 0 : command.fire)
        fireWeapon(actor);
}

void remoteStep(int actor, const PlayerCommand &command) {
    if (actor < 0 || actor >= MaxActors)
        return;
    gravityStep(actor);
    applyCommand(actor, command);
}

void predictStep(Actor &a, const PlayerCommand &command) {
    gravityStep(a);
    moveByCommand(a, command);
}
