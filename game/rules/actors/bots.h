// Computer-driven fighters.
#pragma once

void thinkPass();
void botThink(int actor);
int chooseBotWeapon(int actor);
