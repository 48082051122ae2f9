// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/network/server_event.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <functional>

/**
 * @brief Frames a server-sent event body into ServerEvents.
 *
 * Lines end with LF, CR LF or CR (a CR LF split across two chunks counts once); the final line is
 * handled even without an ending. Lines are split on bytes first and then decoded, so UTF-8 sequences
 * split across chunks are fine and malformed UTF-8 is caught per line. A line over `maxLineBytes`
 * is an error rather than unbounded growth, and so is an event whose data lines add up to more than
 * that.
 */
class SseParser
{
public:
    static constexpr qsizetype defaultMaxLineBytes = 1024 * 1024;

    explicit SseParser(std::function<void(ServerEvent)> onEvent, qsizetype maxLineBytes = defaultMaxLineBytes);

    /** @brief Feeds the next chunk; false once the stream is broken (bad UTF-8, an overlong line or event). */
    bool feed(const QByteArray &chunk);
    /** @brief The body ended: handles the last unterminated line. False when that line is broken. */
    bool finish();

    [[nodiscard]] bool failed() const { return m_failed; }

private:
    bool takeLine(const char *data, qsizetype size);
    /** False when the event's data would pass the limit. */
    bool handleLine(QStringView line, qsizetype bytes);

    std::function<void(ServerEvent)> m_onEvent;
    qsizetype m_maxLineBytes;
    QStringDecoder m_decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    QByteArray m_partial;
    bool m_skipLf = false;
    bool m_failed = false;
    bool m_hasName = false;
    QString m_name;
    QString m_data;
    qsizetype m_dataBytes = 0;
};
