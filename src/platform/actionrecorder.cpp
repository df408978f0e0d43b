#include "platform/actionrecorder.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace platform {
namespace {

QString recordPath()
{
    return qEnvironmentVariable("KAVREL_RECORD_ACTIONS");
}

bool record(const QJsonObject& action)
{
    QFile file(recordPath());
    return file.open(QIODevice::Append | QIODevice::Unbuffered)
           && file.write(QJsonDocument(action).toJson(QJsonDocument::Compact) + '\n') > 0;
}

} // namespace

bool ActionRecorder::isWanted()
{
    return !recordPath().isEmpty();
}

bool ActionRecorder::open(const QUrl& target)
{
    return record({{"action", "open"}, {"target", target.toString(QUrl::PreferLocalFile)}});
}

bool ActionRecorder::sendMail(const Mail& mail)
{
    return record({{"action", "mail"},
                   {"subject", mail.subject},
                   {"text", mail.text},
                   {"attachments", QJsonArray::fromStringList(mail.attachments)}});
}

bool ActionRecorder::moveToTrash(const QString& path)
{
    const QDir folder = QFileInfo(recordPath()).dir();
    const QString kept = folder.filePath("trash/" + QUuid::createUuid().toString(QUuid::Id128));
    return folder.mkpath("trash") && QFile::rename(path, kept)
           && record({{"action", "trash"}, {"target", path}, {"keptAs", kept}});
}

void ActionRecorder::fileTypesChanged()
{
    record({{"action", "fileTypesChanged"}});
}

bool ActionRecorder::restartComputer()
{
    return record({{"action", "restartComputer"}});
}

} // namespace platform
