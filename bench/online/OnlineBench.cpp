// The online page's search against BASE: prints the milliseconds from the search until the list
// holds every result with its thumbnail.
//   bench_online BASE
#include "MediaListCtrl.h"
#include "YouTubeSrcPage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_online BASE\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CYouTubeSrcDev device(nullptr);
    device.SetEndpoints(argv[1], argv[1]);
    CYouTubeSrcPage page(nullptr, &device);
    page.SearchBox()->setText("gatos");
    QElapsedTimer clock;
    clock.start();
    page.Search();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    while (page.Busy() && clock.elapsed() < 60000);
    const qint64 ms = clock.elapsed();
    const std::size_t rows = page.List()->Model().Rows().size();
    if (page.Busy() || rows == 0) {
        std::fprintf(stderr, "bench_online: the list was not filled (%zu rows)\n", rows);
        return 1;
    }
    std::printf("%lld %zu\n", static_cast<long long>(ms), rows);
    return 0;
}
