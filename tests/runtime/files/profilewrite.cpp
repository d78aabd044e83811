#include "runtime/files/profilefile.h"

#include <QString>

// profile-write FILE SECTION KEY VALUE: exits 0 when setProfileString reports success, 1 otherwise.
int main(int argc, char *argv[])
{
    if (argc != 5)
        return 2;
    const auto arg = [&](int i) { return QString::fromUtf8(argv[i]); };
    return rt::ProfileFile::setProfileString(arg(1), arg(2), arg(3), arg(4)) == 1 ? 0 : 1;
}
