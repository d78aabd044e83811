/*
 * Drives the data window control through real mouse and key events and checks what comes back: the
 * row buffer, the text being edited, the focus, pixels on the screen, display lists and printed
 * PDFs. Each test builds its own control, gives it a definition (the users fixture, the entry form
 * made here, or a small layout of its own), inserts rows and, where input or drawing matters,
 * shows it active first. Geometry is asked of the control through objectRect(), so most checks
 * hold wherever the layout puts a field. Typed text stays in the current field's editor until the
 * field is left or acceptText() is called, and many tests check both sides of that step. The slots
 * ending in _data supply the rows on which Qt Test runs the slot of the same name.
 */
#include "fixtures.h"
#include "support/pdftext.h"
#include "support/typing.h"

#include "runtime/dw/control.h"
#include "runtime/print/fixedprinterprovider.h"
#include "runtime/print/pagemapper.h"
#include "runtime/print/papersize.h"
#include "runtime/print/printengine.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/messagebox.h"
#include "runtime/ui/units.h"
#include "runtime/ui/window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QtTest>

using namespace rt::dw;

namespace {

// An entry form in the manner of the user form: labels left, inputs right, in tab order.
Definition form()
{
    using namespace fixtures;
    // The columns come from the users fixture; only the objects are replaced below. With no header
    // band the detail row starts at the top, so the y values of the lines count from the form's
    // upper edge.
    Definition d = users();
    d.name = "d_test_form";
    d.style = Style::FreeForm;
    d.headerHeight = 0;
    d.detailHeight = 1200;
    d.objects.clear();
    struct Line
    {
        const char *column;
        const char *label;
        int tab;
        int y;
    };
    // The first entry has tab number 20 and the second 10, so the order in which the objects are
    // created differs from the tab order. A control that walked its objects as listed would start
    // at yh_mc and fail the tab tests.
    const Line lines[]
        = { { "yh_mc", "用户名称：", 20, 300 }, { "yh_id", "用户ＩＤ：", 10, 136 }, { "yh_kl", "用户口令：", 30, 464 },
              { "yh_lx", "用户类型：", 40, 628 }, { "fpsyzs", "发票剩余张数提示（张）：", 60, 956 } };
    for (const Line &l : lines) {
        Object t = text(QString(l.column) + "_t", l.label, 233, 795, Band::Detail);
        t.y = l.y;
        t.border = border::None;
        Object f = field(l.column, 1111, 1600, l.tab);
        f.y = l.y;
        // Each line adds its label and then its field, so line n (from 0) has its label at index
        // 2n and its field at 2n + 1: yh_mc is 1, yh_id 3, yh_kl 5, yh_lx 7 and fpsyzs 9. The
        // settings below and eachKeyReachesTheHookOnce() use these indices, so a new line belongs
        // at the end.
        d.objects << t << f;
    }
    d.objects[1].edit.limit = 20;
    d.objects[3].edit.limit = 20;
    d.objects[5].edit.password = true;
    d.objects[5].edit.limit = 8;
    // Nine characters against a limit of eight: the format can't be taken for a full password,
    // which lets the tests tell the shown text from the stored one.
    d.objects[5].format = "*********";
    d.objects[7].edit.kind = EditKind::DropDownList;
    d.objects[9].edit.kind = EditKind::EditMask;
    // Two digit places, so at most two digits fit and anything else typed is refused.
    d.objects[9].edit.mask = "##";
    return d;
}

QPoint centre(Control &dw, const QString &object, long row)
{
    // Row 0 asks for an object of the header band; detail rows count from 1.
    return dw.objectRect(object, row).center();
}

// An editor stands over its field: the same columns, and at least its height about the same middle.
bool over(const QRect &editor, const QRect &field)
{
    return editor.left() == field.left() && editor.width() == field.width() && editor.height() >= field.height()
        && qAbs(editor.center().y() - field.center().y()) <= 1;
}

// The form between two buttons of a window, by tab number: 保存 before it, 退出 after it, and a button
// numbered 0 that Tab passes by.
struct FormWindow : rt::Window
{
    FormWindow()
        : rt::Window(QStringLiteral("w_test_form"))
    {
        // Sizes and positions here are in layout units, not pixels. The window has to be wide and
        // high enough for all its children, as the tests give them the focus and look them up by
        // position.
        setDesignSize(4000, 1800);
        before = rt::make<rt::CommandButton>(this, { "cb_before", "保存", "", 100, 40, 300, 92, 5 });
        zero = rt::make<rt::CommandButton>(this, { "cb_zero", "全部", "", 500, 40, 300, 92, 0 });
        dw = new Control;
        rt::place(this, dw, { "dw_form", "", "", 100, 200, 3500, 1300, 10 });
        after = rt::make<rt::CommandButton>(this, { "cb_after", "退出", "", 900, 40, 300, 92, 20 });
        // Makes the button able to take the focus by Tab as far as Qt is concerned, so that its
        // number 0 is the only thing that keeps it out of the round.
        zero->setFocusPolicy(Qt::StrongFocus);
        dw->setDefinition(form());
        dw->insertRow(0);
        // Comes last, when all the children exist and the form has its row and therefore its
        // editors.
        rt::applyTabOrder(this);
    }
    // The input over a field of the form (a drop-down's own widget, not its inner parts).
    QWidget *stop(const QString &name) const
    {
        // A button is found by its name, any other name is taken for a field of the form's first
        // row.
        if (name.startsWith(QLatin1String("cb_")))
            return rt::control(this, name);
        // childAt() gives the innermost widget at the point, which for a composite editor may be
        // one of its parts. The loop climbs to the widget marked as the editor and ends with null
        // if no ancestor carries the mark, so callers must check the result or compare it with a
        // widget known to exist.
        QWidget *w = dw->viewport()->childAt(dw->objectRect(name, 1).center());
        while (w && !w->property("qorvi_dw_editor").toBool())
            w = w->parentWidget();
        return w;
    }
    rt::CommandButton *before, *zero, *after;
    Control *dw;
};

} // namespace

