// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/presentation/state/reading_values.h"

#include "features/mail/domain/entities/attachment_name.h"

#include <QDateTime>

// Copies mail entities into variant maps and rebuilds attachments and categories from such maps.
// The list functions call the single-entity ones in order, and messageToVariant nests their
// results, so a key changed in one function changes in the nested maps too. Keys must be spelt the
// same in both directions, since an unknown key is ignored and a missing one quietly gives a
// default.
QVariantMap addressToVariant(const Address &address)
{
    return {
        {QStringLiteral("name"), address.name},
        {QStringLiteral("email"), address.email},
        {QStringLiteral("display"), address.display()},
    };
}

QVariantList addressesToVariant(const QList<Address> &addresses)
{
    QVariantList list;
    list.reserve(addresses.size());
    for (const Address &address : addresses)
        list.append(addressToVariant(address));
    return list;
}

// isImage, sizeLabel and shortName are derived from the entity for display. attachmentFromVariant
// does not read them, so editing them in a map does not alter the rebuilt attachment.
QVariantMap attachmentToVariant(const Attachment &attachment)
{
    return {
        {QStringLiteral("index"), attachment.index},
        {QStringLiteral("filename"), attachment.filename},
        {QStringLiteral("contentType"), attachment.contentType},
        {QStringLiteral("size"), attachment.size},
        {QStringLiteral("inline"), attachment.isInline},
        {QStringLiteral("isImage"), attachment.isImage()},
        {QStringLiteral("sizeLabel"), attachment.sizeLabel()},
        {QStringLiteral("shortName"), shortenedAttachmentName(attachment.filename, 32)},
    };
}

// Nothing here ties a map's position in the list to its "index" value; the key is what identifies
// the part.
QVariantList attachmentsToVariant(const QList<Attachment> &attachments)
{
    QVariantList list;
    list.reserve(attachments.size());
    for (const Attachment &attachment : attachments)
        list.append(attachmentToVariant(attachment));
    return list;
}

Attachment attachmentFromVariant(const QVariantMap &map)
{
    Attachment attachment;
    // The fallback is the new attachment's own default and applies only to a missing key. A value
    // that is present but not a number becomes 0.
    attachment.index = map.value(QStringLiteral("index"), attachment.index).toInt();
    attachment.filename = map.value(QStringLiteral("filename"), attachment.filename).toString();
    attachment.contentType = map.value(QStringLiteral("contentType")).toString();
    attachment.size = map.value(QStringLiteral("size"), attachment.size).toLongLong();
    attachment.isInline = map.value(QStringLiteral("inline"), false).toBool();
    return attachment;
}

// The map is a snapshot: later changes to the message do not reach it.
QVariantMap messageToVariant(const Message &message)
{
    return {
        {QStringLiteral("uid"), message.uid},
        {QStringLiteral("folder"), message.folder},
        {QStringLiteral("subject"), message.subject},
        {QStringLiteral("from"), addressesToVariant(message.from)},
        {QStringLiteral("to"), addressesToVariant(message.to)},
        {QStringLiteral("cc"), addressesToVariant(message.cc)},
        {QStringLiteral("replyTo"), addressesToVariant(message.replyTo)},
        {QStringLiteral("date"), message.date.value_or(QDateTime())},
        {QStringLiteral("text"), message.text},
        {QStringLiteral("html"), message.html},
        {QStringLiteral("remoteImages"), message.remoteImages},
        {QStringLiteral("imagesShown"), message.imagesShown},
        {QStringLiteral("attachments"), attachmentsToVariant(message.attachments)},
    };
}

// "builtin" is the entity's own answer, and categoryFromVariant does not read it back.
QVariantMap categoryToVariant(const MailCategory &category)
{
    return {
        {QStringLiteral("id"), category.id},         {QStringLiteral("name"), category.name},
        {QStringLiteral("icon"), category.icon},     {QStringLiteral("color"), category.color.value_or(QString())},
        {QStringLiteral("hidden"), category.hidden}, {QStringLiteral("builtin"), category.builtin()},
    };
}

MailCategory categoryFromVariant(const QVariantMap &map)
{
    MailCategory category;
    category.id = map.value(QStringLiteral("id")).toString();
    category.name = map.value(QStringLiteral("name")).toString();
    // A missing icon keeps the entity's default, while an icon that is present but empty stays
    // empty.
    category.icon = map.value(QStringLiteral("icon"), category.icon).toString();
    const QString color = map.value(QStringLiteral("color")).toString();
    // An unset colour travels as "", and skipping the assignment makes it unset again instead of a
    // colour with empty text.
    if (!color.isEmpty())
        category.color = color;
    category.hidden = map.value(QStringLiteral("hidden"), false).toBool();
    return category;
}
