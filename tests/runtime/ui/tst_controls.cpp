/*
 * Checks the controls a window builds from its layout rows: fonts, colours, places, tab order,
 * typing limits, edit masks, spin buttons, pictures and focus. Each test gets a new form, shown
 * and active, makes controls on it from rows with make(), acts on them by program calls or
 * simulated keys and clicks, and reads back what a user or a script would see. The _data functions
 * supply the cases for the test of the same name. Lengths and positions in text are counted in GBK
 * bytes, in which a Chinese character takes two, while places and sizes in the rows are design
 * units that become pixels.
 */
#include "runtime/files/path.h"
#include "runtime/text/gbk.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/units.h"
#include "runtime/ui/window.h"
#include "support/typing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace rt;

namespace {

class Form : public Window
{
    Q_OBJECT
public:
    Form()
        : Window(QStringLiteral("w_form"))
    {
        // In design units, like the rows. The controls below reach 1800 across (1000 + 800) and
        // 1024 down (88 + 936), so they all lie inside the form.
        setDesignSize(2000, 1200);
    }
};

// Kept as bytes because Qt reads GIF files but cannot write them, so the test has no other way to
// produce one.
const QByteArray tinyGif
    = QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");

} // namespace

class tst_controls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void fonts_data();
    void fonts();
    void colours();
    void songHalfWidths();
    void placeFromItsRow();
    void fontOfTheRow();
    void checkTextsShowWhole_data();
    void checkTextsShowWhole();
    void tabOrderByNumbers();
    void tabNumberZeroIsNoStop();
    void radioButtonsGroupedByBox();
    void clientEdgeAroundTheControls();
    void limitCountsGbkBytes_data();
    void limitCountsGbkBytes();
    void shorterTextAlwaysTaken_data();
    void shorterTextAlwaysTaken();
    void modifiedWhenLeftChanged();
    void selectTextByBytes_data();
    void selectTextByBytes();
    void password();
    void editMask();
    void numberMask_data();
    void numberMask();
    void dateMaskTypesOverItsPlaces();
    void spin_data();
    void spin();
    void symbolFaces();
    void pictures_data();
    void pictures();
    void missingPicture();
    void clickedTextAndPicture();
    void buttonShowsItsFocus_data();
    void buttonShowsItsFocus();

private:
    // Made in init() and deleted in cleanup(). The controls are children below its canvas and go
    // with it, so tests need not delete them.
    Form *m_form = nullptr;
};

void tst_controls::init()
{
    m_form = new Form;
    // Keyboard focus exists only in an active window; without this the Tab and focus tests would
    // have nothing to look at.
    QVERIFY(typing::showActive(m_form));
}

void tst_controls::cleanup()
{
    delete m_form;
    m_form = nullptr;
}

void tst_controls::fonts_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QStringList>("families"); // the first installed of these is expected
    QTest::newRow("宋体") << "宋体" << QStringList { "AR PL UMing CN" };
    QTest::newRow("楷体_GB2312") << "楷体_GB2312"
                                 << QStringList { "AR PL UKai CN", "AR PL KaitiM GB", "LXGW WenKai", "KaiTi", "STKaiti",
                                        "Noto Serif CJK SC" };
    QTest::newRow("黑体") << "黑体" << QStringList { "Noto Sans CJK SC" };
    QTest::newRow("华文中宋") << "华文中宋" << QStringList { "STZhongsong", "AR PL UMing CN" };
    // Courier New's widths: a fixed-width field keeps its length.
    QTest::newRow("Courier New") << "Courier New"
                                 << QStringList { "Courier New", "Liberation Mono", "DejaVu Sans Mono" };
}

void tst_controls::fonts()
{
    QFETCH(QString, face);
    QFETCH(QStringList, families);
    QString expected;
    const QStringList installed = QFontDatabase::families();
    // The order of the list is the order of preference. With "AR PL UKai CN" missing and both
    // "KaiTi" and "STKaiti" installed, "KaiTi" is expected because it stands earlier.
    for (const QString &f : families) {
        if (installed.contains(f)) {
            expected = f;
            break;
        }
    }
    QVERIFY2(!expected.isEmpty(), "no CJK face installed");
    QCOMPARE(fontFamily(face), expected);
    const QFont f = font(face, 14, true);
    QCOMPARE(QFontInfo(f).family(), expected); // the face really used, not a substitute
    QCOMPARE(f.pointSize(), 14);
    QVERIFY(f.bold());
    // Chinese text has glyphs in it, not boxes.
    QVERIFY(QFontMetrics(f).inFont(QChar(0x6B22))); // 欢
}

void tst_controls::colours()
{
    // A colour number keeps red in its lowest byte, then green, then blue, the reverse of the
    // usual web order. 128 is 0x000080 and so a dark red, and 0xFF0000 is full blue.
    QCOMPARE(colour(128), QColor(128, 0, 0));
    QCOMPARE(colour(0xFF0000), QColor(0, 0, 255));
    QCOMPARE(colour(0x00FF00), QColor(0, 255, 0));
    // A Latin face keeps the Chinese face behind it for Chinese text.
    QVERIFY(font(QStringLiteral("Arial"), 9).families().value(1) == QStringLiteral("AR PL UMing CN"));
}

