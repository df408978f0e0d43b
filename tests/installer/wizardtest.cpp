/*
 * Runs the installer's wizard inside the test process and checks its pages, its dialogs and the
 * way from page to page. A SetupProgram holds the packages, configuration and skin of a case,
 * Wizard opens a main window on it, and the test presses buttons through Command() and waits for
 * the page it expects. A dialog blocks the call that opens it, so a timer started beforehand
 * examines and answers it. Resources, page factory and step indicator are reached through global
 * functions, so one wizard is gone before the next starts. Some cases run the setup as a separate
 * process instead and read its exit code.
 */
#include "setupprogram.h"
#include "textfiles.h"

#include "installer/config/installerconfig.h"
#include "installer/controls/accessibleobject.h"
#include "installer/controls/alertdlg.h"
#include "installer/controls/editbox.h"
#include "installer/controls/helpwnd.h"
#include "installer/controls/imagebutton.h"
#include "installer/controls/langdlg.h"
#include "installer/controls/listbox.h"
#include "installer/controls/packagecontrol.h"
#include "installer/controls/progressbar.h"
#include "installer/controls/progresscontrol.h"
#include "installer/controls/stepindicator.h"
#include "installer/controls/teasercontrol.h"
#include "installer/controls/webupdatewnd.h"
#include "installer/controls/windowbase.h"
#include "installer/main/installerwnd.h"
#include "installer/pages/installcompletepage.h"
#include "installer/pages/licencepage.h"
#include "installer/pages/maintenancepage.h"
#include "installer/pages/pagefactory.h"
#include "installer/pages/progresspage.h"
#include "installer/pages/selectionpage.h"
#include "installer/pages/startpage.h"
#include "installer/pages/welcomepage.h"
#include "installer/resources/installerresources.h"

#include "styleapi/fonts.h"

#include "support/files.h"
#include "support/httpsserver.h"
#include "support/screenshot.h"
#include "support/surroundings.h"
#include "support/wait.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <utility>

using namespace installer;
using installertest::Package;
using installertest::product;
using installertest::SetupProgram;

namespace {

/// The shipped skin and texts, so that the pages look and read as they ship.
QMap<QString, QByteArray> shippedLook()
{
    // The keys are paths inside the setup and the values are file contents, so a test can add,
    // replace or remove single files before it builds its SetupProgram.
    QMap<QString, QByteArray> files;
    const QString payload = QStringLiteral(SUITE_SETUP_PAYLOAD);
    for (QDirIterator it(payload + "/Installer/Graphic", QDir::Files); it.hasNext();) {
        const QString file = it.next();
        files.insert("Installer/Graphic/" + QFileInfo(file).fileName(), support::readFile(file));
    }
    // The English texts are stored under two names. Hebrew gets them as well, so tests in that
    // language look at mirroring and button order and can still compare with English words.
    const QByteArray texts = support::readFile(payload + "/Installer/Language/Installer_eng.txt");
    files.insert("Installer/Language/Installer_eng-us.txt", texts);
    files.insert("Installer/Language/Installer_heb.txt", texts);
    return files;
}

Package package(int number, const QString& name)
{
    // The number becomes the last group of both codes, filled to twelve digits: 2 gives
    // 000000000002. Different numbers keep the packages of one setup apart, and the same number
    // and name in two setups stand for the same product, which the maintenance tests rely on.
    const QString suffix = QString::number(number).rightJustified(12, '0');
    return {name, product("{11111111-2222-3333-4444-" + suffix + "}",
                          "{AAAAAAAA-BBBB-CCCC-DDDD-" + suffix + "}", name)};
}

/// The control of that identifier, which is its object name.
template<typename Control>
Control* findControl(const QWidget& parent, int controlId)
{
    // The search goes through nested children too, and gives null when none has both the name and
    // the class.
    return parent.findChild<Control*>(QString::number(controlId));
}

/// How many children of `parent` a typed search of Qt's finds, and how many are truly of that
/// class.
template<typename Window>
std::pair<qsizetype, qsizetype> typedAndTrueCounts(const QWidget& parent)
{
    // findChildren goes by Qt's meta-object, dynamic_cast by the C++ type. A class without its own
    // Q_OBJECT shares the meta-object of its base, so the typed search would also return other
    // children of that base and the first number would exceed the second.
    qsizetype trulyOfClass = 0;
    for (QWidget* child : parent.findChildren<QWidget*>())
        trulyOfClass += dynamic_cast<Window*>(child) ? 1 : 0;
    return {parent.findChildren<Window*>().size(), trulyOfClass};
}

/// The main window of one run of the wizard, in this process.
class Wizard
{
public:
    Wizard(const SetupProgram& setup, const QStringList& arguments)
    {
        // The factory must be set before the window exists, as the window's pages come from it.
        // The closed signal is connected before Start(), so a window that closes during its start
        // is noticed too.
        SetPageFactory(&m_factory);
        m_window = std::make_unique<CInstallerWnd>(setup.path(), arguments);
        QObject::connect(m_window.get(), &CInstallerWnd::closed, [this] { m_closed = true; });
        m_window->Start();
    }
    ~Wizard()
    {
        // The window and its pages go first, while the factory is still set. Only then is the
        // global pointer cleared, before the member it points to is destroyed.
        m_window.reset();
        SetPageFactory(nullptr);
    }

    CInstallerWnd& window() { return *m_window; }
    bool closed() const { return m_closed; }

    template<typename Page>
    Page* page(PageKind kind)
    {
        // Looks through the pages that were made, not just those on show, so a test can reach the
        // progress page while another one is in front. The result is null when there is no page of
        // that kind or when it is of another class than the one asked for.
        for (const auto& made : m_window->GetPages()) {
            if (made->Kind() == kind)
                return dynamic_cast<Page*>(made.get());
        }
        return nullptr;
    }

    /// Waits until the page of that kind is the one on show.
    bool waitForPage(PageKind kind)
    {
        return support::waitUntil([&] {
            // The current page is read anew on every poll, because it changes while events are
            // handled. Being current is not enough: the page must also be visible, and as
            // IWizardPage is not a widget type, a cast leads to the widget.
            IWizardPage* current = m_window->GetCurrentPage();
            auto* widget = dynamic_cast<QWidget*>(current);
            return current && current->Kind() == kind && widget && widget->isVisible();
        });
    }

    bool waitUntilClosed()
    {
        return support::waitUntil([this] { return m_closed; }, std::chrono::seconds(60));
    }

private:
    CPageFactory m_factory;
    std::unique_ptr<CInstallerWnd> m_window;
    bool m_closed = false;
};

/// Answers the next message box of the wizard, once it is open, and keeps its text.
class MessageWatch
{
public:
    explicit MessageWatch(int answer, const QString& screenshot = {})
    {
        // Works while the test itself is blocked: the call that opens a message box returns only
        // when the box is answered, and its event loop keeps this timer going. The watch must
        // therefore exist before the button is pressed. It answers every alert it finds until it
        // is destroyed, and the number of messages tells how many there were.
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer, screenshot] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* alert = dynamic_cast<CAlertDlg*>(window);
                if (alert && alert->isVisible()) {
                    // The text is taken before the answer, which ends the box. Since it is
                    // appended first, the pictures are numbered from 1:
                    // "installer-cancel-question-" becomes "installer-cancel-question-1".
                    m_messages.append(alert->Message());
                    if (!screenshot.isEmpty())
                        support::screenshot(*alert,
                                            screenshot + QString::number(m_messages.size()));
                    alert->Command(answer);
                }
            }
        });
        m_timer.start(20);
    }
    const QStringList& messages() const { return m_messages; }

private:
    QTimer m_timer;
    QStringList m_messages;
};

QString text(int id)
{
    QString found;
    GetInstallerResources()->GetText(id, found);
    return found;
}

/// The names that screen readers hear among a page's children.
QStringList spokenTexts(CInstallerPage& page)
{
    QStringList texts;
    const CAccessibleObject* accessible = page.GetAccessibleObject();
    // The index runs over what the page offers to screen readers, not over its child widgets. An
    // entry without an interface is passed over, so the list can be shorter than ChildCount().
    for (int index = 0; index < accessible->ChildCount(); ++index) {
        if (QAccessibleInterface* child = accessible->Child(index))
            texts.append(child->text(QAccessible::Name));
    }
    return texts;
}

} // namespace

TEST(WizardPages, TheSilentLettersShowExactlyTheNamedPages)
{
    const SetupProgram setup({package(1, "Main")}, {}, {}, shippedLook());
    const struct
    {
        const char* letters;
        std::vector<PageKind> shown;
    } cases[] = {
        {"",
         {PageKind::Interruption, PageKind::Welcome, PageKind::Licence, PageKind::Start,
          PageKind::Selection, PageKind::Progress, PageKind::Complete}},
        {"WLRTPF",
         {PageKind::Welcome, PageKind::Licence, PageKind::Start, PageKind::Selection,
          PageKind::Progress, PageKind::Complete}},
        {"IT", {PageKind::Interruption, PageKind::Selection}},
        {"L", {PageKind::Licence}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.letters);
        QStringList arguments{"/TARGET=" + support::root() + "/Apps"};
        // Without letters the option is left out altogether, and then all seven pages are shown.
        if (*test.letters)
            arguments.append(QStringLiteral("/SILENT=") + test.letters);
        Wizard wizard(setup, arguments);
        std::vector<PageKind> shown;
        // Hidden pages are made as well and stay in the list, so the filter is on IsHidden() and
        // not on their presence.
        for (const auto& page : wizard.window().GetPages()) {
            if (!page->IsHidden())
                shown.push_back(page->Kind());
        }
        EXPECT_EQ(shown, test.shown);
    }
}

