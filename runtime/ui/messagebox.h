#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace rt {

enum class Icon { Information, StopSign, Exclamation, Question, None };
enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel };

struct BoxRequest
{
    QString caption;
    QString text;
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::OK;
    int defaultButton = 1;
};

// Every box and common dialog passes one prompter: the GUI one shows Qt dialogs with Chinese buttons,
// tests install a scripted one.
class Prompter
{
public:
    virtual ~Prompter() = default;
    virtual int messageBox(const BoxRequest &box) = 0;                 // 1, 2 or 3: the button pressed
    // Folder choice: 1 and the folder, 0 cancelled, -1 failure.
    virtual int folderDialog(const QString &title, QString &folder) = 0;
    // Printer set-up dialog for a printer name: 1 OK, 0 cancelled, -1 failure.
    virtual int printerSetupDialog(QString &printerName) = 0;
    // Open/save file dialogs: 1 chosen, 0 cancelled, -1 failure.
    virtual int fileDialog(bool save, const QString &title, QString &path, const QString &filter) = 0;
};

Prompter &prompter();
void setPrompter(Prompter *p);   // nullptr restores the GUI prompter; the caller keeps ownership

int messageBox(const QString &caption, const QString &text, Icon icon = Icon::Information,
               Buttons buttons = Buttons::OK, int defaultButton = 1);

// Records every box and answers from a script; unanswered questions take their default button.
class ScriptedPrompter : public Prompter
{
public:
    struct Answer
    {
        int button = 1;
        std::function<void(const BoxRequest &)> onShow; // runs while the box is "open"
    };
    ScriptedPrompter();
    ~ScriptedPrompter() override;

    void answer(int button, std::function<void(const BoxRequest &)> onShow = {});
    void answerFolder(int result, const QString &folder = {});
    void answerPrinterSetup(int result);
    void answerFile(int result, const QString &path = {});

    QList<BoxRequest> boxes;          // every box shown, in order
    QStringList folderTitles;
    int printerSetupCalls = 0;

    int messageBox(const BoxRequest &box) override;
    int folderDialog(const QString &title, QString &folder) override;
    int printerSetupDialog(QString &printerName) override;
    int fileDialog(bool save, const QString &title, QString &path, const QString &filter) override;

private:
    QList<Answer> m_answers;
    QList<QPair<int, QString>> m_folders;
    QList<int> m_printerSetups;
    QList<QPair<int, QString>> m_files;
};

} // namespace rt
