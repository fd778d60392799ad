/*
 * Turns the program's argument vector into a filled HostOptions, and answers beforehand whether a
 * display or platform plugin has been named. The arguments pass from hostArguments as one
 * QStringList to both parseHostOptions and hasDisplay, and parseHostSize does the WxH part of the
 * parsing. QApplication removes the options it recognises from argv, so the list has to be taken
 * before that object exists for -platform to be seen here. Qt's own options are recognised just
 * far enough to step over them. The usage text is kept by hand beside the parser, so a change to
 * an option touches both.
 */
#include "qbhost/HostOptions.h"

#include <QTextStream>

namespace {

// Qt's own options that take a value, and those that stand alone.
const QStringList &qtValueOptions()
{
    // Built once, on the first call, and then shared by reference. Membership decides how many
    // arguments parseHostOptions skips: were -style missing here and listed as a flag instead,
    // "-style fusion" would leave "fusion" to be taken as the SOURCE.
    static const QStringList list{
        QStringLiteral("-platform"), QStringLiteral("-platformpluginpath"), QStringLiteral("-platformtheme"),
        QStringLiteral("-plugin"), QStringLiteral("-qwindowgeometry"), QStringLiteral("-qwindowicon"),
        QStringLiteral("-qwindowtitle"), QStringLiteral("-style"), QStringLiteral("-stylesheet"),
        QStringLiteral("-display"), QStringLiteral("-geometry"), QStringLiteral("-title"), QStringLiteral("-name"),
        QStringLiteral("-session"), QStringLiteral("-qmljsdebugger")};
    return list;
}

// Names listed here use up one argument, their own. An option that takes a value belongs in the
// list above, or its value would be parsed as an argument of the host.
const QStringList &qtFlagOptions()
{
    static const QStringList list{QStringLiteral("-reverse"), QStringLiteral("-widgetcount"),
                                  QStringLiteral("-nograb"), QStringLiteral("-dograb"), QStringLiteral("-sync")};
    return list;
}

} // namespace

