/*
 * Construction assigns the data window's onDbError a static handler that answers 1 without looking
 * at the error.
 */
#include "windows/kit/dberrorsuppression.h"

#include "runtime/dw/control.h"

namespace kit {

DbErrorSuppression::DbErrorSuppression(rt::dw::Control *dw)
    : Behaviour(dw)
{
    if (dw)
        dw->onDbError = &DbErrorSuppression::dberror;
}

long DbErrorSuppression::dberror(long, const QString &, const QString &, rt::dw::Buffer, long)
{
    return 1;
}

} // namespace kit
