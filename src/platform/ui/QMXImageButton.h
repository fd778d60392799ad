// A button drawn from pictures: one picture per face state (up, down,
// hot, pressing, disabled), an optional caption right of the picture, and
// an optional group. Buttons of one group index under the same scope
// widget act together: pressing one down releases the others; with
// AllowAllUp a down button goes up again when clicked, so the group may be
// all up. Group 0 is a plain push button that never stays down.
//
// The multiple choice uses it for its choice buttons (faces from the
// multiple-choice strip of the problem's resources), popup steps for their icons and
// detour links for their picture.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QPointer>
#include <array>

class TQMXImageButton : public QAbstractButton
{
    Q_OBJECT
public:
    // Face states in the order the faces are numbered.
    enum TFace {
        fcUp = 0,
        fcUpDisabled = 1,
        fcUpHot = 2,
        fcDown = 3,
        fcDownHot = 4,
        fcUpPressing = 5,   // the mouse is held on an up button
        fcDownPressing = 6, // the mouse is held on a down button
        fcDownDisabled = 7,
        FaceCount = 8
    };

    explicit TQMXImageButton(QWidget *parent = nullptr);

    // The picture of a face; a face without one shows its nearest kin (hot
    // and pressing faces the plain one of their side, disabled faces the
    // enabled one, an up face without any picture the down one and back).
    void SetFace(TFace face, const QImage &picture);
    // The same picture for every face.
    void SetAllFaces(const QImage &picture);
    QImage Face(TFace face) const { return m_faces[size_t(face)]; }
    // The face that paints now.
    TFace CurrentFace() const;

    // ---- group ----
    void SetGroupIndex(int index);
    bool AllowAllUp = false;
    // The widget under which the buttons of one group are looked for; the
    // parent when none is set.
    void SetGroupScope(QWidget *scope) { m_scope = scope; }
    // Whether the button stays down (always false in group 0). Setting it
    // down releases the other buttons of the group; no click is sent.
    bool Pressed() const { return isChecked(); }
    void SetPressed(bool down);

    // ---- caption ----
    // Left edge of the caption; the picture's width by default (-1).
    int CaptionOffset = -1;
    // The caption's colour; invalid: the palette's text colour.
    QColor CaptionColor;
    // Whether a disabled button greys its caption (else it keeps its colour).
    bool DisabledCaptionEffect = true;

    // A number of the owner's (a display position, an icon index).
    int Tag = 0;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
    void nextCheckState() override;

private:
    QImage faceImage(TFace face) const;
    std::array<QImage, FaceCount> m_faces;
    int m_groupIndex = 0;
    QPointer<QWidget> m_scope;
};
