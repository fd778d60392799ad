/*
 * Creates a hover popup on demand, places it at a control and releases it with its owner, and
 * supplies the plain-text form of such a popup. Show goes through Ensure, so a popup nobody hovers
 * is never built.
 */
#include "answers/QMXAnsweredPopup.h"

#include "platform/ui/PopupPlacement.h"

TQMXAnsweredPopup::TQMXAnsweredPopup(Factory factory) : m_factory(std::move(factory)) {}

TQMXAnsweredPopup::~TQMXAnsweredPopup()
{
    // The QPointer turns null if the widget was already destroyed elsewhere, so it is not deleted
    // twice.
    if (m_popup) {
        m_popup->hide();
        m_popup->deleteLater();
    }
}

QWidget *TQMXAnsweredPopup::Ensure()
{
    if (!m_popup && m_factory) {
        m_popup = m_factory();
        if (m_popup)
            m_popup->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    return m_popup.data();
}

void TQMXAnsweredPopup::Show(QWidget *control)
{
    QWidget *popup = Ensure();
    if (!popup || !control)
        return;
    // The size has to be settled first, because the placement depends on it.
    popup->adjustSize();
    Ui::placePopup(popup, control, Ui::PopupPlace::Below);
    popup->show();
    popup->raise();
}

void TQMXAnsweredPopup::Hide()
{
    if (m_popup)
        m_popup->hide();
}

TQMXAnsweredTextPopup::TQMXAnsweredTextPopup(QWidget *parent)
    : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("You answered..."));
    // Mouse events pass through, so the popup does not take them from the control under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 187));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setFrameShape(QFrame::Box);
    setMargin(4);
    SetResponse(QString());
}

void TQMXAnsweredTextPopup::SetResponse(const QString &response)
{
    setText(QStringLiteral("You answered  ") + (response.isEmpty() ? QStringLiteral("nothing") : response));
    adjustSize();
}
