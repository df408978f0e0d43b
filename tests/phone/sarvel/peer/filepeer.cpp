// The other process of the file tests, one that writes to the phone beside the test:
//
//   sarvel_filepeer write SERIAL NAME COUNT
//       writes COUNT files of a hundred bytes to the memory card, "E:\NAME-1" on;
//   sarvel_filepeer copy-and-die SERIAL SOURCE MARK
//       copies the PC's file SOURCE to the memory card and, at the copy's first progress, writes
//       the file MARK and kills itself.
//
// It exits with 0 when all that it did succeeded.

#include "phone/filesession.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>

using namespace phone;

namespace {

const PhonePath kCard{u"E:"};

/// Kills its process at the first progress of a copy, once the mark is written.
class KillingListener : public IFSAPINotify
{
public:
    explicit KillingListener(const QString& mark)
        : m_mark(mark)
    {}

    Code OnProgress(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override
    {
        QFile mark(m_mark);
        if (mark.open(QIODevice::WriteOnly))
            mark.write("copying");
        mark.close();
        std::raise(SIGKILL);
        return SARV_OK;
    }

private:
    QString m_mark;
};

int writeFiles(const QString& serial, const QString& name, int count)
{
    const auto session = FileSession::open(serial);
    if (!session)
        return 1;
    for (int file = 1; file <= count; ++file) {
        const QString fileName = name + '-' + QString::number(file);
        if (session->writeFile(kCard / fileName, QByteArray(100, 'w')) != SARV_OK)
            return 1;
    }
    return 0;
}

int copyAndDie(const QString& serial, const QString& source, const QString& mark)
{
    const auto session = FileSession::open(serial);
    if (!session)
        return 1;
    KillingListener killing(mark);
    const auto registration = session->listen(&killing);
    if (!registration)
        return 1;
    session->copyToPhone(source, kCard, Overwrite::No);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 5)
        return 2;
    const QString& serial = arguments[2];
    if (arguments[1] == "write")
        return writeFiles(serial, arguments[3], arguments[4].toInt());
    if (arguments[1] == "copy-and-die")
        return copyAndDie(serial, arguments[3], arguments[4]);
    return 2;
}
