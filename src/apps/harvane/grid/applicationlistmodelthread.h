#pragma once

#include "harvane/grid/applicationlistitem.h"

#include <QThread>

#include <memory>

namespace platform {
class ResourceModule;
}

namespace harvane {

class QellApplicationListModel;

/// Finds the suite's programs in one folder: every program or library there that carries the
/// launcher's strings in its resource section becomes a grid item, with its title, description
/// and pictures from its language and theme modules. Files are read as data alone; nothing of
/// them runs. The model, its parent, deletes it once it has ended.
class QellApplicationListModelThread : public QThread
{
    Q_OBJECT

public:
    QellApplicationListModelThread(const QString& folder, QellApplicationListModel* model,
                                   bool enumerate);

    /// Where the modules of a program with that resource prefix lie.
    QString languageLibraryPath(const QString& programPath, const QString& prefix) const;
    QString themeLibraryPath(const QString& programPath, const QString& prefix) const;

    /// The name under which the launcher knows a program or library of the folder: "Glimmet.exe"
    /// for the program Glimmet, "Torvane.dll" for libTorvane.so. Empty for other files.
    static QString windowsName(const QString& path);

    /// The music item's two descriptions, for the program that is installed.
    static QString lyrrinDescription();
    static QString brollaMusicDescription();
    /// Where the maker's download server offers Lyrrin's installer.
    static QString lyrrinDownloadAddress();

    /// The item for one file, or null when it is none of the grid's.
    QellApplicationListItem* itemForFile(const QString& path) const;

protected:
    void run() override;

private:
    void enumerateFolder();
    void addBuiltInItems() const;
    void addLyrrinItem() const;
    void addWexholtItem() const;
    void addTorvaneItem() const;
    /// One of the views that Palisade hosts, named by its word.
    void addHostedViewItem(const char* word) const;
    void addMessagesItem() const;
    void addContactsItem() const;
    void addCalendarItem() const;
    void addQuarrellItem() const;
    /// A language or theme module of the launcher's own folder, named by the word.
    const platform::ResourceModule* launcherModule(const char* word, bool theme) const;
    /// Gives the item to the model, which keeps the first of each title.
    void addItem(std::unique_ptr<QellApplicationListItem> item) const;
    /// The offer of the successor suite, while the web update finds it newer than what is
    /// installed; the main window keeps it for its own offer.
    void addBrollaOfferItem() const;
    static bool isSkipped(const QString& windowsPath);
    /// False when the program has no language module, and so is none of the grid's.
    bool readPicturesAndTexts(QellApplicationListItem& item, const QString& path,
                              const QString& prefix) const;
    void placeItem(QellApplicationListItem* item, const QString& prefix) const;

    QString m_folder;
    QString m_language;
    QString m_manufacturer;
    QellApplicationListModel* m_model;
    bool m_enumerate;
};

} // namespace harvane
