// For the printing tests: the words of a printed PDF with their boxes
// (pdftotext's bounding-box output), and whether every word of a page lies
// inside the printout's margins.
#pragma once

#include "common/WaitLimit.h"
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace testsupport {

// Margins of the printout, inches.
constexpr double kPrintLeft = 0.65, kPrintTop = 0.75, kPrintRight = 0.6, kPrintBottom = 1.0;
// Below the body, the footer "Page n of m" may take this much of the bottom margin.
constexpr double kPrintFooterBand = 0.5;

// A word of the PDF's text with its box (points, from the top-left corner).
struct PdfWord {
    int page = 0;
    QString text;
    QRectF box;
};

struct PdfPage {
    QSizeF size; // points
    QList<PdfWord> words;
    QString text() const
    {
        QStringList all;
        for (const PdfWord &w : words)
            all << w.text;
        return all.join(QLatin1Char(' '));
    }
};

inline QList<PdfPage> pdfWords(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(testsupport::kWaitLimitMs));
    QList<PdfPage> pages;
    QXmlStreamReader xml(QString::fromUtf8(p.readAllStandardOutput()));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        auto num = [&](const char *n) { return a.value(QLatin1String(n)).toDouble(); };
        if (xml.name() == QLatin1String("page")) {
            pages << PdfPage{QSizeF(num("width"), num("height")), {}};
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            const QRectF box(QPointF(num("xMin"), num("yMin")), QPointF(num("xMax"), num("yMax")));
            pages.last().words << PdfWord{int(pages.size()) - 1, xml.readElementText(), box};
        }
    }
    return pages;
}

// Every word of the page lies inside the margins (the footer below the body).
inline void expectWordsInsideMargins(const PdfPage &page)
{
    const QRectF allowed(QPointF(kPrintLeft * 72 - 1, kPrintTop * 72 - 1),
                         QPointF(page.size.width() - kPrintRight * 72 + 1,
                                 page.size.height() - (kPrintBottom - kPrintFooterBand) * 72 + 1));
    for (const PdfWord &w : page.words)
        EXPECT_TRUE(allowed.contains(w.box)) << "\"" << w.text.toStdString() << "\" on page " << w.page + 1 << " at "
                                             << w.box.x() << "," << w.box.y() << " to " << w.box.right() << ","
                                             << w.box.bottom();
}

} // namespace testsupport