// Follows the Next button through two pages that hold the user back: the licence until it is
// accepted, and the selection while nothing is ticked. Parts is the package that the add-on list
// leaves out, which makes it a hidden one; so four packages give three shown rows.
TEST(WizardPages, NextWaitsForTheLicenceAndForATickedPackage)
{
    const SetupProgram setup(
        {package(1, "Main"), package(2, "Maps"), package(3, "Tones"), package(4, "Parts")}, {},
        "ADDONPACKAGES=PKG2,PKG3\n", shippedLook());
    Wizard wizard(setup, {"/SILENT=LT", "/TARGET=" + support::root() + "/Apps"});
    ASSERT_TRUE(wizard.waitForPage(PageKind::Licence));
    auto* licence = wizard.page<CLicencePage>(PageKind::Licence);
    EXPECT_EQ(licence->NextButton()->GetState(), kButtonDisabled);
    // Command() goes past the button itself, so this shows that the page refuses to move on too,
    // and not merely that its button is grey.
    licence->Command(kCommandNext);
    EXPECT_EQ(wizard.window().GetCurrentPage(), licence);
    licence->Accept();
    EXPECT_NE(licence->NextButton()->GetState(), kButtonDisabled);
    licence->Decline();
    EXPECT_EQ(licence->NextButton()->GetState(), kButtonDisabled);
    licence->Accept();
    licence->Command(kCommandNext);

    ASSERT_TRUE(wizard.waitForPage(PageKind::Selection));
    auto* selection = wizard.page<CSelectionPage>(PageKind::Selection);
    CPackageControl* control = selection->PackageControl();
    ASSERT_EQ(control->GetShownRowCount(), 3);
    support::screenshot(*selection, "installer-selection-addons");
    CInstallerConfig* config = wizard.window().GetConfig();
    PackageRecord* hidden = nullptr;
    ASSERT_TRUE(config->FindPackage("Parts.msi", hidden));
    EXPECT_EQ(hidden->kind, kHiddenPackage);

    // Unticking the main package unticks its hidden one; ticking it again brings it back.
    const int mainId = control->CheckBoxOf(0)->ControlId();
    // Command() with a box's identifier acts like a click and toggles it. The first call unticks
    // the main package and the second ticks it again, so the state after both is the one before.
    control->Command(mainId);
    EXPECT_FALSE(hidden->selected);
    control->Command(mainId);
    EXPECT_TRUE(hidden->selected);

    // Each box is toggled once, which leaves nothing ticked because all of them are ticked at this
    // point. Rows without a box, such as a hidden package's, give null and are passed over.
    for (int row = 0; row < control->GetRowCount(); ++row) {
        if (CCheckBox* box = control->CheckBoxOf(row))
            control->Command(box->ControlId());
    }
    EXPECT_TRUE(control->HasNoSelection());
    EXPECT_EQ(selection->NextButton()->GetState(), kButtonDisabled);
    support::screenshot(*selection, "installer-selection-nothing-ticked");
    selection->Command(kCommandNext);
    EXPECT_EQ(wizard.window().GetCurrentPage(), selection);

    // A single add-on is enough to enable Next, even with the main package left out.
    control->Command(control->CheckBoxOf(2)->ControlId());
    EXPECT_FALSE(control->HasNoSelection());
    EXPECT_EQ(selection->NextButton()->GetState(), kButtonHighlighted);
    EXPECT_TRUE(control->PackageOf(2)->selected);
    EXPECT_FALSE(control->PackageOf(0)->selected);
}

// Uses ten packages, the main one and nine add-ons, because the page has no room for so many rows.
// First the selection list scrolls after the keyboard focus, then the progress list scrolls to the
// package that is running.
TEST(WizardPages, ALongPackageListScrollsToTheRowThatTakesTheFocus)
{
    QList<Package> packages{package(1, "Main")};
    QStringList addOns;
    for (int number = 2; number <= 10; ++number) {
        packages.append(package(number, QStringLiteral("Extra%1").arg(number)));
        addOns.append(QStringLiteral("PKG%1").arg(number));
    }
    const SetupProgram setup(packages, {}, "ADDONPACKAGES=" + addOns.join(u',') + "\n",
                             shippedLook());
    Wizard wizard(setup, {"/SILENT=T", "/TARGET=" + support::root() + "/Apps"});
    ASSERT_TRUE(wizard.waitForPage(PageKind::Selection));
    auto* selection = wizard.page<CSelectionPage>(PageKind::Selection);
    CPackageControl* control = selection->PackageControl();
    support::screenshot(*selection, "installer-selection-scrolling");
    ASSERT_TRUE(control->IsScrollBarShown());
    EXPECT_EQ(control->GetTopRow(), 0);
    const int last = control->GetShownRowCount() - 1;
    // The last row has to begin out of view, or the scrolling checked below would prove nothing.
    ASSERT_GT(control->RowArea(last).bottom(), control->height());

    // Tab reaching the last box brings its whole row into view.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    // The event is sent to the box directly with Tab as its reason, so the test does not depend on
    // the window being active or on the boxes before it.
    QCoreApplication::sendEvent(control->CheckBoxOf(last), &focusIn);
    EXPECT_GT(control->GetTopRow(), 0);
    EXPECT_LE(control->RowArea(last).bottom(), control->height());
    support::screenshot(*selection, "installer-selection-scrolled");

    // The progress list scrolls too: the package that runs brings its row to the top.
    auto* progress = wizard.page<CProgressPage>(PageKind::Progress);
    // The progress page is not on show here. Its list is therefore filled and laid out by hand
    // before it is asked whether it needs to scroll.
    progress->ShowPackageList(1, 0);
    CProgressControl* list = progress->List();
    list->LayOut();
    ASSERT_TRUE(list->NeedsScroll());
    PackageRecord* extra = nullptr;
    ASSERT_TRUE(wizard.window().GetConfig()->FindPackage("Extra8.msi", extra));
    // PackageStarted takes the package's index in the configuration, which need not be its row in
    // the list. The check below goes back from the top row to the package for the same reason.
    const int index = wizard.window().GetConfig()->IndexOf(extra);
    progress->PackageStarted(index, 0, {});
    progress->PackageStarted(index, 0, {});
    EXPECT_EQ(list->PackageOf(list->GetTopRow()), extra);
    support::screenshot(*progress, "installer-progress-scrolled");
}

// Maps comes in 1031 and 2057 only. The row of a package that lacks the installer's language gets
// a box to choose from, while Main's row has none.
TEST(WizardPages, APackageWithoutTheInstallerLanguageGetsALanguageBoxInTheFallbackOrder)
{
    Package maps = package(2, "Maps");
    maps.languages = "1031,2057";
    const SetupProgram setup({package(1, "Main"), maps}, {}, "ADDONPACKAGES=PKG2\n", shippedLook());
    // The installer runs in 1033, which Maps lacks: 2057 comes before its first language.
    Wizard wizard(setup, {"/SILENT=T", "/TARGET=" + support::root() + "/Apps"});
    ASSERT_TRUE(wizard.waitForPage(PageKind::Selection));
    CPackageControl* control = wizard.page<CSelectionPage>(PageKind::Selection)->PackageControl();
    EXPECT_EQ(control->LanguageBoxOf(0), nullptr);
    CInstallerComboBox* box = control->LanguageBoxOf(1);
    ASSERT_NE(box, nullptr);
    // 2057 is chosen although 1031 stands first in the package's list, so the result comes from
    // the fallback order and not from the position.
    EXPECT_EQ(control->PackageOf(1)->chosenLanguage, 2057);
    // A name of more than 21 characters keeps its first 20 and ".)".
    EXPECT_EQ(box->CurrentText(), "English (United King.)");
    support::screenshot(*wizard.page<CSelectionPage>(PageKind::Selection),
                        "installer-selection-language-box");
    box->ShowList(-1);
    support::screenshot(*box->List(), "installer-language-list");
    // Row 0 is 1031, the first language the package names. The list is hidden and the waiting
    // events are handled before the package is read, since the choice is passed on when the list
    // closes.
    box->List()->Select(0);
    box->List()->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(control->PackageOf(1)->chosenLanguage, 1031);
}

// The step indicator is reached through a global function. It must be there with at least one step
// while the wizard lives, and be null again once the wizard is destroyed, so that later code finds
// no pointer to a window that is gone.
TEST(WizardPages, TheStepIndicatorBelongsToItsWindow)
{
    const SetupProgram setup({package(1, "Main")}, {}, {}, shippedLook());
    auto wizard = std::make_unique<Wizard>(
        setup, QStringList{"/SILENT=T", "/TARGET=" + support::root() + "/Apps"});
    ASSERT_TRUE(wizard->waitForPage(PageKind::Selection));
    ASSERT_NE(GetStepIndicator(), nullptr);
    EXPECT_GT(GetStepIndicator()->GetCount(), 0);
    wizard.reset();
    EXPECT_EQ(GetStepIndicator(), nullptr);
}

TEST(WizardPages, AFontOfTheLanguageIsAFileAndAFaceOrTheDefaultOne)
{
    // The three cases are no font section, a face without a file, and a face with its file. A face
    // name alone is not enough and leaves the default face; only with both does the named face
    // come into use.
    struct Case
    {
        const char* font;
        const char* file;
        const char* face;
    };
    const Case cases[] = {
        {"", "KavrelText-SemiBold.ttf", "Kavrel Text SemiBold"},
        {"TYPEFACENAME=Kavrel World\n", "KavrelText-SemiBold.ttf", "Kavrel Text SemiBold"},
        {"TYPEFACENAME=Kavrel World\nFILE=KavrelText-SemiBold.ttf\n", "KavrelText-SemiBold.ttf",
         "Kavrel World"},
    };
    styleapi::installFontSubstitutions(); // as the program does first
    {
        // Maintenance chooses no language, and its pages still take the language's font.
        const SetupProgram setup(
            {package(1, "Main")},
            "[FONT 1]\nTYPEFACENAME=Kavrel World\nFILE=KavrelText-SemiBold.ttf\n", {},
            shippedLook());
        Wizard wizard(setup, {"/MAINTENANCE", "/SILENT=M"});
        EXPECT_EQ(wizard.window().GetMode(), kModeMaintenance);
        // Asks for the face that the pages use, after a start in maintenance mode. The block ends
        // this wizard before the loop below starts its own.
        EXPECT_EQ(GetUiFaceName().toStdString(), "Kavrel World");
    }
    for (const Case& test : cases) {
        SCOPED_TRACE(test.font);
        // An empty case gets no section at all, so it tests a configuration without fonts and not
        // one with an empty font section.
        const QString font = *test.font ? QStringLiteral("[FONT 1]\n") + test.font : QString();
        const SetupProgram setup({package(1, "Main")}, font, {}, shippedLook());
        const Wizard wizard(setup, {"/SILENT=T", "/TARGET=" + support::root() + "/Apps"});
        EXPECT_TRUE(GetInstallerResources()->IsFontInstalled(test.file, test.face));
    }
}

