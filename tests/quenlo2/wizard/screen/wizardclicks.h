#pragma once

// Working the wizard as a user does, with the pointer through xdotool: the clicks land within
// a widget's own window, wherever the window manager put it.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;
class QDialog;
class QWidget;

namespace syncdialogs {
class CKavrelPropertySheet;
}

namespace wizardscreen {

/// The control of that id on the sheet or on the page that it shows.
QWidget* item(const QDialog& wizard, std::uint32_t id);
QString stepCaption(const QDialog& wizard);
/// The number of the step that the caption shows; 0 without one.
int shownStep(const QDialog& wizard);
/// The number of steps that the caption gives; 0 without a caption.
int shownStepCount(const QDialog& wizard);
/// Waits until the wizard's window is on the screen and has the focus: a click sent before then
/// is lost.
[[nodiscard]] bool waitUntilReady(const QDialog& wizard);
/// Clicks the sheet's button once the pages' requests have enabled and shown it.
bool clickButton(const QDialog& wizard, int id);
/// Opens the combo box's list and clicks the entry of that text.
bool chooseFromList(QComboBox* box, const QString& text);
/// Goes through the wizard to Finish: the application of that list text chosen on the first
/// page, back once from the second page, then Next on every page, saving a screenshot of each
/// step named after `name`. The step shown after each click; `counts`, when given, gets the step
/// count that each of those captions gave. `fill`, when given, fills in each page after the second
/// before Next is clicked there, as the user does.
std::vector<int> finishWizard(QDialog& wizard, const QString& name, std::uint32_t listText,
                              const QStringList& messages, std::vector<int>* counts = nullptr,
                              const std::function<void(QDialog&)>& fill = {});

/// Shows each page of the sheet in turn and saves a screenshot of each, named after `name` and
/// the page's place, checking that every tab's whole caption shows; the ids of the pages shown,
/// in order.
std::vector<std::uint32_t> showEveryPage(syncdialogs::CKavrelPropertySheet& sheet,
                                         const QString& name);

} // namespace wizardscreen
