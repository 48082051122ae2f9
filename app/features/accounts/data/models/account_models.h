// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/network/json_reader.h"

#include "core/network/json.h"
#include "features/accounts/domain/entities/kestrim_account.h"

#include <QString>

/**
 * @brief Reads the account document and writes notice settings.
 *
 * Optional keys take their defaults when absent or null; a missing required text (a space's "id",
 * a mailbox's "email") or a value of the wrong JSON type throws FormatError. "notify" is read
 * leniently: anything it cannot use falls back to the default settings.
 */
struct AccountModels {
    using FormatError = JsonFormatError;

    AccountModels() = delete;

    [[nodiscard]] static KestrimAccount account(const Json &json);
    [[nodiscard]] static Space space(const Json &json);
    [[nodiscard]] static LinkedMailbox mailbox(const Json &json);
    /** @brief Never fails: not an object gives the defaults. */
    [[nodiscard]] static NotifySettings notify(const Json &json);
    /** @brief "mode"; for a schedule "days" (ascending), "start", "end"; then "tabs", "silent". */
    [[nodiscard]] static Json notifyJson(const NotifySettings &settings);
};
