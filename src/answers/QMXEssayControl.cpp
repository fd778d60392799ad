#include "answers/QMXEssayControl.h"

#include "problem/QMXAnswerLook.h"
#include "answers/QMXEssay.h"
#include "equation/KXEqEditModel.h"
#include "platform/richview/RichViewEdit.h"
#include "problem/QMXEquationControls.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/ViewTextFont.h"
#include "richtext/RichViewXML.h"
#include "platform/ui/UiService.h"

#include <QCoreApplication>
#include <QHash>
#include <QEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <cmath>
#include <QPainter>
#include <QScrollBar>

namespace {

const QColor kGray(0x80, 0x80, 0x80);
const QColor kCream(255, 251, 240);

// The frame is the band of one pixel around the editor, filled rather than
// stroked: a stroke is centred on its line, and printed at the page's scale
// half of it would fall under the editor. Its painters clip to the region
// asked for: on screen Qt clips there already, but an essay printed over
// several pages is painted into a recording one page's part at a time, and
// a recording keeps only the clips its painter sets (the side lines would
// run over the whole sheet, through the margins, header and footer).
void fillFrame(QPainter &p, QSize size, const QColor &color)
{
    const int w = size.width(), h = size.height();
    p.fillRect(0, 0, w, 1, color);
    p.fillRect(0, h - 1, w, 1, color);
    p.fillRect(0, 1, 1, h - 2, color);
    p.fillRect(w - 1, 1, 1, h - 2, color);
}

// Lies over the whole essay, paints only the frame band and lets the mouse
// through; as the last child it is drawn after the editor (and whatever the
// editor draws at its edge).
class FrameOverlay : public QWidget
{
public:
    explicit FrameOverlay(TQMXEssayControl *essay) : QWidget(essay), m_essay(essay)
    {
        setObjectName(QStringLiteral("essayFrame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QPainter p(this);
        p.setClipRegion(e->region(), Qt::IntersectClip);
        fillFrame(p, size(), m_essay->BorderColor());
    }

private:
    TQMXEssayControl *m_essay;
};

} // namespace

TQMXEssayControl::TQMXEssayControl(TQMXEssay *essay, const QString &kind, rv::RichView *view, QWidget *parent)
    : QWidget(parent), Essay(essay), Kind(kind),
      m_editor(new rv::RichViewEdit(this, view ? view->document().styleSheetPtr() : nullptr)), m_border(kGray)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The panel grows and shrinks at its foot with the text: Qt repaints
    // only what a resize uncovers (the editor's text stays where it is). The
    // frame's new foot lies in what the panel or the editor uncovers.
    setAttribute(Qt::WA_StaticContents);
    setMinimumHeight(kMinHeight);
    resize(400, kMinHeight);
    m_editor->document().options.vScrollVisible = false;
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setGeometry(EditorRect());
    m_editor->editModel().ensureItem();
    // At a printed page's scale the editor's scroll bar reaches a hair past
    // the editor's edge, over the frame: the printed copy draws its frame
    // again over the editor.
    if (TQMXProblem *problem = Problem(); problem && problem->Modes.Printing) {
        m_frameOverlay = new FrameOverlay(this);
        m_frameOverlay->setGeometry(rect());
        m_frameOverlay->raise();
    }
    // Focusing the essay (a click on its frame, the first control of the
    // step, the host's focus call) puts the caret in its text.
    setFocusProxy(m_editor);
    connect(m_editor, &rv::RichViewEdit::changed, this, [this] { EditorChanged(Change::Text); });
    connect(m_editor, &rv::RichViewEdit::aboutToInsert, this, &TQMXEssayControl::BeforeInsert);
    // Equations that grow re-format the editor; the panel follows.
    connect(m_editor, &rv::RichView::formatDone, this, &TQMXEssayControl::FitHeight);
    SetReadOnly(false);
}

// What the student wrote stays the essay's when the control goes (the page
// laid out again, or left) before the draft was read.
TQMXEssayControl::~TQMXEssayControl()
{
    if (Essay && Essay->PendingEditor() == this)
        Essay->FlushDraft();
}

bool TQMXEssayControl::IsOutput() const { return Kind.compare(QLatin1String("output"), Qt::CaseInsensitive) == 0; }

TQMXEqEditor *TQMXEssayControl::FocusedEquation() const { return m_focusedEq; }

TQMXProblem *TQMXEssayControl::Problem() const { return Essay ? Essay->Problem() : nullptr; }

// ---- content ----

void TQMXEssayControl::SetUpWriter(TRichViewXML &writer) const
{
    writer.Document = &m_editor->document();
    writer.IsEditor = true;
    writer.SaveBackground = false;
    writer.SaveStyles = false;
    writer.SaveStyleNames = true;
    writer.UseStyleNames = true;
    // An equation is kept as its equation text; other controls as nothing.
    writer.OnSaveControl = [](TRichViewXML *, const QString &, QWidget *control) {
        auto *eq = qobject_cast<TKXEqEditor *>(control);
        return eq ? eq->GetText() : QString();
    };
}

QString TQMXEssayControl::GetContentXml() const
{
    TRichViewXML writer;
    SetUpWriter(writer);
    return writer.SaveToString();
}

qsizetype TQMXEssayControl::ContentLength() const
{
    // The writer is told each text item's written length, found from the
    // last count where the item tells what changed since: a key in a long
    // text costs its own characters, not the text's.
    const rv::RVData &data = m_editor->data();
    QHash<const QChar *, const rv::TextItem *> texts;
    for (int i = 0; i < data.count(); ++i)
        if (auto *t = dynamic_cast<const rv::TextItem *>(data.item(i)); t && !t->text.isEmpty())
            texts.insert(t->text.constData(), t);
    std::unordered_map<const rv::TextItem *, CountedText> counted;
    const XmlTextLengthHint hint = [&](const QString &text, bool wide) -> qsizetype {
        const rv::TextItem *item = texts.value(text.constData());
        if (!item || !text.isSharedWith(item->text))
            return -1;
        const qsizetype length = TextLength(*item, wide);
        counted[item] = {item->text, wide, length};
        return length;
    };
    TRichViewXML writer;
    SetUpWriter(writer);
    const qsizetype length = writer.SavedLength(hint);
    m_counted = std::move(counted);
    return length;
}

qsizetype TQMXEssayControl::TextLength(const rv::TextItem &item, bool wide) const
{
    const auto it = m_counted.find(&item);
    if (it == m_counted.end() || it->second.wide != wide)
        return XmlTextLength(item.text, wide);
    const CountedText &was = it->second;
    if (item.text.isSharedWith(was.text))
        return was.length;
    int head = 0, tail = 0;
    if (!item.changedFrom(was.text, head, tail))
        return XmlTextLength(item.text, wide);
    // The changed stretch, cut between code points (a character outside
    // the basic plane is written as one reference).
    const QString &now = item.text;
    if (head > 0 && now[head - 1].isHighSurrogate())
        --head;
    if (tail > 0 && now[now.size() - tail].isLowSurrogate())
        --tail;
    return was.length - XmlTextLength(QStringView(was.text).mid(head, was.text.size() - head - tail), wide) +
           XmlTextLength(QStringView(now).mid(head, now.size() - head - tail), wide);
}

namespace {

// The most UTF-16 units one character of the content takes in the XML (a
// character reference such as "&#65535;"), and what an item's markup takes
// besides its text and style names (tags, attributes, indentation).
constexpr qsizetype kMaxCharacterLength = 8;
constexpr qsizetype kItemMarkup = 256;
constexpr qsizetype kDocumentMarkup = 4096;
// What one edit other than an insertion of text into the essay (a key, a
// new paragraph, a deletion, an equation, or a paste into one, which holds
// at most kMaxTextLength characters) can add to the XML at most.
constexpr qsizetype kSmallEdit = kMaxCharacterLength * TKXEqEditModel::kMaxTextLength + kDocumentMarkup;
// The most characters one key types; each may start a paragraph.
constexpr qsizetype kKeyText = 16;
static_assert(kKeyText * (kMaxCharacterLength + kItemMarkup) <= kSmallEdit);

} // namespace

qsizetype TQMXEssayControl::ContentLengthBound() const
{
    const rv::StyleSheet &sheet = m_editor->document().styles();
    const rv::RVData &data = m_editor->data();
    qsizetype bound = kDocumentMarkup;
    for (int i = 0; i < data.count(); ++i) {
        const rv::Item *item = data.item(i);
        qsizetype text = item->text.size() + sheet.para(item->paraNo).styleName.size();
        if (item->isText())
            text += sheet.text(item->styleNo).styleName.size();
        else if (auto *control = dynamic_cast<const rv::ControlItem *>(item)) {
            text += sheet.text(control->textStyleNo).styleName.size();
            if (auto *eq = qobject_cast<TKXEqEditor *>(control->control()))
                text += eq->GetText().size();
        }
        bound += kItemMarkup + kMaxCharacterLength * text;
    }
    return bound;
}

bool TQMXEssayControl::LoadContentXml(const QString &xml)
{
    m_loading = true;
    m_accepted = xml;
    m_acceptedNow = true;
    m_editor->clear();
    TRichViewXML reader;
    reader.setRichView(m_editor);
    reader.IsEditor = true;
    reader.UseStyleNames = true;
    reader.OnLoadControl = [this](TRichViewXML *, QString &name, const QString &data) -> QWidget * {
        if (name != kEquationItemName)
            return nullptr;
        TQMXEqEditor *eq = NewEquationEditor();
        // An earlier build let an equation in an essay grow to what the
        // document reads: such an equation comes back whole (it may shrink,
        // never grow). One longer still cannot be read; it is dropped with
        // a word in the log, and the rest of the essay is kept.
        if (data.size() > TKXEqDocument::kMaxParsedLength) {
            if (TQMXProblem *problem = Problem(); problem && Kind.isEmpty())
                problem->LogMessage(QStringLiteral("[Warning] Essay <%1>: %2; it is dropped, the rest of the "
                                                   "answer is kept.")
                                        .arg(Essay ? Essay->Name() : QString(),
                                             TKXEqDocument::TooLongMessage(data.size())));
            return eq;
        }
        try {
            eq->SetText(data, TKXEqDocument::kMaxParsedLength);
        } catch (const std::exception &) {
            // An equation that does not read stays as typed, unparsed text.
            eq->EqDocument().SetText(QString());
        }
        return eq;
    };
    bool ok = true;
    try {
        reader.LoadFromString(xml);
    } catch (const std::exception &) {
        m_editor->clear();
        ok = false;
    }
    m_editor->editModel().ensureItem();
    m_editor->editModel().setCaret(m_editor->editModel().length());
    // Undo never goes back past what was loaded.
    m_editor->editModel().clearUndo();
    m_loading = false;
    m_editor->format();
    FitHeight();
    return ok;
}

bool TQMXEssayControl::TakeBackLastEdit()
{
    if (!m_editor->editModel().takeBackLastEdit())
        return false;
    m_editor->format();
    m_editor->viewport()->update();
    FitHeight();
    return true;
}

void TQMXEssayControl::ClearContent()
{
    m_accepted.clear();
    m_acceptedNow = true;
    m_editor->clear();
    m_editor->editModel().ensureItem();
    m_editor->editModel().setCaret(0);
    m_editor->editModel().clearUndo();
    m_editor->format();
}

bool TQMXEssayControl::IsContentEmpty() const
{
    const rv::RVData &data = m_editor->data();
    return data.count() == 0 || (data.count() == 1 && data.item(0)->isText() && data.item(0)->text.isEmpty());
}

// ---- read-only and frame ----

bool TQMXEssayControl::ReadOnly() const { return m_editor->isReadOnly(); }

void TQMXEssayControl::SetReadOnly(bool readOnly)
{
    m_editor->setReadOnly(readOnly);
    // Everything in a locked essay is locked: its equations take no keys
    // and no focus either. An equation that had the focus hands it to the
    // essay's text, so the keys stay with the answer (and change nothing).
    for (TQMXEqEditor *eq : m_editor->findChildren<TQMXEqEditor *>()) {
        if (readOnly && eq->hasFocus())
            m_editor->setFocus(Qt::OtherFocusReason);
        eq->SetReadOnly(readOnly);
    }
    m_border = readOnly ? kGray : TQMXAnswerLook::ActiveBorderColor(Problem());
    update();
    if (m_frameOverlay)
        m_frameOverlay->update();
}

void TQMXEssayControl::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    p.setClipRegion(e->region(), Qt::IntersectClip);
    fillFrame(p, size(), m_border);
}

