#include "palisadehosts/phone/progresspanel.h"

#include "styleapi/corvix.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

#include <algorithm>

namespace hosts {
namespace {

constexpr int kLabelWidth = 138;
constexpr QSize kCancelSize(18, 18);
constexpr int kSpacing = 2;

} // namespace

ProgressPanel::ProgressPanel(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel)
    , m_bar(new QProgressBar)
{
    m_label->setObjectName("progressLabel");
    m_label->setTextFormat(Qt::PlainText);
    m_bar->setProperty(corvix::kThemeRole, "launcher.progressbar.bar");
    m_bar->setTextVisible(false);

    auto* cancel = new QToolButton;
    cancel->setObjectName("cancelProgress");
    cancel->setIcon(QIcon(u":/PhoneHost/cancel.png"_qs));
    cancel->setToolTip(tr("Cancel"));
    cancel->setAccessibleName(cancel->toolTip());
    cancel->setAutoRaise(true);
    cancel->setFixedSize(kCancelSize);
    connect(cancel, &QToolButton::clicked, this, [this] {
        if (!m_operations.isEmpty())
            emit cancelRequested(m_operations.last().viewId);
    });

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins({});
    grid->setSpacing(kSpacing);
    grid->addWidget(m_label, 0, 0, 1, 2);
    grid->addWidget(m_bar, 1, 0);
    grid->addWidget(cancel, 1, 1);

    // The phone's picture should not jump with every operation.
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    hide();
}

void ProgressPanel::begin(QUuid viewId, qint32 total, const QString& label)
{
    m_operations.removeIf([&](const Operation& other) { return other.viewId == viewId; });
    m_operations.append({viewId, 0, total, label});
    showNewest();
}

void ProgressPanel::step(QUuid viewId, qint32 value, qint32 total, const QString& label)
{
    const auto operation = std::ranges::find(m_operations, viewId, &Operation::viewId);
    if (operation == m_operations.end())
        return;
    *operation = {viewId, value, total, label.isEmpty() ? operation->label : label};
    showNewest();
}

void ProgressPanel::end(QUuid viewId)
{
    m_operations.removeIf([&](const Operation& other) { return other.viewId == viewId; });
    showNewest();
}

void ProgressPanel::clear()
{
    m_operations.clear();
    showNewest();
}

void ProgressPanel::showNewest()
{
    setVisible(!m_operations.isEmpty());
    if (m_operations.isEmpty())
        return;

    const Operation& newest = m_operations.last();
    m_label->setText(m_label->fontMetrics().elidedText(newest.label, Qt::ElideRight, kLabelWidth));
    m_bar->setMaximum(std::max(newest.total, 0));
    m_bar->setValue(std::clamp(newest.value, 0, m_bar->maximum()));
}

} // namespace hosts
