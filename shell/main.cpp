#include "shell/app/qorvi.h"

int main(int argc, char *argv[])
{
    return qorvi_main(argc, argv);
}
