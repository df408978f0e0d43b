#pragma once

#include <QEvent>
#include <QString>

namespace harvane {

/// A request to the folder worker: scan a folder, or create one.
class CBrowseEvent : public QEvent
{
public:
    static constexpr auto BrowseFolderEvent = QEvent::Type(QEvent::User + 6);
    static constexpr auto CreateFolderEvent = QEvent::Type(QEvent::User + 7);

    CBrowseEvent(const QString& path, QEvent::Type type)
        : QEvent(type)
        , path(path)
    {}

    /// The folder to scan, or the full path of the folder to create.
    QString path;
};

} // namespace harvane