void printUsage(QTextStream &out)
{
    // Adjacent literals join into one string, so each line must carry its own \n. The default size
    // shown here repeats the initial value of HostOptions::size, and the two have to be changed
    // together.
    out << "Usage: qbhost [options] [SOURCE]\n"
           "\n"
           "  SOURCE               problem, package or list to load (sets the Source property)\n"
           "  --page FILE          read the class id and PARAM values of the <object> in a host page\n"
           "  --param NAME=VALUE   set a property as a PARAM would (after the page's, in order)\n"
           "  --script FILE        run the calls in FILE, one a line (see below)\n"
           "  --do COMMAND         run one call (repeatable, after --script)\n"
           "  --answer RESULT      answer a message box shown while the page's properties load\n"
           "                       (repeatable, in order; words as for the script's answer)\n"
           "  --screenshot FILE    render the control offscreen to a PNG file and exit\n"
           "  --exit               on a display too, show the window, run the calls and exit\n"
           "                       (message boxes the script does not answer take their default)\n"
           "  --size WxH           size of the control (default 1024x768)\n"
           "  --library PATH       the server library (default: the one built beside qbhost)\n"
           "  --register, --unregister  call DllRegisterServer / DllUnregisterServer and exit\n"
           "  --help               show this text\n"
           "  --help-format        print the reference of the problem format's elements and\n"
           "                       attributes, from the tables the load checks them with\n"
           "\n"
           "Without a display (no DISPLAY or WAYLAND_DISPLAY, no QT_QPA_PLATFORM) qbhost runs\n"
           "offscreen: it runs the calls and exits.\n"
           "\n"
           "Script commands (arguments may be quoted):\n"
           "  get NAME             print a property\n"
           "  put NAME VALUE       set a property\n"
           "  call NAME [ARG...]   call a method\n"
           "  wait EVENT [MS]      run events until the control has raised EVENT since the last wait;\n"
           "                       fails after MS milliseconds (default 600000)\n"
           "  answer RESULT        answer the next message box: ok, cancel, yes, no, retry, abort,\n"
           "                       ignore, close, or a number (a button index for choice boxes)\n"
           "  savefile PATH        choose PATH in the next save-file dialog (cancelled without one)\n"
           "  modal COMMAND        run COMMAND inside the next modal form (the graph window, a\n"
           "                       settings dialog); repeat for several. The form answers as\n"
           "                       its buttons closed it, else with a queued answer or Cancel\n"
           "  sleep MS             run events for MS milliseconds\n"
           "  type TEXT            type TEXT into the focused widget, key by key\n"
           "  paste TEXT           put TEXT on the clipboard and paste it into the focused widget\n"
           "                       (Ctrl+V): one edit, however long\n"
           "  key KEYS             press a key or chord on the focused widget (Enter, Tab, Ctrl+Z, ...)\n"
           "  focus [TARGET]       focus TARGET first when given; print the class and name of the\n"
           "                       focused widget (a placed control is named by its reference: S1)\n"
           "  click TARGET [X,Y]   click TARGET (a control's reference such as S1, M1 or S1.output,\n"
           "                       or a widget name; OUTER/NAME: the widget NAME inside OUTER)\n"
           "                       at X,Y in its own pixels, its centre by default\n"
           "  dblclick TARGET [X,Y]  double-click TARGET, at X,Y or its centre\n"
           "  hover TARGET [X,Y]   move the mouse onto TARGET (leaving what it was over)\n"
           "  menu TARGET [X,Y]    right-click TARGET: its context menu opens\n"
           "  choose ITEM          trigger the item of that text in the menu now shown\n"
           "  drag TARGET [X,Y] X,Y  press at the first point (the centre), move, release at the last\n"
           "  wheel TARGET DELTA [X,Y]  turn the wheel by DELTA (120 a notch; positive away from you)\n"
           "  text TARGET          print what TARGET shows (a label's or button's text, a feedback\n"
           "                       popup's message (frmPopupMsg), else its accessible name: a\n"
           "                       hint menu row such as HintRow0; the entries of a list or menu)\n"
           "  slide TARGET POS     drag the slider TARGET's thumb to position POS and let it go\n"
           "  select TARGET ITEM   choose the entry ITEM (its text, else its number from 0) of a\n"
           "                       drop-down list or list box\n"
           "  prop TARGET NAME     print the property NAME of the widget TARGET (rectangles as\n"
           "                       x,y,w,h); shownRect: the part of TARGET left in sight;\n"
           "                       globalRect: TARGET's rectangle on the screen; vScroll (hScroll):\n"
           "                       the vertical (horizontal) bar of the view TARGET is or holds,\n"
           "                       as value,maximum,pageStep and the thumb's and the groove's\n"
           "                       x,y,w,h in TARGET's pixels (or hidden); a\n"
           "                       graph's \"drawing\": the student's objects with their points and labels\n"
           "  until TARGET NAME VALUE [MS]  run events until TARGET's property NAME reads VALUE;\n"
           "                       fails after MS milliseconds (default 600000)\n"
           "  resize WxH           give the control a new size, as a page resized around it does\n"
           "  shot FILE [TARGET]   render the host window, or the widget TARGET (a popup such as\n"
           "                       frmPopupMsg), to a PNG file now (a fresh paint of all of it)\n"
           "  screen FILE          write what the screen shows of the host window (on X, its\n"
           "                       pixels as the server holds them) to a PNG file, once its\n"
           "                       paints are done; prints the focused caret as x,y,w,h\n"
           "  xclick TARGET [X,Y]  on an X display: move the X server's own pointer onto TARGET\n"
           "                       and click its left button there, as a person does (Qt then\n"
           "                       moves the focus as for a user's click; click does not)\n"
           "  xdrag TARGET [X,Y] X,Y  on an X display: press the X pointer's button at the first\n"
           "                       point, move it to the last and let go\n"
           "  xwheel TARGET NOTCHES [X,Y]  on an X display: move the X server's own pointer onto\n"
           "                       TARGET and turn its wheel NOTCHES notches (positive away from\n"
           "                       you, as wheel), which Qt hands to the widget under the pointer\n"
           "  xkey KEYS            on an X display: press a key or chord on the X keyboard\n"
           "                       (Enter, Ctrl+V, Shift+T, F2; or a modifier alone: Shift, Ctrl, Alt)\n"
           "  xtype TEXT           on an X display: type TEXT (Latin-1) on the X keyboard\n"
           "  emailgraph TARGET    upload the picture of the graph TARGET (such as a problem's XY\n"
           "                       graph) to EmailGraphURL, as the grapher's E-mail command does\n"
           "\n"
           "Output: one JSON object a line for every event, script result and message box; after\n"
           "every load, the problem's messages ([Warning], [Unknown Element], [Validate Error] lines).\n";
}

