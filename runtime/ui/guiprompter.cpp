/*
 * Answers the runtime's dialog requests with modal Qt dialogs. Each method blocks until the user
 * closes the dialog. A message box returns the 1-based number of the button pressed; the other
 * methods return 1 for a choice and 0 for a cancel, and write their reference argument only when
 * they return 1. Button counts and captions come from buttonCount() and buttonText(), so the
 * numbers mean the same here as in the calling code.
 */
#include "runtime/ui/guiprompter.h"

#include "runtime/print/printerprovider.h"
#include "runtime/print/printersetupdialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace rt {

namespace {

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::StopSign:
        return QMessageBox::Critical;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Chosen by caption, so the texts compared here must stay equal to those in buttonText(). The
// captions for OK and Retry match none of them and end as AcceptRole.
QMessageBox::ButtonRole role(Buttons buttons, int n)
{
    const QString text = buttonText(buttons, n);
    if (text == QStringLiteral("否"))
        return QMessageBox::NoRole;
    if (text == QStringLiteral("取消"))
        return QMessageBox::RejectRole;
    if (text == QStringLiteral("是"))
        return QMessageBox::YesRole;
    return QMessageBox::AcceptRole;
}

// The modal widget comes first, so that a box raised from within a dialog belongs to that dialog.
// Without an active window the result is null and the dialog has no parent.
QWidget *dialogParent()
{
    QWidget *w = QApplication::activeModalWidget();
    if (!w)
        w = QApplication::activeWindow();
    return w;
}

} // namespace

int GuiPrompter::messageBox(const BoxRequest &box)
{
    QMessageBox mb(qtIcon(box.icon), box.caption, box.text, QMessageBox::NoButton, dialogParent());
    // The default format would guess, and show a text that looks like HTML as rich text.
    mb.setTextFormat(Qt::PlainText);
    // Kept in request order, because Qt places the buttons by role and their place on screen does
    // not give their number.
    QList<QAbstractButton *> pressed;
    const int count = buttonCount(box.buttons);
    for (int n = 1; n <= count; ++n)
        pressed << mb.addButton(buttonText(box.buttons, n), role(box.buttons, n));
    // Button numbers start at 1 and the list at 0: default button 2 is entry 1. value() yields
    // null for a number outside the list.
    mb.setDefaultButton(qobject_cast<QPushButton *>(pressed.value(box.defaultButton - 1)));
    // Esc answers the last button of a question (No or Cancel) and OK on a notice.
    mb.setEscapeButton(pressed.last());
    mb.exec();
    const int index = pressed.indexOf(mb.clickedButton());
    return index >= 0 ? index + 1 : count;
}

int GuiPrompter::folderDialog(const QString &title, QString &folder)
{
    const QString chosen = QFileDialog::getExistingDirectory(dialogParent(), title, folder);
    if (chosen.isEmpty())
        return 0;
    folder = chosen;
    return 1;
}

int GuiPrompter::printerSetupDialog(QString &printerName)
{
    // The printers the runtime knows, so that a test's printer list holds here too.
    const print::PrinterProvider &provider = print::printerProvider();
    print::PrinterSetupDialog dialog(
        provider.printerNames(), printerName, provider.defaultPrinterName(), dialogParent());
    // Accepting without a printer name counts as a cancel, so printerName is never overwritten
    // with an empty one.
    if (dialog.exec() != QDialog::Accepted || dialog.printerName().isEmpty())
        return 0;
    printerName = dialog.printerName();
    return 1;
}

int GuiPrompter::fileDialog(bool save, const QString &title, QString &path, const QString &filter)
{
    const QString chosen = save ? QFileDialog::getSaveFileName(dialogParent(), title, path, filter)
                                : QFileDialog::getOpenFileName(dialogParent(), title, path, filter);
    if (chosen.isEmpty())
        return 0;
    path = chosen;
    return 1;
}

} // namespace rt
