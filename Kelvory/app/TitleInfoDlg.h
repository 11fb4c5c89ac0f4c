// CTitleInfoDlg: "Editar información de título": the disc title and artist and the track list,
// edited on the dialog's own copies. OK stores both texts (an emptied edit clears its field) and
// moves the copies into the document; Cancel leaves the document as it was. "Eliminar pista" and
// "Editar pista" work on the marked row and are disabled while no row is marked.
#pragma once

#include "TrackInfo.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class CKelvoryDoc;
class CTrackInfoDlg;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class CTitleInfoDlg : public QDialog {
public:
    explicit CTitleInfoDlg(CKelvoryDoc& doc, QWidget* parent = nullptr);
    void accept() override;

    // The track dialog runs through this, so tests can answer it.
    std::function<bool(CTrackInfoDlg&)> m_runTrackDialog;

    void OnAddTrack();
    void OnDeleteTrack();
    void OnEditTrack();

    QLineEdit* TitleEdit() const { return m_title; }
    QLineEdit* ArtistEdit() const { return m_artist; }
    QTreeWidget* TrackList() const { return m_list; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* EditButton() const { return m_edit; }

private:
    int MarkedRow() const;
    void RebuildList();
    void UpdateButtons();

    CKelvoryDoc& m_doc;
    std::vector<std::unique_ptr<CTrackInfo>> m_tracks;
    QLineEdit* m_title;
    QLineEdit* m_artist;
    QTreeWidget* m_list;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_edit;
};
