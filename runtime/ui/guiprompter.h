#pragma once

#include "runtime/ui/messagebox.h"

namespace rt {

// Shows real Qt dialogs with Chinese buttons; the prompter in force unless another is installed.
class GuiPrompter : public Prompter
{
public:
    int messageBox(const BoxRequest &box) override;
    int folderDialog(const QString &title, QString &folder) override;
    int printerSetupDialog(QString &printerName) override;
    int fileDialog(bool save, const QString &title, QString &path, const QString &filter) override;
};

} // namespace rt
