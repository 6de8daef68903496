// The MD2 reader: a model is read whole with every index in range, or refused.
#include "rules/models/md2.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static ModelMesh mesh;
    const std::vector<uint8_t> bytes(data, data + size);
    if (!decodeMd2(bytes, LoadTransform{1, 1, 1, 0}, mesh))
        return 0;
    for (const MeshTriangle &t : mesh.triangles)
        for (int v : t.vertex)
            if (v < 0 || v >= mesh.numVerts)
                std::abort();
    return 0;
}
