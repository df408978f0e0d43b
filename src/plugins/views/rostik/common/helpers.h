#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>

#include <cstdint>

class QAction;
class QWidget;

/// Small functions that the contact view, its list and its editor share.
namespace rostik {

/// Location codes: the general, business and home variant of a number, e-mail or address.
inline constexpr int kGeneralLocation = 256;
inline constexpr int kBusinessLocation = 257;
inline constexpr int kHomeLocation = 258;

/// The status codes that the contact view gives a meaning of its own.
inline constexpr std::uint32_t kItemNotFound = 0x80100025;
inline constexpr std::uint32_t kPhoneMemoryFull = 0x80300001;
inline constexpr std::uint32_t kPhoneNotConnected = 0x80200006;
inline constexpr std::uint32_t kPictureTooLarge = 0x80700501;
inline constexpr std::uint32_t kNothingDone = 0x80100026;
inline constexpr std::uint32_t kNoOpenOperation = 0x80100014;
inline constexpr std::uint32_t kLibraryException = 0x80100010;
inline constexpr std::uint32_t kCancelledByUser = 0x80100020;

/// A text of the context "Error message", translated.
QString errorText(const char* text);
/// A text of the context "Menu text", translated.
QString menuText(const char* text);

/// The caption of every message box of the contact view.
QString contactsMessageTitle();

/// Removes white space from the end of `text`.
void trimTrailingSpaces(QString& text);

/// The user's pictures folder, made when missing; empty when there is none.
QString myPicturesPath();

/// Tells the user why a contact could not be written to the phone.
void showContactWriteError(QWidget* parent, std::uint32_t status);

/// The general value when it is set, else the home one, else the business one; `kind` receives
/// the location of the value taken (the general one when all are empty).
QString preferredValue(const QString& home, const QString& business, const QString& general,
                       int* kind);

/// Does nothing for a null action.
void setActionEnabled(QAction* action, bool enabled);

/// Fits the picture into width × height, keeping its aspect, smoothly.
QPixmap scaledPixmap(QPixmap pixmap, int width, int height);

/// The font that the application style gives for one of its font hints; a bold default font under
/// any other style.
QFont styleFont(int hint);

/// The user's list separator, read once; "," when there is none.
QString listSeparator();

/// The label without one trailing colon, plain or fullwidth.
QString stripLabelColon(const QString& label);

/// Tells the user that a file could not be created; `code` is a `QFileDevice::FileError`.
void showFileCreationError(QWidget* parent, int code);

} // namespace rostik