void TQMXEssayControl::resizeEvent(QResizeEvent *)
{
    if (m_frameOverlay)
        m_frameOverlay->setGeometry(rect());
    PlaceEditor();
    FitHeight();
    // A hidden panel gets its resize event as it is shown. Resized again
    // from inside that event (by the fit above, or by the page laid out anew
    // around the panel: a reopened essay whose lines wrapped at the panel's
    // first width), it gets no event for that: its editor would keep the
    // size before, its scroll bar below the box or its text cut short. The
    // editor is placed again until it fills the panel (see kMaxPlacePasses
    // for why that ends); should a page keep resizing the panel past that,
    // the editor is placed once more without a fit, so that it fills the
    // box even when the box's height is a fit behind its text.
    for (int pass = 0; pass < kMaxPlacePasses && m_editor->geometry() != EditorRect(); ++pass) {
        PlaceEditor();
        FitHeight();
    }
    if (m_editor->geometry() != EditorRect())
        PlaceEditor();
}

QRect TQMXEssayControl::EditorRect() const { return rect().adjusted(1, 1, -1, -1); }

void TQMXEssayControl::PlaceEditor()
{
    const QSize old = m_editor->size();
    m_editor->setGeometry(EditorRect());
    // A hidden editor (the printed copy) gets its resize event only when
    // shown: it lays its text out for the new width now, so the height fits
    // the lines it prints.
    if (!m_editor->isVisible() && (m_editor->size() != old || m_editor->testAttribute(Qt::WA_PendingResizeEvent))) {
        QResizeEvent event(m_editor->size(), old);
        QCoreApplication::sendEvent(m_editor, &event); // places the viewport
        QWidget *viewport = m_editor->viewport();
        QResizeEvent viewportEvent(viewport->size(), viewport->size());
        QCoreApplication::sendEvent(viewport, &viewportEvent); // formats the text
    }
}

