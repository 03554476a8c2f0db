#include "GameApplication.h"
#include "Accessibility.h"

#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QResource>

#include <cstring>
#include <exception>

namespace {

// Only the sizes a window manager draws: every size is converted and sent to the window system
// before the window shows, and an installed game's larger icons come from the icon theme.
// Raw pixels rather than PNG, as loading an image decoder would cost start-up time too.
QIcon WindowIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        const QResource pixels(QStringLiteral(":/icons/vantorex-%1.rgba").arg(size));
        QImage image(size, size, QImage::Format_RGBA8888);
        // Copied, as resource data carries no alignment guarantee for 32-bit pixels.
        if (pixels.size() != image.sizeInBytes())
            continue;
        std::memcpy(image.bits(), pixels.data(), size_t(pixels.size()));
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace

TGameApplication::TGameApplication(int &argc, char **argv) : QApplication(argc, argv) { }

void TGameApplication::SetUp()
{
    // The icons live in this library, whose resources a program must ask for by name.
    Q_INIT_RESOURCE(icons);
    setDesktopFileName(QStringLiteral(VANTOREX_APP_ID));
    setWindowIcon(WindowIcon());
    InstallAccessibility();
}

bool TGameApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ReportError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ReportError(QStringLiteral("Unknown error"));
    }
    return false;
}

QString TGameApplication::ErrorText(const QString &message)
{
    QString text = message;
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text
           + QStringLiteral("\n\nPress OK to ignore and risk data corruption.\n"
                            "Press Cancel to kill the program.");
}

void TGameApplication::ReportError(const QString &message)
{
    // Queued so that the dialog's modal loop never runs inside a paint or a press handler.
    QMetaObject::invokeMethod(
            this,
            [this, message] {
                QMessageBox box(QMessageBox::Critical, applicationName(), ErrorText(message),
                                QMessageBox::Ok | QMessageBox::Cancel);
                box.setDefaultButton(QMessageBox::Ok);
                // A failure must not end the program as a success.
                if (box.exec() == QMessageBox::Cancel)
                    exit(1);
            },
            Qt::QueuedConnection);
}
