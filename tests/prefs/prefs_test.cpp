// The player's settings file: every bad value read as its default, never a
// crash; what is written reads back; the defaults turn the view as the game
// always has.
#include "rules/prefs/prefs.h"
#include "shell/prefs_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

// Starts from a default-built PlayerPrefs and lets readPrefsText overwrite only what it accepts,
// so a field the text fails to set keeps its default and can be compared against a fresh
// PlayerPrefs.
PlayerPrefs fromText(const std::string &text) {
    PlayerPrefs p;
    readPrefsText(text, p);
    return p;
}

// Both sides are built the same way, so a default that depends on the environment, such as the
// name taken from loginName(), matches without being spelled out here.
void expectDefaults(const PlayerPrefs &p) {
    const PlayerPrefs d;
    EXPECT_EQ(p.mouseSensitivity, d.mouseSensitivity);
    EXPECT_EQ(p.invertLook, d.invertLook);
    EXPECT_EQ(p.musicVolume, d.musicVolume);
    EXPECT_EQ(p.effectsVolume, d.effectsVolume);
    EXPECT_EQ(p.players, d.players);
    EXPECT_EQ(p.resolution, d.resolution);
    EXPECT_EQ(p.fullScreen, d.fullScreen);
    EXPECT_EQ(p.netMode, d.netMode);
    EXPECT_EQ(p.address, d.address);
    EXPECT_EQ(p.playerName, d.playerName);
    EXPECT_EQ(p.gameName, d.gameName);
}

// The input mixes what the reader must tolerate: a '#' comment line, a CRLF ending, spaces around
// key and value, accented UTF-8 values and a last line with no newline.
TEST(PrefsText, GoodValuesAreTaken) {
    const PlayerPrefs p = fromText("# mes réglages\n"
                                   "sensibilite_souris = 2.5\n"
                                   "vue_inversee=1\r\n"
                                   "  volume_musique =  40 \n"
                                   "volume_effets = 0\n"
                                   "joueurs = 2\n"
                                   "resolution = 1920x1080\n"
                                   "reseau = rejoindre\n"
                                   "adresse = jeu.example.org:27951\n"
                                   "nom = Zoé la rapide\n"
                                   "nom_partie = Chez Zoé\n"
                                   "plein_ecran = 1"); // no final newline
    EXPECT_EQ(p.mouseSensitivity, 2.5);
    EXPECT_TRUE(p.invertLook);
    EXPECT_EQ(p.musicVolume, 40);
    EXPECT_EQ(p.effectsVolume, 0);
    EXPECT_EQ(p.players, 2);
    EXPECT_EQ(p.resolution, "1920x1080");
    EXPECT_TRUE(p.fullScreen);
    EXPECT_EQ(p.netMode, NetMode::Join);
    EXPECT_EQ(p.address, "jeu.example.org:27951");
    EXPECT_EQ(p.playerName, "Zoé la rapide");
    EXPECT_EQ(p.gameName, "Chez Zoé");
    // A later line for the same key replaces the earlier one, and an empty value is taken for
    // nom_partie and adresse, while "nom = " is refused in the next test.
    EXPECT_EQ(fromText("nom_partie = Chez Zoé\nnom_partie =").gameName, "")
        << "an emptied box stays empty";
    EXPECT_EQ(fromText("reseau = heberger").netMode, NetMode::Host);
    EXPECT_EQ(fromText("adresse = 1.2.3.4\nadresse =").address, "") << "an emptied box stays empty";
    // 31 bytes is the longest name taken; the 32-byte name in the next test stays at its default.
    EXPECT_EQ(fromText("nom = " + std::string(31, 'n')).playerName, std::string(31, 'n'));
}