// The pixel in the middle of the list's bottom edge must have the colour of the one at its top
// edge. The last language is selected, so if its row reached over the border, the selection's
// colour would show at the bottom instead.
TEST(WizardPages, TheLanguageListShowsItsLastLanguageInsideItsBorder)
{
    const SetupProgram setup({package(1, "Main")}, {}, "LANGUAGES=2057,1033\n", shippedLook());
    QImage shown;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = dynamic_cast<CLangDlg*>(window);
            if (!dialog || !dialog->isVisible())
                continue;
            CInstallerComboBox* box = dialog->ComboBox();
            // The work is spread over two ticks: the first selects the last language and opens the
            // list, and a later one, which finds the list open, takes the picture and closes list
            // and dialog. Opening and grabbing in one tick would leave no events in between for
            // the list to be laid out and drawn.
            if (!box->List()->isVisible()) {
                // The last language is the one chosen, drawn in the selection's colour.
                box->Select(box->List()->GetCount() - 1);
                box->ShowList(-1);
                return;
            }
            shown = box->List()->grab().toImage();
            box->List()->hide();
            dialog->Command(2);
        }
    });
    // Without a screen the wizard asks for no language: the dialog is shown here as it shows it.
    Wizard wizard(setup, {"/SILENT=R", "/TARGET=" + support::root() + "/Apps"});
    // The wizard is here for its configuration and resources, which the dialog made below uses.
    // The start page shows that both are ready.
    ASSERT_TRUE(wizard.waitForPage(PageKind::Start));
    CLangDlg dialog(wizard.window().GetConfig(), 2057, false);
    // Must run before Show(), which returns only after the timer's Command(2) has ended the
    // dialog.
    look.start(50);
    dialog.Show(nullptr, "Choose the language.", "Main", 1);
    ASSERT_FALSE(shown.isNull()) << "no language list";
    const int x = shown.width() / 2;
    EXPECT_EQ(shown.pixel(x, shown.height() - 1), shown.pixel(x, 0));
}

// Destroys the wizard in the one state where a list's window is still open above the page. The
// order of destruction is what matters here, so the list must really be visible before the wizard
// goes.
TEST(WizardPages, TheWizardClosesWhileALanguageListIsOpen)
{
    Package maps = package(2, "Maps");
    maps.languages = "1031,2057";
    const SetupProgram setup({package(1, "Main"), maps}, {}, "ADDONPACKAGES=PKG2\n", shippedLook());
    auto wizard = std::make_unique<Wizard>(
        setup, QStringList{"/SILENT=T", "/TARGET=" + support::root() + "/Apps"});
    ASSERT_TRUE(wizard->waitForPage(PageKind::Selection));
    CPackageControl* control = wizard->page<CSelectionPage>(PageKind::Selection)->PackageControl();
    CInstallerComboBox* box = control->LanguageBoxOf(1);
    ASSERT_NE(box, nullptr);
    box->ShowList(-1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(box->List()->isVisible());
    // The list closes as its box goes, after the page's own members; under the address sanitizer
    // or valgrind a page that still watched the list showed a use after free here.
    wizard.reset();
    // Handles what the destruction left in the queue, so that a late event for an object that is
    // gone would surface within this test and not in the next.
    QCoreApplication::processEvents();
}

// Tries three folders that the start page must turn down and then one it takes. Each refusal has
// to bring exactly one message, with the right text, and leave the page where it is.
TEST(WizardPages, TheDestinationIsCheckedAndARefusedFolderKeepsThePage)
{
    const SetupProgram setup({package(1, "Main")}, {}, {}, shippedLook());
    Wizard wizard(setup, {"/SILENT=R", "/TARGET=" + support::root() + "/Apps"});
    ASSERT_TRUE(wizard.waitForPage(PageKind::Start));
    auto* start = wizard.page<CStartPage>(PageKind::Start);
    const MessageWatch watch(kAnswerOk, "installer-destination-refused-");
    // A question mark in the name has a message of its own, 20125. A folder on a memory file
    // system and an empty name share 20262.
    const struct
    {
        QString folder;
        int textId;
    } refused[] = {
        {support::root() + "/what?", 20125},
        {"/dev/shm/Kavrel", 20262},
        {"", 20262},
    };
    for (const auto& test : refused) {
        // On a machine where /dev/shm is missing or is no tmpfs, this folder would not be refused
        // for that reason, so the case is left out.
        if (test.folder.startsWith("/dev/shm")
            && QStorageInfo("/dev/shm").fileSystemType() != "tmpfs")
            continue;
        SCOPED_TRACE(test.folder.toStdString());
        const qsizetype before = watch.messages().size();
        start->FolderEdit()->SetText(test.folder);
        start->Command(kCommandNext);
        // Command() has returned, so the box has been shown and answered by now. The comparison
        // with the count before catches a missing message as well as a second one.
        ASSERT_EQ(watch.messages().size(), before + 1);
        // The resource text may hold a placeholder that the message has filled in. section() keeps
        // what stands before the first '%', and that part must begin the message.
        EXPECT_TRUE(watch.messages().back().startsWith(text(test.textId).section('%', 0, 0)))
            << watch.messages().back().toStdString();
        EXPECT_EQ(wizard.window().GetCurrentPage(), start);
    }
    // A good folder is taken over as the wizard's target. The watch is still alive, but no message
    // is expected here.
    start->FolderEdit()->SetText(support::root() + "/Chosen");
    start->Command(kCommandNext);
    EXPECT_EQ(wizard.window().GetTargetFolder(), support::root() + "/Chosen");
}

// A relative path makes the start page show a message, whose picture is then compared at three
// heights along the left and right edges. The frame is put together from pieces, so a piece
// without its border would show as another colour.
TEST(WizardPages, AMessagesFrameRunsDownBothSidesOfIt)
{
    const SetupProgram setup({package(1, "Main")}, {}, {}, shippedLook());
    Wizard wizard(setup, {"/SILENT=R", "/TARGET=" + support::root() + "/Apps"});
    ASSERT_TRUE(wizard.waitForPage(PageKind::Start));
    auto* start = wizard.page<CStartPage>(PageKind::Start);
    start->FolderEdit()->SetText("a folder that is not a whole path");

    QImage shown;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* alert = dynamic_cast<CAlertDlg*>(window);
            if (alert && alert->isVisible()) {
                // The picture is taken before the answer, as the box is gone afterwards. The
                // variable outside the lambda keeps it for the checks, which run once Command()
                // has returned.
                shown = alert->grab().toImage();
                alert->Command(kAnswerOk);
            }
        }
    });
    look.start(20);
    start->Command(kCommandNext);
    ASSERT_FALSE(shown.isNull()) << "no message";
    // The band of the caption, the stretched middle and the bottom: each piece's edge.
    const int topPiece = 45;
    const int bottomPiece = shown.height() - 30;
    // For a box 200 pixels high this gives (56 + 200 - 71) / 2 = 92, between the caption's sample
    // at 45 and the bottom one at 170. The two ASSERTs keep the three samples in that order: below
    // a height of 107 the middle would no longer lie under 45.
    const int middle = (56 + shown.height() - 71) / 2;
    ASSERT_LT(topPiece, middle);
    ASSERT_LT(middle, bottomPiece);
    for (const int x : {0, shown.width() - 1}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(shown.pixel(x, middle), shown.pixel(x, topPiece));
        EXPECT_EQ(shown.pixel(x, bottomPiece), shown.pixel(x, topPiece));
    }
}

// Puts a long folder into the field, once left to right and once in Hebrew, and checks that the
// text fits and that field and button stand on one line without touching. Both languages are
// needed because mirroring swaps the places of the two.
TEST(WizardPages, TheFolderFieldShowsAProgramsFolderWholeBesideItsBrowseButton)
{
    // As long as a user's programs folder on this system, which the field once showed cut.
    const QString folder = "/home/a-longer-name/.local/share/kavrel/programs/Kavrel Suite";
    for (const QString language : {"1033", "1037"}) {
        SCOPED_TRACE(language.toStdString());
        const SetupProgram setup({package(1, "Main")}, {}, "LANGUAGES=1033,1037\n", shippedLook());
        Wizard wizard(setup,
                      {"/SILENT=R", "/LANG=" + language, "/TARGET=" + support::root() + "/Apps"});
        ASSERT_TRUE(wizard.waitForPage(PageKind::Start));
        auto* start = wizard.page<CStartPage>(PageKind::Start);
        start->FolderEdit()->SetText(folder);
        const QLineEdit* field = start->FolderEdit()->Edit();
        // The text's width is measured in the field's own font, with 8 pixels added for what the
        // field keeps free around it.
        EXPECT_LT(field->fontMetrics().horizontalAdvance(folder) + 8, field->width());

        const QRect fieldPlace = start->FolderEdit()->geometry();
        const auto* browse = findControl<CImageButton>(*start, 110);
        ASSERT_NE(browse, nullptr);
        const QRect browsePlace = browse->geometry();
        EXPECT_FALSE(fieldPlace.intersects(browsePlace));
        EXPECT_EQ(browsePlace.center().y(), fieldPlace.center().y());
        // The rectangle around both controls is checked against margins of 38 pixels. Which of the
        // two stands on the left depends on the language, so neither is tested alone.
        const QRect line = fieldPlace.united(browsePlace);
        EXPECT_GE(line.left(), 38);
        EXPECT_LE(line.right(), start->width() - 38);
        support::screenshot(*start, "installer-destination-" + language);
    }
}

