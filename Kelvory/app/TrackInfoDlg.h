// CTrackInfoDlg: "Propiedades de pista": a track's title, artist and play time.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;

class CTrackInfoDlg : public QDialog {
public:
    explicit CTrackInfoDlg(QWidget* parent = nullptr);
    std::u16string m_strTitle, m_strArtist, m_strPlayTime;
    int exec() override;
    void accept() override;
    QLineEdit* TitleEdit() const { return m_title; }
    QLineEdit* ArtistEdit() const { return m_artist; }
    QLineEdit* PlayTimeEdit() const { return m_time; }

private:
    QLineEdit* m_title;
    QLineEdit* m_artist;
    QLineEdit* m_time;
};
