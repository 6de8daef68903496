/*
 * Reads and writes the player's settings as "key = value" text through one table of rows, each
 * pairing a key with a reader that checks its value and a writer that formats it. readPrefsFile
 * loads at most MaxPrefsBytes. readPrefsText splits the text into lines and skips '#' lines.
 * readLine trims key and value and passes the value to the matching row, which sets its field only
 * when the value passes. writePrefsText writes every row in table order under a '#' heading. The
 * name, address and resolution checks are exported too, and yawTurn and pitchTurn scale mouse
 * motion by the sensitivity.
 */
#include "rules/prefs/prefs.h"

#include "platform/wholefile.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

// The settings in force, starting at the defaults, with playerName taken from loginName.
PlayerPrefs prefs;

namespace {

// Strips spaces, tabs and carriage returns at both ends, so a CRLF file reads like an LF one;
// blanks inside are kept.
std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Whole-text numbers only, in the file's own '.' notation whatever the locale.
template <typename T> bool wholeNumber(std::string_view s, T &out) {
    T v{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size())
        return false;
    out = v;
    return true;
}

// out changes only for a whole number in lo..hi inclusive; a number too large for int fails in
// from_chars.
bool intIn(std::string_view s, int lo, int hi, int &out) {
    int v = 0;
    if (!wholeNumber(s, v) || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

// Only "0" or "1"; "true" or "2" is refused.
bool flag(std::string_view s, bool &out) {
    int v = 0;
    if (!intIn(s, 0, 1, v))
        return false;
    out = v == 1;
    return true;
}

// to_chars gives the shortest text that reads back to the same double, with '.' whatever the
// locale; the fallback "1" is the default sensitivity.
std::string decimal(double v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("1");
}

// Indexed by NetMode's order (Local, Host, Join), both when reading and when writing.
const char *const netModeWords[] = {"local", "heberger", "rejoindre"};

// Length of the valid UTF-8 sequence at the start of s (1..4), 0 when none.
size_t utf8Length(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    size_t n = 0;
    if (c < 0x80)
        return 1;
    if (c >= 0xc2 && c <= 0xdf)
        n = 2;
    else if (c >= 0xe0 && c <= 0xef)
        n = 3;
    else if (c >= 0xf0 && c <= 0xf4)
        n = 4;
    // A sequence cut short by the end of s counts as invalid.
    if (n == 0 || s.size() < n)
        return 0;
    // Every byte after the lead must have the form 10xxxxxx.
    for (size_t i = 1; i < n; ++i)
        if ((b(i) & 0xc0) != 0x80)
            return 0;
    // Overlong forms, surrogates and past U+10FFFF.
    if ((c == 0xe0 && b(1) < 0xa0) || (c == 0xed && b(1) > 0x9f) || (c == 0xf0 && b(1) < 0x90) ||
        (c == 0xf4 && b(1) > 0x8f))
        return 0;
    return n;
}

// One row per key: adding a setting is adding a row.
struct PrefField {
    const char *key;
    bool (*read)(std::string_view value, PlayerPrefs &p);
    std::string (*write)(const PlayerPrefs &p);
};

// Rows are written in this order. When the same key appears twice in a file, both lines are read
// in turn, so the later good value wins.
const PrefField fields[] = {
    {"sensibilite_souris",
     [](std::string_view s, PlayerPrefs &p) {
         double v = 0;
         // from_chars accepts "inf" and "nan", so isfinite is needed before the 0.1..10 range
         // check.
         if (!wholeNumber(s, v) || !std::isfinite(v) || v < MinMouseSensitivity ||
             v > MaxMouseSensitivity)
             return false;
         p.mouseSensitivity = v;
         return true;
     },
     [](const PlayerPrefs &p) { return decimal(p.mouseSensitivity); }},
    {"vue_inversee", [](std::string_view s, PlayerPrefs &p) { return flag(s, p.invertLook); },
     [](const PlayerPrefs &p) { return std::string(p.invertLook ? "1" : "0"); }},
    {"volume_musique",
     [](std::string_view s, PlayerPrefs &p) { return intIn(s, 0, MaxVolume, p.musicVolume); },
     [](const PlayerPrefs &p) { return std::to_string(p.musicVolume); }},
    {"volume_effets",
     [](std::string_view s, PlayerPrefs &p) { return intIn(s, 0, MaxVolume, p.effectsVolume); },
     [](const PlayerPrefs &p) { return std::to_string(p.effectsVolume); }},
    {"joueurs", [](std::string_view s, PlayerPrefs &p) { return intIn(s, 1, 2, p.players); },
     [](const PlayerPrefs &p) { return std::to_string(p.players); }},
    {"resolution",
     [](std::string_view s, PlayerPrefs &p) {
         int w = 0, h = 0;
         // w and h only serve the check; the text itself is stored, so "800x600" is written back
         // unchanged.
         if (!parseResolution(s, w, h))
             return false;
         p.resolution = std::string(s);
         return true;
     },
     [](const PlayerPrefs &p) { return p.resolution; }},
    {"plein_ecran", [](std::string_view s, PlayerPrefs &p) { return flag(s, p.fullScreen); },
     [](const PlayerPrefs &p) { return std::string(p.fullScreen ? "1" : "0"); }},
    {"reseau",
     [](std::string_view s, PlayerPrefs &p) {
         // 3 is the number of entries in netModeWords; an unknown word leaves netMode as it was.
         for (int i = 0; i < 3; ++i)
             if (s == netModeWords[i]) {
                 p.netMode = NetMode(i);
                 return true;
             }
         return false;
     },
     [](const PlayerPrefs &p) { return std::string(netModeWords[int(p.netMode)]); }},
    {"adresse",
     [](std::string_view s, PlayerPrefs &p) {
         // An empty address is accepted and clears the field; a non-empty one must be plausible.
         if (!s.empty() && !plausibleAddress(s))
             return false;
         p.address = std::string(s);
         return true;
     },
     [](const PlayerPrefs &p) { return p.address; }},
    {"niveau",
     [](std::string_view s, PlayerPrefs &p) { return intIn(s, 1, MaxPrefsLevel, p.level); },
     [](const PlayerPrefs &p) { return std::to_string(p.level); }},
    {"nom",
     [](std::string_view s, PlayerPrefs &p) {
         // Unlike nom_partie, an empty player name is refused, so the field keeps its previous
         // value.
         if (!validPlayerName(s))
             return false;
         p.playerName = std::string(s);
         return true;
     },
     [](const PlayerPrefs &p) { return p.playerName; }},
    {"nom_partie",
     [](std::string_view s, PlayerPrefs &p) {
         if (!s.empty() && !validPlayerName(s))
             return false;
         p.gameName = std::string(s);
         return true;
     },
     [](const PlayerPrefs &p) { return p.gameName; }},
};

// Splits at the first '=', so a value may itself contain '='. Keys match exactly and by case. An
// unknown key, or a value its reader refuses, changes nothing.
void readLine(std::string_view line, PlayerPrefs &out) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return;
    const std::string_view key = trimmed(line.substr(0, eq));
    const std::string_view value = trimmed(line.substr(eq + 1));
    for (const PrefField &f : fields)
        if (key == f.key) {
            f.read(value, out);
            return;
        }
}

} // namespace

// Adds whole characters while the total fits in MaxPlayerNameBytes, and stops at the first invalid
// byte. Example: 30 ASCII bytes followed by a 2-byte character makes 32, which is over 31, so the
// result is the 30 bytes.
std::string cutToNameLength(std::string_view name) {
    size_t end = 0;
    while (end < name.size()) {
        const size_t n = utf8Length(name.substr(end));
        if (n == 0 || end + n > MaxPlayerNameBytes)
            break;
        end += n;
    }
    // The cut may leave a blank at the end, or the text may have had blanks at the start; trimming
    // lets the result pass validPlayerName's no-blank rule.
    return std::string(trimmed(name.substr(0, end)));
}

// Takes the password entry of the real user id first and falls back to $USER.
std::string loginName() {
    std::string name;
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_name)
        name = pw->pw_name;
    if (name.empty())
        if (const char *user = std::getenv("USER"))
            name = user;
    name = cutToNameLength(name);
    // Cutting does not remove control characters, so the result is still checked; an empty string
    // stands for no known name.
    return validPlayerName(name) ? name : std::string();
}

