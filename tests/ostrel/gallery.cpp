/*
 * Builds a dialog from a template, gives its widgets sample rows and pages, and attaches a skinned
 * control object to each named item. `GalleryPictures` supplies the resource numbers for the
 * constructor's skins, while the layout is passed in separately, so layout and pictures may come
 * from different themes. The resource module in `CZeltLib::m_hInstRes` is shared state:
 * `layoutOfTheme()` reads the template through it, so it must be set before that call. In the
 * constructor each skin gets its definition and is loaded before the control is given it.
 */
#include "gallery.h"

#include "ostrel/core/zeltlib.h"
#include "ostrel/dialogs/dialogbuilder.h"

#include "platform/resources/resourcemodule.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace ostrel;

namespace ostreltest {

// A title's index is also its page's index, since `fillItems()` adds the pages in this order; the
// input test walks them by that index.
const QStringList Gallery::kTabTitles = {QStringLiteral("General"),   QStringLiteral("Contacts"),
                                         QStringLiteral("Calendar"),  QStringLiteral("Notes"),
                                         QStringLiteral("Bookmarks"), QStringLiteral("Messages"),
                                         QStringLiteral("Files"),     QStringLiteral("Advanced")};

GalleryPictures GalleryPictures::flat()
{
    GalleryPictures pictures;
    pictures.picture = 6400;
    pictures.bar = {1, 6200, 6201, 6202};
    pictures.animation = {6300, 6304, 200, 1};
    for (int state = 0; state < kButtonStateCount; ++state) {
        CZeltButtonStateSkinDef& part = pictures.button.m_States[std::size_t(state)];
        // Three consecutive numbers for each state: state 0 takes 6100 to 6102, state 2 takes 6106
        // to 6108.
        const std::uint32_t first = 6100 + 3 * std::uint32_t(state);
        part.m_nLeftId = first;
        part.m_nMiddleId = first + 1;
        part.m_nRightId = first + 2;
        part.m_clrText = 0xFFFFFF;
    }
    CZeltTabSkinDef tabs;
    for (int slot = 0; slot < CZeltTabSkinDef::kSlotCount; ++slot)
        tabs.m_nBitmapIds[std::size_t(slot)] = 6500 + std::uint32_t(slot);
    tabs.m_clrText = 0xFFFFFF;
    tabs.m_clrSelectedText = 0xFFFFFF;
    // Having a value here is what makes the constructor load a tab skin.
    pictures.tabs = tabs;
    return pictures;
}

// `button` keeps the default skin definition and `tabs` stays empty, so the tab widget is attached
// without a skin.
GalleryPictures GalleryPictures::suite()
{
    GalleryPictures pictures;
    pictures.picture = 5209;
    pictures.bar = {1, 5060, 5061, 5062};
    pictures.animation = {5100, 5105, 300, 1};
    return pictures;
}

// With no resource module set the result is empty, which a caller has to check before building a
// gallery.
std::optional<platform::DialogTemplate> Gallery::layoutOfTheme()
{
    return CZeltLib::m_hInstRes ? CZeltLib::m_hInstRes->dialog(20600) : std::nullopt;
}

Gallery::Gallery(const platform::DialogTemplate& layout, const GalleryPictures& pictures)
{
    m_dialog = buildDialog(layout);
    fillItems();

    frameSkin.Load();
    frame.SetSkin(&frameSkin);
    // A failure is only recorded and construction goes on, because googletest's fatal assertions
    // cannot be used in a constructor.
    EXPECT_TRUE(frame.SubclassWindow(m_dialog.get(), m_dialog.get(), nullptr,
                                     CZeltWindowBackgroundCtrl::CAPTION_CLOSE
                                         | CZeltWindowBackgroundCtrl::CAPTION_ISDIALOG));

    name.SubclassWindow(item(kName));
    name.SetTextColor(0x00373737);
    pictureSkin.SetSkinDef({pictures.picture, 1, 0});
    pictureSkin.Load();
    picture.SubclassWindow(item(kPicture));
    picture.SetSkin(&pictureSkin);

    pushSkin.SetSkinDef(pictures.button);
    pushSkin.Load();
    push.SubclassWindow(item(kPush));
    push.SetSkin(&pushSkin);
    push.SizeToContent();

    for (auto [control, id] : {std::pair{&log, kLog}, std::pair{&first, kFirst},
                               std::pair{&second, kSecond}, std::pair{&other, kOther}})
        control->SubclassWindow(item(id));

    combo.SubclassWindow(item(kCombo));
    if (pictures.tabs) {
        tabSkin.SetSkinDef(*pictures.tabs);
        tabSkin.Load();
        tabs.SetSkin(&tabSkin);
    }
    tabs.SubclassWindow(item(kTabs));
    steps.SubclassWindow(item(kSteps));
    // One step of four is taken, so step 1 is filled and the far end is still empty; the
    // right-to-left test probes both ends.
    steps.SetNumberOfSteps(4);
    steps.NextStep();
    list.SubclassWindow(item(kList));

    barSkin.SetSkinDef(pictures.bar);
    barSkin.Load();
    bar.SetSkin(&barSkin);
    bar.SubclassWindow(item(kBar));
    animationSkin.SetSkinDef(pictures.animation);
    animationSkin.Load();
    animation.SetSkin(&animationSkin);
    animation.SubclassWindow(item(kAnimation));
    animation.StartAnimation();
    edit.SubclassWindow(item(kEdit));

    ok.SubclassWindow(item(kOk), kCommonButtonMedium);
    ok.SetTooltip(QStringLiteral("OK"));
    cancel.SubclassWindow(item(kCancel), kCommonButtonMedium);
}

Gallery::~Gallery() = default;

QWidget* Gallery::item(std::uint32_t id) const
{
    return dialogItem(m_dialog.get(), id);
}

// `qobject_cast` gives null for a missing item or another widget type, and that part is then
// skipped.
void Gallery::fillItems()
{
    if (auto* box = qobject_cast<QComboBox*>(item(kCombo))) {
        // The data differ from the row numbers, so a test can tell one from the other: row 1
        // carries 22.
        box->addItem(QStringLiteral("Contacts"), 11);
        box->addItem(QStringLiteral("Calendar"), 22);
        box->addItem(QStringLiteral("Tom &&& Jerry's very long shared calendar of the family"), 33);
    }
    if (auto* sheet = qobject_cast<QTabWidget*>(item(kTabs))) {
        for (const QString& title : kTabTitles) {
            // The label has no parent until `addTab()` hands it to the tab widget, which then owns
            // it.
            auto* page = new QLabel(title + QStringLiteral(" settings"));
            page->setTextFormat(Qt::PlainText);
            sheet->addTab(page, title);
        }
    }
    if (auto* rows = qobject_cast<QTreeWidget*>(item(kList))) {
        rows->setHeaderLabels({QStringLiteral("Phone"), QStringLiteral("Connection")});
        rows->addTopLevelItem(
            new QTreeWidgetItem({QStringLiteral("Kavrel K1"), QStringLiteral("USB")}));
        rows->addTopLevelItem(
            new QTreeWidgetItem({QStringLiteral("Kavrel K2"), QStringLiteral("Bluetooth")}));
    }
}

} // namespace ostreltest
