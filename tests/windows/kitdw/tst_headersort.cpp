/*
 * Checks sorting a list by its headers: a press records the header's name and draws it sunken, and
 * the release sorts, raises the header and turns the direction. w_test_list owns is_clickedtitle
 * and ii_sorttype; its onClicked writes the name, and kit::HeaderSort works on both fields through
 * the pointers it is given. ii_sorttype holds the direction of the next sort, 1 for ascending and
 * 2 for descending. PopupWatch captures the list as the please-wait popup appears and disappears,
 * which pins the order of the steps.
 */
#include "windows/kit/headersort.h"

#include "runtime/dw/control.h"
#include "runtime/ui/window.h"
#include "windows/kit/w_public_show.h"

#include <QApplication>
#include <QtTest>

using rt::dw::Control;

namespace {

rt::dw::Object text(const QString &name, const QString &caption, int x, int width)
{
    rt::dw::Object o;
    o.name = name;
    o.kind = rt::dw::ObjectKind::Text;
    o.band = rt::dw::Band::Header;
    o.text = caption;
    o.x = x;
    o.y = 4;
    o.width = width;
    o.height = 64;
    // Raised is the idle look and reads back from describe() as "6"; the press handler sets 5, and
    // the release has to bring 6 back.
    o.border = rt::dw::border::Raised;
    return o;
}

rt::dw::Object field(const QString &column, int x, int width)
{
    rt::dw::Object o;
    o.name = column;
    o.kind = rt::dw::ObjectKind::Column;
    o.column = column;
    o.x = x;
    o.y = 4;
    o.width = width;
    o.height = 64;
    return o;
}

// A user list as the windows show it: a row number under "序号" and two columns with their headers.
rt::dw::Definition userList()
{
    rt::dw::Definition def;
    def.name = QStringLiteral("d_test_sorted_list");
    def.style = rt::dw::Style::Grid;
    def.columns = { rt::dw::Column { QStringLiteral("yh_id"), rt::dw::ColumnType::Char, 20, QString(), {}, {} },
        rt::dw::Column { QStringLiteral("yh_mc"), rt::dw::ColumnType::Char, 40, QString(), {}, {} } };
    def.headerHeight = 72;
    def.detailHeight = 72;
    rt::dw::Object serial;
    serial.name = QStringLiteral("compute_serial");
    serial.kind = rt::dw::ObjectKind::Compute;
    serial.expression = QStringLiteral("getrow()");
    serial.x = 9;
    serial.y = 4;
    serial.width = 200;
    serial.height = 64;
    // A header's name leads to its column by dropping the last two characters: yh_id_t gives yh_id
    // and yh_mc_t gives yh_mc. t_serial does not follow that pattern, which is what
    // serialHeaderSortsNothingButAdvances() relies on.
    def.objects = { text(QStringLiteral("t_serial"), QStringLiteral("序号"), 9, 200),
        text(QStringLiteral("yh_id_t"), QStringLiteral("用户ＩＤ"), 220, 500),
        text(QStringLiteral("yh_mc_t"), QStringLiteral("用户名称"), 730, 700), serial,
        field(QStringLiteral("yh_id"), 220, 500), field(QStringLiteral("yh_mc"), 730, 700) };
    return def;
}

// A window that carries the header sort on its list, with the click handler that records a press.
class w_test_list : public rt::Window
{
public:
    QString is_clickedtitle;
    qint16 ii_sorttype = 0;
    Control *dw_show = nullptr;

