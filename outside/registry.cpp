#include "outside/registry.h"

#include "outside/w_outside_standin.h"
#include "outside/w_qorvi_cyxxgl.h"
#include "runtime/ui/window.h"

namespace outside {

void registerClasses()
{
    static const struct
    {
        const char *className;
        const char *title;
    } standins[] = {
        { "w_qorvi_fpkj", "甲式凭单开具" },
        { "w_qorvi_fptp", "负数发票开具" },
        { "w_qorvi_fpsjzf", "作废已开发票" },
        { "w_qorvi_fpzzzf", "作废未开发票" },
        { "w_qorvi_sjjh", "数据备份与恢复" },
        { "w_qorvi_fpdmcx", "发票号码查询" },
        { "w_qorvi_kprqcx", "开票日期查询" },
        { "w_qorvi_kprcx", "开票人查询" },
        { "w_qorvi_zhcx", "组合查询" },
        { "w_qorvi_kprqtj", "日期统计" },
        { "w_qorvi_list", "甲式凭单清单" },
    };
    for (const auto &s : standins) {
        const QString name = QString::fromUtf8(s.className);
        const QString title = QString::fromUtf8(s.title);
        // The factory captures both strings by value because it outlives this loop pass; captured
        // references would dangle.
        rt::registerWindowClass(name, [name, title] { return new w_outside_standin(name, title); });
    }
    rt::registerWindowClass(QStringLiteral("w_qorvi_cyxxgl"), [] { return new w_qorvi_cyxxgl; });
}

} // namespace outside
