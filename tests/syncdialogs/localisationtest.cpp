// Texts given to a dialog and its controls by their ids.

#include "syncdialogs/base/localisation.h"

#include "ostrel/skin/skinmessages.h"
#include "platform/resources/resourcemodule.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace syncdialogs;

namespace {

// Loads the same language library as the dialog tests, straight from the executable's directory,
// because CLocalisation is given its module by hand and needs no environment.
const platform::ResourceModule* language()
{
    return platform::ResourceModule::load(QCoreApplication::applicationDirPath()
                                          + u"/SyncDialogsTest_eng.zrl"_qs);
}

// Returns the widget it was given, so a control can be made and numbered in one expression.
// Callers cast back to the type they have just created.
QWidget* control(QWidget* control, std::uint32_t id)
{
    ostrel::setControlId(control, id);
    return control;
}

} // namespace

TEST(Localisation, TheDialogAndEachControlTakeTheStringOfTheirIdWhereThereIsOne)
{
    const platform::ResourceModule* module = language();
    ASSERT_NE(module, nullptr);
    QWidget dialog;
    dialog.setWindowTitle(u"template title"_qs);
    auto* ok = static_cast<QPushButton*>(control(new QPushButton(u"o"_qs, &dialog), 1));
    auto* label = static_cast<QLabel*>(control(new QLabel(u"l"_qs, &dialog), 1001));
    // Puts the check box one level deeper, so Localise has to reach controls that are not direct
    // children of the dialog.
    auto* nested = new QWidget(&dialog);
    auto* check = static_cast<QCheckBox*>(control(new QCheckBox(u"c"_qs, nested), 1002));
    // No string has this id, so the label keeps its text, unlike a static text registered with
    // CKavrelDialog, which is emptied in that case.
    auto* unnamed = static_cast<QLabel*>(control(new QLabel(u"kept"_qs, &dialog), 4711));

    CLocalisation before(&dialog, 20516);
    before.Localise(); // no module yet
    EXPECT_EQ(ok->text(), u"o");
    // Without a dialog there is nothing to localise, and the module is refused with 0.
    EXPECT_EQ(CLocalisation(nullptr, 20516).SetResourceInstance(module), 0);

    CLocalisation localisation(&dialog, 20516);
    EXPECT_EQ(localisation.SetResourceInstance(module), 1);
    localisation.Localise();
    EXPECT_EQ(dialog.windowTitle(), u"Test Settings");
    EXPECT_EQ(ok->text(), u"OK");
    EXPECT_EQ(label->text(), u"Label text");
    EXPECT_EQ(check->text(), u"Check text");
    EXPECT_EQ(unnamed->text(), u"kept");

    QWidget untitled;
    untitled.setWindowTitle(u"own title"_qs);
    CLocalisation other(&untitled, 4711);
    other.SetResourceInstance(module);
    other.Localise();
    EXPECT_EQ(untitled.windowTitle(), u"own title");
    // String 1 exists and reads "OK"; the call returns 1 even though there is no control to take
    // it.
    EXPECT_EQ(CLocalisation::SetTextFromString(nullptr, module, 1), 1);
}
