// The order of a frame of play, written once for whoever runs one: the game
// at the desk (one or two views, drawing between the steps), a server, a
// match played headless.
//
//   beginPlayFrame();
//   for each viewer: playerStep(...) in play (a server: thinkStep and the
//                    seats' commands), then viewBodiesStep and
//                    viewSpheresStep around the drawing of its bodies;
//   endPlayFrame();
#pragma once
#include "rules/actors/command.h"

// The match is on screen: playing, waiting or decided.
bool showsMatch();

// In play: the shots fly, the explosions grow, the particles age, the play tick steps.
void beginPlayFrame();
// In play, a viewer's pass with nobody at its controls: every fighter falls
// and regains energy, and the computer's fighters but the viewer think.
void thinkStep(int viewer);
// In play, a player's pass: the thinking of thinkStep, then its command.
void playerStep(int actor, const PlayerCommand &command);
// Before a view's bodies are drawn: the rockets leave their trails (only
// where they are seen) and the actors the viewer sees step their animation.
void viewBodiesStep(int viewer, bool trails);
// After they are drawn: the death spheres grow (a grown one brings its actor back).
void viewSpheresStep();
// A view's rule steps for a frame nobody sees (a server, a headless match).
void unseenViewStep(int viewer);
// The frame tick and the faces' animation clock.
void endPlayFrame();