// Each line is read alone into fresh defaults: out-of-range, non-numeric and trailing-garbage
// numbers, nan and inf, a locale comma, malformed resolutions, values in the wrong case, invalid
// UTF-8, control characters, a line with no '=', an unknown key and empty input.
TEST(PrefsText, EachBadValueStaysAtItsDefault) {
    const char *const bad[] = {
        "sensibilite_souris = abc",
        "sensibilite_souris = 0",
        "sensibilite_souris = 10.5",
        "sensibilite_souris = nan",
        "sensibilite_souris = inf",
        "sensibilite_souris = 1,5",
        "sensibilite_souris = 2x",
        "sensibilite_souris =",
        "vue_inversee = oui",
        "vue_inversee = 2",
        "volume_musique = -1",
        "volume_musique = 101",
        "volume_musique = 50.5",
        "volume_musique = 99999999999999999999",
        "volume_effets = ",
        "joueurs = 3",
        "joueurs = 0",
        "resolution = 1024",
        "resolution = x768",
        "resolution = 0x0",
        "resolution = 99999x768",
        "resolution = 1024x768x2",
        "resolution = -1024x768",
        "plein_ecran = vrai",
        "reseau = Local",
        "reseau = 1",
        "reseau = heberger rejoindre",
        "adresse = mon serveur",
        "adresse = h\xc3\xa9te",
        "nom = ",
        "nom = \x01bip",
        "nom = a\x7f",
        "nom = \xff\xfe",
        "nom = Zo\xc3",                           // a character cut in two
        "nom = \xc0\xaf",                         // an overlong '/'
        "nom = \xed\xa0\x80",                     // a surrogate
        "nom = 12345678901234567890123456789012", // 32 bytes
        "nom_partie = \x01bip",
        "nom_partie = Zo\xc3",
        "nom_partie = 12345678901234567890123456789012",
        "sensibilite_souris 2",
        "= 3",
        "inconnu = 4",
        "",
        "\n\n\n",
    };
    for (const char *line : bad) {
        // expectDefaults names only the field that differs, so the trace adds the input line to
        // each failure.
        SCOPED_TRACE(line);
        expectDefaults(fromText(line));
    }
}

TEST(PrefsText, ABadLineSpoilsNoOther) {
    const PlayerPrefs p = fromText("volume_musique = beaucoup\nvolume_effets = 30\n"
                                   "\x01\xff garbage \n\nvue_inversee = 1\n");
    // 100 is musicVolume's default; the bad value leaves it there, while the lines after it, even
    // after a garbage line, are still taken.
    EXPECT_EQ(p.musicVolume, 100);
    EXPECT_EQ(p.effectsVolume, 30);
    EXPECT_TRUE(p.invertLook);
}

TEST(PrefsText, WrittenSettingsReadBack) {
    PlayerPrefs p;
    // 0.35 has no exact binary form, so the exact EXPECT_EQ below needs the writer to print enough
    // digits for the read to land on the same double.
    p.mouseSensitivity = 0.35;
    p.invertLook = true;
    p.musicVolume = 7;
    p.effectsVolume = 88;
    p.players = 2;
    p.resolution = "2560x1080";
    p.fullScreen = true;
    p.netMode = NetMode::Host;
    p.address = "192.168.1.20:27960";
    p.playerName = "Éloïse";
    p.gameName = "Chez Éloïse";
    // Every field holds a value other than its default, so a field that the writer drops or the
    // reader misses shows up as a mismatch.
    const PlayerPrefs back = fromText(writePrefsText(p));
    EXPECT_EQ(back.gameName, p.gameName);
    EXPECT_EQ(back.netMode, p.netMode);
    EXPECT_EQ(back.address, p.address);
    EXPECT_EQ(back.playerName, p.playerName);
    EXPECT_EQ(back.mouseSensitivity, p.mouseSensitivity);
    EXPECT_EQ(back.invertLook, p.invertLook);
    EXPECT_EQ(back.musicVolume, p.musicVolume);
    EXPECT_EQ(back.effectsVolume, p.effectsVolume);
    EXPECT_EQ(back.players, p.players);
    EXPECT_EQ(back.resolution, p.resolution);
    EXPECT_EQ(back.fullScreen, p.fullScreen);
}

// The name box starts with the login name, cut to what a peer is sent
// without splitting a character.
TEST(PrefsName, DefaultIsTheLoginNameCutToAPlayersName) {
    const PlayerPrefs d;
    // The default-built name equals loginName() and must either be empty or pass validPlayerName.
    EXPECT_EQ(d.playerName, loginName());
    EXPECT_EQ(d.netMode, NetMode::Local);
    EXPECT_TRUE(d.playerName.empty() || validPlayerName(d.playerName));
    std::string accents;
    for (int i = 0; i < 20; ++i)
        accents += "é"; // two bytes each
    // Twenty two-byte letters make 40 bytes; 31 bytes would split the sixteenth letter, so the cut
    // keeps 15 letters, 30 bytes.
    EXPECT_EQ(cutToNameLength(accents).size(), 30u);
    EXPECT_TRUE(validPlayerName(cutToNameLength(accents)));
    // Surrounding spaces are trimmed before the length limit applies, and a plain ASCII name is
    // cut at 31 bytes.
    EXPECT_EQ(cutToNameLength("  Max  "), "Max");
    EXPECT_EQ(cutToNameLength(std::string(40, 'a')), std::string(31, 'a'));
}

