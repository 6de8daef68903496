// The player's own settings: how the mouse turns the view, how loud the
// music and the effects are, and what the launcher chose last. Kept in the
// player's own folder as "key = value" lines; the defaults play as the game
// always has.
#pragma once

#include <string>
#include <string_view>

struct PlayerPrefs {
    double mouseSensitivity = 1.0; // times the game's own turn per pixel of motion
    bool invertLook = false;       // moving the mouse forward looks down
    int musicVolume = 100;         // percent of the mixed level
    int effectsVolume = 100;
    // The launcher's last choices; an empty resolution is the launcher's default.
    int players = 1;
    std::string resolution; // "WIDTHxHEIGHT"
    bool fullScreen = false;
};

extern PlayerPrefs prefs;

constexpr double MinMouseSensitivity = 0.1;
constexpr double MaxMouseSensitivity = 10.0;
constexpr int MaxVolume = 100;
// A settings file is a few lines; anything longer is not one of ours.
constexpr size_t MaxPrefsBytes = 64 * 1024;

// Each known key with a good value sets its field; an unknown key, a line
// that is not "key = value" or a bad value leaves the field as it was.
void readPrefsText(std::string_view text, PlayerPrefs &out);
std::string writePrefsText(const PlayerPrefs &p);

// The settings of the file at path: defaults when it is missing, too large or
// unreadable, each bad value at its default.
PlayerPrefs readPrefsFile(const char *path);

// "WIDTHxHEIGHT" with both sides 1..16384; false for anything else.
bool parseResolution(std::string_view text, int &width, int &height);

// The turn of a view for a mouse motion, in degrees, with the player's settings.
double yawTurn(int dx, const PlayerPrefs &p);
double pitchTurn(int dy, const PlayerPrefs &p);
