#include "runtime/ui/toolbar.h"

#include "runtime/files/path.h"
#include "runtime/files/regularfile.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/units.h"
#include "runtime/ui/window.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QToolBar>

#include <algorithm>

namespace rt {

namespace {

struct Settings
{
    bool userControl = true;
    bool text = false;
    bool tips = true;
};

Settings &settings()
{
    static Settings s;
    return s;
}

QList<QPointer<QToolBar>> &liveToolbars()
{
    static QList<QPointer<QToolBar>> bars;
    return bars;
}

const char *const indexProperty = "rt_toolbarIndex";
const char *const ownerProperty = "rt_toolbarOwner"; // the window whose toolbar it is
const char *const shownProperty = "rt_toolbarShown"; // what the owner was told; a sheet shows it only on top
const char *const followsProperty = "rt_followsSheets";

// A sheet's toolbars stand in its frame, as an MDI frame shows the toolbars of its active sheet; every
// other window holds its own.
Window *hostOf(const Window *window)
{
    Window *frame = window->kind() == WindowKind::Sheet ? window->parentWindow() : nullptr;
    return frame && frame->kind() == WindowKind::MdiFrame ? frame : const_cast<Window *>(window);
}

QObject *ownerOf(const QToolBar *bar)
{
    return bar->property(ownerProperty).value<QObject *>();
}

QList<QToolBar *> barsOf(const Window *window)
{
    QList<QToolBar *> out;
    for (QToolBar *bar : hostOf(window)->findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (bar->property(indexProperty).isValid() && ownerOf(bar) == window)
            out.append(bar);
    }
    return out;
}

// Shown as its owner was told, and a sheet's only while the sheet is its frame's active one.
void showAsTold(QToolBar *bar)
{
    auto *owner = qobject_cast<Window *>(ownerOf(bar));
    auto *host = qobject_cast<Window *>(bar->parentWidget());
    bool on = bar->property(shownProperty).toBool() && owner && !owner->isClosed();
    if (on && owner != host)
        on = host && host->activeSheet() == owner;
    bar->setVisible(on);
}

void showSheetBars(Window *frame)
{
    for (QToolBar *bar : frame->findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (bar->property(indexProperty).isValid() && ownerOf(bar) != frame)
            showAsTold(bar);
    }
}

void followSheets(Window *frame)
{
    QMdiArea *area = frame->clientArea();
    if (!area || area->property(followsProperty).toBool())
        return;
    area->setProperty(followsProperty, true);
    // The signal also comes when the application loses the focus; the current sheet decides, not its argument.
    QObject::connect(area, &QMdiArea::subWindowActivated, frame, [frame] { showSheetBars(frame); });
}

// Swallows the tooltips of a toolbar while tips are off; a floating toolbar closed by its close box is
// hidden as if its owner had been told so, so that the query reports it hidden.
class BarFilter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip && !settings().tips)
            return true;
        if (event->type() == QEvent::Close) {
            if (auto *bar = qobject_cast<QToolBar *>(watched); bar && bar->isWindow())
                bar->setProperty(shownProperty, false);
        }
        return QObject::eventFilter(watched, event);
    }
};

BarFilter *barFilter()
{
    static BarFilter *filter = new BarFilter;
    return filter;
}

// Where the floating positions count from: the top-left of the window's client area, below its menu bar
// and docked toolbars, laid out as they now stand.
QPoint floatingOrigin(Window *host)
{
    if (host->layout())
        host->layout()->activate();
    const QWidget *client = host->centralWidget() ? host->centralWidget() : host;
    return client->mapToGlobal(QPoint(0, 0));
}

// A floating toolbar is never smaller than its buttons need, all of them in one line: none hides behind the
// extension, whatever size it is given.
void fitFloating(QToolBar *bar, QSize size)
{
    bar->resize(size.expandedTo(bar->sizeHint()));
}