// The layouts' spaced captions ("地        址", "浮    动") were drawn for 宋体: a blank, a digit and a Latin
// letter are each half a Chinese character wide.
void tst_controls::songHalfWidths()
{
    // Measured in fractions of a pixel, since whole-pixel widths could hide a small difference
    // that adds up over a run of blanks. The comparison allows 0.01 for rounding.
    const QFontMetricsF fm(font(QStringLiteral("宋体"), 9));
    const qreal half = fm.horizontalAdvance(QStringLiteral("字")) / 2;
    QVERIFY(half > 0);
    for (const QString &c : { QStringLiteral(" "), QStringLiteral("0"), QStringLiteral("A") })
        QVERIFY2(qAbs(fm.horizontalAdvance(c) - half) < 0.01,
            qPrintable(QStringLiteral("'%1' %2 against %3").arg(c).arg(fm.horizontalAdvance(c)).arg(half)));
}

void tst_controls::placeFromItsRow()
{
    // A row gives the name, text, tag, x, y, width, height and tab number, then whether the
    // control is visible and whether it is enabled. What is left out takes its default: this
    // button is visible and enabled, the text below is hidden, and the edit field is visible but
    // disabled.
    auto *b = make<CommandButton>(m_form, { "cb_ok", "确定[&O]", "进入系统！", 1170, 888, 293, 100, 70 });
    auto *t = make<StaticText>(m_form, { "st_newpwd1", "请输入新口令：", "", 887, 432, 489, 72, 0, false });
    auto *e = make<SingleLineEdit>(m_form, { "sle_userid", "", "请输入用户ID！", 1125, 516, 549, 80, 0, true, false });
    // Controls are children of the canvas and not of the form itself, so their places count from
    // the canvas's corner.
    QCOMPARE(b->parentWidget(), m_form->canvas());
    QCOMPARE(b->objectName(), QStringLiteral("cb_ok"));
    QCOMPARE(b->text(), QStringLiteral("确定[&O]"));
    QCOMPARE(tagOf(b), QStringLiteral("进入系统！"));
    QCOMPARE(tabOrderOf(b), 70);
    QCOMPARE(b->geometry(), units::toPixels(1170, 888, 293, 100));
    QCOMPARE(b->focusPolicy(), Qt::StrongFocus);
    QVERIFY(t->isHidden());
    QCOMPARE(t->text(), QStringLiteral("请输入新口令："));
    QVERIFY(!e->isEnabled());
    QCOMPARE(e->focusPolicy(), Qt::ClickFocus); // tab 0: Tab passes it by
    QCOMPARE(control(m_form, QStringLiteral("sle_userid")), e);
    // An unknown name gives a null pointer, which a caller has to expect.
    QCOMPARE(control(m_form, QStringLiteral("nothing")), nullptr);
}

void tst_controls::fontOfTheRow()
{
    ControlDef row { "st_1", "欢迎进入", "", 1102, 104, 457, 72 };
    // The font is set on the row before make(), since the control takes it from there when it is
    // built.
    row.font = font(QStringLiteral("楷体_GB2312"), 14, true);
    auto *t = make<StaticText>(m_form, row);
    QCOMPARE(t->font().pointSize(), 14);
    QVERIFY(t->font().bold());
}

void tst_controls::checkTextsShowWhole_data()
{
    QTest::addColumn<bool>("radio");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("grows");
    // Widths are design units: 150 is too narrow for four Chinese characters beside the mark,
    // while 900 leaves plenty of room. The row without text makes sure that an empty caption does
    // not widen the box.
    QTest::newRow("check box, cut") << false << QStringLiteral("可以移动") << 150 << true;
    QTest::newRow("radio button, cut") << true << QStringLiteral("放到左边") << 150 << true;
    QTest::newRow("check box, fits") << false << QStringLiteral("可") << 900 << false;
    QTest::newRow("radio button, fits") << true << QStringLiteral("浮  动") << 900 << false;
    QTest::newRow("no text") << false << QString() << 120 << false;
}

