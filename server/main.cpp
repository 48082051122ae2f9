// SPDX-License-Identifier: GPL-3.0-or-later
// kestrim-server: the local mail service for the demo and the end-to-end tests.
#include "server_core.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <pthread.h>
#include <string>

namespace {

// Turns the command line into a ServerOptions, runs a ServerCore with it and keeps the process
// alive until SIGINT or SIGTERM arrives. A bad option ends the process with status 2 before a
// server exists, while a failed start or an exception caught around the server gives status 1.
// After a successful start the main thread sleeps in sigwait, then stops the server.
constexpr const char *kUsage =
    "uso: kestrim-server [--port N] [--db PATH|:memory:] [--demo] [--dev] [--access-ttl SEGUNDOS]\n"
    "                    [--refresh-ttl SEGUNDOS] [--rotate-refresh] [--bulk N] [--listen ENDERECO] [--log]\n";

// Accepts the text only if strtoll consumes all of it: "12x" leaves end on the x, an empty string
// leaves end at its start, and both give nullopt, as do negative numbers.
std::optional<long long> number(const char *text)
{
    char *end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a stale value would
    // reject a good number.
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < 0)
        return std::nullopt;
    return value;
}

} // namespace

int main(int argc, char **argv)
{
    ServerOptions options;
    options.dbPath = "kestrim-server.db";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char * {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kestrim-server: %s precisa de um valor\n%s", arg.c_str(), kUsage);
                std::exit(2);
            }
            // Advancing the loop's own i makes the loop skip the value. The next argument is taken
            // whatever it looks like, so "--db --demo" names the database "--demo".
            return argv[++i];
        };
        auto count = [&](long long max) -> long long {
            const char *text = value();
            const auto parsed = number(text);
            if (!parsed || *parsed > max) {
                std::fprintf(stderr, "kestrim-server: valor inválido para %s: %s\n", arg.c_str(), text);
                std::exit(2);
            }
            return *parsed;
        };
        if (arg == "--port")
            options.port = static_cast<int>(count(65535));
        else if (arg == "--db")
            options.dbPath = value();
        else if (arg == "--demo")
            options.demo = true;
        else if (arg == "--dev")
            options.dev = true;
        else if (arg == "--access-ttl")
            options.accessTtl = std::max<long long>(1, count(10LL * 365 * 86400));
        else if (arg == "--refresh-ttl")
            options.refreshTtl = std::max<long long>(1, count(10LL * 365 * 86400));
        else if (arg == "--rotate-refresh")
            options.rotateRefresh = true;
        else if (arg == "--bulk")
            options.bulk = count(10'000'000);
        else if (arg == "--listen")
            options.listenAddress = value();
        else if (arg == "--log")
            options.log = true;
        else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "kestrim-server: opção desconhecida: %s\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }

    // Block the stop signals in every thread; the main thread waits for them below.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Must come before the server is built: new threads inherit this mask, and sigwait needs the
    // signals blocked.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        ServerCore server(options);
        std::string error;
        if (!server.start(&error)) {
            std::fprintf(stderr, "kestrim-server: %s\n", error.c_str());
            return 1;
        }
        for (const auto &line : server.notes())
            std::printf("%s\n", line.c_str());
        std::printf("listening: %s\n", server.baseUrl().c_str());
        // Stdout is fully buffered when piped, so without the flush a waiting parent process might
        // not see the address.
        std::fflush(stdout);
        int received = 0;
        sigwait(&signals, &received);
        server.stop();
        std::printf("stopped\n");
    } catch (const std::exception &e) {
        std::fprintf(stderr, "kestrim-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
