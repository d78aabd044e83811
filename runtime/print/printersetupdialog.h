#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

namespace rt::print {

// The runtime's printer set-up "打印设置": the installed printers to choose from, 确定 and 取消. Without a printer
// it says that none is installed, and there is nothing to confirm.
class PrinterSetupDialog : public QDialog
{
    Q_OBJECT
public:
    // `current` is selected when installed, else `defaultName`, else the first printer.
    PrinterSetupDialog(
        const QStringList &printers, const QString &current, const QString &defaultName, QWidget *parent = nullptr);

    // The printer selected; "" without a printer.
    QString printerName() const;

    QComboBox *printerList() const { return m_list; }
    QLabel *notice() const { return m_notice; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QComboBox *m_list = nullptr;
    QLabel *m_notice = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace rt::print
