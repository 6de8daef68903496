// Mapper's redraws with full block lists (99 empty and 99 full blocks, every
// other one with a selected corner, and nine fighters) at the window's default size, the
// texture browser's thumbnails and the picked block's faces in the panel and the
// grid at a snap step of 0,25: the whole refresh of the three views and the panel,
// one step of a left drag in the front view as the pointer sends it, and the 3D
// window's map. Each is painted for real, synchronously.
//
//   mapper_bench [benchmark options]   (a display, or offscreen without one)
#include "mainwindow.h"
#include "previewwindow.h"
#include "sidewindows.h"

#include <QApplication>
#include <QLabel>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unistd.h>

#ifndef KORVANE_RUN_DIR
#define KORVANE_RUN_DIR "."
#endif

namespace {

mapper::MainWindow *mainWindow = nullptr;

// Blocks spread over the front view's 40 units, overlapping as a real map's do.
void fillDocument(mapper::Document &doc) {
    for (mapper::BlockList &list : doc.lists) {
        list.count = 99;
        for (int n = 1; n <= 99; ++n) {
            mapper::Block &b = list.at(n);
            const double x = (n % 11) * 3.3 - 18, y = (n / 11) * 3.7 - 16, z = (n % 7) * 4.1 - 14;
            b.x1 = x;
            b.y1 = y + 2.5;
            b.z1 = z;
            b.x2 = x + 2 + (n % 3);
            b.y2 = y;
            b.z2 = z + 1.5 + (n % 4);
            for (mapper::Face &f : b.faces)
                f.texture = int16_t(1 + n % 12); // the panel shows a real preview
            b.sel1 = n % 2 == 0;
            b.sel2 = n % 4 == 0;
        }
    }
}

void BM_RefreshAll(benchmark::State &state) {
    for (auto _ : state) {
        mainWindow->refreshAll();
        mainWindow->repaint();
    }
}
BENCHMARK(BM_RefreshAll)->Unit(benchmark::kMillisecond);

// One pointer move with the left button held: the selected corners move, the
// front view and the status label are drawn again.
void BM_DragStep(benchmark::State &state) {
    mapper::OrthoView *front = mainWindow->picture(mapper::FrontView);
    QLabel *status = mainWindow->findChild<QLabel *>(QStringLiteral("PointerReadout"));
    mainWindow->viewPress(mapper::FrontView, Qt::RightButton, 20, 20);
    float px = 20;
    float step = 0.25f;
    for (auto _ : state) {
        if (px > 24 || px < 16)
            step = -step; // back and forth, so the blocks stay in sight
        px += step;
        mainWindow->viewMove(mapper::FrontView, Qt::LeftButton, px, 20);
        front->repaint();
        if (status)
            status->repaint();
    }
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

// The 3D window's map, painted again from the room the camera starts in; only
// where the desktop gives it an OpenGL context.
void BM_View3D(benchmark::State &state) {
    if (!mapper::openGLAvailable()) {
        state.SkipWithError("no OpenGL context here");
        return;
    }
    mainWindow->show3DView();
    auto *view = mainWindow->findChild<mapper::PreviewWindow *>();
    if (!view) {
        state.SkipWithError("no 3D window");
        return;
    }
    view->setMode(mapper::PreviewWindow::MapMode);
    view->resetCamera();
    for (auto _ : state)
        benchmark::DoNotOptimize(view->grabFramebuffer());
    view->close();
}
BENCHMARK(BM_View3D)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The preview pictures are found from the run folder, as when Mapper runs there.
    if (chdir(KORVANE_RUN_DIR) != 0)
        return 1;
    QApplication app(argc, argv);
    mapper::MainWindow window;
    window.setRunFolder(QStringLiteral(KORVANE_RUN_DIR)); // the textures' thumbnails
    window.setSnapStep(0.25);
    fillDocument(window.document());
    // Nine fighters, as the game's table holds, over the blocks.
    for (int i = 0; i < mapper::MatchMaxFighters; ++i) {
        mapper::MatchFighter f;
        f.x = i * 3.0 - 12, f.y = -1, f.z = i % 3 - 1.0;
        f.kind = i % 7;
        window.session().match().fighters.push_back(f);
    }
    window.session().pickNone();
    window.show();
    QApplication::processEvents();
    mainWindow = &window;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