// Compares, for four classes, how many children Qt's typed search finds with how many a
// dynamic_cast confirms. The two agree only if each class has its own meta-object, and the other
// tests' findChild calls depend on that.
TEST(WizardPages, ATypedSearchFindsOnlyWindowsOfThatClass)
{
    const SetupProgram setup({package(1, "Main")}, {}, {}, shippedLook());
    Wizard wizard(setup, {"/SILENT=R", "/TARGET=" + support::root() + "/Apps"});
    ASSERT_TRUE(wizard.waitForPage(PageKind::Start));
    auto* start = wizard.page<CStartPage>(PageKind::Start);
    const std::pair<const char*, std::pair<qsizetype, qsizetype>> counts[] = {
        {"CWindowBase", typedAndTrueCounts<CWindowBase>(*start)},
        {"CImageButton", typedAndTrueCounts<CImageButton>(*start)},
        {"CEditBox", typedAndTrueCounts<CEditBox>(*start)},
        {"CHelpWnd", typedAndTrueCounts<CHelpWnd>(*start)},
    };
    for (const auto& [className, typedAndTrue] : counts)
        EXPECT_EQ(typedAndTrue.first, typedAndTrue.second) << className;
    // The start page has buttons, so this pair is more than a comparison of zero with zero.
    EXPECT_GT(counts[1].second.second, 0);

    // The field of the folder is a line edit inside an edit box, and is not taken for either.
    QLineEdit* field = start->FolderEdit()->Edit();
    // The inner line edit is Qt's own class, so a cast to the installer's window base must give
    // null. Its parent is the edit box that the page handed out.
    EXPECT_EQ(qobject_cast<CWindowBase*>(field), nullptr);
    EXPECT_EQ(qobject_cast<CEditBox*>(field->parentWidget()), start->FolderEdit());
    EXPECT_EQ(qobject_cast<CInstallerPage*>(start), start);
    EXPECT_STREQ(start->metaObject()->className(), "installer::CStartPage");
}

// Opens the folder browser with the button 110 and compares the width its date column and its list
// of places need with the width they get. The browser is modal, so the timer measures and closes
// it while Command() waits.
TEST(WizardPages, TheFolderBrowserShowsItsPlacesAndItsFoldersDatesWhole)
{
    const QString parent = support::root() + "/Choices";
    // Gives the browser a folder to list beside the target, since the timer waits until there is a
    // row to measure.
    ASSERT_TRUE(QDir().mkpath(parent + "/Programs of mine"));
    const SetupProgram setup({package(1, "Main")}, {}, {}, shippedLook());
    Wizard wizard(setup, {"/SILENT=R", "/TARGET=" + parent + "/Kavrel"});
    ASSERT_TRUE(wizard.waitForPage(PageKind::Start));
    auto* start = wizard.page<CStartPage>(PageKind::Start);

    // The widths that the dates and the places' names need, and those they are given.
    int datesNeed = 0;
    int datesGet = 0;
    int placesNeed = 0;
    int placesGet = 0;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* browser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* view = browser ? browser->findChild<QTreeView*>() : nullptr;
        auto* places = browser ? browser->findChild<QListView*>("sidebar") : nullptr;
        // The browser fills its view some time after it opens. Until there are rows the tick does
        // nothing and the next one tries again.
        if (!view || !places || !view->model() || view->model()->rowCount(view->rootIndex()) == 0)
            return;
        // Qt's file system model has the columns name, size, type and date of change, counted from
        // 0.
        constexpr int kDateColumn = 3;
        // QTreeView makes sizeHintForColumn protected, while its base class has it public. The
        // cast makes the call possible, and as the function is virtual the tree's own version
        // still runs.
        datesNeed = static_cast<QAbstractItemView*>(view)->sizeHintForColumn(kDateColumn);
        datesGet = view->header()->sectionSize(kDateColumn);
        placesNeed = places->sizeHintForColumn(0);
        placesGet = places->viewport()->width();
        support::screenshot(*browser, "installer-folder-browser");
        browser->reject();
    });
    look.start(50);
    start->Command(110);
    // A zero means that no tick got as far as measuring. The two comparisons below would then hold
    // without having tested anything.
    EXPECT_GT(datesNeed, 0) << "the browser showed no folder";
    EXPECT_GE(datesGet, datesNeed);
    EXPECT_GE(placesGet, placesNeed);
}

// Holds an external package in the middle of its installation to see that the wizard refuses the
// end of the session meanwhile. The package is a script that sleeps until the file "go" exists, so
// the test decides how long the state lasts and does not depend on timing.
TEST(WizardPages, TheSessionStaysWhileAnExternalPackageInstallsAndItsEndNeedsARestart)
{
    const QString go = support::root() + "/go";
    QMap<QString, QByteArray> files = shippedLook();
    files.insert("Packages/Waiter/Setup/wait.sh",
                 "#!/bin/sh\nwhile [ ! -e '" + go.toUtf8() + "' ]; do sleep 0.05; done\n");
    const SetupProgram setup(
        {package(1, "Main")},
        "[PKG 9]\nPACKAGENAME=wait.sh\nPACKAGETYPE=EXE\nPACKAGEDIRECTORY=Waiter\n"
        "EXETIMEOUT=60000\n",
        "THIRDPARTYPACKAGES=PKG9\n", files);
    // With the letters T and F the selection and the last page are shown. The progress page is
    // hidden, so the running package is recognised through IsExternalRunning().
    Wizard wizard(setup, {"/SILENT=TF", "/TARGET=" + support::root() + "/Apps"});
    ASSERT_TRUE(wizard.waitForPage(PageKind::Selection));
    EXPECT_TRUE(wizard.window().QueryEndSession());

    wizard.page<CSelectionPage>(PageKind::Selection)->Command(kCommandNext);
    ASSERT_TRUE(support::waitUntil([&] { return wizard.window().IsExternalRunning(); }));
    EXPECT_FALSE(wizard.window().QueryEndSession());
    // The need for a restart is there while the external package runs, and it stays: the last
    // check finds it again after the window has closed with exit code 0.
    EXPECT_TRUE(wizard.window().IsRebootNeeded());

    // Once the package's own installation has ended, the session may end again.
    support::writeFile(go, {});
    ASSERT_TRUE(wizard.waitForPage(PageKind::Complete));
    EXPECT_TRUE(wizard.window().QueryEndSession());
    dynamic_cast<CInstallerPage*>(wizard.window().GetCurrentPage())->Command(kCommandCancel);
    ASSERT_TRUE(wizard.waitUntilClosed());
    EXPECT_EQ(wizard.window().GetExitCode(), 0);
    EXPECT_TRUE(wizard.window().IsRebootNeeded());
}

// Reports the start of three packages one after the other and expects each row to finish at 100
// percent. A report that went to the wrong row would leave another one behind.
TEST(WizardPages, EachThirdPartyPackageReportsToItsOwnRow)
{
    const SetupProgram setup({package(1, "Main"), package(2, "Viewer"), package(3, "Player")}, {},
                             "THIRDPARTYPACKAGES=PKG2,PKG3\n", shippedLook());
    Wizard wizard(setup, {"/SILENT=T", "/TARGET=" + support::root() + "/Apps"});
    ASSERT_TRUE(wizard.waitForPage(PageKind::Selection));
    auto* progress = wizard.page<CProgressPage>(PageKind::Progress);
    CInstallerConfig* config = wizard.window().GetConfig();
    PackageRecord* viewer = nullptr;
    PackageRecord* player = nullptr;
    ASSERT_TRUE(config->FindPackage("Viewer.msi", viewer));
    ASSERT_TRUE(config->FindPackage("Player.msi", player));
    // With their product codes emptied, the two third-party packages are alike in that field. The
    // rows must then be told apart by something else than the code.
    viewer->productCode.clear();
    player->productCode.clear();
    progress->ShowPackageList(1, 0);
    CProgressControl* list = progress->List();
    ASSERT_EQ(list->GetRowCount(), 3);
    progress->PackageStarted(0, 3, {});
    progress->PackageStarted(config->IndexOf(viewer), 3, {});
    progress->PackageStarted(config->IndexOf(player), 3, {});
    // Index 3 is one past the last of the three packages. Starting a package completes the one
    // before, so this last call is what completes the third row.
    progress->PackageStarted(3, 3, {});
    support::screenshot(*progress, "installer-progress-third-party");
    for (int row = 0; row < list->GetRowCount(); ++row) {
        SCOPED_TRACE(list->NameOf(row).toStdString());
        EXPECT_EQ(list->LastPercentOf(row), 100);
    }
    // A third-party package has a note in its row in place of a bar.
    EXPECT_FALSE(list->NoteOf(1).isEmpty());
    EXPECT_EQ(list->BarOf(1), nullptr);
}

