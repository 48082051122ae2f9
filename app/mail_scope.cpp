// SPDX-License-Identifier: GPL-3.0-or-later
#include "mail_scope.h"

#include "features/mail/domain/repositories/file_saver.h"
#include "features/mail/domain/repositories/mail_repository.h"
#include "features/mail/presentation/models/message_list_model.h"
#include "features/mail/presentation/state/mailbox_cubit.h"
#include "features/mail/presentation/state/message_cubit.h"
#include "features/mail/presentation/state/tabs_settings_cubit.h"

#include <QQmlEngine>

// Builds the holders that one mailbox's views read from, over a shared repository. Each factory
// passes its new object through this helper, so the asking view deletes it and QML's collector
// leaves it alone. The message list takes its rows from the mailbox holder, so that holder is made
// first.
QObject *adoptByView(QObject *object, QObject *owner)
{
    object->setParent(owner);
    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return object;
}

MailScope::MailScope(QString address, std::shared_ptr<MailRepository> repository, std::shared_ptr<FileSaver> saver,
                     std::function<bool()> tabsEnabled, QString signedInAddress, QObject *parent)
    : QObject(parent)
    , m_address(std::move(address))
    , m_signedInAddress(std::move(signedInAddress))
    , m_repository(std::move(repository))
    , m_saver(std::move(saver))
    , m_tabsEnabled(std::move(tabsEnabled))
{
}

MailScope::~MailScope() = default;

QObject *MailScope::createMailbox(QObject *owner)
{
    // With no callback the tabs count as on. The preference is read once here, at creation.
    const bool tabs = m_tabsEnabled ? m_tabsEnabled() : true;
    auto *mailbox = new MailboxCubit(m_repository, tabs);
    mailbox->setAskInboxEarly(true);
    return adoptByView(mailbox, owner);
}

QObject *MailScope::createMessageList(QObject *owner, QObject *mailbox)
{
    auto *model = new MessageListModel;
    model->setSource(qobject_cast<MailboxCubit *>(mailbox));
    // Only lists made after `setOnFirstRows` get this hook.
    if (m_onFirstRows) {
        connect(model, &MessageListModel::countChanged, this, [this, model] {
            // The callback is emptied before it runs, so it fires once across lists: a count going
            // 0, 25, 50 calls it at 25 only.
            if (model->count() > 0 && m_onFirstRows)
                std::exchange(m_onFirstRows, nullptr)();
        });
    }
    return adoptByView(model, owner);
}

QObject *MailScope::createMessage(QObject *owner, const QString &folder, qint64 uid)
{
    return adoptByView(new MessageCubit(m_repository, m_saver, folder, uid), owner);
}

QObject *MailScope::createTabsSettings(QObject *owner)
{
    return adoptByView(new TabsSettingsCubit(m_repository), owner);
}
