// One numbered button of the test navigator strip (28 x 22): a face that
// shows whether the item is the current one or already has a recorded
// result, with its caption centred on it.
#pragma once

#include <QWidget>
#include <functional>

struct TQMXExerciseInfo;
class TfrmFinanceNav;

class TNavButton : public QWidget
{
    Q_OBJECT
public:
    // The faces of the "navitems" picture.
    enum TFace { FaceNormal = 1, FaceAnswered = 2, FaceCurrent = 4 };
    static constexpr int kPictureWidth = 28;
    static constexpr int kPictureHeight = 22;

    TNavButton(TfrmFinanceNav *nav, TQMXExerciseInfo *info, QWidget *parent);
    TQMXExerciseInfo *Info() const { return m_info; }
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    TFace Face() const;
    std::function<void(TNavButton *)> OnClick;

    // Width: the larger of the caption with its margins and the picture.
    void AutoSize();

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    TfrmFinanceNav *m_nav;
    TQMXExerciseInfo *m_info;
    QString m_caption;
    int m_leftMargin = 0, m_rightMargin = 0;
};
