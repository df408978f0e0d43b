// Laying out and painting the package list of the selection page and the progress list, with 50
// and with 500 packages: the time should grow with the rows, not with their square (500 rows
// within 11 times the time of 50).

#include "installer/config/installerconfig.h"
#include "installer/controls/packagecontrol.h"
#include "installer/controls/progresscontrol.h"
#include "installer/main/installerwnd.h"
#include "installer/pages/pagefactory.h"
#include "installer/pages/progresspage.h"
#include "installer/pages/selectionpage.h"

#include "support/files.h"
#include "support/surroundings.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

using namespace installer;

namespace {

QByteArray utf16(const QString& text)
{
    // The mark FF FE announces little-endian UTF-16 and the code units follow as they lie in
    // memory, so the two agree on a little-endian machine. size() counts 16-bit units, hence the
    // doubling: "PKG" becomes 2 + 6 = 8 bytes.
    return QByteArray("\xFF\xFE", 2)
           + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

/// An installer whose files lie beside it: the shipped skin and texts, and a configuration of a
/// main package with `addOns` add-on packages.
QString installerWith(int addOns)
{
    const QString folder = support::scratchPath(QStringLiteral("installer%1").arg(addOns));
    // The folder is named by the count alone, so packages left by an earlier call with the same
    // count would otherwise mix with the new ones.
    QDir(folder).removeRecursively();
    const QString payload = QStringLiteral(SUITE_SETUP_PAYLOAD);
    for (QDirIterator it(payload + "/Installer", QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString file = it.next();
        // The path is taken relative to the payload, not to its Installer folder, so the copy
        // keeps the "Installer/" level that the configuration below is written into.
        support::writeFile(folder + "/" + QDir(payload).relativeFilePath(file),
                           support::readFile(file));
    }
    QString configuration = QStringLiteral("[GENERAL]\nCONFIGFILEVERSION=2.0\nTARGETFOLDER="
                                           "Bench\nMANUFACTURER=Kavrel\nMAINPACKAGE=PKG1\n"
                                           "LANGUAGES=1033\nDEFAULTLANGUAGE=1033\n");
    // A line holds at most 259 characters: the add-ons come twenty a line.
    QStringList numbers;
    // PKG1 is the main package, so the add-ons are numbered from 2: 49 of them are PKG2 to PKG50.
    for (int number = 2; number <= addOns + 1; ++number) {
        numbers.append(QStringLiteral("PKG%1").arg(number));
        // The second condition writes out the last, shorter line: 49 add-ons give lines of 20, 20
        // and 9. With three-digit numbers a full line has 14 + 20 * 6 + 19 = 153 characters.
        if (numbers.size() == 20 || number == addOns + 1) {
            configuration += QStringLiteral("ADDONPACKAGES=%1\n").arg(numbers.join(u','));
            numbers.clear();
        }
    }
    for (int number = 1; number <= addOns + 1; ++number) {
        // Twelve digits fill the last group of a GUID, so package 7 ends in 000000000007 and no
        // two packages share a code.
        const QString code = QString::number(number).rightJustified(12, u'0');
        configuration +=
            QStringLiteral(
                "[PKG %1]\nPACKAGENAME=Package%1.msi\nPACKAGETYPE=MSI\nPACKAGEDIRECTORY=Package%1\n"
                "VERSION=1.0.%1\nUPGRADECODE={AAAAAAAA-BBBB-CCCC-DDDD-%2}\n"
                "PRODUCTGUID={11111111-2222-3333-4444-%2}\nLANGFILEPREFIX=Package%1\n"
                "PKGLANGUAGES=1033\nREQUIREDDISKSPACE=1\n")
                .arg(number)
                .arg(code);
        support::writeFile(
            folder + QStringLiteral("/Packages/Package%1/Language/Package%11033.txt").arg(number),
            utf16(QStringLiteral("1 Package %1\n2 A package with a status line that says a little "
                                 "about what it brings.\n")
                      .arg(number)));
    }
    // Written after the copying, so that it replaces a copied file of the same name.
    support::writeFile(folder + "/Installer/Configuration.icf", utf16(configuration));
    return support::writeFile(folder + "/KavrelSetup", "not an archive");
}

// Gives the first page of the kind, or null when there is none or it is not a Page. The window
// keeps the ownership, so the pointer must not outlive it.
template<typename Page>
Page* pageOf(CInstallerWnd& window, PageKind kind)
{
    for (const auto& page : window.GetPages()) {
        if (page->Kind() == kind)
            return dynamic_cast<Page*>(page.get());
    }
    return nullptr;
}

void packageList(benchmark::State& state)
{
    CPageFactory factory;
    // The factory is a local that is registered globally: it has to be deregistered before this
    // function returns, on every path.
    SetPageFactory(&factory);
    const int addOns = int(state.range(0));
    CInstallerWnd window(installerWith(addOns),
                         {"/SILENT=T", "/TARGET=" + support::root() + "/Bench"});
    window.Start();
    auto* selection = pageOf<CSelectionPage>(window, PageKind::Selection);
    // An error reported before the loop leaves it without iterations, so a null selection is not
    // dereferenced there.
    if (!selection || selection->PackageControl()->GetShownRowCount() != addOns + 1)
        state.SkipWithError("the selection page has not every row");
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        CPackageControl* control = selection->PackageControl();
        control->Refresh();
        const double refresh = double(timer.nsecsElapsed()) / 1e9;
        control->LayOut();
        // The clock runs on through all three steps, so the refresh is subtracted: readings of 3
        // ms and then 10 ms mean 7 ms of layout. Painting is only part of the whole iteration's
        // time.
        const double layout = double(timer.nsecsElapsed()) / 1e9 - refresh;
        benchmark::DoNotOptimize(control->grab());
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // Each iteration overwrites the counters, so the report shows the last one's split beside
        // a time averaged over all.
        state.counters["refresh_ms"] = refresh * 1000;
        state.counters["layout_ms"] = layout * 1000;
    }
    state.counters["rows"] = addOns + 1;
    SetPageFactory(nullptr);
}

void progressList(benchmark::State& state)
{
    CPageFactory factory;
    SetPageFactory(&factory);
    const int addOns = int(state.range(0));
    CInstallerWnd window(installerWith(addOns),
                         {"/SILENT=T", "/TARGET=" + support::root() + "/Bench"});
    window.Start();
    auto* progress = pageOf<CProgressPage>(window, PageKind::Progress);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Filling the list is part of the measured time, unlike the installer's construction and
        // start above.
        progress->ShowPackageList(1, 0);
        CProgressControl* list = progress->List();
        list->LayOut();
        benchmark::DoNotOptimize(list->grab());
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // Checked after the time is taken, so that the check does not count.
        if (list->GetRowCount() != addOns + 1)
            state.SkipWithError("the progress list has not every row");
    }
    state.counters["rows"] = addOns + 1;
    SetPageFactory(nullptr);
}

} // namespace

// The arguments count add-ons; the main package makes them 50 and 500 rows. Ten times the rows
// would cost about 100 times as much if the work were quadratic.
BENCHMARK(packageList)
    ->Arg(49)
    ->Arg(499)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(progressList)
    ->Arg(49)
    ->Arg(499)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
