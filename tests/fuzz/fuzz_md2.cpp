// The MD2 reader: a model is read whole with every index in range, or refused.
#include "assets/md2.h"
#include "memfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static MemoryFile file;
    static ModelMesh mesh;
    if (!readMd2(mesh, file.fill(data, size)))
        return 0;
    for (const MeshTriangle &t : mesh.triangles)
        for (int v : t.vertex)
            if (v < 0 || v >= mesh.numVerts)
                std::abort();
    return 0;
}
