// A control and its widget may go in either order: what is left keeps working, and nothing
// reaches what is gone.

#include "controlfixture.h"

#include "ostrel/controls/anistaticctrl.h"
#include "ostrel/controls/barstaticctrl.h"
#include "ostrel/controls/buttonctrl.h"
#include "ostrel/controls/checkbuttonctrl.h"
#include "ostrel/controls/comboboxctrl.h"
#include "ostrel/controls/commonbuttonctrl.h"
#include "ostrel/controls/editctrl.h"
#include "ostrel/controls/listviewctrl.h"
#include "ostrel/controls/staticctrl.h"
#include "ostrel/controls/stepbarctrl.h"
#include "ostrel/controls/tabctrl.h"

#include "support/wait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace ostrel;
using namespace ostreltest;

namespace {

/// One attached control, the skins it needs and its widget.
struct Attached
{
    // Declared before the control so that it is destroyed after it: members go in reverse order,
    // and the control holds only a raw pointer to its skin. The void pointer still deletes the
    // skin as its real type.
    std::shared_ptr<void> skins;
    std::unique_ptr<CZeltWindow> control;
    // Not owned here. The parent deletes it unless a test does so first, and after such a delete
    // this pointer dangles.
    QWidget* widget = nullptr;
};

// Makes the widget, gives it a size and a style, lets the caller set up the control and only then
// attaches it, so a skin set by prepare is in place at SubclassWindow. The checks are EXPECT and
// not ASSERT because ASSERT works only in functions that return void.
template<typename Control, typename Widget>
Attached attach(QWidget* parent, std::shared_ptr<void> skins = {},
                std::function<void(Control&)> prepare = {})
{
    auto* widget = new Widget(parent);
    widget->setGeometry(10, 10, 120, 30);
    setWindowStyle(widget, 0x50010003);
    auto control = std::make_unique<Control>();
    // Calling an empty std::function throws, and families without a skin pass none.
    if (prepare)
        prepare(*control);
    // The common button's SubclassWindow is given a size as well. With if constexpr the branch not
    // taken is dropped for each Control, so it need not compile for it.
    if constexpr (std::is_same_v<Control, CZeltCommonButtonCtrl>)
        EXPECT_TRUE(control->SubclassWindow(widget, kCommonButtonMedium));
    else
        EXPECT_TRUE(control->SubclassWindow(widget));
    return {std::move(skins), std::move(control), widget};
}

// Factories and not finished controls, because each test destroys what it gets and needs a fresh
// pair for every family.
const std::vector<std::pair<const char*, std::function<Attached(QWidget*)>>>& families()
{
    static const std::vector<std::pair<const char*, std::function<Attached(QWidget*)>>> list = {
        {"static",
         [](QWidget* parent) {
             // The lambda's copy of the pointer ends with attach. The copy moved into Attached is
             // what keeps the skin alive while the control uses it.
             auto skin = std::make_shared<CZeltStaticGradientSkin>();
             return attach<CZeltStaticCtrl, QLabel>(
                 parent, skin, [skin](CZeltStaticCtrl& control) { control.SetSkin(skin.get()); });
         }},
        {"common button",
         [](QWidget* parent) { return attach<CZeltCommonButtonCtrl, QPushButton>(parent); }},
        {"check button",
         [](QWidget* parent) { return attach<CZeltCheckButtonCtrl, QCheckBox>(parent); }},
        {"combo box", [](QWidget* parent) { return attach<CZeltComboBoxCtrl, QComboBox>(parent); }},
        {"tab control",
         [](QWidget* parent) {
             auto skin = std::make_shared<CZeltTabSkin>();
             return attach<CZeltTabCtrl, QTabWidget>(
                 parent, skin, [skin](CZeltTabCtrl& control) { control.SetSkin(skin.get()); });
         }},
        {"step bar",
         [](QWidget* parent) { return attach<CZeltStepBarCtrl, QProgressBar>(parent); }},
        {"list view",
         [](QWidget* parent) { return attach<CZeltListViewCtrl, QTreeWidget>(parent); }},
        {"push button",
         [](QWidget* parent) {
             auto skin = std::make_shared<CZeltButtonSkin>();
             skin->Load();
             return attach<CZeltButtonCtrl, QPushButton>(
                 parent, skin, [skin](CZeltButtonCtrl& control) { control.SetSkin(skin.get()); });
         }},
        {"bar static",
         [](QWidget* parent) {
             auto skin = std::make_shared<CZeltBarStaticSkin>();
             skin->SetSkinDef({1, 6200, 6201, 6202});
             skin->Load();
             return attach<CZeltBarStaticCtrl, QLabel>(
                 parent, skin,
                 [skin](CZeltBarStaticCtrl& control) { control.SetSkin(skin.get()); });
         }},
        {"animated static",
         [](QWidget* parent) {
             auto skin = std::make_shared<CZeltAniStaticSkin>();
             skin->SetSkinDef({6300, 6304, 5, 1});
             skin->Load();
             Attached attached = attach<CZeltAniStaticCtrl, QLabel>(
                 parent, skin,
                 [skin](CZeltAniStaticCtrl& control) { control.SetSkin(skin.get()); });
             // The animation is left running, so both tests also destroy one half of the pair in
             // the middle of it. The downcast holds because attach made exactly this type.
             static_cast<CZeltAniStaticCtrl*>(attached.control.get())->StartAnimation();
             return attached;
         }},
        {"edit", [](QWidget* parent) { return attach<CZeltEditCtrl, QLineEdit>(parent); }},
    };
    return list;
}

/// What a user and the window system do to a widget.
void use(QWidget* widget)
{
    // The first call changes the 120 by 30 that attach set. The grab then paints at once, without
    // waiting for a paint event.
    widget->resize(140, 32);
    (void)widget->grab();
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(widget, Qt::Key_Space);
    // Sends both changes of state and leaves the widget enabled, so a second call finds it ready
    // for input again.
    widget->setEnabled(false);
    widget->setEnabled(true);
    sendSkinMessage(widget, WM_SKIN_INVALIDATEBACKBUFFER);
    // Events still queued are delivered here, so one aimed at something already gone shows up
    // inside the test that caused it.
    support::processPendingEvents();
}

class Lifetimes : public ControlTest
{
};

} // namespace

TEST_F(Lifetimes, AWidgetOutlivesItsControl)
{
    parent.show();
    for (const auto& [name, make] : families()) {
        Attached attached = make(&parent);
        use(attached.widget);
        // Only the control goes. The second round of use then sends the same input, painting and
        // skin message to a widget with nothing behind it.
        attached.control.reset();
        use(attached.widget);
        // A null pointer here means that the widget no longer leads to the destroyed control.
        EXPECT_FALSE(attached.widget->property(kWindowObjectProperty).value<void*>()) << name;
        delete attached.widget;
        support::processPendingEvents();
    }
}

TEST_F(Lifetimes, AControlOutlivesItsWidget)
{
    parent.show();
    for (const auto& [name, make] : families()) {
        Attached attached = make(&parent);
        use(attached.widget);
        // A child widget may be deleted directly, since it takes itself off its parent's list and
        // is not deleted twice.
        delete attached.widget;
        support::processPendingEvents();
        // The control must have noticed the loss by itself, as nobody detached it. Destroying it
        // next must not reach for the widget.
        EXPECT_EQ(attached.control->GetHWND(), nullptr) << name;
        attached.control.reset();
        support::processPendingEvents();
    }
}
