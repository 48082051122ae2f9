// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/cubit.h"
#include "features/mail/domain/entities/attachment.h"
#include "features/mail/domain/repositories/mail_repository.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <QCoroTask>

#include <memory>

/**
 * @brief The images of one message, browsed one at a time. Both maps are keyed by the attachment's
 * index within the message, not by the position in `images`.
 */
struct AttachmentViewerState {
    QList<Attachment> images;
    /** Position in `images` of the image shown. */
    int current = 0;
    /** Only bytes that start like an image of a readable size (see viewableImage). */
    QMap<int, QByteArray> bytes;
    QMap<int, QString> errors;
    /** Arrived, but their bytes are no image: the view offers to save them instead. */
    QSet<int> notImages;

    bool operator==(const AttachmentViewerState &) const = default;

    /** @brief "nome.png" for a single image, else "nome.png  (2 de 3)". */
    [[nodiscard]] QString title() const;
};

/** @brief The most pixels an attachment image may declare: past it the viewer does not decode it. */
inline constexpr qint64 kMaxViewerPixels = 40'000'000;

/** @brief The viewer's text for an image it cannot or will not decode. */
inline const QString kUnreadableImage = QStringLiteral("Não foi possível abrir a imagem.");

enum class ImageVerdict { image, notImage, unreadable };

/**
 * @brief What the viewer makes of fetched bytes, from the bytes alone (not the name or declared type):
 * an image when they start like a known format and its header declares a size within `maxPixels`.
 * Reads the header only, never the pixels.
 */
[[nodiscard]] ImageVerdict viewableImage(const QByteArray &bytes, qint64 maxPixels = kMaxViewerPixels);

/**
 * @brief Fetches the shown image and the one after it, keeps what arrived, and never fetches one
 * image twice at the same time.
 */
class AttachmentViewerCubit : public Cubit<AttachmentViewerState>
{
    Q_OBJECT
    Q_PROPERTY(QVariantList images READ images CONSTANT)
    Q_PROPERTY(int current READ current NOTIFY stateChanged)
    Q_PROPERTY(int count READ count CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(bool hasPrevious READ hasPrevious NOTIFY stateChanged)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY stateChanged)
    /** The shown image's attachment (see attachmentToVariant); the page gives it to the download action. */
    Q_PROPERTY(QVariantMap currentAttachment READ currentAttachment NOTIFY stateChanged)
    /** The shown image's failure text; empty when it did not fail. */
    Q_PROPERTY(QString currentError READ currentError NOTIFY stateChanged)
    Q_PROPERTY(bool currentReady READ currentReady NOTIFY stateChanged)
    /** The shown image's bytes; empty until they arrive. */
    Q_PROPERTY(QByteArray currentBytes READ currentBytes NOTIFY stateChanged)
    /** The shown attachment arrived but is no image: the view offers "Baixar" in its place. */
    Q_PROPERTY(bool currentNotImage READ currentNotImage NOTIFY stateChanged)
public:
    /** @brief `images` must not be empty; `position` is where the viewer opens. */
    AttachmentViewerCubit(std::shared_ptr<MailRepository> repository, QString folder, QList<Attachment> images,
                          int position, qint64 uid, QObject *parent = nullptr);

    /** @brief Shows the image the viewer was opened on. */
    QCoro::Task<> start();
    QCoro::Task<> next();
    QCoro::Task<> previous();
    /** @brief Forgets the shown image's failure and fetches it again. */
    QCoro::Task<> retry();

    /** @brief Whether a fetch of this attachment index is under way. */
    [[nodiscard]] bool isFetching(int attachmentIndex) const { return m_fetching.contains(attachmentIndex); }

    // For views: start the operation and let it run.
    Q_INVOKABLE void startViewing() { start(); }
    Q_INVOKABLE void startNext() { next(); }
    Q_INVOKABLE void startPrevious() { previous(); }
    Q_INVOKABLE void startRetry() { retry(); }

    [[nodiscard]] QVariantList images() const;
    [[nodiscard]] int current() const { return state().current; }
    [[nodiscard]] int count() const { return static_cast<int>(state().images.size()); }
    [[nodiscard]] QString title() const { return state().title(); }
    [[nodiscard]] bool hasPrevious() const { return state().current > 0; }
    [[nodiscard]] bool hasNext() const { return state().current + 1 < count(); }
    [[nodiscard]] QVariantMap currentAttachment() const;
    [[nodiscard]] QString currentError() const;
    [[nodiscard]] bool currentReady() const;
    [[nodiscard]] QByteArray currentBytes() const;
    [[nodiscard]] bool currentNotImage() const;

private:
    QCoro::Task<> show(int position);
    QCoro::Task<> load(int position);
    [[nodiscard]] int currentIndex() const;

    std::shared_ptr<MailRepository> m_repository;
    QString m_folder;
    qint64 m_uid;
    int m_opened;
    QSet<int> m_fetching;
};