// A box too narrow for its text grows to the right, its place kept; one that holds it keeps the designed width,
// also after a larger font came and went.
void tst_controls::checkTextsShowWhole()
{
    QFETCH(bool, radio);
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(bool, grows);
    const ControlDef row { "cbx_1", text, "", 100, 200, width, 56 };
    // The two branches have different pointer types, so both are cast to the common base class.
    QAbstractButton *b = radio ? static_cast<QAbstractButton *>(make<RadioButton>(m_form, row))
                               : static_cast<QAbstractButton *>(make<CheckBox>(m_form, row));
    const QRect designed = units::toPixels(100, 200, width, 56);
    QCOMPARE(b->pos(), designed.topLeft());
    QCOMPARE(b->height(), designed.height());
    // The strict comparison checks both cases: a cut text must make the box wider than designed,
    // and a text that fits must leave the width as it was.
    QCOMPARE(b->width() > designed.width(), grows);
    QVERIFY(b->width() >= b->sizeHint().width());

    const QFont before = b->font();
    // The fit has to follow a font set after the control was made. When the old font returns, the
    // width must be worked out from the designed width again; working from the widened one would
    // leave the box wide for good.
    b->setFont(font(QStringLiteral("宋体"), 20));
    QVERIFY(b->width() >= b->sizeHint().width());
    QCOMPARE(b->pos(), designed.topLeft());
    b->setFont(before);
    QCOMPARE(b->width() > designed.width(), grows);
    QVERIFY(b->width() >= b->sizeHint().width());
}

// The controls are made in the order c, skipped, hidden, a, b on purpose, so that the order of
// making cannot pass for the order of the numbers. The stops are a (10), b (20) and c (30).
void tst_controls::tabOrderByNumbers()
{
    auto *c = make<SingleLineEdit>(m_form, { "c", "", "", 0, 300, 300, 80, 30 });
    auto *skipped = make<SingleLineEdit>(m_form, { "skipped", "", "", 0, 400, 300, 80, 0 });
    auto *hidden = make<SingleLineEdit>(m_form, { "hidden", "", "", 0, 500, 300, 80, 25, false });
    auto *a = make<SingleLineEdit>(m_form, { "a", "", "", 0, 100, 300, 80, 10 });
    auto *b = make<CommandButton>(m_form, { "b", "b", "", 0, 200, 300, 80, 20 });
    make<GroupBox>(m_form, { "gb", "", "", 0, 0, 600, 600, 5 });
    // Called after all the controls are made, so that it finds every one of them.
    applyTabOrder(m_form);
    a->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), a);
    // Starting on a, Tab visits b and c and then wraps round to a. The hidden field numbered 25
    // would come between b and c if it counted, and the group box numbered 5 would come before a.
    const QList<QWidget *> expected = { b, c, a };
    for (QWidget *next : expected) {
        typing::press(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // The focus is back on the first stop, so going backwards has to wrap to the last one.
    typing::press(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), c);
    Q_UNUSED(skipped);
    Q_UNUSED(hidden);
}

// A control numbered 0 stays out of Tab even where the window lets it take the focus, as a window that
// enables its radio buttons again does; a control that cannot take the focus now is passed by.
void tst_controls::tabNumberZeroIsNoStop()
{
    auto *all = make<RadioButton>(m_form, { "rb_all", "全部", "", 0, 100, 300, 80, 0 });
    auto *admin = make<RadioButton>(m_form, { "rb_admin", "管理员", "", 0, 200, 300, 80, 0 });
    auto *add = make<CommandButton>(m_form, { "cb_add", "增加", "", 0, 300, 300, 80, 30 });
    auto *del = make<CommandButton>(m_form, { "cb_del", "删除", "", 0, 400, 300, 80, 40, true, false });
    auto *save = make<CommandButton>(m_form, { "cb_save", "保存", "", 0, 500, 300, 80, 60 });
    auto *exit = make<CommandButton>(m_form, { "cb_exit", "退出", "", 0, 600, 300, 80, 80 });
    applyTabOrder(m_form);
    // The focus policies change after applyTabOrder(), so Tab has to judge each control when the
    // key is pressed and not when the order was set up.
    for (QWidget *r : { static_cast<QWidget *>(all), static_cast<QWidget *>(admin) })
        r->setFocusPolicy(Qt::StrongFocus);
    save->setFocusPolicy(Qt::NoFocus); // covered, as a window hides buttons under a cover
    exit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), exit);
    QList<QWidget *> visited;
    for (int i = 0; i < 4; ++i) {
        typing::press(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    // Only add (30) and exit (80) are left as stops: del is disabled, save takes no focus now, and
    // the radio buttons are numbered 0. From exit the first Tab wraps to add, and four presses go
    // to and fro between the two.
    QCOMPARE(visited, (QList<QWidget *> { add, exit, add, exit }));
    // From a control that has the focus by a click, Tab goes to the first stop and Shift+Tab to the last.
    all->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), all);
    typing::press(all, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), add);
    all->setFocus();
    typing::press(all, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), exit);
    Q_UNUSED(del);
}

