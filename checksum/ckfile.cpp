/*
 * Exports crccheck with C linkage, so a lookup by its plain name finds it.
 */
#include "ckfile.h"

extern "C" std::uint32_t crccheck(const char *)
{
    return 0;
}
