/*
 * Builds the printer choice as a combo box above two buttons and settles its state once, in the
 * constructor, from the names passed in. An entry shows a label but carries the bare name as its
 * data, and printerName() returns that data, so the mark on the default printer never reaches the
 * caller.
 */
#include "runtime/print/printersetupdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rt::print {

PrinterSetupDialog::PrinterSetupDialog(
    const QStringList &printers, const QString &current, const QString &defaultName, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("打印设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *group = new QGroupBox(QStringLiteral("打印机"), this);
    auto *form = new QFormLayout(group);
    m_list = new QComboBox(group);
    m_list->setObjectName(QStringLiteral("printers"));
    m_list->setMinimumContentsLength(28);
    for (const QString &name : printers)
        m_list->addItem(name == defaultName ? QStringLiteral("%1（默认）").arg(name) : name, name);
    auto *nameLabel = new QLabel(QStringLiteral("名称(&N)："), group);
    nameLabel->setBuddy(m_list);
    form->addRow(nameLabel, m_list);
    m_notice = new QLabel(QStringLiteral("本机没有安装打印机，请先安装打印机！"), group);
    m_notice->setObjectName(QStringLiteral("notice"));
    form->addRow(m_notice);

    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    // The window follows its size hint, so it shrinks when the notice is hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    if (printers.isEmpty()) {
        m_list->setEnabled(false);
        m_ok->setEnabled(false);
        m_cancel->setDefault(true);
        m_cancel->setFocus();
    } else {
        m_notice->hide();
        // With printers A, B, C, a current X and the default B, the index goes from -1 to 1. If
        // the default is not listed either, the clamp turns -1 into 0 and selects A.
        int index = printers.indexOf(current);
        if (index < 0)
            index = std::max<qsizetype>(0, printers.indexOf(defaultName));
        m_list->setCurrentIndex(index);
        m_ok->setDefault(true);
        m_list->setFocus();
    }
}

// Gives the selection after a cancel too, so the dialog's result has to be looked at first.
QString PrinterSetupDialog::printerName() const
{
    return m_list->count() > 0 ? m_list->currentData().toString() : QString("");
}

} // namespace rt::print