// ---- limits and changes ----

qsizetype TQMXEssayControl::OtherEssaysLength() const
{
    TQMXProblem *problem = Problem();
    TQMXObjectManager *objects = problem ? problem->ObjectManager() : nullptr;
    if (!objects)
        return 0;
    qsizetype total = 0;
    for (int i = 0; i < objects->GetObjectCount(); ++i) {
        auto *other = qobject_cast<TQMXEssay *>(objects->GetObject(i));
        if (!other || other == Essay)
            continue;
        TQMXEssayControl *pending = other->PendingEditor();
        const qsizetype draft = pending ? pending->ContentLength() : other->Draft().size();
        total += std::max(draft, other->Response.size());
    }
    return total;
}

bool TQMXEssayControl::FarFromLimits(qsizetype length) const
{
    return length + kSmallEdit <= kMaxContentLength &&
           length + OtherEssaysLength() + kSmallEdit <= kMaxAnswersLength;
}

bool TQMXEssayControl::FarFromLimits(qsizetype growth, qsizetype &length) const
{
    // The bound costs a look at each item; the length, which a long text
    // needs when the bound is near a limit, a look at each character.
    if (FarFromLimits(ContentLengthBound() + growth))
        return true;
    length = ContentLength();
    return FarFromLimits(length + growth);
}