// Draws one running package and searches the picture for the percentage beside its bar. The
// position is measured from the pixels that are really drawn, so the font's own spacing counts as
// well.
TEST(WizardPages, APackagesPercentageStandsApartFromItsBarAndLevelWithIt)
{
    const SetupProgram setup({package(1, "Main")}, {}, {}, shippedLook());
    Wizard wizard(setup, {"/SILENT=T", "/TARGET=" + support::root() + "/Apps"});
    ASSERT_TRUE(wizard.waitForPage(PageKind::Selection));
    auto* progress = wizard.page<CProgressPage>(PageKind::Progress);
    progress->ShowPackageList(1, 0);
    CProgressControl* list = progress->List();
    ASSERT_EQ(list->GetRowCount(), 1);
    progress->SetCurrentPackage(0);
    progress->PackageStarted(0, 1, {});
    progress->SetRange(1000);
    // With a range of 1000, position 470 gives the 47 percent that is checked next.
    progress->SetPosition(470, true);
    ASSERT_EQ(list->LastPercentOf(0), 47);

    const QImage shown = list->grab().toImage();
    const QRect bar = list->BarOf(0)->geometry();
    // Two pixels right of the bar and six above it is a place that the text should leave free, so
    // its colour serves as the background to compare with.
    const QRgb background = shown.pixel(bar.right() + 2, bar.top() - 6);
    // The columns right of the bar where the text shows, and its highest and lowest ink.
    int firstInk = -1;
    int top = shown.height();
    int bottom = -1;
    // Reads the columns from left to right, so the first pixel that differs is the text's left
    // edge. QRect's right() is the last column inside the bar, hence the start at one more. The
    // loop stops at the picture's edge or after 59 columns.
    for (int x = bar.right() + 1; x < std::min(shown.width(), bar.right() + 60); ++x) {
        for (int y = bar.top() - 8; y <= bar.bottom() + 8; ++y) {
            if (shown.pixel(x, y) == background)
                continue;
            if (firstInk < 0)
                firstInk = x;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    support::screenshot(*progress, "installer-progress-percentage");
    ASSERT_GE(firstInk, 0) << "no percentage beside the bar";
    // With the bar's last column at 200 the text may begin at 208, which leaves the seven columns
    // 201 to 207 empty.
    EXPECT_GE(firstInk - bar.right(), 8);
    // The middle between the highest and lowest ink may be one pixel off the bar's centre, as both
    // are rounded to whole pixels.
    EXPECT_LE(std::abs((top + bottom) / 2 - bar.center().y()), 1);
}

// Sends one real key press and three that are marked as repeats, as a held key gives them. The
// shown pages are welcome, start and selection, so a repeat that counted would carry the wizard
// past the start page.
TEST(WizardPages, AHeldAltAndArrowMovesOnePage)
{
    const SetupProgram setup({package(1, "Main")}, {}, {}, shippedLook());
    Wizard wizard(setup, {"/SILENT=WRT", "/TARGET=" + support::root() + "/Apps"});
    ASSERT_TRUE(wizard.waitForPage(PageKind::Welcome));
    auto* welcome = dynamic_cast<CInstallerPage*>(wizard.window().GetCurrentPage());
    for (const bool repeated : {false, true, true, true}) {
        QKeyEvent altRight(QEvent::KeyPress, Qt::Key_Right, Qt::AltModifier, QString(), repeated);
        QCoreApplication::sendEvent(welcome, &altRight);
    }
    ASSERT_TRUE(wizard.waitForPage(PageKind::Start));
    // The start page may be reached before the last event has had its effect. Handling what is
    // pending first makes a second move visible to the check.
    support::processPendingEvents();
    EXPECT_EQ(wizard.window().GetCurrentPage()->Kind(), PageKind::Start);
}

// Hebrew turns the layout round: Back stands to the right of Next, and Cancel to the left of it.
// The arrow keys follow the direction of reading, so the left arrow goes forward here.
TEST(WizardPages, HebrewMirrorsThePagesAndSwapsBackAndNext)
{
    const SetupProgram setup({package(1, "Main")}, {}, "LANGUAGES=1033,1037\n", shippedLook());
    Wizard wizard(setup, {"/SILENT=W", "/LANG=1037", "/TARGET=" + support::root() + "/Apps"});
    ASSERT_TRUE(wizard.waitForPage(PageKind::Welcome));
    auto* welcome = dynamic_cast<CInstallerPage*>(wizard.window().GetCurrentPage());
    EXPECT_EQ(welcome->layoutDirection(), Qt::RightToLeft);
    EXPECT_GT(welcome->BackButton()->x(), welcome->NextButton()->x());
    EXPECT_LT(welcome->CancelButton()->x(), welcome->NextButton()->x());
    support::screenshot(*welcome, "installer-welcome-hebrew");
    // Right to left, Alt+Left means Next.
    QKeyEvent altLeft(QEvent::KeyPress, Qt::Key_Left, Qt::AltModifier);
    QCoreApplication::sendEvent(welcome, &altLeft);
    EXPECT_TRUE(support::waitUntil([&] { return wizard.window().GetCurrentPage() != welcome; }));
}

// Goes through all pages as a screen reader would, then draws each one and asks the resources
// which texts and pictures they could not find. No letters are given, so that no page is hidden,
// and the help links and the add-on bring in controls that a plain setup would not have.
TEST(WizardPages, EveryButtonHasANameAndEveryIdIsShipped)
{
    const SetupProgram setup({package(1, "Main"), package(2, "Maps")}, {},
                             "ADDONPACKAGES=PKG2\nHELPLINKFAQ=https://www.kavrel.example/faq\n",
                             shippedLook());
    Wizard wizard(setup, {"/TARGET=" + support::root() + "/Apps"});
    ASSERT_TRUE(wizard.waitForPage(PageKind::Welcome));
    auto* first = dynamic_cast<CInstallerPage*>(wizard.window().GetCurrentPage());
    first->Command(kCommandHelp);
    // Whether the help is shown is a static state, shared by all pages. It has to be cleared again
    // before the other pages are looked at.
    EXPECT_TRUE(CInstallerPage::IsHelpShown());
    support::screenshot(*first, "installer-help");
    first->Command(kCommandHelpClosed);
    EXPECT_FALSE(CInstallerPage::IsHelpShown());
    for (const auto& page : wizard.window().GetPages()) {
        auto* widget = dynamic_cast<CInstallerPage*>(page.get());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        SCOPED_TRACE(widget->Name().toStdString());
        ASSERT_NE(accessible, nullptr);
        // Every button that screen readers are to find has a name; the scroll buttons of the
        // lists are hidden from them.
        for (QWidget* child : widget->findChildren<QWidget*>()) {
            auto* button = dynamic_cast<CImageButton*>(child);
            if (!button)
                continue;
            QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(button);
            // A button that is hidden from screen readers needs neither a name nor a tool tip.
            if (spoken->state().invisible)
                continue;
            EXPECT_FALSE(spoken->text(QAccessible::Name).isEmpty())
                << button->objectName().toStdString();
            EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
        }
        // The number of children and the children themselves come from separate calls, so each
        // index below the count is tried.
        for (int child = 0; child < accessible->childCount(); ++child)
            ASSERT_NE(accessible->child(child), nullptr) << "child " << child;
    }
    // A walk through every page asks for every text and picture that the pages draw.
    for (const auto& page : wizard.window().GetPages()) {
        auto* widget = dynamic_cast<CInstallerPage*>(page.get());
        // The picture is not the only purpose: drawing the page makes it ask for its resources,
        // and those that are missing are noted for the checks below.
        support::screenshot(*widget, "installer-page-" + widget->Name());
    }
    // A copy, so that taking the optional text out leaves the resources' own record as it was.
    std::set<int> missingTexts = GetInstallerResources()->GetMissingTexts();
    missingTexts.erase(20310); // the licence's optional link target
    EXPECT_EQ(missingTexts, std::set<int>());
    EXPECT_EQ(GetInstallerResources()->GetMissingImages(), std::set<int>());
}

// Works the help panel with keys alone: F1 opens it, the arrow and Space follow a link, and Escape
// closes it. While it is open the page's Cancel button is disabled, and it must be usable again
// afterwards.
TEST(WizardPages, TheHelpPanelIsWorkedWithTheKeyboard)
{
    const SetupProgram setup({package(1, "Main")}, {},
                             "HELPLINKUSERGUIDE=https://www.kavrel.example/guide\n"
                             "HELPLINKFAQ=https://www.kavrel.example/faq\n",
                             shippedLook());
    Wizard wizard(setup, {"/TARGET=" + support::root() + "/Apps"});
    ASSERT_TRUE(wizard.waitForPage(PageKind::Welcome));
    auto* page = dynamic_cast<CInstallerPage*>(wizard.window().GetCurrentPage());
    auto* help = page->findChild<CHelpWnd*>();
    ASSERT_NE(help, nullptr);
    // Sends the press and the release, because a control may act on either of them.
    const auto press = [](QWidget* target, int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &up);
    };

    press(page, Qt::Key_F1);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(page->CancelButton()->GetState(), kButtonDisabled);
    // The arrows move from the user guide to the questions, Space opens the focused link.
    press(help, Qt::Key_Down);
    press(help, Qt::Key_Space);
    // Opened links are written to this file in the test's folder, so the link can be checked
    // without a browser. Finding the second address and not the first shows that the arrow moved
    // the focus before Space was pressed.
    const QString actions = support::root() + "/actions.jsonl";
    EXPECT_TRUE(support::readFile(actions).contains("kavrel.example/faq"));
    EXPECT_FALSE(support::readFile(actions).contains("kavrel.example/guide"));
    press(help, Qt::Key_Escape);
    // The panel's closing is waited for, as it need not be finished when the Escape key has been
    // handled.
    ASSERT_TRUE(support::waitUntil([] { return !CInstallerPage::IsHelpShown(); }));
    EXPECT_FALSE(help->isVisible());
    EXPECT_NE(page->CancelButton()->GetState(), kButtonDisabled);
}

// Runs the setup as its own process without a user to answer, in situations it cannot solve: a
// target in memory, a disk that is too small and a folder name it does not accept. Each run has to
// return by itself with an exit code other than 0 and leave nothing installed.
TEST(WizardPages, ASilentRunThatCannotGoOnEndsAsFailedInsteadOfWaiting)
{
    const SetupProgram roomy({package(1, "Main")});
    // A folder on a memory file system cannot take the installation. The folder is this run's
    // own: every run on the machine shares /dev/shm.
    const QTemporaryDir memory(QStringLiteral("/dev/shm/kavrel-XXXXXX"));
    // Left out where /dev/shm cannot be written or is another kind of file system, because there
    // the target would be a permitted one.
    if (memory.isValid() && QStorageInfo(memory.path()).fileSystemType() == "tmpfs") {
        const QString target = memory.path() + "/Kavrel";
        const support::Finished refused = roomy.run({"/SILENT=1", "/TARGET=" + target});
        EXPECT_NE(refused.exitCode, 0);
        EXPECT_FALSE(QFileInfo::exists(target + "/Main/readme.txt"));
    }
    Package enormous = package(2, "Enormous");
    // Two billion megabytes are about two petabytes, more than the disk under the test's folder
    // can be expected to have free.
    enormous.megabytes = 2000000000;
    const SetupProgram huge({enormous});
    const support::Finished full = huge.run({"/SILENT=1", "/TARGET=" + support::root() + "/Apps"});
    EXPECT_NE(full.exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(support::root() + "/Apps/Enormous/readme.txt"));

    // Where the run shows its messages, the refused folder says why; a quiet run says nothing.
    const SetupProgram worded({package(3, "Main")}, {}, {}, shippedLook());
    const QString quoted = support::root() + "/Say \"cheese\"";
    // The quotation marks are what makes the name unacceptable. The same folder is used for both
    // runs, so the only difference is the option: with E the reason appears in the error output,
    // with 1 it does not.
    const support::Finished said = worded.run({"/SILENT=E", "/TARGET=" + quoted});
    EXPECT_NE(said.exitCode, 0);
    EXPECT_TRUE(said.errors.contains(("The folder name “" + quoted + "” cannot be used.").toUtf8()))
        << said.errors.toStdString();
    const support::Finished quiet = worded.run({"/SILENT=1", "/TARGET=" + quoted});
    EXPECT_NE(quiet.exitCode, 0);
    EXPECT_FALSE(quiet.errors.contains("cannot be used")) << quiet.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(quoted));
}

