// The stand-alone grapher's settings ("Grapher Options"): the graph's title
// and its place, isotropic or anisotropic scaling and the grid on the first
// page; each axis's title, range, tick spacing and label spacing on the
// other two. OK writes the values into the graph through its own setters
// (which decide what an empty or inverted range does); Cancel changes
// nothing.
#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TKXCustomGraph;
class TKXGraphAxis;

class TdlgSAGrapher : public QDialog
{
    Q_OBJECT
public:
    explicit TdlgSAGrapher(QWidget *parent = nullptr);
    ~TdlgSAGrapher() override;

    // Keeps the graph and fills the controls from it.
    void SetGraph(TKXCustomGraph *graph);
    void SetPage(int page);
    int Page() const;
    // Writes the controls into the graph.
    void Apply();

    // The controls of one axis page.
    struct AxisPage {
        QLineEdit *Title = nullptr;
        QCheckBox *TitleBelow = nullptr; // x axis only
        QLineEdit *Min = nullptr;
        QLineEdit *Max = nullptr;
        QLineEdit *TickSpacing = nullptr;
        QRadioButton *LabelEnds = nullptr;
        QRadioButton *LabelEvery = nullptr;
        QSpinBox *LabelSpacing = nullptr;
    };
    AxisPage &XPage() { return m_x; }
    AxisPage &YPage() { return m_y; }
    QLineEdit *GraphTitle() const { return m_edtGraphTitle; }
    QRadioButton *TitleBelow() const { return m_radTitleBelow; }
    QRadioButton *Isotropic() const { return m_radIsotropic; }
    QRadioButton *Anisotropic() const { return m_radAnisotropic; }
    QCheckBox *ShowGrid() const { return m_chbShowGrid; }

private:
    QWidget *makeAxisPage(AxisPage &page, const char *prefix, bool withTitleBelow);
    static void fillAxis(AxisPage &page, const TKXGraphAxis &axis);
    static void applyAxis(const AxisPage &page, TKXGraphAxis &axis);

    QPointer<TKXCustomGraph> m_graph;
    QTabWidget *m_pages = nullptr;
    QLineEdit *m_edtGraphTitle = nullptr;
    QRadioButton *m_radTitleAbove = nullptr;
    QRadioButton *m_radTitleBelow = nullptr;
    QRadioButton *m_radIsotropic = nullptr;
    QRadioButton *m_radAnisotropic = nullptr;
    QCheckBox *m_chbShowGrid = nullptr;
    AxisPage m_x, m_y;
};
