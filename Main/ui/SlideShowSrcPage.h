// The slide show source's page: "Lista de fotos en la presentación" over the pictures (a 64 x 48
// thumbnail decoded at that size, the file name and the seconds each), "Añadir foto..." (after the
// first selected picture, or first), the audio file's path with its choose button, and the
// preview button. A double click opens the slide's properties; Delete removes the selected
// slides; the preview button plays the show in the preview dialog. Every change goes straight to
// the device's list.
#pragma once

#include "DevicePageWnd.h"

#include "devices/SlideShowSrcDev.h"

#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class CMediaListCtrl;
class CSlidePropertiesDlg;
class CSlideShowDlg;

class CSlideShowSrcPage : public CDevicePageWnd {
public:
    CSlideShowSrcPage(CQuenlixDoc* doc, CSlideShowSrcDev* device);
    ~CSlideShowSrcPage() override;

    UINT GetDialogID() const override { return 386; }
    void OnFirstShow() override { RefreshSlides(); }

    void RefreshSlides();
    void AddPicture();
    void ChooseAudio();
    void DeleteSelectedSlides();
    void ShowSlideProperties();
    // The preview button: the device builds the show and runs the preview dialog over it.
    void ShowPreview();

    // "Nombre\nDuración:\t7.50 segundos"
    static std::string SlideCaption(const CSlideInfo& slide);

    CMediaListCtrl* List() const { return m_pList; }
    QLineEdit* AudioEdit() const { return m_pAudio; }
    // The file dialogs (caption, filter; empty when cancelled) and the properties dialog; tests
    // replace them.
    std::function<QString(const QString&, const QString&)> chooseFile;
    std::function<int(CSlidePropertiesDlg&)> runDialog;
    std::function<int(CSlideShowDlg&)> runPreview;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowContextMenu(const QPoint& globalPos);

    CSlideShowSrcDev* m_pDevice;
    QLabel* m_pHeading;
    QPushButton* m_pPreview;
    CMediaListCtrl* m_pList;
    QPushButton* m_pAdd;
    QLabel* m_pAudioLabel;
    QLineEdit* m_pAudio;
    QPushButton* m_pChooseAudio;
};
