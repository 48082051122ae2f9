// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/presentation/state/message_cubit.h"

#include "core/network/failure.h"
#include "features/compose/domain/usecases/prepare_draft.h"
#include "features/mail/domain/entities/attachment_name.h"
#include "features/mail/presentation/state/attachment_viewer_cubit.h"
#include "features/mail/presentation/state/reading_values.h"

#include <QFileInfo>

// `m_inlineImages` is given the member, because the parameter has already been moved from. This
// relies on `m_repository` being declared before it in the class.
MessageCubit::MessageCubit(std::shared_ptr<MailRepository> repository, std::shared_ptr<FileSaver> saver, QString folder,
                           qint64 uid, QObject *parent)
    : Cubit<MessageState>(MessageState{}, parent)
    , m_repository(std::move(repository))
    , m_saver(std::move(saver))
    , m_folder(std::move(folder))
    , m_uid(uid)
    , m_inlineImages(m_repository)
{
}

QCoro::Task<> MessageCubit::load(bool images)
{
    AliveGuard alive(this);
    // The frame keeps the repository: the holder may go while the request runs.
    const std::shared_ptr<MailRepository> repository = m_repository;
    // The empty state counts as loading and drops the old message, error and notice. It is skipped
    // when images are requested, so the text stays readable meanwhile.
    if (!images)
        emitState(MessageState{});
    std::optional<Message> message;
    std::optional<QString> error;
    try {
        message = co_await repository->message(m_folder, m_uid, images);
    } catch (const Failure &failure) {
        error = failure.message;
    }
    // The cubit may have been destroyed during the wait, so no member may be touched before this
    // check. The same holds after the waits in the other coroutines.
    if (!alive)
        co_return;
    if (message) {
        // This has to come before the emit: the next line moves the message away, and views
        // reacting to the new state should find the inline images already set.
        m_inlineImages.setMessage(message->folder.isEmpty() ? m_folder : message->folder, m_uid, message->attachments);
        emitState(MessageState{std::move(message), std::nullopt, std::nullopt});
    } else
        emitState(MessageState{std::nullopt, std::move(error), std::nullopt});
}

QCoro::Task<> MessageCubit::trustSender(QString sender)
{
    AliveGuard alive(this);
    const std::shared_ptr<MailRepository> repository = m_repository;
    std::optional<QString> error;
    try {
        // The reload only follows once the sender is stored. On failure just a notice is added and
        // the shown message stays.
        co_await repository->trustImages(sender);
    } catch (const Failure &failure) {
        error = failure.message;
    }
    if (!alive)
        co_return;
    if (error) {
        tell(*error, std::nullopt);
        co_return;
    }
    co_await load(true);
}

// The attachment is taken by value because the coroutine outlives its caller's temporary, as in
// startDownload(); the frame keeps its own copy across both waits.
QCoro::Task<> MessageCubit::download(Attachment attachment)
{
    AliveGuard alive(this);
    const std::shared_ptr<MailRepository> repository = m_repository;
    const std::shared_ptr<FileSaver> saver = m_saver;
    std::optional<QString> path;
    std::optional<QString> error;
    try {
        // The file is saved even when the view closes meanwhile: the user asked for it.
        QByteArray bytes = co_await repository->attachment(m_folder, m_uid, attachment.index);
        // From here until the check on `alive` only locals of the frame are used, so saving works
        // without the cubit.
        path = co_await saver->save(attachment.filename, std::move(bytes));
    } catch (const Failure &failure) {
        error = failure.message;
    }
    if (!alive)
        co_return;
    // Without an error `path` is set, since save() returned. An empty path means there is no file
    // to name, so the notice only says that the download is under way and offers nothing to open.
    if (error)
        tell(*error, std::nullopt);
    else if (path->isEmpty())
        tell(downloadingPrefix + attachment.filename, std::nullopt);
    else
        tell(savedPrefix + *path, *path);
}

void MessageCubit::tell(const QString &text, std::optional<QString> path)
{
    // The counter lives outside the state, so a load that resets the state does not restart it and
    // ids do not repeat within one cubit. The first notice gets id 1.
    ++m_notices;
    // Judged on the name the file was saved under: the cleaned one, its last extension real.
    const bool asks = path && mayRunPrograms(QFileInfo(*path).fileName());
    // Only the notice changes: a notice that lands on a failed load keeps the error and its retry.
    MessageState next = state();
    // `asks` is worked out before this line because `path` is moved from here.
    next.notice = Notice{m_notices, text, std::move(path), asks};
    emitState(std::move(next));
}

