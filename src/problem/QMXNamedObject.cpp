/*
 * Binds an object to its holder from construction to destruction and gives the protocol its
 * default answers. A rename passes through the holder, which may refuse it, before the problem is
 * told. Stand-alone saving and loading go through the virtual WriteXml and ReadXml, and Assign
 * copies by running the two in turn. A control made through NewControl is kept in a list so that
 * the destructor can free it.
 */
#include "problem/QMXNamedObject.h"
#include "platform/core/ReadUpTo.h"

#include "problem/AttrParsers.h"
#include "problem/QMXElement.h"
#include "problem/QMXObjectHolder.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QIODevice>
#include <QPainter>

TQMXNamedObject::TQMXNamedObject(TQMXObjectHolder *holder) : QObject(holder), m_holder(holder)
{
    // Insert runs before the constructor of the derived class: Tag is still empty then, and
    // virtual calls reach only this base.
    if (m_holder)
        m_holder->Insert(this);
}

TQMXNamedObject::~TQMXNamedObject()
{
    // Leave the holder first, so no name lookup answers an object that is
    // going away, then free the controls our hosts have not freed.
    if (m_holder)
        m_holder->Remove(this);
    // The list is moved out first, so whatever a control's end sets off cannot change the list
    // being walked. A reference whose widget is already gone gives null, which delete accepts.
    const QList<hosted::WidgetRef> controls = std::move(m_controls);
    for (const hosted::WidgetRef &control : controls)
        delete control.data();
}

// ---- names ----

void TQMXNamedObject::RebindNames()
{
    if (m_holder)
        m_holder->nextGeneration();
}