// Leaving takes two steps: Cancel on the welcome page leads to the interruption page, and Cancel
// there closes the window. The exit code 1602 tells a cancelled run from a successful one, and the
// target folder must not have been created.
TEST(WizardPages, AWizardLeftBeforeItsEndEndsAsCancelled)
{
    const SetupProgram setup({package(1, "Main")}, {}, {}, shippedLook());
    Wizard wizard(setup, {"/TARGET=" + support::root() + "/Apps"});
    ASSERT_TRUE(wizard.waitForPage(PageKind::Welcome));
    dynamic_cast<CInstallerPage*>(wizard.window().GetCurrentPage())->Command(kCommandCancel);
    ASSERT_TRUE(wizard.waitForPage(PageKind::Interruption));
    dynamic_cast<CInstallerPage*>(wizard.window().GetCurrentPage())->Command(kCommandCancel);
    ASSERT_TRUE(wizard.waitUntilClosed());
    EXPECT_EQ(wizard.window().GetExitCode(), 1602);
    EXPECT_FALSE(QFileInfo::exists(support::root() + "/Apps"));
}

namespace {

/// Walks from the welcome page to the progress page as the buttons lead.
void walkToProgress(Wizard& wizard)
{
    // The walk needs a wizard without hidden pages, started with a target, as it accepts the
    // folder that the start page already shows. It returns nothing because googletest's ASSERT
    // macros can be used only in functions that return void.
    ASSERT_TRUE(wizard.waitForPage(PageKind::Welcome));
    dynamic_cast<CInstallerPage*>(wizard.window().GetCurrentPage())->Command(kCommandNext);
    ASSERT_TRUE(wizard.waitForPage(PageKind::Licence));
    auto* licence = wizard.page<CLicencePage>(PageKind::Licence);
    // Next does nothing on the licence page until the licence is accepted.
    licence->Accept();
    licence->Command(kCommandNext);
    ASSERT_TRUE(wizard.waitForPage(PageKind::Start));
    wizard.page<CStartPage>(PageKind::Start)->Command(kCommandNext);
    ASSERT_TRUE(wizard.waitForPage(PageKind::Selection));
    wizard.page<CSelectionPage>(PageKind::Selection)->Command(kCommandNext);
    ASSERT_TRUE(wizard.waitForPage(PageKind::Progress));
}

} // namespace

// Cancels an installation while it is under way, expects its files to be gone, and then goes
// through the same wizard once more to the end. The second walk shows that the interruption leaves
// the wizard in a state from which it can install.
TEST(WizardPages, CancellingDuringTheProgressLeavesNothingAndRetryInstalls)
{
    Package big = package(1, "Big");
    // Three thousand files make the installation last long enough to be cancelled. They are spread
    // over 30 folders of 100: number 2999 becomes Big/data/29/2999.txt.
    for (int index = 0; index < 3000; ++index)
        big.product.files.append({QStringLiteral("Big/data/%1/%2.txt").arg(index / 100).arg(index),
                                  QByteArray(100, 'x')});
    const SetupProgram setup({big}, {}, {}, shippedLook());
    const QString target = support::root() + "/Apps";
    Wizard wizard(setup, {"/TARGET=" + target});
    walkToProgress(wizard);
    auto* progress = wizard.page<CProgressPage>(PageKind::Progress);
    // Until the first progress the page holds the focus: Enter presses no button.
    EXPECT_EQ(progress->focusWidget(), progress);
    // The Cancel button stays disabled until the installation can be interrupted, so pressing it
    // earlier would test nothing.
    ASSERT_TRUE(support::waitUntil(
        [&] { return progress->CancelButton()->GetState() != kButtonDisabled; }));
    {
        // The watch lives in its own block and so answers only the question that Cancel asks. A
        // message during the second walk would not be answered by it.
        const MessageWatch watch(kAnswerYes, "installer-cancel-question-");
        progress->Command(kCommandCancel);
        ASSERT_EQ(watch.messages().size(), 1);
        EXPECT_EQ(watch.messages().front(), text(20118));
    }
    ASSERT_TRUE(wizard.waitForPage(PageKind::Interruption));
    EXPECT_FALSE(QFileInfo::exists(target + "/Big/readme.txt"));
    // Screen readers hear what happened, twice, as the page's text.
    EXPECT_TRUE(spokenTexts(*wizard.page<CInstallerPage>(PageKind::Interruption))
                    .join(u'|')
                    .contains(text(20131) + ". " + text(20131) + ". "));
    support::screenshot(*dynamic_cast<QWidget*>(wizard.window().GetCurrentPage()),
                        "installer-interruption");

    // Next on the interruption page is the retry. It leads back to the welcome page, where the
    // walk begins.
    dynamic_cast<CInstallerPage*>(wizard.window().GetCurrentPage())->Command(kCommandNext);
    walkToProgress(wizard);
    ASSERT_TRUE(wizard.waitForPage(PageKind::Complete));
    EXPECT_TRUE(QFileInfo::exists(target + "/Big/readme.txt"));
}

// Looks at the progress page in the state before a package list exists, with a waiting text and a
// bar below it. Both begin 38 pixels from the left.
TEST(WizardPages, TheWaitingBarStartsWhereItsTextDoes)
{
    const SetupProgram setup({package(1, "Main")}, {}, {}, shippedLook());
    Wizard wizard(setup, {"/TARGET=" + support::root() + "/Apps"});
    walkToProgress(wizard);
    auto* progress = wizard.page<CProgressPage>(PageKind::Progress);
    // A first argument of 0 shows the waiting state, where other tests pass 1 to get the list of
    // packages.
    progress->ShowPackageList(0, 0);
    // Painting places the bar below the waiting text.
    progress->grab();
    const auto* bar = findControl<CWindowBase>(*progress, 3000);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->x(), 38);
    support::screenshot(*progress, "installer-waiting");
    // The installation goes on in the background while the page is examined. Waiting for its end
    // keeps the wizard from being destroyed in the middle of it.
    ASSERT_TRUE(wizard.waitForPage(PageKind::Complete));
}

// Installs a suite in a separate process, then opens a wizard on a larger edition of it. As Main
// has the same codes in both setups, the second one finds it installed, starts with the
// maintenance page and offers to add what is missing.
TEST(WizardPages, ModifyInstallsWhatWasLeftOutAndSaysSo)
{
    const QString target = support::root() + "/Apps";
    const SetupProgram first({package(1, "Main")}, {}, {}, shippedLook());
    ASSERT_EQ(first.run({"/SILENT=1", "/TARGET=" + target}).exitCode, 0);

    // The same suite with an add-on that the first run did not have.
    const SetupProgram second({package(1, "Main"), package(2, "Maps")}, {}, "ADDONPACKAGES=PKG2\n",
                              shippedLook());
    Wizard wizard(second, {"/TARGET=" + target});
    ASSERT_TRUE(wizard.waitForPage(PageKind::Maintenance));
    auto* maintenance = wizard.page<CMaintenancePage>(PageKind::Maintenance);
    ASSERT_TRUE(maintenance->IsModifyAvailable());
    support::screenshot(*maintenance, "installer-maintenance-modify");
    // 117 is the page's Modify button.
    maintenance->Command(117);

    ASSERT_TRUE(wizard.waitForPage(PageKind::Selection));
    auto* selection = wizard.page<CSelectionPage>(PageKind::Selection);
    // Main is already installed, so the list has Maps as its one row. Back is disabled, and the
    // step is the second of four, since a modify takes a shorter way than a first installation.
    EXPECT_EQ(selection->PackageControl()->GetShownRowCount(), 1);
    EXPECT_EQ(selection->BackButton()->GetState(), kButtonDisabled);
    EXPECT_TRUE(spokenTexts(*selection).join(u'|').contains("Step 2 of 4"));
    support::screenshot(*selection, "installer-modify-selection");
    selection->Command(kCommandNext);

    ASSERT_TRUE(wizard.waitForPage(PageKind::Complete));
    EXPECT_TRUE(QFileInfo::exists(target + "/Maps/readme.txt"));
    auto* complete = wizard.page<CInstallCompletePage>(PageKind::Complete);
    // A modify ends with its own text, and Next leads on as Finish does.
    EXPECT_TRUE(spokenTexts(*complete).contains(text(20293) + ". "))
        << spokenTexts(*complete).join(u'|').toStdString();
    // Nothing is left to do on the last page, and Next stays enabled there all the same.
    EXPECT_NE(complete->NextButton()->GetState(), kButtonDisabled);
    support::screenshot(*complete, "installer-modify-complete");
    complete->Command(kCommandCancel);
    ASSERT_TRUE(wizard.waitUntilClosed());
}

