#pragma once

// Glimmet's two kinds of settings file, both "Settings.xml": the general one of the program in the
// base folder, and one for each phone in the folder named by its serial number.

#include "glimmet/settings/xmlparser.h"

#include <QDate>
#include <QString>

#include <memory>

namespace glimmet {

/// The numbers of the "TargetStructure" keywords.
enum TargetStructure : int {
    kStructureNone = 0,
    kStructureTransferDay = 1,
    kStructureShootingDay = 2,
    kStructureShootingMonth = 3,
};

/// The numbers of the "Viewer" keywords.
enum ViewerNumber : int {
    kViewerNone = 0,
    kViewerUser = 1,
    kViewerMakersPlayer = 2,
    kViewerMediaPlayer = 3,
    kViewerSlideShow = 4,
    kViewerFolder = 5,
};

class CXMLSettingsHandler
{
public:
    /// The base folder is AppData/<manufacturer>/Glimmet/; without a manufacturer it stays empty
    /// and the files are named relative to the current folder.
    explicit CXMLSettingsHandler(const QString& manufacturer);
    virtual ~CXMLSettingsHandler() = default;
    Q_DISABLE_COPY_MOVE(CXMLSettingsHandler)

    /// The manufacturer that the phone-info library names for the suite; empty without one.
    static QString UIManufacturer();

    int InitGeneral();
    /// 1 when a valid file was read or a new document was built in its place.
    int LoadGeneral();
    int SaveGeneral();
    int InitPhone();
    /// True only when the phone's file was valid; otherwise a new document stands in its place
    /// and the caller applies its defaults. False at once, making nothing, for a folder name that
    /// cannot name a folder.
    bool LoadPhone(const QString& phoneFolderName);
    int SavePhone(const QString& phoneFolderName);
    void Release();

    QString GetBaseFolder() const { return m_baseFolder; }
    /// True when the path is a folder already, or was made.
    static bool CreateFolder(const QString& path);

    bool GetWindowPosition(int& x, int& y) const;
    void SetWindowPosition(int x, int y);
    bool GetPreviousPhone(QString& serial) const;
    void SetPreviousPhone(const QString& serial);
    bool GetHideWelcome() const;
    void SetHideWelcome(bool hide);

    bool GetAutoLaunch() const { return phoneFlag(kAutoLaunch); }
    bool GetImages() const { return phoneFlag(kImages); }
    bool GetVideos() const { return phoneFlag(kVideos); }
    bool GetErase() const { return phoneFlag(kErase); }
    bool GetPreviousErase() const { return phoneFlag(kPreviousErase); }
    void SetAutoLaunch(bool on) { setPhoneFlag(kAutoLaunch, on); }
    void SetImages(bool on) { setPhoneFlag(kImages, on); }
    void SetVideos(bool on) { setPhoneFlag(kVideos, on); }
    void SetErase(bool on) { setPhoneFlag(kErase, on); }
    void SetPreviousErase(bool on) { setPhoneFlag(kPreviousErase, on); }

    QString GetTarget() const { return phoneText(kTarget); }
    QString GetPrevious() const { return phoneText(kPrevious); }
    QString GetPreviousStoredImages() const { return phoneText(kPreviousStoredImages); }
    QString GetPreviousStoredVideos() const { return phoneText(kPreviousStoredVideos); }
    void SetTarget(const QString& folder) { setPhoneText(kTarget, folder); }
    void SetPrevious(const QString& folder) { setPhoneText(kPrevious, folder); }
    void SetPreviousStoredImages(const QString& count)
    {
        setPhoneText(kPreviousStoredImages, count);
    }
    void SetPreviousStoredVideos(const QString& count)
    {
        setPhoneText(kPreviousStoredVideos, count);
    }

    /// An absent value leaves `structure` as it was; an unknown keyword gives kStructureNone.
    void GetTargetStructure(int& structure) const;
    void SetTargetStructure(int structure);
    /// As the structure; `program` is always emptied, since the file holds no program.
    void GetViewer(int& viewer, QString& program) const;
    void SetViewer(int viewer);
    /// False when absent.
    bool GetLatestBackup(QDate& date) const;
    void SetLatestBackup(const QDate& date);

    static bool IsFlagSet(const QString& element, const QString& attribute,
                          const CXMLParser& document);
    static bool SetFlag(const QString& element, const QString& attribute, bool flag,
                        CXMLParser& document);
    static bool IsKeyedFlagSet(const QString& element, const QString& keyAttribute,
                               const QString& key, const QString& attribute,
                               const CXMLParser& document);
    static bool SetKeyedFlag(const QString& element, const QString& keyAttribute,
                             const QString& key, const QString& attribute, bool flag,
                             CXMLParser& document);
    /// Appends the keyed element to `parent` first when there is none.
    static bool SetKeyedValue(const QString& parent, const QString& element,
                              const QString& keyAttribute, const QString& key,
                              const QString& attribute, const QString& value, CXMLParser& document);

    static constexpr char16_t kAutoLaunch[] = u"AutoLaunch";
    static constexpr char16_t kImages[] = u"Images";
    static constexpr char16_t kVideos[] = u"Videos";
    static constexpr char16_t kErase[] = u"Erase";
    static constexpr char16_t kPreviousErase[] = u"PreviousErase";
    static constexpr char16_t kTarget[] = u"Target";
    static constexpr char16_t kPrevious[] = u"Previous";
    static constexpr char16_t kPreviousStoredImages[] = u"PreviousStoredImages";
    static constexpr char16_t kPreviousStoredVideos[] = u"PreviousStoredVideos";

private:
    QString generalFile() const;
    QString phoneFolder(const QString& name) const;
    /// Reads a valid file into `document`, or builds a new one there; true only for the former.
    static bool open(CXMLParser& document, const QString& path, bool* built = nullptr);
    static bool buildNew(CXMLParser& document);
    bool phoneFlag(QStringView attribute) const;
    void setPhoneFlag(QStringView attribute, bool on);
    QString phoneText(QStringView attribute) const;
    void setPhoneText(QStringView attribute, const QString& text);

    QString m_baseFolder;
    std::unique_ptr<CXMLParser> m_general;
    std::unique_ptr<CXMLParser> m_phone;
};

/// The C library's decimal reading: leading blanks and a sign, then digits up to the first
/// other character; 0 when the text does not start so.
int leadingInteger(const QString& text);

} // namespace glimmet