bool validPlayerName(std::string_view name) {
    // The size check comes first and bounds the loop. Comparing with trimmed refuses a blank, tab
    // or CR at either end.
    if (name.empty() || name.size() > MaxPlayerNameBytes || trimmed(name) != name)
        return false;
    while (!name.empty()) {
        const size_t n = utf8Length(name);
        if (n == 0 || (n == 1 && (static_cast<unsigned char>(name[0]) < 0x20 || name[0] == 0x7f)))
            return false;
        name.remove_prefix(n);
    }
    return true;
}

// Only bytes '!' through '~' pass. A byte of 0x80 or above fails either way: as a signed char it
// is at most ' ', and as an unsigned char it is above '~'.
bool plausibleAddress(std::string_view text) {
    if (text.empty() || text.size() > MaxAddressBytes)
        return false;
    for (char c : text)
        if (c <= ' ' || c > '~')
            return false;
    return true;
}

bool parseResolution(std::string_view text, int &width, int &height) {
    // Splits at the first lowercase 'x'. "1920X1080" fails, and "800x600x2" fails because "600x2"
    // is not a whole number; width and height change only on success.
    const size_t x = text.find('x');
    if (x == std::string_view::npos)
        return false;
    int w = 0, h = 0;
    if (!intIn(text.substr(0, x), 1, 16384, w) || !intIn(text.substr(x + 1), 1, 16384, h))
        return false;
    width = w;
    height = h;
    return true;
}

