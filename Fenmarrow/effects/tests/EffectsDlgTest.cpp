// The effect chain and settings dialogs under the offscreen platform: Delete in the chain list,
// Cancel leaving the stored value, the preset list, the overwrite question (string 146) when a
// preset is added under an existing name, and OK keeping the last settings.
#include "TestServers.h"
#include "EffectsDlg.h"
#include "Effects.h"

#include "com/Com.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>

#include <cstdlib>
#include <functional>

using namespace fenmarrow;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "effects_dialogs";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

HRESULT Create(const CLSID& clsid, IAudioEffect** effect) {
    if (clsid != audioengine::CLSID_EchoEffect && clsid != audioengine::CLSID_OptimizerEffect)
        return REGDB_E_CLASSNOTREG;
    ComPtr<IUnknown> made = clsid == audioengine::CLSID_EchoEffect
                                ? ComPtr<IUnknown>(core::MakeCom<audioengine::CEchoEffect>()->GetUnknown())
                                : ComPtr<IUnknown>(core::MakeCom<audioengine::COptimizerEffect>()->GetUnknown());
    return made->QueryInterface(uuidof<IAudioEffect>(), reinterpret_cast<void**>(effect));
}

// Answers the modal windows that open, in order, as the steps say.
class Answers {
public:
    explicit Answers(std::vector<std::function<void(QWidget*)>> steps) : steps_(std::move(steps)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w == last_ || next_ >= steps_.size())
                return;
            last_ = w;
            steps_[next_++](w);
        });
        poll_.start(10);
    }
    std::size_t Done() const { return next_; }

private:
    std::vector<std::function<void(QWidget*)>> steps_;
    std::size_t next_ = 0;
    QWidget* last_ = nullptr;
    QTimer poll_;
};

} // namespace

TEST(EffectsDialogs, ChainListDeleteKeyAndCancel) {
    ASSERT_TRUE(suitetest::RegisterServers({"libRavelin.so"}));
    App();
    ComPtr<ITimeline> timeline;
    ComPtr<ITimelineTrack> track;
    ASSERT_EQ(com::CreateInstance(CLSID_Timeline, timeline), S_OK);
    ASSERT_EQ(com::CreateInstance(CLSID_TimelineTrack, track), S_OK);
    timeline->AddTrack(0, track.Get());
    {
        CEffectsDlg dlg(track.Get(), timeline.Get(), nullptr, Create);
        ASSERT_EQ(dlg.AvailableList()->count(), 4);
        EXPECT_EQ(dlg.AvailableList()->item(1)->text(), QStringLiteral("Reverberación"));
        for (int row : {0, 3, 0}) {
            dlg.AvailableList()->setCurrentRow(row);
            dlg.OnAdd();
        }
        ASSERT_EQ(dlg.ChainList()->count(), 3);
        dlg.ChainList()->setCurrentRow(1);
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(dlg.ChainList(), &del);
        ASSERT_EQ(dlg.ChainList()->count(), 2);
        EXPECT_EQ(dlg.ChainList()->item(1)->text(), QStringLiteral("Eco"));
        dlg.reject();
    }
    std::vector<BYTE> value;
    EXPECT_FALSE(GetEffectChainValue(track.Get(), value)); // Cancel stored nothing
    timeline->Clear();
}

TEST(EffectsDialogs, AddingAPresetUnderAnExistingNameAsks) {
    App();
    auto echo = core::MakeCom<audioengine::CEchoEffect>();
    const CLSID clsid = MakeGuid("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"); // this test's own keys
    CApplyTransformDlg dlg(echo->GetUnknown(), clsid, nullptr);
    const int factory = dlg.PresetList()->count();
    EXPECT_EQ(dlg.PresetList()->itemText(0), QStringLiteral("Eco corto [ROM]"));
    auto name = [](const char* text) {
        return [text](QWidget* w) {
            w->findChild<QLineEdit*>(QStringLiteral("1061"))->setText(QString::fromUtf8(text));
            static_cast<QDialog*>(w)->accept();
        };
    };
    std::string question;
    {
        Answers a({name("Mío")});
        dlg.OnAddPreset();
        EXPECT_EQ(a.Done(), 1u);
    }
    ASSERT_EQ(dlg.PresetList()->count(), factory + 1);
    EXPECT_EQ(dlg.PresetList()->itemText(factory), QStringLiteral("Mío [Usuario]"));
    {
        Answers a({name("Mío"), [&question](QWidget* w) {
                       auto* box = qobject_cast<QMessageBox*>(w);
                       question = box ? box->text().toStdString() : "";
                       if (box)
                           box->button(QMessageBox::No)->click();
                   }});
        echo->SetValue(0, 999.0f);
        dlg.OnAddPreset();
        EXPECT_EQ(a.Done(), 2u);
    }
    EXPECT_EQ(question, "Ya existe un elemento predefinido con ese nombre. ¿Quiere sobrescribirlo?");
    dlg.PresetList()->setCurrentIndex(factory);
    emit dlg.PresetList()->activated(factory); // No kept the old settings
    EXPECT_FLOAT_EQ(echo->Value(0), 250.0f);
    dlg.accept(); // the last settings
    auto second = core::MakeCom<audioengine::CEchoEffect>();
    second->SetValue(0, 10.0f);
    CApplyTransformDlg again(second->GetUnknown(), clsid, nullptr);
    EXPECT_FLOAT_EQ(second->Value(0), 250.0f); // opened with the first one's confirmed settings
    CEffectPresets(echo->GetUnknown(), clsid).RemovePreset("Mío");
}
