// The grid's own items, which no program of the folder stands for: the music program, the
// updater, the phone explorer, the three views that Palisade hosts and the map program. Each is
// a web link to where the program comes from while it is not installed.

#include "harvane/grid/applicationlistmodelthread.h"

#include "harvane/base/constants.h"
#include "harvane/base/settings.h"
#include "harvane/base/texts.h"
#include "harvane/base/util.h"
#include "harvane/grid/applicationlistmodel.h"
#include "harvane/mainwindow/mainwindow.h"
#include "platform/resolver.h"
#include "platform/resources/resourcemodule.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace harvane {

namespace {

constexpr int kLongestTitle = 260;
constexpr int kLongestText = 1284;

constexpr char kLyrrinDownload[] =
    "/files/support/velmar/phones/software/SetupLyrrin.exe?downloadorigin=Harvane71.exe";
constexpr char kBrollaDownload[] = "/files/support/velmar/phones/software/Gorsedale_2.0.exe";
constexpr char kBrollaSuiteName[] = "Kavrel Brolla Suite 2";

/// Where one of the built-in items takes its texts and pictures from.
struct ModuleIds
{
    std::uint32_t title;
    std::uint32_t description;
    std::uint32_t palisadeArgument = 0;
    std::uint32_t centeredIcon = 0;
    std::uint32_t icon = 0;
};

struct HostedView
{
    const char* word;
    const char* positionKey;
    ModuleIds ids;
};

constexpr HostedView kHostedViews[] = {
    {"MESSAGES", "Scrivlet", {17341, 17361, 17371, 17316, 17311}},
    {"CONTACTS", "Tollard", {17340, 17360, 17370, 17315, 17310}},
    {"CALENDAR", "Calendar", {17342, 17362, 17372, 17317, 17312}},
};

constexpr ModuleIds kProgramTexts = {17350, 17360};

std::optional<QString> text(const platform::ResourceModule* module, std::uint32_t id, int longest)
{
    if (!module || id == 0)
        return std::nullopt;
    std::optional<QString> found = module->string(id);
    if (found)
        found->truncate(longest);
    return found;
}

QImage image(const platform::ResourceModule* module, std::uint32_t id)
{
    const std::optional<QByteArray> bytes =
        module && id ? module->data(platform::ResourceType::Png, id) : std::nullopt;
    return bytes ? QImage::fromData(*bytes, "png") : QImage();
}

/// An item of the application list with its word, key table index and picture.
std::unique_ptr<QellApplicationListItem> builtInItem(const QString& program, const char* indexKey,
                                                     const QString& picture)
{
    auto item = std::make_unique<QellApplicationListItem>();
    item->program = program;
    item->title = program;
    item->description = program;
    item->appIndex = QellApplicationListModel::applicationIndex(QLatin1String(indexKey));
    item->icon = QImage(picture);
    item->centeredIcon = item->icon;
    return item;
}

void readTexts(QellApplicationListItem& item, const platform::ResourceModule* language,
               const ModuleIds& ids)
{
    item.title = text(language, ids.title, kLongestTitle).value_or(item.title);
    item.description = text(language, ids.description, kLongestText).value_or(item.description);
    item.palisadeArgument =
        text(language, ids.palisadeArgument, kLongestText).value_or(item.palisadeArgument);
}

void readPictures(QellApplicationListItem& item, const platform::ResourceModule* theme,
                  const ModuleIds& ids)
{
    if (!theme)
        return;
    item.centeredIcon = image(theme, ids.centeredIcon);
    item.icon = image(theme, ids.icon);
}

/// The position of a settings key, without the pattern test of a program's: a missing or
/// non-digit character gives -1.
void readPosition(QellApplicationListItem& item, const char* key)
{
    QellSettings* settings = QellUtil::settings();
    const QString value =
        settings ? settings->values(QLatin1String(kApplicationPositions), QLatin1String(key))
                 : QString();
    const auto digit = [&](int at) {
        return at < value.size() && value.at(at).isDigit() ? value.at(at).digitValue() : -1;
    };
    item.column = digit(0);
    item.row = digit(2);
}

const HostedView& hostedView(const char* word)
{
    for (const HostedView& view : kHostedViews) {
        if (qstrcmp(view.word, word) == 0)
            return view;
    }
    // Only the words of the table are asked for.
    Q_UNREACHABLE();
    return kHostedViews[0];
}

} // namespace

QString QellApplicationListModelThread::lyrrinDescription()
{
    return tr("Explore Lyrrin Store, download and play music on your PC and transfer it to your "
              "mobile device. Note: Lyrrin is available for a limited number of phone models "
              "only.");
}

QString QellApplicationListModelThread::lyrrinDownloadAddress()
{
    return QellUtil::downloadServer() + QLatin1String(kLyrrinDownload);
}

QString QellApplicationListModelThread::brollaMusicDescription()
{
    return tr("Explore Brolla Music, download and play music on your PC and transfer it to your "
              "mobile device. Note: Kavrel Brolla Player is available for a limited number of "
              "phone models only.");
}

const platform::ResourceModule* QellApplicationListModelThread::launcherModule(const char* word,
                                                                               bool theme) const
{
    const QString launcher = platform::suiteFolder() + u'/';
    const QString prefix = QLatin1String(word) + u'_';
    return platform::ResourceModule::load(theme ? themeLibraryPath(launcher, prefix)
                                                : languageLibraryPath(launcher, prefix));
}

void QellApplicationListModelThread::addItem(std::unique_ptr<QellApplicationListItem> item) const
{
    if (m_model->addApplication(item.get()))
        item.release();
}