void tst_controls::radioButtonsGroupedByBox()
{
    // Which group a radio button belongs to follows from where it lies: those at x 50 are inside
    // the first box (0 to 800), those at x 1050 inside the second (1000 to 1800). All four share
    // the canvas as parent, so Qt by itself would treat them as one group.
    make<GroupBox>(m_form, { "gb_align", "", "", 0, 0, 800, 600 });
    make<GroupBox>(m_form, { "gb_type", "", "", 1000, 0, 800, 600 });
    auto *left = make<RadioButton>(m_form, { "rb_left", "左", "", 50, 100, 300, 80, 10 });
    auto *top = make<RadioButton>(m_form, { "rb_top", "上", "", 50, 300, 300, 80, 20 });
    auto *all = make<RadioButton>(m_form, { "rb_all", "全部", "", 1050, 100, 300, 80, 30 });
    auto *admin = make<RadioButton>(m_form, { "rb_admin", "管理员", "", 1050, 300, 300, 80, 40 });
    applyTabOrder(m_form);
    applyTabOrder(m_form); // twice: still one group per box
    // One choice in each box stands at the same time. Checking top then clears left but not all,
    // and checking admin clears all but not top.
    left->setChecked(true);
    all->setChecked(true);
    top->setChecked(true);
    QVERIFY(!left->isChecked());
    QVERIFY(all->isChecked());
    admin->setChecked(true);
    QVERIFY(!all->isChecked());
    QVERIFY(top->isChecked());
}

// The sunken edge lies inside the window's frame and around its controls, which keep their places from the
// client area's corner; without it the controls go back to the window's own corner.
void tst_controls::clientEdgeAroundTheControls()
{
    auto *b = make<CommandButton>(m_form, { "cb_ok", "确定", "", 100, 80, 300, 92, 10 });
    const QRect placed = b->geometry();
    m_form->setClientEdge(true);
    // With the edge on, a sunken frame stands between the form and the canvas, and the canvas has
    // the frame as its parent.
    auto *edge = qobject_cast<QFrame *>(m_form->canvas()->parentWidget());
    QVERIFY(edge);
    QCOMPARE(edge->frameShadow(), QFrame::Sunken);
    QVERIFY(edge->frameWidth() >= 2);
    // Retried because a layout may set the geometry only once events are processed.
    QTRY_COMPARE(m_form->canvas()->geometry(), edge->contentsRect());
    QVERIFY(m_form->canvas()->isVisible());
    // The place within the canvas does not change; only the canvas moves. Seen from the form, a
    // frame 2 pixels wide shifts the button 2 pixels to the right and 2 down.
    QCOMPARE(b->geometry(), placed);
    QCOMPARE(b->mapTo(m_form, QPoint(0, 0)), placed.topLeft() + QPoint(edge->frameWidth(), edge->frameWidth()));
    m_form->setClientEdge(false);
    QVERIFY(!m_form->hasClientEdge());
    QCOMPARE(m_form->canvas()->parentWidget(), m_form);
    // Qt hides a widget when it gets a new parent, so the canvas has to be shown again after the
    // move.
    QTRY_VERIFY(m_form->canvas()->isVisible());
    QCOMPARE(b->mapTo(m_form, QPoint(0, 0)), placed.topLeft());
}

void tst_controls::limitCountsGbkBytes_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("ascii") << 4 << "abcdef"
                           << "abcd";
    // Each character takes two bytes: two of them fill the limit of 4, and a third would make 6.
    QTest::newRow("chinese") << 4 << "口令好"
                             << "口令";
    // 1 byte for the letter and 2 for the first character make exactly 3.
    QTest::newRow("half a character left") << 3 << "a口令"
                                           << "a口";
    // After "ab" one byte is left and the character needs two. It is refused whole, for half of it
    // would be a broken code.
    QTest::newRow("mixed, no room") << 3 << "ab口"
                                    << "ab";
    // A limit of 0 means that there is none.
    QTest::newRow("no limit") << 0 << "用户名和用户口令"
                              << "用户名和用户口令";
    // GBK has no form for these: stored, they would become '?'.
    QTest::newRow("emoji") << 20 << "a\U0001F600b"
                           << "ab";
    QTest::newRow("Hangul") << 20 << "\uAC00口令"
                            << "口令";
    // The refused emoji takes no room, so c is still the third byte and fits.
    QTest::newRow("emoji at the limit's edge") << 3 << "ab\U0001F600c"
                                               << "abc";
    // The GBK encoder writes it as a code that reads back as another character.
    QTest::newRow("private use, read back as another") << 20 << "a\uE76Cb"
                                                       << "ab";
}

void tst_controls::limitCountsGbkBytes()
{
    QFETCH(int, limit);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    auto *e = make<SingleLineEdit>(m_form, { "sle_userid", "", "", 0, 0, 500, 80, 10 });
    e->setLimit(limit);
    e->setFocus();
    typing::type(e, typed);
    QCOMPARE(e->text(), kept);
}

// A text a script loaded past the limit (a password set up longer than the field takes) can be cut down;
// only growth past the limit is refused.
void tst_controls::shorterTextAlwaysTaken_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("edit"); // backspace, delete, type:<text> (at the end), replace:<text> (all)
    QTest::addColumn<QString>("kept");
    // 12 bytes become 11, still above the limit of 8. The edit is taken because it shortens the
    // text.
    QTest::newRow("backspace") << 8 << "0123456789ab"
                               << "backspace"
                               << "0123456789a";
    // 8 bytes become 6 against a limit of 4; deleting one character takes two bytes away.
    QTest::newRow("delete, double-byte") << 4 << "口令口令"
                                         << "delete"
                                         << "令口令";
    QTest::newRow("all replaced by less") << 8 << "0123456789ab"
                                          << "replace:abc"
                                          << "abc";
    // Nothing is taken, so the text stays as loaded and the field does not count as modified.
    QTest::newRow("growth still refused") << 8 << "0123456789ab"
                                          << "type:x"
                                          << "0123456789ab";
}

