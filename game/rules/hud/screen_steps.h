// What turns on the title and end-of-match screens: the logo's spin and the
// winner's "stand" frames. The frame runs each step right before its screen.
#pragma once

// The title logo turns one degree a frame.
void stepTitleScreen();
// The logo turns three degrees a frame, and the winner stands and breathes
// through its "stand" frames, dead or alive.
void stepMatchOverScreen();
struct MatchState;
// The winner's stand frames alone, in the given match (a joined game's own).
void stepWinnerStand(MatchState &shown, int frameTick);