// The defaults give the game's own turn: a fifth of a degree of yaw and a
// tenth of pitch per pixel, the mouse moved down looking down.
TEST(PrefsTurn, DefaultsTurnAsTheGameAlwaysHas) {
    const PlayerPrefs d;
    for (int delta : {-37, -1, 0, 1, 3, 250}) {
        // The expected value is the game's own expression, so the match is exact: delta -37 gives
        // -7.4 of yaw and -3.7 of pitch, and delta 3 gives 0.6 and 0.3.
        EXPECT_EQ(yawTurn(delta, d), -((0 - delta) / 5.0));
        EXPECT_EQ(pitchTurn(delta, d), -((0 - delta) / 10.0));
    }
    PlayerPrefs p;
    p.mouseSensitivity = 2.0;
    p.invertLook = true;
    // Sensitivity 2 doubles the turn: 10 / 5 * 2 = 4 of yaw, and 10 / 10 * 2 = 2 of pitch, negated
    // by invertLook.
    EXPECT_DOUBLE_EQ(yawTurn(10, p), 4.0);
    EXPECT_DOUBLE_EQ(pitchTurn(10, p), -2.0);
}

class PrefsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so pattern holds the name of the new folder
        // afterwards.
        std::string pattern = (fs::temp_directory_path() / "korvane_prefs_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Pointing XDG_CONFIG_HOME at the private folder makes prefsFilePath resolve inside it, as
        // the next test checks, and the third argument overwrites any value the shell set.
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        // prefs is shared state read and written by loadPrefs and savePrefs, so each test starts
        // from defaults and TearDown resets it again.
        prefs = PlayerPrefs{};
    }
    void TearDown() override {
        prefs = PlayerPrefs{};
        fs::remove_all(dir_);
    }
    void writeFile(const std::string &bytes) {
        fs::create_directories(dir_ / "korvane");
        // Binary mode writes the bytes unchanged, including NULs and lone '\r'.
        std::ofstream(dir_ / "korvane" / "reglages.cfg", std::ios::binary) << bytes;
    }
    fs::path dir_;
};

TEST_F(PrefsFile, LivesInThePlayersConfigFolder) {
    EXPECT_EQ(fs::path(prefsFilePath()), dir_ / "korvane" / "reglages.cfg");
}

TEST_F(PrefsFile, SavedSettingsSurviveARestart) {
    // With no file present, loadPrefs must leave every field at its default.
    loadPrefs(); // no file yet
    expectDefaults(prefs);
    prefs.musicVolume = 25;
    prefs.players = 2;
    prefs.resolution = "800x600";
    ASSERT_TRUE(savePrefs());
    // Resetting prefs before the second load makes the checked values come only from the saved
    // file.
    prefs = PlayerPrefs{};
    loadPrefs();
    EXPECT_EQ(prefs.musicVolume, 25);
    EXPECT_EQ(prefs.players, 2);
    EXPECT_EQ(prefs.resolution, "800x600");
}

TEST_F(PrefsFile, BrokenFilesGiveTheDefaults) {
    // The fixed seed gives the same megabyte of random bytes on every run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    std::string garbage(1 << 20, '\0');
    for (char &c : garbage)
        c = char(random());
    std::string longLines(1 << 20, '=');
    std::string hugeValue = "volume_musique = " + std::string(1 << 20, '9') + "\n";
    for (const std::string &bytes : {std::string(), garbage, garbage.substr(0, 60000), longLines,
                                     hugeValue, std::string("volume_musique = 5\0garbage", 26)}) {
        writeFile(bytes);
        prefs = PlayerPrefs{};
        loadPrefs();
        // Only the NUL case is 26 bytes long: 18 bytes of "volume_musique = 5", the NUL and 7
        // bytes of garbage; the other inputs are empty, 60000 bytes or over a megabyte.
        if (bytes.size() == 26) {
            EXPECT_EQ(prefs.musicVolume, 100) << "a NUL is part of the value, not its end";
            continue;
        }
        expectDefaults(prefs);
    }
    // A folder where the file should be.
    fs::remove(dir_ / "korvane" / "reglages.cfg");
    // A folder at the file's path cannot be read as a file, and loadPrefs must still leave the
    // defaults.
    fs::create_directories(dir_ / "korvane" / "reglages.cfg");
    loadPrefs();
    expectDefaults(prefs);
}

} // namespace
