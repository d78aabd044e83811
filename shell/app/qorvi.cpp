#include "shell/app/qorvi.h"

#include <QApplication>

int qorvi_main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return 0;
}
