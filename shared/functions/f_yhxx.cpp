/*
 * Carries a user's row from QTYHXX to the globals of the signed-in user, with str_yhxx as the
 * record passed between the steps. The password is deciphered in place, so f_set_signed_in stores
 * yh_kl in whatever form it has by then.
 */
#include "shared/functions/f_yhxx.h"

#include "globals/globals.h"
#include "shared/functions/f_cipher_des.h"

int f_read_yhxx(const QString &as_yh_id, str_yhxx &astr_user)
{
    return sqlca.selectInto(
        QStringLiteral("SELECT YH_ID, YH_MC, YH_KL, YH_LX, ISENTER, FPSYZS, BSSYTS FROM QTYHXX WHERE YH_ID = ?"),
        { as_yh_id },
        { &astr_user.yh_id, &astr_user.yh_mc, &astr_user.yh_kl, &astr_user.yh_lx, &astr_user.isenter, &astr_user.fpsyzs,
            &astr_user.bssyts });
}

bool f_decipher_yhxx(str_yhxx &astr_user)
{
    // isEmpty also holds for a null string, so a null password leaves here as a non-null empty
    // one.
    if (astr_user.yh_kl.isEmpty()) {
        astr_user.yh_kl = QStringLiteral("");
        return true;
    }
    return f_cipher_des(astr_user.yh_kl);
}

void f_set_signed_in(const str_yhxx &astr_user)
{
    gs_yh_id = astr_user.yh_id;
    gs_yh_mc = astr_user.yh_mc;
    gs_yh_kl = astr_user.yh_kl;
    gs_yh_lx = astr_user.yh_lx;
    gs_isenter = astr_user.isenter;
    gl_fpsyzs = astr_user.fpsyzs;
    gl_kpzzsjts = astr_user.bssyts;
}
