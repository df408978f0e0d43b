#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QStyle>

#include <cstdint>

namespace harvane {

class QellDeviceManagement;
class QellMainWindow;
class QellSettings;
class QellTranslator;
class QellUpdateHandler;

/// The component list prepared last, and whether the web update offers the successor suite.
extern QString componentListUrl;
extern QString componentListPath;
extern bool nextSuiteOfferActive;

/// The launcher's static helpers. Each reports a failure by a neutral answer: an empty text,
/// null, 0 or false.
class QellUtil
{
    Q_DECLARE_TR_FUNCTIONS(QellUtil)

public:
    // The application's parts. For the GUI thread, from start-up to shutdown.
    static QellMainWindow* mainWindow();
    static QellSettings* settings();
    /// The settings that `settings()` answers in a process without the launcher's application
    /// object, such as a test of a dialog. The caller keeps ownership; null forgets them.
    static void setStandaloneSettings(QellSettings* settings);
    static QellUpdateHandler* updateHandler();
    static QString currentLanguage();
    static QString currentLanguageName();

    // The main window's panes, for the GUI thread; neutral answers without a main window or
    // pane. They are defined with the main window, so that a user of base/ alone links without
    // the panes.
    static QellDeviceManagement* deviceManagement();
    static QString selectedPhoneSerial();
    /// The connected phones that the suite does not support, as the phone pane last counted them.
    static int unsupportedPhoneCount();
    /// The names of the connected phones that the suite does not support.
    static QStringList unsupportedPhones();
    /// The phone pane's device-type word of the phone; 0 for an empty serial.
    static std::uint32_t deviceType(const QString& serial);
    /// Whether the phone is of the type 0x01000001, which takes no support package of the
    /// launcher's.
    static bool isDeviceType01000001(const QString& serial);
    /// The phone operations that the phone pane's operation manager still holds.
    static int runningOperationCount();
    /// The names and numbers that the message pane knows of its phone's contacts.
    static QStringList messagePaneContacts();

    /// The long-lived parts of the launcher's application object, which it hands over here each
    /// time one of them comes or goes, so that the answers above need nothing of the parts that
    /// build on these utilities.
    struct ApplicationParts
    {
        QellMainWindow* mainWindow = nullptr;
        QellSettings* settings = nullptr;
        QellUpdateHandler* updateHandler = nullptr;
        QellTranslator* translator = nullptr;
    };
    static void setApplicationParts(const ApplicationParts& parts);

    /// The folder of the suite's programs, with its trailing separator: "ApplicationPath1" of
    /// the launcher's key, the user's value before the machine's.
    static QString applicationPath();

    // Files, images, versions.
    enum FileCategory { Audio = 0, Video = 1, PhonePackage = 2, OtherFile = 3 };
    /// By the suffix, in any letter case.
    static int fileCategory(const QString& fileName);
    /// Of a file, or of a folder with all below it; hidden entries are not counted.
    static qint64 folderSize(const QString& path);
    static QPixmap standardPixmap(QStyle::StandardPixmap which);
    /// Appends the PNG images of an icon file; true when `images` holds one afterwards.
    static bool pngImagesFromIcon(const QByteArray& data, QList<QImage>& images);
    /// The PNG image of one 16-byte directory entry of `data`.
    static bool readIconPngEntry(const QByteArray& data, const char* entry, QImage& image);
    /// A desktop file at `filePath`, which must end in ".desktop", that opens the web page; false
    /// for any address that is not http or https.
    static bool createInternetShortcut(const QString& filePath, const QString& address);
    /// Compares the dotted parts that both have, as numbers.
    static bool isNewerVersion(const QString& a, const QString& b);

    /// Starts a program with its arguments and does not wait for it; false when it did not start.
    static bool startProgram(const QString& program, const QStringList& arguments);
    /// Plain text as rich text that shows it as it stands, line breaks included: for tool tips
    /// and balloons that would take markup in a phone's or a message's text as their own.
    static QString richTextOf(const QString& plain);
    /// Two lower-case hexadecimal digits for each byte; empty without bytes.
    static QString toHex(const unsigned char* bytes, int length);

    // The log.
    static void createLog();
    static void log(const QString& text);

    // Field lengths of the phones' calendars; 100 where a phone did not say.
    static void setFieldLengths(const QString& serial, const QMap<std::uint32_t, int>& lengths);
    static int fieldLength(const QString& serial, std::uint32_t field);

    // The phone-info library.
    /// A missing library is told on the GUI thread through `report`, which the application
    /// object sets; without it the answer alone tells.
    static bool loadKetl();
    static void setMissingLibraryReport(void (*report)(const QString& text));
    static QString uiManufacturer();
    static QStringList& phoneManufacturers(QStringList& manufacturers);

    // Day and month names and dates, in the launcher's language.
    static QString dayLetter(int day);
    static QString shortDayName(int day);
    static QString longDayName(int day);
    static QString shortMonthName(int month);
    static QString longMonthName(int month);
    static QString formatDate(const QString& shortDay, const QString& shortMonth,
                              const QString& day, const QString& year);
    static bool isDayBeforeMonth();
    /// Whether a short date format writes the day first.
    static bool isDayBeforeMonth(const QString& dateFormat);

    // The maker's other programs, and where they come from. Empty paths when not installed.
    static bool isNative64BitWindows();
    static QString readRegistryValue(const QString& subKey, const QString& valueName);
    static QStringList registryValueNames(const QString& subKey);
    static QString wexholtPath(QString& commandLine);
    static QString lyrrinPath(QString& note);
    static QString brollaPlayerPath(QString& note);
    static QString quarrellPath();
    /// The maker's download server and map site, as the installation sets them.
    static QString downloadServer();
    static QString mapAddress();

    /// The version of the first product installed under `upgradeCode`: the installer's code,
    /// success with the version, "no more items" when none is installed, "invalid parameter"
    /// for a code that is no GUID, and "unknown property" when the version cannot be read.
    static std::uint32_t relatedProductVersion(const QString& upgradeCode, QString* version);
    /// False when the component list offers a newer successor suite than the one installed.
    static bool isBrollaSuiteUpToDate();

    // Web update.
    static bool isWebUpdateEnabled();
    /// `path` holds the prefix of the list's copy; it gets the copy's path, fetched now when
    /// there is none, and `url` the list's address.
    static void componentXmlPath(QString& path, QString& url);
    /// The same for the prefixed copy alone, fetched in the background when missing; both are
    /// kept for `startComponentXmlDownload`.
    static void prepareComponentXml(QString& url, QString& path);
    /// Fetches the list again, into the copy that was prepared last when either is empty.
    static void startComponentXmlDownload(const QString& url = {}, const QString& path = {});
    /// Whether the machine reaches the network; without a way to tell, it is taken to.
    static bool isInternetConnected();
    /// One download, on the caller's thread or in the background.
    static void downloadFile(const QString& url, const QString& path, QObject* parent,
                             bool synchronous);
};

} // namespace harvane
