#include "windows/registry.h"

#include "runtime/dw/definition.h"
#include "runtime/ui/window.h"
#include "windows/settings/d_qorvi_test_invoice.h"
#include "windows/settings/w_qorvi_about.h"
#include "windows/settings/w_qorvi_dysz.h"
#include "windows/settings/w_splash.h"
#include "windows/users/d_xtgl_yhxx_register.h"
#include "windows/users/d_xtgl_yhxx_show.h"
#include "windows/users/w_xtgl_yhxx.h"
#include "windows/users/w_xtgl_yhxx_sfyz.h"

namespace veldapages {

void registerClasses()
{
    rt::registerWindowClass(QStringLiteral("w_splash"), [] { return new w_splash; });
    rt::registerWindowClass(QStringLiteral("w_qorvi_about"), [] { return new w_qorvi_about; });
    rt::dw::registerDefinition(d_qorvi_test_invoice());
    rt::registerWindowClass(QStringLiteral("w_qorvi_dysz"), [] { return new w_qorvi_dysz; });
    rt::dw::registerDefinition(d_xtgl_yhxx_show());
    rt::dw::registerDefinition(d_xtgl_yhxx_register());
    rt::registerWindowClass(QStringLiteral("w_xtgl_yhxx"), [] { return new w_xtgl_yhxx; });
    rt::registerWindowClass(QStringLiteral("w_xtgl_yhxx_sfyz"), [] { return new w_xtgl_yhxx_sfyz; });
}

} // namespace veldapages