void tst_controls::shorterTextAlwaysTaken()
{
    QFETCH(int, limit);
    QFETCH(QString, loaded);
    QFETCH(QString, edit);
    QFETCH(QString, kept);
    for (const bool password : { false, true }) {
        auto *e = make<SingleLineEdit>(m_form, { "sle_password", "", "", 0, 0, 500, 80, 10 });
        e->setLimit(limit);
        e->setPassword(password);
        // Text set by the program is not cut at the limit, which is how a field comes to hold more
        // than a user could type.
        e->setText(loaded);
        e->setFocus();
        if (edit == QLatin1String("backspace")) {
            e->end(false);
            typing::press(e, Qt::Key_Backspace);
        } else if (edit == QLatin1String("delete")) {
            e->home(false);
            typing::press(e, Qt::Key_Delete);
        } else if (edit.startsWith(QLatin1String("type:"))) {
            e->end(false);
            // Drops the leading "type:", which is five characters long; in the last branch
            // "replace:" takes eight.
            typing::type(e, edit.mid(5));
        } else {
            e->selectAll();
            typing::type(e, edit.mid(8));
        }
        QCOMPARE(e->text(), kept);
        QCOMPARE(e->isModified(), kept != loaded);
        // Once shortened, the text still may not grow past the limit.
        e->end(false);
        typing::type(e, QStringLiteral("0123456789"));
        // The bound is the larger of the limit and what was left. After the backspace that is 11,
        // so none of the ten digits gets in; after the replacement it is 8, so "abc" can take five
        // more.
        QVERIFY(rt::gbk::length(e->text()) <= std::max<qsizetype>(limit, rt::gbk::length(kept)));
        // Deleted here because the next pass makes another field with the same name and place on
        // the same form.
        delete e;
    }
}

void tst_controls::modifiedWhenLeftChanged()
{
    auto *e = make<SingleLineEdit>(m_form, { "sle_userid", "", "", 0, 0, 500, 80, 10 });
    auto *other = make<CommandButton>(m_form, { "cb_ok", "", "", 0, 200, 500, 80, 20 });
    int modified = 0, got = 0, lost = 0;
    connect(e, &SingleLineEdit::modified, this, [&] { ++modified; });
    connect(e, &SingleLineEdit::getfocus, this, [&] { ++got; });
    connect(e, &SingleLineEdit::losefocus, this, [&] { ++lost; });
    e->setFocus();
    QTRY_COMPARE(got, 1);
    // Leaving the field reports losefocus each time, but modified only if the user changed the
    // text in between.
    other->setFocus(); // left unchanged
    QCOMPARE(lost, 1);
    QCOMPARE(modified, 0);
    e->setFocus();
    typing::type(e, QStringLiteral("管理员"));
    QVERIFY(e->isModified());
    other->setFocus();
    QCOMPARE(modified, 1);
    e->setFocus();
    typing::type(e, QStringLiteral("1"));
    typing::press(e, Qt::Key_Return); // Enter ends the edit too
    // Enter has reported this change already, so leaving the field afterwards must not report it a
    // second time.
    QCOMPARE(modified, 2);
    other->setFocus();
    QCOMPARE(modified, 2);
    // setText() clears the modified mark of the line edit, so a text from the program is not
    // reported as the user's change.
    e->setText(QStringLiteral("set by the program"));
    e->setFocus();
    other->setFocus();
    QCOMPARE(modified, 2);
}

void tst_controls::selectTextByBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("selected");
    // The start counts from 1 and the length is in bytes, so two characters need 4.
    QTest::newRow("two Chinese characters") << "口令" << 1 << 4 << "口令";
    QTest::newRow("empty") << "" << 1 << 0 << "";
    // The letter is byte 1 and 口 is bytes 2 and 3, so a start of 2 with a length of 2 selects
    // exactly that character.
    QTest::newRow("mixed") << "a口令b" << 2 << 2 << "口";
    // Three bytes end in the middle of the second character, which is then left out.
    QTest::newRow("half a character") << "口令" << 1 << 3 << "口";
    // A length that runs past the end selects up to the end.
    QTest::newRow("beyond the end") << "ab" << 1 << 10 << "ab";
}

void tst_controls::selectTextByBytes()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, selected);
    auto *e = make<SingleLineEdit>(m_form, { "sle", text, "", 0, 0, 500, 80, 10 });
    e->selectText(start, length);
    QCOMPARE(e->selectedText(), selected);
}

