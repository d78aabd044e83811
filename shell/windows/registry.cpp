#include "shell/windows/registry.h"

#include "runtime/ui/window.h"
#include "shell/windows/w_qorvi_welcome.h"

namespace qorvi_shell {

void registerClasses()
{
    rt::registerWindowClass(QStringLiteral("w_qorvi_welcome"), [] { return new w_qorvi_welcome; });
}

} // namespace qorvi_shell
