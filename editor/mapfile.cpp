/*
 * Converts between the editor's Document and the map file's bytes, negating the editor's y on the
 * way in and out. Saving runs checkSavable, then encodeMap, then writeFileSafely, and stops at the
 * first refusal. Loading reads the whole file and closes it, then decodeMap fills the lists block
 * by block, numbering blocks from 1. Read problems are gathered in a ReadReport, whose warning
 * turns them into French text for the user.
 */
#include "mapfile.h"
#include "safefile.h"

#include "mapformat/mapformat.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace mapper {

// The editor's block limit must equal the format's, since checkSavable refuses by one and
// decodeMap drops by the other.
static_assert(GameMaxBlocks == ::MaxBlocks);

namespace {

// Indexed by list number, 0 then 1, as doc.lists is. CoordNames is indexed by k, where k / 3 is
// the corner and k % 3 the axis. FaceValueNames is indexed by the k of faceValue.
const char *const ListNames[2] = {"vide", "plein"};
const char *const CoordNames[6] = {"x1", "y1", "z1", "x2", "y2", "z2"};
const char *const FaceValueNames[3] = {"texture", "motion", "spare"};

QString number(double v) {
    return QLocale().toString(v, 'g', QLocale::FloatingPointShortest);
}

QString refused(const QString &why) {
    return QStringLiteral("Enregistrement refusé : ") + why;
}

int faceValue(const Face &f, int k) {
    return k == 0 ? f.texture : k == 1 ? f.motion : f.spare;
}

} // namespace

// The file's y is down, the editor's up.
double wordFromCoordinate(double c, int axis) {
    // Example: on axis 1 an editor y of 10 goes to the converter as -10.
    return ::wordFromCoordinate(axis == 1 ? -c : c);
}

double coordinateFromWord(unsigned word, int axis) {
    const double c = ::coordinateFromWord(int(word));
    return axis == 1 ? 0.0 - c : c; // 0 - c: the origin's word reads as 0, not -0
}

