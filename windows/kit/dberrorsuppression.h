#pragma once

#include "windows/kit/behaviour.h"

#include <QString>

namespace rt::dw {
class Control;
enum class Buffer;
}

namespace kit {

// The dberror suppression of a data window: its database-error event answers 1 whatever the error, so the
// runtime shows no box of its own. The retrieve or update still returns its failure, and the handler that
// started it reports it in its own words, or not at all.
//
//     kit::attach<kit::DbErrorSuppression>(dw_show);
class DbErrorSuppression : public Behaviour
{
    Q_OBJECT
public:
    explicit DbErrorSuppression(rt::dw::Control *dw);

    // The handler body; none of the arguments is read.
    static long dberror(
        long sqldbcode, const QString &sqlerrtext, const QString &sqlsyntax, rt::dw::Buffer buffer, long row);
};

} // namespace kit