    w_test_list()
        : rt::Window(QStringLiteral("w_test_list"))
    {
        setDesignSize(2400, 1600);
        // Both fields start with values that no idle window has, so that
        // constructorStartsIdleAscending() can tell that attaching HeaderSort resets them.
        is_clickedtitle = QStringLiteral("stale");
        ii_sorttype = 7;
        dw_show = new Control(canvas());
        dw_show->setObjectName(QStringLiteral("dw_show"));
        dw_show->setGeometry(0, 0, 500, 300);
        dw_show->setDefinition(userList());
        // HeaderSort keeps working on these two fields through their addresses, so they have to
        // live as long as the attachment; as members of the window they do.
        kit::attach<kit::HeaderSort>(dw_show, &is_clickedtitle, &ii_sorttype);
        // A press on the header band arrives with a row of 0 or less, and the object's name is
        // then noted for the release. A press on a data row leaves the name empty, and with it the
        // release has nothing to do.
        dw_show->onClicked = [this](long row, const QString &name) -> long {
            if (row <= 0) {
                is_clickedtitle = name;
                dw_show->modify(name + QStringLiteral(".Border=5"));
            }
            return 0;
        };
        const QList<QPair<QString, QString>> users = { { QStringLiteral("c01"), QStringLiteral("张三") },
            { QStringLiteral("a07"), QStringLiteral("李四") }, { QStringLiteral("b30"), QStringLiteral("王五") },
            { QStringLiteral("a10"), QStringLiteral("赵六") } };
        for (const auto &[id, name] : users) {
            const long row = dw_show->insertRow(0);
            dw_show->setItem(row, QStringLiteral("yh_id"), id);
            dw_show->setItem(row, QStringLiteral("yh_mc"), name);
        }
        // The rows above are set-up and not edits, so their update flags are cleared before a test
        // begins.
        dw_show->resetUpdate();
    }

    // Rows count from 1, and the ids are read in display order, so the returned list shows the
    // sort directly.
    QStringList ids() const
    {
        QStringList list;
        for (long r = 1; r <= dw_show->rowCount(); ++r)
            list << dw_show->getItemString(r, QStringLiteral("yh_id"));
        return list;
    }
    QString border(const QString &object) const { return dw_show->describe(object + QStringLiteral(".Border")); }
    // Row 0 addresses the header band; a positive row addresses that data row.
    QPoint centre(const QString &object, long row = 0) const { return dw_show->objectRect(object, row).center(); }

    // Press and release are separate so that a test can look at the state between them; click()
    // joins the two.
    void press(const QString &object, long row = 0)
    {
        QTest::mousePress(dw_show->viewport(), Qt::LeftButton, {}, centre(object, row));
    }
    void release(const QString &object, long row = 0)
    {
        QTest::mouseRelease(dw_show->viewport(), Qt::LeftButton, {}, centre(object, row));
    }
    void click(const QString &object)
    {
        press(object);
        release(object);
    }
};

// What the list looked like while the please-wait popup came and went.
class PopupWatch : public QObject
{
public:
    explicit PopupWatch(w_test_list *window)
        : m_window(window)
    {
        // The filter sits on the application because the popup is not created by the test and
        // cannot be watched by itself beforehand.
        qApp->installEventFilter(this);
    }
    // Removed with the watcher, as m_window and the lists must not be touched by an event that
    // comes later.
    ~PopupWatch() override { qApp->removeEventFilter(this); }

    // A copy of the state at one instant: the row order, the recorded press and the watched
    // header's border.
    struct Moment
    {
        QStringList ids;
        QString pending;
        QString border;
    };
    QList<Moment> shown, hidden;
    // Has to be set before the click, since each Moment asks for this header's border.
    QString header; // the header whose border is looked at

    // Returns false on both paths, so the popup still gets its events and is merely observed.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!qobject_cast<w_public_show *>(watched))
            return false;
        if (event->type() == QEvent::Show)
            shown << Moment { m_window->ids(), m_window->is_clickedtitle, m_window->border(header) };
        else if (event->type() == QEvent::Hide)
            hidden << Moment { m_window->ids(), m_window->is_clickedtitle, m_window->border(header) };
        return false;
    }

private:
    w_test_list *m_window;
};

// The order in which the constructor inserts the rows.
const QStringList unsorted
    = { QStringLiteral("c01"), QStringLiteral("a07"), QStringLiteral("b30"), QStringLiteral("a10") };
