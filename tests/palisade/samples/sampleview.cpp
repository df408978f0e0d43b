/*
 * Carries out what the frame asks of a sample view and writes the outcome to the journal.
 * `activateView` is the centre: its operation code decides whether a dialog opens at once, whether
 * the next `okToExit` refuses and how `beginEnd` will go. Features and services link a view to its
 * partner, and the installation ties the view's file extension to an operation that later comes
 * back through `activateView`.
 */
#include "palisade/samples/sampleview.h"

#include "viewapi/associationcommand.h"
#include "viewapi/featureobject.h"
#include "viewapi/fileassociation.h"

#include <QDialog>
#include <QDropEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QVBoxLayout>

namespace samples {
namespace {

// Needs a parent, whose name it gives as its description. The parent also deletes it, so
// `releaseFeature` has nothing to do.
class Feature : public QObject, public IFeatureObject
{
public:
    using QObject::QObject;

    bool invokeFeature(const QVariant&, QVariant&) override { return true; }
    QObject* getFeatureObject() override { return this; }
    QString getFeatureDescription() override { return parent()->objectName(); }
    QString getExtendedDescription() override { return {}; }
    QString getWhatsThisDescription() override { return {}; }
    QIcon getFeatureIcon() override { return {}; }
    QUuid getFeatureId() override { return {}; }
    QList<QMetaType> getParameterTypes() override { return {}; }
    void releaseFeature() override {}
};

QListWidget* createList(const QStringList& items)
{
    auto* list = new QListWidget;
    list->addItems(items);
    return list;
}

} // namespace

SampleView::SampleView(const QString& name, QUuid id, qint32 service, QUuid partner)
    : SamplePlugin(name, id, viewapi::PluginKind::MainView)
    , m_service(service)
    , m_partner(partner)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->addWidget(createList({name + " 1", name + " 2"}));

    // The first two titles differ from plain "File" and "Edit" in blanks, case and mnemonic. The
    // menus belong to the view and are deleted with it.
    for (const QString& title : QStringList{" file ", "&Edit", name, "System tray"}) {
        m_menus.append(new QMenu(title, this));
        m_menus.last()->addAction(name + " entry");
    }
}

bool SampleView::okToExit()
{
    // The flag is cleared before the dialog runs its own event loop, so a second question that
    // arrives meanwhile opens no second dialog. A refusal holds once: after `kAskThenRefuseExit`
    // the first call asks, notes "refuses" and returns false, and the next returns true.
    if (std::exchange(m_asksBeforeExit, false)) {
        QDialog(this).exec();
        m_refusesExit = true;
    }
    if (m_refusesExit)
        log("refuses");
    return !std::exchange(m_refusesExit, false);
}

void SampleView::installPlugin(QString /*folder*/, IFileAssociation* associations)
{
    associations->removeAssociation(extension(), objectName());
    const viewapi::AssociationCommandPtr commands(
        associations->createAssociation({extension()}, "icon,0", objectName()));
    // The 1 is the operation: opening a file later arrives as "activate 1 1" followed by the file.
    commands->addCommand("open", {}, getPluginId(), 1, {});
}

void SampleView::uninstallPlugin(IFileAssociation* associations)
{
    associations->removeAssociation(extension(), objectName());
    associations->removeFileType(objectName());
}

QIcon SampleView::viewIcon()
{
    return style()->standardPixmap(QStyle::SP_DirIcon);
}

void SampleView::activateView(qint32 state, QStringList targetItems, qint32 opCode)
{
    log(QString("activate %1 %2 %3").arg(state).arg(opCode).arg(targetItems.join(',')));
    emit viewActivated(getPluginId(), state);
    // Each activation sets both flags anew, so an ordinary operation takes back a refusal that was
    // still pending.
    m_refusesExit = opCode == kRefuseExit;
    m_asksBeforeExit = opCode == kAskThenRefuseExit;
    // Unlike the flags above, a request about the end stays until another such request replaces
    // it.
    if (isEndRequest(opCode))
        m_endRequest = opCode;
    if (opCode == kOpenDialog) {
        // Blocks until the dialog closes, and the caller of `activateView` waits with it.
        QDialog(this).exec();
        log("dialog ended");
    }
}

QWidget* SampleView::getControl(int /*index*/, qint32* kind)
{
    *kind = 0x01030001;
    QWidget* pane = createList({"All", "Recent"});
    pane->setObjectName(objectName() + " pane");
    // The pane has no parent here, so its life is up to the caller. With the view as context, the
    // connection ends with the view and cannot call into a deleted one.
    connect(pane, &QObject::destroyed, this, [this] { log("pane deleted"); });
    return pane;
}

bool SampleView::eventFilter(QObject* /*watched*/, QEvent* event)
{
    // Drag enter and drag move events derive from `QDropEvent`, so they pass this cast too. Other
    // events give null, then an empty file name, and go on unfiltered.
    const auto* drop = dynamic_cast<QDropEvent*>(event);
    // Looks at the first URL alone; with no URL the name is empty and does not match. "plan.notes"
    // matches ".NOTES" because case is ignored.
    const QString file = drop ? drop->mimeData()->urls().value(0).fileName() : QString();
    if (!file.endsWith(extension(), Qt::CaseInsensitive))
        return false;
    if (event->type() == QEvent::Drop)
        log("drop " + file);
    return true;
}

IFeatureObject* SampleView::shareFeature(QUuid /*featureId*/)
{
    return new Feature(this);
}

int SampleView::borrowFeature(IFeatureObject* feature)
{
    log("borrows from " + feature->getFeatureDescription());
    return 0;
}

QList<qint32> SampleView::getServiceCodes(QUuid providerId)
{
    return providerId == getPluginId() ? QList{m_service} : QList<qint32>();
}

bool SampleView::connectService(qint32 /*code*/, QUuid /*providerId*/, QString name, QString,
                                QString, QIcon, QObject* provider)
{
    // Connecting by signature text lets any object with a matching slot be the provider, without a
    // common class. The result is false when the slot does not exist.
    log("uses " + name);
    return connect(this, SIGNAL(requestService(qint32, QStringList)), provider,
                   SLOT(onExecuteService(qint32, QStringList)));
}

} // namespace samples