void TQMXEssayControl::BeforeInsert(qsizetype length)
{
    // A key's text is a small edit: from far it cannot reach a limit.
    if (m_loading || m_acceptedNow || !Essay || !Kind.isEmpty() || length <= kKeyText)
        return;
    qsizetype now = 0;
    if (!FarFromLimits(kMaxCharacterLength * length, now)) {
        m_accepted = GetContentXml();
        m_acceptedNow = true;
    }
}

bool TQMXEssayControl::KeepWithinLimits(Change change)
{
    // Far from the limits nothing is written: the draft is written when it
    // is read. Coming near them from far takes a small edit, or a long
    // insertion that kept the content before it (BeforeInsert), or an undo
    // or redo, which the editor can take back; so m_accepted holds what to
    // go back to whenever an edit other than those must be undone.
    qsizetype length = 0;
    if (FarFromLimits(0, length)) {
        m_acceptedNow = false;
        return true;
    }
    // An edit (a long paste, most likely) that takes the answer past what
    // can be saved and loaded back is not kept: the student is told and
    // the answer stays as it was. Shortening an over-long answer (saved
    // before the limit) is always allowed.
    const bool growing = !m_acceptedNow || length > m_accepted.size();
    const bool pastOwn = growing && length > kMaxContentLength;
    const bool pastAll = growing && !pastOwn && length + OtherEssaysLength() > kMaxAnswersLength;
    if (pastOwn || pastAll) {
        // The edit is taken back, the undo steps before it kept; an edit
        // the model cannot take back (none of its own) loads what was
        // accepted. Should no copy of the content before the change be
        // kept, the change stays rather than the student's text going.
        // A key in an equation is no edit of the text: taking back the
        // text's last edit would undo the wrong one.
        if (change == Change::Equation || !TakeBackLastEdit()) {
            if (!m_acceptedNow) {
                m_accepted = GetContentXml();
                m_acceptedNow = true;
                return true;
            }
            LoadContentXml(m_accepted);
        }
        Ui::service().messageDlg(
            pastOwn ? QStringLiteral("This answer cannot grow any longer: it is at its limit of %L1 characters. "
                                     "The last change was not kept.")
                          .arg(kMaxContentLength)
                    : QStringLiteral("This answer cannot grow any longer: the answers of this problem together "
                                     "are at their limit of %L1 characters. The last change was not kept.")
                          .arg(kMaxAnswersLength),
            MsgKind::Warning, mbOK, QString(), this);
        return false;
    }
    m_accepted = GetContentXml();
    m_acceptedNow = true;
    return true;
}