// Takes one wizard through a repair that is cancelled and then a modify that succeeds. The
// progress page serves two different operations in one run, so text left from the first, or
// missing in the second, would show here.
TEST(WizardPages, ARepairCancelledAndRetriedAsAModifyStillTellsItsProgress)
{
    Package big = package(1, "Big");
    // Enough files for the repair to be still running when Cancel is pressed.
    for (int index = 0; index < 3000; ++index)
        big.product.files.append({QStringLiteral("Big/data/%1/%2.txt").arg(index / 100).arg(index),
                                  QByteArray(100, 'x')});
    const QString target = support::root() + "/Apps";
    const SetupProgram first({big}, {}, {}, shippedLook());
    ASSERT_EQ(first.run({"/SILENT=1", "/TARGET=" + target}).exitCode, 0);

    const SetupProgram second({big, package(2, "Maps")}, {}, "ADDONPACKAGES=PKG2\n", shippedLook());
    Wizard wizard(second, {"/TARGET=" + target});
    ASSERT_TRUE(wizard.waitForPage(PageKind::Maintenance));
    // 112 is the page's Repair button. A repair goes straight to the progress page, with no
    // selection in between.
    wizard.page<CMaintenancePage>(PageKind::Maintenance)->Command(112);
    ASSERT_TRUE(wizard.waitForPage(PageKind::Progress));
    auto* progress = wizard.page<CProgressPage>(PageKind::Progress);
    ASSERT_TRUE(support::waitUntil(
        [&] { return progress->CancelButton()->GetState() != kButtonDisabled; }));
    {
        const MessageWatch watch(kAnswerYes);
        progress->Command(kCommandCancel);
    }
    ASSERT_TRUE(wizard.waitForPage(PageKind::Interruption));
    // After a cancelled repair the retry leads to the maintenance page, not to the welcome page as
    // it does after a first installation.
    wizard.page<CInstallerPage>(PageKind::Interruption)->Command(kCommandNext);

    // Modify makes the progress page anew for the install, after it has been shown once.
    ASSERT_TRUE(wizard.waitForPage(PageKind::Maintenance));
    wizard.page<CMaintenancePage>(PageKind::Maintenance)->Command(117);
    ASSERT_TRUE(wizard.waitForPage(PageKind::Selection));
    wizard.page<CSelectionPage>(PageKind::Selection)->Command(kCommandNext);
    ASSERT_TRUE(wizard.waitForPage(PageKind::Complete));
    EXPECT_TRUE(QFileInfo::exists(target + "/Maps/readme.txt"));
    // Text 20196 must be among what the progress page speaks after the second operation, read
    // through the pointer taken during the first.
    EXPECT_TRUE(spokenTexts(*progress).join(u'|').contains(text(20196)))
        << spokenTexts(*progress).join(u'|').toStdString();
    auto* complete = wizard.page<CInstallCompletePage>(PageKind::Complete);
    EXPECT_TRUE(spokenTexts(*complete).contains(text(20293) + ". "))
        << spokenTexts(*complete).join(u'|').toStdString();
}

// Runs the welcome page's update panel twice against a local server: with a version that is not
// newer, where the panel goes away, and with a newer one, which is downloaded and started. Next is
// disabled during the check and during the download and enabled between them, so the user can pass
// over the offer.
TEST(WizardPages, TheWelcomePanelOffersANewerInstallerAndHandsItOver)
{
    support::HttpsServer server;
    ASSERT_TRUE(server.isRunning());
    server.trust();
    const QString record = support::scratchPath("arguments.txt");
    // The script writes down its arguments and is followed by a long line of '#', which the shell
    // reads as a comment. This makes the file larger without changing what it does.
    const QByteArray program =
        installertest::argumentRecorder(record) + QByteArray(3000, '#') + "\n";
    const QByteArray digest = server.serve("Setup71", program);
    const QString section = "[WEB UPDATE]\nSERVER=" + server.url("").toString()
                            + "\nFILENAME=update.txt\nTIMEOUT=20000\n";
    const auto describe = [&](const QString& version) {
        server.serve("update.txt",
                     installertest::utf16("VERSION=" + version
                                          + "\nFILE=Setup71\nSERVER=" + server.url("").toString()
                                          + "\nSHA256=" + QString::fromLatin1(digest) + "\n"));
    };
    const SetupProgram setup({package(1, "Main")}, section, {}, shippedLook());

    describe("7.0.0");
    {
        // This wizard ends with the block, before the one that finds the newer version starts.
        Wizard wizard(setup, {"/SILENT=W", "/TARGET=" + support::root() + "/Apps"});
        ASSERT_TRUE(wizard.waitForPage(PageKind::Welcome));
        auto* welcome = wizard.page<CWelcomePage>(PageKind::Welcome);
        CWebUpdateWnd* panel = welcome->Panel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(welcome->NextButton()->GetState(), kButtonDisabled);
        ASSERT_TRUE(
            support::waitUntil([&] { return panel->GetState() == CWebUpdateWnd::kNoNewer; }));
        EXPECT_NE(welcome->NextButton()->GetState(), kButtonDisabled);
        support::screenshot(*welcome, "installer-webupdate-none");
        // With nothing newer on offer the panel goes after three seconds.
        ASSERT_TRUE(
            support::waitUntil([&] { return panel->isHidden(); }, std::chrono::seconds(10)));
    }

    describe("7.1.0");
    Wizard wizard(setup, {"/SILENT=W", "/TARGET=" + support::root() + "/Apps"});
    ASSERT_TRUE(wizard.waitForPage(PageKind::Welcome));
    auto* welcome = wizard.page<CWelcomePage>(PageKind::Welcome);
    CWebUpdateWnd* panel = welcome->Panel();
    support::screenshot(*welcome, "installer-webupdate-checking");
    // The server is local, so the check can be over by the time the picture is taken. The text is
    // therefore looked at only if the panel is still checking.
    if (panel->GetState() == CWebUpdateWnd::kChecking) {
        EXPECT_TRUE(panel->SpokenText().contains(text(20247))) << panel->SpokenText().toStdString();
    }
    ASSERT_TRUE(
        support::waitUntil([&] { return panel->GetState() == CWebUpdateWnd::kNewerAvailable; }));
    EXPECT_NE(welcome->NextButton()->GetState(), kButtonDisabled);
    support::screenshot(*welcome, "installer-webupdate-newer");
    EXPECT_TRUE(panel->SpokenText().contains("7.1.0")) << panel->SpokenText().toStdString();

    // Accepts the offer, which begins the download. From here on the wizard goes its way without
    // the test: it downloads, starts the new program and closes.
    panel->Command(1);
    EXPECT_EQ(welcome->NextButton()->GetState(), kButtonDisabled);
    support::screenshot(*welcome, "installer-webupdate-downloading");
    ASSERT_TRUE(wizard.waitUntilClosed());
    // The window has closed but is not destroyed, as the Wizard object still holds it, so the
    // panel may be read.
    EXPECT_EQ(panel->GetState(), CWebUpdateWnd::kHandedOver);
    // The started program is a process of its own and may write its record after the wizard has
    // closed.
    ASSERT_TRUE(support::waitUntil([&] { return QFileInfo::exists(record); }));
    EXPECT_TRUE(support::readFile(record).contains("/DISABLE=WEBUPDATE"));
}

// Hands the panel its messages directly and reads back the numbers and the text it makes of them,
// so exact values can be tested without a download of that size.
TEST(WizardPages, TheWebPanelCountsWholeMegabytesAndSaysOnlyTheTimeThatIsLeft)
{
    // No server answers here: the check fails, and the download's reports are given by hand.
    const SetupProgram setup({package(1, "Main")},
                             "[WEB UPDATE]\nSERVER=https://127.0.0.1:9/\nFILENAME=update.txt\n", {},
                             shippedLook());
    Wizard wizard(setup, {"/SILENT=W", "/TARGET=" + support::root() + "/Apps"});
    ASSERT_TRUE(wizard.waitForPage(PageKind::Welcome));
    CWebUpdateWnd* panel = wizard.page<CWelcomePage>(PageKind::Welcome)->Panel();
    ASSERT_NE(panel, nullptr);
    const struct
    {
        // The message carries the total size in the unsigned wParam and the bytes received in the
        // signed lParam, which is why the two types differ.
        std::uintptr_t total;
        std::intptr_t received;
        // The percentage follows the whole megabytes, not the bytes. 1250000 of 2500000 bytes are
        // 1 of 2 MB and give 50. In the second case both sizes round down to 0 MB, and that counts
        // as 100, where the bytes would have given 50.
        int doneMB, totalMB, percent;
    } downloads[] = {
        {2500000, 1250000, 1, 2, 50},
        {999999, 500000, 0, 0, 100},
    };
    for (const auto& download : downloads) {
        WindowMessage progress;
        progress.id = IWM_DOWNLOAD_PROGRESS;
        progress.wParam = download.total;
        progress.lParam = download.received;
        panel->WindowProc(progress);
        EXPECT_EQ(panel->GetDoneMB(), download.doneMB) << download.total;
        EXPECT_EQ(panel->GetTotalMB(), download.totalMB) << download.total;
        EXPECT_EQ(panel->GetPercent(), download.percent) << download.total;
    }
    const QString left = text(20258);
    // Leading units that are zero are left out, so 42 seconds appear alone. Once there are hours,
    // the minutes are named even when they are 0, as in "1 ... 0 ... 5 ...". With nothing left
    // there is no text at all, not even the introduction.
    const struct
    {
        TimeLeft time;
        QString shown;
    } times[] = {
        {{0, 0, 42}, QStringList{left, "42", text(20259)}.join(u' ')},
        {{1, 0, 5},
         QStringList{left, "1", text(20261), "0", text(20260), "5", text(20259)}.join(u' ')},
        {{0, 0, 0}, {}},
    };
    for (const auto& time : times) {
        WindowMessage report;
        report.id = IWM_DOWNLOAD_TIMELEFT;
        report.timeLeft = time.time;
        panel->WindowProc(report);
        EXPECT_EQ(panel->TimeLeftText(), time.shown);
    }
}

