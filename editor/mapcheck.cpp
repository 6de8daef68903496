#include "mapcheck.h"

#include "mapfile.h"
#include "reachcheck.h"

// The game's own rule and sizes: its walkable test and its kind rows.
#include "mapformat/mapformat.h"
#include "mapformat/walkable.h"
#include "modeltable/kinds.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <utility>

namespace mapper {

namespace {

const char *const ListWords[2] = {"vide", "plein"};
const char *const CoordNames[6] = {"x1", "y1", "z1", "x2", "y2", "z2"};
const char *const FaceValueNames[3] = {"texture", "motion", "spare"};

QString num(double v) {
    return QLocale().toString(std::round(v * 100) / 100 + 0.0, 'g', QLocale::FloatingPointShortest);
}

QString blockName(int list, int n) {
    return QStringLiteral("Bloc %1 %2").arg(QLatin1String(ListWords[list])).arg(n);
}

// The map as the game's tables hold it: file axes (Y down), first corner the
// smaller, at most the game's 99 blocks per list.
struct GameTables {
    ::BlockTable empty{};
    ::BlockTable full{};
};

void fill(::BlockTable &table, const BlockList &list) {
    const int n = std::min(list.count, ::MaxBlocks);
    table.count = n;
    for (int i = 1; i <= n; ++i) {
        const Block &b = list.at(i);
        ::Block &g = table.slots[i];
        g.X1 = std::min(b.x1, b.x2), g.X2 = std::max(b.x1, b.x2);
        g.Y1 = std::min(-b.y1, -b.y2), g.Y2 = std::max(-b.y1, -b.y2);
        g.Z1 = std::min(b.z1, b.z2), g.Z2 = std::max(b.z1, b.z2);
    }
}

struct Fighter {
    double r, foot, head;
    double height() const { return foot + head; }
};

int kindIndex(double kind) {
    return kind >= 0 && kind < KindCount ? int(kind) : 0; // as the game reads a stray kind
}

Fighter fighterOfKind(double kind) {
    const CharacterKind &row = characterKindRows[kindIndex(kind)];
    return {row.halfWidth, row.footDepth, row.headHeight};
}

// Probes are actor positions: the map point (X, Y, Z) is the actor (-X, Y, -Z).
class Probe {
  public:
    explicit Probe(const GameTables &t) : t_(t) {}
    bool open(double X, double Y, double Z) const {
        return walkableIn(t_.empty, t_.full, -X, Y, -Z);
    }
    // Where the movement step feels walls and the head stops a rise.
    bool bodyFits(const Fighter &f, double X, double Y, double Z) const {
        const double r = f.r;
        return open(X, Y, Z) && open(X, Y - f.head, Z) && open(X + r, Y, Z + r) &&
               open(X - r, Y, Z - r) && open(X + r, Y, Z - r) && open(X - r, Y, Z + r);
    }
    // The gravity step's ground probe, at feet level d.
    bool ground(const Fighter &f, double X, double d, double Z) const {
        const double r = f.r;
        return !open(X, d, Z) || !open(X + r, d, Z + r) || !open(X - r, d, Z - r) ||
               !open(X + r, d, Z - r) || !open(X - r, d, Z + r);
    }