void apply(QToolBar *bar)
{
    bar->setMovable(settings().userControl);
    bar->setFloatable(settings().userControl);
    bar->setToolButtonStyle(settings().text ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}

void applyAll()
{
    auto &bars = liveToolbars();
    bars.removeAll(QPointer<QToolBar>());
    for (const QPointer<QToolBar> &bar : std::as_const(bars))
        apply(bar);
}

void collect(MenuItem *item, int barIndex, QList<MenuItem *> &out)
{
    for (MenuItem *child : std::as_const(item->item)) {
        if (!child->toolbaritemname.isEmpty() && child->toolbaritembarindex == barIndex)
            out.append(child);
        collect(child, barIndex, out);
    }
}

void collectIndexes(MenuItem *item, QList<int> &out)
{
    for (MenuItem *child : std::as_const(item->item)) {
        if (!child->toolbaritemname.isEmpty() && child->toolbaritembarindex > 0
            && !out.contains(child->toolbaritembarindex))
            out.append(child->toolbaritembarindex);
        collectIndexes(child, out);
    }
}

// A stock name the bundle lacks still gets a fixed picture of its own: its initial on a colour of its name.
QIcon drawnIcon(const QString &name)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = QColor::fromHsv(int(qHash(name) % 360), 140, 190);
    p.setBrush(colour);
    p.setPen(colour.darker(150));
    p.drawRoundedRect(QRectF(2.5, 2.5, 27, 27), 5, 5);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(18);
    p.setFont(f);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, name.left(1).toUpper());
    return QIcon(pm);
}

QIcon buttonIcon(const QString &name)
{
    QIcon icon = stockIcon(name);
    return icon.isNull() ? drawnIcon(name) : icon;
}

} // namespace

bool toolbarUserControl()
{
    return settings().userControl;
}

void setToolbarUserControl(bool on)
{
    settings().userControl = on;
    applyAll();
}

bool toolbarText()
{
    return settings().text;
}

void setToolbarText(bool on)
{
    settings().text = on;
    applyAll();
}

bool toolbarTips()
{
    return settings().tips;
}

void setToolbarTips(bool on)
{
    settings().tips = on;
    applyAll();
}

bool isStockPicture(const QString &pictureName)
{
    return pictureName.size() > 1 && pictureName.endsWith(u'!');
}