// Every slot makes its own Control or FormWindow, so none depends on rows, focus or hooks set by
// another. The printer provider is the one global a test here replaces, and that test puts it back
// itself.
class tst_dwview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clicksNameRowAndObject_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<long>("row");
        QTest::addColumn<QString>("expected");
        // Header objects report row 0, whatever rows the list holds.
        QTest::newRow("header") << "yh_id_t" << 0L << "yh_id_t";
        QTest::newRow("serial header") << "t_serial" << 0L << "t_serial";
        QTest::newRow("first row") << "yh_mc" << 1L << "yh_mc";
        QTest::newRow("third row serial") << "compute_serial" << 3L << "compute_serial";
    }
    void clicksNameRowAndObject()
    {
        QFETCH(QString, object);
        QFETCH(long, row);
        QFETCH(QString, expected);
        Control dw;
        dw.resize(900, 400);
        dw.setDefinition(fixtures::users());
        // insertRow(0) appends and returns the new row's number, which goes straight into
        // setItem(): the rows 1 to 3 hold u0 to u2.
        for (int i = 0; i < 3; ++i)
            dw.setItem(dw.insertRow(0), "yh_id", QStringLiteral("u%1").arg(i));
        QVERIFY(typing::showActive(&dw));
        // Starts at a value no press reports, so a hook that never runs fails the comparison even
        // in the header cases, where the expected row is 0.
        long gotRow = -1;
        QString gotObject;
        dw.onClicked = [&](long r, const QString &o) {
            gotRow = r;
            gotObject = o;
            return 0L;
        };
        QTest::mouseClick(dw.viewport(), Qt::LeftButton, {}, centre(dw, object, row));
        QCOMPARE(gotRow, row);
        QCOMPARE(gotObject, expected);
        // Only a press on a detail row is expected to make that row current; for the header cases
        // nothing is claimed about the current row.
        if (row > 0)
            QCOMPARE(dw.getRow(), row);
    }

    void pressBelowRowsAndHiddenColumns()
    {
        Control dw;
        dw.resize(900, 400);
        dw.setDefinition(fixtures::users());
        dw.insertRow(0);
        QVERIFY(typing::showActive(&dw));
        // Set to -1 so that the 0 checked below must have been written by objectAt(): a point
        // outside all rows gives an empty name and row 0.
        long row = -1;
        QCOMPARE(dw.objectAt(QPoint(50, 300), &row), QString());
        QCOMPARE(row, 0L);
        // The hidden password column is never under the pointer.
        dw.horizontalScrollBar()->setValue(dw.horizontalScrollBar()->maximum());
        // The rectangle is taken after scrolling to the far right, so it is where the column would
        // be on the screen now. The same spot gives no name while the column is hidden and its
        // name once it is made visible, which shows that visibility and not position decided.
        const QRect kl = dw.objectRect("yh_kl", 1);
        QCOMPARE(dw.objectAt(kl.center(), &row), QString());
        // modify() answers with an empty string when it has taken the change.
        QCOMPARE(dw.modify("yh_kl.Visible=1"), QString());
        QCOMPARE(dw.objectAt(dw.objectRect("yh_kl", 1).center(), &row), QStringLiteral("yh_kl"));
    }

    void doubleClickAndRelease()
    {
        Control dw;
        dw.resize(900, 400);
        dw.setDefinition(fixtures::users());
        dw.insertRow(0);
        dw.insertRow(0);
        QVERIFY(typing::showActive(&dw));
        QStringList events;
        dw.onClicked = [&](long r, const QString &o) {
            events << QStringLiteral("clicked %1 %2").arg(r).arg(o);
            return 0L;
        };
        dw.onDoubleClicked = [&](long r, const QString &o) {
            events << QStringLiteral("doubleclicked %1 %2").arg(r).arg(o);
            return 0L;
        };
        dw.onMouseRelease = [&](QMouseEvent *, long r, const QString &) { events << QStringLiteral("up %1").arg(r); };
        // A real double click: press, release, then the double click and its release.
        QTest::mouseClick(dw.viewport(), Qt::LeftButton, {}, centre(dw, "yh_id", 2));
        QTest::mouseDClick(dw.viewport(), Qt::LeftButton, {}, centre(dw, "yh_id", 2));
        // Only the first three entries are compared, so the order press, release, double click is
        // fixed, while whatever the double click's own release adds is left open.
        QCOMPARE(events.mid(0, 3), (QStringList { "clicked 2 yh_id", "up 2", "doubleclicked 2 yh_id" }));
    }

    void formEditsInTabOrder()
    {
        Control dw;
        dw.resize(800, 400);
        dw.setDefinition(form());
        dw.insertRow(0);
        QVERIFY(typing::showActive(&dw));
        // Giving the focus to the control hands it on to the editor of its current column, which
        // on a new row of this form is the first in tab order, yh_id.
        dw.setFocus();
        QApplication::processEvents();
        QStringList order;
        QWidget *w = QApplication::focusWidget();
        for (int i = 0; i < 5 && w; ++i) {
            // The focus may sit on an inner part of an editor, so its parent's rectangle is tried
            // as well. A widget that stands over none of the fields adds nothing, and the list
            // then comes out short and fails the comparison.
            for (const char *c : { "yh_id", "yh_mc", "yh_kl", "yh_lx", "fpsyzs" })
                if (over(w->geometry(), dw.objectRect(c, 1))
                    || (w->parentWidget() && over(w->parentWidget()->geometry(), dw.objectRect(c, 1))))
                    order << c;
            typing::press(Qt::Key_Tab);
            w = QApplication::focusWidget();
        }
        QCOMPARE(order, (QStringList { "yh_id", "yh_mc", "yh_kl", "yh_lx", "fpsyzs" }));
    }

    // In a window, Tab goes through the form's fields in their order and then on by the window's tab numbers.
    void tabLeavesTheFormByTheWindowsOrder_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("to");
        // The numbers behind the cases: the buttons have 5 and 20, the form 10, and its fields 10
        // to 60 count only inside it. So fpsyzs with 60 is followed by the button with 20.
        QTest::newRow("Tab past the last field") << "fpsyzs" << true << "cb_after";
        QTest::newRow("Shift+Tab before the first field") << "yh_id" << false << "cb_before";
        QTest::newRow("Tab inside the form") << "yh_kl" << true << "yh_lx";
        QTest::newRow("Shift+Tab inside the form") << "yh_lx" << false << "yh_kl";
        QTest::newRow("Tab into the form") << "cb_before" << true << "yh_id";
        QTest::newRow("Shift+Tab into the form") << "cb_after" << false << "fpsyzs";
        // After the highest number, 20, the round starts again at 5, not at the button numbered 0.
        QTest::newRow("Tab past the window's last stop") << "cb_after" << true << "cb_before";
    }
    void tabLeavesTheFormByTheWindowsOrder()
    {
        QFETCH(QString, from);
        QFETCH(bool, forward);
        QFETCH(QString, to);
        FormWindow w;
        // The window has to be active, since focus changes reach QApplication::focusWidget() only
        // in an active window.
        QVERIFY(typing::showActive(&w));
        // The form's current column is elsewhere: entering by Tab starts at its end, not there.
        w.dw->setColumn("yh_mc");
        QWidget *start = w.stop(from);
        // Checked before use, as stop() gives null when no editor is found under the field.
        QVERIFY(start);
        start->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), start);
        if (forward)
            typing::press(Qt::Key_Tab);
        else
            typing::press(Qt::Key_Backtab, Qt::ShiftModifier);
        // The target is looked up only after the key, when the editors stand as the move has left
        // them.
        QCOMPARE(QApplication::focusWidget(), w.stop(to));
    }

    // The form's fields are 14 pixels high, lower than a CJK face's line: each editor grows about the field's middle
    // until its text shows whole.
    void editorsShowTallLinesWhole()
    {
        Control dw;
        dw.resize(800, 400);
        dw.setDefinition(form());
        dw.insertRow(0);
        QVERIFY(typing::showActive(&dw));
        for (const char *c : { "yh_id", "yh_kl", "yh_lx", "fpsyzs" }) {
            const QRect field = dw.objectRect(c, 1);
            QWidget *editor = dw.viewport()->childAt(field.center());
            QVERIFY2(editor, c);
            // For a composite editor childAt() returns an inner part; one step up is the editor
            // itself.
            if (!editor->property("qorvi_dw_editor").toBool())
                editor = editor->parentWidget();
            QVERIFY2(over(editor->geometry(), field), c);
            // The size hint covers the editor's own frame and padding, the font's height on the
            // next line only the bare text. The column's name goes with each check so a failure in
            // the loop says which field it was.
            QVERIFY2(editor->height() >= editor->sizeHint().height(), c);
            QVERIFY2(editor->height() >= QFontMetrics(editor->font()).height(), c);
        }
    }

    // A list's field lower than its face's line is drawn as if it grew about its middle: the tails of "g",
    // "y" and "p" show below the field, inside the row.
    void listFieldsShowDescendersWhole()
    {
        Control dw;
        dw.resize(800, 300);
        // 宋体's line fits the field; a face with a taller one does not.
        Definition users = fixtures::users();
        for (Object &o : users.objects)
            if (o.name == QLatin1String("yh_id"))
                o.fontFace = QStringLiteral("黑体");
        dw.setDefinition(users);
        dw.setItem(dw.insertRow(0), "yh_id", "gyp");
        // The second row is left empty on purpose: any dark pixel in its field can then only come
        // from the first row's text reaching too far down.
        dw.setItem(dw.insertRow(0), "yh_id", "");
        QVERIFY(typing::showActive(&dw));
        const QRect field = dw.objectRect("yh_id", 1);
        const QRect next = dw.objectRect("yh_id", 2);
        // A precondition of the test: if the line fitted the field, no tail would cross its lower
        // edge and the checks below would say nothing about the overhang.
        QVERIFY(QFontMetrics(rt::font(QStringLiteral("黑体"), 9)).height() > field.height());
        const QImage shot = dw.viewport()->grab().toImage();
        // Looks for a pixel darker than mid-grey in the field's columns from one line to another,
        // both included. It stops at the first find, as only the presence of ink matters and not
        // its amount.
        auto inkBetween = [&](int top, int bottom) {
            for (int y = top; y <= bottom; ++y)
                for (int x = field.left(); x <= field.right(); ++x)
                    if (qGray(shot.pixel(x, y)) < 128)
                        return true;
            return false;
        };
        QVERIFY(inkBetween(field.top(), field.bottom()));
        // The strip between the two fields holds neither field, so ink there is the part of the
        // letters below the first one's edge.
        QVERIFY(inkBetween(field.bottom() + 1, next.top() - 1));
        QVERIFY(!inkBetween(next.top(), next.bottom()));
    }

    // Outside editing a password shows nine asterisks whatever its length; editing shows it masked; what is
    // stored is the typed text.
    void passwordShowsItsFormatOutsideEditing_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << "ab"
                               << "*********";
        QTest::newRow("full") << "12345678"
                              << "*********";
        // An empty value shows nothing at all, so the asterisks do tell an empty password from a
        // filled one, though not its length.
        QTest::newRow("empty") << ""
                               << "";
    }
    void passwordShowsItsFormatOutsideEditing()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        Control dw;
        dw.resize(800, 400);
        dw.setDefinition(form());
        dw.insertRow(0);
        dw.setItem(1, "yh_kl", stored);
        QVERIFY(typing::showActive(&dw));
        auto *kl = qobject_cast<QLineEdit *>(dw.viewport()->childAt(dw.objectRect("yh_kl", 1).center()));
        QVERIFY(kl);
        QCOMPARE(kl->text(), shown);
        // Outside editing the asterisks are ordinary text from the format, so the echo mode is
        // Normal. Were it Password, the format would itself be masked.
        QCOMPARE(kl->echoMode(), QLineEdit::Normal);

        QCOMPARE(dw.setColumn("yh_kl"), 1);
        dw.setFocus();
        QApplication::processEvents();
        // The same widget serves both states: on getting the focus it changes from the format to
        // the masked value, so the pointer taken before stays good for the rest of the test.
        QCOMPARE(QApplication::focusWidget(), kl);
        QCOMPARE(kl->echoMode(), QLineEdit::Password);
        QCOMPARE(kl->text(), stored);
        // getText() gives the value under edit and neither the mask characters nor the format.
        QCOMPARE(dw.getText(), stored);
        // Selecting everything makes the typing replace the old value; with "12345678" in place
        // the limit of 8 would otherwise leave no room for it.
        kl->selectAll();
        typing::type("xyz");
        typing::press(Qt::Key_Tab); // leaves the field: the typed text goes into the row
        QCOMPARE(dw.getItemString(1, "yh_kl"), QStringLiteral("xyz"));
        QCOMPARE(kl->text(), QStringLiteral("*********"));
        QCOMPARE(kl->echoMode(), QLineEdit::Normal);

        // A value put in by a script shows the same way; the text read back is the value, not the asterisks.
        dw.setItem(1, "yh_kl", stored);
        QCOMPARE(kl->text(), shown);
        QCOMPARE(dw.setColumn("yh_kl"), 1);
        QCOMPARE(dw.getText(), stored);
        // Accepting a field in which nothing was typed must write back the value. Were the shown
        // text accepted instead, nine asterisks would overwrite the password.
        QCOMPARE(dw.acceptText(), 1);
        QCOMPARE(dw.getItemString(1, "yh_kl"), stored);
    }

    void typingRespectsLimitsAndMasks()
    {
        Control dw;
        dw.resize(800, 400);
        dw.setDefinition(form());
        dw.insertRow(0);
        QVERIFY(typing::showActive(&dw));
        QStringList changed;
        // Records each accepted change as column=text; the returned 0 lets it through. The list at
        // the end therefore also shows that yh_mc, which Tab only passed, raised no change.
        dw.onItemChanged = [&](long, const QString &c, const QString &data) {
            changed << c + u'=' + data;
            return 0L;
        };
        dw.setFocus();
        QApplication::processEvents();
        QCOMPARE(dw.getColumnName(), QStringLiteral("yh_id"));
        typing::type("用户一二三四五六七八九十"); // 22 bytes; the limit is 20
        // The limit counts bytes and each of these characters takes two, so ten of them fill the
        // 20 and the last two, 九 and 十, are refused.
        QCOMPARE(dw.getText(), QStringLiteral("用户一二三四五六七八"));
        typing::press(Qt::Key_Tab);
        QCOMPARE(dw.getItemString(1, "yh_id"), QStringLiteral("用户一二三四五六七八"));
        typing::press(Qt::Key_Tab);
        QCOMPARE(dw.getColumnName(), QStringLiteral("yh_kl"));
        auto *password = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(password);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        typing::type("123456789");
        // The ninth digit is refused, as the password's limit is 8.
        QCOMPARE(dw.getText(), QStringLiteral("12345678"));
        // Moving to another column by a call leaves the field just as Tab does: the typed password
        // is in the row before acceptText() is ever called.
        QCOMPARE(dw.setColumn("fpsyzs"), 1);
        QCOMPARE(dw.getItemString(1, "yh_kl"), QStringLiteral("12345678"));
        QCOMPARE(dw.displayText(1, "yh_kl"), QStringLiteral("*********"));
        dw.setFocus();
        // The 1 takes the first place, the letter is refused without using one up, the 2 takes the
        // second place and the 3 finds none left: 12 remains.
        typing::type("1a23");
        QCOMPARE(dw.getText(), QStringLiteral("12"));
        QCOMPARE(dw.acceptText(), 1);
        QCOMPARE(dw.getItemNumber(1, "fpsyzs"), 12.0);
        QCOMPARE(changed, (QStringList { "yh_id=用户一二三四五六七八", "yh_kl=12345678", "fpsyzs=12" }));
    }

    // A date or time mask: the separators stand, digits fill the places in turn and type over; an emptied field
    // is null, and a blank place or a day that does not exist is refused with the box, the field kept.
    void dateMaskTypedAsDigits_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("edit"); // all:<keys> over the whole text selected, home:<keys> from its start
        QTest::addColumn<QString>("text"); // what the field reads while being edited
        QTest::addColumn<QString>("stored"); // "" null; "refused" when the box shows
        QTest::newRow("digits fill the places") << "yyyy-mm-dd"
                                                << "all:20260201"
                                                << "2026-02-01"
                                                << "2026-02-01 00:00:00";
        QTest::newRow("typing over a full field") << "yyyy-mm-dd"
                                                  << "home:2026"
                                                  << "2026-12-31"
                                                  << "2026-12-31 00:00:00";
        QTest::newRow("a day that does not exist") << "yyyy-mm-dd"
                                                   << "all:20260230"
                                                   << "2026-02-30"
                                                   << "refused";
        // Seven digits fill the year, the month and the first place of the day: 2026, 01 and 1.
        // The last place stays a blank, which is part of the text read back.
        QTest::newRow("a place left blank") << "yyyy-mm-dd"
                                            << "all:2026011"
                                            << "2026-01-1 "
                                            << "refused";
        // With nothing after the colon the test presses Delete on the selection. The text then
        // reads as empty, without the separators, and the stored value becomes null.
        QTest::newRow("emptied") << "yyyy-mm-dd"
                                 << "all:"
                                 << ""
                                 << "";
        // The two mm in this mask differ: after the year it is the month, after the hour the
        // minutes.
        QTest::newRow("date and time") << "yyyy-mm-dd  hh:mm:ss"
                                       << "all:20260201235958"
                                       << "2026-02-01  23:59:58"
                                       << "2026-02-01 23:59:58";
        QTest::newRow("an hour that does not exist") << "yyyy-mm-dd  hh:mm:ss"
                                                     << "all:20260201245958"
                                                     << "2026-02-01  24:59:58"
                                                     << "refused";
    }
    void dateMaskTypedAsDigits()
    {
        QFETCH(QString, mask);
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        Definition d = fixtures::log();
        d.name = "d_test_query";
        d.style = Style::FreeForm;
        d.headerHeight = 0;
        d.detailHeight = 400;
        // The second field only gives Tab somewhere to go, so that leaving the date field is what
        // triggers the check of its text.
        d.objects = { fixtures::field("rz_sj", 512, 800, 10), fixtures::field("yh_id", 512, 800, 20) };
        d.objects[0].y = 44;
        d.objects[1].y = 176;
        d.objects[0].edit.kind = EditKind::EditMask;
        d.objects[0].edit.mask = mask;
        Control dw;
        dw.resize(800, 400);
        dw.setDefinition(d);
        dw.insertRow(0);
        // Differs from every date typed below, so a refused entry can be recognised by this value
        // still being in the row.
        const QDateTime before(QDate(2027, 12, 31), QTime(0, 0));
        dw.setItem(1, "rz_sj", before);
        QVERIFY(typing::showActive(&dw));
        // Has to exist before Tab is pressed: it takes the messages and keeps their text for the
        // checks, so the refusal doesn't wait for someone to close a box.
        rt::ScriptedPrompter prompter;
        dw.setFocus();
        QApplication::processEvents();
        auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(field);
        if (edit.startsWith(QLatin1String("all:"))) {
            field->selectAll();
            // Four characters are the bare prefix "all:", the case with no keys to type. In the
            // other cases typing replaces the selection by itself.
            if (edit.size() == 4)
                typing::press(Qt::Key_Delete);
        } else {
            field->home(false);
        }
        typing::type(edit.mid(edit.indexOf(u':') + 1));
        QCOMPARE(dw.getText(), text);
        // The visible text keeps the mask's full length even when the value reads as empty: blanks
        // stand in the open places and the separators stay.
        QCOMPARE(field->displayText().size(), mask.size());
        typing::press(Qt::Key_Tab);
        if (stored == QLatin1String("refused")) {
            QCOMPARE(prompter.shown(), QStringList { QStringLiteral("提示信息 / 输入的值“%1”无效！").arg(text) });
            QCOMPARE(dw.getItemDateTime(1, "rz_sj"), before);
            // Retried because the focus may come back to the refused field only after further
            // events have been handled.
            QTRY_COMPARE(QApplication::focusWidget(), field);
        } else {
            QCOMPARE(prompter.shown(), QStringList());
            QCOMPARE(dw.getItem(1, "rz_sj").isNull(), stored.isEmpty());
            if (!stored.isEmpty())
                QCOMPARE(dw.getItemDateTime(1, "rz_sj"),
                    QDateTime::fromString(stored, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
            // An accepted value, null included, lets Tab move on to the next field.
            QCOMPARE(dw.getColumnName(), QStringLiteral("yh_id"));
        }
    }

    // A text stored past the field's limit (a password set up longer than the form takes) can be shortened;
    // growth past the limit is still refused.
    void textPastTheLimitCanBeShortened_data()
    {
        QTest::addColumn<QString>("column");
        QTest::newRow("password") << "yh_kl";
        QTest::newRow("edit") << "yh_id";
    }
    void textPastTheLimitCanBeShortened()
    {
        QFETCH(QString, column);
        // Both are past their limits by more than the one character taken off below: 12 bytes
        // against 8, and 24 against 20. So the shortened text, 11 or 22 bytes, is still too long.
        const QString loaded = column == QLatin1String("yh_kl") ? QStringLiteral("0123456789ab")
                                                                : QStringLiteral("用户一二三四五六七八九十");
        Control dw;
        dw.resize(800, 400);
        dw.setDefinition(form());
        dw.insertRow(0);
        dw.setItem(1, column, loaded);
        QVERIFY(typing::showActive(&dw));
        QCOMPARE(dw.setColumn(column), 1);
        dw.setFocus();
        QApplication::processEvents();
        auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(field);
        field->end(false);
        typing::press(Qt::Key_Backspace);
        const QString shortened = loaded.chopped(1);
        QCOMPARE(dw.getText(), shortened);
        typing::type("x");
        // The x would be growth from a length that is already past the limit, so it is refused,
        // but the text isn't cut back to the limit either.
        QCOMPARE(dw.getText(), shortened);
        QCOMPARE(dw.acceptText(), 1);
        QCOMPARE(dw.getItemString(1, column), shortened);
    }

    void typingRefusesWhatGbkCannotHold_data()
    {
        QTest::addColumn<QString>("column");
        QTest::newRow("edit") << "yh_id";
        QTest::newRow("password") << "yh_kl";
    }
    void typingRefusesWhatGbkCannotHold()
    {
        QFETCH(QString, column);
        Control dw;
        dw.resize(800, 400);
        dw.setDefinition(form());
        dw.insertRow(0);
        QVERIFY(typing::showActive(&dw));
        QCOMPARE(dw.setColumn(column), 1);
        dw.setFocus();
        QApplication::processEvents();
        // The Hangul syllable has no place in GBK and is dropped, which leaves "ac". Left then
        // puts the cursor between the two letters.
        typing::type("a\uAC00c");
        typing::press(Qt::Key_Left);
        // The refused characters leave the cursor where it was; U+E76C the GBK encoder writes as a code that reads
        // back as another character.
        typing::type("\U0001F600\uE76Cb");
        QCOMPARE(dw.getText(), QStringLiteral("abc"));
        QCOMPARE(dw.acceptText(), 1);
        QCOMPARE(dw.getItemString(1, column), QStringLiteral("abc"));
    }

    void dropDownStoresTheCode()
    {
        Control dw;
        dw.resize(800, 400);
        dw.setDefinition(form());
        dw.insertRow(0);
        // The row holds the code; the list shows the name that belongs to it. Code 2 is shown as
        // 开票员 and the first entry, 管理员, stands for code 1.
        dw.setItem(1, "yh_lx", "2");
        QVERIFY(typing::showActive(&dw));
        auto combos = dw.viewport()->findChildren<QComboBox *>();
        QCOMPARE(combos.size(), 1);
        QCOMPARE(combos[0]->currentText(), QStringLiteral("开票员"));
        QCOMPARE(combos[0]->itemText(0), QStringLiteral("管理员"));
        dw.setColumn("yh_lx");
        combos[0]->setFocus();
        // Up moves to the entry before, so the text accepted next must arrive in the row as the
        // code 1 and not as the name.
        typing::press(Qt::Key_Up);
        QCOMPARE(dw.acceptText(), 1);
        QCOMPARE(dw.getItemString(1, "yh_lx"), QStringLiteral("1"));
    }

    void refusedItemKeepsTheFocus()
    {
        Control dw;
        dw.resize(800, 400);
        dw.setDefinition(form());
        dw.insertRow(0);
        QVERIFY(typing::showActive(&dw));
        // Returning 1 refuses the value: acceptText() answers -1, the row keeps its null and the
        // column stays current.
        dw.onItemChanged = [&](long, const QString &, const QString &data) { return data == "bad" ? 1L : 0L; };
        dw.setFocus();
        typing::type("bad");
        QCOMPARE(dw.acceptText(), -1);
        QVERIFY(dw.getItemString(1, "yh_id").isNull());
        QCOMPARE(dw.getColumnName(), QStringLiteral("yh_id"));
    }

    void readOnlyFieldsAndBorders()
    {
        Control dw;
        dw.resize(800, 400);
        dw.setDefinition(form());
        dw.insertRow(0);
        dw.setItem(1, "yh_id", "admin");
        QVERIFY(typing::showActive(&dw));
        // Four line edits for five fields: the drop-down list can't be typed in and so has none.
        QCOMPARE(dw.viewport()->findChildren<QLineEdit *>().size(), 4);
        dw.setFocus();
        typing::press(Qt::Key_Tab);
        typing::type("甲");
        // A border changes only the drawing: what is being typed stays.
        QCOMPARE(dw.modify("yh_id.Border = 0"), QString());
        QCOMPARE(dw.getText(), QStringLiteral("甲"));
        // The call returns the former tab number, 10. Number 0 makes the field read-only, so its
        // editor goes away, and the text under edit in yh_mc is put into the row on the way
        // instead of being lost.
        QCOMPARE(dw.setTabOrder("yh_id", 0), 10);
        QCOMPARE(dw.getItemString(1, "yh_mc"), QStringLiteral("甲"));
        QCOMPARE(dw.viewport()->findChildren<QLineEdit *>().size(), 3);
        // An unknown name gives -1, which can't be confused with a former number.
        QCOMPARE(dw.setTabOrder("nosuch", 0), -1);
        dw.setFocus();
        // With yh_id out of the tab order, yh_mc with number 20 is the first field that can take
        // the focus.
        QCOMPARE(dw.getColumnName(), QStringLiteral("yh_mc"));
        QCOMPARE(dw.displayText(1, "yh_id"), QStringLiteral("admin"));
    }

    void keysReachTheHookFromEveryField()
    {
        Control dw;
        dw.resize(800, 400);
        dw.setDefinition(form());
        dw.insertRow(0);
        QVERIFY(typing::showActive(&dw));
        QList<int> keys;
        // The hook sees a key before the field does; returning true ends the key there. Down is
        // therefore seen but has no effect, while A goes on and is typed.
        dw.onKey = [&](QKeyEvent *e) {
            keys << e->key();
            return e->key() == Qt::Key_Down;
        };
        dw.setFocus();
        typing::press(Qt::Key_Down);
        typing::press(Qt::Key_A);
        QCOMPARE(keys, (QList<int> { Qt::Key_Down, Qt::Key_A }));
        QCOMPARE(dw.getText(), QStringLiteral("a"));
    }

    void eachKeyReachesTheHookOnce_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<int>("key");
        const struct
        {
            const char *name, *column;
            bool editable;
        } fields[] = { { "edit", "yh_mc", false }, { "drop-down list", "yh_lx", false },
            { "typed drop-down", "yh_lx", true } };
        // A key the field takes, one the hook handles, and keys the field lets go on to the data window.
        const struct
        {
            const char *name;
            int key;
        } keys[] = { { "A", Qt::Key_A }, { "Down", Qt::Key_Down }, { "F5", Qt::Key_F5 }, { "Escape", Qt::Key_Escape },
            { "Return", Qt::Key_Return } };
        for (const auto &f : fields)
            for (const auto &k : keys)
                QTest::addRow("%s, %s", f.name, k.name) << f.column << f.editable << k.key;
    }

    void eachKeyReachesTheHookOnce()
    {
        QFETCH(QString, column);
        QFETCH(bool, editable);
        QFETCH(int, key);
        Definition d = form();
        d.objects[7].edit.allowEdit = editable;
        Control dw;
        dw.resize(800, 400);
        dw.setDefinition(d);
        dw.insertRow(0);
        QVERIFY(typing::showActive(&dw));
        QList<int> keys;
        // A key event that a widget doesn't accept travels on to its parent. The list would show
        // the same key twice if the hook were called both at the editor and again at the data
        // window.
        dw.onKey = [&](QKeyEvent *e) {
            keys << e->key();
            return e->key() == Qt::Key_Down;
        };
        dw.setColumn(column);
        dw.setFocus();
        // Makes sure the key goes to a widget inside the data window; otherwise an empty list
        // would point to the wrong cause.
        QVERIFY(dw.isAncestorOf(QApplication::focusWidget()));
        typing::press(Qt::Key(key));
        QCOMPARE(keys, QList<int> { key });
        // The next key, most likely built where the last one was, is offered too.
        typing::press(Qt::Key(key));
        // A second event may lie at the same address as the first, so telling repeats apart by
        // address alone would lose this one.
        QCOMPARE(keys, (QList<int> { key, key }));
    }

    void statusLayoutWithoutDataSource()
    {
        // One row of texts set by the program, read-only, with pictures that belong to the row.
        Definition d;
        d.name = "d_test_status";
        d.style = Style::FreeForm;
        d.detailHeight = 68;
        d.columns = { fixtures::col("department", ColumnType::Char, 100, ""),
            fixtures::col("user", ColumnType::Char, 100, "") };
        d.objects = { fixtures::field("department", 0, 946, 10), fixtures::field("user", 969, 635, 20) };
        Control dw;
        dw.setDefinition(d);
        QCOMPARE(dw.modify("Layout.ReadOnly=Yes"), QString());
        // There is nothing to retrieve from, so the call fails with -1, yet rows can still be
        // inserted and set by hand.
        QCOMPARE(dw.retrieve(), -1L);
        QCOMPARE(dw.insertRow(0), 1L);
        QCOMPARE(dw.setItem(1, "user", "    操作员：张三"), 1);
        QVERIFY(dw.getItemString(1, "department").isNull());
        // Both fields have tab numbers, but the read-only setting of the whole layout outweighs
        // them and no editor is made.
        QCOMPARE(dw.viewport()->findChildren<QLineEdit *>().size(), 0);
        // The four leading blanks are part of the text and must not be trimmed.
        QCOMPARE(dw.displayText(1, "user"), QStringLiteral("    操作员：张三"));
    }

    void renderPlacesObjectsInLayoutUnits()
    {
        Control dw;
        Definition d = fixtures::users();
        d.objects[2].border = border::Box;
        dw.setDefinition(d);
        for (int i = 0; i < 3; ++i)
            dw.setItem(dw.insertRow(0), "yh_id", QStringLiteral("u%1").arg(i + 1));
        // The argument is the page's height in layout units, here far more than the header and
        // three rows need, so everything lands on one page.
        const rt::print::DisplayList one = dw.render(10000);
        QCOMPARE(one.pageCount(), 1);
        QStringList texts;
        for (const auto &t : one.page(0).texts)
            texts << QStringLiteral("%1@%2,%3").arg(t.text).arg(t.box.x()).arg(t.box.y());
        // Header and rows are each 72 units high and the texts start 8 below their band's top: the
        // first row's at 72 + 8 = 80, the third's at 72 + 2 * 72 + 8 = 224.
        QVERIFY(texts.contains("用户ＩＤ@192,8"));
        QVERIFY(texts.contains("u1@192,80"));
        QVERIFY(texts.contains("u3@192,224"));
        QVERIFY(texts.contains("3@9,224"));
        QVERIFY(!texts.join(' ').contains("用户口令")); // hidden
        QCOMPARE(one.page(0).rects.size(), 1);
        // Two rows a page: the header repeats and the third row starts page two.
        const rt::print::DisplayList two = dw.render(72 * 3);
        QCOMPARE(two.pageCount(), 2);
        texts.clear();
        for (const auto &t : two.page(1).texts)
            texts << QStringLiteral("%1@%2,%3").arg(t.text).arg(t.box.x()).arg(t.box.y());
        QVERIFY(texts.contains("用户ＩＤ@192,8"));
        QVERIFY(texts.contains("u3@192,80"));
    }

    void screenAndPaperPlaceABandAlike_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QRect>("box");
        QTest::newRow("left in its box") << "购货单位(人)" << 0 << QRect(82, 40, 421, 56);
        QTest::newRow("right in its box") << "用户名称：" << 1 << QRect(82, 40, 421, 56);
        // Two lines in a box too low for them: both outputs must let the text run over its edges
        // in the same way.
        QTest::newRow("two stored lines in a box lower than they are")
            << "增值税税率\r\n或 征 收 率" << 2 << QRect(82, 40, 421, 96);
        QTest::newRow("wrapped in a narrow box") << "税  控  码" << 2 << QRect(400, 40, 87, 144);
        QTest::newRow("too long for a low box")
            << "一二三四五六七八九十一二三四五六七八九十" << 0 << QRect(82, 40, 421, 56);
    }
    // The same band drawn on the screen and onto paper at the screen's resolution: each text's ink lies in the
    // same place, whatever its alignment, its stored lines or its length.
    void screenAndPaperPlaceABandAlike()
    {
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QFETCH(QRect, box);
        Definition d;
        d.name = "d_test_band";
        d.style = Style::FreeForm;
        d.detailHeight = 400;
        d.columns = { fixtures::col("mc", ColumnType::Char, 0, "") };
        Object o = fixtures::field("mc", box.x(), box.width());
        o.y = box.y();
        o.height = box.height();
        o.alignment = alignment;
        d.objects = { o };
        Control dw;
        dw.resize(600, 200);
        dw.setDefinition(d);
        dw.setItem(dw.insertRow(0), "mc", text);
        QVERIFY(typing::showActive(&dw));
        const QImage screen = dw.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);

        QImage paper(screen.size(), QImage::Format_RGB32);
        // Gives the image the screen's resolution in dots per metre, for example 96 / 0.0254 =
        // 3780. Fonts sized in points would otherwise come out in other pixel sizes and the two
        // pictures couldn't be compared.
        paper.setDotsPerMeterX(qRound(dw.logicalDpiX() / 0.0254));
        paper.setDotsPerMeterY(qRound(dw.logicalDpiY() / 0.0254));
        paper.fill(Qt::white);
        {
            // The inner block ends the painter before the image's pixels are read.
            QPainter painter(&paper);
            const rt::print::PageMapper mapper(paper.logicalDpiX(), paper.logicalDpiY(), 0, 0);
            rt::print::paintPage(painter, dw.render(10000).page(0), mapper);
        }
        // Ink from a line above the field to a line below, and short of its right edge, where the screen cuts a
        // text that runs past it and paper does not.
        const QRect field = dw.objectRect("mc", 1);
        // Cut to the picture's own area, as the widened rectangle may start above it and
        // QImage::pixel() accepts only points inside.
        const QRect area = field.adjusted(0, -field.height() - 12, -4, field.height() + 12) & screen.rect();
        // Returns the smallest rectangle around the dark pixels, or an empty one if there are
        // none. Comparing these rectangles checks place and extent and leaves aside how each
        // output smooths the glyphs.
        auto ink = [&](const QImage &image) {
            QRect found;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (qGray(image.pixel(x, y)) < 128)
                        found |= QRect(x, y, 1, 1);
            return found;
        };
        const QRect onScreen = ink(screen), onPaper = ink(paper);
        // Two blank pictures would agree with each other, so ink has to be there before the
        // comparison means anything.
        QVERIFY(!onScreen.isEmpty());
        const auto near = [](int a, int b) { return qAbs(a - b) <= 1; };
        QVERIFY2(near(onScreen.left(), onPaper.left()) && near(onScreen.right(), onPaper.right())
                && near(onScreen.top(), onPaper.top()) && near(onScreen.bottom(), onPaper.bottom()),
            qPrintable(QStringLiteral("screen %1,%2 %3x%4, paper %5,%6 %7x%8")
                           .arg(onScreen.x())
                           .arg(onScreen.y())
                           .arg(onScreen.width())
                           .arg(onScreen.height())
                           .arg(onPaper.x())
                           .arg(onPaper.y())
                           .arg(onPaper.width())
                           .arg(onPaper.height())));
    }

    void printedTextsLandShiftedByTheMargins_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        // An inch is 438 units across and 384 down, as the two directions use different units; see
        // the factors at the end of the test.
        QTest::newRow("an inch each way") << 438 << 384;
        QTest::newRow("the print settings' defaults") << 110 << 96;
        QTest::newRow("only the top") << 0 << 500;
        // Negative margins move the texts towards the corner. The highest object stands at 36, so
        // 30 less still leaves it on the paper.
        QTest::newRow("negative") << -40 << -30;
    }
    void printedTextsLandShiftedByTheMargins()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QTemporaryDir dir;
        rt::print::FixedPrinterProvider printers({ "测试打印机" }, "测试打印机");
        rt::print::setPrinterProvider(&printers);
        Definition d;
        d.name = "d_test_print";
        d.style = Style::FreeForm;
        d.detailHeight = 2384;
        d.columns = { fixtures::col("kprq", ColumnType::Char, 50, ""), fixtures::col("je", ColumnType::Char, 20, "") };
        Object f = fixtures::field("kprq", 389, 773);
        f.y = 200;
        f.height = 76;
        f.fontFace = "Courier New";
        f.fontPoints = 12;
        Object g = fixtures::field("je", 2720, 741);
        g.y = 1416;
        g.height = 76;
        g.fontPoints = 12;
        Object t = fixtures::text("title_t", "甲式凭单", 1042, 1513, Band::Detail);
        t.y = 36;
        t.fontPoints = 16;
        d.objects = { f, g, t };
        Control dw;
        dw.setDefinition(d);
        const long row = dw.insertRow(0);
        dw.setItem(row, "kprq", "MARKX");
        dw.setItem(row, "je", "WORDY");
        // The same layout once without margins, once with them, through the data window's own print.
        const auto printWith = [&](int l, int tp, const QString &name) {
            // The file has to be named before print() runs, once for each of the two documents.
            printers.setOutputFile(dir.filePath(name));
            const QString margins = QStringLiteral("Layout.Print.Margin.Left   = %1 Layout.Print.Margin.Top    = %2 "
                                                   "Layout.Print.Paper.Size    = 12")
                                        .arg(l)
                                        .arg(tp);
            // A setting that is refused or a print that fails gives a PdfText never read from a
            // file; its ok flag is checked after both runs.
            if (!dw.modify(margins).isEmpty() || dw.print() != 1)
                return PdfText();
            return PdfText::read(dir.filePath(name));
        };
        const PdfText base = printWith(0, 0, "base.pdf");
        const PdfText shifted = printWith(left, top, "shifted.pdf");
        // The provider is a local object, so the global pointer to it is dropped before the first
        // check: a failing check returns at once and would leave the pointer behind.
        rt::print::setPrinterProvider(nullptr);
        QVERIFY2(base.ok && shifted.ok, qPrintable(base.error + shifted.error));
        QCOMPARE(printers.printed.size(), 2);
        QCOMPARE(printers.printed[1].job.paperCode, 12);
        QCOMPARE(printers.printed[1].job.marginLeft, left);
        QCOMPARE(printers.printed[1].job.marginTop, top);

        // Paper code 12 is B4, whichever of its two widths the engine's table gives.
        const QSizeF b4 = rt::print::pageSizeForCode(12)->size(QPageSize::Point);
        // 250 mm is 708.7 points and 257 mm is 728.5; one point of slack is allowed on either
        // side.
        QVERIFY(b4.width() > 250 / 25.4 * 72 - 1 && b4.width() < 257 / 25.4 * 72 + 1);
        // The margins move the layout without pushing part of it onto a second page.
        QCOMPARE(shifted.pages.size(), 1);
        QVERIFY(qAbs(shifted.pages[0].width() - b4.width()) < 1 && qAbs(shifted.pages[0].height() - b4.height()) < 1);

        // A layout unit is 7/32 of a pixel across and a quarter of one down at 96 pixels to the
        // inch. That gives about 438.9 units to the inch one way and 384 the other, or 0.1641 and
        // 0.1875 points a unit.
        const double pointsPerUnitX = 72.0 / (96.0 * 32 / 7), pointsPerUnitY = 72.0 / 384.0;
        for (const char *word : { "MARKX", "WORDY", "甲式凭单" }) {
            const PdfWord *a = base.find(QString::fromUtf8(word));
            const PdfWord *b = shifted.find(QString::fromUtf8(word));
            QVERIFY2(a && b, word);
            // Exactly the margins apart ...
            QVERIFY2(qAbs(b->box.left() - a->box.left() - left * pointsPerUnitX) < 0.02, word);
            QVERIFY2(qAbs(b->box.top() - a->box.top() - top * pointsPerUnitY) < 0.02, word);
        }
        // ... and, without margins, where the layout puts the field: (389, 200) units from the paper's corner.
        const PdfWord *mark = base.find("MARKX");
        // Here a word's box is held against the field's corner, about 63.8 points from the left
        // and 37.5 from the top, so three points are allowed for the space between the corner and
        // the letters.
        QVERIFY2(qAbs(mark->box.left() - 389 * pointsPerUnitX) < 3, qPrintable(QString::number(mark->box.left())));
        QVERIFY2(qAbs(mark->box.top() - 200 * pointsPerUnitY) < 3, qPrintable(QString::number(mark->box.top())));
    }
};

// Supplies main() with an application object and runs the slots. The moc output is included after
// it because a class with Q_OBJECT that is declared in a .cpp file needs its generated code in the
// same unit.
QTEST_MAIN(tst_dwview)
#include "tst_dwview.moc"
