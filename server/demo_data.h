// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "server_core.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char *kDemoEmail = "ana.souza@kestrim.com.br";
inline constexpr const char *kDemoPassword = "kestrim-demo";
inline constexpr const char *kBulkEmail = "carga@kestrim.com.br";
inline constexpr const char *kBulkPassword = "carga-demo";

/** @brief Seeds the demo account once (skipped when the file already holds it); gives the lines to print. */
std::vector<std::string> seedDemoData(ServerCore::Impl &server);

/** @brief Seeds the load-test account with `count` inbox messages once; gives the lines to print. */
std::vector<std::string> seedBulkData(ServerCore::Impl &server, std::int64_t count);