void tst_controls::password()
{
    auto *e = make<SingleLineEdit>(m_form, { "sle_password", "", "", 0, 0, 500, 80, 10 });
    e->setPassword(true);
    e->setLimit(20);
    typing::type(e, QStringLiteral("口令 1"));
    // A password field still takes Chinese characters and blanks and gives back the real text;
    // only what it displays is disguised.
    QCOMPARE(e->text(), QStringLiteral("口令 1"));
    QVERIFY(e->isPassword());
    QVERIFY(e->displayText() != e->text());
}

void tst_controls::editMask()
{
    auto *em = make<EditMask>(m_form, { "em_top", "", "", 0, 0, 500, 80, 10 });
    em->setMask(QStringLiteral("####"));
    em->setFocus();
    em->setCursorPosition(0);
    typing::type(em, QStringLiteral("9a6"));
    // The letter is dropped and the 6 takes the next place. The text is trimmed because only two
    // of the four places are filled, and the comparison is about the digits alone.
    QCOMPARE(em->text().trimmed(), QStringLiteral("96"));
    QCOMPARE(em->mask(), QStringLiteral("####"));
}

// The separators stand fixed, digits fill the places in turn and type over what is there; a place emptied
// stays a blank place, and the text read back keeps it.
void tst_controls::dateMaskTypesOverItsPlaces()
{
    auto *em = make<EditMask>(m_form, { "em_date", "", "", 0, 0, 500, 80, 10 });
    em->setMask(QStringLiteral("yyyy-mm-dd"));
    em->setFocus();
    em->home(false);
    typing::type(em, QStringLiteral("20260201"));
    QCOMPARE(em->text(), QStringLiteral("2026-02-01"));
    em->home(false);
    // The cursor is at the start, so the four digits replace the year and leave month and day
    // alone.
    typing::type(em, QStringLiteral("1999"));
    QCOMPARE(em->text(), QStringLiteral("1999-02-01"));
    // The cursor stands before the first separator. The digit steps over it and replaces the first
    // digit of the month, so 02 becomes 12.
    typing::type(em, QStringLiteral("1")); // past the separator
    QCOMPARE(maskedText(em), QStringLiteral("1999-12-01"));
    em->end(false);
    // The last place is emptied, not removed, so the text keeps its length of ten characters.
    typing::press(em, Qt::Key_Backspace);
    QCOMPARE(maskedText(em), QStringLiteral("1999-12-0 "));
    // Position 5 is the first place of the month, after four digits and a separator. Delete
    // empties it, and the 2 behind it does not move up.
    em->setCursorPosition(5);
    typing::press(em, Qt::Key_Delete);
    QCOMPARE(maskedText(em), QStringLiteral("1999- 2-0 "));
    em->selectAll();
    typing::press(em, Qt::Key_Delete);
    // With every place empty, the text read back is empty too, although the field still shows its
    // separators.
    QCOMPARE(maskedText(em), QString());
    QCOMPARE(em->displayText(), QStringLiteral("    -  -  "));
    QVERIFY(em->isModified());
}

void tst_controls::numberMask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("decimal");
    QTest::addColumn<double>("maximum"); // 0: none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("full");
    // Letters, the point, the blank and the minus sign are all dropped without using up a place.
    QTest::newRow("digits only") << "#####" << false << 0.0 << "1a.2 -3"
                                 << "123" << false;
    // The first three digits fill the field, and a leading zero counts as a digit like the others.
    QTest::newRow("as many digits as places") << "###" << false << 0.0 << "01234"
                                              << "012" << true;
    // 3276 followed by 8 would make 32768, one more than allowed, and a 9 would be larger still.
    // Both are refused, and with four of the five places filled the field is not full.
    QTest::newRow("no number beyond the maximum") << "#####" << false << 32767.0 << "327689"
                                                  << "3276" << false;
    QTest::newRow("the maximum itself") << "#####" << false << 32767.0 << "32767"
                                        << "32767" << true;
    // The second point is refused, but the 5 behind it is still taken.
    QTest::newRow("one decimal point") << "#####" << true << 0.0 << "1.2.5"
                                       << "1.25" << false;
    // Three digits fill the three places and the point between them is not counted, so the text is
    // longer than the mask.
    QTest::newRow("a point does not fill a place") << "###" << true << 0.0 << "1.23"
                                                   << "1.23" << true;
    // The separator of the mask is put in by the field; the user types only digits.
    QTest::newRow("literals keep their places") << "##-##" << false << 0.0 << "1234"
                                                << "12-34" << true;
}

