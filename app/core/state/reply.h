// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QJSValue>
#include <QMetaType>
#include <QObject>
#include <QVariant>

#include <memory>

/**
 * @brief The answer a state holder gives to a screen's request, heard only by screens still alive.
 *
 * In QML: `holder.requestX(...).then(owner, function (answer) {...})`. The callback runs once the
 * answer arrives, and only if `owner` (the item whose life the callback depends on) still exists;
 * an answer that outlives its screen is dropped. There is deliberately no owner-less form: a
 * callback that reaches into a destroyed item crashes the engine.
 */
class Reply
{
    Q_GADGET
public:
    /** @brief An answer that is already there and empty (`undefined` in QML). */
    Reply();
    explicit Reply(QCoro::Task<QVariant> &&task);
    /** @brief Adapts a holder's task whose answer is an error text, or nothing on success. */
    static Reply fromMessage(QCoro::Task<std::optional<QString>> &&task);

    /** @brief Runs `callback(answer)` once the answer is there, if `owner` is still alive then. */
    Q_INVOKABLE void then(QObject *owner, const QJSValue &callback) const;

    [[nodiscard]] bool isDone() const;
    [[nodiscard]] QVariant value() const;

    struct State;

private:
    std::shared_ptr<State> d;
};

Q_DECLARE_METATYPE(Reply)
