// A log written as a LogML file: the document, wrapped in its one encoded element, replacing
// the file only once it is written whole; the older logs moved on first in archive mode.

#include "logml/elementwriter.h"
#include "logml/enclogobject.h"
#include "logml/logobjectptrarray.h"
#include "logml/mrslist.h"

#include "platform/registry.h"
#include "platform/resolver.h"
#include "syncmodel/environment/environmentcontrol.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>

namespace logml {
namespace {

using namespace syncmodel;

constexpr std::uint32_t kDefaultArchives = 3;
constexpr int kRecentLogs = 8;
constexpr int kViewerStarted = 33;
constexpr int kViewerMissing = 2;
constexpr int kViewerFailed = 0;
const QString kViewer = u"QuenloLV"_qs;

/// "A.lml" as its folder, "A" and ".lml"; a name without a dot has no extension.
struct PathParts
{
    explicit PathParts(const QString& path)
    {
        const QString file = QFileInfo(path).fileName();
        folder = path.left(path.size() - file.size());
        const qsizetype dot = file.lastIndexOf(u'.');
        name = dot < 0 ? file : file.left(dot);
        extension = dot < 0 ? QString() : file.mid(dot);
    }

    QString archive(std::int64_t number) const
    {
        return folder + name + u" ("_qs + QString::number(number) + u')' + extension;
    }

    QString folder;
    QString name;
    QString extension;
};

/// The highest number of an archive of the log that exists; 0 for none.
std::int64_t highestArchive(const PathParts& parts)
{
    const QRegularExpression pattern(u"^"_qs + QRegularExpression::escape(parts.name)
                                     + u" \\((\\d+)\\)"_qs
                                     + QRegularExpression::escape(parts.extension) + u"$"_qs);
    std::int64_t highest = 0;
    const QDir folder(parts.folder.isEmpty() ? u"."_qs : parts.folder);
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = pattern.match(entry);
        if (match.hasMatch())
            highest = std::max<std::int64_t>(highest, match.captured(1).toLongLong());
    }
    return highest;
}

std::int32_t archiveCount()
{
    CEnvironmentControl environment;
    const std::optional<std::uint32_t> stored =
        platform::Registry::user().number(environment.GetSettingsKey(), u"LogArchives"_qs);
    return std::int32_t(stored.value_or(kDefaultArchives));
}

/// Each archive one number up, the oldest kept number dropped, the log itself the first. The
/// renaming starts at the highest archive there is, so a large count costs nothing.
void rotateArchives(const QString& path)
{
    const std::int32_t count = archiveCount();
    if (count <= 0)
        return;
    const PathParts parts(path);
    const std::int64_t start = std::min<std::int64_t>(count, highestArchive(parts) + 1);
    for (std::int64_t number = start; number >= 1; --number) {
        const QString target = parts.archive(number);
        const QString source = number == 1 ? path : parts.archive(number - 1);
        QFile::remove(target);
        QFile::rename(source, target);
    }
}

QString logTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    return now.isValid() ? now.toString(u"yyyyMMdd'T'HHmmss"_qs) : QString();
}

void addToRecentLogs(const QString& path, const QString& title)
{
    CEnvironmentControl environment;
    CMRSList recent(environment.ExpandCompanyProduct(u"SOFTWARE\\%COMPANY%\\%PRODUCT%"_qs),
                    kRecentLogs);
    recent.Add(path, title, false);
    recent.Save();
}

} // namespace

CByteStream CLogObjectPtrArray::BuildDocument(const QString& title, const QString& time,
                                              bool binary, bool* hasElements)
{
    CByteStream document;
    if (binary)
        document = LogMLHeader();
    else
        document.AppendString(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"_qs, kUtf8CodePage);
    ElementWriter out(document, binary);
    out.open(kTokenLogML);
    out.open(kTokenHeader);
    out.child(kTokenTitle, title, Content::Utf8);
    out.child(kTokenVTime, time, binary ? Content::Ansi : Content::Utf8);
    out.close(kTokenHeader);
    out.open(kTokenBody);
    bool written = false;
    for (int index = 0; index < GetSize(); ++index) {
        CLogObject* element = GetAt(index);
        CByteStream bytes;
        if (element && element->Encode(binary, nullptr) > 0 && element->GetOutput(bytes) == S_OK) {
            document.Append(bytes);
            written = true;
        }
    }
    m_elements.refreshPrefixes();
    // Keys made for records that came in without one leave the list out of order.
    m_bSortedByInsertion = false;
    out.close(kTokenBody);
    out.close(kTokenLogML);
    if (hasElements)
        *hasElements = written;
    return document;
}

HRESULT CLogObjectPtrArray::WriteLog(const QString& path, const QString& title, bool addToRecent)
{
    if (path.isEmpty())
        return E_INVALIDARG;
    bool written = false;
    const CByteStream document = BuildDocument(title, logTime(), true, &written);
    CEncLogObject wrapper;
    wrapper.m_data = document;
    CByteStream element;
    wrapper.Encode(true, nullptr);
    wrapper.GetOutput(element);
    CByteStream file = LogMLHeader();
    file.Append(element);

    QSaveFile output(path);
    // Unbuffered, so that a write cut short by a full disk is seen here. A log holds the entries
    // it synchronised, so only its owner may read it, whatever an older log allowed.
    const bool isWritten =
        output.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        && output.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && output.write(file.bytes()) == file.GetLength();
    if (m_bRotateArchives && isWritten)
        rotateArchives(path);
    m_bRotateArchives = false;
    if (!isWritten || !output.commit())
        return E_FAIL;

    m_bModified = false;
    if (addToRecent)
        addToRecentLogs(path, GetFileName());
    m_strLastPath = path;
    return written ? S_OK : S_FALSE;
}

int CLogObjectPtrArray::ShowLog()
{
    if (m_strLastPath.isEmpty())
        return kViewerMissing;
    const QString viewer = platform::findProgram(kViewer);
    if (viewer.isEmpty())
        return kViewerMissing;
    return QProcess::startDetached(viewer, {m_strLastPath}) ? kViewerStarted : kViewerFailed;
}

} // namespace logml
