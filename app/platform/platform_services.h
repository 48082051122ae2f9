// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

/**
 * The native services the host program provides to the library. The host registers one
 * implementation of each in a PlatformRegistry before it calls the library's entry point;
 * tests hand in fakes.
 */

/** @brief The platform's file-open dialog for several files. */
class FileDialogService
{
public:
    virtual ~FileDialogService() = default;
    /** @brief The chosen files' full paths; empty when the user cancelled. */
    virtual QCoro::Task<QStringList> pickFiles(QString title) = 0;
};

/** @brief A protected per-user key-value store (never a plain-text fallback). */
class SecureStore
{
public:
    virtual ~SecureStore() = default;
    /** @brief The stored text; none when missing. Throws std::runtime_error when the store fails. */
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    /** @brief Throws std::runtime_error when the store fails. */
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    /** @brief Deleting a missing entry is fine. Throws std::runtime_error when the store fails. */
    virtual QCoro::Task<> remove(QString key) = 0;
};

/** @brief One entry of the tray icon's menu. */
struct TrayMenuEntry {
    QString text;
    std::function<void()> run;
};

/** @brief The tray icon the desktop shell may use. */
class TrayService
{
public:
    virtual ~TrayService() = default;
    virtual bool isAvailable() const = 0;
    virtual void show(const QString &tooltip) = 0;
    virtual void hide() = 0;
    /** @brief A desktop notice from the tray; `silent` asks for no sound where the platform lets us choose. */
    virtual void showMessage(const QString &title, const QString &body, bool silent = false) = 0;
    /** @brief Called when the user clicks the icon. */
    virtual void setOnActivated(std::function<void()> handler) = 0;
    /** @brief Called when the user clicks the last notice shown. */
    virtual void setOnMessageClicked(std::function<void()> handler) = 0;
    virtual void setMenu(QList<TrayMenuEntry> entries) = 0;
};

/** @brief One button of a desktop notice; `key` is reported when the user presses it. */
struct NoticeButton {
    QString key;
    QString text;
};

/** @brief A notice for the desktop's own notice service. Title and body are plain text. */
struct DesktopNotice {
    QString title;
    QString body;
    QList<NoticeButton> buttons;
    bool silent = false;
};

/** @brief The desktop's notice service where it can put buttons on a notice (Linux: over D-Bus). */
class NoticeService
{
public:
    virtual ~NoticeService() = default;
    /** @brief Whether notices can carry buttons; false when no service answers. */
    virtual QCoro::Task<bool> offersButtons() = 0;
    /**
     * @brief Shows the notice; `chosen` gets the key of the button pressed, or "default" when the
     * notice itself was clicked. False when no service took it.
     */
    virtual QCoro::Task<bool> show(DesktopNotice notice, std::function<void(const QString &key)> chosen) = 0;
};

/** @brief Opens a URL in the user's external application, or a saved file in its default application. */
class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;
    virtual bool open(const QUrl &url) = 0;
};