QList<Attachment> MessageCubit::viewerImages() const
{
    QList<Attachment> images;
    if (!state().message)
        return images;
    for (const Attachment &attachment : state().message->attachments) {
        if (attachment.isImage() && !attachment.isInline)
            images.append(attachment);
    }
    return images;
}

std::unique_ptr<AttachmentViewerCubit> MessageCubit::createViewer(const Attachment &pressed) const
{
    const QList<Attachment> images = viewerImages();
    // Compares whole attachments, so `pressed` must equal an entry in the fields its operator==
    // looks at. With no message the list is empty and the position is -1, which also protects the
    // uses of the message below.
    const auto position = images.indexOf(pressed);
    if (position < 0)
        return nullptr;
    // The service may leave the message's folder out; the folder it was opened from still holds it.
    const QString folder = state().message->folder.isEmpty() ? m_folder : state().message->folder;
    return std::make_unique<AttachmentViewerCubit>(m_repository, folder, images, static_cast<int>(position),
                                                   state().message->uid);
}

void MessageCubit::startDownload(const QVariantMap &attachment)
{
    // The returned task is dropped on purpose: a QCoro task starts at once and goes on without its
    // handle. The result reaches the view as a notice.
    download(attachmentFromVariant(attachment));
}

QObject *MessageCubit::openImage(const QVariantMap &attachment) const
{
    // An object without parent returned from an invokable belongs to the JavaScript engine.
    return createViewer(attachmentFromVariant(attachment)).release();
}

QVariant MessageCubit::draftFor(const QString &mode, const QString &me) const
{
    if (!state().message)
        return {};
    // Each branch that goes on sets the mode; any other text, including different letter case such
    // as "replyall", gives an invalid QVariant.
    ComposeMode composeMode;
    if (mode == QLatin1String("reply"))
        composeMode = ComposeMode::reply;
    else if (mode == QLatin1String("replyAll"))
        composeMode = ComposeMode::replyAll;
    else if (mode == QLatin1String("forward"))
        composeMode = ComposeMode::forward;
    else
        return {};
    // Works on a copy, so filling in the folder does not alter the shown state.
    Message message = *state().message;
    // The service may leave the folder out; the answer refers to the folder it was opened from.
    if (message.folder.isEmpty())
        message.folder = m_folder;
    return QVariant::fromValue(prepareDraft(composeMode, message, me));
}

QVariantMap MessageCubit::message() const
{
    return state().message ? messageToVariant(*state().message) : QVariantMap();
}

QVariantList MessageCubit::attachments() const
{
    QVariantList list;
    if (!state().message)
        return list;
    // Unlike viewerImages(), this keeps files that are not images, so positions differ: for a PDF
    // followed by a picture, the picture is 1 here and 0 in the viewer. That is why createViewer()
    // takes the attachment and not an index.
    for (const Attachment &attachment : state().message->attachments) {
        if (!attachment.isInline)
            list.append(attachmentToVariant(attachment));
    }
    return list;
}

int MessageCubit::blockedImages() const
{
    const std::optional<Message> &message = state().message;
    // Once the images are shown there is nothing left to report, even though the message still
    // carries its count.
    if (!message || message->imagesShown || message->remoteImages <= 0)
        return 0;
    return message->remoteImages;
}

QString MessageCubit::senderAddress() const
{
    const std::optional<Message> &message = state().message;
    if (!message || message->from.isEmpty())
        return {};
    return message->from.first().email;
}

QVariantMap MessageCubit::notice() const
{
    const std::optional<Notice> &notice = state().notice;
    if (!notice)
        return {};
    // QML reads these keys by name, so renaming one breaks the views. Without a saved file `path`
    // is an invalid QVariant, which QML sees as undefined.
    return {
        {QStringLiteral("id"), notice->id},
        {QStringLiteral("text"), notice->text},
        {QStringLiteral("path"), notice->path ? QVariant(*notice->path) : QVariant()},
        {QStringLiteral("asksBeforeOpening"), notice->asksBeforeOpening},
    };
}
