// Writers of the model files: MD2 meshes and 8-bit PCX skins.
#pragma once
#include "image.h"
#include "model_core.h"
#include "modeltable/modeltable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// The MD2 bytes of a model: header, one skin name, texture coordinates,
// triangles, frames and a GL command list, in that order. Vertices are
// stored so that the game's scale and lift for the file bring them back.
std::vector<uint8_t> encodeMd2(const BuiltModel &m, const modeltable::ModelScale &stored,
                               const std::string &skinName);

// Reduces the picture to at most 256 colours (median cut, deterministic) and
// returns the palette (768 bytes) and one index per pixel, rows top first.
// The picture itself is replaced by its reduced colours.
void quantize(Image &img, std::vector<uint8_t> &palette, std::vector<uint8_t> &indices);

// 8-bit run-length PCX with the 256-colour palette at the end.
std::vector<uint8_t> encodePcx(int width, int height, const std::vector<uint8_t> &indices,
                               const std::vector<uint8_t> &palette);

// The bytes of base.md2, base.pcx and base.bmp; the BMP and the PCX hold the
// same picture.
struct ModelFileBytes {
    std::vector<uint8_t> md2, pcx, bmp;
};
ModelFileBytes encodeModelFiles(BuiltModel m, const modeltable::ModelScale &file);

} // namespace assetgen
