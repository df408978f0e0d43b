#include "ostrel/dialogs/dialogbuilder.h"

#include "ostrel/core/rtlhelper.h"
#include "ostrel/core/themeresources.h"
#include "ostrel/skin/placement.h"
#include "ostrel/skin/skinmessages.h"
#include "ostrel/skin/zeltwindow.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QFont>

#include <algorithm>

namespace ostrel {

namespace {

constexpr std::uint32_t kGroupStart = 0x00020000;
constexpr std::uint32_t kTabStop = 0x00010000;
constexpr std::uint32_t kDisabled = 0x08000000;
constexpr std::uint32_t kVisible = 0x10000000;
constexpr std::uint32_t kButtonKind = 0xF;
constexpr std::uint32_t kRadio = 0x4, kAutoRadio = 0x9;
constexpr int kOk = 1;
constexpr int kCancel = 2;
/// The screen resolution that a template's dialog units and point sizes are reckoned on.
constexpr int kTemplateDotsPerInch = 96;
constexpr int kPointsPerInch = 72;

/// A dialog made from a template: OK and Cancel, clicked or sent as commands, end it with their
/// ids, as EndDialog does.
class TemplateDialog : public QDialog
{
public:
    using QDialog::QDialog;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == platform::MessageEvent::eventType()) {
            auto* message = static_cast<platform::MessageEvent*>(event);
            const auto id = int(message->wParam() & 0xFFFF);
            if (message->message() == WM_COMMAND && (id == kOk || id == kCancel)) {
                done(id);
                return true;
            }
        }
        return QDialog::event(event);
    }
    void reject() override { done(kCancel); }
};

bool isRadio(const platform::DialogItem& item)
{
    const std::uint32_t kind = item.style & kButtonKind;
    return item.className.compare(u"Button", Qt::CaseInsensitive) == 0
           && (kind == kRadio || kind == kAutoRadio);
}

/// A stock button posts its command to the dialog, as a clicked control notifies its parent.
void forwardClicks(QWidget* widget, QDialog* dialog, std::uint32_t id)
{
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button)
        return;
    QObject::connect(button, &QAbstractButton::clicked, dialog, [dialog, id, button] {
        postSkinMessage(dialog, WM_COMMAND, commandParameter(id),
                        std::int64_t(pointerParameter(button)));
    });
}

/// A dialog of the system gives each control the template's font unless the control takes its
/// own: here the suite's face at the template's size, so that edits, lists and combo boxes match
/// the skinned texts beside them.
void applyTemplateFont(QWidget& dialog, const platform::DialogFont& template_)
{
    if (template_.pointSize <= 0)
        return;
    QFont font = dialog.font();
    HarvaneLoadFont(&font);
    const int points = template_.pointSize * kTemplateDotsPerInch;
    font.setPixelSize((points + kPointsPerInch / 2) / kPointsPerInch);
    font.setWeight(QFont::Weight(std::clamp(template_.weight, 1, 1000)));
    font.setItalic(template_.italic);
    dialog.setFont(font);
}

} // namespace

std::unique_ptr<QDialog> buildDialog(const platform::DialogTemplate& dialog, QWidget* parent)
{
    auto built = std::make_unique<TemplateDialog>(parent);
    built->setWindowTitle(dialog.caption);
    built->resize(platform::dialogUnitsToPixels(dialog.size));
    applyTemplateFont(*built, dialog.font);
    if (dialog.extendedStyle & CRTLHelper::kLayoutRtl)
        built->setLayoutDirection(Qt::RightToLeft);

    QWidget* previous = nullptr;
    QButtonGroup* group = nullptr;
    for (const platform::DialogItem& item : dialog.items) {
        QWidget* widget = createStockWidget(item.className, item.style, item.text, built.get());
        placeChild(widget, platform::dialogUnitsToPixels(item.rectangle));
        setControlId(widget, std::uint32_t(item.id));
        widget->setEnabled((item.style & kDisabled) == 0);
        if (!(item.style & kVisible))
            widget->hide();
        if (!(item.style & kTabStop))
            widget->setFocusPolicy(Qt::FocusPolicy(widget->focusPolicy() & ~Qt::TabFocus));
        if (item.style & kGroupStart)
            group = nullptr;
        if (isRadio(item)) {
            if (!group)
                group = new QButtonGroup(built.get());
            group->addButton(static_cast<QAbstractButton*>(widget));
        }
        forwardClicks(widget, built.get(), std::uint32_t(item.id));
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
    return built;
}

QWidget* dialogItem(const QWidget* dialog, std::uint32_t id)
{
    if (!dialog)
        return nullptr;
    for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (controlId(child) == id)
            return child;
    }
    return nullptr;
}

} // namespace ostrel
