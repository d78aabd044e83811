#include "windows/registry.h"

#include "runtime/ui/window.h"
#include "windows/settings/w_qorvi_about.h"
#include "windows/settings/w_splash.h"

namespace veldapages {

void registerClasses()
{
    rt::registerWindowClass(QStringLiteral("w_splash"), [] { return new w_splash; });
    rt::registerWindowClass(QStringLiteral("w_qorvi_about"), [] { return new w_qorvi_about; });
}

} // namespace veldapages
