/*
 * Shows questions, errors, warnings and information as modal boxes over the active window, with
 * the button texts set here. While the program is ending on a signal, each call goes to
 * ConsoleMessages instead.
 */
#include "platform/ui/QtMessages.h"

#include "platform/ShutdownSignals.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QWidget* Parent() {
    // With no active window this is null and the box has no parent.
    return QApplication::activeWindow();
}

// While the program ends on a signal nobody is there to answer a box: messages go to the error output
// and a question gets No.
bool Ending() {
    return ShutdownSignals::Requested();
}

void Show(QMessageBox::Icon icon, const QString& caption, const QString& text) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok, Parent());
    // The text is set explicitly, so it does not follow Qt's translation of the standard button.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

} // namespace

bool QtMessages::question(const QString& text) {
    if (Ending())
        return ConsoleMessages().question(text);
    QMessageBox box(QMessageBox::Question, questionCaption(), text, QMessageBox::Yes | QMessageBox::No,
                    Parent());
    // The ampersands give Alt+T and Alt+N as the buttons' keys.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Tak"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nie"));
    // Enter answers Yes.
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void QtMessages::error(const QString& text, const QString& caption) {
    if (Ending())
        return ConsoleMessages().error(text, caption);
    // An empty caption falls back to the common error caption.
    Show(QMessageBox::Critical, caption.isEmpty() ? errorCaption() : caption, text);
}

void QtMessages::warning(const QString& text) {
    if (Ending())
        return ConsoleMessages().warning(text);
    Show(QMessageBox::Warning, warningCaption(), text);
}

void QtMessages::information(const QString& text) {
    if (Ending())
        return ConsoleMessages().information(text);
    Show(QMessageBox::Information, informationCaption(), text);
}
