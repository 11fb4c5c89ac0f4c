// CKelvoryApp: the cover program: its profile under HKEY_CURRENT_USER
// "Software\Castrona\Kelvory" (the recent-file list of 6), the application's paper record and
// printer, the single document with its picture cache, and the start-up: command line, New
// dialog or the file to open, the main frame and the companion channel the main program hands
// covers over.
#pragma once

#include "CachedPictureLoader.h"
#include "CommandLine.h"
#include "KelvoryDoc.h"
#include "PrintSetup.h"
#include "QtPicture.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class QWidget;

class CKelvoryApp {
public:
    // The window class the main program looks for.
    static constexpr const char* kWindowClass = "Kelvory:{51F4AC79-8F16-484e-8093-B81C41AD271F}";
    static constexpr const char16_t* kProfileKey = u"Software\\Castrona\\Kelvory";
    static constexpr std::size_t kRecentFiles = 6;

    explicit CKelvoryApp(CTemplateCatalog templates = CTemplateCatalog::Default());
    ~CKelvoryApp();

    // Creates the frame and opens the command line's document (or a new one through the New
    // dialog); false when the program has to end (the reason was shown).
    bool InitInstance(const kelvory::CommandLine& commandLine);

    CKelvoryDoc& Document() { return *m_doc; }
    CMainFrame* Frame() const { return m_frame.get(); }
    kelvory::CPrintSetup& PrintSetup() { return *m_printSetup; }

    // Recent files, newest first.
    const std::vector<std::string>& RecentFiles() const { return m_recent; }
    void AddToRecentFileList(const std::string& path);

    // Messages to the user; tests replace the box with a recorder.
    static void ShowMessage(QWidget* parent, const QString& text);
    static std::function<void(const QString&)> s_messageHook;
    // Yes / No / Cancel questions as 1 / 0 / -1; tests answer them.
    static int AskYesNoCancel(QWidget* parent, const QString& text);
    static bool AskYesNo(QWidget* parent, const QString& text);
    static std::function<int(const QString&)> s_questionHook;

private:
    void LoadProfile();
    void SaveRecent() const;

    kelvory::QtPictureLoader m_decoder;
    kelvory::CachedPictureLoader m_pictures;
    std::unique_ptr<kelvory::CPrintSetup> m_printSetup;
    std::unique_ptr<CKelvoryDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    std::vector<std::string> m_recent;
};