QIcon stockIcon(const QString &pictureName)
{
    if (pictureName.isEmpty())
        return QIcon();
    if (isStockPicture(pictureName)) {
        const QString resource = QStringLiteral(":/runtime/toolbar/%1.png").arg(pictureName.chopped(1));
        return QFile::exists(resource) ? QIcon(resource) : QIcon();
    }
    const QImage image = readImageFile(path(pictureName));
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QList<MenuItem *> toolbarItems(Menu *menu, int barIndex)
{
    QList<MenuItem *> items;
    if (!menu)
        return items;
    collect(menu, barIndex, items);
    // Items with an order of their own come after the others, by that order.
    std::stable_sort(items.begin(), items.end(), [](const MenuItem *a, const MenuItem *b) {
        return (a->toolbaritemorder > 0 ? a->toolbaritemorder : 0)
            < (b->toolbaritemorder > 0 ? b->toolbaritemorder : 0);
    });
    return items;
}

void buildToolbars(Window *window, Menu *menu)
{
    if (!window)
        return;
    Window *host = hostOf(window);
    for (QToolBar *bar : barsOf(window)) {
        host->removeToolBar(bar);
        delete bar;
    }
    if (!menu)
        return;
    // The main window's own right-click menu would hide and show the toolbars behind their owners' backs.
    host->setContextMenuPolicy(Qt::PreventContextMenu);
    QList<int> indexes;
    collectIndexes(menu, indexes);
    std::sort(indexes.begin(), indexes.end());
    for (int index : std::as_const(indexes)) {
        auto *bar = new QToolBar(QStringLiteral("工具条%1").arg(index), host);
        bar->setObjectName(QStringLiteral("toolbar%1").arg(index));
        bar->setProperty(indexProperty, index);
        bar->setProperty(ownerProperty, QVariant::fromValue(static_cast<QObject *>(window)));
        bar->setProperty(shownProperty, true);
        if (host != window)
            QObject::connect(window, &QObject::destroyed, bar, [bar] { delete bar; });
        bar->setIconSize(QSize(24, 24));
        bar->installEventFilter(barFilter());
        for (MenuItem *item : toolbarItems(menu, index)) {
            if (item->toolbaritemspace > 0)
                bar->addSeparator();
            QIcon icon = buttonIcon(item->toolbaritemname);
            if (!item->toolbaritemdownname.isEmpty())
                icon.addPixmap(buttonIcon(item->toolbaritemdownname).pixmap(32, 32), QIcon::Selected);
            QAction *a = bar->addAction(icon, item->toolbaritemtext);
            a->setObjectName(item->name());
            a->setToolTip(item->toolbaritemtext);
            a->setStatusTip(item->microhelp);
            a->setVisible(item->toolbaritemvisible && item->visible);
            a->setEnabled(item->enabled);
            item->m_toolbarAction = a;
            QObject::connect(a, &QAction::triggered, item, [item] { item->click(); });
        }
        for (QWidget *button : bar->findChildren<QWidget *>())
            button->installEventFilter(barFilter());
        apply(bar);
        host->addToolBar(Qt::TopToolBarArea, bar);
        showAsTold(bar); // a toolbar added to a window already shown stays hidden otherwise
        liveToolbars().append(bar);
    }
    if (host != window)
        followSheets(host);
}

QToolBar *toolbarOf(const Window *window, int index)
{
    if (!window)
        return nullptr;
    for (QToolBar *bar : barsOf(window)) {
        if (bar->property(indexProperty).toInt() == index)
            return bar;
    }
    return nullptr;
}

QList<int> toolbarIndexes(const Window *window)
{
    QList<int> indexes;
    if (!window)
        return indexes;
    for (QToolBar *bar : barsOf(window)) {
        const int i = bar->property(indexProperty).toInt();
        if (i > 0)
            indexes.append(i);
    }
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

int getToolbar(const Window *window, int index, bool &visible, ToolbarAlignment &alignment, QString &title)
{
    QToolBar *bar = toolbarOf(window, index);
    if (!bar)
        return -1;
    visible = bar->property(shownProperty).toBool();
    title = bar->windowTitle();
    if (bar->isWindow() || bar->isFloating()) {
        alignment = ToolbarAlignment::Floating;
    } else {
        switch (hostOf(window)->toolBarArea(bar)) {
        case Qt::LeftToolBarArea:
            alignment = ToolbarAlignment::Left;
            break;
        case Qt::RightToolBarArea:
            alignment = ToolbarAlignment::Right;
            break;
        case Qt::BottomToolBarArea:
            alignment = ToolbarAlignment::Bottom;
            break;
        default:
            alignment = ToolbarAlignment::Top;
            break;
        }
    }
    return 1;
}

int setToolbar(Window *window, int index, bool visible, ToolbarAlignment alignment, const QString &title)
{
    QToolBar *bar = toolbarOf(window, index);
    if (!bar)
        return -1;
    Window *host = hostOf(window);
    bar->setWindowTitle(title);
    if (alignment == ToolbarAlignment::Floating) {
        if (!bar->isWindow()) {
            const QPoint at = bar->mapToGlobal(QPoint(0, 0));
            host->removeToolBar(bar);
            // Through no parent, so that the toolbar sees its parent change: its extension then becomes a
            // menu of the buttons it has no room for, as on a toolbar the user floats.
            bar->setParent(nullptr);
            bar->setParent(host, Qt::Tool);
            bar->move(at);
            fitFloating(bar, QSize());
        }
    } else {
        Qt::ToolBarArea area = Qt::TopToolBarArea;
        switch (alignment) {
        case ToolbarAlignment::Left:
            area = Qt::LeftToolBarArea;
            break;
        case ToolbarAlignment::Right:
            area = Qt::RightToolBarArea;
            break;
        case ToolbarAlignment::Bottom:
            area = Qt::BottomToolBarArea;
            break;
        default:
            break;
        }
        if (bar->isWindow())
            bar->setParent(host, Qt::Widget);
        host->addToolBar(area, bar);
    }
    bar->setProperty(shownProperty, visible);
    showAsTold(bar);
    return 1;
}

int setToolbarPos(Window *window, int index, int x, int y, int width, int height)
{
    QToolBar *bar = toolbarOf(window, index);
    if (!bar || !bar->isWindow())
        return -1;
    const QRect r = units::toPixels(x, y, width, height);
    // The position is the window's, its title bar included, so that the title bar too stays in the client area.
    bar->move(floatingOrigin(hostOf(window)) + r.topLeft());
    fitFloating(bar, r.size());
    return 1;
}

int getToolbarPos(const Window *window, int index, int &x, int &y, int &width, int &height)
{
    QToolBar *bar = toolbarOf(window, index);
    if (!bar || !bar->isWindow())
        return -1;
    const QPoint at = bar->frameGeometry().topLeft() - floatingOrigin(hostOf(window));
    x = units::toUnitsX(at.x());
    y = units::toUnitsY(at.y());
    width = units::toUnitsX(bar->width());
    height = units::toUnitsY(bar->height());
    return 1;
}

} // namespace rt
