/*
 * Assembles the gallery page for the Tresk style: a painted caption with real buttons on it, above
 * a column of sample widgets. Small lambdas make the repeated buttons, inStates() multiplies them
 * into their states, and nested row() and column() calls arrange the result and take ownership of
 * it.
 */
#include "looks/gallery/pages/pages.h"
#include "looks/gallery/pages/samples.h"
#include "styleapi/tresk.h"

#include <QtWidgets>

using namespace tresk;

namespace looks {

QWidget* createTreskPage()
{
    // Equal minimum and maximum sizes pin the button to `width` by 18, whatever the style would
    // suggest.
    const auto captionButton = [](const char* role, int width) {
        const QSize size(width, 18);
        return with(new QToolButton,
                    {{kThemeRole, role}, {"minimumSize", size}, {"maximumSize", size}});
    };
    const auto iconButton = [] {
        return with(new QPushButton, {{"icon", QIcon(":/Shalewick/images/Res/warning.png")},
                                      {"iconSize", QSize(32, 32)},
                                      {"minimumSize", QSize(48, 48)},
                                      {"maximumSize", QSize(48, 48)}});
    };
    // The painted title bar is itself the parent, so the buttons lie on top of it. The leading
    // null pushes them to the right; of its height of 29, margins of 4 leave 21 for buttons of 18.
    QWidget* caption = row({nullptr, captionButton("captionBar.minimizeButton", 27),
                            captionButton("captionBar.closeButton", 43)},
                           titleBar("TreskStyle"), 4);
    QWidget* content = column(
        {
            row(inStates(iconButton) << nullptr),
            row(inStates([] {
                    return with(new QCheckBox("On"), {{"checked", true}});
                })
                << new QCheckBox("Off")),
            row(inStates([] { return comboBox(); })),
            new QLineEdit("Text"),
            with(new QProgressBar, {{"value", 60}}),
            stepBar(CE_StepProgressBar),
            tree(),
            scrollBar(Qt::Horizontal),
            row({primitive({80, 40}, PE_DarkPanel), primitive({80, 40}, PE_LightGradientPanel),
                 primitive({80, 40}, QStyle::PE_PanelTipLabel),
                 primitive({80, 40}, PE_BottomRoundedFrame)}),
        },
        new QWidget, 10);
    return column({caption, content});
}

} // namespace looks
