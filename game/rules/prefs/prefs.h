// The player's own settings: how the mouse turns the view, how loud the
// music and the effects are, and what the launcher chose last. Kept in the
// player's own folder as "key = value" lines; the defaults play as the game
// always has.
#pragma once

#include <string>
#include <string_view>

// How "&GO" starts: a match at this desk, one others may join, or joining one.
enum class NetMode { Local, Host, Join };

// The longest player's name a peer is sent, in bytes of UTF-8.
constexpr size_t MaxPlayerNameBytes = 31;
// An address as typed, "host[:port]": a host name is at most 253 bytes.
constexpr size_t MaxAddressBytes = 260;

// The login name of whoever runs the game, cut to a player's name; empty
// when the system knows none.
std::string loginName();

struct PlayerPrefs {
    double mouseSensitivity = 1.0; // times the game's own turn per pixel of motion
    bool invertLook = false;       // moving the mouse forward looks down
    int musicVolume = 100;         // percent of the mixed level
    int effectsVolume = 100;
    // The launcher's last choices; an empty resolution is the launcher's default.
    int players = 1;
    std::string resolution; // "WIDTHxHEIGHT"
    bool fullScreen = false;
    NetMode netMode = NetMode::Local;
    std::string address; // "host[:port]" to join; empty until one is typed
    std::string playerName = loginName();
    // The name a hosted game goes by in others' lists; empty: "Partie de" the player.
    std::string gameName;
    // The level of Config.cfg's list a local or hosted match starts with, from 1.
    int level = 1;
};

extern PlayerPrefs prefs;

constexpr double MinMouseSensitivity = 0.1;
constexpr double MaxMouseSensitivity = 10.0;
constexpr int MaxVolume = 100;
// The most levels Config.cfg's list holds.
constexpr int MaxPrefsLevel = 10;
// A settings file is a few lines; anything longer is not one of ours.
constexpr size_t MaxPrefsBytes = 64 * 1024;

// Each known key with a good value sets its field; an unknown key, a line
// that is not "key = value" or a bad value leaves the field as it was.
void readPrefsText(std::string_view text, PlayerPrefs &out);
std::string writePrefsText(const PlayerPrefs &p);

// The settings of the file at path: defaults when it is missing, too large or
// unreadable, each bad value at its default.
PlayerPrefs readPrefsFile(const char *path);

// A name a player may go by: valid UTF-8 of 1..MaxPlayerNameBytes bytes, no
// control character, no blank at either end.
bool validPlayerName(std::string_view name);
// An address as one may be typed: 1..MaxAddressBytes printable ASCII
// characters without blanks. Whether it names a host is the network's to say.
bool plausibleAddress(std::string_view text);
// `name` cut to MaxPlayerNameBytes without splitting a character.
std::string cutToNameLength(std::string_view name);

// "WIDTHxHEIGHT" with both sides 1..16384; false for anything else.
bool parseResolution(std::string_view text, int &width, int &height);

// The turn of a view for a mouse motion, in degrees, with the player's settings.
double yawTurn(int dx, const PlayerPrefs &p);
double pitchTurn(int dy, const PlayerPrefs &p);