void readPrefsText(std::string_view text, PlayerPrefs &out) {
    while (!text.empty()) {
        size_t end = text.find('\n');
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(0, end);
        // Only a '#' in the first column marks a comment. Other lines without '=' are dropped by
        // readLine.
        if (!line.empty() && line.front() != '#')
            readLine(line, out);
        // Skips past the newline; on a last line with no newline it removes the rest of the text,
        // which ends the loop.
        text.remove_prefix(end < text.size() ? end + 1 : end);
    }
}

std::string writePrefsText(const PlayerPrefs &p) {
    // The heading begins with '#', so reading this text back skips it.
    std::string out = "# Réglages du joueur de KORVANE\n";
    for (const PrefField &f : fields) {
        out += f.key;
        out += " = ";
        out += f.write(p);
        out += '\n';
    }
    return out;
}

PlayerPrefs readPrefsFile(const char *path) {
    PlayerPrefs p;
    std::vector<uint8_t> bytes;
    // Asks for one byte more than the limit, so an oversized file shows up as longer than
    // MaxPrefsBytes and is refused instead of being cut; any failure returns the defaults.
    if (!platform::readWholeFile(path, MaxPrefsBytes + 1, bytes) || bytes.size() > MaxPrefsBytes)
        return p;
    readPrefsText(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()), p);
    return p;
}

double yawTurn(int dx, const PlayerPrefs &p) {
    // At sensitivity 1, 5 pixels turn 1 degree; at sensitivity 2, dx = 10 gives 4 degrees.
    return p.mouseSensitivity * (dx / 5.0);
}

double pitchTurn(int dy, const PlayerPrefs &p) {
    // Half the yaw rate: at sensitivity 1, 10 pixels give 1 degree. Inverted look negates it.
    const double turn = p.mouseSensitivity * (dy / 10.0);
    return p.invertLook ? -turn : turn;
}
