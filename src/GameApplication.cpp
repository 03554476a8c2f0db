#include "GameApplication.h"
#include "AccessibleBoard.h"
#include "WindowIconPixels.h"
#include "Words.h"

#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>

#include <cstddef>
#include <exception>

namespace {

// Only the sizes a window manager draws: every size is sent to the window system before the
// window shows, and an installed game's larger icons come from the icon theme. The pixels are
// compiled in, so that nothing is decoded or looked up at start.
QIcon WindowIcon()
{
    QIcon icon;
    for (int k = 0; k < WindowIconPixelsCount; ++k) {
        const TIconPixels &pixels = WindowIconPixels[k];
        if (pixels.count != std::size_t(pixels.size) * std::size_t(pixels.size))
            continue;
        // Kept as they are, the pixels are what the window system is sent, so that neither the
        // pixmap nor the window's icon makes a converted copy of them.
        const QImage image(reinterpret_cast<const uchar *>(pixels.argb), pixels.size, pixels.size,
                           QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(image, Qt::NoFormatConversion));
    }
    return icon;
}

} // namespace

TGameApplication::TGameApplication(int &argc, char **argv) : QApplication(argc, argv) { }

void TGameApplication::SetUp()
{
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
    return QString::fromStdString(Words::ErrorText(message.toStdString()));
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
