// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/network/sse_parser.h"

#include <QStringDecoder>

#include <cstring>

// Turns byte chunks of any size into events for the callback. `feed` cuts the bytes at line
// endings and parks an unfinished tail in m_partial; `takeLine` decodes one whole line, and
// `handleLine` gathers name and data until an empty line dispatches them. A failure is final:
// later calls return false without reading their input. The callback runs inside the call, so
// events ahead of a broken line have already been delivered.
SseParser::SseParser(std::function<void(ServerEvent)> onEvent, qsizetype maxLineBytes)
    : m_onEvent(std::move(onEvent))
    , m_maxLineBytes(maxLineBytes)
{
}

bool SseParser::feed(const QByteArray &chunk)
{
    if (m_failed)
        return false;
    const char *p = chunk.constData();
    const char *end = p + chunk.size();
    // The last chunk ended in CR. With `data: a\r` then `\n`, the LF would otherwise count as an
    // empty line and dispatch the event too early. An empty chunk leaves the flag set.
    if (m_skipLf && p < end) {
        if (*p == '\n')
            ++p;
        m_skipLf = false;
    }
    while (p < end) {
        // Find the next CR or LF.
        const char *nl = p;
        while (nl < end && *nl != '\n' && *nl != '\r')
            ++nl;
        if (nl == end) {
            // Checked before appending, so the buffer never outgrows the limit while a line waits
            // for its ending.
            if (m_partial.size() + (end - p) > m_maxLineBytes) {
                m_failed = true;
                return false;
            }
            m_partial.append(p, end - p);
            break;
        }
        bool ok;
        // A line that lies wholly in this chunk is decoded in place, without a copy.
        if (m_partial.isEmpty()) {
            ok = takeLine(p, nl - p);
        } else {
            m_partial.append(p, nl - p);
            ok = takeLine(m_partial.constData(), m_partial.size());
            m_partial.clear();
        }
        if (!ok) {
            m_failed = true;
            return false;
        }
        if (*nl == '\r') {
            if (nl + 1 < end) {
                if (nl[1] == '\n')
                    ++nl;
            } else {
                m_skipLf = true;
            }
        }
        p = nl + 1;
    }
    return true;
}

bool SseParser::finish()
{
    if (m_failed)
        return false;
    // This completes a line, not an event: dispatch needs an empty line, so data gathered without
    // one is not delivered.
    if (!m_partial.isEmpty()) {
        const QByteArray last = std::exchange(m_partial, QByteArray());
        if (!takeLine(last.constData(), last.size())) {
            m_failed = true;
            return false;
        }
    }
    return true;
}

bool SseParser::takeLine(const char *data, qsizetype size)
{
    if (size > m_maxLineBytes)
        return false;
    const QString line = m_decoder.decode(QByteArrayView(data, size));
    if (m_decoder.hasError())
        return false;
    return handleLine(line, size);
}

bool SseParser::handleLine(QStringView line, qsizetype bytes)
{
    if (line.isEmpty()) {
        m_dataBytes = 0;
        // A name alone is enough to dispatch, and data alone goes out as "message"; repeated empty
        // lines produce nothing.
        if (m_hasName || !m_data.isEmpty()) {
            ServerEvent event{m_hasName ? m_name : QStringLiteral("message"), m_data};
            m_hasName = false;
            m_name.clear();
            m_data.clear();
            m_onEvent(std::move(event));
        } else {
            m_hasName = false;
            m_name.clear();
        }
        return true;
    }
    if (line.startsWith(QLatin1String("event:"))) {
        m_name = line.mid(6).trimmed().toString();
        m_hasName = !m_name.isEmpty();
    } else if (line.startsWith(QLatin1String("data:"))) {
        // Each line is within the limit; without this, many of them would grow one event for ever.
        m_dataBytes += bytes;
        // Counts raw line bytes, the `data:` prefix included. With a limit of 10, two lines of
        // `data: ab` (8 bytes each) reach 16 and fail.
        if (m_dataBytes > m_maxLineBytes)
            return false;
        m_data.append(line.mid(5).trimmed());
    }
    // Other fields and comment lines, which start with a colon, are accepted and ignored.
    return true;
}