void QellApplicationListModelThread::addLyrrinItem() const
{
    auto item = builtInItem(lyrrinDownloadAddress(), "lyx", u":/Icon_Music48x38.png"_qs);
    item->centeredIcon = QImage(u":/CenterAligned_Icon_Music48x38.png"_qs);
    item->key = u"Lyrrin"_qs;
    item->column = 2;
    item->row = 4;
    item->needsUsbMode = false;
    item->isWebLink = true;
    item->description = brollaMusicDescription();
    QString note;
    const QString brolla = QellUtil::brollaPlayerPath(note);
    const QString lyrrin = QellUtil::lyrrinPath(note);
    if (!brolla.isEmpty() && QFileInfo::exists(brolla)) {
        item->program = brolla;
        item->isWebLink = false;
    } else if (!lyrrin.isEmpty() && QFileInfo::exists(lyrrin)) {
        item->program = lyrrin;
        item->isWebLink = false;
        item->description = lyrrinDescription();
    }
    item->title = tr("Explore Music");
    addItem(std::move(item));
}

void QellApplicationListModelThread::addWexholtItem() const
{
    auto item = builtInItem(u"WXH"_qs, "wxh", u":/wxh.png"_qs);
    item->column = 2;
    item->row = 4;
    item->needsUsbMode = false;
    item->isWebLink = true;
    QString commandLine;
    const QString path = QellUtil::wexholtPath(commandLine);
    if (!path.isEmpty()) {
        item->program = path;
        item->arguments = commandLine;
        item->isWebLink = false;
    }
    readTexts(*item, launcherModule("Wexholt", false), kProgramTexts);
    addItem(std::move(item));
}

void QellApplicationListModelThread::addTorvaneItem() const
{
    auto item = builtInItem(u"WPD"_qs, "explorer.exe", u":/Torvane 48.png"_qs);
    readPosition(*item, "Torvane");
    readTexts(*item, launcherModule("Torvane", false), kProgramTexts);
    const QString library = platform::findLibrary(u"Torvane.dll"_qs);
    if (const auto* strings = platform::ResourceModule::loadEmbedded(library)) {
        item->arguments = text(strings, 17303, kLongestText)
                              .value_or(text(strings, 17304, kLongestText).value_or(QString()));
    }
    addItem(std::move(item));
}

void QellApplicationListModelThread::addHostedViewItem(const char* word) const
{
    const HostedView& view = hostedView(word);
    const platform::ResourceModule* theme = launcherModule("Palisade", true);
    auto item = builtInItem(QLatin1String(view.word), view.word, u":/generic_addon.PNG"_qs);
    readPosition(*item, view.positionKey);
    readPictures(*item, theme, view.ids);
    readTexts(*item, launcherModule("Palisade", false), view.ids);
    item->isPalisadeView = true;
    if (!theme && qstrcmp(view.word, "CALENDAR") == 0) {
        QellUtil::log(u"Failed to open Corvix Calendar resource file at location: "_qs
                      + themeLibraryPath(platform::suiteFolder() + u'/', u"Palisade_"_qs)
                      + u" . Error: 2"_qs);
    }
    addItem(std::move(item));
}

void QellApplicationListModelThread::addMessagesItem() const
{
    addHostedViewItem("MESSAGES");
}

void QellApplicationListModelThread::addContactsItem() const
{
    addHostedViewItem("CONTACTS");
}

void QellApplicationListModelThread::addCalendarItem() const
{
    addHostedViewItem("CALENDAR");
}

void QellApplicationListModelThread::addQuarrellItem() const
{
    auto item = builtInItem(QellUtil::mapAddress(), "map", u":/quarrell.png"_qs);
    item->title = u"Quarrell"_qs;
    item->description = u"Quarrell"_qs;
    item->column = 3;
    item->row = 4;
    item->needsUsbMode = false;
    item->isWebLink = true;
    if (const QString path = QellUtil::quarrellPath(); !path.isEmpty()) {
        item->program = path;
        item->isWebLink = false;
    }
    readTexts(*item, launcherModule("Quarrell", false), kProgramTexts);
    addItem(std::move(item));
}

void QellApplicationListModelThread::addBrollaOfferItem() const
{
    if (QellUtil::isBrollaSuiteUpToDate())
        return;
    auto item = builtInItem(QellUtil::downloadServer() + QLatin1String(kBrollaDownload), "",
                            u":/brolla.png"_qs);
    item->key = QLatin1String(kBrollaOfferKey);
    item->title = textInstallProduct().arg(QLatin1String(kBrollaSuiteName));
    item->description = textInstallNextGeneration().arg(QLatin1String(kBrollaSuiteName));
    item->column = 2;
    item->row = 4;
    item->needsUsbMode = false;
    item->isWebLink = true;
    item->viaWebUpdate = true;
    QellApplicationListItem* offer = item.get();
    if (!m_model->addApplication(offer))
        return;
    item.release();
    m_model->sortApplications();
    // Handed over on the GUI thread, and only while the grid still holds it.
    QellApplicationListModel* model = m_model;
    QMetaObject::invokeMethod(
        model,
        [model, offer] {
            QellMainWindow* window = QellUtil::mainWindow();
            if (window && model->applications().contains(offer))
                window->setBrollaAppItem(offer);
        },
        Qt::QueuedConnection);
}

void QellApplicationListModelThread::addBuiltInItems() const
{
    addLyrrinItem();
    addWexholtItem();
    addTorvaneItem();
    addMessagesItem();
    addContactsItem();
    addCalendarItem();
    addQuarrellItem();
}

} // namespace harvane
