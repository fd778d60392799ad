#include "common/GoldenImage.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace testsupport {

namespace {

int channelDelta(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

// The expected picture over white, faded to a light grey, as the ground of
// the difference picture.
QImage fadedGround(const QImage &expected)
{
    QImage ground(expected.size(), QImage::Format_RGB32);
    ground.fill(Qt::white);
    {
        QPainter p(&ground);
        p.drawImage(0, 0, expected);
    }
    for (int y = 0; y < ground.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(ground.scanLine(y));
        for (int x = 0; x < ground.width(); ++x) {
            const int g = 255 - (255 - qGray(line[x])) / 4;
            line[x] = qRgb(g, g, g);
        }
    }
    return ground;
}

bool updating() { return qEnvironmentVariable("QB_UPDATE_GOLDEN") == QLatin1String("1"); }

// Writes a picture under golden-out/<folder>/ in the working folder; returns
// its absolute path, or an empty text when it could not be written.
QString writeOutput(const QImage &image, const QString &folder, const QString &fileName)
{
    const QString dir = QDir::current().absoluteFilePath(QStringLiteral("golden-out/") + folder);
    QDir().mkpath(dir);
    const QString path = dir + u'/' + fileName;
    return image.save(path, "PNG") ? path : QString();
}

} // namespace

ImageComparison compareImages(const QImage &actual, const QImage &expected, int channelTolerance)
{
    ImageComparison r;
    r.sameSize = actual.size() == expected.size();
    if (!r.sameSize)
        return r;
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    r.diff = fadedGround(e);
    for (int y = 0; y < a.height(); ++y) {
        const auto *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *le = reinterpret_cast<const QRgb *>(e.constScanLine(y));
        auto *ld = reinterpret_cast<QRgb *>(r.diff.scanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d = channelDelta(la[x], le[x]);
            if (d == 0)
                continue;
            r.largestChannelDelta = std::max(r.largestChannelDelta, d);
            if (d > channelTolerance) {
                ++r.differingPixels;
                ld[x] = qRgb(230, 0, 0);
            } else {
                ld[x] = qRgb(255, 170, 60);
            }
        }
    }
    return r;
}

int stalePixels(QWidget &window, const QRect &ignore)
{
    QApplication::processEvents();
    QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    QImage fresh = window.grab().toImage();
    for (QImage *image : {&shown, &fresh}) {
        QPainter p(image);
        p.fillRect(ignore, Qt::magenta);
    }
    const ImageComparison c = compareImages(shown, fresh, 0);
    return c.sameSize ? c.differingPixels : -1;
}

QString goldenPath(const QString &folder, const QString &name)
{
    return QStringLiteral(QB_FIXTURES_DIR "/") + folder + QStringLiteral("/golden/") + name + QStringLiteral(".png");
}

::testing::AssertionResult matchesGolden(const QImage &actual, const QString &folder, const QString &name,
                                         const ImageTolerance &tolerance)
{
    const QString golden = goldenPath(folder, name);
    if (actual.isNull())
        return ::testing::AssertionFailure() << "nothing was rendered for " << name.toStdString();
    if (updating()) {
        QDir().mkpath(QFileInfo(golden).absolutePath());
        if (!actual.save(golden, "PNG"))
            return ::testing::AssertionFailure() << "cannot write " << golden.toStdString();
        return ::testing::AssertionSuccess() << "wrote " << golden.toStdString();
    }
    const QString platform = QGuiApplication::platformName();
    const QImage expected(golden);
    if (expected.isNull()) {
        const QString out = writeOutput(actual, folder, name + QStringLiteral(".actual.png"));
        return ::testing::AssertionFailure() << "no golden picture " << golden.toStdString()
                                             << " (QB_UPDATE_GOLDEN=1 writes it); rendered: " << out.toStdString();
    }
    const ImageComparison c = compareImages(actual, expected, tolerance.channel);
    if (c.sameSize && c.differingPixels <= tolerance.differingPixels)
        return ::testing::AssertionSuccess();

    auto failure = ::testing::AssertionFailure();
    failure << name.toStdString() << " differs from " << golden.toStdString() << ": ";
    if (!c.sameSize) {
        failure << "size " << actual.width() << "x" << actual.height() << ", golden " << expected.width() << "x"
                << expected.height();
    } else {
        failure << c.differingPixels << " pixels differ by more than " << tolerance.channel << " (at most "
                << tolerance.differingPixels << " may), largest channel difference " << c.largestChannelDelta;
    }
    failure << "\n  rendered: " << writeOutput(actual, folder, name + QStringLiteral(".actual.png")).toStdString();
    if (!c.diff.isNull())
        failure << "\n  difference: " << writeOutput(c.diff, folder, name + QStringLiteral(".diff.png")).toStdString();
    if (platform != QLatin1String("offscreen"))
        failure << "\n  (rendered on the " << platform.toStdString() << " platform; the goldens are made offscreen)";
    // The goldens are drawn with fonts-liberation2 and fonts-urw-base35; a
    // missing package shows here as another family.
    failure << "\n  fonts:";
    for (const char *family : {"Times New Roman", "Arial", "Symbol"})
        failure << " " << family << " -> " << QFontInfo(QFont(QString::fromLatin1(family))).family().toStdString() << ";";
    return failure;
}

} // namespace testsupport
