// Pixel checks of the game's F4 captures (binary PPM) for the end-to-end
// scripts. Each mode prints what it measured and exits 0 when it holds.
//   lit FILE MIN             at least MIN of the pixels are not near black
//   shared FILE REF MIN      at least MIN of FILE's lit pixels have a colour
//                            (3 bits a channel) that REF shows too
//   changed A B X Y W H MIN  at least MIN of the pixels of the box (x, y from
//                            the top left) differ between A and B
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char *at(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

bool readPpm(const char *path, Picture &p) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    if (!(in >> magic >> p.width >> p.height >> maxValue) || magic != "P6" || maxValue != 255 ||
        p.width <= 0 || p.height <= 0 || p.width > 16384 || p.height > 16384)
        return false;
    in.get();
    p.rgb.resize(size_t(p.width) * p.height * 3);
    return bool(in.read(reinterpret_cast<char *>(p.rgb.data()), std::streamsize(p.rgb.size())));
}

bool lit(const unsigned char *c) {
    return c[0] + c[1] + c[2] > 60;
}

int colourKey(const unsigned char *c) {
    return (c[0] >> 5) << 6 | (c[1] >> 5) << 3 | (c[2] >> 5);
}

int result(const char *what, double fraction, double min) {
    std::printf("%s: %.3f (at least %.3f)\n", what, fraction, min);
    return fraction >= min ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2)
        return 2;
    const std::string mode = argv[1];
    Picture a, b;
    if (mode == "lit" && argc == 4 && readPpm(argv[2], a)) {
        size_t n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                n += lit(a.at(x, y));
        return result("lit", double(n) / (double(a.width) * a.height), std::atof(argv[3]));
    }
    if (mode == "shared" && argc == 5 && readPpm(argv[2], a) && readPpm(argv[3], b)) {
        std::vector<bool> seen(512);
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                seen[size_t(colourKey(b.at(x, y)))] = true;
        size_t n = 0, shared = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (lit(a.at(x, y))) {
                    ++n;
                    shared += seen[size_t(colourKey(a.at(x, y)))];
                }
        return result("shared colours", n ? double(shared) / double(n) : 0.0, std::atof(argv[4]));
    }
    if (mode == "changed" && argc == 9 && readPpm(argv[2], a) && readPpm(argv[3], b) &&
        a.width == b.width && a.height == b.height) {
        const int x0 = std::atoi(argv[4]), y0 = std::atoi(argv[5]);
        const int w = std::atoi(argv[6]), h = std::atoi(argv[7]);
        if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || x0 + w > a.width || y0 + h > a.height)
            return 2;
        size_t n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const unsigned char *p = a.at(x, y), *q = b.at(x, y);
                n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 48;
            }
        return result("changed", double(n) / (double(w) * h), std::atof(argv[8]));
    }
    std::fprintf(stderr, "ppm_check: bad arguments or unreadable picture\n");
    return 2;
}
