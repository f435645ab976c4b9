// Build-time tool: renders one SVG drawing into picture files of given pixel sizes.
//
//   olv_render_svg <drawing.svg> <output> <width>x<height> [<output> <width>x<height> ...]
//
// The format follows the output's extension (.png keeps transparency; .jpg is composited on
// white, since JPEG has no alpha). Whatever Qt's SVG renderer complains about (a dangling
// reference, a malformed attribute) fails the build instead of shipping a wrong picture.
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

QStringList g_svgComplaints;

void CollectSvgComplaints(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && qstrcmp(context.category, "qt.svg") == 0)
        g_svgComplaints << message;
    else if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
    // The platform's start-up chatter (runtime folder, fonts) says nothing about the drawing.
}

struct Target {
    QString path;
    QSize size;
};

bool ParseSize(const QString& text, QSize& size)
{
    const QStringList parts = text.split(u'x');
    if (parts.size() != 2)
        return false;
    bool okW = false, okH = false;
    size = QSize(parts[0].toInt(&okW), parts[1].toInt(&okH));
    return okW && okH && size.width() > 0 && size.height() > 0 && size.width() <= 4096
        && size.height() <= 4096;
}

int Fail(const QString& message)
{
    std::fprintf(stderr, "olv_render_svg: %s\n", qPrintable(message));
    return 1;
}

QImage Render(QSvgRenderer& renderer, QSize size, bool opaque)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(opaque ? Qt::white : Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    painter.end();
    return opaque ? image.convertToFormat(QImage::Format_RGB32) : image;
}

} // namespace

int main(int argc, char** argv)
{
    // Rendering needs no display; the offscreen platform keeps the tool usable on build hosts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(CollectSvgComplaints);
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4 || (args.size() - 2) % 2 != 0)
        return Fail(
            "usage: olv_render_svg <drawing.svg> <output> <width>x<height> [<output> <width>x<height> ...]");

    const QString source = args[1];
    std::vector<Target> targets;
    for (int i = 2; i < args.size(); i += 2) {
        Target target { args[i], {} };
        if (!ParseSize(args[i + 1], target.size))
            return Fail("bad size \"" + args[i + 1] + "\" (expected WIDTHxHEIGHT)");
        const QString suffix = QFileInfo(target.path).suffix().toLower();
        if (suffix != "png" && suffix != "jpg" && suffix != "jpeg")
            return Fail(target.path + ": only .png and .jpg outputs are supported");
        targets.push_back(target);
    }

    QSvgRenderer renderer(source);
    if (!renderer.isValid())
        return Fail(source + ": not a readable SVG drawing"
            + (g_svgComplaints.isEmpty() ? QString() : " (" + g_svgComplaints.join("; ") + ")"));

    const QRectF box = renderer.viewBoxF();
    for (const Target& target : targets) {
        const double drawn = box.width() / box.height();
        const double wanted = double(target.size.width()) / target.size.height();
        if (std::abs(drawn - wanted) > 1e-6)
            return Fail(QString("%1: drawing is %2x%3, cannot fill %4x%5 without distortion")
                            .arg(source)
                            .arg(box.width())
                            .arg(box.height())
                            .arg(target.size.width())
                            .arg(target.size.height()));
    }

    for (const Target& target : targets) {
        const bool jpeg = !target.path.endsWith(".png", Qt::CaseInsensitive);
        const QImage image = Render(renderer, target.size, jpeg);
        if (!g_svgComplaints.isEmpty())
            return Fail(source + ": " + g_svgComplaints.join("; "));
        // Written whole or not at all, so an interrupted build never leaves half a picture.
        QSaveFile file(target.path);
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, jpeg ? "JPG" : "PNG", jpeg ? 95 : -1)
            || !file.commit())
            return Fail(target.path + ": cannot be written");
    }
    return 0;
}
