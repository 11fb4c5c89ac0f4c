// "Vista previa de la presentación": plays the slide show once in a video area, from the render
// engine's graph whose group outputs go to the default video and audio renderers. The graph's
// video window is given the area when the dialog opens, and the graph runs; "Detener" ends the
// dialog, and whichever way it ends the graph is stopped and the renderer let go of the area
// before the dialog goes.
#pragma once

#include "core/ComPtr.h"
#include "mediagraph/GraphInterfaces.h"

#include <QDialog>

class QPushButton;
class CVideoSurfaceWidget;

class CSlideShowDlg : public QDialog {
public:
    // Holds a reference to the graph from construction to destruction.
    CSlideShowDlg(QWidget* parent, IGraphBuilder* graph);
    ~CSlideShowDlg() override;

    IGraphBuilder* Graph() const { return m_pGraph.Get(); }
    CVideoSurfaceWidget* VideoArea() const { return m_pVideo; }
    QPushButton* StopButton() const { return m_pStop; }
    // False when the graph has no video window or does not run (the dialog then shows nothing).
    bool IsPlaying() const { return m_bPlaying; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void Start();
    void StopGraph();

    ComPtr<IGraphBuilder> m_pGraph;
    ComPtr<IVideoWindow> m_pWindow;
    CVideoSurfaceWidget* m_pVideo;
    QPushButton* m_pStop;
    bool m_bStarted = false;
    bool m_bPlaying = false;
};
