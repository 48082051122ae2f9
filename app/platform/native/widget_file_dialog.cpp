// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/native/widget_file_dialog.h"

#include <QCoroSignal>
#include <QFileDialog>
#include <QStandardPaths>

QCoro::Task<QStringList> WidgetFileDialog::pickFiles(QString title)
{
    // Open asynchronously so the event loop (and the event streams) keep running meanwhile.
    auto *dialog = new QFileDialog(nullptr, title, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QFileDialog> guard = dialog;
    dialog->open();
    const int result = co_await qCoro(dialog, &QDialog::finished);
    QStringList files;
    if (guard && result == QDialog::Accepted)
        files = guard->selectedFiles();
    co_return files;
}
