// The names a user picks a fighter's kind, weapon and control by, in French,
// after the game's models and HUD. No widgets.
#pragma once

#include <QString>

namespace mapper {

// Control values a user chooses between: the game drives 2; the first entry is
// player 1 and the second player 2 in a two-player game whatever they say.
constexpr int ControlPlayer = 1;
constexpr int ControlComputer = 2;
constexpr int ControlNone = 0;

QString kindName(int kind);
QString weaponName(int weapon);
QString controlName(int control);

} // namespace mapper