QString localPath(const QString &path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

// Checks run in a fixed order: the counts of both lists first, then each block's six coordinates,
// then its face values. Only the first failure is returned.
std::optional<QString> checkSavable(const Document &doc) {
    for (int l = 0; l < 2; ++l)
        if (doc.lists[l].count > GameMaxBlocks)
            return refused(QStringLiteral("la liste des blocs %1s compte %2 blocs ; le jeu n'en "
                                          "lit que %3. Supprimez-en %4.")
                               .arg(QLatin1String(ListNames[l]))
                               .arg(doc.lists[l].count)
                               .arg(GameMaxBlocks)
                               .arg(doc.lists[l].count - GameMaxBlocks));
    for (int l = 0; l < 2; ++l) {
        const BlockList &bl = doc.lists[l];
        for (int n = 1; n <= bl.count; ++n) {
            const Block &b = bl.at(n);
            for (int k = 0; k < 6; ++k) {
                const int axis = k % 3;
                const double c = b.coord(k / 3, axis);
                const double w = wordFromCoordinate(c, axis);
                // A coordinate must give a finite word within 0..65535, the two bytes the file
                // stores it in; NaN fails this test and is refused too.
                if (std::isfinite(w) && w >= 0 && w <= 65535)
                    continue;
                // The span allowed for y is the x and z span mirrored, because wordFromCoordinate
                // negates y before converting.
                const QString range =
                    axis == 1 ? QStringLiteral("%1 à %2").arg(number(-355.35), number(300))
                              : QStringLiteral("%1 à %2").arg(number(-300), number(355.35));
                return refused(QStringLiteral("le bloc %1 %2 a %3 = %4, hors des limites %5.")
                                   .arg(QLatin1String(ListNames[l]))
                                   .arg(n)
                                   .arg(QLatin1String(CoordNames[k]), number(c), range));
            }
            for (int f = 1; f <= 6; ++f)
                for (int k = 0; k < 3; ++k) {
                    // Each face value is stored in one byte, so 0..255 is its whole range; faces
                    // are numbered 1..6.
                    const int v = faceValue(b.faces[f], k);
                    if (v >= 0 && v <= 255)
                        continue;
                    return refused(
                        QStringLiteral("le bloc %1 %2 a %3 = %4 sur la face %5, hors des limites "
                                       "0 à 255.")
                            .arg(QLatin1String(ListNames[l]))
                            .arg(n)
                            .arg(QLatin1String(FaceValueNames[k]))
                            .arg(v)
                            .arg(f));
                }
        }
    }
    return std::nullopt;
}

// The block as the file holds it: y down, faces 1..6.
static ::Block fileBlock(const Block &b) {
    ::Block g{};
    g.X1 = b.x1;
    g.Y1 = -b.y1;
    g.Z1 = b.z1;
    g.X2 = b.x2;
    g.Y2 = -b.y2;
    g.Z2 = b.z2;
    for (int f = 1; f <= 6; ++f)
        g.faces[f] = {b.faces[f].texture, b.faces[f].motion, b.faces[f].spare};
    return g;
}

std::vector<uint8_t> encodeMap(const Document &doc) {
    std::vector<uint8_t> out;
    // Two counts of two bytes each, as decodeMap reads them, plus one record per block. With 3
    // empty and 2 full blocks that is 4 + 5 × MapRecordSize bytes. Lists go out in doc.lists
    // order, each as its count and then its blocks.
    out.reserve(4 + MapRecordSize * size_t(doc.empty().count + doc.full().count));
    for (const BlockList &bl : doc.lists) {
        appendCount(out, bl.count);
        for (int n = 1; n <= bl.count; ++n)
            appendBlock(out, fileBlock(bl.at(n)));
    }
    return out;
}

// Nothing is written when checkSavable objects, and a write failure's message is returned as it
// is.
SaveResult save(const Document &doc, const QString &rawPath) {
    const QString path = localPath(rawPath);
    if (auto problem = checkSavable(doc))
        return {false, *problem};
    const std::vector<uint8_t> bytes = encodeMap(doc);
    if (auto problem =
            writeFileSafely(path, QByteArray(reinterpret_cast<const char *>(bytes.data()),
                                             qsizetype(bytes.size()))))
        return {false, *problem};
    return {true, QString()};
}

QString ReadReport::warning() const {
    QStringList parts;
    const QString shown = QDir::toNativeSeparators(path);
    // An unopened file gives this one sentence alone. Otherwise there is one sentence per list
    // that lost blocks and one for truncation, a line each.
    if (!opened)
        return QStringLiteral("Impossible de lire le fichier %1.").arg(shown);
    for (int l = 0; l < 2; ++l)
        if (dropped[l] > 0)
            parts << QStringLiteral("La liste des blocs %1s du fichier compte %2 blocs : %3 "
                                    "n'ont pas été lus, faute de place (%4 blocs par liste au "
                                    "plus).")
                         .arg(QLatin1String(ListNames[l]))
                         .arg(inFile[l])
                         .arg(dropped[l])
                         .arg(MaxBlocks);
    if (truncated)
        parts << QStringLiteral(
                     "Le fichier %1 est incomplet : seuls les blocs entiers ont été lus.")
                     .arg(shown);
    return parts.join(QLatin1Char('\n'));
}

ReadReport decodeMap(const std::vector<uint8_t> &bytes, Document &doc, bool append) {
    ReadReport report;
    size_t pos = 0;
    // Two bytes, high first: bytes 0x01 0x2C give 1 × 256 + 44 = 300.
    const auto word = [&](size_t at) { return unsigned(bytes[at]) * 256 + bytes[at + 1]; };
    if (!append)
        nouveau(doc);
    for (int l = 0; l < 2; ++l) {
        // On a short file the report is returned at once; the lists keep every block read before
        // the cut.
        if (pos + 2 > bytes.size()) {
            report.truncated = true;
            return report;
        }
        const unsigned n = word(pos);
        pos += 2;
        report.inFile[l] = int(n);
        BlockList &bl = doc.lists[l];
        // pos moves on by a whole record even for a dropped block, so the next list's count is
        // still read from the right place.
        for (unsigned k = 0; k < n; ++k, pos += MapRecordSize) {
            if (pos + MapRecordSize > bytes.size()) {
                report.truncated = true;
                return report;
            }
            // The truncation test comes first, so a cut-off file is reported as such even when its
            // list is already full.
            if (bl.count >= MaxBlocks) {
                ++report.dropped[l];
                continue;
            }
            Block &b = bl.at(++bl.count);
            if (append)
                b.sel1 = b.sel2 = true;
            // Coordinates are six words, corner c / 3 and axis c % 3; the face triples follow from
            // offset 12, three bytes per face.
            for (int c = 0; c < 6; ++c)
                b.coord(c / 3, c % 3) = coordinateFromWord(word(pos + 2 * c), c % 3);
            for (int f = 1; f <= 6; ++f) {
                const size_t at = pos + 12 + 3 * (f - 1);
                b.faces[f] = Face{bytes[at], bytes[at + 1], bytes[at + 2]};
            }
        }
    }
    return report;
}

namespace {

// When the file cannot be opened the document is left untouched, and only the path and opened =
// false are reported.
ReadReport readInto(Document &doc, const QString &rawPath, bool append) {
    const QString path = localPath(rawPath);
    ReadReport report;
    std::vector<uint8_t> bytes;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            report.path = path;
            report.opened = false;
            return report;
        }
        const QByteArray data = file.readAll();
        bytes.assign(data.begin(), data.end());
    } // closed here, before the document is touched
    report = decodeMap(bytes, doc, append);
    report.path = path;
    return report;
}

} // namespace

ReadReport load(Document &doc, const QString &path) {
    return readInto(doc, path, false);
}

ReadReport Importe(Document &doc, const QString &path) {
    return readInto(doc, path, true);
}

} // namespace mapper
