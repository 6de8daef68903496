// Movement, gravity and jumping for every actor.
#pragma once

bool movementStep(int actor, bool forward, bool back, bool strafeLeft, bool strafeRight,
                  bool turnLeft, bool turnRight, bool lookUp, bool lookDown);
void gravityStep(int actor);
void jump(int actor);
