#include "shared/functions/f_cipher_enc.h"

#include "globals/declarations.h"
#include "runtime/text/gbk.h"

bool f_cipher_enc(QString &as_password)
{
    const QString input = as_password.isNull() ? QStringLiteral("") : as_password;
    // A character without a GBK form would reach the library as '?' and be stored as another password.
    if (!rt::gbk::canEncode(input))
        return false;
    QString buffer(1000, QLatin1Char(' '));
    if (desen(input, buffer) != 0)
        return false;
    as_password = buffer;
    return true;
}
