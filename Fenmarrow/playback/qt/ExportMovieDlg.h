// CExportMovieDlg: the export dialog (the save dialog with template 221's controls): target file,
// file type from the mapper's formats ("Archivos de %s (*.%s)"), "Tamaño de vídeo:" width "x"
// height, "Perfil:" and "Ratio de frames:" ... "frames por segundo". Typed values are checked on
// OK (64-2048 even, 5-30) and refused with the range message; an existing file is asked about.
//
// RunMovieExport: the export command: the dialog, the checks and start, then the progress dialog
// in export mode; a failure is reported with string 173 and leaves no file.
#pragma once

#include "MovieExport.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace fenmarrow {

class CExportMovieDlg : public QDialog {
public:
    CExportMovieDlg(IDESMapper* mapper, QWidget* parent);

    ExportRequest Request() const { return request_; }
    QComboBox* TypeList() const { return types_; }
    QComboBox* ProfileList() const { return profiles_; }
    QLineEdit* PathEdit() const { return path_; }
    QLineEdit* WidthEdit() const { return width_; }
    QLineEdit* HeightEdit() const { return height_; }
    QLineEdit* FpsEdit() const { return fps_; }
    // The message of the last refused OK (empty when none).
    const std::string& Refusal() const { return refusal_; }
    // Set to answer the overwrite question without a window (tests).
    std::function<bool(const QString& path)> askOverwrite;

    void accept() override;

private:
    void OnTypeChanged(int index);
    void OnBrowse();

    ComPtr<IDESMapper> mapper_;
    ExportRequest request_;
    std::vector<std::string> extensions_;
    std::string refusal_;
    QLineEdit* path_ = nullptr;
    QComboBox* types_ = nullptr;
    QComboBox* profiles_ = nullptr;
    QLineEdit* width_ = nullptr;
    QLineEdit* height_ = nullptr;
    QLineEdit* fps_ = nullptr;
};

// The whole export command; true when the movie was written.
bool RunMovieExport(IDESMapper* mapper, ITimeline* timeline, QWidget* parent);

} // namespace fenmarrow
