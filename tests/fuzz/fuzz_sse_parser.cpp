// SPDX-License-Identifier: GPL-3.0-or-later
// The server-sent event framing, fed in chunks whose sizes come from the input itself.
#include "core/network/sse_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // First byte: the chunk size (1..64) and a small line limit on odd values, to reach the bound.
    const qsizetype chunk = (data[0] & 0x3f) + 1;
    const qsizetype maxLine = (data[0] & 0x40) ? 64 : SseParser::defaultMaxLineBytes;
    const QByteArray body(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    qsizetype events = 0;
    SseParser parser([&events](ServerEvent) { ++events; }, maxLine);
    bool ok = true;
    for (qsizetype at = 0; at < body.size() && ok; at += chunk)
        ok = parser.feed(body.mid(at, chunk));
    if (ok)
        (void)parser.finish();
    return 0;
}
