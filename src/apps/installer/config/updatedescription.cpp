#include "installer/config/configcheck.h"
#include "installer/config/installerconfig.h"
#include "installer/config/linereader.h"

namespace installer {

/// The description of a newer installer: VERSION, FILE, EXTENSION, SIZE, LOCALISED, SERVER and
/// SERVER_ with a language; SHA256, and SHA256_ with a language, give the digest of the file.
bool CInstallerConfig::ParseUpdateDescription(const QByteArray& bytes, const QString& languageName,
                                              UpdateRecord& out) const
{
    out = UpdateRecord();
    if (bytes.isEmpty())
        return false;
    CLineReader reader(bytes);
    reader.SkipCharacters(1);
    const QString languageKey = languageName.toUpper();
    QString defaultServer;
    QString languageServer;
    QString defaultDigest;
    QString languageDigest;
    QString line;
    while (reader.ReadLine(line, 260)) {
        QString key;
        QString value;
        if (IsComment(line) || !SplitKeyValue(line, key, value))
            continue;
        const bool reported =
            key == u"VERSION" || key == u"FILE" || key == u"EXTENSION" || key == u"SIZE";
        if (reported && m_checker)
            m_checker->CheckValue(key, value, reader.GetLine(), ValueContext());
        if (key == u"VERSION")
            out.version = value;
        else if (key == u"FILE")
            out.fileName = value;
        else if (key == u"EXTENSION")
            out.extension = value;
        else if (key == u"SIZE")
            out.size = value;
        else if (key == u"LOCALISED")
            out.localised = value == u"1";
        else if (key == u"SERVER")
            defaultServer = value;
        else if (key == QStringLiteral("SERVER_") + languageKey)
            languageServer = value;
        else if (key == u"SHA256")
            defaultDigest = value;
        else if (key == QStringLiteral("SHA256_") + languageKey)
            languageDigest = value;
    }
    if (out.localised) {
        out.server = languageServer.isEmpty() ? defaultServer : languageServer;
        out.sha256 = languageDigest.isEmpty() ? defaultDigest : languageDigest;
        out.fileName += u'_' + languageName;
        if (!out.extension.isEmpty())
            out.fileName +=
                (out.extension.startsWith(u'.') ? QString() : QStringLiteral(".")) + out.extension;
    } else {
        out.server = defaultServer;
        out.sha256 = defaultDigest;
    }
    return !out.server.isEmpty() && !out.fileName.isEmpty();
}

} // namespace installer
