// Calls from page scripts into the control: every member of its member
// table by name, with arguments as a script passes them. The input is lines
// of "Name" (a property read), "Name=value" (a property write) and
// "Name(a|b|...)" (a method call), played on a control that shows a problem
// with media, meta values and answers. Printing goes to a PDF file of the
// run; addresses are sent to a closed loopback port, so a call that
// downloads fails at once instead of waiting on the network.
#include "fuzz/FuzzSupport.h"

#include "platform/net/NetSettings.h"
#include "player/QuillbrightX.h"
#include "player/QuillbrightXControl.h"

#include <QCoreApplication>
#include <QDir>

namespace {

constexpr int kMaxCalls = 128;
// Printing writes a whole PDF, many times the cost of any other call: one
// print a run keeps every option reachable without slowing every run down.
constexpr int kMaxPrints = 1;

// A text that a page would give as an address: anything naming a scheme
// other than a local file goes to a port where nothing listens.
QVariant argument(const QString &text)
{
    const qsizetype colon = text.indexOf(QLatin1String("://"));
    if (colon > 0 && !text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QStringLiteral("http://127.0.0.1:9/") + text.mid(colon + 3);
    return text;
}

void play(IQuillbright &control, const QString &line)
{
    QString name = line;
    QVariantList args;
    unsigned kind = InvokePropertyGet;
    if (const qsizetype open = line.indexOf(u'('); open > 0) {
        name = line.left(open);
        QString inside = line.mid(open + 1);
        if (inside.endsWith(u')'))
            inside.chop(1);
        if (!inside.isEmpty())
            for (const QString &a : inside.split(u'|'))
                args << argument(a);
        kind = InvokeMethod;
    } else if (const qsizetype eq = line.indexOf(u'='); eq > 0) {
        name = line.left(eq);
        args << argument(line.mid(eq + 1));
        kind = InvokePropertyPut;
    }
    DispId id = DISPID_UNKNOWN;
    if (control.GetIDsOfNames(name.trimmed(), &id) != S_OK)
        return;
    QVariant result;
    ExcepInfo excep;
    (void)control.Invoke(id, kind, args, &result, &excep);
    // Work the control queued (a load, a redisplay) runs before the next call.
    QCoreApplication::processEvents();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    static const QString problem = QStringLiteral(QB_FIXTURES_DIR "/player/all_answers.qmx");
    static const QString printout = [] {
        static QTemporaryDir dir;
        const QString file = QDir(dir.path()).filePath(QStringLiteral("printout.pdf"));
        RegistryStore().writeString(net::playersSettingsKey(), QStringLiteral("PrintFile"), file);
        return file;
    }();
    (void)printout;

    ComPtr<IQuillbright> control;
    if (TQuillbrightXControl::create(IQuillbright::iid(), control.out()) != S_OK)
        return 0;
    // Setting Source only records it (the page's PARAMs load it); the call
    // loads and shows the problem, so the members act on a shown problem.
    play(*control.get(), QStringLiteral("LoadProblem(") + problem + QLatin1Char(')'));
    int calls = 0, prints = 0;
    for (const QString &line : QString::fromUtf8(fuzz::bytes(data, size)).split(u'\n')) {
        if (++calls > kMaxCalls)
            break;
        if (line.trimmed().startsWith(QLatin1String("Print"), Qt::CaseInsensitive) && line.contains(u'(')
            && ++prints > kMaxPrints)
            continue;
        play(*control.get(), line);
    }
    return 0;
}