const QStringList byIdAscending
    = { QStringLiteral("a07"), QStringLiteral("a10"), QStringLiteral("b30"), QStringLiteral("c01") };
const QStringList byIdDescending
    = { QStringLiteral("c01"), QStringLiteral("b30"), QStringLiteral("a10"), QStringLiteral("a07") };
// By GBK bytes, 赵 D5D4 > 张 D5C5 > 王 CDF5 > 李 C0EE: descending 赵六, 张三, 王五, 李四.
const QStringList byNameDescending
    = { QStringLiteral("a10"), QStringLiteral("c01"), QStringLiteral("b30"), QStringLiteral("a07") };

} // namespace

class TestHeaderSort : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void constructorStartsIdleAscending();
    void oneHeaderAlternates();
    void directionBelongsToTheWindow();
    void pressDrawsSunkenReleaseRaised();
    void popupShownAndClosedAroundTheSort();
    void serialHeaderSortsNothingButAdvances();
    void releaseWithoutPressDoesNothing();
    void pressOnARowSortsNothing();
    void eachWindowHasItsOwnDirection();

private:
    w_test_list *m_window = nullptr;
};

void TestHeaderSort::init()
{
    m_window = new w_test_list;
    m_window->show();
    // Exposure is enough here: the mouse events are sent straight to the viewport and need no
    // keyboard focus.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestHeaderSort::cleanup()
{
    delete m_window;
    m_window = nullptr;
    // The popup is reached through static functions and not through the window, so one left open
    // by a failed test would still be up in the next.
    w_public_show::hidePopup();
}

void TestHeaderSort::constructorStartsIdleAscending()
{
    QCOMPARE(m_window->is_clickedtitle, QString(""));
    // A null and an empty QString compare equal, so the line above cannot tell them apart and this
    // check is needed.
    QVERIFY(!m_window->is_clickedtitle.isNull());
    QCOMPARE(m_window->ii_sorttype, qint16(1));
    QCOMPARE(m_window->ids(), unsorted);
}

void TestHeaderSort::oneHeaderAlternates()
{
    const QString header = QStringLiteral("yh_id_t");
    m_window->click(header);
    QCOMPARE(m_window->ids(), byIdAscending);
    // The first sort uses direction 1 and leaves 2 for the next; the second uses 2 and leaves 1.
    QCOMPARE(m_window->ii_sorttype, qint16(2));
    m_window->click(header);
    QCOMPARE(m_window->ids(), byIdDescending);
    QCOMPARE(m_window->ii_sorttype, qint16(1));
    m_window->click(header);
    QCOMPARE(m_window->ids(), byIdAscending);
    QCOMPARE(m_window->ii_sorttype, qint16(2));
}

void TestHeaderSort::directionBelongsToTheWindow()
{
    // This click leaves direction 2, so the first click on yh_mc_t already sorts descending. A
    // direction kept per column would have started that one at ascending.
    m_window->click(QStringLiteral("yh_id_t"));
    QCOMPARE(m_window->ids(), byIdAscending);
    m_window->click(QStringLiteral("yh_mc_t")); // another column, the next direction: descending
    QCOMPARE(m_window->ids(), byNameDescending);
}

void TestHeaderSort::pressDrawsSunkenReleaseRaised()
{
    m_window->press(QStringLiteral("yh_mc_t"));
    QCOMPARE(m_window->is_clickedtitle, QStringLiteral("yh_mc_t"));
    QCOMPARE(m_window->border(QStringLiteral("yh_mc_t")), QStringLiteral("5"));
    QCOMPARE(m_window->ids(), unsorted); // the press alone sorts nothing
    m_window->release(QStringLiteral("yh_mc_t"));
    QCOMPARE(m_window->border(QStringLiteral("yh_mc_t")), QStringLiteral("6"));
    QCOMPARE(m_window->is_clickedtitle, QString(""));
}

void TestHeaderSort::popupShownAndClosedAroundTheSort()
{
    PopupWatch watch(m_window);
    watch.header = QStringLiteral("yh_id_t");
    m_window->click(QStringLiteral("yh_id_t"));
    QCOMPARE(watch.shown.size(), 1);
    // One show and one hide per click, which makes the index 0 below valid.
    QCOMPARE(watch.hidden.size(), 1);
    // Shown before the sort, with the press still pending and the header sunken ...
    QCOMPARE(watch.shown[0].ids, unsorted);
    QCOMPARE(watch.shown[0].pending, QStringLiteral("yh_id_t"));
    QCOMPARE(watch.shown[0].border, QStringLiteral("5"));
    // ... closed after the sort, the raised header and the cleared press.
    QCOMPARE(watch.hidden[0].ids, byIdAscending);
    // All results are already in place at the hide, so closing the popup is the last of these
    // steps.
    QCOMPARE(watch.hidden[0].pending, QString(""));
    QCOMPARE(watch.hidden[0].border, QStringLiteral("6"));
    QVERIFY(!w_public_show::shown());
}

void TestHeaderSort::serialHeaderSortsNothingButAdvances()
{
    PopupWatch watch(m_window);
    watch.header = QStringLiteral("t_serial");
    m_window->click(QStringLiteral("t_serial"));
    QCOMPARE(m_window->ids(), unsorted); // "t_seri" names no column
    QCOMPARE(m_window->border(QStringLiteral("t_serial")), QStringLiteral("6"));
    QCOMPARE(m_window->is_clickedtitle, QString(""));
    // The direction moves from 1 to 2 although no row moved: it follows the release and not the
    // success of the sort.
    QCOMPARE(m_window->ii_sorttype, qint16(2));
    QCOMPARE(watch.shown.size(), 1);
    QCOMPARE(watch.hidden.size(), 1);
    m_window->click(QStringLiteral("yh_id_t")); // so the next real sort goes the other way
    QCOMPARE(m_window->ids(), byIdDescending);
}

void TestHeaderSort::releaseWithoutPressDoesNothing()
{
    PopupWatch watch(m_window);
    // No press came before, so is_clickedtitle is empty and the release leaves rows, direction and
    // popup alone.
    m_window->release(QStringLiteral("yh_id_t"));
    QCOMPARE(m_window->ids(), unsorted);
    QCOMPARE(m_window->ii_sorttype, qint16(1));
    m_window->click(QStringLiteral("yh_id_t"));
    // The click's own release has cleared the recorded name. This one therefore finds nothing
    // pending: the direction stays 2 and the popup count stays 1.
    m_window->release(QStringLiteral("yh_id_t")); // a second release
    QCOMPARE(m_window->ids(), byIdAscending);
    QCOMPARE(m_window->ii_sorttype, qint16(2));
    QCOMPARE(watch.shown.size(), 1);
}

void TestHeaderSort::pressOnARowSortsNothing()
{
    PopupWatch watch(m_window);
    // The press lands on row 2, so onClicked records no name and the release finds no header to
    // sort by.
    m_window->press(QStringLiteral("yh_id"), 2);
    m_window->release(QStringLiteral("yh_id"), 2);
    QCOMPARE(m_window->ids(), unsorted);
    QCOMPARE(m_window->ii_sorttype, qint16(1));
    QVERIFY(watch.shown.isEmpty());
}

void TestHeaderSort::eachWindowHasItsOwnDirection()
{
    w_test_list other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    // Turns the first window to direction 2 before the other is clicked; a shared direction would
    // make the other sort descending.
    m_window->click(QStringLiteral("yh_id_t"));
    QCOMPARE(m_window->ii_sorttype, qint16(2));
    other.click(QStringLiteral("yh_id_t")); // a fresh window starts ascending
    QCOMPARE(other.ids(), byIdAscending);
    QCOMPARE(other.ii_sorttype, qint16(2));
}

QTEST_MAIN(TestHeaderSort)
#include "tst_headersort.moc"