// A keystroke costs the same in a long essay as in a short one: the content
// is written as XML only when the draft is read (grading, storing, the
// review data, a new layout) or near a limit.
void TQMXEssayControl::EditorChanged(Change change)
{
    if (m_loading)
        return;
    if (Essay && Kind.isEmpty()) {
        if (!KeepWithinLimits(change))
            return;
        if (m_acceptedNow)
            Essay->TakeDraft(m_accepted, IsContentEmpty());
        else
            Essay->TakeDraftFrom(this, IsContentEmpty());
    }
    FitHeight();
}

// ---- height ----

// The panel takes the height of the editor's text (20 pixels more when a
// line is wider than the editor and its scroll bar shows, 2 for the frame),
// never less than 150; the text around the panel reflows. Resizing the
// panel formats the editor, which asks for a fit again: that inner request
// returns at once.
void TQMXEssayControl::FitHeight()
{
    if (m_fitting || m_loading)
        return;
    m_fitting = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_fitting};
    // A line is wider than the editor when it is wider than the editor's
    // own room, not its viewport's: the viewport of an editor not shown yet
    // keeps an old size. The height is compared with the panel's alone: the
    // viewport's, which the bar shortens, would leave a panel under a wide
    // line above 150 pixels when lines are taken away.
    int needed = m_editor->documentHeight() + 2 * m_editor->frameWidth();
    if (m_editor->contentWidth() > m_editor->maximumViewportSize().width())
        needed += kScrollBarAllowance;
    const int height = std::max(kMinHeight, needed + 2);
    if (height == this->height())
        return;
    resize(width(), height);
    auto *view = qobject_cast<rv::RichView *>(TQMXNamedObject::FindRichView(this));
    if (!view)
        return;
    // Only the essay's paragraph of the page lays out again, and the text
    // below it moves by the change (a page of another width, or one the
    // layout cannot update in part, is formatted whole).
    view->reformat();
    TQMXProblem *problem = Problem();
    if (problem && !problem->Modes.Printing)
        problem->UpdateLayout();
}

QList<int> TQMXEssayControl::pageBreaks() const
{
    QList<int> breaks;
    const int top = m_editor->geometry().top() + m_editor->viewport()->geometry().top() +
                    m_editor->document().options.topMargin;
    for (const rv::Line &ln : m_editor->formatted().lines)
        breaks << top + int(std::ceil(ln.top + ln.height));
    return breaks;
}

