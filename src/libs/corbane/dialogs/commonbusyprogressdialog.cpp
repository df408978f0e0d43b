#include "corbane/dialogs/commonbusyprogressdialog.h"

#include "corbane/dialogs/busyprogresswidget.h"
#include "corbane/frame/placement.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kGapAboveBar = 10;

} // namespace

CCommonBusyProgressDialog::CCommonBusyProgressDialog(QWidget* parent)
    : CCommonBusyProgressDialog({}, {}, true, parent)
{}

CCommonBusyProgressDialog::CCommonBusyProgressDialog(const QString& text, const QString& buttonText,
                                                     bool showButton, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(text);
    initialize();
    setTextLabel(text);
    setButtonLabel(buttonText);
    setButtonVisibility(showButton);
}

void CCommonBusyProgressDialog::setVisible(bool visible)
{
    // Only now are the texts, and so the size, known.
    if (visible && !testAttribute(Qt::WA_Moved))
        centerBoxOnParent();
    QDialog::setVisible(visible);
}

void CCommonBusyProgressDialog::initialize()
{
    setWindowModality(Qt::WindowModal);
    m_frame.frameWidget(this);
    m_frame.showStandardButtons({});
    m_frame.enableClosing(false);

    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    m_button = new QPushButton(this);
    connect(m_button, &QPushButton::clicked, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_label, 0, Qt::AlignLeft | Qt::AlignTop);
    column->addSpacing(kGapAboveBar);
    column->addWidget(new CBusyProgressWidget(this), 0, Qt::AlignCenter);
    column->addWidget(m_button, 0, Qt::AlignHCenter | Qt::AlignBottom);
}

void CCommonBusyProgressDialog::setTextLabel(const QString& text)
{
    m_label->setText(text);
}

void CCommonBusyProgressDialog::setButtonLabel(const QString& text)
{
    m_button->setText(text);
}

void CCommonBusyProgressDialog::setButtonVisibility(bool visible)
{
    m_button->setVisible(visible);
}

void CCommonBusyProgressDialog::centerBoxOnParent()
{
    if (parentWidget())
        corbane::centreOn(*this, corbane::globalCentre(*parentWidget()));
}
