// SPDX-License-Identifier: GPL-3.0-or-later
// A full message and the folders answer; the raw input is also tried as a date text.
#include "features/mail/data/models/mail_models.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    (void)MailModels::date(QString::fromUtf8(bytes));
    const auto parsed = json::parse(bytes);
    if (!parsed)
        return 0;
    try {
        const Message message = MailModels::message(*parsed);
        for (const Attachment &a : message.attachments) {
            (void)a.isImage();
            (void)a.sizeLabel();
        }
    } catch (const MailModels::FormatError &) {
    }
    try {
        for (const Folder &folder : MailModels::folders(*parsed))
            (void)folder.label();
    } catch (const MailModels::FormatError &) {
    }
    return 0;
}