// ---- equations ----

void TQMXEssayControl::SetEquationLook(TQMXEqEditor *eq, bool focused)
{
    QPalette pal = eq->palette();
    const QColor back = focused ? kCream : QColor(Qt::white);
    pal.setColor(QPalette::Base, back);
    pal.setColor(QPalette::Window, back);
    // A lowered frame, cream and gray, while the student types in it; white otherwise.
    pal.setColor(QPalette::Mid, focused ? kGray : back);
    pal.setColor(QPalette::Dark, focused ? kGray : back);
    pal.setColor(QPalette::Light, back);
    pal.setColor(QPalette::Midlight, back);
    eq->setPalette(pal);
}

TQMXEqEditor *TQMXEssayControl::NewEquationEditor()
{
    auto *eq = new TQMXEqEditor();
    eq->setObjectName(QStringLiteral("EssayEquation"));
    eq->SetAutoSize(true);
    TKXEqDocument &doc = eq->EqDocument();
    doc.SetUseSymbolFont(false);
    doc.SetItalicizeVariables(false);
    doc.NumberCOlor = Colors::clBlue;
    doc.VarCOlor = Colors::clFuchsia;
    doc.UnMatchedParenColor = Colors::clRed;
    doc.SetInterpretFunctions(false);
    doc.Container = m_editor;
    doc.Editable = true;
    doc.Authoring = true;
    if (TQMXProblem *problem = Problem())
        doc.Numbers = problem->Numbers;
    // The equation is as large as the words around it.
    if (FontValue font; ViewTextFont(m_editor, font))
        eq->SetEqFont(font);
    eq->SetBevelWidth(1);
    eq->SetHighlightColor(palette().color(QPalette::Highlight));
    eq->setFocusPolicy(Qt::StrongFocus);
    // Locked as the essay is (one loaded into a locked essay).
    eq->SetReadOnly(m_editor->isReadOnly());
    SetEquationLook(eq, false);
    eq->installEventFilter(this);
    // Left or Right past an end of the equation goes on in the essay's text.
    connect(eq, &TKXEqEditor::arrowOut, this, [this, eq](bool backward) { LeaveEquation(eq, backward); });
    // Typing in an equation changes the answer as typing in the text does.
    connect(eq, &TKXEqEditor::changed, this, [this] {
        if (!m_editor->isReadOnly())
            EditorChanged(Change::Equation);
    });
    return eq;
}

TKXEqEditor *TQMXEssayControl::InsertEquationEditor()
{
    if (m_editor->isReadOnly())
        return nullptr;
    TQMXEqEditor *eq = nullptr;
    try {
        eq = NewEquationEditor();
        eq->AdjustSize();
        if (!m_editor->insertControl(eq, kEquationItemName, 0)) {
            delete eq;
            m_focusedEq = nullptr;
            return nullptr;
        }
    } catch (const std::exception &) {
        delete eq;
        m_focusedEq = nullptr;
        return nullptr;
    }
    eq->setFocus(Qt::OtherFocusReason);
    m_focusedEq = eq;
    return eq;
}

void TQMXEssayControl::LeaveEquation(TQMXEqEditor *eq, bool backward)
{
    const rv::RVData &data = m_editor->data();
    for (int i = 0; i < data.count(); ++i) {
        auto *item = dynamic_cast<const rv::ControlItem *>(data.item(i));
        if (!item || item->control() != eq)
            continue;
        rv::EditModel &model = m_editor->editModel();
        model.setCaret(model.indexOf(rv::EditPos{i, backward ? 0 : 1}));
        m_editor->setFocus(Qt::OtherFocusReason);
        m_editor->viewport()->update();
        return;
    }
}

bool TQMXEssayControl::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *eq = qobject_cast<TQMXEqEditor *>(watched)) {
        if (event->type() == QEvent::FocusIn) {
            SetEquationLook(eq, true);
            m_focusedEq = eq;
        } else if (event->type() == QEvent::FocusOut) {
            SetEquationLook(eq, false);
            if (m_focusedEq == eq)
                m_focusedEq = nullptr;
        }
    }
    return QWidget::eventFilter(watched, event);
}
