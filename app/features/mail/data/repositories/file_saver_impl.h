// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/mail/domain/repositories/file_saver.h"

#include <optional>

/**
 * @brief Saves into the downloads folder (the documents folder when there is none) under a safe,
 * unused name: "fatura.pdf", then "fatura (1).pdf", "fatura (2).pdf", ... Files are created
 * exclusively, so two saves of the same name at once never overwrite each other. On Windows each
 * file is marked as downloaded from the internet, so the system warns before running it.
 */
class FileSaverImpl final : public FileSaver
{
public:
    /** @brief `folder` replaces the platform's downloads folder (tests). */
    explicit FileSaverImpl(std::optional<QString> folder = std::nullopt);

    QCoro::Task<QString> save(QString filename, QByteArray bytes) override;

    /** @brief The name cleaned as every attachment name is (cleanAttachmentName). */
    [[nodiscard]] static QString safeName(const QString &filename);
    /**
     * @brief The n-th candidate of a safe name: n = 0 is the name itself, then "base (n).ext",
     * its base shortened when the whole would be too long.
     */
    [[nodiscard]] static QString candidateName(const QString &safe, int n);

private:
    std::optional<QString> m_folder;
};
