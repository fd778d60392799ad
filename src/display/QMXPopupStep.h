// A popup step ("popupstep"): help an author puts into problem text. It is
// shown as a small icon, or as a text link, that opens the steps of its own
// message in a message popup; a rollover popup step shows them in a small
// window while the mouse rests on it; a web link instead hands its address
// to the host page. In a test item a popup step marked "invisibletest"
// takes no room and does nothing. Its control is a TQMXPopupStepPanel.
#pragma once

#include "problem/QMXMessage.h"
#include "problem/QMXNamedObject.h"
#include "problem/QMXObjectContracts.h"

class TQMXPopupStep : public TQMXNamedObject, public IQMXPrintedSteps
{
    Q_OBJECT
public:
    explicit TQMXPopupStep(TQMXObjectHolder *holder);

    // The icons of the shared strip: 0 More Info, 1 Data Table, 2 Figure,
    // 3 Graph/Chart, 4 Reference.
    static constexpr int IconCount = 5;

    bool IsHyperlink = false;  // "ishyperlink": a text link instead of an icon
    QString HyperlinkText;     // "hyperlinktext" (only with IsHyperlink); may hold references
    // "iconindex" (only without IsHyperlink). Made by the authoring add
    // command it is -1 ("not chosen yet"), which shows icon 0.
    int IconIndex = -1;
    QString TooltipText;       // "tooltiptext": tooltip and window title; may hold references
    QString URL;               // "url": address of a web link
    bool IsWebLink = false;    // "isweblink": a click hands the address to the host
    bool InvisibleTest = true; // "invisibletest": hidden and inert in a test item
    bool Rollover = false;     // "rollover": the steps show while the mouse is over it
    bool OverrideTooltip = false; // "overridetooltip": kept and written back
    bool NoPrint = false;      // "noprint": printing leaves its steps out

    // The steps to show (child "message").
    TQMXMessage *GetMessage() { return &m_message; }
    // "tooltiptext" with references expanded, or "More Info" when it is empty.
    QString GetTitleText() override;
    // "hyperlinktext" with references expanded (the text itself when they
    // cannot be expanded).
    QString GetLinkText();
    // Reacts to the student: not while the problem is edited, and not in a
    // test item when marked "invisibletest".
    bool IsActive() const;
    // The address the host is asked to open: the url as written when it
    // names a scheme ("https://..." stays as it is), else "http://" in front.
    QString GetURL() const;
    // The icon shown for an index: the index when it is one of the strip's,
    // otherwise icon 0.
    static int IconShown(int index) { return index >= 0 && index < IconCount ? index : 0; }
    // Whether printing shows its steps: not a web link, not "noprint", and
    // not hidden in a test item.
    bool PrintsSteps() const override;
    QStringList PrintedStepNames() const override { return m_message.Steps; }

    void SetProblem(TQMXProblem *problem) override;
    void ReadXml(const xml::XmlElement &element) override;
    void WriteXml(xml::XmlElement &element) override;
    QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) override;
    void PrepareControl(QWidget *view, QWidget *control, int &verticalShift) override;
    // A web link with an address enters it as the meta value "url." + name,
    // and its link text as "url." + name + ".title".
    void UpdateMeta() override;
    bool IsGraded(TQMXControlInfo *) override { return false; }
    bool IsDisplayObject() const override { return true; }

private:
    QString expand(const QString &text);
    TQMXMessage m_message;
};
