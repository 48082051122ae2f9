// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/cubit.h"
#include "features/mail/domain/entities/attachment.h"
#include "features/mail/domain/entities/message.h"
#include "features/mail/domain/repositories/file_saver.h"
#include "features/mail/domain/repositories/mail_repository.h"
#include "features/mail/presentation/state/message_inline_images.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <QCoroTask>

#include <memory>
#include <optional>

class AttachmentViewerCubit;

/**
 * @brief A one-off message for the user. The sequence number makes the same text told twice two
 * different notices, so the view shows both.
 */
struct Notice {
    qint64 id = 0;
    QString text;
    /** Full path of a saved file; the view offers to open it. */
    std::optional<QString> path;
    /** The saved file can run programs: the view asks before it opens it (mayRunPrograms). */
    bool asksBeforeOpening = false;

    bool operator==(const Notice &) const = default;
};

/** @brief Loading (nothing set), failed (`error` set) or shown (`message` set). */
struct MessageState {
    std::optional<Message> message;
    std::optional<QString> error;
    std::optional<Notice> notice;

    bool operator==(const MessageState &) const = default;

    [[nodiscard]] bool loading() const { return !message && !error; }
};

/** @brief One opened message: loads it, with or without its remote images, and saves attachments. */
class MessageCubit : public Cubit<MessageState>
{
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    /** Every field of the message (see messageToVariant); empty while loading or failed. */
    Q_PROPERTY(QVariantMap message READ message NOTIFY stateChanged)
    /** The attachments listed as chips: the non-inline ones, in message order. */
    Q_PROPERTY(QVariantList attachments READ attachments NOTIFY stateChanged)
    /** How many remote images the banner reports; 0 when there is no banner. */
    Q_PROPERTY(int blockedImages READ blockedImages NOTIFY stateChanged)
    /** The sender's address whose images can always be allowed; empty when there is none. */
    Q_PROPERTY(QString senderAddress READ senderAddress NOTIFY stateChanged)
    /** {id, text, path, asksBeforeOpening}; empty map when there is no notice. A new notice is a new `id`. */
    Q_PROPERTY(QVariantMap notice READ notice NOTIFY stateChanged)
    /** The parts the body's `cid:` images name, for the body view. */
    Q_PROPERTY(HtmlInlineImages *inlineImages READ inlineImages CONSTANT)
public:
    static inline const QString savedPrefix = QStringLiteral("Salvo em ");
    static inline const QString downloadingPrefix = QStringLiteral("Baixando ");

    MessageCubit(std::shared_ptr<MailRepository> repository, std::shared_ptr<FileSaver> saver, QString folder,
                 qint64 uid, QObject *parent = nullptr);

    /** @brief With `images`, the shown message stays on screen while it is fetched again. */
    QCoro::Task<> load(bool images = false);
    QCoro::Task<> showImages() { return load(true); }
    /** @brief Always show this sender's images, then reload with them. */
    QCoro::Task<> trustSender(QString sender);
    /** @brief Saves one attachment of this message; the outcome arrives as a notice. */
    QCoro::Task<> download(Attachment attachment);

    /** @brief What the image viewer browses: the non-inline image attachments, in message order. */
    [[nodiscard]] QList<Attachment> viewerImages() const;
    /**
     * @brief A viewer holder opened on `pressed`, for the caller to own and start; none when no
     * message is shown or `pressed` is not one of viewerImages().
     */
    [[nodiscard]] std::unique_ptr<AttachmentViewerCubit> createViewer(const Attachment &pressed) const;

    // For views: start the operation and let it run.
    Q_INVOKABLE void startLoad() { load(false); }
    Q_INVOKABLE void startShowImages() { showImages(); }
    Q_INVOKABLE void startTrustSender(const QString &sender) { trustSender(sender); }
    Q_INVOKABLE void startDownload(const QVariantMap &attachment);
    /** @brief createViewer for QML, owned by the caller's JavaScript; null when it cannot open. */
    Q_INVOKABLE QObject *openImage(const QVariantMap &attachment) const;
    /**
     * @brief The draft answering or forwarding the shown message (a Draft in a QVariant, for the compose
     * host): `mode` is "reply", "replyAll" or "forward", `me` the user's own address. Invalid when no
     * message is shown or the mode is unknown.
     */
    Q_INVOKABLE QVariant draftFor(const QString &mode, const QString &me) const;

    [[nodiscard]] bool loading() const { return state().loading(); }
    [[nodiscard]] bool failed() const { return state().error.has_value(); }
    [[nodiscard]] QString error() const { return state().error.value_or(QString()); }
    [[nodiscard]] QVariantMap message() const;
    [[nodiscard]] QVariantList attachments() const;
    [[nodiscard]] int blockedImages() const;
    [[nodiscard]] QString senderAddress() const;
    [[nodiscard]] QVariantMap notice() const;
    [[nodiscard]] HtmlInlineImages *inlineImages() { return &m_inlineImages; }

private:
    void tell(const QString &text, std::optional<QString> path = std::nullopt);

    std::shared_ptr<MailRepository> m_repository;
    std::shared_ptr<FileSaver> m_saver;
    QString m_folder;
    qint64 m_uid;
    qint64 m_notices = 0;
    MessageInlineImages m_inlineImages;
};
