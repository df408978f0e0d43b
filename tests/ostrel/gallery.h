#pragma once

// A dialog of every skinned control, made from a template of the theme, on the skinned frame.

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
#include "ostrel/frame/windowbackground.h"

#include "platform/resources/dialogtemplate.h"

#include <QDialog>

#include <memory>

namespace ostreltest {

/// The pictures that the caller's skins take from the theme.
struct GalleryPictures
{
    std::uint32_t picture = 0;
    ostrel::CZeltBarStaticSkinDef bar;
    ostrel::CZeltAniStaticSkinDef animation;
    ostrel::CZeltButtonSkinDef button = ostrel::CZeltButtonSkin::m_DefaultSkinDef;
    /// None keeps the tab widget's own look.
    std::optional<ostrel::CZeltTabSkinDef> tabs;

    /// The test theme's flat pictures.
    static GalleryPictures flat();
    /// What the suite's theme has.
    static GalleryPictures suite();
};

/// The dialog 20600 of the resource module, every control of it skinned.
class Gallery
{
public:
    enum Id : std::uint32_t {
        kName = 100,
        kPicture = 101,
        kPush = 110,
        kLog = 120,
        kFirst = 121,
        kSecond = 122,
        kOther = 123,
        kCombo = 130,
        kTabs = 140,
        kSteps = 150,
        kList = 160,
        kBar = 170,
        kAnimation = 171,
        kEdit = 180,
        kOk = 1,
        kCancel = 2,
    };
    static const QStringList kTabTitles;

    /// The template's controls, skinned from the theme that `CZeltLib::m_hInstRes` names.
    Gallery(const platform::DialogTemplate& layout, const GalleryPictures& pictures);
    /// The template of the theme's dialog 20600.
    static std::optional<platform::DialogTemplate> layoutOfTheme();
    ~Gallery();

    QDialog& dialog() const { return *m_dialog; }
    QWidget* item(std::uint32_t id) const;

    // The dialog goes last, after the controls that hold its widgets.
    std::unique_ptr<QDialog> m_dialog;
    ostrel::CZeltWindowBackgroundSkin frameSkin;
    ostrel::CZeltStaticBitmapSkin pictureSkin;
    ostrel::CZeltBarStaticSkin barSkin;
    ostrel::CZeltAniStaticSkin animationSkin;
    ostrel::CZeltButtonSkin pushSkin;
    ostrel::CZeltTabSkin tabSkin;
    ostrel::CZeltWindowBackgroundCtrl frame;
    ostrel::CZeltStaticCtrl name;
    ostrel::CZeltStaticCtrl picture;
    ostrel::CZeltButtonCtrl push;
    ostrel::CZeltCheckButtonCtrl log;
    ostrel::CZeltCheckButtonCtrl first;
    ostrel::CZeltCheckButtonCtrl second;
    ostrel::CZeltCheckButtonCtrl other;
    ostrel::CZeltComboBoxCtrl combo;
    ostrel::CZeltTabCtrl tabs;
    ostrel::CZeltStepBarCtrl steps;
    ostrel::CZeltListViewCtrl list;
    ostrel::CZeltBarStaticCtrl bar;
    ostrel::CZeltAniStaticCtrl animation;
    ostrel::CZeltEditCtrl edit;
    ostrel::CZeltCommonButtonCtrl ok;
    ostrel::CZeltCommonButtonCtrl cancel;

private:
    void fillItems();
};

} // namespace ostreltest