// Three teasers with a period of 1 are shown in turn on the progress page, which need not be in
// front for that. They share one picture and text, so the test goes by the index of the current
// one.
TEST(WizardPages, RecurringTeasersTakeTurnsOnTheProgressPage)
{
    QString teasers;
    for (int number = 1; number <= 3; ++number)
        teasers += QStringLiteral("[TEASER %1]\nGRAPHICID=804\nTEXTID=20227\nFONTCOLOR=40,40,40\n")
                       .arg(number);
    const SetupProgram setup({package(1, "Main")}, teasers,
                             "TEASERSHOWTYPE=RECURRING\nTEASERRECURRINGPERIOD=1\n", shippedLook());
    Wizard wizard(setup, {"/SILENT=T", "/TARGET=" + support::root() + "/Apps"});
    ASSERT_TRUE(wizard.waitForPage(PageKind::Selection));
    auto* progress = wizard.page<CProgressPage>(PageKind::Progress);
    CTeaserControl* teaser = progress->Teaser();
    ASSERT_NE(teaser, nullptr);
    EXPECT_EQ(teaser->GetCount(), 3);
    EXPECT_EQ(teaser->GetShowType(), CTeaserControl::kRecurring);
    // The list keeps clear of the teaser at the bottom of the page.
    EXPECT_LE(progress->List()->geometry().bottom(), teaser->GetTeaserRect().top());
    support::screenshot(*progress, "installer-progress-teaser");
    EXPECT_TRUE(teaser->IsRotating());
    // Waits for index 1, then 2, then 0 again. The last step shows that the turn begins anew after
    // the third teaser.
    for (const int next : {1, 2, 0})
        EXPECT_TRUE(support::waitUntil([&] { return teaser->GetCurrent() == next; })) << next;
}

namespace {

/// The shipped look with the page background as the skin's only picture, as a kept copy is
/// whose other pictures were lost.
QMap<QString, QByteArray> onlyThePageBackground()
{
    QMap<QString, QByteArray> look = shippedLook();
    // The slash in "/page.png" makes the whole file name count, so a picture whose name merely
    // ends in page.png is removed as well. Texts and files of other types stay.
    look.removeIf([](const auto& file) {
        return file.key().endsWith(".png") && !file.key().endsWith("/page.png");
    });
    return look;
}

/// Whether the control draws anything of its own where nothing is beneath it.
bool drawsItself(QWidget& control)
{
    QImage image(control.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Only the control's own drawing and its children are rendered, without the window background,
    // into a picture that is fully transparent. One pixel that is not transparent is then proof
    // that something was drawn.
    control.render(&image, {}, {}, QWidget::DrawChildren);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
        }
    }
    return false;
}

/// Every button that the window shows, a list's scroll buttons too, is drawn and large enough to
/// aim at, and the window's own buttons lie inside it and apart from each other.
void expectButtonsToPress(QWidget& window)
{
    constexpr QSize kSmallestToAimAt{11, 11};
    std::vector<QRect> taken;
    for (QWidget* child : window.findChildren<QWidget*>()) {
        auto* button = dynamic_cast<CImageButton*>(child);
        // isVisibleTo asks whether the button would show if the window did, so the check also
        // works for a window that is not on the screen.
        if (!button || !button->isVisibleTo(&window))
            continue;
        SCOPED_TRACE(button->Text().toStdString());
        EXPECT_TRUE(drawsItself(*button));
        EXPECT_GE(button->width(), kSmallestToAimAt.width());
        EXPECT_GE(button->height(), kSmallestToAimAt.height());
        // Geometry is relative to a widget's parent. A button inside a list has other coordinates
        // than the window's own buttons, so it is left out of the comparison of places.
        if (button->parentWidget() != &window)
            continue;
        EXPECT_TRUE(window.rect().contains(button->geometry()))
            << button->x() << "," << button->y() << " " << button->width() << "x"
            << button->height();
        // Each button is compared with those accepted before it, which covers every pair once.
        for (const QRect& other : taken)
            EXPECT_FALSE(other.intersects(button->geometry()));
        taken.push_back(button->geometry());
    }
}

/// The page of that kind once it shows, with its buttons looked at; null when it did not come.
CInstallerPage* pageWithButtonsToPress(Wizard& wizard, PageKind kind)
{
    // This function returns a value, so it cannot use ASSERT; the null result lets the calling
    // test stop instead.
    if (!wizard.waitForPage(kind))
        return nullptr;
    auto* page = dynamic_cast<CInstallerPage*>(wizard.window().GetCurrentPage());
    SCOPED_TRACE(page->Name().toStdString());
    support::screenshot(*page, "installer-without-skin-" + page->Name());
    expectButtonsToPress(*page);
    return page;
}

/// The page's help panel opens to be seen, and its Close cross gives the page back.
void expectHelpToCloseAgain(CInstallerPage& page)
{
    page.Command(kCommandHelp);
    auto* const help = page.findChild<CHelpWnd*>();
    ASSERT_TRUE(help);
    ASSERT_TRUE(help->isVisible());
    support::screenshot(page, "installer-without-skin-help");
    EXPECT_TRUE(page.rect().contains(help->geometry()));
    EXPECT_TRUE(drawsItself(*help));
    // The panel is a window with buttons of its own, which are checked relative to the panel and
    // not to the page.
    expectButtonsToPress(*help);
    help->Command(kCommandClose);
    EXPECT_TRUE(support::waitUntil([] { return !CInstallerPage::IsHelpShown(); }));
    // Next must be usable again, since the caller goes on to press it.
    EXPECT_NE(page.NextButton()->GetState(), kButtonDisabled);
}

} // namespace

// Installs with a skin that has lost all pictures but one, and on the way looks at the buttons of
// each page, the help panel and a message box. Then it starts the installed suite's maintenance
// and leaves it by its Close cross. Buttons without a picture must still be drawn, have a usable
// size and not overlap.
TEST(WizardPages, ASkinWithOnlyItsPageBackgroundStillShowsEveryButtonToPress)
{
    // Enough add-ons for the package list to scroll.
    QList<Package> packages{package(1, "Main")};
    QStringList addOns;
    for (int number = 2; number <= 10; ++number) {
        packages.append(package(number, QStringLiteral("Extra%1").arg(number)));
        addOns.append(QStringLiteral("PKG%1").arg(number));
    }
    const SetupProgram setup(packages, {},
                             "ADDONPACKAGES=" + addOns.join(u',')
                                 + "\nHELPLINKFAQ=https://www.kavrel.example/faq\n",
                             onlyThePageBackground());
    {
        Wizard wizard(setup, {"/TARGET=" + support::root() + "/Apps"});
        for (const PageKind kind :
             {PageKind::Welcome, PageKind::Licence, PageKind::Start, PageKind::Selection}) {
            CInstallerPage* page = pageWithButtonsToPress(wizard, kind);
            ASSERT_TRUE(page);
            // The help is tried on the first page alone. It is closed again before Next is
            // pressed.
            if (kind == PageKind::Welcome)
                expectHelpToCloseAgain(*page);
            // The kind has just been compared, so the static cast is sound. Without accepting,
            // Next would leave the wizard on the licence page and the wait for the start page
            // would fail.
            if (kind == PageKind::Licence)
                static_cast<CLicencePage*>(page)->Accept();
            page->Command(kCommandNext);
        }
        // The progress page lies between the last Next and this wait. It passes by itself and its
        // buttons are not examined.
        CInstallerPage* complete = pageWithButtonsToPress(wizard, PageKind::Complete);
        ASSERT_TRUE(complete);
        complete->Command(kCommandCancel);
        ASSERT_TRUE(wizard.waitUntilClosed());
        EXPECT_EQ(wizard.window().GetExitCode(), 0);
    }

    // The kept copy's start offers the repair and the removal, and its Close cross asks first.
    Wizard wizard(setup, {});
    CInstallerPage* maintenance = pageWithButtonsToPress(wizard, PageKind::Maintenance);
    ASSERT_TRUE(maintenance);
    bool asked = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* alert = dynamic_cast<CAlertDlg*>(window);
            // exchange() comes last, so it is reached only for a visible alert. It returns the old
            // value and sets the flag in one step, which lets the first tick through and turns
            // later ones away, even if they come while the box is still being examined.
            if (!alert || !alert->isVisible() || std::exchange(asked, true))
                continue;
            support::screenshot(*alert, "installer-without-skin-question");
            expectButtonsToPress(*alert);
            const QImage drawn = alert->grab().toImage();
            // Row 5 lies in the caption and the other sample in the middle of the box. Different
            // colours show that the caption is set off although its picture is missing.
            EXPECT_NE(drawn.pixel(drawn.width() / 2, 5),
                      drawn.pixel(drawn.width() / 2, drawn.height() / 2))
                << "the caption stands apart from the message";
            alert->Command(kAnswerYes);
        }
    });
    watch.start(20);
    // Returns after the question has been answered, so the flag can be read at once. The closing
    // of the window still needs a wait.
    maintenance->Command(kCommandClose);
    EXPECT_TRUE(asked);
    ASSERT_TRUE(wizard.waitUntilClosed());
}

// Gives the licence page a text of sixty paragraphs and checks that its scroll bar stands at the
// top when the page opens.
TEST(WizardPages, ALongLicenceOpensAtItsBeginning)
{
    QMap<QString, QByteArray> look = shippedLook();
    // The file name is put together from the configured prefix, the language and the format:
    // "Licence_", "eng-us" and "rtf".
    look.insert("Installer/Eula/Licence_eng-us.rtf",
                "{\\rtf1 " + QByteArray("A paragraph of the licence.\\par ").repeated(60) + "}");
    const SetupProgram setup({package(1, "Main")}, {},
                             "EULAFILEPREFIX=Licence_\nEULAFILEFORMAT=rtf\n", look);
    Wizard wizard(setup, {"/SILENT=L", "/TARGET=" + support::root() + "/Apps"});
    ASSERT_TRUE(wizard.waitForPage(PageKind::Licence));
    auto* const text = wizard.page<CLicencePage>(PageKind::Licence)->findChild<QTextBrowser*>();
    ASSERT_TRUE(text);
    support::processPendingEvents();
    // A maximum of 0 would mean that the whole text fits. The value would then be 0 in any case
    // and the next check would show nothing.
    EXPECT_GT(text->verticalScrollBar()->maximum(), 0) << "the licence is long enough to scroll";
    EXPECT_EQ(text->verticalScrollBar()->value(), 0);
}
