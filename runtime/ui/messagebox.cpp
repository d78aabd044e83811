/*
 * Sends the runtime's dialog requests to one exchangeable Prompter. The free functions first ask
 * isEnding() and then call prompter(), which is the installed one or else the shared GuiPrompter.
 * messageBox() also brings the default button and the answer into the range of the box's buttons.
 * ScriptedPrompter installs itself while it lives, records each request and answers from queues
 * filled beforehand, one queue for each kind of dialog.
 */
#include "runtime/ui/messagebox.h"

#include "runtime/print/printerprovider.h"
#include "runtime/ui/application.h"
#include "runtime/ui/guiprompter.h"

namespace rt {

namespace {

// Not owned: an installed prompter must be replaced before it is destroyed. Null stands for the
// GuiPrompter.
Prompter *g_prompter = nullptr;

Prompter &guiPrompter()
{
    static GuiPrompter gui;
    return gui;
}

bool isQuestion(Buttons buttons)
{
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel;
}

} // namespace

int buttonCount(Buttons buttons)
{
    switch (buttons) {
    case Buttons::OK:
        return 1;
    case Buttons::OKCancel:
    case Buttons::YesNo:
    case Buttons::RetryCancel:
        return 2;
    case Buttons::YesNoCancel:
        return 3;
    }
    return 1;
}

// The order of the captions defines the button numbers: for YesNoCancel, 3 is "取消". GuiPrompter
// picks the button roles by these very texts, so a change here must be made there too.
QString buttonText(Buttons buttons, int n)
{
    static const char *const ok[] = { "确定" };
    static const char *const okCancel[] = { "确定", "取消" };
    static const char *const yesNo[] = { "是", "否" };
    static const char *const yesNoCancel[] = { "是", "否", "取消" };
    static const char *const retryCancel[] = { "重试", "取消" };
    const char *const *texts = ok;
    switch (buttons) {
    case Buttons::OK:
        texts = ok;
        break;
    case Buttons::OKCancel:
        texts = okCancel;
        break;
    case Buttons::YesNo:
        texts = yesNo;
        break;
    case Buttons::YesNoCancel:
        texts = yesNoCancel;
        break;
    case Buttons::RetryCancel:
        texts = retryCancel;
        break;
    }
    // Guards the array access below, which relies on buttonCount() agreeing with the length of
    // each list.
    if (n < 1 || n > buttonCount(buttons))
        return {};
    return QString::fromUtf8(texts[n - 1]);
}

Prompter &prompter()
{
    return g_prompter ? *g_prompter : guiPrompter();
}

void setPrompter(Prompter *p)
{
    g_prompter = p;
}

int messageBox(const BoxRequest &request)
{
    BoxRequest box = request;
    const int count = buttonCount(box.buttons);
    // A default outside the box becomes No for a question and the first button otherwise: 0 with
    // YesNo gives 2, 5 with OKCancel gives 1. Done before the check for the end, so the answer
    // returned there is a real button too.
    if (box.defaultButton < 1 || box.defaultButton > count)
        box.defaultButton = isQuestion(box.buttons) ? 2 : 1;
    // Once the run is ending no box appears: a handler going on after the end must not wait on one.
    if (isEnding())
        return box.defaultButton;
    const int answer = prompter().messageBox(box);
    // A prompter that answers outside the box's buttons is taken as closing it without a choice.
    if (answer < 1 || answer > count)
        return count;
    return answer;
}

int messageBox(const QString &caption, const QString &text, Icon icon, Buttons buttons, int defaultButton)
{
    return messageBox(BoxRequest { caption, text, icon, buttons, defaultButton });
}

int folderDialog(const QString &title, QString &folder)
{
    if (isEnding())
        return 0;
    return prompter().folderDialog(title, folder);
}

int printerSetupDialog(QString &printerName)
{
    if (isEnding())
        return 0;
    return prompter().printerSetupDialog(printerName);
}

int printerSetupDialog()
{
    // The printer now in use is the dialog's starting choice. Calling the other overload keeps its
    // check for the end of the run, and a cancel leaves the application's printer unchanged.
    QString name = print::resolvePrinter();
    const int result = printerSetupDialog(name);
    if (result == 1 && !name.isEmpty())
        print::setApplicationPrinter(name);
    return result;
}

int fileDialog(bool save, const QString &title, QString &path, const QString &filter)
{
    if (isEnding())
        return 0;
    return prompter().fileDialog(save, title, path, filter);
}

// ScriptedPrompter

ScriptedPrompter::ScriptedPrompter()
    : m_previous(g_prompter)
{
    // m_previous was set in the initialiser list, before this call replaces the pointer it was
    // read from.
    setPrompter(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    // If another prompter has been installed since, it stays in force. Nested scripted prompters
    // must go in reverse order of creation, so that each finds itself installed and restores the
    // one before.
    if (g_prompter == this)
        setPrompter(m_previous);
}

void ScriptedPrompter::answer(int button, std::function<void(const BoxRequest &)> onShow)
{
    m_answers.append({ button, std::move(onShow) });
}

void ScriptedPrompter::answerFolder(int result, const QString &folder)
{
    m_folders.append({ result, folder });
}

void ScriptedPrompter::answerPrinterSetup(int result, const QString &printer)
{
    m_printerSetups.append({ result, printer });
}

void ScriptedPrompter::answerFile(int result, const QString &path)
{
    m_files.append({ result, path });
}

QStringList ScriptedPrompter::shown() const
{
    QStringList out;
    for (const BoxRequest &b : boxes)
        out << b.caption + QStringLiteral(" / ") + b.text;
    return out;
}

// Drops the records and the answers not yet used; the prompter stays installed.
void ScriptedPrompter::clear()
{
    boxes.clear();
    folderTitles.clear();
    fileTitles.clear();
    printerNames.clear();
    printerSetupCalls = 0;
    m_answers.clear();
    m_folders.clear();
    m_printerSetups.clear();
    m_files.clear();
}

int ScriptedPrompter::messageBox(const BoxRequest &box)
{
    boxes.append(box);
    // With nothing queued, the box is answered as if its default button were pressed.
    if (m_answers.isEmpty())
        return box.defaultButton;
    // Taken off the queue before onShow runs, so that a box raised from inside onShow gets the
    // next answer and not this one again.
    const Answer a = m_answers.takeFirst();
    if (a.onShow)
        a.onShow(box);
    return a.button;
}

int ScriptedPrompter::folderDialog(const QString &title, QString &folder)
{
    folderTitles.append(title);
    if (m_folders.isEmpty())
        return 0;
    const auto [result, chosen] = m_folders.takeFirst();
    // As in the real dialog, the caller's folder changes only on 1; any other queued result is
    // returned as it is.
    if (result == 1)
        folder = chosen;
    return result;
}

int ScriptedPrompter::printerSetupDialog(QString &printerName)
{
    ++printerSetupCalls;
    // Records the name offered by the caller, before an answer can overwrite it.
    printerNames.append(printerName);
    if (m_printerSetups.isEmpty())
        return 0;
    const auto [result, chosen] = m_printerSetups.takeFirst();
    // A result of 1 with an empty printer accepts the name already offered.
    if (result == 1 && !chosen.isEmpty())
        printerName = chosen;
    return result;
}

int ScriptedPrompter::fileDialog(bool save, const QString &title, QString &path, const QString &filter)
{
    fileTitles.append(title);
    if (m_files.isEmpty())
        return 0;
    // Open and save requests draw on the same queue, so answers must be queued in the order in
    // which the dialogs appear.
    const auto [result, chosen] = m_files.takeFirst();
    if (result == 1)
        path = chosen;
    return result;
}

} // namespace rt
