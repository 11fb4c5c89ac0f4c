// fenmarrow-dialog-shots OUTDIR: draws the effect chain and settings dialogs, the transition
// chooser, the recording dialogs and the export dialog with sample content and writes
// fenmarrow-effects.png, fenmarrow-transitions.png, fenmarrow-record.png and fenmarrow-export.png
// (scripts/screenshot-fenmarrow-dialogs runs it for docs/).
#include "EffectsDlg.h"
#include "ExportMovieDlg.h"
#include "RecordDlg.h"
#include "TransitionsDlg.h"

#include "com/Com.h"
#include "registry/ProfileSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTabBar>
#include <QThread>

#include <cstdio>

using namespace fenmarrow;

namespace {

// Two pictures side by side on the desktop's grey.
QImage SideBySide(const QImage& a, const QImage& b) {
    QImage out(a.width() + b.width() + 30, std::max(a.height(), b.height()) + 20, QImage::Format_RGB32);
    out.fill(QColor(90, 110, 140));
    QPainter p(&out);
    p.drawImage(10, 10, a);
    p.drawImage(a.width() + 20, 10, b);
    return out;
}

QImage Shot(QWidget& w) {
    w.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    return w.grab().toImage();
}

bool Save(const QImage& image, const QString& dir, const char* name) {
    const QString path = dir + QStringLiteral("/") + QString::fromUtf8(name);
    if (!image.save(path)) {
        std::fprintf(stderr, "fenmarrow-dialog-shots: no se puede escribir %s\n", path.toUtf8().constData());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: fenmarrow-dialog-shots CARPETA CLIP.wmv\n");
        return 2;
    }
    QApplication app(argc, argv);
    CoInitialize(nullptr);
    const QString dir = QString::fromUtf8(argv[1]);
    ComPtr<ITimeline> timeline;
    ComPtr<ITimelineTrack> track;
    ComPtr<IDESMapper> mapper;
    ComPtr<IDESVideoSource> video;
    if (FAILED(com::CreateInstance(CLSID_Timeline, timeline)) || FAILED(com::CreateInstance(CLSID_TimelineTrack, track)) ||
        FAILED(com::CreateInstance(CLSID_DESMapper, mapper)) || FAILED(com::CreateInstance(CLSID_DESVideoSource, video))) {
        std::fprintf(stderr, "fenmarrow-dialog-shots: Ravelin no está registrado\n");
        return 1;
    }
    timeline->AddTrack(0, track.Get());
    bool ok = true;
    {
        CEffectsDlg chain(track.Get(), timeline.Get(), nullptr);
        for (int row : {0, 2}) {
            chain.AvailableList()->setCurrentRow(row);
            chain.OnAdd();
        }
        chain.ChainList()->setCurrentRow(1);
        ComPtr<IUnknown> eq(chain.Editor().Effect(1));
        if (auto presets = eq.As<IStaticFilterPreset>())
            presets->LoadPreset(3);
        CApplyTransformDlg settings(eq.Get(), chain.Editor().Chain()[1].clsid, nullptr);
        settings.PresetList()->setCurrentIndex(3);
        ok &= Save(SideBySide(Shot(chain), Shot(settings)), dir, "fenmarrow-effects.png");
    }
    {
        ComPtr<ITimelineSource> source = ComPtr<IUnknown>(video.Get()).As<ITimelineSource>();
        std::int32_t wipe = 101;
        source->SetData(DATAKEY_CLIP_TRANSITION, reinterpret_cast<BYTE*>(&wipe), 4);
        CTransitionsDlg chooser(source.Get(), timeline.Get(), nullptr);
        chooser.resize(920, 640);
        chooser.List()->scrollToItem(chooser.List()->currentItem());
        ok &= Save(Shot(chooser), dir, "fenmarrow-transitions.png");
    }
    {
        registry::ProfileSettings("Pellix", "Fenmarrow")
            .WriteProfileString("RecordFormatDlg", "RecordInput", "lavfi:sine=frequency=440:sample_rate=44100");
        RecordFormat f = DefaultRecordFormat(dir.toStdString());
        CFormatDlg format(f, nullptr);
        ComPtr<IAudioRecordWriter> writer;
        CoCreateInstance(CLSID_AudioRecordWriter, nullptr, CLSCTX_ALL, uuidof<IAudioRecordWriter>(),
                         reinterpret_cast<void**>(writer.GetAddressOf()));
        core::Bstr target = core::Bstr::FromUtf8(dir.toStdString() + "/.shot-recording.wav");
        if (writer)
            writer->SetTargetFile(target);
        auto device = ComPtr<IUnknown>(writer.Get()).As<IAudioDevice>();
        CRecordDlg record(device.Get(), f, nullptr);
        record.OnRecord();
        for (int i = 0; i < 40; ++i) { // a second of recording for the meters and the time
            QThread::msleep(25);
            QApplication::processEvents();
        }
        const QImage recordShot = Shot(record);
        record.reject();
        std::remove((dir.toStdString() + "/.shot-recording.wav").c_str());
        ok &= Save(SideBySide(Shot(format), recordShot), dir, "fenmarrow-record.png");
    }
    {
        CExportMovieDlg exporter(mapper.Get(), nullptr);
        exporter.PathEdit()->setText(QStringLiteral("/home/ana/Vídeos/Vacaciones.mp4"));
        exporter.TypeList()->setCurrentIndex(1);
        exporter.PathEdit()->setText(QStringLiteral("/home/ana/Vídeos/Vacaciones.mp4"));
        ok &= Save(Shot(exporter), dir, "fenmarrow-export.png");
    }
    timeline->Clear();
    return ok ? 0 : 1;
}
