// The cover program's application object.
#include "KelvoryApp.h"

#include "MainFrame.h"
#include "QtText.h"

#include "common/Registry.h"

#include <QMessageBox>

#include <algorithm>

std::function<void(const QString&)> CKelvoryApp::s_messageHook;
std::function<int(const QString&)> CKelvoryApp::s_questionHook;

CKelvoryApp::CKelvoryApp(CTemplateCatalog templates)
    : m_pictures(m_decoder), m_printSetup(std::make_unique<kelvory::CPrintSetup>()),
      m_doc(std::make_unique<CKelvoryDoc>(std::move(templates), &m_pictures)) {
    LoadProfile();
}

CKelvoryApp::~CKelvoryApp() {
    m_frame.reset();
}

void CKelvoryApp::LoadProfile() {
    CRegistry reg;
    const std::u16string key = std::u16string(kProfileKey) + u"\\Recent File List";
    if (reg.Open(key.c_str(), true) != ERROR_SUCCESS)
        return;
    for (std::size_t i = 1; i <= kRecentFiles; ++i) {
        const std::u16string name = u"File" + kelvory::U(QString::number(i));
        const std::u16string value = reg.ReadString(name.c_str(), u"");
        if (!value.empty())
            m_recent.push_back(kelvory::Q(value).toStdString());
    }
}

void CKelvoryApp::SaveRecent() const {
    CRegistry reg;
    const std::u16string key = std::u16string(kProfileKey) + u"\\Recent File List";
    if (reg.Open(key.c_str(), false) != ERROR_SUCCESS)
        return;
    for (std::size_t i = 1; i <= kRecentFiles; ++i) {
        const std::u16string name = u"File" + kelvory::U(QString::number(i));
        if (i <= m_recent.size())
            reg.WriteString(name.c_str(), kelvory::U(QString::fromStdString(m_recent[i - 1])));
        else if (reg.ValueExists(name.c_str()))
            reg.DeleteValue(name.c_str());
    }
}

void CKelvoryApp::AddToRecentFileList(const std::string& path) {
    m_recent.erase(std::remove(m_recent.begin(), m_recent.end(), path), m_recent.end());
    m_recent.insert(m_recent.begin(), path);
    if (m_recent.size() > kRecentFiles)
        m_recent.resize(kRecentFiles);
    SaveRecent();
    if (m_frame)
        m_frame->UpdateRecentMenu();
}

bool CKelvoryApp::InitInstance(const kelvory::CommandLine& commandLine) {
    m_frame = std::make_unique<CMainFrame>(*this);
    if (!commandLine.error.empty()) {
        ShowMessage(nullptr, QString::fromStdString(commandLine.error));
        return false;
    }
    if (commandLine.file) {
        if (!m_frame->OpenStartFile(*commandLine.file))
            return false;
    } else if (!m_frame->NewDocument()) {
        return false;
    }
    m_frame->show();
    m_frame->StartListening();
    return true;
}

void CKelvoryApp::ShowMessage(QWidget* parent, const QString& text) {
    if (s_messageHook) {
        s_messageHook(text);
        return;
    }
    QMessageBox::warning(parent, QStringLiteral("Kelvory"), text);
}

int CKelvoryApp::AskYesNoCancel(QWidget* parent, const QString& text) {
    if (s_questionHook)
        return s_questionHook(text);
    const auto answer = QMessageBox::question(parent, QStringLiteral("Kelvory"), text,
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    return answer == QMessageBox::Yes ? 1 : answer == QMessageBox::No ? 0 : -1;
}

bool CKelvoryApp::AskYesNo(QWidget* parent, const QString& text) {
    if (s_questionHook)
        return s_questionHook(text) == 1;
    return QMessageBox::question(parent, QStringLiteral("Kelvory"), text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}
