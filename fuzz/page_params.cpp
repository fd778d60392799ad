// A host page: the <object> element's class id and PARAM values read from
// tolerant HTML, each value then converted as the control's properties take
// it (text, whole number, yes/no).
#include "fuzz/FuzzSupport.h"

#include "platform/com/Dispatch.h"
#include "qbhost/HostPage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const HostPage page = parseHostPage(html, &error);
    for (const auto &param : page.params) {
        const QVariant value(param.second);
        (void)Automation::toBool(value);
        (void)value.toInt();
    }
    return 0;
}