QStringList hostArguments(int argc, char **argv)
{
    QStringList args;
    // Starts at 1 to leave out the program name, so args[0] is argv[1]; with no arguments the list
    // is empty. The bytes are decoded in the local 8-bit encoding.
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

// Leaves size untouched when it returns false, so a default already in it survives a bad text.
bool parseHostSize(const QString &text, QSize &size)
{
    const QStringList wh = text.split(QLatin1Char('x'));
    // toInt() gives 0 for text that is no number or does not fit an int, so the test against 0
    // covers these as well as zero and negative sizes. "800x600" passes; "800x" fails on its empty
    // second part, "800" for having one part and "1x2x3" for having three. The separator is a
    // lower-case x.
    if (wh.size() != 2 || wh[0].toInt() <= 0 || wh[1].toInt() <= 0)
        return false;
    size = QSize(wh[0].toInt(), wh[1].toInt());
    return true;
}

// Adds to what options already holds, so it expects a freshly made HostOptions: a source set
// beforehand would make the first SOURCE an error. After a false return the options may be partly
// filled and are not to be used. A repeated single-value option keeps its last value, while --do,
// --answer and --param collect theirs in order. Whether files exist or options fit together is not
// checked.
bool parseHostOptions(const QStringList &args, HostOptions &o, QString &error)
{
    // An index rather than a range loop, because next() and the branch for Qt's value options move
    // i past the values they use up.
    for (int i = 0; i < args.size(); ++i) {
        // Refers to the option's own element and stays on it when next() advances i, which lets
        // the messages below name the option rather than its value.
        const QString &a = args[i];
        bool missing = false;
        // Takes the following argument whatever it looks like: "--page --exit" makes "--exit" the
        // page file. For "--size 640x480" at i = 0 it moves i to 1, and the loop's own step then
        // goes to 2. At the end of the list it leaves i alone and sets missing, which is tested
        // once after the whole chain.
        auto next = [&]() -> QString {
            if (i + 1 >= args.size()) {
                missing = true;
                return QString();
            }
            return args[++i];
        };
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            // Stops at once, so arguments after --help are not checked, while a bad one before it
            // has already failed.
            o.help = true;
            return true;
        } else if (a == QLatin1String("--help-format")) {
            // Unlike --help this goes on reading, so a later bad argument still fails the parse.
            o.helpFormat = true;
        } else if (a == QLatin1String("--library"))
            o.libraryPath = next();
        else if (a == QLatin1String("--page"))
            o.pageFile = next();
        else if (a == QLatin1String("--script"))
            o.scriptFile = next();
        else if (a == QLatin1String("--answer"))
            o.loadAnswers << next();
        else if (a == QLatin1String("--do"))
            o.commands << next();
        else if (a == QLatin1String("--screenshot"))
            o.screenshot = next();
        else if (a == QLatin1String("--exit"))
            o.exitAfterScript = true;
        else if (a == QLatin1String("--register"))
            o.doRegister = true;
        else if (a == QLatin1String("--unregister"))
            o.doUnregister = true;
        else if (a == QLatin1String("--size")) {
            const QString wh = next();
            // Without the test of missing, an absent value would be reported as a malformed size
            // instead of reaching the "needs a value" message.
            if (!missing && !parseHostSize(wh, o.size)) {
                // next() has moved i, so args[i] is now the rejected value and not "--size".
                error = QStringLiteral("--size wants WxH, not %1").arg(args[i]);
                return false;
            }
        } else if (a == QLatin1String("--param")) {
            const QString nv = next();
            // The first '=' divides name from value, so the value may hold more of them: "A=b=c"
            // gives "A" and "b=c". "A=" is accepted with an empty value, while "=b" has no name
            // and is refused.
            const qsizetype eq = nv.indexOf(QLatin1Char('='));
            if (!missing && eq <= 0) {
                error = QStringLiteral("--param wants NAME=VALUE, not %1").arg(nv);
                return false;
            }
            // When the value is missing, this still appends a pair of empty strings, but the check
            // after the chain then returns false.
            o.params.append({nv.left(eq), nv.mid(eq + 1)});
        } else if (qtValueOptions().contains(a)) {
            // Steps over the value, lest it be read as the SOURCE. If the option comes last, the
            // loop just ends and no error is raised here.
            ++i; // Qt reads it
        } else if (qtFlagOptions().contains(a)) {
        } else if (a.startsWith(QLatin1String("-")) && a.size() > 1) {
            // Tested after both of Qt's lists, or their options would be refused too. A lone "-"
            // is let through by the length test and counts as a SOURCE.
            error = QStringLiteral("unknown option %1").arg(a);
            return false;
        } else if (!o.source.isEmpty()) {
            error = QStringLiteral("one SOURCE only, not also %1").arg(a);
            return false;
        } else
            o.source = a;
        // Shared by the branches that call next(), so a new option with a value needs no check of
        // its own.
        if (missing) {
            error = QStringLiteral("%1 needs a value").arg(a);
            return false;
        }
    }
    return true;
}

bool hasDisplay(const QStringList &args)
{
    // True here means that a plugin was chosen, not that there is a screen: "-platform offscreen"
    // gives true as well.
    if (args.contains(QStringLiteral("-platform")))
        return true;
    // A variable that is set but empty counts as unset. One non-empty variable is enough, and its
    // value is not examined.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    return false;
}
