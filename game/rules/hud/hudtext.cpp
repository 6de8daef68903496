// HUD texts, glyph layout and the end-of-match rules.
#include "rules/hud/hudtext.h"

#include "rules/actors/actors.h"

#include <algorithm>
#include <cstdio>

bool formatText(char (&buffer)[TextBufferSize], const char *format, va_list args) {
    // vsnprintf returns the length the whole text needs, so a result of TextBufferSize or more
    // means the text was cut.
    const int n = std::vsnprintf(buffer, TextBufferSize, format, args);
    if (n < 0) {
        buffer[0] = '\0';
        return false;
    }
    return n < TextBufferSize;
}

static std::string formatted(const char *fmt, ...) {
    char buffer[TextBufferSize];
    va_list args;
    va_start(args, fmt);
    // The result is dropped: a cut text comes back as what fits, and a failed one comes back
    // empty.
    formatText(buffer, fmt, args);
    va_end(args);
    return buffer;
}

std::string healthLine(double health) {
    // Rounded to whole units and padded to seven places, so 42.6 gives "     43".
    return formatted("VIE : %7.0f", health);
}
std::string energyLine(int energy) {
    return formatted("Cretoenergy : %1.i", energy);
}
std::string fragLine(int frags) {
    // With precision 0, "%1.i" prints no digits for zero, so zero is written out here.
    if (frags == 0)
        return "FRAG : 0";
    return formatted("FRAG : %1.i", frags);
}

int hudFragCount(const Actor &a, bool teams, const int *teamCounters, int teamCount) {
    if (!teams)
        return a.frags;
    // A team number the counters do not cover has no frags to show.
    if (a.team < 0 || a.team >= teamCount)
        return 0;
    return teamCounters[a.team];
}

std::string fontText(const std::string &utf8) {
    // U+00C0..U+00FF, without their accents.
    static const char latin[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += c < 0x20 || c == 0x7f ? '?' : char(c);
            ++i;
            continue;
        }
        // The length comes from the lead byte: 4 from 0xf0, 3 from 0xe0, else 2, which also takes
        // in a stray continuation byte.
        size_t n = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
        if (c == 0xc3 && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            if (next >= 0x80 && next <= 0xbf) {
                // Second bytes 0x80..0xbf index the table from 0, so 0xc3 0xa9 reads latin[0x29].
                out += latin[next - 0x80];
                i += 2;
                continue;
            }
        }
        out += '?';
        // The rest of the character's bytes, as far as they go.
        i += 1;
        while (--n > 0 && i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xc0) == 0x80)
            ++i;
    }
    return out;
}

int clampTextSet(int set) {
    return set > 1 ? 1 : (set < 0 ? 0 : set);
}

int glyphList(unsigned char code, int set) {
    // There are two sets of 128 lists, counted from the space (32): for example, 'A' (65) in set 1
    // is list 161.
    return int(code) - 32 + 128 * clampTextSet(set);
}

unsigned char fontTexelAlpha(unsigned char r, unsigned char g, unsigned char b) {
    const int level = std::max({int(r), int(g), int(b)});
    // The brightest channel sets the opacity: black is clear, and any channel at FontOutlineLevel
    // or above is fully opaque.
    return static_cast<unsigned char>(std::min(255, level * 255 / FontOutlineLevel));
}

GlyphWindow glyphWindow(int n) {
    // For example, n = FontColumns + 2 is column 2 of row 1, giving left 2/FontColumns and top 1 -
    // 1/FontRows; the height is FontWindowHeight, not a row's share.
    const double cx = (n % FontColumns) / double(FontColumns);
    const double cy = (n / FontColumns) / double(FontRows);
    return {cx, 1.0 - cy, 1.0 / FontColumns, FontWindowHeight};
}

std::string winnerLine(bool teams, int winner) {
    if (teams)
        return formatted("L'equipe %1.i Gagne !!", winner + 1);
    return formatted("Le joueur %1.i Gagne !!", winner + 1);
}

int winnerModelActor(bool teams, int winner, const Actor *table, int count) {
    if (teams) {
        // A fighter of the winning team, the first in the table; alive ones first.
        int any = -1;
        for (int i = 0; i < count; ++i) {
            if (table[i].team != winner)
                continue;
            if (table[i].health > 0)
                return i;
            if (any < 0)
                any = i;
        }
        if (any >= 0)
            return any;
    }
    // Without teams, or with no fighter of that team, the winner number is taken as an actor index
    // when it is in range; otherwise player 1 stands.
    if (winner >= 0 && winner < MaxActors)
        return winner;
    return Player1Actor;
}

int stepStandFrame(int frame, int tick, int first, int last) {
    if (tick == 0)
        frame += 1;
    // For example, a range of 32..100 at frame 100 with tick 0 goes to 101 and back to 32; a frame
    // left over from another animation also snaps to first.
    if (frame > last || frame < first)
        frame = first;
    return frame;
}
