// kavrel-logml: shows a sync log as LogML text, and makes a log of such a text.

#include "logml/logobjectptrarray.h"
#include "logml/logreader.h"

#include "platform/resolver.h"
#include "platform/resources/resourcemodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

enum Exit { Success = 0, Failure = 1, WrongUse = 2 };

constexpr const char* kUsage = R"(Usage: kavrel-logml xml FILE
       kavrel-logml lml XML OUT

"xml" prints the log FILE as LogML XML text, every value in CDATA. "lml" reads such a text
from the file XML and writes it as the log OUT, as the sync application writes its logs.
)";

Exit fail(const QString& reason, Exit code = Failure)
{
    std::fprintf(stderr, "kavrel-logml: %s\n", qUtf8Printable(reason));
    return code;
}

const platform::ResourceModule* language()
{
    return platform::ResourceModule::load(
        QDir(platform::languageFolder()).filePath(QStringLiteral("Quenlo2_eng.zrl")));
}

/// The log of the file, or the reason why there is none.
std::optional<QString> readLogFile(const QString& path, logml::CLogObjectPtrArray& log,
                                   logml::LogReading& reading)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    if (logml::ReadLog(file.readAll(), log, &reading, language()) != 0)
        return reading.error.isEmpty() ? QStringLiteral("%1 is no sync log").arg(path)
                                       : reading.error;
    return std::nullopt;
}

Exit printXml(const QString& path)
{
    logml::CLogObjectPtrArray log;
    logml::LogReading reading;
    if (const std::optional<QString> failure = readLogFile(path, log, reading))
        return fail(*failure);
    const QByteArray text =
        log.BuildDocument(log.m_strHeaderTitle, reading.headerTime, false).bytes();
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    std::fputc('\n', stdout);
    return Success;
}

Exit writeLog(const QString& xmlPath, const QString& outPath)
{
    logml::CLogObjectPtrArray log;
    logml::LogReading reading;
    if (const std::optional<QString> failure = readLogFile(xmlPath, log, reading))
        return fail(*failure);
    if (log.WriteLog(outPath, log.m_strHeaderTitle, false) < 0)
        return fail(QStringLiteral("cannot write %1").arg(outPath));
    return Success;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList words = application.arguments().mid(1);
    if (words.size() == 2 && words[0] == u"xml")
        return printXml(words[1]);
    if (words.size() == 3 && words[0] == u"lml")
        return writeLog(words[1], words[2]);
    // Asked for, the usage is the output; after words it does not know, an error.
    const bool asked =
        words.isEmpty() || words == QStringList{u"--help"_qs} || words == QStringList{u"-h"_qs};
    std::fputs(kUsage, asked ? stdout : stderr);
    return asked ? Success : WrongUse;
}
