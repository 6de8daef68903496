// Placeholders until effects, HUD and sound are built.
#include "effects/hud.h"
#include "effects/particles.h"
#include "shell/screens.h"
#include "sound/sound.h"

// Each body ignores its arguments and does nothing, so callers build and run with no effects,
// text, screens, music or sound.
void startExplosion(double, double, double, double) {}
void startParticle(double, double, double, double, double, double, int) {}
void updateExplosions() {}
void updateParticles() {}
void drawParticles() {}
void drawExplosions() {}
void fillParticleKinds() {}
void clearExplosions() {}
void buildFont() {}
// The format arguments are never read, and nothing is drawn.
void printText(int, int, int, const char *, ...) {}
void drawHud() {}
void drawCrosshair() {}
void drawTitleFrame() {}
void drawWaitingOverlay() {}
void drawMatchOverScreen() {}
void startSound() {}
void playShotSound(int) {}
void playPainSound(int) {}
void playExplosionSound(double, double, double) {}
void startMusic() {}
void closeSound() {}
