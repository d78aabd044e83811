#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace rt {

enum class Icon
{
    Information,
    StopSign,
    Exclamation,
    Question,
    None
};
enum class Buttons
{
    OK,
    OKCancel,
    YesNo,
    YesNoCancel,
    RetryCancel
};

struct BoxRequest
{
    QString caption;
    QString text;
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::OK;
    int defaultButton = 1; // 1-based; messageBox() has settled it before a prompter sees it
};

// Number of buttons a set has, and the Chinese caption of button `n` (1-based).
int buttonCount(Buttons buttons);
QString buttonText(Buttons buttons, int n);

// Every box and common dialog passes one prompter: the GUI one shows Qt dialogs with Chinese buttons,
// tests install a scripted one.
class Prompter
{
public:
    virtual ~Prompter() = default;
    virtual int messageBox(const BoxRequest &box) = 0; // 1, 2 or 3: the button pressed
    // Folder choice: 1 and the folder, 0 cancelled, -1 failure.
    virtual int folderDialog(const QString &title, QString &folder) = 0;
    // Printer set-up dialog for a printer name: 1 OK, 0 cancelled, -1 failure.
    virtual int printerSetupDialog(QString &printerName) = 0;
    // Open/save file dialogs: 1 chosen, 0 cancelled, -1 failure.
    virtual int fileDialog(bool save, const QString &title, QString &path, const QString &filter) = 0;
};

Prompter &prompter();
void setPrompter(Prompter *p); // nullptr restores the GUI prompter; the caller keeps ownership

// Shows a box and returns the button pressed (1-based). `defaultButton` 0 takes the runtime's default:
// No for the questions (Yes/No, Yes/No/Cancel), the first button otherwise; an out-of-range default
// falls back the same way. A box closed without a choice answers No, Cancel or OK as its buttons allow.
// Once the application is ending no box is shown: the default button is the answer.
int messageBox(const QString &caption, const QString &text, Icon icon = Icon::Information,
    Buttons buttons = Buttons::OK, int defaultButton = 0);
int messageBox(const BoxRequest &box);

// The dialogs of the same seam, passed to the prompter in force (0, cancelled, once the run is ending).
int folderDialog(const QString &title, QString &folder);
int printerSetupDialog(QString &printerName);
// The printer set-up of the application: opens on the printer in use, and the printer confirmed there is the
// one every later print uses (rt::print::setApplicationPrinter).
int printerSetupDialog();
int fileDialog(bool save, const QString &title, QString &path, const QString &filter);

// Records every box and answers from a script; unanswered questions take their default button,
// unanswered dialogs are cancelled (0). It installs itself while it lives and restores the
// prompter that was in force before it.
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
    // `printer` not empty: the printer the user picks before OK.
    void answerPrinterSetup(int result, const QString &printer = {});
    void answerFile(int result, const QString &path = {});

    QList<BoxRequest> boxes; // every box shown, in order
    QStringList folderTitles;
    QStringList fileTitles;
    QStringList printerNames; // the printer each set-up dialog was opened for
    int printerSetupCalls = 0;

    // The texts of the boxes shown, "caption / text" each: short to compare in tests.
    QStringList shown() const;
    void clear();

    int messageBox(const BoxRequest &box) override;
    int folderDialog(const QString &title, QString &folder) override;
    int printerSetupDialog(QString &printerName) override;
    int fileDialog(bool save, const QString &title, QString &path, const QString &filter) override;

private:
    Prompter *m_previous = nullptr;
    QList<Answer> m_answers;
    QList<QPair<int, QString>> m_folders;
    QList<QPair<int, QString>> m_printerSetups;
    QList<QPair<int, QString>> m_files;
};

} // namespace rt
