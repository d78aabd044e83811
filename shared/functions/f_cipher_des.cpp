#include "shared/functions/f_cipher_des.h"

#include "globals/declarations.h"

bool f_cipher_des(QString &as_password)
{
    const QString input = as_password.isNull() ? QStringLiteral("") : as_password;
    QString buffer(1000, QLatin1Char(' '));
    if (desde(input, buffer) != 0)
        return false;
    as_password = buffer;
    return true;
}
