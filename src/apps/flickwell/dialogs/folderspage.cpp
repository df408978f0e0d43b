#include "flickwell/dialogs/folderspage.h"

#include "flickwell/core/base/product.h"
#include "flickwell/dialogs/formparts.h"
#include "flickwell/dialogs/messagedialog.h"
#include "platform/folders.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QLineEdit>

namespace flickwell {

namespace {

const QString kCollectionKey = u"Settings/MyCollectionFolder"_qs;
const QString kScanKey = u"Settings/ScanFolder"_qs;

bool validateField(QLineEdit* field, const QString& caption, const QString& fallback)
{
    const QFileInfo folder(field->text());
    if (field->text().startsWith('/') && folder.isDir())
        return true;

    CMessageDialog::showMessage(MD_OKONLY, caption,
                                QObject::tr("Please type in a valid folder path."));
    field->setText(fallback);
    return false;
}

} // namespace

ProgramFolders ProgramFolders::defaults()
{
    return {productVideoFolder(), platform::knownFolder(platform::Folder::Home)};
}

ProgramFolders ProgramFolders::stored()
{
    const platform::Settings settings = productSettings();
    const ProgramFolders fallback = defaults();
    return {settings.value(kCollectionKey, fallback.collection).toString(),
            settings.value(kScanKey, fallback.scan).toString()};
}

void ProgramFolders::store() const
{
    platform::Settings settings = productSettings();
    settings.setValue(kScanKey, scan);
    settings.setValue(kCollectionKey, collection);
}

FoldersPage::FoldersPage(const ProgramFolders& folders, Browser browser, LabelNames names)
    : m_browser(std::move(browser))
    , m_collectionField(new QLineEdit(folders.collection))
    , m_scanField(new QLineEdit(folders.scan))
{
    m_collectionField->setObjectName("mcflEdit");
    m_scanField->setObjectName("slEdit");

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(8);
    column->addWidget(named(
        names.intro,
        createTextLabel(tr(
            "Here you can select folders that Kavrel Flickwell uses for storing and scanning."))));
    column->addSpacing(15);
    column->addWidget(
        named("mcfiLabel", createTextLabel(tr("Select folder for My video collection. Your mobile "
                                              "videos are stored in this folder on your PC."))));
    addField(column, m_collectionField, "mcfbBrowse", &FoldersPage::on_mcfbBrowse_clicked);
    column->addSpacing(15);
    column->addWidget(
        named(names.scan, createTextLabel(tr("Kavrel Flickwell can also scan for videos on your "
                                             "PC. Select a folder to be scanned."))));
    addField(column, m_scanField, "sbBrowse", &FoldersPage::on_sbBrowse_clicked);
    column->addStretch(1);
}

void FoldersPage::addField(QVBoxLayout* column, QLineEdit* field, const char* buttonName,
                           void (FoldersPage::*browseSlot)())
{
    field->setMinimumSize(320, 28);
    CPanelButton* browse =
        createIconButton(buttonName, tr("Browse"), CTheme::FileBrowserIcon, CTheme::Small);
    connect(browse, &QToolButton::clicked, this, browseSlot);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(field, 1);
    row->addWidget(browse);
    column->addLayout(row);
}

void FoldersPage::on_mcfbBrowse_clicked()
{
    browseInto(m_collectionField, tr("My video collection folder:"));
}

void FoldersPage::on_sbBrowse_clicked()
{
    browseInto(m_scanField, tr("Scanning root folder:"));
}

void FoldersPage::browseInto(QLineEdit* field, const QString& caption)
{
    const QString chosen = m_browser(caption, field->text());
    if (!chosen.isEmpty())
        field->setText(chosen);
}

ProgramFolders FoldersPage::folders() const
{
    return {m_collectionField->text(), m_scanField->text()};
}

bool FoldersPage::validate(const ProgramFolders& fallbacks)
{
    const bool collectionValid = validateField(
        m_collectionField, QObject::tr("My video collection folder"), fallbacks.collection);
    const bool scanValid = validateField(m_scanField, QObject::tr("Scan folder"), fallbacks.scan);
    return collectionValid && scanValid;
}

} // namespace flickwell
