#pragma once

#include "windows/kit/behaviour.h"

class QLineEdit;

namespace kit {

// Select-all on focus: an edit selects its whole text when it gets the focus, so typing replaces the old
// value. When a mouse press gives the focus, the selection is made once the press is over (the press itself
// would place the caret and undo it).
class SelectAll : public Behaviour
{
    Q_OBJECT
public:
    explicit SelectAll(QLineEdit *edit);

    // The handler body (the edit's getfocus): from position 1 over the text's length in bytes.
    static long getfocus(QLineEdit *edit);

protected:
    bool filter(QEvent *event) override;

private:
    bool m_pendingClick = false;
};

} // namespace kit
