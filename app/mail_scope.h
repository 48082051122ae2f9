// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class MailRepository;
class FileSaver;

/**
 * @brief The services of one open mailbox: a mail repository bound to its address (or to no mailbox,
 * when the account could not be read and the service serves the signed-in one), and factories for the
 * holders that read it. Pages pushed from the mailbox screen are handed this object; nothing looks it up.
 */
class MailScope : public QObject
{
    Q_OBJECT
    /** The mailbox address; empty when bound to no mailbox. */
    Q_PROPERTY(QString address READ address CONSTANT)
    /**
     * The user's own address, what answers leave out of the recipients: the mailbox address, else the
     * signed-in one (the mailbox the service then serves).
     */
    Q_PROPERTY(QString ownAddress READ ownAddress CONSTANT)
public:
    MailScope(QString address, std::shared_ptr<MailRepository> repository, std::shared_ptr<FileSaver> saver,
              std::function<bool()> tabsEnabled, QString signedInAddress = QString(), QObject *parent = nullptr);
    ~MailScope() override;

    [[nodiscard]] QString address() const { return m_address; }
    [[nodiscard]] QString ownAddress() const { return m_address.isEmpty() ? m_signedInAddress : m_address; }
    [[nodiscard]] std::shared_ptr<MailRepository> repository() const { return m_repository; }

    /** @brief A MailboxCubit owned by `owner`, following the inbox-tabs preference as it is now. */
    Q_INVOKABLE QObject *createMailbox(QObject *owner);
    /** @brief A MessageListModel over `mailbox`, owned by `owner`. */
    Q_INVOKABLE QObject *createMessageList(QObject *owner, QObject *mailbox);
    /** @brief A MessageCubit for one message, owned by `owner`. */
    Q_INVOKABLE QObject *createMessage(QObject *owner, const QString &folder, qint64 uid);
    /** @brief A TabsSettingsCubit owned by `owner`. */
    Q_INVOKABLE QObject *createTabsSettings(QObject *owner);

    /** Called once, when a list made here first holds rows (start-up work waits for that). */
    void setOnFirstRows(std::function<void()> onFirstRows) { m_onFirstRows = std::move(onFirstRows); }

private:
    QString m_address;
    QString m_signedInAddress;
    std::shared_ptr<MailRepository> m_repository;
    std::shared_ptr<FileSaver> m_saver;
    std::function<bool()> m_tabsEnabled;
    std::function<void()> m_onFirstRows;
};

/** @brief Gives `object` to `owner` (it dies with it) and keeps QML's collector away from it. */
QObject *adoptByView(QObject *object, QObject *owner);
