// The panel's side of the symbol palette: following the focus (the active
// control manager posts an event after every focus change), choosing the
// palette's buttons for each problem shown, and the host's extra-palette
// button list.
#include "player/QMXProblemPanelBase.h"

#include "equation/KXEqEditor.h"
#include "equation/KXEqEditorProvider.h"
#include "equation/frmToolPalette.h"
#include "graphing/xy/FormGraphPalette.h"
#include "graphing/xy/QMXXYGraphControl.h"
#include "player/ActiveControlManager.h"
#include "problem/QMXProblem.h"

#include <QPointer>

TfrmToolPalette *TQMXProblemPanelBase::ToolPalette() const
{
    return m_toolPalette;
}

bool TQMXProblemPanelBase::event(QEvent *e)
{
    if (e->type() == TActiveControlManager::kActiveControlChanged) {
        try {
            ActiveControlChanged();
        } catch (const std::exception &ex) {
            qWarning("Palette update failed: %s", ex.what());
        }
        return true;
    }
    return QWidget::event(e);
}

void TQMXProblemPanelBase::ActiveControlChanged()
{
    // A graph of this panel taking the focus: the drawing palette follows
    // it while it is in drawing mode.
    QWidget *active = TActiveControlManager::ActiveControl();
    if (auto *graph = qobject_cast<TQMXXYGraphControl *>(active); graph && isAncestorOf(graph)) {
        if (graph->GetEditMode())
            TrackGraphControl(graph);
        else if (graph == m_trackedGraph)
            TrackGraphControl(nullptr);
    }
    UpdatePaletteEditor();
}

void TQMXProblemPanelBase::UpdateToolPalette()
{
    UpdateGraphPalette();
    TfrmToolPalette *palette = m_toolPalette;
    if (!palette || Printing)
        return;
    palette->SetEditor(nullptr);
    if (m_problem && m_problem->ShowToolButtons) {
        // The buttons are made for a problem that shows them, not for one
        // that keeps the palette hidden.
        palette->SetDefaultButtons();
        palette->SetTestMode(TestMode);
        // A problem that shows the palette without naming buttons keeps
        // the default set rather than an empty strip.
        if (!m_problem->ToolButtonList().isEmpty())
            palette->BuildButtons(m_problem->ToolButtonList());
        palette->UpdateButtons();
        palette->show();
    } else {
        palette->hide();
    }
}

void TQMXProblemPanelBase::UpdatePaletteEditor()
{
    TfrmToolPalette *palette = m_toolPalette;
    if (!palette)
        return;
    if (!m_problem || !m_problem->ShowToolButtons) {
        palette->SetEditor(nullptr);
        palette->hide();
        return;
    }
    palette->show();
    QWidget *active = TActiveControlManager::ActiveControl();
    const bool waiting = m_problem->State == psWaitingInput;
    const bool inside = active && isAncestorOf(active);
    auto *editor = waiting && inside ? qobject_cast<TKXEqEditor *>(active) : nullptr;
    if (editor && editor->ReadOnly())
        editor = nullptr;
    palette->SetEditor(editor);

    // In an essay a button makes a new equation editor at the caret.
    IKXEqEditorProvider *provider = nullptr;
    QPointer<QWidget> providerWidget;
    if (waiting && inside)
        for (QWidget *w = active->parentWidget(); w && w != this; w = w->parentWidget())
            if ((provider = dynamic_cast<IKXEqEditorProvider *>(w))) {
                providerWidget = w;
                break;
            }
    if (provider) {
        palette->SetEditorOnDemand(true);
        // The essay may go away before a button is pressed.
        palette->SetOnNeedEditor([providerWidget](TfrmToolPalette *) -> TKXEqEditor * {
            auto *p = providerWidget ? dynamic_cast<IKXEqEditorProvider *>(providerWidget.data()) : nullptr;
            return p ? p->InsertEquationEditor() : nullptr;
        });
    } else {
        palette->SetEditorOnDemand(false);
        palette->SetOnNeedEditor({});
    }
    palette->SetHelpEnabled(PaletteHelpFlag && m_problem && !ActiveGraphControl());
    // Both palettes shown: the symbols go under the drawing tools.
    if (m_graphPalette && m_graphPalette->isVisible())
        palette->move(palette->x(), m_graphPalette->y() + m_graphPalette->height());
}

void TQMXProblemPanelBase::SetMoreButtons(const QString &commaText)
{
    m_settings.insert(QStringLiteral("morebuttons"), commaText);
    if (!m_toolPalette)
        return;
    // Empty entries stay: they separate the floating palette's groups.
    QStringList names;
    if (!commaText.trimmed().isEmpty())
        for (const QString &n : commaText.split(QLatin1Char(',')))
            names << n.trimmed();
    m_toolPalette->SetMoreButtons(names);
}

void TQMXProblemPanelBase::PaletteHelp()
{
    if (OnPaletteHelp)
        OnPaletteHelp();
}

void TQMXProblemPanelBase::InitToolPalette()
{
    TActiveControlManager::Instance().Register(this);
    m_toolPalette = CreateToolPalette();
    if (!m_toolPalette)
        return;
    QPointer<TQMXProblemPanelBase> self(this);
    m_toolPalette->OnHelp = [self] {
        if (self)
            self->PaletteHelp();
    };
    const QString more = setting(QStringLiteral("MoreButtons")).toString();
    if (!more.isEmpty())
        SetMoreButtons(more);
    m_toolPalette->hide();
}