  private:
    const GameTables &t_;
};

bool inside(const ::Block &b, double X, double Y, double Z) {
    return b.X1 <= X && X <= b.X2 && b.Y1 < Y && Y < b.Y2 && b.Z1 < Z && Z < b.Z2;
}

// Feet level where a fighter standing at (X, Y, Z) comes to rest: walkability
// along a column changes only at block planes, so those and the gaps between
// them are all that needs probing.
double landing(const GameTables &t, const Probe &probe, const Fighter &f, double X, double Y,
               double Z) {
    const double feet = Y + f.foot;
    std::vector<double> planes;
    for (const ::BlockTable *table : {&t.empty, &t.full})
        for (int n = 1; n <= int(table->count); ++n)
            for (double p : {table->slots[n].Y1, table->slots[n].Y2})
                if (p > feet)
                    planes.push_back(p);
    std::sort(planes.begin(), planes.end());
    double previous = feet;
    if (probe.ground(f, X, previous, Z))
        return previous;
    for (double p : planes) {
        if (probe.ground(f, X, (previous + p) / 2, Z))
            return previous;
        if (probe.ground(f, X, p, Z))
            return p;
        previous = p;
    }
    return previous;
}

struct Start {
    QString who;
    double X, Y, Z; // map point
    Fighter fighter;
    int fighterIndex = -1, startIndex = -1;
};

// Two bodies standing where they start take up some of the same room.
bool inEachOther(const Start &a, const Start &b) {
    const double reach = a.fighter.r + b.fighter.r;
    return std::fabs(a.X - b.X) < reach && std::fabs(a.Z - b.Z) < reach &&
           a.Y - a.fighter.head < b.Y + b.fighter.foot &&
           b.Y - b.fighter.head < a.Y + a.fighter.foot;
}

// Player 1 always fights; any other fighter when the computer drives it. Objects
// that can be carried never do.
bool canFight(const MatchFighter &f, int slot) {
    return !characterKindRows[kindIndex(f.kind)].carryable && f.health > 0 &&
           (slot == 0 || f.control == BotControl);
}

// How far a fighter rises by jumping, with the shipped speed and gravity.
constexpr double JumpRise = 1.0;

// Where fighters can go: a grid of columns over the rooms, walked from the
// starts with the game's walkable test. A fighter moves to a neighbouring column
// where its body fits at its height (or, jumping, up to JumpRise higher), then
// falls to the ground there. Each probe looks only at the blocks near its
// tile of columns, so the walk stays quick on a full map.
std::vector<bool> reachedRooms(const GameTables &t, const Fighter &f,
                               const std::vector<const Start *> &starts) {
    const int empties = int(t.empty.count);
    std::vector<bool> reached(size_t(empties) + 1, false);
    double minX = 1e9, maxX = -1e9, minZ = 1e9, maxZ = -1e9;
    for (int n = 1; n <= empties; ++n) {
        const ::Block &b = t.empty.slots[n];
        minX = std::min(minX, b.X1), maxX = std::max(maxX, b.X2);
        minZ = std::min(minZ, b.Z1), maxZ = std::max(maxZ, b.Z2);
    }
    double step = 0.25;
    while ((maxX - minX) / step * (maxZ - minZ) / step > 80000)
        step *= 1.5;
    const int nx = int((maxX - minX) / step) + 1, nz = int((maxZ - minZ) / step) + 1;
    // Off the quarter-unit planes that maps are drawn on.
    const auto colX = [&](int i) { return minX + (i + 0.5) * step - 0.0031; };
    const auto colZ = [&](int k) { return minZ + (k + 0.5) * step - 0.0029; };

    constexpr int TileCells = 16;
    const int tx = (nx + TileCells - 1) / TileCells, tz = (nz + TileCells - 1) / TileCells;
    struct Tile {
        std::unique_ptr<GameTables> tables;
        std::vector<int> emptyIndex; // slot in the tile -> block number
    };
    std::vector<Tile> tiles(size_t(tx) * size_t(tz));
    const auto tileOf = [&](int i, int k) -> const Tile & {
        Tile &tile = tiles[size_t(i / TileCells) * size_t(tz) + size_t(k / TileCells)];
        if (tile.tables)
            return tile;
        tile.tables = std::make_unique<GameTables>();
        const double margin = f.r + 2 * step;
        const double x0 = colX(i / TileCells * TileCells) - margin;
        const double x1 = colX(i / TileCells * TileCells + TileCells - 1) + margin;
        const double z0 = colZ(k / TileCells * TileCells) - margin;
        const double z1 = colZ(k / TileCells * TileCells + TileCells - 1) + margin;
        tile.emptyIndex.push_back(0);
        for (int l = 0; l < 2; ++l) {
            const ::BlockTable &from = l == 0 ? t.empty : t.full;
            ::BlockTable &to = l == 0 ? tile.tables->empty : tile.tables->full;
            int count = 0;
            for (int n = 1; n <= int(from.count); ++n) {
                const ::Block &b = from.slots[n];
                if (b.X2 < x0 || b.X1 > x1 || b.Z2 < z0 || b.Z1 > z1)
                    continue;
                to.slots[++count] = b;
                if (l == 0)
                    tile.emptyIndex.push_back(n);
            }
            to.count = count;
        }
        return tile;
    };

    std::vector<std::pair<int, double>> queue; // column, feet level
    std::unordered_set<long long> seen;
    const auto visit = [&](int col, double feet) {
        const long long key = (long long)col * 4000000 + std::llround(feet * 64) + 2000000;
        if (seen.insert(key).second)
            queue.emplace_back(col, feet);
    };
    const auto fitsAt = [&](int i, int k, double Y) {
        return Probe(*tileOf(i, k).tables).bodyFits(f, colX(i), Y, colZ(k));
    };
    const auto fallAt = [&](int i, int k, double Y) {
        const GameTables &tt = *tileOf(i, k).tables;
        return landing(tt, Probe(tt), f, colX(i), Y, colZ(k));
    };

    for (const Start *s : starts) {
        const int i0 = std::clamp(int((s->X - minX) / step), 0, nx - 1);
        const int k0 = std::clamp(int((s->Z - minZ) / step), 0, nz - 1);
        const double feet = landing(t, Probe(t), s->fighter, s->X, s->Y, s->Z);
        for (int n = 1; n <= empties; ++n)
            if (inside(t.empty.slots[n], s->X, feet - s->fighter.foot, s->Z))
                reached[size_t(n)] = true;
        const double Y = feet - f.foot;
        for (int di = -1; di <= 1; ++di)
            for (int dk = -1; dk <= 1; ++dk) {
                const int i = i0 + di, k = k0 + dk;
                if (i >= 0 && i < nx && k >= 0 && k < nz && fitsAt(i, k, Y))
                    visit(i * nz + k, fallAt(i, k, Y));
            }
    }
    for (size_t at = 0; at < queue.size(); ++at) {
        const auto [col, feet] = queue[at];
        const int i = col / nz, k = col % nz;
        const Tile &tile = tileOf(i, k);
        const double Y = feet - f.foot;
        for (int n = 1; n < int(tile.emptyIndex.size()); ++n)
            if (inside(tile.tables->empty.slots[n], colX(i), Y, colZ(k)))
                reached[size_t(tile.emptyIndex[size_t(n)])] = true;
        const int around[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto &d : around) {
            const int ni = i + d[0], nk = k + d[1];
            if (ni < 0 || ni >= nx || nk < 0 || nk >= nz)
                continue;
            if (fitsAt(ni, nk, Y))
                visit(ni * nz + nk, fallAt(ni, nk, Y));
            else if (fitsAt(i, k, Y - JumpRise) && fitsAt(ni, nk, Y - JumpRise))
                visit(ni * nz + nk, fallAt(ni, nk, Y - JumpRise));
        }
    }
    return reached;
}

// At least two fighters who can fight, on two teams when teams are on.
std::vector<CheckLine> checkPlaces(const Document &doc, const MatchData *match,
                                   const QString &matchName, int teamPlay, bool judgeFighters);

template <typename Say>
void checkFighters(const MatchData &m, const QString &matchName, int teamPlay, const Say &say) {
    std::vector<int> fighters;
    for (size_t i = 0; i < m.fighters.size(); ++i)
        if (canFight(m.fighters[i], int(i)))
            fighters.push_back(int(i));
    if (fighters.size() < 2) {
        say(QStringLiteral("%1 n'a que %2 combattant(s) (le joueur 1 et les personnages que "
                           "l'ordinateur conduit) : il en faut deux pour une partie.")
                .arg(matchName)
                .arg(fighters.size()),
            fighters.empty() ? -1 : fighters.front(), -1);
        return;
    }
    if (teamPlay != 1)
        return;
    bool teams[MatchTeams] = {};
    int teamCount = 0;
    for (int i : fighters) {
        const int t = m.fighters[size_t(i)].team;
        if (t >= 0 && t < MatchTeams && !teams[t])
            teams[t] = true, ++teamCount;
    }
    if (teamCount < 2)
        say(QStringLiteral("%1 se joue en équipes, mais ses combattants sont tous de la même "
                           "équipe : personne à affronter.")
                .arg(matchName),
            fighters.front(), -1);
}

} // namespace

std::vector<CheckLine> checkMap(const Document &doc, const MatchActors *match,
                                const QString &matchName) {
    if (!match)
        return checkMap(doc, static_cast<const MatchData *>(nullptr), matchName);
    MatchData data;
    const int actors = std::min(match->actorsRead, MaxMatchEntries);
    for (int i = 0; i < actors; ++i) {
        const MatchActor &a = match->actors[size_t(i)];
        MatchFighter f;
        f.x = a.x, f.y = a.y, f.z = a.z;
        f.kind = kindIndex(a.kind);
        f.control = int(a.control);
        f.targetable = int(a.targetable);
        data.fighters.push_back(f);
    }
    for (int i = 0; i < std::clamp(match->spawnCount, 0, MaxMatchEntries); ++i) {
        const MatchSpawn &s = match->spawns[size_t(i)];
        data.starts.push_back({s.x, s.y, s.z, 0});
    }
    // That reader keeps no health or team: only the places are judged.
    return checkPlaces(doc, &data, matchName, 0, false);
}

std::vector<CheckLine> checkMap(const Document &doc, const MatchData *match,
                                const QString &matchName, int teamPlay) {
    std::vector<CheckLine> lines = checkPlaces(doc, match, matchName, teamPlay, true);
    if (match)
        for (CheckLine &line : checkReach(doc, *match, teamPlay))
            lines.push_back(line);
    return lines;
}

namespace {

using Lines = std::vector<CheckLine>;

void say(Lines &lines, const QString &text, int list = -1, int block = 0) {
    lines.push_back({text, list, block});
}

void checkListLengths(const Document &doc, Lines &lines) {
    for (int l = 0; l < 2; ++l)
        if (doc.lists[l].count > GameMaxBlocks)
            say(lines,
                QStringLiteral("%1 : la liste des blocs %2s compte %3 blocs, le jeu n'en lit que "
                               "%4 ; celui-ci et les suivants seront ignorés.")
                    .arg(blockName(l, GameMaxBlocks + 1), QLatin1String(ListWords[l]))
                    .arg(doc.lists[l].count)
                    .arg(GameMaxBlocks),
                l, GameMaxBlocks + 1);
}

void checkValueRanges(const Document &doc, Lines &lines) {
    for (int l = 0; l < 2; ++l)
        for (int n = 1; n <= doc.lists[l].count; ++n) {
            const Block &b = doc.lists[l].at(n);
            for (int k = 0; k < 6; ++k) {
                const int axis = k % 3;
                const double c = b.coord(k / 3, axis);
                const double w = mapper::wordFromCoordinate(c, axis);
                if (std::isfinite(w) && w >= 0 && w <= 65535)
                    continue;
                const QString range = axis == 1 ? num(-355.35) + QStringLiteral(" à ") + num(300)
                                                : num(-300) + QStringLiteral(" à ") + num(355.35);
                say(lines,
                    QStringLiteral("%1 : %2 = %3 est hors des limites de la carte (%4).")
                        .arg(blockName(l, n), QLatin1String(CoordNames[k]), num(c), range),
                    l, n);
            }
            for (int f = 1; f <= 6; ++f) {
                const Face &face = b.faces[size_t(f)];
                const int values[3] = {face.texture, face.motion, face.spare};
                for (int k = 0; k < 3; ++k)
                    if (values[k] < 0 || values[k] > 255)
                        say(lines,
                            QStringLiteral("%1, face %2 : %3 = %4 est hors de 0 à 255.")
                                .arg(blockName(l, n))
                                .arg(f)
                                .arg(QLatin1String(FaceValueNames[k]))
                                .arg(values[k]),
                            l, n);
            }
        }
}

// A full block is seen when it reaches into open space or lies against it
// (a wall piece beside a doorway is drawn where it meets the room).
void checkUnseenSolids(const GameTables &t, Lines &lines) {
    constexpr double Touch = 0.005;
    const auto meet = [](double a1, double a2, double b1, double b2, double slack) {
        return a1 < b2 + slack && b1 < a2 + slack;
    };
    const auto overlap = [](double a1, double a2, double b1, double b2) {
        return std::min(a2, b2) - std::max(a1, b1) > Touch;
    };
    for (int i = 1; i <= int(t.full.count); ++i) {
        const ::Block &f = t.full.slots[i];
        bool seen = false;
        for (int j = 1; j <= int(t.empty.count) && !seen; ++j) {
            const ::Block &e = t.empty.slots[j];
            const bool x = overlap(f.X1, f.X2, e.X1, e.X2), y = overlap(f.Y1, f.Y2, e.Y1, e.Y2),
                       z = overlap(f.Z1, f.Z2, e.Z1, e.Z2);
            // Overlapping on two axes and meeting on the third, plane to plane.
            seen = (x && y && meet(f.Z1, f.Z2, e.Z1, e.Z2, Touch)) ||
                   (x && z && meet(f.Y1, f.Y2, e.Y1, e.Y2, Touch)) ||
                   (y && z && meet(f.X1, f.X2, e.X1, e.X2, Touch));
        }
        if (!seen)
            say(lines,
                QStringLiteral("%1 : il est en dehors de tout bloc vide ; on ne le verra pas "
                               "et il n'arrête rien.")
                    .arg(blockName(FullList, i)),
                FullList, i);
    }
}

// A drawn face on a block's plane: its axis, plane and extent on the other two axes.
struct DrawnFace {
    int list, block, face;
    int axis;
    double plane;
    double lo[2], hi[2];
};

std::vector<DrawnFace> drawnFaces(const Document &doc) {
    std::vector<DrawnFace> faces;
    for (int l = 0; l < 2; ++l)
        for (int n = 1; n <= std::min(doc.lists[l].count, GameMaxBlocks); ++n) {
            const Block &b = doc.lists[l].at(n);
            for (int f = 1; f <= 6; ++f) {
                if (b.faces[size_t(f)].texture == 0)
                    continue;
                // Faces 1, 2 lie at y1, y2; 3, 4 at x1, x2; 5, 6 at z1, z2.
                const int axis = f <= 2 ? 1 : f <= 4 ? 0 : 2;
                const int corner = (f - 1) % 2;
                DrawnFace d{l, n, f, axis, b.coord(corner, axis), {}, {}};
                int k = 0;
                for (int a = 0; a < 3; ++a)
                    if (a != axis) {
                        d.lo[k] = std::min(b.coord(0, a), b.coord(1, a));
                        d.hi[k] = std::max(b.coord(0, a), b.coord(1, a));
                        ++k;
                    }
                faces.push_back(d);
            }
        }
    return faces;
}

// Two drawn faces in one plane over the same place flicker in the game.
void checkFacesInOnePlane(const Document &doc, Lines &lines) {
    constexpr double SamePlane = 0.005, Sliver = 0.05;
    const std::vector<DrawnFace> faces = drawnFaces(doc);
    for (size_t i = 0; i < faces.size(); ++i)
        for (size_t j = i + 1; j < faces.size(); ++j) {
            const DrawnFace &a = faces[i], &b = faces[j];
            if (a.axis != b.axis || std::fabs(a.plane - b.plane) > SamePlane)
                continue;
            if (std::min(a.hi[0], b.hi[0]) - std::max(a.lo[0], b.lo[0]) <= Sliver ||
                std::min(a.hi[1], b.hi[1]) - std::max(a.lo[1], b.lo[1]) <= Sliver)
                continue;
            say(lines,
                QStringLiteral("%1, face %2 et %3, face %4 sont dessinées dans le même plan : "
                               "elles scintilleront dans le jeu. Mettez l'une des deux à 0 "
                               "ou écartez les blocs.")
                    .arg(blockName(a.list, a.block))
                    .arg(a.face)
                    .arg(blockName(b.list, b.block))
                    .arg(b.face),
                b.list, b.block);
        }
}

// The fighters and start points of the match, as places in the map.
std::vector<Start> startsOf(const MatchData *match) {
    std::vector<Start> starts;
    if (!match)
        return starts;
    for (size_t i = 0; i < match->fighters.size(); ++i) {
        const MatchFighter &a = match->fighters[i];
        starts.push_back({QStringLiteral("Combattant %1").arg(i + 1), -a.x, a.y, -a.z,
                          fighterOfKind(a.kind), int(i), -1});
    }
    for (size_t i = 0; i < match->starts.size(); ++i) {
        const MatchStart &s = match->starts[i];
        starts.push_back({QStringLiteral("Départ %1").arg(i + 1), -s.x, s.y, -s.z, fighterOfKind(0),
                          -1, int(i)});
    }
    return starts;
}

// Passages are judged for the biggest fighter of the match (the player's kind
// when there is no match).
Fighter biggestFighter(const MatchData *match) {
    Fighter biggest = fighterOfKind(0);
    if (match)
        for (const MatchFighter &a : match->fighters) {
            const Fighter f = fighterOfKind(a.kind);
            if (!characterKindRows[kindIndex(a.kind)].carryable && f.height() > biggest.height())
                biggest = f;
        }
    return biggest;
}

// The block a start that cannot stand is caught in: a solid its body reaches
// into first, else the room around its middle.
std::pair<int, int> blockHolding(const GameTables &t, const Start &s) {
    const Fighter &f = s.fighter;
    for (int n = 1; n <= int(t.full.count); ++n) {
        const ::Block &b = t.full.slots[n];
        if (s.X + f.r > b.X1 && s.X - f.r < b.X2 && s.Z + f.r > b.Z1 && s.Z - f.r < b.Z2 &&
            s.Y + f.foot > b.Y1 && s.Y - f.head < b.Y2)
            return {FullList, n};
    }
    for (int n = 1; n <= int(t.empty.count); ++n)
        if (inside(t.empty.slots[n], s.X, s.Y, s.Z))
            return {EmptyList, n};
    return {-1, 0};
}

// Starts that cannot stand where they are; gives those that can.
std::vector<const Start *> checkStanding(const GameTables &t, const std::vector<Start> &starts,
                                         const QString &matchName, Lines &lines) {
    const Probe probe(t);
    std::vector<const Start *> standing;
    for (const Start &s : starts) {
        if (probe.bodyFits(s.fighter, s.X, s.Y, s.Z)) {
            standing.push_back(&s);
            continue;
        }
        const auto [list, block] = blockHolding(t, s);
        const QString where =
            block ? QStringLiteral(" (%1)").arg(blockName(list, block)) : QString();
        lines.push_back({QStringLiteral("%1 de %2 : son départ (%3 ; %4 ; %5) n'est pas debout "
                                        "dans un espace libre%6 ; il restera bloqué.")
                             .arg(s.who, matchName, num(-s.X), num(s.Y), num(-s.Z), where),
                         list, block, s.fighterIndex, s.startIndex});
    }
    return standing;
}

// Fighters that start in one another, and start points that overlap: two
// fighters coming back at once would stand in each other.
void checkStartsApart(const std::vector<Start> &starts, const QString &matchName, Lines &lines) {
    for (size_t i = 0; i < starts.size(); ++i)
        for (size_t j = i + 1; j < starts.size(); ++j) {
            const Start &a = starts[i], &b = starts[j];
            if ((a.fighterIndex >= 0) != (b.fighterIndex >= 0) || !inEachOther(a, b))
                continue;
            lines.push_back({QStringLiteral("%1 et %2 de %3 partent l'un dans l'autre ; "
                                            "écartez-les.")
                                 .arg(a.who, b.who, matchName),
                             -1, 0, b.fighterIndex, b.startIndex});
        }
}

// Doorways: where two empty blocks overlap, the opening must let a fighter through.
void checkDoorwayHeights(const GameTables &t, const Fighter &biggest, Lines &lines) {
    const int empties = int(t.empty.count);
    for (int i = 1; i <= empties; ++i)
        for (int j = i + 1; j <= empties; ++j) {
            const ::Block &a = t.empty.slots[i], &b = t.empty.slots[j];
            const double x1 = std::max(a.X1, b.X1), x2 = std::min(a.X2, b.X2);
            const double y1 = std::max(a.Y1, b.Y1), y2 = std::min(a.Y2, b.Y2);
            const double z1 = std::max(a.Z1, b.Z1), z2 = std::min(a.Z2, b.Z2);
            if (x2 < x1 || z2 < z1 || y2 <= y1 || y2 - y1 >= biggest.height())
                continue;
            say(lines,
                QStringLiteral("%1 : le passage vers le bloc vide %2 n'a que %3 de haut, un "
                               "combattant en demande %4.")
                    .arg(blockName(EmptyList, j))
                    .arg(i)
                    .arg(num(y2 - y1), num(biggest.height())),
                EmptyList, j);
        }
}

void checkRoomsReached(const GameTables &t, const Fighter &biggest,
                       const std::vector<const Start *> &standing, const QString &matchName,
                       Lines &lines) {
    if (standing.empty())
        return;
    const std::vector<bool> reached = reachedRooms(t, biggest, standing);
    for (int j = 1; j <= int(t.empty.count); ++j)
        if (!reached[size_t(j)])
            say(lines,
                QStringLiteral("%1 : aucun combattant ne peut y arriver depuis les départs de %2.")
                    .arg(blockName(EmptyList, j), matchName),
                EmptyList, j);
}

std::vector<CheckLine> checkPlaces(const Document &doc, const MatchData *match,
                                   const QString &matchName, int teamPlay, bool judgeFighters) {
    Lines lines;
    if (match && judgeFighters)
        checkFighters(*match, matchName, teamPlay,
                      [&](const QString &text, int fighter, int start) {
                          lines.push_back({text, -1, 0, fighter, start});
                      });
    checkListLengths(doc, lines);
    checkValueRanges(doc, lines);
    if (doc.empty().count == 0) {
        say(lines, QStringLiteral("La carte n'a aucun bloc vide : aucun point n'est praticable, "
                                  "personne ne pourra bouger."));
        return lines;
    }
    const auto tables = std::make_unique<GameTables>();
    fill(tables->empty, doc.empty());
    fill(tables->full, doc.full());
    checkUnseenSolids(*tables, lines);
    checkFacesInOnePlane(doc, lines);
    const std::vector<Start> starts = startsOf(match);
    const Fighter biggest = biggestFighter(match);
    const std::vector<const Start *> standing = checkStanding(*tables, starts, matchName, lines);
    checkStartsApart(starts, matchName, lines);
    checkDoorwayHeights(*tables, biggest, lines);
    checkRoomsReached(*tables, biggest, standing, matchName, lines);
    return lines;
}

} // namespace

} // namespace mapper
