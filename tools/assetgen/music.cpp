// The background music: an original piece in E minor at 150 beats a minute,
// written as a Scream Tracker 3 module. Intro, verses, choruses, a break that
// builds back up, a solo and a turnaround that jumps back to the first verse.
#include "assetgen.h"
#include "audio_instruments.h"
#include "audio_music.h"
#include "audio_s3m.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <string>

namespace assetgen {

namespace audio {

namespace {

// These are the columns of every pattern, in this order. ChPad1..ChPad3 must stay consecutive
// because writePad addresses them as ChPad1 + v. ChannelCount sizes the pan table and each
// pattern.
enum Channel {
    ChLead,
    ChPluck,
    ChBass,
    ChPower,
    ChPad1,
    ChPad2,
    ChPad3,
    ChKick,
    ChSnare,
    ChHat,
    ChFx,
    ChannelCount
};

// Stereo stage, 0 left .. 15 right: drums and bass in the middle, the rest spread.
constexpr uint8_t ChannelPan[ChannelCount] = {6, 10, 7, 4, 2, 8, 13, 7, 8, 10, 5};

// One row is a sixteenth note. S3M patterns have 64 rows, so Bars is 4, which matches the four
// entries of every Progression and Melody below.
constexpr int RowsPerBar = 16;
constexpr int Bars = s3m::Rows / RowsPerBar;

// Notes are counted in semitones from C-0.
struct Chord {
    // bass and power are single notes, and pad holds the three pad voices. For Em, bass 28 is E-2
    // (2 * 12 + 4), and the pad is E-4, G-4 and B-4.
    int bass;
    int power;
    std::array<int, 3> pad;
};

// Any name not listed, including a misspelling, falls back to Em.
Chord chordNamed(const std::string &name) {
    if (name == "Em")
        return {28, 40, {52, 55, 59}};
    if (name == "C")
        return {24, 36, {52, 55, 60}};
    if (name == "D")
        return {26, 38, {54, 57, 62}};
    if (name == "B")
        return {23, 35, {54, 59, 63}};
    if (name == "Am")
        return {21, 33, {52, 57, 60}};
    if (name == "F")
        return {29, 41, {53, 57, 60}};
    return {28, 40, {52, 55, 59}};
}

using Progression = std::array<const char *, Bars>;
using Melody = std::array<const char *, Bars>;

// Splits a bar line on whitespace; each word is one step.
std::vector<std::string> words(const char *line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Sentinels returned by parseNote; real notes are never negative.
constexpr int Rest = -1;
constexpr int Off = -2;

// "E5", "F#5", "." (nothing new), "^" (release).
int parseNote(const std::string &w) {
    if (w == "^")
        return Off;
    // The table is indexed from 'A'. For "F#5", F gives 5, the sharp raises it to 6 and octave 5
    // adds 60, giving note 66. ".", any word shorter than two characters, any word not starting
    // with A to G, and a sharp with no octave digit all count as a rest.
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (w.size() < 2 || w[0] < 'A' || w[0] > 'G')
        return Rest;
    int semi = semis[w[0] - 'A'];
    size_t i = 1;
    if (w[i] == '#') {
        ++semi;
        ++i;
    }
    if (i >= w.size())
        return Rest;
    return (w[i] - '0') * 12 + semi;
}

// Wraps one pattern of ChannelCount columns. Each call writes into one cell and overwrites the
// fields it sets, so a later note or effect on the same row and channel replaces the earlier one.
// A cell holds only one effect.
class PatternWriter {
  public:
    PatternWriter() : pattern_(ChannelCount) {}

    // A volume below 0 leaves the cell's volume column untouched.
    void play(int row, int ch, int note, Instrument ins, int volume = -1) {
        s3m::Cell &c = pattern_.at(row, ch);
        c.note = s3m::noteFromIndex(note);
        c.instrument = ins;
        if (volume >= 0)
            c.volume = uint8_t(volume);
    }
    void release(int row, int ch) { pattern_.at(row, ch).note = s3m::NoteOff; }
    void effect(int row, int ch, char letter, uint8_t info) {
        s3m::Cell &c = pattern_.at(row, ch);
        c.command = s3m::effect(letter);
        c.info = info;
    }
    bool hasEffect(int row, int ch) const { return pattern_.at(row, ch).command != 0; }
    // Cuts the note after `ticks` ticks of its row: short, tight notes.
    void cut(int row, int ch, int ticks) { effect(row, ch, 'S', uint8_t(0xC0 | ticks)); }
    const s3m::Pattern &pattern() const { return pattern_; }

  private:
    s3m::Pattern pattern_;
};

// Lead melody, one line of 16 steps a bar; long notes get a delayed vibrato.
void writeMelody(PatternWriter &w, int ch, Instrument ins, const Melody &bars, int volume,
                 int transpose = 0) {
    // held is the row of the last note started, carried across bar lines. Each rest four or more
    // rows after that note gets vibrato H44, so "E5 . . . . ." puts it on rows 4 and 5. A release
    // clears held, so the rests after it get none. Steps past 16 in a line are ignored, and a
    // short line leaves the rest of the bar empty.
    int held = -1;
    for (int bar = 0; bar < Bars; ++bar) {
        const std::vector<std::string> steps = words(bars[size_t(bar)]);
        for (int s = 0; s < RowsPerBar && s < int(steps.size()); ++s) {
            const int row = bar * RowsPerBar + s;
            const int n = parseNote(steps[size_t(s)]);
            if (n == Off) {
                w.release(row, ch);
                held = -1;
            } else if (n != Rest) {
                w.play(row, ch, n + transpose, ins, volume);
                held = row;
            } else if (held >= 0 && row - held >= 4) {
                w.effect(row, ch, 'H', 0x44);
            }
        }
    }
}

// Each of the three voices is struck only when its note differs from the previous bar's, so shared
// tones ring on. From Em {52,55,59} to C {52,55,60}, only the third voice plays again. The volume
// applies only to struck notes.
void writePad(PatternWriter &w, const Progression &chords, int volume) {
    std::array<int, 3> playing = {-1, -1, -1};
    for (int bar = 0; bar < Bars; ++bar) {
        const Chord c = chordNamed(chords[size_t(bar)]);
        for (int v = 0; v < 3; ++v) {
            if (c.pad[size_t(v)] != playing[size_t(v)])
                w.play(bar * RowsPerBar, ChPad1 + v, c.pad[size_t(v)], Pad, volume);
            playing[size_t(v)] = c.pad[size_t(v)];
        }
    }
}

// Broken chord on the pluck, an octave above the pad.
void writeArpeggio(PatternWriter &w, const Progression &chords, int volume, bool sixteenths) {
    // Shape values 0 to 2 pick pad tones, and 3 picks the lowest pad tone an octave up; everything
    // then sounds one octave higher. For Em, 0 gives 64 and 3 gives 76. In eighth mode s steps by
    // 2, so only the even entries play.
    static const int shape[RowsPerBar] = {0, 1, 2, 3, 2, 1, 0, 1, 0, 1, 2, 3, 2, 1, 2, 1};
    for (int bar = 0; bar < Bars; ++bar) {
        const Chord c = chordNamed(chords[size_t(bar)]);
        for (int s = 0; s < RowsPerBar; s += sixteenths ? 1 : 2) {
            const int i = shape[s];
            const int n = (i == 3 ? c.pad[0] + 12 : c.pad[size_t(i)]) + 12;
            // Beats (s divisible by 4) keep full volume, other even steps drop 5 and odd steps
            // drop 10. Eighth mode never lands on an odd step.
            const int accent = s % 4 == 0 ? 0 : (s % 2 ? -10 : -5);
            w.play(bar * RowsPerBar + s, ChPluck, n, Pluck, volume + accent);
        }
    }
}

enum class BassStyle { Long, Half, Eighths, Verse, Gallop };

void writeBass(PatternWriter &w, const Progression &chords, BassStyle style, int volume = 56) {
    // 'r' root, 'R' root an octave up, '.' let ring; staccato styles cut every note.
    const char *line = "r...............";
    bool staccato = true;
    switch (style) {
    case BassStyle::Long:
        staccato = false;
        break;
    case BassStyle::Half:
        line = "r.......r.......";
        staccato = false;
        break;
    case BassStyle::Eighths:
        line = "r.r.r.r.r.r.r.r.";
        break;
    case BassStyle::Verse:
        line = "r.r.R.r.r.rRr.r.";
        break;
    case BassStyle::Gallop:
        line = "r.rrr.rrr.rrR.rr";
        break;
    }
    for (int bar = 0; bar < Bars; ++bar) {
        const Chord c = chordNamed(chords[size_t(bar)]);
        for (int s = 0; s < RowsPerBar; ++s) {
            const int row = bar * RowsPerBar + s;
            if (line[s] == '.')
                continue;
            const int n = line[s] == 'R' ? c.bass + 12 : c.bass;
            // Beat rows play at full volume and the rest 8 lower. Cuts come after 5 ticks on even
            // rows and 3 on odd rows, out of the 6 ticks each row has at the module's speed.
            w.play(row, ChBass, n, Bass, s % 4 == 0 ? volume : volume - 8);
            if (staccato)
                w.cut(row, ChBass, s % 2 ? 3 : 5);
        }
    }
}

enum class PowerStyle { None, Chug, Sustain, Stabs };

// The power channel plays the chord's single power note. Open 'X' hits at full volume and 'x' 14
// lower. Chug cuts only its muted hits, after 3 ticks; Stabs cuts every hit after 5; Sustain lets
// all of them ring.
void writePower(PatternWriter &w, const Progression &chords, PowerStyle style, int volume = 48) {
    if (style == PowerStyle::None)
        return;
    // 'X' open chord, 'x' palm-muted chug, '.' ring on.
    const char *line = style == PowerStyle::Chug      ? "X.xxX.xxX.xxX.x."
                       : style == PowerStyle::Sustain ? "X.........X....."
                                                      : "X.....X.....X...";
    for (int bar = 0; bar < Bars; ++bar) {
        const Chord c = chordNamed(chords[size_t(bar)]);
        for (int s = 0; s < RowsPerBar; ++s) {
            const int row = bar * RowsPerBar + s;
            if (line[s] == '.')
                continue;
            const bool open = line[s] == 'X';
            w.play(row, ChPower, c.power, Power, open ? volume : volume - 14);
            if (style == PowerStyle::Chug && !open)
                w.cut(row, ChPower, 3);
            if (style == PowerStyle::Stabs)
                w.cut(row, ChPower, 5);
        }
    }
}

// One bar of drums: kick, snare and hat lines ('X' accent, 'x' hit, 'g' ghost,
// 'o' open hat).
struct Groove {
    // Each line holds 16 characters, one per row of the bar.
    const char *kick, *snare, *hat;
};

const Groove Verse = {"X.....x.X.x.....", "....X.......X...", "x.x.x.x.x.x.x.o."};
const Groove VerseBusy = {"X.....x.X.x...x.", "....X..g....X..g", "xgxgxgxgxgxgxgo."};
const Groove Drive = {"X...X...X...X...", "....X.......X...", "x.o.x.o.x.o.x.o."};
const Groove DriveBusy = {"X...X...X...X.x.", "....X.......X.gg", "xgoxxgoxxgoxxgox"};
const Groove Half = {"X.........x.....", "........X.......", "x.x.x.x.x.x.x.x."};
const Groove HatsOnly = {"................", "................", "x.x.x.x.x.x.x.x."};
const Groove Floor = {"X...X...X...X...", "................", "x.x.x.x.x.x.x.x."};
const Groove Fill = {"X.......X.......", "....X...X.x.XxXx", "x.x.x.x........."};
const Groove TomFill = {"X.......X.......", "....X...........", "x.x.x.x........."};
const Groove Roll4 = {"X...X...X...X...", "X...X...X...X...", "x.x.x.x.x.x.x.x."};
const Groove Roll8 = {"X...X...X...X...", "x.x.x.x.x.x.x.x.", "x.x.x.x.x.x.x.x."};
// Roll16 drops the hats, and the snare plays on every row.
const Groove Roll16 = {"X...X...X...X...", "xxxxxxxxxxxxxxxx", "................"};

// With loud 64, 'X' gives 64, 'x' and 'o' give 48, and 'g' gives 25 through integer division. Any
// other letter gives -1, which leaves the cell volume alone.
int velocity(char c, int loud) {
    switch (c) {
    case 'X':
        return loud;
    case 'x':
    case 'o':
        return loud * 3 / 4;
    case 'g':
        return loud * 2 / 5;
    default:
        return -1;
    }
}

void writeDrums(PatternWriter &w, const std::array<const Groove *, Bars> &bars,
                int hatVolume = 52) {
    // Every drum plays note 48 on its own channel, with loud 64 for the kick and 60 for the snare.
    // Open hats take hatVolume as it is. Closed hats scale from hatVolume + 8, capped at 64, so
    // the default 52 gives 45 for 'x'. Each bar entry must point to a Groove.
    for (int bar = 0; bar < Bars; ++bar) {
        const Groove &g = *bars[size_t(bar)];
        for (int s = 0; s < RowsPerBar; ++s) {
            const int row = bar * RowsPerBar + s;
            if (g.kick[s] != '.')
                w.play(row, ChKick, 48, Kick, velocity(g.kick[s], 64));
            if (g.snare[s] != '.')
                w.play(row, ChSnare, 48, Snare, velocity(g.snare[s], 60));
            if (g.hat[s] == 'o')
                w.play(row, ChHat, 48, OpenHat, hatVolume);
            else if (g.hat[s] != '.')
                w.play(row, ChHat, 48, ClosedHat, velocity(g.hat[s], std::min(64, hatVolume + 8)));
        }
    }
}

// A snare roll whose hits grow louder across the last bar.
void crescendoRoll(PatternWriter &w, int bar) {
    // Volumes climb from 20 on row 0 to 64 on row 15 (44 * 15 / 15); row 1 gives 22 through
    // integer division. Every row is written, replacing any snare hit the groove put there.
    for (int s = 0; s < RowsPerBar; ++s)
        w.play(bar * RowsPerBar + s, ChSnare, 48, Snare, 20 + s * 44 / 15);
}

void tomFill(PatternWriter &w, int bar) {
    // Four descending toms, each played twice, go on the snare channel in rows 8 to 15 of the bar,
    // loud on even rows. The TomFill groove leaves those snare rows empty for them.
    static const int notes[] = {55, 55, 52, 52, 48, 48, 45, 45};
    for (int i = 0; i < 8; ++i)
        w.play(bar * RowsPerBar + 8 + i, ChSnare, notes[i], Tom, i % 2 ? 44 : 58);
}

// The crash shares ChFx with the riser and the turnaround's jump, so two of them on the same row
// would replace each other.
void crash(PatternWriter &w, int row = 0, int volume = 52) {
    w.play(row, ChFx, 48, Crash, volume);
}

// The riser lasts 16 rows at this tempo: it peaks on the next downbeat.
void riser(PatternWriter &w, int bar = Bars - 1) {
    // Written on the bar's first row; by default that is the last bar, row 48.
    w.play(bar * RowsPerBar, ChFx, 48, Riser, 40);
}

// Melodies ----------------------------------------------------------------

const Melody IntroTheme = {
    "E5 . . . . . . . B4 . . . E5 . G5 .", "G5 . . . . . . . E5 . . . . . . .",
    "A5 . . . . . . . C6 . . . B5 . A5 .", "F#5 . . . . . . . . . . . D#5 . . ."};
const Melody VerseA1 = {
    "E5 . . . B4 . E5 . G5 . . . F#5 . E5 .", "D5 . E5 . . . . . . . . . B4 . D5 .",
    "E5 . . . G5 . E5 . C6 . . . B5 . G5 .", "A5 . . . . . F#5 . D5 . . . F#5 . A5 ."};
const Melody VerseA2 = {
    "B5 . . . A5 . G5 . F#5 . . . G5 . E5 .", "E5 . . . . . . . . . ^ . B4 . E5 .",
    "G5 . . . F#5 . E5 . C5 . . . E5 . G5 .", "F#5 . . . . . . . D#5 . . . F#5 . B5 ."};
const Melody VerseA3 = {
    "E5 . G5 . B5 . . . A5 . G5 . F#5 . G5 .", "E5 . . . . . . . ^ . . . E5 . F#5 .",
    "G5 . . . E5 . G5 . C6 . . . D6 . C6 .", "B5 . A5 . . . F#5 . D5 . . . E5 . F#5 ."};
const Melody VerseA4 = {
    "G5 . . . F#5 . E5 . B5 . . . A5 . G5 .", "F#5 . . . E5 . . . ^ . . . B4 . E5 .",
    "G5 . . . A5 . B5 . C6 . . . B5 . A5 .", "B5 . . . . . . . ^ . . . . . . ."};
const Melody ChorusB1 = {
    "G5 . . . . . E5 . G5 . . . C6 . . .", "B5 . . . A5 . . . F#5 . . . D5 . . .",
    "E5 . . . G5 . . . B5 . . . E6 . . .", "D6 . . . . . . . B5 . . . . . . ."};
const Melody ChorusB2 = {
    "C6 . . . B5 . A5 . E5 . . . A5 . C6 .", "E6 . . . D6 . C6 . G5 . . . C6 . E6 .",
    "D#6 . . . . . . . B5 . . . . . F#5 .", "B5 . . . . . . . . . A5 . G5 . F#5 ."};
const Melody ChorusB2Final = {
    "C6 . . . B5 . A5 . E5 . . . A5 . C6 .", "E6 . . . D6 . C6 . G5 . . . C6 . E6 .",
    "D#6 . . . E6 . F#6 . . . . . B5 . . .", "F#6 . . . . . . . D#6 . . . B5 . . ."};
const Melody BreakCall = {"A5 . . . . . . . . . . . . . . .", "C6 . . . . . . . . . . . A5 . . .",
                          "G5 . . . . . . . . . . . E5 . . .", "F#5 . . . . . . . . . . . ^ . . ."};
const Melody Solo = {
    "E5 F#5 G5 A5 B5 . G5 . E6 . D6 . B5 . G5 .", "C6 . B5 . G5 . E5 . G5 A5 B5 C6 E6 . C6 .",
    "A5 . C6 . E6 . A6 . G6 . E6 . C6 . A5 .", "B5 . D#6 . F#6 . . . D#6 . B5 . F#5 . D#5 ."};
const Melody Outro = {"B5 . . . . . . . G5 . . . E5 . . .", "G5 . . . . . . . E5 . . . C5 . . .",
                      "D5 . . . F#5 . A5 . D6 . . . A5 . F#5 .",
                      "D#5 . . . F#5 . B5 . . . . . ^ . . ."};

const Progression IntroChords = {"Em", "C", "Am", "B"};
const Progression VerseChordsA = {"Em", "Em", "C", "D"};
const Progression VerseChordsB = {"Em", "Em", "C", "B"};
const Progression ChorusChords1 = {"C", "D", "Em", "Em"};
const Progression ChorusChords2 = {"Am", "C", "B", "B"};
const Progression BreakChords = {"Am", "F", "C", "B"};
const Progression SoloChords = {"Em", "C", "Am", "B"};
const Progression OutroChords = {"Em", "C", "D", "B"};

// Sections ------------------------------------------------------------------

s3m::Pattern introQuiet() {
    PatternWriter w;
    writePad(w, IntroChords, 44);
    writeArpeggio(w, IntroChords, 30, false);
    writeBass(w, IntroChords, BassStyle::Long, 44);
    // The quiet intro keeps the drums to hats at volume 36 and ends with the riser into the full
    // intro.
    writeDrums(w, {&HatsOnly, &HatsOnly, &HatsOnly, &HatsOnly}, 36);
    riser(w);
    return w.pattern();
}

s3m::Pattern introFull() {
    PatternWriter w;
    crash(w);
    writePad(w, IntroChords, 40);
    writeArpeggio(w, IntroChords, 30, true);
    writeBass(w, IntroChords, BassStyle::Eighths);
    writePower(w, IntroChords, PowerStyle::Sustain, 40);
    writeMelody(w, ChLead, Lead, IntroTheme, 44);
    // The last bar switches to Fill to lead into the first verse.
    writeDrums(w, {&Floor, &Floor, &Floor, &Fill});
    return w.pattern();
}

struct VerseStyle {
    bool opening;  // first half of a verse: marked by a crash
    bool arpeggio; // second time round: the pluck and busier drums join
    bool ending;   // tom fill and riser into the chorus
};

s3m::Pattern verse(const Progression &chords, const Melody &melody, VerseStyle style) {
    PatternWriter w;
    if (style.opening)
        crash(w, 0, 44);
    writePad(w, chords, 26);
    if (style.arpeggio)
        writeArpeggio(w, chords, 22, true);
    writeBass(w, chords, BassStyle::Verse);
    writePower(w, chords, PowerStyle::Chug);
    writeMelody(w, ChLead, Lead, melody, 50);
    const Groove *g = style.arpeggio ? &VerseBusy : &Verse;
    // With ending set, the last bar uses TomFill, whose empty snare rows 8 to 15 take the tomFill
    // notes.
    writeDrums(w, {g, g, g, style.ending ? &TomFill : g});
    if (style.ending) {
        tomFill(w, Bars - 1);
        riser(w);
    }
    return w.pattern();
}

s3m::Pattern chorus(const Progression &chords, const Melody &melody, bool ending, bool busy) {
    PatternWriter w;
    crash(w);
    // A second, softer crash falls on the third bar's first row, row 32.
    crash(w, 2 * RowsPerBar, 40);
    writePad(w, chords, 38);
    writeBass(w, chords, BassStyle::Gallop);
    writePower(w, chords, PowerStyle::Sustain);
    writeMelody(w, ChLead, Lead, melody, 54);
    // The pluck doubles the hook an octave down, quietly, for weight.
    writeMelody(w, ChPluck, Pluck, melody, 26, -12);
    const Groove *g = busy ? &DriveBusy : &Drive;
    writeDrums(w, {g, g, g, ending ? &Fill : g});
    return w.pattern();
}

s3m::Pattern breakdown() {
    PatternWriter w;
    crash(w, 0, 36);
    writePad(w, BreakChords, 40);
    writeArpeggio(w, BreakChords, 34, true);
    writeBass(w, BreakChords, BassStyle::Half, 40);
    writeMelody(w, ChLead, Lead, BreakCall, 36);
    writeDrums(w, {&Half, &Half, &Half, &Half}, 40);
    return w.pattern();
}

s3m::Pattern buildUp() {
    PatternWriter w;
    writePad(w, BreakChords, 40);
    writeArpeggio(w, BreakChords, 34, true);
    writeBass(w, BreakChords, BassStyle::Eighths, 52);
    writePower(w, BreakChords, PowerStyle::Stabs, 40);
    // The drums thicken bar by bar: snare on the beats, then eighths, then sixteenths, then the
    // crescendo over the Floor bar.
    writeDrums(w, {&Roll4, &Roll8, &Roll16, &Floor});
    // The roll writes every snare row of the last bar, and Floor puts no snare there, so only the
    // roll sounds.
    crescendoRoll(w, Bars - 1);
    riser(w);
    return w.pattern();
}

s3m::Pattern solo() {
    PatternWriter w;
    crash(w);
    writePad(w, SoloChords, 34);
    writeBass(w, SoloChords, BassStyle::Gallop);
    writePower(w, SoloChords, PowerStyle::Stabs);
    writeMelody(w, ChLead, Lead, Solo, 56);
    writeDrums(w, {&DriveBusy, &DriveBusy, &DriveBusy, &Fill});
    return w.pattern();
}

s3m::Pattern turnaround(int loopOrder) {
    PatternWriter w;
    crash(w);
    writePad(w, OutroChords, 40);
    writeArpeggio(w, OutroChords, 28, true);
    writeBass(w, OutroChords, BassStyle::Eighths);
    writePower(w, OutroChords, PowerStyle::Sustain, 42);
    writeMelody(w, ChLead, Lead, Outro, 50);
    writeDrums(w, {&Drive, &Drive, &Drive, &TomFill});
    tomFill(w, Bars - 1);
    // Back to the first verse: the intro plays once.
    w.effect(s3m::Rows - 1, ChFx, 'B', uint8_t(loopOrder));
    return w.pattern();
}

} // namespace

s3m::Module composeMusic() {
    s3m::Module m;
    m.title = "Korvane - Arena";
    // Speed 6 ticks per row at S3M tempo 150 (60 ticks a second) gives 10 rows a second. That is 4
    // rows per beat at 150 beats a minute, or 6.4 seconds per pattern.
    m.initialSpeed = 6;
    m.initialTempo = 150;
    m.globalVolume = 64;
    m.masterVolume = 106;
    m.channelPan.assign(std::begin(ChannelPan), std::end(ChannelPan));
    // Instrument numbers start at 1, so sample i - 1 holds instrument i.
    for (int i = 1; i <= InstrumentCount; ++i)
        m.samples.push_back(makeInstrument(Instrument(i)));

    // This is the index of PVerse1 in m.orders, not a pattern number; the turnaround's jump
    // targets it.
    constexpr int FirstVerseOrder = 2;
    // These are pattern numbers, and they must follow the order of the list assigned to
    // m.patterns.
    enum : uint8_t {
        PIntro,
        PIntroFull,
        PVerse1,
        PVerse2,
        PVerse3,
        PVerse4,
        PChorus1,
        PChorus2,
        PBreak,
        PBuild,
        PChorus2Final,
        PSolo,
        PTurn
    };
    m.patterns = {introQuiet(),
                  introFull(),
                  verse(VerseChordsA, VerseA1, {true, false, false}),
                  verse(VerseChordsB, VerseA2, {false, false, false}),
                  verse(VerseChordsA, VerseA3, {true, true, false}),
                  verse(VerseChordsB, VerseA4, {false, true, true}),
                  chorus(ChorusChords1, ChorusB1, false, false),
                  chorus(ChorusChords2, ChorusB2, true, false),
                  breakdown(),
                  buildUp(),
                  chorus(ChorusChords2, ChorusB2Final, true, true),
                  solo(),
                  turnaround(FirstVerseOrder)};
    // After the break and the build-up, the third and fourth verses return, followed by the first
    // chorus, the final chorus, the solo and the turnaround. The turnaround jumps back to entry 2,
    // so each later pass spans 14 patterns, about 90 seconds.
    m.orders = {PIntro, PIntroFull, PVerse1, PVerse2, PVerse3,  PVerse4,       PChorus1, PChorus2,
                PBreak, PBuild,     PVerse3, PVerse4, PChorus1, PChorus2Final, PSolo,    PTurn};
    return m;
}

} // namespace audio

AssetList musicAssets() {
    // The module is composed inside the lambda, so it is built only when that function runs.
    return {{"Sounds/music.s3m", [] { return s3m::encode(audio::composeMusic()); }}};
}

} // namespace assetgen
