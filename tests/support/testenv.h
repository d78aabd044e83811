#pragma once

#include <QString>

namespace testenv {
// "sqlite" or "pg": the backend this run of a DB test uses.
QString backend();
}
