#pragma once

#include "definition.h"

#include <QString>
#include <QVariantList>

namespace rt::dw {

// The retrieval SQL of a definition with its :name arguments turned into bound '?' placeholders.
namespace StatementText {

// The statement to prepare, and in `bound` one value per placeholder, converted to the argument's type.
// A null QString with `error` set when an argument is unknown or a value does not convert.
QString bind(const Definition &def, const QVariantList &arguments, QVariantList *bound, QString *error);

} // namespace StatementText

} // namespace rt::dw
