#include "almery/editor/entryeditor.h"
#include "almery/model/calendarmodel.h"
#include "almery/shell/almery.h"
#include "almery/shell/calendarlistview.h"
#include "almery/texts/fixedtexts.h"

#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace {

QString menuText(const char* text, const char* comment)
{
    return QCoreApplication::translate("Menu text", text, comment);
}

bool sameDate(const QDateTime& first, const QDateTime& second)
{
    return first.date() == second.date();
}

} // namespace

void CAlmery::onContextMenu(QPoint a_ptMenuPos, QModelIndex a_index)
{
    doContextMenu(a_ptMenuPos, a_index.isValid(), QDateTime(), QDateTime());
}

void CAlmery::onContextMenu(QPoint a_ptMenuPos, bool itemRequested, QDateTime startDT,
                            QDateTime endDT)
{
    doContextMenu(a_ptMenuPos, itemRequested, startDT, endDT);
}

void CAlmery::doContextMenu(QPoint pos, bool itemRequested, QDateTime startDT, QDateTime endDT)
{
    if (!mp_contextMenu->actions().isEmpty())
        mp_contextMenu->clear();
    if (m_phoneId.isEmpty())
        return;
    if (itemRequested)
        addEntryActions(itemRequested);
    else
        addFreeSpaceActions(startDT, endDT);
    mp_contextMenu->exec(pos);
}

bool CAlmery::selectionIsBeingEdited(const QList<CCalendarItem>& selection) const
{
    return std::any_of(selection.begin(), selection.end(),
                       [this](const CCalendarItem& entry) { return findEditorOf(entry); });
}

void CAlmery::addEntryActions(bool /*itemRequested*/)
{
    mp_contextMenu->addAction(menuText("Open", "Menu Item: Open "), this, &CAlmery::onButtonEdit);
    const std::unique_ptr<QList<CCalendarItem>> selection(getSelectedItems());
    if (selectionIsBeingEdited(*selection))
        return;
    mp_contextMenu->addSeparator();
    mp_contextMenu->addAction(menuText("&Delete", "Menu text: Delete "), this,
                              &CAlmery::onButtonDelete);
}

void CAlmery::addFreeSpaceActions(const QDateTime& startDT, const QDateTime& endDT)
{
    QAction* newMeeting =
        mp_contextMenu->addAction(almery::texts::newMeetingAction(), this, &CAlmery::onButtonNew);

    QVariantList times;
    if (startDT.isValid()) {
        times.append(startDT);
        if (endDT.isValid())
            times.append(endDT);
    }
    QMenu* others = createNewItemMenu(mp_contextMenu,
                                      menuText("N&ew event", "Menu text: New event"), times, false);
    doUpdateCreateMenu(others, m_supportedTypes);
    mp_contextMenu->addMenu(others);
    newMeeting->setData(QVariantList{CCalendarItem::Meeting} + times);

    const bool oneDay = !endDT.isValid() || sameDate(startDT, endDT);
    if (m_lastActiveView != LastDay && startDT.isValid() && oneDay) {
        mp_contextMenu->addSeparator();
        QAction* thisDay = mp_contextMenu->addAction(
            menuText("&View This Day", "Menu Item: View This Day "), this, &CAlmery::onViewThisDay);
        thisDay->setData(startDT);
    }
}

void CAlmery::onCopy()
{
    if (mp_clipboard && mp_model) {
        const std::unique_ptr<QList<CCalendarItem>> selection(getSelectedItems());
        if (!selection->isEmpty()) {
            mp_clipboard->clear(QClipboard::Clipboard);
            m_clipboardHoldsEntries = true;
            mp_model->setClipboardTag(m_phoneId);
            mp_clipboard->setMimeData(mp_model->mimeData(*selection), QClipboard::Clipboard);
            mp_model->setClipboardTag(QString());
        }
    }
    refreshMenus();
}

bool CAlmery::canPasteFromClipboard(QClipboard* clipboard, const QString& phoneId)
{
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    if (!data)
        return true;
    const QByteArray tag = data->data(almery::kPluginId);
    if (tag.isEmpty())
        return true;
    return QString::fromLatin1(tag).trimmed() != phoneId.trimmed();
}

void CAlmery::onPaste()
{
    if (!mp_clipboard || m_phoneId.isEmpty())
        return;
    const QMimeData* data = mp_clipboard->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasUrls() || !canPasteFromClipboard(mp_clipboard, m_phoneId))
        return;
    QList<QString> files;
    for (const QUrl& url : data->urls())
        files.append(url.toLocalFile());
    onImportFiles(&files);
}

void CAlmery::onClipboardDataChanged()
{
    const QMimeData* data = mp_clipboard->mimeData(QClipboard::Clipboard);
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    const bool onlyCalendarFiles =
        !urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QUrl& url) {
            return CCalendarListView::isCalendarFile(url.toLocalFile());
        });
    m_clipboardHoldsEntries = onlyCalendarFiles;
    if (!onlyCalendarFiles)
        onClearTempFile();
    refreshMenus();
}

void CAlmery::onTemporaryFileCreated(QString strFilePath)
{
    m_temporaryFile = strFilePath;
}

void CAlmery::onClearTempFile()
{
    if (m_temporaryFile.isEmpty())
        return;
    QFile::remove(m_temporaryFile);
    m_temporaryFile.clear();
}