bool TQMXNamedObject::IsValidName(const QString &name)
{
    if (name.isEmpty())
        return false;
    // Plain ASCII letters and the underscore, not QChar's wider idea of a letter: "_x1" is valid,
    // "1x" and "é" are not.
    auto letter = [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
               c == QLatin1Char('_');
    };
    if (!letter(name[0]))
        return false;
    for (QChar c : name)
        if (!letter(c) && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return false;
    return true;
}

void TQMXNamedObject::SetName(const QString &newName)
{
    // The comparison minds case, so a change from "a" to "A" goes on as a real rename.
    if (newName == m_name)
        return;
    if (!newName.isEmpty() && !IsValidName(newName))
        throw QbException(QStringLiteral("''%1'' is not a valid component name").arg(newName));
    const QString oldName = m_name;
    // The holder comes before the assignment because it may throw for a name already taken, and
    // m_name must then be unchanged.
    if (m_holder)
        m_holder->Rename(this, oldName, newName);
    // The name lives in m_name alone: nothing looks named objects up by
    // their QObject name, and keeping one costs each object Qt's extra data.
    m_name = newName;
    // The first naming of a new object sends no notice; a change of case
    // alone does, since text and expressions may spell the name either way.
    if (!oldName.isEmpty() && m_problem && m_problem->ObjectManager())
        m_problem->ObjectNameChanged(oldName, newName);
}

std::optional<TQMXObjectKind> TQMXNamedObject::ObjectKind() const
{
    if (m_kind)
        return m_kind;
    // A kind found from the tag is not stored, so the answer follows Tag until SetObjectKind is
    // called.
    return ObjectKindOfTag(Tag);
}

QStringList &TQMXNamedObject::Messages()
{
    // Even a caller that only reads creates the list, after which HasMessages answers true; ask
    // HasMessages first to avoid that.
    if (!m_messages)
        m_messages = std::make_unique<QStringList>();
    return *m_messages;
}

void TQMXNamedObject::Warn(const QString &text)
{
    (m_problem ? m_problem->Messages() : Messages()).append(QStringLiteral("[Warning] ") + text);
}

// ---- protocol defaults ----

QString TQMXNamedObject::GetValueText() { return QLatin1Char('~') + m_name; }

void TQMXNamedObject::DomError(const xml::XmlParseIssue &issue)
{
    QStringList &m = Messages();
    // One issue adds two entries, the message and then its detail, so the number of entries is not
    // the number of issues.
    m.append(QStringLiteral("[Validate Error] ") + issue.message);
    m.append(issue.detail);
}

void TQMXNamedObject::ReadXml(const xml::XmlElement &element)
{
    Comments = element.attribute("comments");
    Common = AttrToBool(element.attribute("common"), false);
    Points = AttrToInt(element.attribute("points"), 0);
}

void TQMXNamedObject::WriteXml(xml::XmlElement &element)
{
    // Works on a copy: Comments keeps its carriage returns and outer blanks, and just the written
    // attribute loses them. Comments of blanks alone write no attribute.
    QString comments = Comments;
    comments.remove(QLatin1Char('\r'));
    comments = comments.trimmed();
    if (!comments.isEmpty())
        element.setAttribute("comments", comments);
    if (Common)
        element.setAttribute("common", QStringLiteral("1"));
    if (Points != 0)
        element.setAttribute("points", QString::number(Points));
}

int TQMXNamedObject::PlaceControlItem(QWidget *view, QWidget *control)
{
    int shift = 0;
    // The default PrepareControl leaves shift alone, so a kind that does not override it is placed
    // with shift 0.
    PrepareControl(view, control, shift);
    return shift;
}

bool TQMXNamedObject::ShowWrongMessage(TQMXControlInfo *, bool, int &modalResult)
{
    modalResult = 0;
    return false;
}

bool TQMXNamedObject::ShowDefaultWrongMessage(TQMXControlInfo *, bool, int &modalResult)
{
    modalResult = 0;
    return false;
}

TQMXValue TQMXNamedObject::GetPropValue(const QString &propName)
{
    if (propName.isEmpty())
        return GetValueText();
    throw QbException(QStringLiteral("%1 is not a property of object %2.").arg(propName, m_name));
}

// The text queries chain down to GetPropValue, so a kind that overrides that one method changes
// all three answers.
QString TQMXNamedObject::GetPropText(const QString &propName) { return GetPropValue(propName).toString(); }

TQMXValue TQMXNamedObject::GetPropTextValue(const QString &propName) { return GetPropText(propName); }

QWidget *TQMXNamedObject::GetFocusControl(TQMXControlInfo *info) { return info ? info->Control.data() : nullptr; }

bool TQMXNamedObject::GetBaseline(QWidget *control, int &offset)
{
    if (!control) {
        offset = 0;
        return false;
    }
    offset = control->height() / 2;
    return true;
}

QImage TQMXNamedObject::RenderToBitmap(QObject *, TQMXControlInfo *info)
{
    QWidget *control = info ? info->Control.data() : nullptr;
    // A live control's size wins over the one recorded in info; without either the size is 0 and
    // the picture is null.
    const int w = control ? control->width() : (info ? info->Width : 0);
    const int h = control ? control->height() : (info ? info->Height : 0);
    if (w <= 0 || h <= 0)
        return {};
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the render below leaves out the window background,
    // so unpainted places would show garbage without this fill.
    image.fill(Qt::white);
    if (control) {
        // The control and its children paint themselves into the picture,
        // whether or not they are on a screen.
        control->ensurePolished();
        control->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
    // Nothing to draw: a red box with both diagonals.
    QPainter p(&image);
    p.setPen(Qt::red);
    p.drawRect(0, 0, w - 1, h - 1);
    p.drawLine(0, 0, w, h);
    p.drawLine(0, h, w, 0);
    return image;
}

// ---- other operations ----

int TQMXNamedObject::GetDefaultMaxTries() const
{
    if (!m_problem)
        return 3;
    switch (m_problem->ProblemType) {
    case qmxGuidedSolution:
    case qmxSocraticEx:
        return 2;
    case qmxExercise:
    case qmxSampleProblem:
        break;
    }
    return 3;
}

TQMXObjectManager *TQMXNamedObject::GetObjectManager() const { return m_problem ? m_problem->ObjectManager() : nullptr; }

QWidget *TQMXNamedObject::NewControl(QWidget *view, const QStringList &params, const QString &propPath)
{
    // Hosts must come through here rather than call CreateControl directly, or the object neither
    // keeps nor frees the control and the holder does not watch it. A null control is not
    // recorded.
    QWidget *control = CreateControl(view, params, propPath);
    if (control) {
        m_controls.append(control);
        if (m_holder)
            m_holder->WatchControl(control);
    }
    return control;
}

QWidget *TQMXNamedObject::FindRichView(QWidget *control)
{
    // The walk starts at the control itself, so a rich-text view passed in is its own answer.
    for (QWidget *w = control; w; w = w->parentWidget())
        if (w->property(kRichTextViewProperty).toBool())
            return w;
    return nullptr;
}

// ---- stand-alone XML ----

QByteArray TQMXNamedObject::SaveToBytes()
{
    xml::XmlDocument doc;
    xml::XmlElement root = doc.createRoot(Tag);
    WriteXml(root);
    return doc.toByteArray(false);
}

void TQMXNamedObject::SaveToStream(QIODevice &stream)
{
    const QByteArray bytes = SaveToBytes();
    // Catches a short write as well as the -1 of a failed one.
    if (stream.write(bytes) != bytes.size())
        throw QbException(QStringLiteral("Cannot write object %1. %2").arg(m_name, stream.errorString()));
}

void TQMXNamedObject::LoadFromBytes(const QByteArray &bytes)
{
    // Clearing comes before parsing, so whatever Clear drops is gone even when the bytes turn out
    // to be unreadable. Messages are emptied here too, and afterwards hold this load's lines.
    Clear();
    Messages().clear();
    xml::XmlParseOptions options;
    options.onIssue = [this](const xml::XmlParseIssue &issue) { DomError(issue); };
    xml::XmlDocument doc;
    try {
        doc = xml::XmlDocument::parse(bytes, options);
    } catch (const xml::XmlParseError &e) {
        // The parser's lines are already in Messages.
        throw TQMXParseException(e.message());
    }
    const xml::XmlElement root = doc.documentElement();
    // RaiseParseError does not return, so ReadXml is reached only with a root that carries this
    // object's tag.
    if (root.isNull() || !root.hasTag(Tag))
        RaiseParseError(QStringLiteral("Root element is not a ") + Tag);
    ReadXml(root);
}

void TQMXNamedObject::LoadFromStream(QIODevice &stream)
{
    // A stand-alone object is small; the same bound as a whole document.
    LoadFromBytes(ReadUpTo(stream, 64 * 1024 * 1024));
}

void TQMXNamedObject::RaiseParseError(const QString &text)
{
    Messages().append(QStringLiteral("[Error] ") + text);
    throw TQMXParseException(text);
}

bool TQMXNamedObject::CanAssignFrom(const TQMXNamedObject &source) const
{
    // inherits is also true for the same class. An object of a base class accepts a source of a
    // derived class, but not the other way round.
    return source.metaObject()->inherits(metaObject());
}

void TQMXNamedObject::Assign(TQMXNamedObject *source)
{
    if (!source || source == this || !CanAssignFrom(*source))
        return;
    // The problem is set before loading so that ReadXml can already use it; an object that has a
    // problem keeps its own.
    if (!m_problem && source->m_problem)
        SetProblem(source->m_problem);
    // Only what the source's WriteXml writes is carried over. The base writes neither the name nor
    // Score, so by itself it leaves both as they were in this object.
    LoadFromBytes(source->SaveToBytes());
}
