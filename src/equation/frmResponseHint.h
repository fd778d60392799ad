// The small "You answered" popup that shows a student's response as an
// equation next to an answer: a pale yellow rounded shape with the static
// text and an equation label whose baselines meet. Clicks fall through to
// what lies below. Where and when it shows is up to the answer that uses
// it.
#pragma once

#include "equation/KXEqLabel.h"

#include <QWidget>

class TfrmResponseHint : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmResponseHint(QWidget *parent = nullptr);

    void SetInterpretFunctions(bool on);
    // Shows the response; the same response as last time is not read again.
    // A response that does not parse is reported in an error box and shown
    // as "!ERROR".
    void SetResponse(const QString &text);
    const QString &LastResponse() const { return m_lastResponse; }

    TKXEqLabel *ResponseLabel() const { return m_eqlResponse; }
    QRect StaticTextRect() const { return m_staticRect; }
    QRect BackRect() const { return m_backRect; }
    static QString StaticText() { return QStringLiteral("You answered  "); }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void reshape();

    TKXEqLabel *m_eqlResponse;
    FontValue m_font;
    QRect m_staticRect;
    QRect m_backRect;
    QString m_lastResponse;
    bool m_haveResponse = false;
};
