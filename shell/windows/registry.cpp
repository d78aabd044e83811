#include "shell/windows/registry.h"

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"
#include "shared/objects/d_status_bar.h"
#include "shell/windows/m_qorvi_menu.h"
#include "shell/windows/w_qorvi_back.h"
#include "shell/windows/w_qorvi_main.h"
#include "shell/windows/w_qorvi_welcome.h"

namespace qorvi_shell {

void registerClasses()
{
    rt::registerWindowClass(QStringLiteral("w_qorvi_welcome"), [] { return new w_qorvi_welcome; });
    rt::registerWindowClass(QStringLiteral("w_qorvi_main"), [] { return new w_qorvi_main; });
    rt::registerWindowClass(QStringLiteral("w_qorvi_back"), [] { return new w_qorvi_back; });
    rt::registerMenuClass(QStringLiteral("m_qorvi_menu"), [] { return new m_qorvi_menu; });
    register_d_status_bar();
}

} // namespace qorvi_shell
