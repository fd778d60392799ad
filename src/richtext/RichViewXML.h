// Reader and writer of rich-text XML (root "rvxml") for one rich-text
// document: its items, its style sheet, its view options and, optionally, a
// print layout. Made for one operation: create, set the document (or view)
// and the switches, attach handlers, load or save, free.
#pragma once

#include "platform/richview/RVDocument.h"
#include "richtext/RVXMLBase.h"
#include "richtext/RVXMLItems.h"
#include "richtext/RVXMLStyleMaps.h"
#include "richtext/RVXMLValues.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QIODevice;
class QWidget;

namespace rv {
class RichView;
}

class TRichViewXML : public QObject
{
    Q_OBJECT
public:
    explicit TRichViewXML(QObject *owner = nullptr);
    ~TRichViewXML() override;

    // The view whose document is read or written; it is formatted after a load.
    void setRichView(rv::RichView *view);
    rv::RichView *RichView() const;
    // The document read or written when there is no view (models, report
    // documents, tests). Set by setRichView.
    rv::Document *Document = nullptr;
    // The document belongs to an editor: the editor options apply instead of
    // the viewer's tab navigation and selection switches.
    bool IsEditor = false;
    // The document belongs to a report view, whose owner formats it.
    bool IsReportView = false;
    rv::PrintLayout *RVPrint = nullptr;

    QString RootElement = QStringLiteral("rvxml");
    QString Encoding = QStringLiteral("UTF-8");
    // Folder picture file names are relative to. Empty: no picture file is
    // read, and pictures are not written to files.
    QString BaseFilePath;
    TStyleLoadingMode StyleLoadingMode = slmReplace;
    bool LoadBackground = true;
    bool LoadPrint = false;
    bool LoadTagMode = true;
    bool SaveStyles = true;
    bool SaveStyleNames = true;
    bool UseStyleNames = false;
    bool SaveBackground = true;
    bool SavePrint = false;
    bool SaveImgToFiles = false;
    bool WantTabs = false;
    int DefaultStyleNo = 0;
    int DefaultParaNo = 0;
    rv::VAlign DefaultVAlign = rv::VAlign::Baseline;
    rv::Color DefaultBreakColor = rv::clNone;
    int DefaultBreakWidth = 1;

    // Events; each is used only when set.
    std::function<QWidget *(TRichViewXML *sender, QString &name, const QString &s)> OnLoadControl;
    std::function<QString(TRichViewXML *sender, const QString &name, QWidget *control)> OnSaveControl;
    std::function<void(TRichViewXML *sender, const TXMLTag &node, rv::RVData &data, int itemNo, QString &text,
                       std::unique_ptr<rv::Item> &item)>
        OnUnknownTag;
    std::function<void(TRichViewXML *sender, rv::RVData &data, int itemNo, rv::Item &item, TXMLTag &node)> OnUnknownItem;

    // The "meta" element: read from a loaded document, written when it has content.
    TXMLTag &Meta() { return *m_meta; }

    // Problems met by the last load that did not stop it (unknown style
    // references, pictures not read, tables too large).
    QStringList Warnings;
    // Set by LoadFromStream when the text was too large or too deeply nested
    // to be read whole: what lay past the bound was left out.
    bool CutShort = false;

    // Raises ERichViewXMLError "No root element" when the text has no root.
    void LoadFromStream(QIODevice &stream);
    void LoadFromString(const QString &text);
    void SaveToStream(QIODevice &stream);
    QString SaveToString();
    // SaveToString().size(), found without writing the text (the document's
    // tree is made as for SaveToString, pictures saved to files included);
    // the hint tells the written length of texts it knows.
    qsizetype SavedLength(const XmlTextLengthHint &hint = {});
    void LoadFromTag(TXMLTag &root);
    void SaveToTag(TXMLTag &root);

private:
    void readSections(TXMLTag &root);
    void writeSections(TXMLTag &root);
    void SaveToTree(TXMLTree &tree);
    TRVXMLFiles files() const;

    QPointer<rv::RichView> m_view;
    std::unique_ptr<TXMLTag> m_meta;
};

// Document options and print layout sections (also used on their own).
void ReadDocumentOptions(const TXMLTag &node, rv::DocumentOptions &options, bool isEditor, const TRVXMLFiles &files);
void WriteDocumentOptions(TXMLTag &node, const rv::DocumentOptions &options, bool isEditor, bool saveImgToFiles,
                          const QString &baseFilePath);
void ReadPrintLayout(const TXMLTag &node, rv::PrintLayout &layout);
void WritePrintLayout(TXMLTag &node, const rv::PrintLayout &layout);
// Bullet pictures: one single-picture list per "img"/"imgsource" child.
void ReadBulletImages(const TXMLTag &node, TImgListList &lists, const TRVXMLFiles &files);
// One entry per distinct (image list, index) shown by a bullet, tables included.
std::vector<TRVXMLBulletRef> CollectBulletImages(rv::RVData &data);
void WriteBulletImages(TXMLTag &node, const std::vector<TRVXMLBulletRef> &bullets, bool saveImgToFiles,
                       const QString &baseFilePath);