void tst_controls::numberMask()
{
    QFETCH(QString, mask);
    QFETCH(bool, decimal);
    QFETCH(double, maximum);
    QTest::newRow("a date's places") << "yyyy-mm-dd" << false << 0.0 << "20260201"
                                     << "2026-02-01" << true;
    QTest::newRow("a date takes digits alone") << "yyyy-mm-dd" << false << 0.0 << "2026a-02"
                                               << "2026-02-" << false;
    QTest::newRow("a time's places") << "hh:mm:ss" << false << 0.0 << "123000"
                                     << "12:30:00" << true;
    QTest::newRow("blanks of the mask itself") << "yyyy-mm-dd  hh:mm:ss" << false << 0.0 << "20260201123000"
                                               << "2026-02-01  12:30:00" << true;
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(bool, full);
    auto *em = make<EditMask>(m_form, { "em_1", "", "", 0, 0, 500, 80, 10 });
    auto *next = make<EditMask>(m_form, { "em_2", "", "", 0, 100, 500, 80, 20 });
    // The focus can pass from em_1 to em_2 only by the tab numbers 10 and 20, so the order has to
    // be set before typing starts.
    applyTabOrder(m_form);
    em->setMask(mask);
    em->setDecimalPoint(decimal);
    if (maximum > 0)
        em->setMaximum(maximum);
    em->setAutoSkip(true);
    em->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), em);
    // Typed one by one, stopping as soon as the focus has gone, since a user's further keys would
    // land in the next field. With "01234" in "###" the focus leaves after the 2, and the 3 and 4
    // are not sent.
    for (const QChar c : typed) {
        if (QApplication::focusWidget() != em)
            break;
        typing::type(em, QString(c));
    }
    QCOMPARE(em->text(), text);
    QCOMPARE(em->isFull(), full);
    // Full, the field hands the focus on to the next one.
    QCOMPARE(QApplication::focusWidget() == next, full);
}

void tst_controls::spin_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("text");
    QTest::newRow("up") << "96" << 1.0 << 3 << "99";
    // The first step reaches 0 and the two after it change nothing.
    QTest::newRow("never below the lower bound") << "1" << 1.0 << -3 << "0";
    // The first of the five steps reaches the maximum, and the rest stay there.
    QTest::newRow("never above the maximum") << "32766" << 1.0 << 5 << "32767";
    QTest::newRow("empty counts as 0") << "" << 1.0 << 2 << "2";
    // Repeated sums of 0.1 are not exact in binary; the field must show the short form and no long
    // tail of digits.
    QTest::newRow("tenths without binary noise") << "1.2" << 0.1 << 1 << "1.3";
    // 0.15 goes to 0.05; the next step would pass below 0 and stops at the bound, which is shown
    // as a plain "0".
    QTest::newRow("tenths down to the bound") << "0.15" << 0.1 << -3 << "0";
}

void tst_controls::spin()
{
    QFETCH(QString, start);
    QFETCH(double, step);
    QFETCH(int, steps);
    QFETCH(QString, text);
    auto *em = make<EditMask>(m_form, { "em_1", "", "", 0, 0, 500, 80, 10 });
    em->setMask(QStringLiteral("#####"));
    // Only a step below 1 needs a decimal point; the other cases stay whole numbers.
    em->setDecimalPoint(step < 1);
    em->setMaximum(32767);
    em->setSpin(true, step, 0);
    em->setText(start);
    // One call for each step, as repeated clicks would do, so that the bounds are tested at every
    // step and not just on the total.
    for (int i = 0; i < std::abs(steps); ++i)
        em->spin(steps > 0 ? 1 : -1);
    QCOMPARE(em->text(), text);
    // What the spin buttons change counts as typed: leaving the field reports it.
    QSignalSpy modified(em, &SingleLineEdit::modified);
    // The spy starts after the spinning, so it counts only the report that leaving the field
    // gives.
    em->setFocus();
    em->clearFocus();
    QCOMPARE(modified.size(), start == text ? 0 : 1);
    auto *up = em->findChild<QToolButton *>(QStringLiteral("rt_spinUp"));
    QVERIFY(up);
    // If a button took the focus, a click on it would leave the field and report the change in the
    // middle of spinning.
    QCOMPARE(up->focusPolicy(), Qt::NoFocus);
}

void tst_controls::symbolFaces()
{
    // A symbol face that is installed keeps its letters; one that is missing shows the mark itself.
    const bool wingdings = QFontDatabase::families().contains(QStringLiteral("Wingdings 2"));
    // In this face the letter U draws a mark. Without the face a plain U would appear, so the text
    // itself becomes the character U+2297, and the font chosen instead must have a glyph for it.
    const QString mark = symbolText(QStringLiteral("Wingdings 2"), QStringLiteral("U"));
    QCOMPARE(mark, wingdings ? QStringLiteral("U") : QString(QChar(0x2297)));
    QVERIFY(QFontMetrics(font(QStringLiteral("Wingdings 2"), 12)).inFont(mark.at(0)));
    // In an ordinary face a letter is just a letter and stays as it is.
    QCOMPARE(symbolText(QStringLiteral("宋体"), QStringLiteral("U")), QStringLiteral("U"));
}

void tst_controls::pictures_data()
{
    QTest::addColumn<QString>("onDisk");
    QTest::addColumn<QString>("asked");
    // The paths asked for use backslashes and other upper and lower case than the files on disk,
    // so on a case-sensitive file system they match only if the lookup takes care of both.
    QTest::newRow("jpg, other case") << "Image/Welcome.JPG"
                                     << ".\\image\\welcome.jpg";
    QTest::newRow("bmp") << "image/back.bmp"
                         << ".\\image\\back.bmp";
    QTest::newRow("gif, folder case") << "IMAGE/icon.gif"
                                      << "\\Image\\icon.gif";
}

