// glimmet_import SERIAL LOG TARGET [STRUCTURE]: counts the new pictures and videos of the phone
// against the transfer log LOG and copies them all into TARGET, as one transfer of Glimmet does,
// without erasing them; into its dated sub-folders by the rule STRUCTURE (Glimmet's numbers; none
// by default). Exits 0 when the transfer is done or nothing is new, 1 when the worker reports a
// failure.

#include "glimmet/transfer/mireldawrapper.h"

#include <QCoreApplication>

#include <cstdio>

using namespace glimmet;

namespace {

bool endsInFailure(TransferMessage message)
{
    switch (message) {
    case TransferMessage::Counts:
    case TransferMessage::Progress:
    case TransferMessage::PhoneBusy:
    case TransferMessage::PhoneReady:
    case TransferMessage::OperationEnded:
    case TransferMessage::TransferDone:
        return false;
    default:
        return true;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    bool isNumber = true;
    const int structure = arguments.size() == 5 ? arguments[4].toInt(&isNumber) : 0;
    if (arguments.size() < 4 || arguments.size() > 5 || !isNumber) {
        std::fprintf(stderr, "usage: glimmet_import SERIAL LOG TARGET [STRUCTURE]\n");
        return 2;
    }
    CMireldaWrapper wrapper(u"Kavrel"_qs);
    QObject::connect(&wrapper, &CMireldaWrapper::posted, [&](const TransferNotice& notice) {
        if (notice.message == TransferMessage::Counts && notice.w + notice.l == 0)
            application.exit(0);
        else if (notice.message == TransferMessage::Counts)
            wrapper.RequestTransfer(arguments[3], structure, false, true, true);
        else if (notice.message == TransferMessage::TransferDone)
            application.exit(0);
        else if (endsInFailure(notice.message))
            application.exit(1);
    });
    wrapper.StartWorker(arguments[1]);
    wrapper.RequestCount(arguments[2]);
    const int code = application.exec();
    wrapper.StopWorker();
    return code;
}
