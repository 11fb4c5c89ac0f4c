// Controls hosted in Qt widgets through the site: initial properties from a dialog's
// initialisation data, keys (arrows included), the inline edit box, clicks, events by control id
// and dispatch identifier, and the view-change path while hidden.
#include "SiteTestSupport.h"
#include "ClassTable.h"
#include "classes/ExButton.h"
#include "classes/KnobCtrl.h"

#include "activex/InitData.h"
#include "activex/qt/ControlSite.h"
#include "com/Com.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Fired {
    int controlId;
    DISPID id;
    long arg;
    bool operator==(const Fired&) const = default;
};

class ControlSiteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        controlstest::StartSiteApplication();
    }
    void SetUp() override {
        host = std::make_unique<QWidget>();
        host->resize(300, 200);
        host->show();
    }
    ax::ControlSite* Site(REFCLSID clsid, int id, QRect where) {
        HRESULT hr = E_FAIL;
        ax::ControlSite* s = ax::ControlSite::Create(host.get(), clsid, id, where, &hr);
        EXPECT_EQ(hr, S_OK);
        if (s)
            s->SetEventHandler([this](int cid, DISPID d, const DISPPARAMS& p) {
                fired.push_back({cid, d, p.cArgs ? p.rgvarg[0].lVal : 0});
            });
        return s;
    }
    std::unique_ptr<QWidget> host;
    std::vector<Fired> fired;
};

// The strip knob's stream: Min -41, Max 12, Position 0, MinIsInfinity, unit "dB".
std::vector<BYTE> StripKnobRecord() {
    std::vector<BYTE> s = {0x00, 0x09, 0, 0, 0xDC, 0x04, 0, 0, 0xE4, 0x05, 0, 0};
    auto i32 = [&](int32_t v) {
        for (int i = 0; i < 4; ++i)
            s.push_back(BYTE(uint32_t(v) >> (8 * i)));
    };
    i32(-41), i32(12), i32(0);
    s.push_back(0), s.push_back(0);
    i32(0), i32(-1), i32(0);
    const BYTE unit[] = {8, 0, 6, 0, 0, 0, 'd', 0, 'B', 0, 0, 0};
    s.insert(s.end(), std::begin(unit), std::end(unit));
    return ax::MakeInitRecord(203, s);
}

TEST_F(ControlSiteTest, KnobFromInitDataTakesKeysAndTheEditBox) {
    std::vector<BYTE> block = StripKnobRecord();
    std::vector<ax::InitRecord> records;
    std::string error;
    ASSERT_TRUE(ax::ParseInitData(block.data(), block.size(), records, error)) << error;
    ax::ControlSite* knob = Site(CLSID_KnobCtrl, records[0].controlId, QRect(10, 10, 60, 70));
    ASSERT_TRUE(knob);
    ASSERT_EQ(knob->ApplyInitData(records[0].stream), S_OK);
    EXPECT_TRUE(knob->isVisible());
    knob->setFocus();
    QTest::keyClick(knob, Qt::Key_PageUp);
    QTest::keyClick(knob, Qt::Key_Right);
    QTest::keyClick(knob, Qt::Key_Down);
    EXPECT_EQ(fired, (std::vector<Fired>{{203, 1, 10}, {203, 1, 11}, {203, 1, 10}}));
    fired.clear();
    QTest::keyClick(knob, Qt::Key_Space);
    QLineEdit* edit = knob->findChild<QLineEdit*>("100");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text(), "10");
    edit->setText("1000");
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, (std::vector<Fired>{{203, 1, 10}, {203, 1, 1000}, {203, 1, 12}}));
    QImage shot = knob->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(60, 70));
    delete knob;
}

TEST_F(ControlSiteTest, ButtonClicksAndHiddenRedraws) {
    ax::ControlSite* button = Site(CLSID_ExButton, 208, QRect(0, 0, 80, 30));
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(fired, (std::vector<Fired>{{208, 1, 0}}));
    button->hide();
    VARIANT v;
    v.vt = VT_BSTR;
    core::Bstr text(u"Grabar");
    v.bstrVal = text;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS p{&v, &named, 1, 1};
    ASSERT_EQ(button->Dispatch()->Invoke(10, IID_NULL, 0, DISPATCH_PROPERTYPUT, &p, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(button->ViewChanges(), 1);
    delete button;
}

} // namespace