void tst_controls::pictures()
{
    QFETCH(QString, onDisk);
    QFETCH(QString, asked);
    QTemporaryDir dir;
    // The folder has to exist before the file is written, and its upper and lower case comes from
    // the row.
    QVERIFY(QDir(dir.path()).mkpath(QFileInfo(onDisk).path()));
    const QString file = dir.filePath(onDisk);
    if (file.endsWith(QLatin1String(".gif"))) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(tinyGif);
    } else {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        QVERIFY(image.save(file, file.endsWith(QLatin1String(".JPG")) ? "JPG" : "BMP"));
    }
    const QString oldDir = currentDirectory();
    QVERIFY(setCurrentDirectory(dir.path()));
    // "\Image\icon.gif" is a path from the installation directory, the current one here.
    QString name = asked;
    // The leading backslash is kept, so the name becomes the temporary folder followed by
    // "\Image\icon.gif", a full path with mixed separators.
    if (name.startsWith(QLatin1Char('\\')))
        name = dir.path() + name;
    auto *p = make<Picture>(m_form, { "p_1", "", "", 50, 88, 718, 936 });
    const bool loaded = p->setPictureName(name);
    // The current directory belongs to the whole process. It is put back before the result is
    // checked, because a failing check leaves the function at once and would carry the temporary
    // folder over into later tests.
    setCurrentDirectory(oldDir);
    QVERIFY(loaded);
    QCOMPARE(p->pictureName(), name);
    QCOMPARE(p->pixmap().size(), p->size()); // stretched to the control
    p->setOriginalSize(true);
    // 40 is the width of the widest image written above. The control, 718 units across, must no
    // longer stretch the picture.
    QVERIFY(p->pixmap().width() <= 40);
}

void tst_controls::missingPicture()
{
    auto *p = make<Picture>(m_form, { "p_1", "", "", 50, 88, 718, 936 });
    // A missing file gives false and leaves the control without a picture.
    QVERIFY(!p->setPictureName(QStringLiteral(".\\image\\nowhere.jpg")));
    QVERIFY(p->pixmap().isNull());
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("bad.jpg")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    // Closed first, so that the bytes are on disk when the control reads the file. The file exists
    // but no image format accepts it, which must end the same way as a missing one.
    f.close();
    QVERIFY(!p->setPictureName(f.fileName()));
    QVERIFY(p->pixmap().isNull());
}

void tst_controls::buttonShowsItsFocus_data()
{
    // The reason travels as an int, a type the data table knows already, and is cast back where it
    // is used.
    QTest::addColumn<int>("reason");
    QTest::newRow("script") << int(Qt::OtherFocusReason);
    QTest::newRow("mouse") << int(Qt::MouseFocusReason);
    QTest::newRow("Tab") << int(Qt::TabFocusReason);
}

// Qt's style draws the frame only after a Tab in the window: a button that a script or a click focused looked
// unfocused, and the next Enter pressed it unseen.
void tst_controls::buttonShowsItsFocus()
{
    QFETCH(int, reason);
    auto *b = make<CommandButton>(m_form, { "cb_print", "打印测试", "", 0, 0, 400, 100, 10 });
    auto *other = make<CommandButton>(m_form, { "cb_ok", "确 定", "", 0, 200, 400, 100, 20 });
    // Another button takes the focus first, so that the reference picture surely shows this one
    // without it.
    other->setFocus();
    QVERIFY(!b->showsFocus());
    const QImage unfocused = b->grab().toImage();
    b->setFocus(Qt::FocusReason(reason));
    QVERIFY(b->hasFocus());
    QVERIFY(b->showsFocus());
    // Compared as pixels, because showsFocus() alone would not prove that anything is drawn. The
    // same reference picture is used at the end to check that the mark goes away again.
    QVERIFY(b->grab().toImage() != unfocused);
    other->setFocus();
    QVERIFY(!b->showsFocus());
    QCOMPARE(b->grab().toImage(), unfocused);
}

void tst_controls::clickedTextAndPicture()
{
    auto *t = make<StaticText>(m_form, { "st", "文字", "", 0, 0, 400, 80 });
    auto *p = make<Picture>(m_form, { "p", "", "", 0, 200, 400, 400 });
    int clicks = 0;
    connect(t, &StaticText::clicked, this, [&] { ++clicks; });
    connect(p, &Picture::clicked, this, [&] { ++clicks; });
    QTest::mouseClick(t, Qt::LeftButton);
    QTest::mouseClick(p, Qt::LeftButton);
    // One signal from each control: neither a text nor a picture takes part in tabbing as a button
    // does, yet both have to answer a click.
    QCOMPARE(clicks, 2);
}

QTEST_MAIN(tst_controls)
#include "tst_controls.moc"
