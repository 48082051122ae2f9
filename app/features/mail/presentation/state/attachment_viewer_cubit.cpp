// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/presentation/state/attachment_viewer_cubit.h"

#include "core/network/failure.h"
#include "features/mail/presentation/state/reading_values.h"

#include <QBuffer>
#include <QImageReader>
#include <QPointer>

#include <optional>

QString AttachmentViewerState::title() const
{
    // An empty image list also ends here, because current is then 0 and the size is 0.
    if (current < 0 || current >= images.size())
        return {};
    const QString &filename = images.at(current).filename;
    if (images.size() == 1)
        return filename;
    // One multi-argument .arg(): chained, a "%1" in the name would take the next argument.
    return QStringLiteral("%1  (%2 de %3)").arg(filename, QString::number(current + 1), QString::number(images.size()));
}

ImageVerdict viewableImage(const QByteArray &bytes, qint64 maxPixels)
{
    // Bytes of no known image format are notImage; bytes that claim a format but give no usable
    // size, or too large a one, are unreadable.
    const std::optional<QString> format = imageFormatOf(bytes);
    if (!format)
        return ImageVerdict::notImage;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format the bytes showed, not one guessed from anything else.
    QImageReader reader(&buffer, format->toLatin1());
    // Asks the reader for the size without decoding the picture, so one above the limit is turned
    // down before memory is spent on its pixels.
    const QSize size = reader.size();
    // The product is computed in 64 bits: 50000 x 50000 is 2,500,000,000, more than a 32-bit int
    // holds.
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > maxPixels)
        return ImageVerdict::unreadable;
    return ImageVerdict::image;
}

namespace {

AttachmentViewerState initialState(QList<Attachment> images, int position)
{
    AttachmentViewerState state;
    // Has to come before the list is moved into the state. The empty case is apart because the
    // upper bound would be -1, below the lower one.
    state.current = images.isEmpty() ? 0 : qBound(0, position, static_cast<int>(images.size()) - 1);
    state.images = std::move(images);
    return state;
}

} // namespace

AttachmentViewerCubit::AttachmentViewerCubit(std::shared_ptr<MailRepository> repository, QString folder,
                                             QList<Attachment> images, int position, qint64 uid, QObject *parent)
    : Cubit<AttachmentViewerState>(initialState(std::move(images), position), parent)
    , m_repository(std::move(repository))
    , m_folder(std::move(folder))
    , m_uid(uid)
    , m_opened(state().current)
{
}

QCoro::Task<> AttachmentViewerCubit::start()
{
    co_await show(m_opened);
}

QCoro::Task<> AttachmentViewerCubit::next()
{
    if (state().current + 1 < state().images.size())
        co_await show(state().current + 1);
}

QCoro::Task<> AttachmentViewerCubit::previous()
{
    if (state().current > 0)
        co_await show(state().current - 1);
}

QCoro::Task<> AttachmentViewerCubit::retry()
{
    if (state().images.isEmpty())
        co_return;
    AttachmentViewerState next = state();
    // load() skips an attachment with a recorded error, so the error has to go first. Only errors
    // are cleared: one found not to be an image is not fetched again.
    next.errors.remove(currentIndex());
    emitState(std::move(next));
    co_await load(state().current);
}

QCoro::Task<> AttachmentViewerCubit::show(int position)
{
    if (position < 0 || position >= state().images.size())
        co_return;
    AttachmentViewerState next = state();
    next.current = position;
    emitState(std::move(next));
    // The image after the shown one is fetched ahead, so moving on finds it ready.
    QCoro::Task<> shown = load(position);
    if (position + 1 < state().images.size()) {
        QCoro::Task<> ahead = load(position + 1);
        co_await shown;
        co_await ahead;
    } else {
        co_await shown;
    }
}

QCoro::Task<> AttachmentViewerCubit::load(int position)
{
    if (isClosed())
        co_return;
    const int index = state().images.at(position).index;
    // Results are kept by the attachment's own index, not its position in the list. m_fetching
    // covers a request still under way, such as moving on to an image that is being fetched ahead:
    // this call returns at once and the earlier one fills in the state.
    if (state().bytes.contains(index) || state().errors.contains(index) || state().notImages.contains(index)
        || m_fetching.contains(index))
        co_return;
    m_fetching.insert(index);
    // The cubit may be destroyed or closed while the request is awaited. `self` protects the
    // m_fetching cleanup and `alive` the state change below, while the local repository pointer
    // keeps the repository in existence until the call ends.
    QPointer<AttachmentViewerCubit> self(this);
    AliveGuard alive(this);
    const std::shared_ptr<MailRepository> repository = m_repository;
    std::optional<QByteArray> bytes;
    std::optional<QString> error;
    try {
        bytes = co_await repository->attachment(m_folder, m_uid, index);
    } catch (const Failure &failure) {
        error = failure.message;
    } catch (...) {
        // The mark is removed on this path too, or the attachment could never be requested again.
        if (self)
            self->m_fetching.remove(index);
        throw;
    }
    if (self)
        self->m_fetching.remove(index);
    if (!alive)
        co_return;
    // The state is read again after the wait, since another load or a change of image may have
    // updated it; a copy taken earlier would undo that.
    AttachmentViewerState next = state();
    if (!bytes) {
        // No bytes here means a Failure was caught, so `error` is set.
        next.errors.insert(index, *error);
    } else {
        switch (viewableImage(*bytes)) {
        case ImageVerdict::image:
            next.bytes.insert(index, *bytes);
            break;
        case ImageVerdict::notImage:
            next.notImages.insert(index);
            break;
        case ImageVerdict::unreadable:
            next.errors.insert(index, kUnreadableImage);
            break;
        }
    }
    emitState(std::move(next));
}

int AttachmentViewerCubit::currentIndex() const
{
    // Needs at least one image, since at() requires a valid position; the callers check for an
    // empty list first.
    return state().images.at(state().current).index;
}

QVariantList AttachmentViewerCubit::images() const
{
    return attachmentsToVariant(state().images);
}

QVariantMap AttachmentViewerCubit::currentAttachment() const
{
    if (state().images.isEmpty())
        return {};
    return attachmentToVariant(state().images.at(state().current));
}

QString AttachmentViewerCubit::currentError() const
{
    if (state().images.isEmpty())
        return {};
    // Gives an empty text when the current image has no error.
    return state().errors.value(currentIndex());
}

bool AttachmentViewerCubit::currentReady() const
{
    return !state().images.isEmpty() && state().bytes.contains(currentIndex());
}

bool AttachmentViewerCubit::currentNotImage() const
{
    return !state().images.isEmpty() && state().notImages.contains(currentIndex());
}

QByteArray AttachmentViewerCubit::currentBytes() const
{
    if (state().images.isEmpty())
        return {};
    // Empty until the image has loaded and passed the check in load().
    return state().bytes.value(currentIndex());
}
