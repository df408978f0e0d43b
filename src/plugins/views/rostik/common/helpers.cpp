/*
 * Gathers translated texts, message boxes and small text, picture, font and folder helpers for the
 * contact code. The functions keep no state between calls, apart from the list separator, which is
 * read once. Both message box functions take their wording through errorText and share one
 * caption.
 */
#include "rostik/common/helpers.h"

#include "corbane/dialogs/commonmessagebox.h"
#include "platform/folders.h"
#include "platform/regional.h"
#include "styleapi/corvix.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDevice>
#include <QStyle>

namespace rostik {
namespace {

constexpr QChar kFullwidthColon(0xFF1A);

} // namespace

QString errorText(const char* text)
{
    return QCoreApplication::translate("Error message", text);
}

QString menuText(const char* text)
{
    return QCoreApplication::translate("Menu text", text);
}

QString contactsMessageTitle()
{
    return QCoreApplication::translate("Messagebox title", "Contacts");
}

void trimTrailingSpaces(QString& text)
{
    // Finds the new end first and cuts once; a text of nothing but white space ends up empty.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    text.truncate(end);
}

QString myPicturesPath()
{
    const QString path = platform::knownFolder(platform::Folder::Pictures);
    // mkpath also succeeds for a folder that already exists, so only an unknown path or one that
    // cannot be made gives the empty result.
    if (path.isEmpty() || !QDir().mkpath(path))
        return {};
    return path;
}

void showContactWriteError(QWidget* parent, std::uint32_t status)
{
    QString text;
    switch (status) {
    case kItemNotFound:
        text = errorText("The contact was not found in device. Perhaps you have deleted it?");
        break;
    case kPhoneMemoryFull:
        text = errorText("Device memory is full. You have to delete some items before you can "
                         "save this one.");
        break;
    default:
        text = errorText("Writing contact failed. Try to restart application");
        break;
    }
    CCommonMessageBox::warning(parent, contactsMessageTitle(), text, CCommonMessageBox::Ok);
}

QString preferredValue(const QString& home, const QString& business, const QString& general,
                       int* kind)
{
    // Starts as general so that `kind` gets a defined code when all three are empty. With no
    // general value, home "1" and business "2", the result is "1" and the code 258.
    int location = kGeneralLocation;
    QString value;
    if (!general.isEmpty()) {
        value = general;
    } else if (!home.isEmpty()) {
        location = kHomeLocation;
        value = home;
    } else if (!business.isEmpty()) {
        location = kBusinessLocation;
        value = business;
    }
    if (kind)
        *kind = location;
    return value;
}

void setActionEnabled(QAction* action, bool enabled)
{
    if (action)
        action->setEnabled(enabled);
}

QPixmap scaledPixmap(QPixmap pixmap, int width, int height)
{
    if (pixmap.isNull())
        return pixmap;
    return pixmap.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QFont styleFont(int hint)
{
    if (const QStyle* style = QApplication::style()) {
        if (auto font = corvix::themeFont(*style, QStyle::StyleHint(hint)))
            return *font;
    }
    QFont font;
    font.setBold(true);
    return font;
}

QString listSeparator()
{
    // The static is filled at the first call, so a regional setting changed later is not seen
    // while the program runs.
    static const QString separator = [] {
        const QString value = platform::regional::listSeparator();
        return value.isEmpty() ? QStringLiteral(",") : value;
    }();
    return separator;
}

QString stripLabelColon(const QString& label)
{
    // One colon goes at most: "Name::" becomes "Name:".
    if (label.endsWith(u':') || label.endsWith(kFullwidthColon))
        return label.chopped(1);
    return label;
}

void showFileCreationError(QWidget* parent, int code)
{
    const QString text =
        code == QFileDevice::PermissionsError
            ? errorText("The files could not be created because of insufficient permissions. "
                        "Check the file location, or use another user name with the required "
                        "permissions.")
            : errorText("The files could not be created due to errors. Retry later.");
    CCommonMessageBox::warning(parent, contactsMessageTitle(), text, CCommonMessageBox::Ok);
}

} // namespace rostik
