// Reading and writing the map file (mapformat/mapformat.h) with the editor's
// y negated.
#pragma once

#include "document.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace mapper {

// The game keeps 99 blocks per list; a longer list would be cut short there.

// The file's word of an editor coordinate on an axis (0 x, 1 y, 2 z), rounded
// half to even. May fall outside 0..65535; checkSavable says so.
double wordFromCoordinate(double c, int axis);
// The editor coordinate a file word stands for on an axis.
double coordinateFromWord(unsigned word, int axis);

// Windows-style "map\base1.map" becomes "map/base1.map".
QString localPath(const QString &path);

// Nothing when every value fits the file; otherwise a French message naming
// the list, the block and the value.
std::optional<QString> checkSavable(const Document &doc);

// The file image of the document. Values that cannot be stored must have been
// refused by checkSavable first.
std::vector<uint8_t> encodeMap(const Document &doc);

struct SaveResult {
    bool ok = false;
    QString message; // why it was refused or failed
};

// `save`: refuses a document that cannot be stored, writes beside the file and
// then replaces it, so a failure leaves any existing file as it was.
SaveResult save(const Document &doc, const QString &path);

struct ReadReport {
    QString path;
    bool opened = true;           // false: the file could not be read at all
    bool truncated = false;       // the file ended inside a count or a block
    std::array<int, 2> inFile{};  // blocks the file announced, per list
    std::array<int, 2> dropped{}; // blocks left out for want of room, per list
    QString warning() const;      // French text for the user, empty when all went well
};

// `load` replaces both lists; `Importe` appends and selects what it adds.
// Only whole blocks are taken; a list goes up to 100 blocks, the rest is skipped.
ReadReport decodeMap(const std::vector<uint8_t> &bytes, Document &doc, bool append);
ReadReport load(Document &doc, const QString &path);
ReadReport Importe(Document &doc, const QString &path);

} // namespace mapper
