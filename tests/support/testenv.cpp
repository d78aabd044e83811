/*
 * Reads the backend's name, taking sqlite when the variable is unset or empty.
 */
#include "testenv.h"

#include <QtGlobal>

namespace testenv {

QString backend()
{
    const QString b = qEnvironmentVariable("QORVI_TEST_BACKEND");
    return b.isEmpty() ? QStringLiteral("sqlite") : b;
}

} // namespace testenv
