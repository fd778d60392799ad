// The control of a math image: an equation label that can show a picture
// instead of its text (the math image object of problem text fills it from
// the math server; a variable's display shows its value in one).
#pragma once

#include "platform/hosted/HostedControl.h"
#include "utils/KXNumberStyle.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>

class TKXEqDocument;

enum class TControlAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// The control of a math image: an equation label that can show a picture
// instead of its text. Not opaque: the parent shows through where it does
// not paint. It takes no input.
class TMathImageControl : public QWidget, public hosted::HostedControl
{
    Q_OBJECT
public:
    explicit TMathImageControl(QWidget *parent = nullptr);
    ~TMathImageControl() override;

    // Number settings the equation takes from the problem.
    TKXNumberStyle Numbers;
    int Currency = 0;
    // The text is drawn as an equation; unreadable text shows as it stands.
    bool baselineDescent(int &descent) const override { return GetBaseline(descent); }
    // Text prints itself at the paper's resolution, so it comes out at the
    // size of the text around it (a picture of the screen pixels would be
    // scaled from a font rounded to whole screen pixels). A picture prints
    // as a picture.
    bool canPrintSelf() const override { return !HasImage() && !m_text.isEmpty(); }
    void printSelf(const hosted::PrintSelfParams &params) override;

    // Null frees the picture; otherwise the control keeps its own copy and
    // takes the picture's size.
    void SetImage(const QImage *image);
    const QImage &Image() const { return m_image; }
    bool HasImage() const { return !m_image.isNull(); }

    int Offset = 0;
    bool Transparent = true;
    QColor Color = Qt::white;
    TControlAlign Align = TControlAlign::alNone;
    int MinWidth = 0;
    int MinHeight = 0;

    // The label's text and whether its equation interprets function names.
    QString Text() const { return m_text; }
    void SetText(const QString &text);
    bool InterpretFunctions = false;

    // The size the control takes by itself; false when it keeps its size.
    bool CanAutoSize(int &newWidth, int &newHeight) const;
    // Baseline answer for the text that hosts the control: with a picture
    // the descent is -Offset (a positive offset raises the picture above the
    // baseline; 0 puts its bottom edge on it).
    bool GetBaseline(int &descent) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void AutoSize();
    // The font's size in whole points: the text styles that set it are in
    // whole points, shown at whole screen pixels.
    int FontPoints() const;
    // An equation of the text for a font of `points` at `ppi`; null when the
    // text cannot be read as equation text.
    std::unique_ptr<TKXEqDocument> MakeEquation(int points, int ppi) const;
    // The equation of the text at the control's font; null when the text
    // cannot be read as equation text.
    TKXEqDocument *Equation() const;

    QImage m_image;
    QString m_text;
    mutable std::unique_ptr<TKXEqDocument> m_doc;
    mutable bool m_docFailed = false;
    mutable QString m_docKey;
};
