/*
 * Makes windows and data-window layouts available by name to the runtime. A window is registered
 * with a function that creates it on demand, whereas a layout is built here at once and handed
 * over as a finished definition. It therefore has to run before the first window or layout is
 * looked up.
 */
#include "windows/registry.h"

#include "runtime/dw/definition.h"
#include "runtime/ui/window.h"
#include "windows/oplog/d_xtgl_rzgl.h"
#include "windows/oplog/d_xtgl_rzgl_query.h"
#include "windows/oplog/d_xtgl_rzgl_yhid.h"
#include "windows/oplog/w_xtgl_rzgl.h"
#include "windows/settings/d_qorvi_test_invoice.h"
#include "windows/settings/w_qorvi_about.h"
#include "windows/settings/w_qorvi_dysz.h"
#include "windows/settings/w_splash.h"
#include "windows/settings/w_toolbars.h"
#include "windows/users/d_xtgl_yhxx_register.h"
#include "windows/users/d_xtgl_yhxx_show.h"
#include "windows/users/w_xtgl_yhxx.h"
#include "windows/users/w_xtgl_yhxx_sfyz.h"

namespace veldapages {

void registerClasses()
{
    // The string is the key for later lookups and must stay equal to the name other code uses.
    rt::registerWindowClass(QStringLiteral("w_splash"), [] { return new w_splash; });
    rt::registerWindowClass(QStringLiteral("w_qorvi_about"), [] { return new w_qorvi_about; });
    rt::registerWindowClass(QStringLiteral("w_toolbars"), [] { return new w_toolbars; });
    rt::dw::registerDefinition(d_qorvi_test_invoice());
    rt::registerWindowClass(QStringLiteral("w_qorvi_dysz"), [] { return new w_qorvi_dysz; });
    rt::dw::registerDefinition(d_xtgl_yhxx_show());
    rt::dw::registerDefinition(d_xtgl_yhxx_register());
    rt::registerWindowClass(QStringLiteral("w_xtgl_yhxx"), [] { return new w_xtgl_yhxx; });
    rt::registerWindowClass(QStringLiteral("w_xtgl_yhxx_sfyz"), [] { return new w_xtgl_yhxx_sfyz; });
    rt::dw::registerDefinition(d_xtgl_rzgl());
    rt::dw::registerDefinition(d_xtgl_rzgl_query());
    // The query form refers to this layout only by the string in its user-id drop-down, so a
    // missing registration would not show up when compiling.
    rt::dw::registerDefinition(d_xtgl_rzgl_yhid());
    rt::registerWindowClass(QStringLiteral("w_xtgl_rzgl"), [] { return new w_xtgl_rzgl; });
}

} // namespace veldapages
