#pragma once

#include <QString>

namespace harvane {

/// One item of the web update: a list, a package, an add-on's icon. The handler fills it from
/// its lists, downloads it and destroys it once the download has been handled.
class QellComponentInfo
{
public:
    /// What an item is, and so what becomes of it once downloaded.
    enum Kind {
        ApplicationList = 1,
        AddOnList = 2,
        SuitePackage = 3,
        AddOnPackage = 4,
        SystemPatch = 5,
        AddOnIcon = 6,
    };

    /// The name, as the update dialog shows it.
    void setFirstText(QString text) { m_name = std::move(text); }
    QString firstText() const { return m_name; }
    /// The version on the server.
    void setSecondText(QString text) { m_version = std::move(text); }
    QString secondText() const { return m_version; }
    /// The download address.
    void setThirdText(QString text) { m_source = std::move(text); }
    QString thirdText() const { return m_source; }
    /// The description, its points separated by a line break and "- ".
    void setFourthText(QString text) { m_description = std::move(text); }
    QString fourthText() const { return m_description; }
    /// The local file, in the temporary folder.
    void setFifthText(QString text) { m_localFile = std::move(text); }
    QString fifthText() const { return m_localFile; }
    /// Of an add-on's icon: the add-on package's address.
    void setSixthText(QString text) { m_packageAddress = std::move(text); }
    QString sixthText() const { return m_packageAddress; }
    /// Of an add-on's icon: the add-on's name.
    void setSeventhText(QString text) { m_addOnName = std::move(text); }
    QString seventhText() const { return m_addOnName; }
    /// Of an add-on's icon: its installer's upgrade code.
    void setEighthText(QString text) { m_upgradeCode = std::move(text); }
    QString eighthText() const { return m_upgradeCode; }
    /// The address of the page that tells more.
    void setNinthText(QString text) { m_moreInformation = std::move(text); }
    QString ninthText() const { return m_moreInformation; }
    /// The picture the update dialog shows with the item.
    void setLastText(QString text) { m_picture = std::move(text); }
    QString lastText() const { return m_picture; }
    /// The SHA-256 in hexadecimal that the list gives for a package; a package without one, or
    /// whose file has another, is never kept.
    void setSha256(QString text) { m_sha256 = std::move(text); }
    QString sha256() const { return m_sha256; }

    /// Whether this is a package, which runs once downloaded.
    bool isPackage() const
    {
        return kind == SuitePackage || kind == AddOnPackage || kind == SystemPatch;
    }

    /// Whether this is one of the two lists, whose evaluation carries a check on.
    bool isList() const { return kind == ApplicationList || kind == AddOnList; }

    /// The download's size in whole megabytes.
    int size = 0;
    int secondNumber = 0;
    int kind = 0;
    /// The user is told when this item's download fails.
    bool reportFailures = false;

private:
    QString m_name;
    QString m_version;
    QString m_source;
    QString m_description;
    QString m_localFile;
    QString m_packageAddress;
    QString m_addOnName;
    QString m_upgradeCode;
    QString m_moreInformation;
    QString m_picture;
    QString m_sha256;
};

} // namespace harvane
