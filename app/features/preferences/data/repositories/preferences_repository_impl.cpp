// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/preferences/data/repositories/preferences_repository_impl.h"

namespace {
const QString kLastMailbox = QStringLiteral("last_mailbox");
const QString kMenuPinned = QStringLiteral("menu_pinned");
const QString kInboxTabs = QStringLiteral("inbox_tabs");
const QString kReadingPane = QStringLiteral("reading_pane");
const QString kSendDelay = QStringLiteral("send_delay_seconds");
} // namespace

PreferencesRepositoryImpl::PreferencesRepositoryImpl(StoreFactory factory)
    : m_factory(std::move(factory))
{
}

// Opens a fresh store for each read or write and hands its ownership to the caller. A factory that
// throws or returns null, and a store whose status reports an error, all come back as null, so
// callers have one failure case to test.
std::unique_ptr<QSettings> PreferencesRepositoryImpl::open() const
{
    std::unique_ptr<QSettings> settings;
    try {
        settings = m_factory ? m_factory()
                             : std::make_unique<QSettings>(QStringLiteral("Kestrim"), QStringLiteral("Kestrim Mail"));
    } catch (...) {
        return nullptr;
    }
    if (!settings || settings->status() != QSettings::NoError)
        return nullptr;
    return settings;
}

// The text match is exact and case-sensitive: "true" gives true, while "TRUE", "1" or a missing
// key gives the fallback.
bool PreferencesRepositoryImpl::readBool(const QString &key, bool fallback) const
{
    const auto settings = open();
    if (!settings)
        return fallback;
    const QVariant value = settings->value(key);
    // INI files give text back; only real booleans (or their text form) count.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
    }
    return fallback;
}

void PreferencesRepositoryImpl::write(const QString &key, const QVariant &value) const
{
    if (const auto settings = open()) {
        settings->setValue(key, value);
        // Flushes now instead of leaving it to the destructor. The resulting status is not looked
        // at, so a failed write goes unreported.
        settings->sync();
    }
}

QCoro::Task<std::optional<QString>> PreferencesRepositoryImpl::lastMailbox()
{
    const auto settings = open();
    if (!settings)
        co_return std::nullopt;
    const QVariant value = settings->value(kLastMailbox);
    // A key that was never written gives an invalid variant, which fails this test and becomes
    // "none".
    if (value.typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return value.toString();
}

QCoro::Task<> PreferencesRepositoryImpl::setLastMailbox(QString email)
{
    write(kLastMailbox, email);
    co_return;
}

// The fallbacks here and in inboxTabs() and readingPane() equal the starting values of the
// matching cubits, so a store without the key causes no visible switch when it is loaded.
QCoro::Task<bool> PreferencesRepositoryImpl::menuPinned()
{
    co_return readBool(kMenuPinned, true);
}

QCoro::Task<> PreferencesRepositoryImpl::setMenuPinned(bool value)
{
    write(kMenuPinned, value);
    co_return;
}

QCoro::Task<bool> PreferencesRepositoryImpl::inboxTabs()
{
    co_return readBool(kInboxTabs, true);
}

QCoro::Task<> PreferencesRepositoryImpl::setInboxTabs(bool value)
{
    write(kInboxTabs, value);
    co_return;
}

QCoro::Task<bool> PreferencesRepositoryImpl::readingPane()
{
    co_return readBool(kReadingPane, false);
}

QCoro::Task<> PreferencesRepositoryImpl::setReadingPane(bool value)
{
    write(kReadingPane, value);
    co_return;
}

QCoro::Task<std::optional<int>> PreferencesRepositoryImpl::sendDelaySeconds()
{
    const auto settings = open();
    if (!settings)
        co_return std::nullopt;
    // INI files give text back: only a whole number counts.
    bool ok = false;
    // Going through text treats a native number and INI text alike: 10 and "10" both give 10,
    // while "10.5" or a missing key (empty text) fails and means "never chosen". The range is not
    // checked here, so "-5" gives -5.
    const int seconds = settings->value(kSendDelay).toString().toInt(&ok);
    if (!ok)
        co_return std::nullopt;
    co_return seconds;
}

QCoro::Task<> PreferencesRepositoryImpl::setSendDelaySeconds(int seconds)
{
    write(kSendDelay, seconds);
    co_return;
}
