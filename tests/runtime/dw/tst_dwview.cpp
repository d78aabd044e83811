#include "fixtures.h"

#include "runtime/dw/control.h"

#include <QtTest>

using namespace rt::dw;

class tst_dwview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() { }
};

QTEST_MAIN(tst_dwview)
#include "tst_dwview.moc"
