// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/compose/domain/repositories/draft_store.h"

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QString>

#include <functional>

/**
 * @brief Drafts as files: one JSON file per draft in a folder per account (`<root>/<account key>/`),
 * its attachments' bytes beside it (`<id>.files/<sha-256>`), written once each, so the frequent
 * saves of a typed body rewrite only the small JSON file.
 *
 * Every file is replaced atomically (QSaveFile), folders are 0700 and files 0600. A file that cannot
 * be read is logged and moved to the account's `aside/` folder; one written by a newer format is
 * logged and left where it is for the client that wrote it.
 */
class FileDraftStore final : public DraftStore
{
public:
    static constexpr int formatVersion = 1;

    /** How bytes reach an open file; false stops the write and keeps the previous file. */
    using Writer = std::function<bool(QIODevice &device, const QByteArray &bytes)>;

    /** @brief `root` is the drafts folder; `writer` is for tests that break a write halfway. */
    explicit FileDraftStore(QString root, Writer writer = {});

    bool save(const StoredDraft &draft) override;
    void remove(const QString &account, const QString &id) override;
    [[nodiscard]] QList<StoredDraft> list(const QString &account) override;

    /** @brief The folder of one account's drafts (it may not exist yet). */
    [[nodiscard]] QString accountFolder(const QString &account) const;
    /** @brief The default root: `drafts/` under the application's data folder. */
    [[nodiscard]] static QString defaultRoot();

private:
    bool writeFile(const QString &path, const QByteArray &bytes);
    bool ensureFolder(const QString &path) const;
    void moveAside(const QString &folder, const QString &fileName, const QString &why);

    QString m_root;
    Writer m_writer;
    /** Per draft id, the attachment bytes whose files were written, by file name: shared bytes are not hashed again. */
    QHash<QString, QList<QPair<QByteArray, QString>>> m_written;
};
