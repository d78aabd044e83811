#include "windows/settings/w_qorvi_about.h"

#include "globals/globals.h"
#include "runtime/ui/application.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/messagebox.h"
#include "runtime/ui/units.h"

#include <QApplication>
#include <QPainter>

namespace {

// The about picture is shown at its own size with its colours inverted.
class InvertedPicture : public rt::Picture
{
public:
    using rt::Picture::Picture;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QPixmap pm = pixmap();
        if (pm.isNull())
            return;
        QImage image = pm.toImage();
        image.invertPixels();
        QPainter p(this);
        p.drawImage(QPoint(0, 0), image);
    }
};

} // namespace

w_qorvi_about::w_qorvi_about(QWidget *parent)
    : rt::Window(QStringLiteral("w_qorvi_about"), parent)
{
    setKind(rt::WindowKind::Popup);
    setTitle(QStringLiteral("关于"));
    setDesignSize(1321, 692);
    setTitleBar(true);
    setControlMenu(true);
    setMinMaxBoxes(false, false);
    setResizable(false);
    setCentered(true);
    setClientEdge(true);
    setWindowIcon(QApplication::windowIcon());
}

void w_qorvi_about::create()
{
    st_3 = rt::make<rt::StaticText>(
        this, { QStringLiteral("st_3"), QStringLiteral("开票软件 · 版权所有"), {}, 265, 380, 709, 68 });
    st_3->setFont(rt::font(QStringLiteral("楷体_GB2312"), 10));
    st_2
        = rt::make<rt::StaticText>(this, { QStringLiteral("st_2"), QStringLiteral("版本 1.0"), {}, 571, 200, 576, 64 });
    st_2->setFont(rt::font(QStringLiteral("宋体"), 9));
    st_1 = rt::make<rt::StaticText>(this, { QStringLiteral("st_1"), QStringLiteral("甲式凭单"), {}, 571, 80, 576, 64 });
    st_1->setFont(rt::font(QStringLiteral("宋体"), 9, true));
    QPalette green = st_1->palette();
    green.setColor(QPalette::WindowText, QColor(0, 128, 0));
    st_1->setPalette(green);
    auto *picture = new InvertedPicture(nullptr);
    rt::place(this, picture, { QStringLiteral("p_about"), {}, {}, 41, 24, 274, 220 });
    p_about = picture;
    p_about->setOriginalSize(true);
    p_about->setFocusPolicy(Qt::NoFocus);
    p_about->setPictureName(QStringLiteral(".\\image\\icon.gif"));
    for (rt::StaticText *t : { st_1, st_2, st_3 })
        t->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QPoint w_qorvi_about::placement(qint16 screenWidth, qint16 screenHeight, int width, int height)
{
    // Whole differences, divided in floating point, the fraction dropped.
    const int x = int((screenWidth - 20 - width) / 2.0);
    const int y = int((screenHeight - 20 - height) / 10.0);
    return QPoint(x, y);
}

long w_qorvi_about::open()
{
    setUpdatesEnabled(false);
    int widthPx = 0, heightPx = 0;
    if (!rt::readDisplayEnvironment(&widthPx, &heightPx)) {
        rt::messageBox(QStringLiteral("环境"), QStringLiteral("不能得到环境参数!"));
        setUpdatesEnabled(true);
        return 0;
    }
    const qint16 screenWidth = qint16(rt::units::toUnitsX(widthPx));
    const qint16 screenHeight = qint16(rt::units::toUnitsY(heightPx));
    const QPoint at = placement(screenWidth, screenHeight, widthUnits(), heightUnits());
    move(at.x(), at.y());
    p_about->setPictureName(gs_sysdir + QStringLiteral("\\Image\\icon.gif"));
    // Drawing resumes once the window is placed, so it shows in full.
    setUpdatesEnabled(true);
    return 0;
}
