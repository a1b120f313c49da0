// Build tool: draws the application's SVG icon at each size as its raw pixels, so that the windows
// carry their icon without any image reader while the first window shows: an SVG loads the SVG icon
// engine (a plugin and its parser), and any image file has the image format plugins listed first.
// `render-icon <svg> <output folder> <size>...` writes <output folder>/appIcon-<size>.argb32: the
// premultiplied 32-bit ARGB pixels of a <size> x <size> picture, row after row, in this machine's
// byte order (QImage::Format_ARGB32_Premultiplied).
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <svg> <output folder> <size>...\n", argv[0]);
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0) return 2;
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        const QString path = folder + QStringLiteral("/appIcon-%1.argb32").arg(size);
        QFile file(path);
        const auto bytes = static_cast<qint64>(image.sizeInBytes());
        if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char*>(image.constBits()), bytes) != bytes) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(path));
            return 1;
        }
    }
    return 0;
}
