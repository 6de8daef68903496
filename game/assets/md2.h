// MD2 models: reading, animation and drawing.
#pragma once

void drawCharacterModel(int kind, int frame);
void drawItemModel(int slot, int frame);
void drawLogoModel(int frame);
void drawActors();
// Steps an actor's animation; on the frames where frameTick is 0.
void animateActor(int actor);
