// Positional sound effects and the music.
#pragma once

void startSound();
void playShotSound(int actor);
void playPainSound(int actor);
void playExplosionSound(double x, double y, double z);
void startMusic();
void closeSound();
